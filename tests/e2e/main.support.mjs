// Helpers of the library-window tests (main*, trash*, lock* test files): opening the
// page on a host, watching its requests, scripting single replies, and the checks
// every test ends with; the other pages' tests use the request watcher too. No
// tests here.
import assert from 'node:assert/strict';

import { openPage, waitFor } from './harness.mjs';

export const HOSTILE_TITLE = '<img src=x onerror="window.__pwned=1">';

/** Seconds of "now", so seeded captures get a stable, known order. */
export const NOW = Math.floor(Date.now() / 1000);

/**
 * Watches every request the page sends over /ipc, in order, and can answer a
 * chosen command itself (a value, an error text, after a hold) instead of the host.
 */
export async function instrument(page) {
  const sent = [];
  const scripted = new Map();
  let inflight = 0;
  const isIpc = (r) => new URL(r.url()).pathname === '/ipc';
  page.on('requestfinished', (r) => {
    if (isIpc(r)) inflight -= 1;
  });
  page.on('requestfailed', (r) => {
    if (isIpc(r)) inflight -= 1;
  });
  await page.route('**/ipc', async (route) => {
    inflight += 1;
    let body;
    try {
      body = JSON.parse(route.request().postData() ?? '');
    } catch {
      return route.continue();
    }
    sent.push(body);
    const queue = scripted.get(body.cmd);
    const answer = Array.isArray(queue) ? queue.shift() : queue;
    if (Array.isArray(queue) && queue.length === 0) scripted.delete(body.cmd);
    if (!answer) return route.continue();
    if (answer.hold) await answer.hold;
    if (answer.pass) return route.continue();
    const envelope = 'error' in answer ? { ok: false, error: answer.error } : { ok: true, value: answer.value };
    return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(envelope) });
  });
  return {
    sent,
    get inflight() {
      return inflight;
    },
    calls: (cmd) => sent.filter((r) => r.cmd === cmd),
    /** Every later request of `cmd` gets `reply` ({value} | {error} | {hold, pass}). */
    answer: (cmd, reply) => scripted.set(cmd, reply),
    /** The next requests of `cmd` get these replies, one each, then the host answers again. */
    answerNext: (cmd, ...replies) => scripted.set(cmd, replies),
    reset: (cmd) => scripted.delete(cmd),
    clear: () => {
      sent.length = 0;
    },
  };
}

/** A promise with its resolve function, to hold one scripted reply. */
export function gate() {
  let open;
  const promise = new Promise((r) => {
    open = r;
  });
  return { promise, open };
}

/**
 * Opens index.html as the window "main". `before(ipc)` runs after the requests are
 * watched and before the page loads, so start-up replies can be scripted. With
 * `locked` the page is expected to open on the PIN lock, which lists nothing: the
 * wait is for the lock instead of the start-up listings.
 */
export async function openMain(browser, host, { before, firstRun = false, locked = false, ...opts } = {}) {
  // The first-run card would cover the page; only its own tests want it.
  if (!firstRun) await host.command('set_onboarded', {});
  const view = await openPage(browser, host, 'index.html', { label: 'main', goto: false, ...opts });
  view.page.setDefaultTimeout(30000);
  const failedLoads = [];
  // A reload ends the event stream of the previous document, and cuts off
  // the commands it still waited for (a command that answers from a thread
  // of its own may still be on its way): neither is a failure.
  view.page.on('requestfailed', (r) => {
    const path = new URL(r.url()).pathname;
    if (path.startsWith('/events')) return;
    if (path === '/ipc' && r.failure()?.errorText === 'net::ERR_ABORTED') return;
    failedLoads.push(r.url());
  });
  view.page.on('response', (r) => {
    if (r.status() >= 400) failedLoads.push(r.url());
  });
  view.failedLoads = failedLoads;
  const ipc = await instrument(view.page);
  const spoken = await recordSpoken(view.page);
  if (before) await before(ipc);
  await view.goto();
  if (locked) await view.page.waitForFunction(() => !document.getElementById('app-lock').hidden);
  else await mainReady(ipc);
  return { ...view, ipc, spoken };
}

const LISTINGS = new Set(['list_recent', 'search', 'list_trash']);

/**
 * The start-up is done when both listings (default language, then the stored one)
 * were sent and no request is waiting for its answer.
 */
export async function mainReady(ipc) {
  await waitFor(() => ipc.sent.filter((r) => LISTINGS.has(r.cmd)).length >= 2 && ipc.inflight === 0, {
    timeout: 20000,
    message: 'start-up listings',
  });
  await new Promise((r) => setTimeout(r, 150));
  await waitFor(() => ipc.inflight === 0, { timeout: 20000, message: 'quiet page' });
}

/** The capture ids of the cards, in display order. */
export const cardIds = (page) => page.$$eval('#grid .card', (cards) => cards.map((c) => Number(c.dataset.captureId)));

export const cardTitles = (page) =>
  page.$$eval('#grid .card .card-title', (els) => els.map((e) => (e.firstChild ? e.firstChild.textContent : '')));

export const toastText = (page) => page.locator('#toast').textContent();

/** Waits until the notice shows exactly `text`. */
export async function expectNotice(page, text) {
  try {
    await page.waitForFunction(
      (t) => {
        const el = document.getElementById('toast');
        return el && !el.hidden && el.textContent === t;
      },
      text,
      { timeout: 15000 },
    );
  } catch {
    assert.equal(await toastText(page), text, 'notice');
  }
}

/** Records every text the notice shows from now on, in order. */
/**
 * What the page hands the shell to read out, from the next load of the page
 * on (the shell's message handler stood in for); answers a function that
 * gives the lines said so far.
 */
export async function recordSpoken(page) {
  await page.addInitScript(() => {
    window.__spoken = [];
    const handlers = ((window.webkit ??= {}).messageHandlers ??= {});
    handlers.velmoraAnnounce = { postMessage: (text) => window.__spoken.push(String(text)) };
  });
  return () => page.evaluate(() => window.__spoken ?? []);
}

export async function recordNotices(page) {
  await page.evaluate(() => {
    window.__notices = [];
    const el = document.getElementById('toast');
    new MutationObserver(() => {
      if (!el.hidden) window.__notices.push(el.textContent);
    }).observe(el, {
      childList: true,
      characterData: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['hidden'],
    });
  });
  return () => page.evaluate(() => window.__notices.filter((t, i, a) => i === 0 || t !== a[i - 1]));
}

/** Waits for the grid to show exactly these ids. */
export async function expectCards(page, ids, message = 'cards') {
  try {
    await page.waitForFunction(
      (want) => {
        const got = [...document.querySelectorAll('#grid .card')].map((c) => Number(c.dataset.captureId));
        return JSON.stringify(got) === JSON.stringify(want);
      },
      ids,
      { timeout: 15000 },
    );
  } catch {
    assert.deepEqual(await cardIds(page), ids, message);
  }
}

/**
 * No page error, console error or CSP violation; the only failed loads allowed are
 * the stored-image URLs named in `missing` (a missing thumbnail logs its 404).
 */
export async function expectClean(view, { missing = [] } = {}) {
  const allowed = new Set(missing);
  const stray = view.failedLoads.filter((u) => !allowed.has(u));
  assert.deepEqual(stray, [], 'failed loads');
  const resourceErrors = view.consoleErrors.filter((t) => /^Failed to load resource/.test(t));
  assert.ok(resourceErrors.length <= view.failedLoads.length, 'resource errors match failed loads');
  const others = view.consoleErrors.filter((t) => !/^Failed to load resource/.test(t));
  assert.deepEqual(others, [], 'console errors');
  assert.deepEqual(view.errors, [], 'page errors');
  assert.deepEqual(await view.cspViolations(), [], 'CSP violations');
  assert.equal(await view.page.evaluate(() => window.__pwned), undefined, 'no markup from data ran');
}

/** The URL under which the page loads a stored file. */
export const assetUrl = (host, path) => host.url + '/asset/' + encodeURIComponent(path);

/** Seeds `captures` and answers their rows in seed order. */
export async function seedRows(host, captures) {
  const { rows } = await host.seed(captures);
  return rows;
}

/** Moves every capture of the library to the trash and purges it, so a test starts empty. */
export async function emptyLibrary(host) {
  for (;;) {
    const rows = await host.command('list_recent', { limit: 500, offset: 0, filters: {} });
    if (rows.length === 0) break;
    for (const r of rows) await host.command('delete_capture', { id: r.id });
  }
  await host.command('empty_trash', {});
}

export { waitFor };

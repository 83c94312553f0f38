// The grid taking in captures and OCR results as they arrive: the cards of the
// captures still listed stay (with their pictures), only what changed on them is
// written, a burst of events is one more listing, an import has one notice, and an
// OCR result held back while the viewer is open shows once it is closed.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startHost, launchBrowser } from './harness.mjs';
import { NOW, openMain, cardIds, expectCards, expectClean, recordNotices, gate, waitFor } from './main.support.mjs';

let browser;
let host;
let rows;
before(async () => {
  browser = await launchBrowser();
  host = await startHost();
  // Enough cards for the page to scroll in a 1280 x 720 view.
  ({ rows } = await host.seed(
    Array.from({ length: 30 }, (_, i) => ({
      window_title: `Shot ${i}`,
      created_at: NOW - 1000 - i * 10,
      ocr: { lines: [] },
    })),
  ));
});
after(async () => {
  await browser?.close();
  await host?.stop();
});

// Marks every card and picture of the grid, and counts from now on the cards that
// enter and leave it.
const markGrid = (page) =>
  page.evaluate(() => {
    const grid = document.getElementById('grid');
    window.__marked = new Map(
      [...grid.querySelectorAll('.card')].map((c) => [c.dataset.captureId, { card: c, img: c.querySelector('img') }]),
    );
    window.__entered = [];
    window.__left = 0;
    new MutationObserver((records) => {
      for (const r of records) {
        for (const n of r.addedNodes) if (n.classList?.contains('card')) window.__entered.push(n.dataset.captureId);
        for (const n of r.removedNodes) if (n.classList?.contains('card') && !n.isConnected) window.__left += 1;
      }
    }).observe(grid, { childList: true });
  });

// The marked cards that are no longer the same nodes (card or picture) in the grid.
const replacedCards = (page) =>
  page.evaluate(() => {
    const replaced = [];
    for (const [id, was] of window.__marked) {
      const card = document.querySelector(`#grid .card[data-capture-id="${id}"]`);
      if (card === null) continue;
      if (card !== was.card || card.querySelector('img') !== was.img) replaced.push(id);
    }
    return replaced;
  });

const cardOf = (page, id) => page.locator(`#grid .card[data-capture-id="${id}"]`);

describe('the grid takes in events around its cards', () => {
  it('a new capture adds one card; every other card and picture stays, with the scroll place and the focus', async () => {
    const view = await openMain(browser, host, { viewport: { width: 1280, height: 720 } });
    const { page } = view;
    await expectCards(
      page,
      rows.map((r) => r.id),
    );
    await markGrid(page);
    const focused = rows[12].id;
    const place = await page.evaluate((id) => {
      document.querySelector(`#grid .card[data-capture-id="${id}"]`).focus({ preventScroll: true });
      window.scrollTo(0, 240);
      return window.scrollY;
    }, focused);
    assert.ok(place > 0, 'the page scrolls');

    const { rows: added } = await host.seed([{ window_title: 'Newest', created_at: NOW, ocr: { lines: [] } }]);
    try {
      await host.emit('velmora://captured', added[0].id);
      await expectCards(page, [added[0].id, ...rows.map((r) => r.id)], 'the new card first');
      const after = await page.evaluate(() => ({
        entered: window.__entered,
        left: window.__left,
        focused: document.activeElement?.dataset?.captureId ?? null,
        y: window.scrollY,
      }));
      assert.deepEqual(after.entered, [String(added[0].id)], 'one card made, for the new capture');
      assert.equal(after.left, 0, 'no card left the grid');
      assert.deepEqual(await replacedCards(page), [], 'every card and picture is the same node');
      assert.equal(after.focused, String(focused), 'the focused card keeps the focus');
      assert.equal(after.y, place, 'the scroll place stays');
      await expectClean(view);
    } finally {
      await host.command('delete_capture', { id: added[0].id });
      await host.command('purge_capture', { id: added[0].id });
      await view.close();
    }
  });

  it('a click in flight when a new capture arrives lands on the card it began on', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    await expectCards(
      page,
      rows.map((r) => r.id),
    );
    const target = rows[2].id;
    const box = await cardOf(page, target).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    const { rows: added } = await host.seed([{ window_title: 'Arrived', created_at: NOW, ocr: { lines: [] } }]);
    try {
      ipc.clear();
      await host.emit('velmora://captured', added[0].id);
      await waitFor(() => ipc.calls('list_recent').length === 1 && ipc.inflight === 0, { message: 'the listing' });
      await page.mouse.up();
      await page.waitForFunction(() => !document.getElementById('viewer').hidden);
      assert.equal(await page.locator('#viewer .viewer-title').textContent(), rows[2].window_title);
      await page.waitForSelector(`#grid .card[data-capture-id="${added[0].id}"]`);
      await expectClean(view);
    } finally {
      await host.command('delete_capture', { id: added[0].id });
      await host.command('purge_capture', { id: added[0].id });
      await view.close();
    }
  });

  it('a refresh writes only what changed on a kept card: title, star, badge; a card no longer listed goes', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    await expectCards(
      page,
      rows.map((r) => r.id),
    );
    await markGrid(page);
    const srcBefore = await cardOf(page, rows[2].id).locator('img').getAttribute('src');
    const listed = rows
      .filter((r) => r.id !== rows[4].id)
      .map((r) => {
        if (r.id === rows[1].id) return { ...r, window_title: 'Renamed' };
        if (r.id === rows[2].id) return { ...r, ocr_state: 0 };
        if (r.id === rows[3].id) return { ...r, favorite: true };
        return r;
      });
    ipc.answerNext('list_recent', { value: listed });
    await host.emit('velmora://ocr-done', { id: rows[2].id });
    await expectCards(
      page,
      listed.map((r) => r.id),
      'the listed rows',
    );
    const shown = await page.evaluate(
      ([renamed, pending, starred]) => {
        const card = (id) => document.querySelector(`#grid .card[data-capture-id="${id}"]`);
        return {
          title: card(renamed).querySelector('.card-title').textContent,
          badge: card(pending).querySelector('.badge')?.className ?? null,
          star: card(starred).querySelector('.card-favorite')?.textContent ?? null,
          entered: window.__entered,
          left: window.__left,
        };
      },
      [rows[1].id, rows[2].id, rows[3].id],
    );
    assert.deepEqual(shown, { title: 'Renamed', badge: 'badge pending', star: '★', entered: [], left: 1 });
    assert.deepEqual(await replacedCards(page), [], 'the changed cards are the same nodes');
    assert.equal(await cardOf(page, rows[2].id).locator('img').getAttribute('src'), srcBefore, 'the picture stays');
    // A click on a kept card opens the row it shows now.
    await cardOf(page, rows[1].id).click();
    await page.waitForFunction(() => document.querySelector('#viewer .viewer-title')?.textContent === 'Renamed');
    await expectClean(view);
    await view.close();
  });

  it('a burst of events while a listing is on its way brings one listing more, and the chips once', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const held = gate();
    ipc.clear();
    ipc.answer('list_recent', { hold: held.promise, pass: true });
    await host.emit('velmora://captured', rows[0].id);
    await waitFor(() => ipc.calls('list_recent').length === 1, { message: 'the first refresh' });
    for (let i = 0; i < 10; i += 1) {
      await host.emit('velmora://captured', rows[i].id);
      await host.emit('velmora://ocr-done', { id: rows[i].id });
    }
    // Events reach the page in order: once the search box has the focus, every event
    // before it has been handled.
    await host.emit('velmora://focus-search', null);
    await page.waitForFunction(() => document.activeElement?.id === 'q');
    assert.equal(ipc.calls('list_recent').length, 1, 'nothing more is asked while the listing is on its way');
    ipc.reset('list_recent');
    held.open();
    await waitFor(
      () => ipc.calls('list_recent').length >= 2 && ipc.calls('app_names').length >= 1 && ipc.inflight === 0,
      { message: 'the listing for the burst and the chips' },
    );
    // A last event, handled after everything the burst left to do.
    await page.evaluate(() => document.getElementById('q').blur());
    await host.emit('velmora://focus-search', null);
    await page.waitForFunction(() => document.activeElement?.id === 'q');
    await waitFor(() => ipc.inflight === 0, { message: 'a quiet page' });
    assert.equal(ipc.calls('list_recent').length, 2, 'one listing more for the whole burst');
    assert.equal(ipc.calls('app_names').length, 1, 'the chips once');
    await expectClean(view);
    await view.close();
  });

  it('an import shows one notice following its progress, not a Saved for each screen', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    const notices = await recordNotices(page);
    await host.emit('velmora://import-progress', { done: 10, total: 30 });
    for (let i = 0; i < 5; i += 1) await host.emit('velmora://captured', rows[i].id);
    await host.emit('velmora://import-progress', { done: 20, total: 30 });
    await host.emit('velmora://import-done', { imported: 28, skipped: 2, failed: 0, total_files: 30 });
    await page.waitForFunction(() => document.getElementById('toast').textContent === 'Imported 28 of 30');
    // After the import a capture is saved as ever.
    await host.emit('velmora://captured', rows[0].id);
    await page.waitForFunction(() => document.getElementById('toast').textContent === 'Saved');
    assert.deepEqual(await notices(), ['Imported 10 of 30', 'Imported 20 of 30', 'Imported 28 of 30', 'Saved']);
    await expectClean(view);
    await view.close();
  });

  it('an OCR result gathered before the viewer opened waits for it to close when its refresh comes due', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const held = gate();
    ipc.reset('list_recent');
    ipc.clear();
    ipc.answer('list_recent', { hold: held.promise, pass: true });
    await host.emit('velmora://ocr-done', { id: rows[0].id });
    await waitFor(() => ipc.calls('list_recent').length === 1, { message: 'the first refresh' });
    // The next result comes within the gathering interval of that refresh, which is
    // still on its way when the interval is over and the viewer opens.
    const since = await page.evaluate(() => performance.now());
    await host.emit('velmora://ocr-done', { id: rows[1].id });
    await cardOf(page, rows[0].id).click();
    await page.waitForFunction(() => !document.getElementById('viewer').hidden);
    await page.waitForFunction((t) => performance.now() > t + 250, since);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    held.open();
    await waitFor(() => ipc.inflight === 0, { message: 'the first listing answered' });
    // Events reach the page in order: once the theme has changed, the answer and
    // whatever followed it have been handled.
    await host.emit('velmora://theme-changed', 'light');
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    assert.equal(ipc.calls('list_recent').length, 1, 'nothing is listed behind the open viewer');
    await page.click('#viewer-close');
    await waitFor(() => ipc.calls('list_recent').length === 2, { message: 'the listing once the viewer is closed' });
    await host.emit('velmora://theme-changed', 'dark');
    await expectClean(view);
    await view.close();
  });

  it('an OCR result that came while the viewer was open shows on its card once the viewer is closed', async () => {
    const pendingRows = rows.map((r, i) => (i === 0 ? { ...r, ocr_state: 0 } : r));
    const view = await openMain(browser, host, {
      before: (ipc) => ipc.answer('list_recent', { value: pendingRows }),
    });
    const { page, ipc } = view;
    await page.waitForSelector(`#grid .card[data-capture-id="${rows[0].id}"] .badge.pending`);
    await markGrid(page);
    await cardOf(page, rows[0].id).click();
    await page.waitForFunction(() => !document.getElementById('viewer').hidden);
    ipc.reset('list_recent');
    ipc.clear();
    await host.emit('velmora://ocr-done', { id: rows[0].id });
    // Events reach the page in order: once the theme has changed, the OCR result
    // has been handled.
    await host.emit('velmora://theme-changed', 'light');
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    assert.equal(ipc.calls('list_recent').length, 0, 'nothing is listed behind the open viewer');
    assert.equal(await page.locator('#viewer').isHidden(), false);
    await page.click('#viewer-close');
    await page.waitForSelector(`#grid .card[data-capture-id="${rows[0].id}"] .badge`, { state: 'detached' });
    assert.equal(ipc.calls('list_recent').length, 1);
    assert.deepEqual(await replacedCards(page), []);
    assert.deepEqual(
      await cardIds(page),
      rows.map((r) => r.id),
    );
    await expectClean(view);
    await view.close();
  });
});

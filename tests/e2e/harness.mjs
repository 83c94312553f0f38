// Browser tests of the pages: a page host of their own (the real pages,
// dispatcher and set-up over a temporary library, with fake shell services)
// and Debian's chromium driven by playwright-core.
//
//   const host = await startHost({ seed: [{ window_title: 'a' }] });
//   const browser = await launchBrowser();
//   const main = await openPage(browser, host, 'index.html', { label: 'main' });
//   ... main.page ...; await main.expectClean();
//   await browser.close(); await host.stop();
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import http from 'node:http';
import { chromium } from 'playwright-core';
import { CHUNK_URL } from '../support/chunk-url.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const ROOT = resolve(here, '..', '..');
export const SHIM = join(here, 'shim.js');
export const PAGE_SCRIPT = join(ROOT, 'web', 'shell', 'page-script.js');

/** The page host binary: $VELMORA_PAGEHOST (set by CTest), else the usual build folders. */
export function pagehostBinary() {
  if (process.env.VELMORA_PAGEHOST) return process.env.VELMORA_PAGEHOST;
  for (const dir of ['build', 'build-web']) {
    const candidate = join(ROOT, dir, 'tests', 'pagehost', 'velmora-pagehost');
    if (existsSync(candidate)) return candidate;
  }
  throw new Error('velmora-pagehost not found: build it or set VELMORA_PAGEHOST');
}

function request(url, method, body, headers = {}) {
  return new Promise((resolvePromise, reject) => {
    const data = body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body);
    const req = http.request(
      url,
      {
        method,
        headers: {
          'Content-Type': 'application/json',
          ...headers,
          ...(data ? { 'Content-Length': Buffer.byteLength(data) } : {}),
        },
      },
      (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () =>
          resolvePromise({
            status: res.statusCode,
            headers: res.headers,
            text: Buffer.concat(chunks).toString('utf8'),
          }),
        );
      },
    );
    req.on('error', reject);
    if (data) req.write(data);
    req.end();
  });
}

/**
 * Starts a page host over a fresh temporary data directory.
 * @param {object} [opts]
 * @param {string} [opts.dataDir] an existing data directory (kept at stop)
 * @param {string} [opts.monitors] e.g. '1920x1080@1+0+0,1280x1024@1.25+1920+0' (the first is primary)
 * @param {object[]} [opts.seed] captures to seed at once (see host.seed)
 * @returns {Promise<Host>} host: {url, dataDir, seeded, control(), seed(), invoke(), calls(), ..., stop()}
 */
export async function startHost(opts = {}) {
  const ownDir = !opts.dataDir;
  const dataDir = opts.dataDir ?? mkdtempSync(join(tmpdir(), 'velmora-e2e-'));
  const args = ['--data', dataDir, '--port', '0', '--stdin-lifetime'];
  if (opts.monitors) args.push('--monitors', opts.monitors);
  const child = spawn(pagehostBinary(), args, { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => {
    stderr += d.toString();
    if (process.env.VELMORA_E2E_VERBOSE) process.stderr.write(d);
  });
  const url = await new Promise((resolvePromise, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('page host did not start: ' + stderr)), 20000);
    child.stdout.on('data', (d) => {
      out += d.toString();
      const m = out.match(/LISTENING (http:\/\/127\.0\.0\.1:\d+)/);
      if (m) {
        clearTimeout(timer);
        resolvePromise(m[1]);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`page host exited (${code}): ${stderr}`));
    });
  });

  const control = async (path, body) => {
    const r = await request(url + '/test/' + path, body === undefined ? 'GET' : 'POST', body);
    const value = r.text ? JSON.parse(r.text) : null;
    if (r.status !== 200) throw new Error(`/test/${path}: ${value?.error ?? r.status}`);
    return value;
  };

  /** @typedef {object} Host */
  const host = {
    url,
    dataDir,
    process: child,
    get stderr() {
      return stderr;
    },
    control,
    /** Seeds captures; answers {rows, ids}. Keys: width, height, seed, app_name, window_title, created_at, thumbnail, ocr {lines|state}, favorite, tags, trashed. */
    seed: (captures) => control('seed', { captures }),
    /** Runs a program command outside any page; resolves with its result, rejects with its error text. */
    command: (cmd, args = {}) => control('command', { cmd, args }),
    /** Sends one request as a page of window `label` would (same origin); resolves with the envelope. */
    invoke: async (cmd, args = {}, { label = 'main', origin = url } = {}) => {
      const r = await request(
        url + '/ipc',
        'POST',
        { cmd, args },
        {
          'X-Velmora-Window': label,
          'X-Velmora-Webview': label,
          'X-Velmora-Client': 'node-' + label,
          // A page's request names its document; the host admits only the
          // program's own pages.
          ...(origin ? { Origin: origin, Referer: origin + '/index.html' } : {}),
        },
      );
      return JSON.parse(r.text);
    },
    /** Every request the pages sent ({seq, cmd, window, args, admitted, time_ms}), window operations, installs. */
    calls: () => control('calls'),
    /** The requests named `cmd`. */
    requests: async (cmd) => (await control('calls')).requests.filter((r) => cmd === undefined || r.cmd === cmd),
    clearCalls: () => control('calls/clear', {}),
    state: () => control('state'),
    events: () => control('events'),
    emit: (event, payload, target) => control('emit', target ? { event, payload, target } : { event, payload }),
    /** kind 'folder' | 'open' | 'save'; answer {path} | {cancel: true} | {error}. */
    answerDialog: (kind, answer = {}) => control('dialog', { kind, ...answer }),
    dialogs: () => control('dialogs'),
    clipboard: (set) => control('clipboard', set ?? {}),
    setScreen: (monitor, width, height, seed = 1) => control('screen', { monitor, width, height, seed }),
    setOcr: (lines, error) => control('ocr', error ? { error } : { lines }),
    /** {check: null | {version, date, body}, check_error, install_error, content_length, chunks}. */
    setUpdater: (script) => control('updater', script),
    /** Answers `cmd` with `error` (and/or after delay_ms) for `times` requests (-1: until cleared). */
    fail: (cmd, { error, delay_ms = 0, times = -1 } = {}) => control('fail', { cmd, error, delay_ms, times }),
    heal: (cmd) => control('fail', { cmd, clear: true }),
    closeWindow: (label) => control('close-window', { label }),
    seeded: null,
    async stop() {
      if (child.exitCode === null) {
        const ended = new Promise((r) => child.once('exit', r));
        child.stdin.end();
        const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
        await ended;
        clearTimeout(timer);
      }
      if (ownDir) rmSync(dataDir, { recursive: true, force: true });
    },
  };
  if (opts.seed) host.seeded = await host.seed(opts.seed);
  return host;
}

/** Debian's chromium, headless, through playwright-core (never a downloaded browser). */
export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.VELMORA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
}

// Collects CSP violations from the first moment of the document.
const VIOLATION_RECORDER = `(() => {
  window.__cspViolations = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.__cspViolations.push({ directive: e.violatedDirective, blocked: e.blockedURI, sample: e.sample });
  });
})();`;

/**
 * Opens one page of the host in a browser context of its own, as the window
 * `label` (the shell page script and the test transport injected at
 * document start, before any page module).
 * @param {import('playwright-core').Browser} browser
 * @param {object} host from startHost
 * @param {string} page 'index.html' | 'overlay.html' | 'settings.html' | 'help.html'
 * @param {object} [opts] label (default from the page: main, overlay-0, settings, help), webview
 *   (default = label), dpr (deviceScaleFactor), timezoneId, viewport {width, height}, locale,
 *   waitUntil ('load'), goto (false: only prepare; call view.goto()).
 * @returns {Promise<View>} {page, context, label, errors, consoleErrors, cspViolations(), expectClean(), goto(), close()}
 */
export async function openPage(browser, host, page, opts = {}) {
  const defaults = {
    'index.html': 'main',
    'overlay.html': 'overlay-0',
    'settings.html': 'settings',
    'help.html': 'help',
  };
  const label = opts.label ?? defaults[page] ?? 'main';
  const webview = opts.webview ?? label;
  const context = await browser.newContext({
    deviceScaleFactor: opts.dpr ?? 1,
    timezoneId: opts.timezoneId,
    locale: opts.locale ?? 'en-US',
    viewport: opts.viewport ?? { width: 1100, height: 760 },
  });
  // One document-start script, in the shell's order: the labels line, then
  // (test-only) the violation recorder and the transport, then the shell
  // page script itself.
  await context.addInitScript({
    content: [
      `window.__VELMORA_LABELS__ = ${JSON.stringify({ window: label, webview })};`,
      VIOLATION_RECORDER,
      readFileSync(SHIM, 'utf8'),
      readFileSync(PAGE_SCRIPT, 'utf8'),
    ].join('\n'),
  });
  const p = await context.newPage();
  const consoleErrors = [];
  const errors = [];
  p.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  p.on('pageerror', (e) => errors.push(String(e)));
  const view = {
    page: p,
    context,
    label,
    consoleErrors,
    errors,
    /** Loads the page (again). */
    goto: (path = page) => p.goto(host.url + '/' + path, { waitUntil: opts.waitUntil ?? 'load', timeout: 60000 }),
    cspViolations: () => p.evaluate(() => window.__cspViolations ?? []),
    /** Throws when the page had a console error, an uncaught error or a CSP violation. */
    async expectClean() {
      const csp = await view.cspViolations();
      const problems = [
        ...errors.map((e) => 'page error: ' + e),
        ...consoleErrors.map((e) => 'console error: ' + e),
        ...csp.map((v) => `CSP violation: ${v.directive} ${v.blocked}`),
      ];
      if (problems.length) throw new Error(`${page} (${label}):\n  ` + problems.join('\n  '));
    },
    close: () => context.close(),
  };
  if (opts.goto !== false) await view.goto();
  return view;
}

/** Waits until `fn()` is truthy (polling), or throws after `timeout` ms. */
export async function waitFor(fn, { timeout = 30000, interval = 50, message = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + message);
    await new Promise((r) => setTimeout(r, interval));
  }
}

/** Seed descriptions for the usual mixed library: wide, tall, untitled, without thumbnail. */
export function mixedLibrary(now = Math.floor(Date.now() / 1000)) {
  return [
    { width: 1600, height: 400, window_title: 'Wide capture', app_name: 'Browser', created_at: now - 100 },
    { width: 300, height: 1200, window_title: 'Tall capture', app_name: 'Editor', created_at: now - 200 },
    { width: 640, height: 480, window_title: null, app_name: 'Terminal', created_at: now - 300 },
    {
      width: 800,
      height: 600,
      window_title: 'No thumbnail',
      app_name: 'Browser',
      created_at: now - 400,
      thumbnail: false,
    },
  ];
}

/** Imports the shared page chunk into the page (the same module instance the page uses). */
export async function sharedChunk(page) {
  return page.evaluateHandle(`(async () => { ${CHUNK_URL}; return import(await chunkUrl('i18n')); })()`);
}

/** The address of one of the build's chunks ('i18n', 'window', 'index') in this page. */
export async function chunkUrl(page, name) {
  return page.evaluate(`(async () => { ${CHUNK_URL}; return chunkUrl(${JSON.stringify(name)}); })()`);
}

// Search benchmark in the real program: the library window of velmora in
// WebKitGTK, driven through WebKitWebDriver, on a library of many captures.
// A word is typed into the search box as a user types it (WebDriver keys into
// #q after clearing it) and the page times, from the last keystroke's input
// event:
//   - the grid's text painted: the cards of the new result in the DOM, then
//     two animation frames (the frame after a change is the one that shows it);
//   - the first screenful of thumbnails painted: every picture of the cards in
//     the viewport loaded (complete, with a size), then two frames.
// It prints figures beside their goals and asserts none.
//
//   scripts/with-display node bench/webkit_page_bench.mjs [--captures 100000[,1000]] [--runs 10]
//       [--library DIR] [--binary build/src/velmora[,OTHER...]] [--rounds 1] [--in-order]
//       [--screen [--screen-trace]]
//
// Several programs (--binary A,B: a build beside the one it is compared with)
// take turns on the same library: each round starts each program once and
// types each word --runs times in it, so a busy machine weighs on all of them
// alike. Each program's figures are printed beside the others'.
//
// The library is made once with bench/make_library (the imported shape, whose
// planted words have known shares; --in-order for the time-ordered one) into
// /tmp/wkbench-lib[-inorder]-<captures> and reused. Its tiny thumbnails are
// replaced by hard links to one thumbnail the program made of a screen full of
// text, so every card has a picture of a real one's size. A library given with
// --library is someone else's: only its missing thumbnails are added (a card
// without one never gets a picture), the others stay as they are.
// --make-library PATH names the generator (default build/bench/make_library).
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, linkSync, mkdirSync, readFileSync, unlinkSync, writeFileSync, statSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const flag = (name) => args.includes('--' + name);

const captureCounts = String(opt('captures', '100000'))
  .split(',')
  .map(Number)
  .filter((n) => n > 0);
const runs = Math.max(1, Number(opt('runs', 10)));
const libraryOption = opt('library', null);
const inOrder = flag('in-order');
const binaries = String(opt('binary', 'build/src/velmora'))
  .split(',')
  .filter(Boolean)
  .map((b) => resolve(root, b));
const rounds = Math.max(1, Number(opt('rounds', 1)));
const makeLibrary = resolve(root, opt('make-library', 'build/bench/make_library'));
if (libraryOption && captureCounts.length > 1) throw new Error('--library takes one library: give one --captures');
for (const binary of binaries) if (!existsSync(binary)) throw new Error(`no program at ${binary} (--binary)`);
// Each program by the shortest tail of its path that tells it from the others.
const names = binaries.map((b, i) => {
  for (let n = 1; ; n++) {
    const tail = b.split('/').slice(-n).join('/');
    if (binaries.every((o, j) => j === i || o.split('/').slice(-n).join('/') !== tail) || tail === b) return tail;
  }
});

// The support module reads the program's path when it loads.
process.env.VELMORA_BINARY = binaries[0];
const { startProgram, waitFor, withTimeout, sleep, windowGeometry } =
  await import('../tests/webkit/webkit.support.mjs');

const DEBOUNCE_MS = 120;
const TEXT_GOAL_MS = DEBOUNCE_MS + 50;
const THUMBS_GOAL_MS = DEBOUNCE_MS + 100;
// Words make_library puts into the screens' text. The rare one is the first
// of these that a library holds (the first is in about one capture in 5,000,
// so a small library may have none); the common one is in a third of the
// imported shape and in most captures of the time-ordered one.
const RARE_WORDS = ['zephyrquartz', '稟議', 'quarterly'];
const COMMON_WORD = 'invoice';
// Every wait is bounded so that the benchmark ends by itself.
const RESULT_TIMEOUT_MS = 20000;
const WHOLE_RUN_LIMIT_MS = 45 * 60 * 1000;

const started = Date.now();
const live = new Set();
const watchdog = setTimeout(async () => {
  console.error(`the benchmark ran past ${WHOLE_RUN_LIMIT_MS / 60000} minutes: stopping`);
  for (const app of live) await app.stop().catch(() => {});
  process.exit(2);
}, WHOLE_RUN_LIMIT_MS);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, async () => {
    for (const app of live) await app.stop().catch(() => {});
    process.exit(130);
  });
}

async function start(options) {
  const app = await startProgram(options);
  live.add(app);
  const stop = app.stop;
  app.stop = async () => {
    live.delete(app);
    await stop();
  };
  return app;
}

// ---- the library

function libraryDir(captures) {
  if (libraryOption) return resolve(libraryOption);
  return `/tmp/wkbench-lib${inOrder ? '-inorder' : ''}-${captures}`;
}

function sqlite(db, sql) {
  const r = spawnSync('sqlite3', [db, sql], { encoding: 'utf8', maxBuffer: 256 * 1024 * 1024 });
  if (r.status !== 0) throw new Error(`sqlite3 failed: ${r.stderr}`);
  return r.stdout;
}

function ensureLibrary(dir, captures) {
  if (existsSync(join(dir, 'db.sqlite'))) return;
  mkdirSync(dir, { recursive: true });
  console.log(`generating ${captures} captures in ${dir} ...`);
  // Sidecar files are never read by the page: leaving them out makes the
  // library several times faster to make.
  const shape = inOrder ? [] : ['--imported'];
  execFileSync(makeLibrary, [...shape, '--no-sidecars', dir, String(captures)], {
    stdio: ['ignore', 'inherit', 'inherit'],
  });
}

// A 1920x1080 screenshot-like picture: a coloured title bar and side panel
// beside 44 lines of small dark words on white (ImageMagick).
function screenOfText(path) {
  const words = ['invoice', 'total', 'meeting', 'report', 'server', 'quarterly', 'budget', 'deploy', 'customer'];
  let seed = 7;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  const lines = [];
  for (let i = 0; i < 44; i++) lines.push(Array.from({ length: 20 }, () => words[next() % words.length]).join(' '));
  const r = spawnSync('convert', [
    '-size',
    '1920x1080',
    'xc:white',
    '-fill',
    '#2b5797',
    '-draw',
    'rectangle 0,0 1920,48',
    '-fill',
    '#e8edf3',
    '-draw',
    'rectangle 0,48 300,1080',
    '-fill',
    'black',
    '-pointsize',
    '18',
    '-annotate',
    '+330+90',
    lines.join('\n'),
    path,
  ]);
  if (r.status !== 0) throw new Error('convert failed: ' + r.stderr);
  return path;
}

// One thumbnail as the program makes it of a screenshot: a fresh program
// imports a screen full of text and the file it stored is read back.
let realThumbnail = null;
async function makeRealThumbnail() {
  if (realThumbnail) return realThumbnail;
  const app = await start();
  try {
    const picture = screenOfText(join(app.root, 'screen.png'));
    await app.importFiles([picture]);
    const sha = app.query('SELECT sha256 FROM captures ORDER BY id DESC LIMIT 1');
    const path = join(app.dataDir, 'data', 'thumbs', sha.slice(0, 2), `${sha}.webp`);
    await waitFor(() => existsSync(path) && statSync(path).size > 0, {
      timeout: 30000,
      message: 'the thumbnail of the import',
    });
    realThumbnail = readFileSync(path);
    return realThumbnail;
  } finally {
    await app.stop();
  }
}

// Returns what the cards show: the size of the thumbnail files.
async function ensureThumbnails(dir) {
  const db = join(dir, 'db.sqlite');
  const replace = !libraryOption;
  const shas = sqlite(db, 'SELECT sha256 FROM captures WHERE deleted_at IS NULL')
    .split('\n')
    .filter((sha) => /^[0-9a-z]{8,}$/.test(sha));
  const thumbPath = (sha) => join(dir, 'data', 'thumbs', sha.slice(0, 2), `${sha}.webp`);
  const marker = join(dir, '.webkit-bench-thumbnails');
  const done = `${shas.length} ${replace ? 'replaced' : 'added'}`;
  const sizes = () => {
    const seen = new Set(
      shas.slice(0, 1000).map((sha) => (existsSync(thumbPath(sha)) ? statSync(thumbPath(sha)).size : 0)),
    );
    return [...seen]
      .sort((a, b) => a - b)
      .map((n) => `${n} bytes`)
      .join(', ');
  };
  if (existsSync(marker) && readFileSync(marker, 'utf8') === done) return sizes();
  const missing = replace ? shas : shas.filter((sha) => !existsSync(thumbPath(sha)));
  if (missing.length) {
    const thumbnail = await makeRealThumbnail();
    console.log(`linking ${missing.length} thumbnails of ${thumbnail.length} bytes in ${dir} ...`);
    // A file system allows only so many links to one file: a new source
    // every 30,000 links.
    let source = null;
    let sources = 0;
    let links = 0;
    const made = new Set();
    for (const sha of missing) {
      const path = thumbPath(sha);
      if (!made.has(dirname(path))) {
        mkdirSync(dirname(path), { recursive: true });
        made.add(dirname(path));
      }
      if (source === null || links === 30000) {
        source = join(dir, `webkit-bench-thumbnail-${++sources}.webp`);
        writeFileSync(source, thumbnail);
        links = 0;
      }
      try {
        unlinkSync(path);
      } catch {}
      linkSync(source, path);
      links++;
    }
  }
  writeFileSync(marker, done);
  return sizes();
}

// ---- in the page

// Installed once the page has loaded. The state of the typing in progress is
// started again by every input event of the search box, so only the last
// keystroke's listing counts. That listing begins where the grid is emptied
// (or its search request leaves) after that keystroke; its cards are the
// first ones to appear after it. Images are checked on every load or error
// event from then on.
const PROBE = `(() => {
  if (window.__bench) return window.__bench.hooked;
  const q = document.getElementById('q');
  const grid = document.getElementById('grid');
  const b = (window.__bench = { cur: null, inputs: [], requests: [], hooked: false });
  const frames = (fn) => requestAnimationFrame(() => requestAnimationFrame(() => fn(performance.now())));
  const finish = (s) => {
    const waiters = s.waiters.splice(0);
    for (const w of waiters) w();
  };
  const visibleImages = () => {
    const out = [];
    for (const card of grid.querySelectorAll('.card')) {
      const r = card.getBoundingClientRect();
      if (r.bottom <= 0 || r.top >= window.innerHeight || r.right <= 0 || r.left >= window.innerWidth) continue;
      for (const img of card.querySelectorAll('img')) out.push(img);
    }
    return out;
  };
  const checkImages = () => {
    const s = b.cur;
    if (!s || s.cardsAt === null || s.imagesReadyAt !== null) return;
    const images = visibleImages();
    s.broken = images.filter((i) => i.classList.contains('no-image')).length;
    if (!images.every((i) => i.complete && i.naturalWidth > 0)) return;
    s.imagesReadyAt = performance.now();
    s.viewportImages = images.length;
    frames((t) => {
      s.imagesAt = t;
      if (s.textAt !== null) finish(s);
    });
  };
  window.addEventListener('input', (e) => {
    if (e.target !== q) return;
    const now = performance.now();
    b.inputs.push(now);
    b.cur = { query: q.value.trim(), inputAt: now, started: false, cardsAt: null, textAt: null,
      imagesReadyAt: null, imagesAt: null, ids: null, cards: 0, viewportImages: 0, broken: 0,
      viewport: [window.innerWidth, window.innerHeight], waiters: [] };
  }, true);
  new MutationObserver(() => {
    const s = b.cur;
    if (!s || s.cardsAt !== null) return;
    const cards = grid.querySelectorAll('.card');
    if (!s.started) {
      if (cards.length === 0 && q.value.trim() === s.query) s.started = true;
      return;
    }
    if (cards.length === 0) return;
    s.cardsAt = performance.now();
    s.cards = cards.length;
    s.ids = [...cards].slice(0, 8).map((c) => Number(c.dataset.captureId));
    frames((t) => {
      s.textAt = t;
      if (s.imagesAt !== null) finish(s);
    });
    checkImages();
  }).observe(grid, { childList: true });
  document.addEventListener('load', checkImages, true);
  document.addEventListener('error', checkImages, true);
  // The requests as they leave for the shell and their answers come back,
  // to tell where the time goes; the page's own transport stays as it is.
  try {
    const handler = window.webkit.messageHandlers.velmora;
    const send = handler.postMessage.bind(handler);
    // Held from the window: a handler object nothing holds is collected and
    // made anew without the wrapper.
    b.handler = handler;
    handler.postMessage = (text) => {
      let message = null;
      try { message = JSON.parse(text); } catch {}
      const cmd = message && message.cmd;
      if (cmd !== 'search' && cmd !== 'list_recent') return send(text);
      const entry = { cmd, query: message.args && message.args.query, offset: message.args && message.args.offset,
        sent: performance.now(), answered: null };
      b.requests.push(entry);
      if (b.requests.length > 200) b.requests.shift();
      const s = b.cur;
      if (s && !s.started && cmd === 'search' && entry.query === s.query && entry.sent >= s.inputAt) s.started = true;
      const reply = send(text);
      Promise.resolve(reply).then(() => { entry.answered = performance.now(); }, () => { entry.answered = performance.now(); });
      return reply;
    };
    b.wrapper = handler.postMessage;
    b.hooked = window.webkit.messageHandlers.velmora.postMessage === b.wrapper;
  } catch (e) {
    b.hooked = false;
  }
  return b.hooked;
})();`;

// Resolves in the page once the typing's text and first screenful of
// pictures are painted, or after the timeout with what was reached.
const AWAIT_RESULT = `const done = arguments[arguments.length - 1];
  const timeout = arguments[0];
  const b = window.__bench;
  const s = b.cur;
  const report = (timedOut) => {
    const r = s ? { ...s, waiters: undefined } : null;
    const last = s && b.requests.filter((e) => e.cmd === 'search' && e.query === s.query && e.sent >= s.inputAt).at(-1);
    done({ state: r, timedOut, origin: performance.timeOrigin, inputs: b.inputs.slice(), hooked: window.webkit.messageHandlers.velmora.postMessage === b.wrapper,
      searches: s ? b.requests.filter((e) => e.cmd === 'search' && e.sent >= b.inputs[0]).length : 0,
      request: last ? { sent: last.sent, answered: last.answered } : null });
  };
  if (!s) { report(true); return; }
  if (s.textAt !== null && s.imagesAt !== null) { report(false); return; }
  const timer = setTimeout(() => report(true), timeout);
  s.waiters.push(() => { clearTimeout(timer); report(false); });`;

// ---- figures

const stats = (values) => {
  const v = values.filter(Number.isFinite).sort((a, b) => a - b);
  if (!v.length) return { median: NaN, min: NaN, max: NaN, n: 0 };
  const mid = v.length >> 1;
  const median = v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
  return { median, min: v[0], max: v.at(-1), n: v.length };
};
// East Asian characters take two columns of a terminal.
const columns = (text) => [...text].reduce((n, c) => n + (c.codePointAt(0) >= 0x2e80 ? 2 : 1), 0);
const pad = (text, width) => text + ' '.repeat(Math.max(0, width - columns(text)));
const ms = (x) => (Number.isFinite(x) ? `${x.toFixed(1)} ms` : '-').padStart(10);

// ---- the screen as a second witness (--screen)
//
// The page's own detector takes two animation frames after a change for the
// frame that shows it. With --screen, build/bench/screen_watch reads two
// places of the window off the X screen while each word is typed: the first
// card's title and the grid's part of the window. Each is
// painted when the screen shows it as it stays: its last change. Both figures
// are printed beside the page's; a typing that sent more than one search
// (the machine delayed a key past the pause) gives none.
const screenWatch = flag('screen') ? resolve(root, opt('screen-watch', 'build/bench/screen_watch')) : null;
if (screenWatch && !existsSync(screenWatch)) throw new Error(`no ${screenWatch} (--screen-watch)`);
const SCREEN_WATCH_MS = 6000;

async function watchScreen(app) {
  const win = windowGeometry('velmora');
  const place = await app.exec(`const grid = document.getElementById('grid');
    const title = grid.querySelector('.card .card-title');
    const g = grid.getBoundingClientRect();
    const top = Math.max(0, Math.ceil(g.top));
    const box = (r) => r && { x: Math.floor(r.left), y: Math.floor(r.top), width: Math.floor(r.width), height: Math.floor(r.height) };
    return { inner: [window.innerWidth, window.innerHeight], scrollY: window.scrollY, text: box(title && title.getBoundingClientRect()),
      // Clear of the window's right edge, where the scroll bar shows over the page while it scrolls.
      grid: { x: Math.floor(g.left), y: top, width: Math.floor(g.width) - 24, height: window.innerHeight - top } };`);
  // The view fills the window (the page draws its own title bar).
  if (!win || win.width !== place.inner[0] || win.height !== place.inner[1] || !place.text || place.scrollY !== 0) {
    return { why: `the window ${JSON.stringify(win)} is not the view ${JSON.stringify(place)}` };
  }
  // No pointer over a card: a hovered card moves.
  spawnSync('xdotool', ['mousemove', String(win.x + win.width + 5), String(win.y + win.height + 5)]);
  const rect = (r) => `${win.x + r.x},${win.y + r.y},${r.width},${r.height}`;
  const child = spawn(screenWatch, [String(SCREEN_WATCH_MS), rect(place.text), rect(place.grid)], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => (out += d));
  child.stderr.on('data', (d) => (err += d));
  const ended = new Promise((r) => child.on('exit', r));
  await waitFor(() => out.includes('ready\n') || child.exitCode !== null, { timeout: 10000, message: 'screen_watch' });
  if (!out.includes('ready\n')) return { why: 'screen_watch: ' + err.trim() };
  return {
    // The last change of each place, in Unix milliseconds (NaN for none).
    async settled() {
      await ended;
      const last = [NaN, NaN];
      const first = [null, null];
      const changes = [[], []];
      for (const line of out.split('\n')) {
        const m = /^([\d.]+) (\d) ([0-9a-f]+)$/.exec(line);
        if (!m) continue;
        const i = Number(m[2]);
        if (first[i] === null) first[i] = m[3];
        else {
          last[i] = Number(m[1]);
          changes[i].push(last[i]);
        }
      }
      return { text: last[0], grid: last[1], changes };
    },
  };
}

async function typeWord(app, box, word) {
  const screen = screenWatch ? await watchScreen(app) : null;
  await app.exec('window.__bench.inputs = []; window.__bench.cur = null;');
  await withTimeout(box.clear(), 10000, 'clearing the search box');
  await withTimeout(box.sendKeys(word), 20000, `typing ${word}`);
  // One call that the page answers when it is done: nothing runs in the page
  // on the benchmark's behalf while it works.
  const result = await withTimeout(
    app.driver.executeAsyncScript(AWAIT_RESULT, RESULT_TIMEOUT_MS),
    RESULT_TIMEOUT_MS + 10000,
    `the results of ${word}`,
  );
  const s = result.state;
  if (!result.hooked) throw new Error('the transport is no longer watched');
  if (!s || s.query !== word)
    throw new Error(`the last input of ${word} was not seen (${JSON.stringify(s && s.query)})`);
  const gaps = result.inputs.slice(1).map((t, i) => t - result.inputs[i]);
  const inputUnix = result.origin + s.inputAt;
  let seen = screen && screen.settled ? await screen.settled() : { text: NaN, grid: NaN };
  // A pause in the typing listed a part of the word before: the screen may have
  // shown the word's cards already when its last key came.
  if (result.searches > 1) seen = { text: NaN, grid: NaN };
  if (flag('screen-trace') && seen.changes) {
    const rel = (list) => list.map((t) => (t - inputUnix).toFixed(0)).join(' ');
    console.log(
      `screen trace "${word}": page text ${(s.textAt - s.inputAt).toFixed(0)}, thumbs ${(s.imagesAt - s.inputAt).toFixed(0)};` +
        ` screen changes of the text: ${rel(seen.changes[0])}; of the grid: ${rel(seen.changes[1])} (ms after the last key)`,
    );
  }
  return {
    screenWhy: screen && screen.why,
    screenText: seen.text - inputUnix,
    screenGrid: seen.grid - inputUnix,
    timedOut: result.timedOut,
    text: s.textAt !== null ? s.textAt - s.inputAt : NaN,
    images: s.imagesAt !== null ? s.imagesAt - s.inputAt : NaN,
    cards: s.cards,
    viewportImages: s.viewportImages,
    broken: s.broken,
    viewport: s.viewport,
    ids: s.ids,
    keys: result.inputs.length,
    gap: stats(gaps).median,
    searches: result.searches,
    toSent: result.request ? result.request.sent - s.inputAt : NaN,
    inFlight: result.request && result.request.answered !== null ? result.request.answered - result.request.sent : NaN,
    answerToCards:
      result.request && result.request.answered !== null && s.cardsAt !== null
        ? s.cardsAt - result.request.answered
        : NaN,
    twoFrames: s.cardsAt !== null && s.textAt !== null ? s.textAt - s.cardsAt : NaN,
  };
}

async function settle(app, quietMs = 400, limitMs = 10000) {
  // No grid change and no picture arriving for `quietMs`.
  const until = Date.now() + limitMs;
  await app.exec(`if (!window.__settle) {
      window.__settle = { last: performance.now() };
      const mark = () => { window.__settle.last = performance.now(); };
      new MutationObserver(mark).observe(document.getElementById('grid'), { childList: true, subtree: true });
      document.addEventListener('load', mark, true);
    }`);
  while (Date.now() < until) {
    const idle = await app.exec('return performance.now() - window.__settle.last');
    if (idle >= quietMs) return;
    await sleep(Math.max(50, quietMs - idle));
  }
}

// One program on the library: started, its grid left to settle, then each
// word typed once to warm up and `runs` times to count. Adds to `into`.
async function session(dir, binary, into) {
  const t0 = Date.now();
  const app = await start({ dataDir: dir, binary });
  try {
    await app.switchTo('main');
    await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length > 0'), {
      timeout: 60000,
      message: 'the first cards',
    });
    // The check for missing thumbnails walks the library as the page loads.
    await settle(app, 1000, 30000);
    into.startSeconds.push((Date.now() - t0) / 1000);

    // The first page of each word's results, as the back end lists it, for a
    // check that the grid shows the new result and no other.
    const firstPage = (word) => app.invoke('search', { query: word, filters: {}, offset: 0, order: 'desc' });
    if (!into.words) {
      let rare = null;
      for (const word of RARE_WORDS) if (!rare && (await firstPage(word)).length > 0) rare = word;
      if (!rare) throw new Error(`the library holds none of ${RARE_WORDS.join(', ')}`);
      into.words = [
        { key: 'rare', word: rare },
        { key: 'common', word: COMMON_WORD },
      ];
    }
    const words = into.words;
    const expected = {};
    for (const { word } of words) expected[word] = (await firstPage(word)).slice(0, 8).map((r) => Number(r.id));
    if (!(await app.exec('return ' + PROBE))) throw new Error("the page's requests to the shell could not be watched");
    const box = await app.driver.findElement({ css: '#q' });
    await box.click();

    for (let run = -1; run < runs; run++) {
      for (const { key, word } of words) {
        const r = await typeWord(app, box, word);
        const label = `${run < 0 ? 'warm-up' : `run ${into.results[key].length + 1}`}`;
        const shown = (r.ids || []).slice(0, expected[word].length);
        if (JSON.stringify(shown) !== JSON.stringify(expected[word]))
          into.notes.push(
            `${label} "${word}": the grid showed ${JSON.stringify(shown)}, the back end lists ${JSON.stringify(expected[word])}`,
          );
        if (r.timedOut) into.notes.push(`${label} "${word}": not all painted within ${RESULT_TIMEOUT_MS} ms`);
        if (r.broken) into.notes.push(`${label} "${word}": ${r.broken} pictures in the viewport failed`);
        if (r.screenWhy) into.notes.push(`${label} "${word}": the screen was not read: ${r.screenWhy}`);
        if (run >= 0) into.results[key].push(r);
        else (into.warmups[key] ??= []).push(r);
        await settle(app);
      }
    }
    into.errors.push(...app.consoleErrors());
  } finally {
    await app.stop();
  }
}

async function benchLibrary(captures) {
  const dir = libraryDir(captures);
  ensureLibrary(dir, captures);
  const thumbnails = await ensureThumbnails(dir);
  const total = Number(sqlite(join(dir, 'db.sqlite'), 'SELECT COUNT(*) FROM captures WHERE deleted_at IS NULL').trim());
  const t0 = Date.now();
  const loadBefore = loadavg()[0];
  const programs = binaries.map((binary, i) => ({
    binary,
    name: names[i],
    words: null,
    startSeconds: [],
    notes: [],
    errors: [],
    results: { rare: [], common: [] },
    warmups: {},
  }));
  for (let round = 0; round < rounds; round++) {
    // Each round begins with another program, so none is always first after a pause.
    for (let k = 0; k < programs.length; k++) {
      const p = programs[(round + k) % programs.length];
      if (!p.words && programs.some((o) => o.words)) p.words = programs.find((o) => o.words).words;
      await session(dir, p.binary, p);
    }
  }
  const words = programs[0].words;
  const holding = {};
  for (const { word } of words) {
    holding[word] = Number(
      sqlite(
        join(dir, 'db.sqlite'),
        `SELECT COUNT(DISTINCT l.capture_id) FROM ocr_lines l JOIN captures c ON c.id = l.capture_id
         WHERE c.deleted_at IS NULL AND l.text LIKE '%${word}%'`,
      ).trim(),
    );
  }
  return {
    load: [loadBefore, loadavg()[0]],
    thumbnails,
    captures,
    total,
    dir,
    words,
    holding,
    programs,
    seconds: (Date.now() - t0) / 1000,
  };
}

function print(report) {
  const { captures, total, dir, words, holding, programs } = report;
  const shape = inOrder ? 'time-ordered' : 'imported';
  console.log(
    `\n== ${captures.toLocaleString('en-US')} captures (${total.toLocaleString('en-US')} live; ${shape} shape; ${dir})`,
  );
  console.log(
    `   ${rounds} round(s) of ${programs.length} program(s) taking turns, ${runs} runs per word and start after 1 warm-up; library run ${report.seconds.toFixed(1)} s`,
  );
  for (const p of programs) {
    console.log(
      `   ${p.name}: ${p.binary}; program start to a quiet grid ${p.startSeconds.map((x) => x.toFixed(1)).join(', ')} s`,
    );
  }
  const any = programs[0].results[words[0].key][0];
  console.log(
    `   viewport ${any.viewport[0]}x${any.viewport[1]} CSS px; machine load (1 min) ${report.load[0].toFixed(1)} before,` +
      ` ${report.load[1].toFixed(1)} after, on ${cpus().length} cores; thumbnail files ${report.thumbnails}`,
  );
  const nameWidth = Math.max(8, ...programs.map((p) => columns(p.name)));
  const header = `${'word'.padEnd(24)} ${'measure'.padEnd(38)} ${'program'.padEnd(nameWidth)} ${'median'.padStart(10)} ${'min'.padStart(10)} ${'max'.padStart(10)}   goal`;
  console.log(header);
  console.log('-'.repeat(header.length + 20));
  for (const { key, word } of words) {
    const label = pad(`${word} (${key})`, 24);
    const row = (name, f, goal) => {
      for (const p of programs) {
        const s = stats(p.results[key].map(f));
        const mark = Number.isFinite(goal) ? (s.median <= goal ? '  (median within)' : '  (median over)') : '';
        console.log(
          `${label} ${name.padEnd(38)} ${pad(p.name, nameWidth)} ${ms(s.median)} ${ms(s.min)} ${ms(s.max)}   ${Number.isFinite(goal) ? '<= ' + goal + ' ms' : ''}${mark}`,
        );
      }
    };
    row('keystroke -> text painted', (r) => r.text, TEXT_GOAL_MS);
    row('  minus the 120 ms debounce', (r) => r.text - DEBOUNCE_MS, TEXT_GOAL_MS - DEBOUNCE_MS);
    row('keystroke -> first screenful of thumbs', (r) => r.images, THUMBS_GOAL_MS);
    row('  thumbs after text', (r) => r.images - r.text, NaN);
    if (screenWatch) {
      row("screen: keystroke -> first card's text", (r) => r.screenText, TEXT_GOAL_MS);
      row('screen: keystroke -> grid as it stays', (r) => r.screenGrid, THUMBS_GOAL_MS);
      row('screen minus page: text', (r) => r.screenText - r.text, NaN);
      row('screen minus page: thumbs', (r) => r.screenGrid - r.images, NaN);
    }
    for (const p of programs) {
      const rs = p.results[key];
      const m = (f) => stats(rs.map(f)).median;
      const steps =
        `keystroke -> search sent ${ms(m((r) => r.toSent)).trim()}, in flight ${ms(m((r) => r.inFlight)).trim()},` +
        ` answer -> cards in the DOM ${ms(m((r) => r.answerToCards)).trim()}, cards -> two frames later ${ms(m((r) => r.twoFrames)).trim()}`;
      console.log(`${''.padEnd(24)}   ${p.name}, where the time goes (medians): ${steps}`);
      const warm = p.warmups[key] ?? [];
      console.log(
        `${''.padEnd(24)}   ${p.name}: in ${holding[word].toLocaleString('en-US')} captures; ${m((r) => r.cards)} cards in the first change, ${m((r) => r.viewportImages)} pictures in the viewport;` +
          ` ${m((r) => r.keys)} keystrokes ${ms(m((r) => r.gap)).trim()} apart, ${m((r) => r.searches)} search request(s) per typing;` +
          ` warm-ups: text ${warm.map((r) => ms(r.text).trim()).join(', ')}, thumbs ${warm.map((r) => ms(r.images).trim()).join(', ')}`,
      );
    }
  }
  console.log(
    `goal: debounce + 50 ms for text (${TEXT_GOAL_MS} ms); the first screenful of thumbnails within debounce + 100 ms (${THUMBS_GOAL_MS} ms)`,
  );
  for (const p of programs) {
    for (const note of p.notes) console.log(`note (${p.name}): ${note}`);
    if (p.errors.length)
      console.log(`note (${p.name}): the pages reported ${p.errors.length} error(s), first: ${p.errors[0]}`);
  }
}

async function main() {
  const reports = [];
  for (const captures of captureCounts) reports.push(await benchLibrary(captures));
  console.log(`\nlast keystroke -> grid painted in velmora (WebKitGTK), ${new Date().toISOString()}`);
  for (const report of reports) print(report);
  console.log(`\nwhole run ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

main()
  .then(() => {
    clearTimeout(watchdog);
  })
  .catch(async (e) => {
    console.error(e);
    for (const app of live) await app.stop().catch(() => {});
    clearTimeout(watchdog);
    process.exitCode = 1;
  });

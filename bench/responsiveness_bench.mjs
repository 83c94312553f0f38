// Responsiveness benchmark in the real program: the library window of velmora
// in WebKitGTK (driven through WebKitWebDriver) while the program works, in
// three phases: idle, during the import of --screens screens, and with an OCR
// backlog of --screens captures. In each phase it reports
//   - page commands: the time from a request leaving the page to its answer
//     (every command the page sends, p50 / p95 / max);
//   - the web process's timer lag: how late a 50 ms timer of the page fires;
//   - pictures painted: the share of the card pictures in view that are painted
//     (the img complete with a natural width), sampled every 100 ms, the mean of
//     the samples and the share of samples where every visible picture was, and
//     how many pictures in view were still unpainted 300 ms after their card
//     came into the grid;
//   - click on a card to the viewer shown: a real click (WebDriver) on a card in
//     view, timed in the page from the click event to the frame after the viewer
//     is shown, every 2 s.
// Then two starts of the program on a library of --library captures (made by
// build/bench/make_library): one whose database is gone, rebuilt from the
// sidecars, and one with a restore of a backup of that size pending. For each
// it reports the time from the start until the page showed the starting state
// with its progress and until the grid listed the library, how many progress
// steps the page showed, and the page's commands and timer lag meanwhile.
// It prints figures and asserts none.
//
//   scripts/with-display node bench/responsiveness_bench.mjs [--binary build/src/velmora[,OTHER...]]
//       [--screens 500] [--base 120] [--size 480x300] [--idle-seconds 8] [--rounds 1]
//       [--library 2000] [--phases work,start]
// --phases: work (idle, import and backlog), or import or backlog (each after idle;
// a backlog alone is of the newest --screens of the library), and start.
//
// Several programs (a build beside the one it is compared with) take turns,
// each on a library of its own made the same way, one round after the other,
// so the machine's load weighs on all of them alike.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const binaries = String(opt('binary', 'build/src/velmora'))
  .split(',')
  .filter(Boolean)
  .map((b) => resolve(root, b));
const screens = Math.max(1, Number(opt('screens', 500)));
const base = Math.max(1, Number(opt('base', 120)));
const [width, height] = String(opt('size', '480x300')).split('x').map(Number);
const idleSeconds = Math.max(1, Number(opt('idle-seconds', 8)));
const rounds = Math.max(1, Number(opt('rounds', 1)));
const libraryCaptures = Math.max(1, Number(opt('library', 2000)));
const phases = String(opt('phases', 'work,start')).split(',');
const makeLibrary = resolve(root, 'build/bench/make_library');
// Every phase ends by itself: a program that never finishes is reported as such.
const PHASE_LIMIT_MS = 10 * 60 * 1000;

process.env.VELMORA_BINARY = binaries[0];
const { startProgram, waitFor, seededPng, sleep } = await import('../tests/webkit/webkit.support.mjs');

// The page's probes: command times, timer lag, painted share, click to viewer.
const PROBES = `
  const b = { commands: [], lags: [], painted: [], clicks: [], parts: [], attempts: 0, pendingClick: null, inFlight: 0 };
  window.__bench = b;
  const handler = window.webkit.messageHandlers.velmora;
  b.handler = handler; // held, or the engine makes a new one without the wrapper
  const send = handler.postMessage.bind(handler);
  handler.postMessage = (text) => {
    let cmd = null;
    try { cmd = JSON.parse(text).cmd; } catch {}
    const sent = performance.now();
    const reply = send(text);
    b.inFlight += 1;
    const done = () => {
      b.inFlight -= 1;
      if (b.commands.length < 200000) b.commands.push({ cmd, ms: performance.now() - sent });
    };
    Promise.resolve(reply).then(done, done);
    return reply;
  };
  let due = performance.now() + 50;
  const tick = () => {
    const now = performance.now();
    b.lags.push(Math.max(0, now - due));
    due = now + 50;
    setTimeout(tick, 50);
  };
  setTimeout(tick, 50);
  // When each card picture came into the grid, to tell a picture in view that is
  // still unpainted 300 ms after its card was listed.
  const listedAt = new WeakMap();
  const late = new WeakSet();
  b.seen = 0;
  b.late = 0;
  new MutationObserver((records) => {
    const now = performance.now();
    for (const r of records)
      for (const n of r.addedNodes)
        if (n instanceof Element) for (const img of n.querySelectorAll('img')) if (!listedAt.has(img)) listedAt.set(img, now);
  }).observe(document.getElementById('grid'), { childList: true });
  setInterval(() => {
    const h = innerHeight;
    const now = performance.now();
    let shown = 0, painted = 0;
    for (const img of document.querySelectorAll('#grid .card img')) {
      const r = img.getBoundingClientRect();
      if (r.bottom <= 0 || r.top >= h || r.height === 0) continue;
      shown += 1;
      if (!listedAt.has(img)) listedAt.set(img, now);
      if (img.complete && img.naturalWidth > 0) painted += 1;
      else if (now - listedAt.get(img) > 300 && !late.has(img)) { late.add(img); b.late += 1; }
    }
    if (shown > 0) b.painted.push(painted / shown);
  }, 100);
  // Where a click's time goes: the press waiting for the page's thread (the
  // event's time to its handler), the handler to the viewer shown, to the
  // next frame's start, to the frame after (the first one painted with it).
  let down = null;
  document.addEventListener('mousedown', (ev) => { down = ev.timeStamp; }, true);
  document.addEventListener('click', (ev) => {
    if (ev.target instanceof Element && ev.target.closest('#grid .card'))
      b.pendingClick = { at: ev.timeStamp, down, handler: performance.now(), inFlight: b.inFlight };
  }, true);
  const viewer = document.getElementById('viewer');
  new MutationObserver(() => {
    if (viewer.hidden || b.pendingClick === null) return;
    const c = b.pendingClick;
    b.pendingClick = null;
    const shown = performance.now();
    requestAnimationFrame(() => {
      const frame = performance.now();
      requestAnimationFrame(() => {
        const now = performance.now();
        b.clicks.push(now - c.at);
        b.parts.push({ fromDown: c.down === null ? NaN : c.at - c.down, queue: c.handler - c.at, handler: shown - c.handler,
          frame: frame - shown, painted: now - frame, inFlight: c.inFlight });
      });
    });
  }).observe(viewer, { attributes: true, attributeFilter: ['hidden'] });
  return true;`;

const TAKE = `const b = window.__bench; const out = { commands: b.commands.splice(0), lags: b.lags.splice(0),
  painted: b.painted.splice(0), clicks: b.clicks.splice(0), parts: b.parts.splice(0), attempts: b.attempts, late: b.late };
  b.attempts = 0; b.late = 0; return out;`;

function pct(values, p) {
  if (values.length === 0) return NaN;
  const s = [...values].sort((a, c) => a - c);
  return s[Math.min(s.length - 1, Math.max(0, Math.ceil((p / 100) * s.length) - 1))];
}
const ms = (v) => (Number.isFinite(v) ? `${Math.round(v)}` : '-');

function summary(name, phase, t, seconds) {
  const cmd = t.commands.map((c) => c.ms);
  const lag = t.lags;
  const paintedMean = t.painted.length ? t.painted.reduce((a, c) => a + c, 0) / t.painted.length : NaN;
  const allPainted = t.painted.length ? t.painted.filter((v) => v === 1).length / t.painted.length : NaN;
  const clicks = t.clicks;
  return [
    `${name} ${phase} (${Math.round(seconds)} s, load ${loadavg()[0].toFixed(1)}):`,
    `  commands n=${cmd.length} p50 ${ms(pct(cmd, 50))} p95 ${ms(pct(cmd, 95))} max ${ms(pct(cmd, 100))} ms`,
    `  timer lag n=${lag.length} p50 ${ms(pct(lag, 50))} p95 ${ms(pct(lag, 95))} max ${ms(pct(lag, 100))} ms`,
    `  pictures painted: mean ${(paintedMean * 100).toFixed(1)} % of those in view, all painted in ` +
      `${(allPainted * 100).toFixed(1)} % of ${t.painted.length} samples; ` +
      `pictures in view still unpainted 300 ms after their card was listed: ${t.late}`,
    `  click -> viewer: ${clicks.length} of ${t.attempts} clicks opened it, p50 ${ms(pct(clicks, 50))} max ${ms(pct(clicks, 100))} ms` +
      ` [${clicks.map((c) => Math.round(c)).join(' ')}]`,
    `  click parts p50/max ms: ` +
      ['fromDown', 'queue', 'handler', 'frame', 'painted']
        .map((k) => {
          const v = t.parts.map((p) => p[k]).filter(Number.isFinite);
          return `${k} ${ms(pct(v, 50))}/${ms(pct(v, 100))}`;
        })
        .join(', ') +
      `; with commands in flight ${t.parts.filter((p) => p.inFlight > 0).length} of ${t.parts.length}`,
    ...(process.env.BENCH_CLICK_PARTS
      ? t.parts.map(
          (p) =>
            `    ${Object.entries(p)
              .map(([k, v]) => `${k}=${Math.round(v)}`)
              .join(' ')}`,
        )
      : []),
  ].join('\n');
}

// Clicks a card in view every 2 s (and closes the viewer it opened) until `until` says so.
async function clickWhile(app, until) {
  const { By } = await import('selenium-webdriver');
  let clicks = 0;
  while (!(await until())) {
    const id = await app.exec(`const h = innerHeight;
      const card = [...document.querySelectorAll('#grid .card')].find((c) => { const r = c.getBoundingClientRect(); return r.top > 120 && r.bottom < h; });
      return card ? card.dataset.captureId : null;`);
    if (id !== null) {
      try {
        await app.exec('window.__bench.attempts += 1');
        await app.driver.findElement(By.css(`#grid .card[data-capture-id="${id}"]`)).click();
        await waitFor(() => app.exec("return !document.getElementById('viewer').hidden"), {
          timeout: 15000,
          message: 'the viewer',
        }).catch(() => {});
        await app.exec("document.getElementById('viewer-close').click()");
        clicks += 1;
      } catch {
        // a card that moved away under the pointer: the next round tries another
      }
    }
    await sleep(2000);
  }
  return clicks;
}

async function runOne(binary, name, round) {
  const app = await startProgram({ binary });
  try {
    const dir = join(app.root, 'screens');
    mkdirSync(dir, { recursive: true });
    const write = (from, count) =>
      Array.from({ length: count }, (_, i) => {
        const p = join(dir, `screen-${round}-${from + i}.png`);
        // The seeded colours repeat after 256 seeds: the size makes every screen one of its own.
        const n = from + i;
        writeFileSync(p, seededPng(width + (n % 64), height + Math.floor(n / 64), n));
        return p;
      });
    await app.switchTo('main');
    const captured = () => Number(app.query('SELECT count(*) FROM captures'));
    const pending = () => Number(app.query('SELECT count(*) FROM captures WHERE ocr_state = 0'));
    // A library to look at, with its text read.
    await app.invoke('import_paths', { paths: write(1, base) });
    await waitFor(() => captured() >= base && pending() === 0, {
      timeout: PHASE_LIMIT_MS,
      message: 'the base library',
    });
    await app.driver.navigate().refresh();
    await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length >= 100'), {
      message: 'the first page',
    });
    await app.exec(PROBES);
    // Each phase's figures as soon as it ends: a long run shows what it has.
    const out = { push: (text) => console.log(text) };

    let t0 = performance.now();
    await clickWhile(app, async () => performance.now() - t0 > idleSeconds * 1000);
    out.push(summary(name, 'idle', await app.exec(TAKE), (performance.now() - t0) / 1000));

    if (phases.includes('work') || phases.includes('import')) {
      const paths = write(base + 1, screens);
      const before = captured();
      t0 = performance.now();
      await app.invoke('import_paths', { paths });
      await clickWhile(app, async () => captured() >= before + screens || performance.now() - t0 > PHASE_LIMIT_MS);
      out.push(summary(name, `import of ${screens}`, await app.exec(TAKE), (performance.now() - t0) / 1000));
      // The import's own OCR finishes before the backlog is made.
      await waitFor(() => pending() === 0, { timeout: PHASE_LIMIT_MS, message: 'the OCR of the import' });
      await app.exec(TAKE);
    }
    if (!(phases.includes('work') || phases.includes('backlog'))) return;

    // The newest screens' text is to be read again, all at once.
    app.query(
      `UPDATE captures SET ocr_state = 0 WHERE id IN (SELECT id FROM captures ORDER BY created_at DESC LIMIT ${screens})`,
    );
    t0 = performance.now();
    await app.invoke('reocr_failed', {});
    await clickWhile(app, async () => pending() === 0 || performance.now() - t0 > PHASE_LIMIT_MS);
    const seconds = (performance.now() - t0) / 1000;
    out.push(
      summary(name, `OCR backlog of ${screens}`, await app.exec(TAKE), seconds) +
        `\n  OCR throughput: ${(screens / seconds).toFixed(2)} screens a second`,
    );
  } finally {
    await app.stop();
  }
}

// A library of `count` captures with their sidecars, as make_library writes it,
// and a picture file for each (make_library writes thumbnails only): a rebuild
// passes over a sidecar without its picture, and a backup must hold them all.
function madeLibrary(count) {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-bench-library-'));
  const r = spawnSync(makeLibrary, [dir, String(count)], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`make_library failed: ${r.stderr}`);
  const picture = seededPng(width, height, 7);
  const paths = spawnSync('sqlite3', [join(dir, 'db.sqlite'), 'SELECT rel_path FROM captures'], {
    encoding: 'utf8',
    maxBuffer: 1 << 26,
  }).stdout.split('\n');
  for (const rel of paths.filter(Boolean)) {
    mkdirSync(dirname(join(dir, rel)), { recursive: true });
    writeFileSync(join(dir, rel), picture);
  }
  return dir;
}

// A start of the program on a library that it must first rebuild or restore.
async function runStart(binary, name, kind) {
  const made = madeLibrary(libraryCaptures);
  let dataDir = made;
  if (kind === 'rebuild') {
    for (const f of readdirSync(made)) if (f.startsWith('db.sqlite')) rmSync(join(made, f));
  } else {
    // The made library is the backup (its database and data folder), with the
    // manifest a backup carries; the program starts on an empty library with the
    // restore pending.
    const images = Number(
      spawnSync('sqlite3', [join(made, 'db.sqlite'), 'SELECT count(*) FROM captures'], { encoding: 'utf8' }).stdout,
    );
    writeFileSync(
      join(made, 'velmora-backup.json'),
      JSON.stringify({ format: 'velmora-backup', version: 1, created_at: 0, images, absent: [] }),
    );
    dataDir = mkdtempSync(join(tmpdir(), 'velmora-bench-restored-'));
    writeFileSync(join(dataDir, '.pending_restore'), realpathSync(made), { mode: 0o600 });
  }
  const t0 = performance.now();
  const app = await startProgram({ binary, dataDir, onboarded: false });
  try {
    const loaded = performance.now() - t0;
    await app.switchTo('main');
    await app.exec(PROBES);
    let shownAt = NaN;
    const steps = new Set();
    const want = Math.min(100, libraryCaptures);
    await waitFor(
      async () => {
        const s = await app.exec(`const band = document.getElementById('starting');
          return { band: band && !band.hidden ? band.textContent : null, cards: document.querySelectorAll('#grid .card').length };`);
        if (s.band !== null) {
          if (!Number.isFinite(shownAt)) shownAt = performance.now() - t0;
          steps.add(s.band);
        }
        return s.cards >= want;
      },
      { timeout: PHASE_LIMIT_MS, interval: 50, message: `the ${kind}d library listed` },
    );
    const listed = performance.now() - t0;
    const t = await app.exec(TAKE);
    const cmd = t.commands.map((c) => c.ms);
    console.log(
      [
        `${name} start with a ${kind} of ${libraryCaptures} (load ${loadavg()[0].toFixed(1)}):`,
        `  page loaded ${ms(loaded)} ms, starting state shown ${ms(shownAt)} ms (${steps.size} texts), grid listed ${ms(listed)} ms after the start`,
        `  commands after the page loaded n=${cmd.length} p50 ${ms(pct(cmd, 50))} p95 ${ms(pct(cmd, 95))} max ${ms(pct(cmd, 100))} ms` +
          ` [${t.commands.map((c) => `${c.cmd}:${Math.round(c.ms)}`).join(' ')}]`,
        `  timer lag n=${t.lags.length} p50 ${ms(pct(t.lags, 50))} p95 ${ms(pct(t.lags, 95))} max ${ms(pct(t.lags, 100))} ms`,
      ].join('\n'),
    );
  } finally {
    await app.stop();
    rmSync(made, { recursive: true, force: true });
    if (dataDir !== made) rmSync(dataDir, { recursive: true, force: true });
  }
}

console.log(
  `responsiveness: ${cpus().length} cores, load ${loadavg()
    .map((l) => l.toFixed(1))
    .join(' ')}`,
);
for (let round = 1; round <= rounds; round += 1) {
  binaries.forEach((b, i) => console.log(`program ${i + 1}: ${b}`));
  for (let i = 0; i < binaries.length; i += 1) {
    if (['work', 'import', 'backlog'].some((p) => phases.includes(p)))
      await runOne(binaries[i], `program ${i + 1}`, round);
  }
  for (const kind of ['rebuild', 'restore']) {
    for (let i = 0; i < binaries.length; i += 1) {
      if (phases.includes('start')) await runStart(binaries[i], `program ${i + 1}`, kind);
    }
  }
}

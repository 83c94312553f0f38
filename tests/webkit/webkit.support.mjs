// The real velmora program, driven in WebKitGTK through WebKitWebDriver
// (Debian's webkit2gtk-driver) and selenium-webdriver: the program's own
// scheme, navigation policy, bridge, executor and page grant, on the test's X
// display, with a private home and library folder.
//
// WebKitWebDriver starts the program itself (with the --automation switch,
// which is the only way a session can reach its views); every window's view
// is a WebDriver window, found by its label.
//
//   const app = await startProgram();
//   await app.switchTo('main');
//   ...
//   await app.stop();
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync, readFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

import { WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';

export const PROGRAM = process.env.VELMORA_BINARY;
if (!PROGRAM) throw new Error('VELMORA_BINARY must name the velmora program');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitFor(fn, { timeout = 30000, interval = 100, message = 'condition' } = {}) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await fn();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > until) throw new Error(`timed out waiting for ${message} (last: ${last})`);
    await sleep(interval);
  }
}

// A WebDriver call that must not hang the whole file: it fails after `ms`.
export function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what} did not finish within ${ms} ms`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// ---- pictures the tests import

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// An RGB PNG of `width` x `height` whose pixel at (x, y) is colour(x, y),
// a [red, green, blue] triple.
function rgbPng(width, height, colour) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 3 + 1)] = 0;
    for (let x = 0; x < width; x++) {
      const i = y * (width * 3 + 1) + 1 + x * 3;
      const [r, g, b] = colour(x, y);
      raw[i] = r;
      raw[i + 1] = g;
      raw[i + 2] = b;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A PNG of `width` x `height` whose colours depend on `seed`, so every seed
// is a different capture.
export function seededPng(width, height, seed) {
  return rgbPng(width, height, (x, y) => [
    (x * 7 + seed * 31) & 0xff,
    (y * 5 + seed * 17) & 0xff,
    (x + y + seed * 101) & 0xff,
  ]);
}

// A PNG of `width` x `height` in which every pixel's colour names its place:
// red is x mod 256, green y mod 256, blue holds x / 256 (low half) and
// y / 256 (high half). A picture of part of it tells where that part lay.
export function placePng(width, height) {
  return rgbPng(width, height, (x, y) => [x & 0xff, y & 0xff, ((x >> 8) & 0x0f) | (((y >> 8) & 0x0f) << 4)]);
}

/** The place [x, y] a pixel of placePng names. */
export function placeOf([r, g, b]) {
  return [r | ((b & 0x0f) << 8), g | ((b >> 4) << 8)];
}

// ---- reading pictures back

// A binary PPM (P6, maxval 255) as { width, height, rgb }.
function parsePpm(data) {
  const fields = [];
  let i = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(data[i]))) i++;
    if (data[i] === 0x23) {
      while (data[i] !== 0x0a) i++;
      continue;
    }
    let token = '';
    while (!/\s/.test(String.fromCharCode(data[i]))) token += String.fromCharCode(data[i++]);
    fields.push(token);
  }
  if (fields[0] !== 'P6' || fields[3] !== '255') throw new Error('not an 8-bit binary PPM: ' + fields.join(' '));
  const width = Number(fields[1]);
  const height = Number(fields[2]);
  const rgb = data.subarray(i + 1, i + 1 + width * height * 3);
  if (rgb.length !== width * height * 3) throw new Error('a short PPM');
  return { width, height, rgb };
}

/**
 * The pixels of a picture file as { width, height, rgb, at(x, y) }: a stored
 * WebP through dwebp, anything else through ImageMagick.
 */
export function readPicture(path) {
  const r = /\.webp$/i.test(path)
    ? spawnSync('dwebp', [path, '-ppm', '-o', '-'], { maxBuffer: 256 << 20 })
    : spawnSync('convert', [path, '-depth', '8', 'ppm:-'], { maxBuffer: 256 << 20 });
  if (r.status !== 0) throw new Error(`cannot read ${path}: ${r.stderr}`);
  return withPixelAccess(parsePpm(r.stdout));
}

/** What the X screen shows now, as readPicture gives it (no window is shown for it). */
export function readScreen() {
  const r = spawnSync('import', ['-window', 'root', '-depth', '8', 'ppm:-'], { maxBuffer: 256 << 20 });
  if (r.status !== 0) throw new Error('cannot read the screen: ' + r.stderr);
  return withPixelAccess(parsePpm(r.stdout));
}

function withPixelAccess(picture) {
  const { width, rgb } = picture;
  picture.at = (x, y) => {
    const i = (y * width + x) * 3;
    return [rgb[i], rgb[i + 1], rgb[i + 2]];
  };
  return picture;
}

/**
 * The pixels of `rect` ({x, y, width, height}) of picture `a` that differ
 * from those of `rect` moved by (dx, dy) in picture `b`, by more than
 * `tolerance` in a channel: { count, first: [[x, y, a, b], ...] }.
 */
export function comparePixels(a, rect, b, { dx = 0, dy = 0, tolerance = 0 } = {}) {
  let count = 0;
  const first = [];
  for (let y = rect.y; y < rect.y + rect.height; y++) {
    for (let x = rect.x; x < rect.x + rect.width; x++) {
      const p = a.at(x, y);
      const q = b.at(x + dx, y + dy);
      if (p.some((v, k) => Math.abs(v - q[k]) > tolerance)) {
        count++;
        if (first.length < 5) first.push([x, y, p, q]);
      }
    }
  }
  return { count, first };
}

// A picture of dark words on white (ImageMagick), for the OCR to read.
export function textPng(path, lines, { pointsize = 44, width = 1200 } = {}) {
  const r = spawnSync('convert', [
    '-size',
    `${width}x`,
    '-background',
    'white',
    '-fill',
    'black',
    '-pointsize',
    String(pointsize),
    `caption:${lines.join('\n')}`,
    '-bordercolor',
    'white',
    '-border',
    '40',
    path,
  ]);
  if (r.status !== 0) throw new Error('convert failed: ' + r.stderr);
  return path;
}

// ---- the X display, as a user's mouse reaches it

/**
 * The geometry of the first visible window whose title is exactly `title`
 * (compared here: xdotool's own title patterns depend on the locale), or null.
 */
export function windowGeometry(title) {
  const search = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '.'], { encoding: 'utf8' });
  for (const id of search.stdout.split('\n').filter(Boolean)) {
    const name = spawnSync('xdotool', ['getwindowname', id], { encoding: 'utf8' }).stdout.replace(/\n$/, '');
    if (name !== title) continue;
    // xwininfo's absolute place is that of the window's own area; xdotool's
    // adds the frame of a decorated window once more.
    const info = spawnSync('xwininfo', ['-id', id], { encoding: 'utf8' }).stdout;
    const value = (label) => Number(new RegExp(`${label}:\\s*(-?\\d+)`).exec(info)[1]);
    return {
      id,
      x: value('Absolute upper-left X'),
      y: value('Absolute upper-left Y'),
      width: value('Width'),
      height: value('Height'),
    };
  }
  return null;
}

/**
 * Presses the first mouse button at `from`, moves in `steps` steps to `to`
 * and releases it there (screen coordinates), through the X server as a
 * user's mouse would. WebDriver's own pointer actions wait for the view to
 * take every event, which never ends when a release hides the window.
 */
export async function mouseDrag(from, to, { steps = 10, pause = 40 } = {}) {
  spawnSync('xdotool', ['mousemove', String(from[0]), String(from[1]), 'mousedown', '1']);
  for (let i = 1; i <= steps; i++) {
    const x = Math.round(from[0] + ((to[0] - from[0]) * i) / steps);
    const y = Math.round(from[1] + ((to[1] - from[1]) * i) / steps);
    spawnSync('xdotool', ['mousemove', String(x), String(y)]);
    await sleep(pause);
  }
  spawnSync('xdotool', ['mouseup', '1']);
}

// ---- the program's own dialogs, as the X server shows them

/** The X id of a visible window of the program and the window it belongs to ({ id, owner }), for each dialog. */
export function dialogWindows() {
  const search = spawnSync('xdotool', ['search', '--onlyvisible', '--class', '^velmora$'], { encoding: 'utf8' });
  const dialogs = [];
  for (const id of search.stdout.split('\n').filter(Boolean)) {
    const owner = /window id # (0x[0-9a-f]+)/i.exec(
      spawnSync('xprop', ['-id', id, 'WM_TRANSIENT_FOR'], { encoding: 'utf8' }).stdout,
    );
    if (owner) dialogs.push({ id: Number(id), owner: Number(owner[1]) });
  }
  return dialogs;
}

/** The window X id `id` is titled. */
export function windowName(id) {
  return spawnSync('xdotool', ['getwindowname', String(id)], { encoding: 'utf8' }).stdout.replace(/\n$/, '');
}

/** The window that has the keyboard focus, by the window manager's account. */
export function activeWindow() {
  return Number(
    /window id # (0x[0-9a-f]+)/i.exec(
      spawnSync('xprop', ['-root', '_NET_ACTIVE_WINDOW'], { encoding: 'utf8' }).stdout,
    )?.[1],
  );
}

/**
 * Waits for the program's one dialog and answers it with `key` (xdotool's names, several
 * separated by blanks, pressed in turn), as a user would.
 */
export async function answerDialog(key, { before } = {}) {
  const [dialog] = await waitFor(
    () => {
      const shown = dialogWindows();
      return shown.length ? shown : null;
    },
    { message: 'a dialog of the program' },
  );
  if (before) await before(dialog);
  spawnSync('xdotool', ['windowactivate', '--sync', String(dialog.id)]);
  await sleep(300);
  spawnSync('xdotool', ['key', '--clearmodifiers', ...key.split(' ')]);
  await waitFor(() => !dialogWindows().some((d) => d.id === dialog.id), { message: 'the dialog closed' });
  return dialog;
}

// ---- the program

// The environment of a program run under a test: a private home and library
// folder, the pages' console on standard output, no session bus unless one is
// given (a screen reader's view of the program: its accessibility bridge).
function programEnvironment({ home, data, runtime, sessionBus }) {
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_RUNTIME_DIR: runtime,
    VELMORA_DATA_DIR: data,
    // The pages' console reaches standard output, where errors are read.
    VELMORA_PAGE_CONSOLE: '1',
    NO_AT_BRIDGE: '1',
  };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  // A screen reader's view of the program: its accessibility bridge on a
  // private D-Bus session.
  if (sessionBus) {
    delete env.NO_AT_BRIDGE;
    env.DBUS_SESSION_BUS_ADDRESS = sessionBus;
  }
  return env;
}

/**
 * Starts velmora under WebKitWebDriver with a fresh library.
 * @param {object} opts onboarded (true): the first-run card is done;
 *   sessionBus: the address of a D-Bus session the program's accessibility tree is
 *   published on (none without it);
 *   dataDir: an existing library folder to open instead of a fresh one (a
 *   benchmark's large library); it is left in place when the program stops;
 *   binary: another build of the program to run (a benchmark's reference);
 *   target: the "host:port" of the inspector server of a program already
 *   running with --automation (see launchProgram), reached by a new session
 *   instead of a program started by the driver; root, home and dataDir then
 *   name that program's folders, which stop() leaves in place.
 */
export async function startProgram(opts = {}) {
  const root = opts.root ?? mkdtempSync(join(tmpdir(), 'velmora-webkit-'));
  // A home given by the test outlives this run, so a second start finds what
  // the first one kept there.
  const home = opts.home ?? join(root, 'home');
  const data = opts.dataDir ?? join(root, 'library');
  const runtime = join(root, 'run');
  for (const d of [home, data, runtime, join(home, '.config'), join(home, '.cache'), join(home, '.local', 'share')])
    mkdirSync(d, { recursive: true, mode: 0o700 });
  const port = await freePort();
  const env = programEnvironment({ home, data, runtime, sessionBus: opts.sessionBus });
  const driverArgs = [`--port=${port}`];
  if (opts.target) driverArgs.push(`--target=${opts.target}`);
  const driverProcess = spawn('WebKitWebDriver', driverArgs, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  driverProcess.stdout.on('data', (d) => (output += d));
  driverProcess.stderr.on('data', (d) => (output += d));
  const base = `http://127.0.0.1:${port}`;
  await waitFor(async () => (await fetch(base + '/status')).ok, { timeout: 20000, message: 'WebKitWebDriver' });

  const capabilities = {
    'webkitgtk:browserOptions': { binary: opts.binary ?? PROGRAM, args: ['--automation'] },
    // The pages' own dialogs (confirm, prompt) stay open until a test
    // answers them.
    unhandledPromptBehavior: 'ignore',
  };
  const driver = await WebDriver.createSession(new Executor(new HttpClient(base)), capabilities);
  await driver.manage().setTimeouts({ script: 60000, pageLoad: 60000, implicit: 0 });

  let marks = 0;
  const app = {
    driver,
    driverPid: driverProcess.pid,
    root,
    home,
    dataDir: data,
    output: () => output,
    handles: new Map(),

    /** The label of each open view, by WebDriver window handle. */
    async refreshHandles() {
      const current = await driver.getWindowHandle().catch(() => null);
      for (const handle of await driver.getAllWindowHandles()) {
        if ([...app.handles.values()].includes(handle)) continue;
        await driver.switchTo().window(handle);
        const label = await driver.executeScript('return window.__velmoraShell && window.__velmoraShell.windowLabel');
        if (label) app.handles.set(label, handle);
      }
      if (current) await driver.switchTo().window(current);
      return app.handles;
    },

    /** Makes the view of window `label` the one the driver talks to. */
    async switchTo(label) {
      if (!app.handles.has(label))
        await waitFor(async () => (await app.refreshHandles()).has(label), { message: `view ${label}` });
      await driver.switchTo().window(app.handles.get(label));
    },

    /** Sends a command through the current view's bridge, as its page does. */
    async invoke(cmd, args = {}) {
      const reply = await driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         window.__velmoraShell.postMessage(JSON.stringify({ cmd: arguments[0], args: arguments[1] }))
           .then((r) => done(r), (e) => done(JSON.stringify({ ok: false, error: 'transport: ' + String(e) })));`,
        cmd,
        args,
      );
      const envelope = JSON.parse(reply);
      if (!envelope.ok) throw new Error(envelope.error);
      return envelope.value;
    },

    /** Runs a script in the current view. */
    exec: (script, ...args) => driver.executeScript(script, ...args),

    /** The page errors, failed console errors and policy violations seen so far. */
    consoleErrors() {
      return output.split('\n').filter((l) => /^CONSOLE /.test(l) && /\bERROR\b|Refused|SecurityError|violat/i.test(l));
    },
    /**
     * Fails on every page error, console error and policy violation of any
     * view since the program started, a before hook's included. The views
     * share one web process, whose console lines reach the program's output
     * in order: a mark logged now and read back means every line printed
     * before it has been read too.
     */
    async expectClean() {
      const mark = `velmora-test-mark-${++marks}`;
      await driver.executeScript('console.info(arguments[0])', mark);
      await waitFor(() => output.includes(mark), { timeout: 20000, message: "the pages' console to reach the output" });
      const errors = app.consoleErrors();
      if (errors.length) throw new Error('the pages reported errors:\n' + errors.join('\n'));
    },

    /** Imports picture files as the library's drop would, and waits until each is listed. */
    async importFiles(paths) {
      const count = async () =>
        (await app.invoke('list_recent', { limit: 100000, offset: 0, filters: {}, order: 'desc' })).length;
      const before = await count();
      await app.invoke('import_paths', { paths });
      await waitFor(async () => (await count()) >= before + paths.length, { timeout: 120000, message: 'the import' });
    },

    /** Writes `count` distinct pictures and imports them. */
    async importPictures(count, { width = 320, height = 200, from = 1 } = {}) {
      const dir = join(root, 'pictures-' + from);
      mkdirSync(dir, { recursive: true });
      const paths = [];
      for (let i = 0; i < count; i++) {
        const p = join(dir, `shot-${String(from + i).padStart(4, '0')}.png`);
        writeFileSync(p, seededPng(width, height, from + i));
        paths.push(p);
      }
      await app.importFiles(paths);
      return paths;
    },

    /**
     * A value of the library's database (sqlite3 shell). It waits for the write lock as every
     * connection to the library does (5000 ms): the program's background work takes it now and
     * then, and a shell without a timeout would drop its write without a word.
     */
    query(sql) {
      const r = spawnSync('sqlite3', ['-cmd', '.timeout 5000', join(data, 'db.sqlite'), sql], { encoding: 'utf8' });
      return r.stdout.trim();
    },

    /** The X screen as a PNG file (for a look at what the user sees). */
    screenshot(path) {
      spawnSync('import', ['-window', 'root', path]);
      return path;
    },

    async stop() {
      // Ending the session would ask the program to close its windows, which
      // only hides the library to the tray: the program is ended directly,
      // its web processes go with it.
      // A program reached through its inspector server is its launcher's to end.
      if (!opts.target) spawnSync('pkill', ['-KILL', '-P', String(driverProcess.pid)]);
      driverProcess.kill('SIGTERM');
      await sleep(200);
      try {
        driverProcess.kill('SIGKILL');
      } catch {}
      // The web processes may still be writing their caches as they end.
      if (!process.env.VELMORA_KEEP_TEST_FILES && !opts.root) {
        try {
          rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        } catch {}
      }
    },
  };

  await app.switchTo('main');
  await waitFor(() => driver.executeScript('return document.readyState === "complete"'), {
    message: 'main page loaded',
  });
  if (opts.onboarded !== false) {
    await app.invoke('set_onboarded', {});
    await driver.navigate().refresh();
    await waitFor(() => driver.executeScript('return document.readyState === "complete" && !!window.__velmoraShell'), {
      message: 'main page reloaded',
    });
  }
  return app;
}

/**
 * Starts velmora itself (not through WebKitWebDriver) with --automation and
 * an inspector server on a free port, with a fresh library, so that sessions
 * can come and go: startProgram({ target, root, home, dataDir }) opens one.
 * The program keeps its arguments and environment across a restart in place,
 * so a new session reaches the new run at the same address.
 */
export async function launchProgram(opts = {}) {
  const root = mkdtempSync(join(tmpdir(), 'velmora-webkit-'));
  const home = join(root, 'home');
  const data = join(root, 'library');
  const runtime = join(root, 'run');
  for (const d of [home, data, runtime, join(home, '.config'), join(home, '.cache'), join(home, '.local', 'share')])
    mkdirSync(d, { recursive: true, mode: 0o700 });
  const target = `127.0.0.1:${await freePort()}`;
  const env = { ...programEnvironment({ home, data, runtime }), WEBKIT_INSPECTOR_SERVER: target };
  const child = spawn(opts.binary ?? PROGRAM, ['--automation'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (d) => (output += d));
  child.stderr.on('data', (d) => (output += d));
  let ended = null;
  child.on('exit', (code, signal) => (ended = { code, signal }));
  return {
    pid: child.pid,
    target,
    root,
    home,
    dataDir: data,
    output: () => output,
    /** null while the program runs, else how it ended. */
    ended: () => ended,
    async stop() {
      spawnSync('pkill', ['-KILL', '-P', String(child.pid)]);
      try {
        child.kill('SIGKILL');
      } catch {}
      await waitFor(() => ended !== null, { timeout: 10000, message: 'the program to end' }).catch(() => {});
      if (!process.env.VELMORA_KEEP_TEST_FILES) {
        try {
          rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        } catch {}
      }
    },
  };
}

export { existsSync, readFileSync, sleep };

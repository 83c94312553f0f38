// Restores in a row of ONE real program, each restarting it in place (an exec:
// the same process runs the program file again), each followed by a stretch
// of use of the new run (searches typed, the viewer opened and closed, the
// grid scrolled). The program is started with its inspector server, so a new
// WebDriver session reaches each new run at the same address.
//
// Prints how long from the restore's command until the new run lists the
// restored library (p50/p95/max); after each restore and after its use, the
// program's zombie children and the old run's processes still there (all
// must stay 0); whether the program kept running (same process id) and what
// the use did (searches answered, viewers opened, scrolls).
//
//   VELMORA_BINARY=build/src/velmora scripts/with-display node bench/restore_restarts_bench.mjs
//       [--restores 20] [--use-seconds 60] [--captures 40] [--output FILE]
// --output keeps the program's whole output (a sanitizer build's reports) in FILE.
import { cpSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';

import { By, Key } from 'selenium-webdriver';

import { launchProgram, startProgram, textPng, waitFor, sleep } from '../tests/webkit/webkit.support.mjs';

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const restores = opt('restores', 20);
const useSeconds = opt('use-seconds', 60);
const captures = opt('captures', 40);
const outputFile = args.includes('--output') ? args[args.indexOf('--output') + 1] : null;
const WORDS = ['lagoon', 'tundra', 'invoice', 'meadow'];

function processState(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const [state, parent] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { state, parent: Number(parent), start: stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19] };
  } catch {
    return null;
  }
}
function childrenOf(pid) {
  const found = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const info = processState(name);
    if (info && info.parent === pid) found.push({ pid: Number(name), state: info.state, start: info.start });
  }
  return found;
}
const zombiesOf = (pid) => childrenOf(pid).filter(({ state }) => state === 'Z').length;
// A process of the old run still there: the same id with the same start time.
const leftOf = (old) => old.filter(({ pid, start }) => processState(pid)?.start === start).length;

const percentile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

// A backup of the library as the program makes one: the database as one file,
// the data folder, the manifest naming how many images it holds.
function backupOf(dataDir, folder) {
  mkdirSync(folder, { recursive: true });
  const db = join(folder, 'db.sqlite');
  const r = spawnSync('sqlite3', [join(dataDir, 'db.sqlite'), `VACUUM INTO '${db}'`], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error('VACUUM INTO failed: ' + r.stderr);
  cpSync(join(dataDir, 'data'), join(folder, 'data'), { recursive: true });
  const images = Number(spawnSync('sqlite3', [db, 'SELECT count(*) FROM captures'], { encoding: 'utf8' }).stdout);
  writeFileSync(
    join(folder, 'velmora-backup.json'),
    JSON.stringify({ format: 'velmora-backup', version: 1, created_at: 0, images, absent: [] }),
  );
  return images;
}

// A session to the run now answering; a run still starting refuses it for a while.
async function attach(program) {
  let last;
  const until = Date.now() + 120000;
  while (Date.now() < until) {
    if (program.ended()) throw new Error(`the program ended: ${JSON.stringify(program.ended())}`);
    try {
      return await startProgram({
        target: program.target,
        root: program.root,
        home: program.home,
        dataDir: program.dataDir,
      });
    } catch (e) {
      last = e;
      await sleep(250);
    }
  }
  throw new Error(`no session reached the new run: ${last?.message}`);
}

const cardCount = (app) => app.exec("return document.querySelectorAll('#grid .card').length");

// Searches, the viewer and the grid's scrolling, in turns, for `seconds`. A
// turn that fails is counted with its reason and the next one goes on: the
// program's state is what the bench watches, not one step of the driver.
async function use(app, seconds) {
  const done = { searches: 0, viewers: 0, scrolls: 0, failedTurns: [] };
  const until = performance.now() + seconds * 1000;
  for (let turn = 0; performance.now() < until; turn += 1) {
    try {
      await useTurn(app, turn, done);
    } catch (e) {
      done.failedTurns.push(`${e.name}: ${e.message}`.slice(0, 200));
      if (done.failedTurns.length > 5) throw e;
    }
  }
  return done;
}

async function useTurn(app, turn, done) {
  const word = WORDS[turn % WORDS.length];
  const box = await app.driver.findElement(By.css('#q'));
  await box.clear();
  await box.sendKeys(word);
  await waitFor(async () => (await cardCount(app)) === 1, { timeout: 20000, message: `the search for ${word}` });
  done.searches += 1;
  await app.driver.findElement(By.css('#grid .card')).click();
  await waitFor(() => app.exec("return !document.getElementById('viewer').hidden"), {
    timeout: 20000,
    message: 'the viewer',
  });
  await app.driver.findElement(By.css('#viewer-close')).click();
  done.viewers += 1;
  await box.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  await waitFor(async () => (await cardCount(app)) >= Math.min(captures, 100), {
    timeout: 20000,
    message: 'the listing again',
  });
  for (const y of [400, 1200, 0]) {
    await app.exec('window.scrollTo(0, arguments[0])', y);
    await sleep(150);
  }
  done.scrolls += 1;
}

console.log(`restores of one program: ${restores}, ${useSeconds} s of use after each, load ${loadavg()[0].toFixed(1)}`);
const program = await launchProgram();
let app;
let failure = null;
const restartMs = [];
const rows = [];
try {
  app = await attach(program);
  await app.switchTo('main');
  // A library to restore: pictures, and a few with a word each for the searches.
  const textDir = join(program.root, 'words');
  mkdirSync(textDir, { recursive: true });
  const words = WORDS.map((w, i) => textPng(join(textDir, `word-${i}.png`), [`${w} ${w}`], { width: 700 }));
  await app.importFiles(words);
  await app.importPictures(captures - words.length, { width: 320, height: 200 });
  const pending = () => Number(app.query('SELECT count(*) FROM captures WHERE ocr_state = 0'));
  await waitFor(() => pending() === 0, { timeout: 300000, message: 'the library read' });
  const backup = join(program.root, 'backup');
  const images = backupOf(program.dataDir, backup);
  console.log(`backup of ${images} captures`);

  for (let i = 1; i <= restores && !failure; i++) {
    const row = { restore: i };
    try {
      const before = childrenOf(program.pid);
      const started = performance.now();
      await app.exec(
        `window.__velmoraShell.postMessage(JSON.stringify({ cmd: 'restore_library', args: { folder: arguments[0] } })).catch(() => {});`,
        backup,
      );
      // The session ends with the old run; its driver goes too.
      await waitFor(() => leftOf(before) === 0 || program.ended(), {
        timeout: 60000,
        interval: 20,
        message: 'the old run to go',
      });
      await app.stop();
      app = await attach(program);
      await app.switchTo('main');
      await waitFor(async () => (await cardCount(app)) === Math.min(images, 100), {
        timeout: 60000,
        message: 'the restored library listed',
      });
      restartMs.push(performance.now() - started);
      row.ms = Math.round(performance.now() - started);
      row.zombies = zombiesOf(program.pid);
      row.left = leftOf(before);
      const used = await use(app, useSeconds);
      Object.assign(row, used);
      row.zombiesAfterUse = zombiesOf(program.pid);
      row.alive = program.ended() === null && processState(program.pid) !== null;
      row.load = loadavg()[0].toFixed(1);
      const errors = app.consoleErrors().concat(
        program
          .output()
          .split('\n')
          .filter((l) => /^CONSOLE .*\bERROR\b/.test(l)),
      );
      row.pageErrors = errors.length;
      if (!row.alive) throw new Error(`the program ended after restore ${i}`);
    } catch (e) {
      failure = e;
      row.failed = `${e.name}: ${e.message}`;
    }
    rows.push(row);
    console.log(JSON.stringify(row));
  }
} catch (e) {
  failure = e;
} finally {
  await app?.stop();
  const ended = program.ended();
  await program.stop();
  if (outputFile) writeFileSync(outputFile, program.output());
  const sorted = [...restartMs].sort((a, b) => a - b);
  console.log(`restores done: ${restartMs.length} of ${restores}${failure ? ` (stopped: ${failure.message})` : ''}`);
  if (sorted.length)
    console.log(
      `restore asked → new run lists the library: p50 ${percentile(sorted, 0.5).toFixed(0)} ms, p95 ${percentile(sorted, 0.95).toFixed(0)} ms, max ${sorted.at(-1).toFixed(0)} ms`,
    );
  console.log(`zombie children after each restore: ${JSON.stringify(rows.map((r) => r.zombies))}`);
  console.log(`zombie children after each minute of use: ${JSON.stringify(rows.map((r) => r.zombiesAfterUse))}`);
  console.log(`old run's processes left after each restore: ${JSON.stringify(rows.map((r) => r.left))}`);
  console.log(`program ended by itself during the run: ${ended ? JSON.stringify(ended) : 'no'}`);
  const crash = program.output().match(/AddressSanitizer|runtime error|Segmentation|SIGSEGV|Aborted/g);
  console.log(`crash or sanitizer reports in the program's output: ${crash ? crash.length : 0}`);
  process.exit(failure ? 1 : 0);
}

// Restores of the real program, each restarting it in place: prints how long
// from the restore's command until the new run has applied the backup and
// started its web processes (p50/p95/max), and after each restore the
// program's zombie children and the old run's processes still there (both
// must stay 0), and whether the program kept running.
//
//   VELMORA_BINARY=build/src/velmora scripts/with-display node bench/restore_restarts_bench.mjs [--restores N]
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { startProgram, waitFor } from '../tests/webkit/webkit.support.mjs';

const restores = Number(process.argv[process.argv.indexOf('--restores') + 1]) || 20;

function processState(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const [state, parent] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { state, parent: Number(parent) };
  } catch {
    return null;
  }
}
function childrenOf(pid) {
  const found = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const info = processState(name);
    if (info && info.parent === pid) found.push({ pid: Number(name), state: info.state });
  }
  return found;
}
const commandLine = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
  } catch {
    return [];
  }
};

function backupOf(root, n) {
  const folder = join(root, `backup-${n}`);
  mkdirSync(join(folder, 'data'), { recursive: true });
  writeFileSync(join(folder, 'db.sqlite'), '');
  writeFileSync(
    join(folder, 'velmora-backup.json'),
    JSON.stringify({ format: 'velmora-backup', version: 1, created_at: 0, images: 0, absent: [] }),
  );
  return folder;
}

const percentile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

// WebKitWebDriver's session ends with the program image it started (an exec
// replaces it), so each round is a program of its own: started, used (an
// import and its listing), restored in place, and watched until the new run
// has applied the backup and started its own web processes.
let failure = null;
const restartMs = [];
const zombies = [];
const leftovers = [];
for (let i = 1; i <= restores && !failure; i++) {
  const app = await startProgram();
  try {
    const program = childrenOf(app.driverPid).find(({ pid }) => commandLine(pid).includes('--automation')).pid;
    await app.importPictures(2, { width: 320, height: 200, from: i * 10 });
    await app.switchTo('main');
    const backup = backupOf(app.root, i);
    const before = childrenOf(program).map(({ pid }) => pid);
    const started = performance.now();
    await app.exec(
      `window.__velmoraShell.postMessage(JSON.stringify({ cmd: 'restore_library', args: { folder: arguments[0] } })).catch(() => {});`,
      backup,
    );
    await waitFor(
      () =>
        app.query('SELECT COUNT(*) FROM captures') === '0' &&
        childrenOf(program).some(({ pid }) => !before.includes(pid)),
      { timeout: 60000, interval: 20, message: `restore ${i} applied by the new run` },
    );
    restartMs.push(performance.now() - started);
    if (processState(program) === null) throw new Error(`the program ended after restore ${i}`);
    zombies.push(childrenOf(program).filter(({ state }) => state === 'Z').length);
    leftovers.push(before.filter((pid) => processState(pid) !== null).length);
  } catch (e) {
    failure = e;
  } finally {
    await app.stop();
  }
}
const sorted = [...restartMs].sort((a, b) => a - b);
console.log(`restores done: ${restartMs.length} of ${restores}${failure ? ` (stopped: ${failure.message})` : ''}`);
if (sorted.length)
  console.log(
    `restore asked → new run applied it with its web process up: p50 ${percentile(sorted, 0.5).toFixed(0)} ms, p95 ${percentile(sorted, 0.95).toFixed(0)} ms, max ${sorted.at(-1).toFixed(0)} ms`,
  );
console.log(`zombie children after each restore: ${JSON.stringify(zombies)}`);
console.log(`old run's processes left after each restore: ${JSON.stringify(leftovers)}`);
process.exit(failure ? 1 : 0);

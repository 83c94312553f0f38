// A restore restarts the real program in place (the same process runs the
// program file again): the web and network processes of the run before are
// ended and reaped, none stays behind as a zombie, and the new run brings up
// its own and the restored library.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, readdirSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';

import { startProgram, waitFor } from './webkit.support.mjs';

let app;
let program; // the program's process id, which a restart in place keeps

/** The state letter and parent of process `pid`, or null once it is gone. */
function processState(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const [state, parent] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { state, parent: Number(parent) };
  } catch {
    return null;
  }
}

/** The direct children of `pid` with their states. */
function childrenOf(pid) {
  const found = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const info = processState(name);
    if (info && info.parent === pid) found.push({ pid: Number(name), state: info.state });
  }
  return found;
}

function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
  } catch {
    return [];
  }
}

/** An empty backup the program accepts: a database file, a data folder and the manifest. */
function emptyBackup(root) {
  const folder = join(root, 'backup');
  mkdirSync(join(folder, 'data'), { recursive: true });
  writeFileSync(join(folder, 'db.sqlite'), '');
  writeFileSync(
    join(folder, 'velmora-backup.json'),
    JSON.stringify({ format: 'velmora-backup', version: 1, created_at: 0, images: 0, absent: [] }),
  );
  return folder;
}

before(async () => {
  app = await startProgram();
  await app.importPictures(2, { width: 320, height: 200 });
  // The program is the driver's child that runs the program file with --automation.
  const candidates = childrenOf(app.driverPid).filter(({ pid }) => commandLine(pid).includes('--automation'));
  assert.equal(candidates.length, 1, 'the program among the driver children');
  program = candidates[0].pid;
});
after(async () => {
  await app?.stop();
});

describe('a restore restarts the program in place', () => {
  test('the old run leaves no zombie and no process behind, and the restored library is up', async () => {
    const before = childrenOf(program);
    assert.ok(before.length >= 1, 'the web processes run as the program children');
    assert.equal(app.query('SELECT COUNT(*) FROM captures'), '2');
    const backup = emptyBackup(app.root);

    await app.switchTo('main');
    // The answer never comes: the program runs afresh instead.
    await app.exec(
      `window.__velmoraShell.postMessage(JSON.stringify({ cmd: 'restore_library', args: { folder: arguments[0] } }))
         .catch(() => {});`,
      backup,
    );

    await waitFor(
      () => app.query('SELECT COUNT(*) FROM captures') === '0' && !existsSync(join(app.dataDir, '.pending_restore')),
      {
        timeout: 60000,
        message: 'the restored library',
      },
    );
    // The new run has started web processes of its own.
    await waitFor(() => childrenOf(program).some(({ pid }) => !before.some((old) => old.pid === pid)), {
      timeout: 60000,
      message: 'the new run web processes',
    });
    assert.notEqual(processState(program), null, 'the program still runs');
    assert.notEqual(processState(program).state, 'Z');
    for (const old of before) assert.equal(processState(old.pid), null, `old child ${old.pid} is gone, not a zombie`);
    assert.deepEqual(
      childrenOf(program).filter(({ state }) => state === 'Z'),
      [],
      'no child of the program is a zombie',
    );
  });
});

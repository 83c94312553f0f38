// WebKit's web process runs inside bubblewrap's namespaces in a normal start
// of the real program, and the library's pages and stored pictures still
// load there.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';

import { startProgram, waitFor } from './webkit.support.mjs';

let app;

before(async () => {
  app = await startProgram();
});
after(async () => {
  await app?.stop();
});

function processes() {
  const list = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const parent = Number(stat.slice(close + 2).split(' ')[1]);
      const command = readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0')[0];
      list.push({ pid: Number(name), parent, command, pidNamespace: readlinkSync(`/proc/${name}/ns/pid`) });
    } catch {
      // ended meanwhile
    }
  }
  return list;
}

// The program's processes below the one it started from, by command.
function descendants(root) {
  const all = processes();
  const found = [];
  const queue = [root];
  while (queue.length) {
    const pid = queue.shift();
    for (const p of all.filter((q) => q.parent === pid)) {
      found.push(p);
      queue.push(p.pid);
    }
  }
  return found;
}

describe('the sandbox of the web process', () => {
  test('the page runs in a web process inside bubblewrap, in a process namespace of its own', async () => {
    await app.switchTo('main');
    const program = processes().find((p) => p.parent === app.driverPid && /velmora$/.test(p.command));
    assert.ok(program, 'the program runs below the driver');
    const web = await waitFor(() => descendants(program.pid).find((p) => /WebKitWebProcess$/.test(p.command)), {
      message: 'the web process',
    });
    assert.ok(
      descendants(program.pid).some((p) => /bwrap$/.test(p.command)),
      'bubblewrap starts the web process',
    );
    assert.notEqual(web.pidNamespace, program.pidNamespace, 'the web process sees processes of its own only');
    assert.doesNotMatch(app.output(), /without WebKit's sandbox/);
  });

  test('the grid shows the stored pictures from inside the sandbox', async () => {
    await app.switchTo('main');
    await app.importPictures(3);
    await app.exec('location.reload()');
    await waitFor(
      async () =>
        app.exec(`const imgs = [...document.querySelectorAll('#grid .card img')];
          return imgs.length === 3 && imgs.every((i) => i.complete && i.naturalWidth > 0);`),
      { message: 'three thumbnails drawn' },
    );
    await app.expectClean();
  });
});

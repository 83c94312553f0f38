// Local peers on the running program's single-instance socket, connected and
// silent or sending a byte now and then, while a page command runs: the
// command is answered at once (before, each silent peer held the main loop
// for a second), and a second start is still answered.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import { realpathSync } from 'node:fs';
import { connect } from 'node:net';
import { join } from 'node:path';

import { startProgram, waitFor } from './webkit.support.mjs';

let app;

before(async () => {
  app = await startProgram();
});
after(async () => {
  await app?.stop();
});

function socketPath() {
  const digest = createHash('sha256').update(realpathSync(app.dataDir)).digest('hex');
  return join(app.root, 'run', `velmora-${digest.slice(0, 16)}.sock`);
}

function peer(path) {
  return new Promise((resolve, reject) => {
    const socket = connect(path, () => resolve(socket));
    socket.on('error', reject);
  });
}

describe('peers on the single-instance socket', () => {
  test('silent and trickling peers hold neither a page command nor a second start', async () => {
    await app.switchTo('main');
    await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
    const path = socketPath();
    const silent = [];
    for (let i = 0; i < 8; i++) silent.push(await peer(path));
    const trickle = await peer(path);
    let closed = false;
    trickle.on('close', () => (closed = true));
    trickle.on('error', () => (closed = true));
    const timer = setInterval(() => closed || trickle.write('a'), 200);
    try {
      const started = Date.now();
      await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
      const took = Date.now() - started;
      // Before, the first silent peer alone held the main loop for 1 s.
      assert.ok(took < 1000, `the page command was answered after ${took} ms`);

      const second = spawnSync(process.env.VELMORA_BINARY, [], {
        env: { ...process.env, HOME: app.home, XDG_RUNTIME_DIR: join(app.root, 'run'), VELMORA_DATA_DIR: app.dataDir },
        encoding: 'utf8',
        timeout: 20000,
      });
      assert.equal(second.status, 0, second.stderr);
      assert.match(second.stderr, /already running/);
      // The peers are let go by their deadline.
      await waitFor(() => closed, { message: 'the trickling peer let go' });
    } finally {
      clearInterval(timer);
      for (const s of silent) s.destroy();
      trickle.destroy();
    }
  });
});

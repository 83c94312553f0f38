// The library window in the real program opens where the user left it: its
// size and place are kept when it closes and taken again at the next start,
// and a place that lies off the monitors present then is pulled onto them.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startProgram, waitFor, windowGeometry } from './webkit.support.mjs';

const home = mkdtempSync(join(tmpdir(), 'velmora-place-'));
const placeFile = join(home, '.config', 'com.velmora.app', 'window-place.json');
after(() => rmSync(home, { recursive: true, force: true }));

const screen = () => {
  const [width, height] = spawnSync('xdotool', ['getdisplaygeometry'], { encoding: 'utf8' })
    .stdout.trim()
    .split(/\s+/)
    .map(Number);
  return { width, height };
};

async function closeByItsButton(app) {
  // No notification area runs on the test display: the close button ends the
  // program, keeping the place first.
  // Clicked once the script has answered: the program may end before it could.
  // On a busy machine the program may still end first: the script's answer
  // is lost then, and the window's end below is what tells the outcome.
  await app.exec('setTimeout(() => document.getElementById("tb-close").click(), 100)').catch(() => {});
  await waitFor(() => windowGeometry('velmora') === null, { message: 'the program to end' });
}

describe('the library window keeps its place', () => {
  test('resized and moved, it opens there again after a restart', async () => {
    let app = await startProgram({ home });
    try {
      const main = windowGeometry('velmora');
      spawnSync('xdotool', ['windowsize', '--sync', main.id, '1250', '810']);
      spawnSync('xdotool', ['windowmove', '--sync', main.id, '120', '90']);
      await waitFor(
        () => {
          const g = windowGeometry('velmora');
          return g.width === 1250 && g.height === 810 && g.x === 120 && g.y === 90;
        },
        { message: 'the window resized and moved' },
      );
      await closeByItsButton(app);
      assert.deepEqual(JSON.parse(readFileSync(placeFile, 'utf8')), {
        x: 120,
        y: 90,
        width: 1250,
        height: 810,
        maximized: false,
      });
    } finally {
      await app.stop();
    }
    app = await startProgram({ home });
    try {
      const g = await waitFor(() => windowGeometry('velmora'), { message: 'the window' });
      assert.deepEqual(
        { x: g.x, y: g.y, width: g.width, height: g.height },
        { x: 120, y: 90, width: 1250, height: 810 },
      );
    } finally {
      await app.stop();
    }
  });

  test('maximised, it opens maximised and unmaximises to the place it had before', async () => {
    const { width, height } = screen();
    let app = await startProgram({ home });
    try {
      const main = windowGeometry('velmora');
      spawnSync('xdotool', ['windowsize', '--sync', main.id, '1000', '700']);
      spawnSync('xdotool', ['windowmove', '--sync', main.id, '150', '60']);
      await waitFor(
        () => {
          const g = windowGeometry('velmora');
          return g.width === 1000 && g.height === 700 && g.x === 150 && g.y === 60;
        },
        { message: 'the window resized and moved' },
      );
      await app.exec('document.getElementById("tb-max").click()');
      await waitFor(() => windowGeometry('velmora').width > 1000, { message: 'the window maximised' });
      await closeByItsButton(app);
      const kept = JSON.parse(readFileSync(placeFile, 'utf8'));
      assert.equal(kept.maximized, true);
      assert.deepEqual(kept.normal, { x: 150, y: 60, width: 1000, height: 700 });
    } finally {
      await app.stop();
    }
    app = await startProgram({ home });
    try {
      const g = await waitFor(
        () => {
          const now = windowGeometry('velmora');
          return now && now.width > 1000 ? now : null;
        },
        { message: 'the window maximised again' },
      );
      assert.ok(g.width <= width && g.height <= height);
      await app.exec('document.getElementById("tb-max").click()');
      const back = await waitFor(
        () => {
          const now = windowGeometry('velmora');
          return now && now.width === 1000 ? now : null;
        },
        { message: 'the window back at its normal size' },
      );
      assert.deepEqual(
        { x: back.x, y: back.y, width: back.width, height: back.height },
        { x: 150, y: 60, width: 1000, height: 700 },
      );
    } finally {
      await app.stop();
    }
  });

  test('opened at its kept place and moved, it stays where the user moved it when the search hotkey brings it forward', async () => {
    writeFileSync(placeFile, JSON.stringify({ x: 100, y: 80, width: 1100, height: 760, maximized: false }));
    const app = await startProgram({ home });
    try {
      const g = await waitFor(() => windowGeometry('velmora'), { message: 'the window' });
      assert.deepEqual([g.x, g.y], [100, 80]);
      spawnSync('xdotool', ['windowmove', '--sync', g.id, '300', '150']);
      await waitFor(() => windowGeometry('velmora').x === 300, { message: 'the window moved' });
      await app.exec('document.getElementById("q").blur()');
      spawnSync('xdotool', ['key', '--clearmodifiers', 'ctrl+shift+f']);
      await waitFor(() => app.exec('return document.activeElement?.id === "q"'), { message: 'the search box focused' });
      const now = windowGeometry('velmora');
      assert.deepEqual([now.x, now.y], [300, 150]);
    } finally {
      await app.stop();
    }
  });

  test('a place off every monitor is pulled onto the screen', async () => {
    const { width, height } = screen();
    writeFileSync(placeFile, JSON.stringify({ x: width + 500, y: height + 300, width: 1100, height: 760 }));
    const app = await startProgram({ home });
    try {
      const g = await waitFor(() => windowGeometry('velmora'), { message: 'the window' });
      assert.deepEqual(
        { x: g.x, y: g.y, width: g.width, height: g.height },
        { x: width - 1100, y: height - 760, width: 1100, height: 760 },
      );
    } finally {
      await app.stop();
    }
  });
});

// The first frames of the library window in the real program: the window
// shows its theme's background from the moment it is mapped, never the white
// of a web view whose page has not painted yet, in the dark theme of a new
// library and in the light theme stored by an earlier run.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startProgram, waitFor, windowGeometry } from './webkit.support.mjs';

const library = mkdtempSync(join(tmpdir(), 'velmora-first-paint-'));
after(() => rmSync(library, { recursive: true, force: true }));

// One picture of the library window's place on the X screen (no compositor:
// the screen is what the user sees): the share of its pixels that are pure
// white, or null while the window is not shown.
function whiteShare() {
  const place = windowGeometry('velmora');
  if (!place || place.width < 50 || place.height < 50) return new Promise((r) => setTimeout(() => r(null), 20));
  return new Promise((resolve) => {
    const crop = `${place.width}x${place.height}+${place.x}+${place.y}`;
    const grab = spawn('import', ['-window', 'root', '-crop', crop, '-depth', '8', 'rgb:-'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const parts = [];
    grab.stdout.on('data', (d) => parts.push(d));
    grab.on('close', () => {
      const rgb = Buffer.concat(parts);
      let white = 0;
      for (let i = 0; i + 2 < rgb.length; i += 3)
        if (rgb[i] === 255 && rgb[i + 1] === 255 && rgb[i + 2] === 255) white++;
      resolve(rgb.length ? white / (rgb.length / 3) : null);
    });
  });
}

// Looks at the screen again and again while the program starts, until its
// page has painted: the whitest frame seen.
async function startWatched() {
  let starting = true;
  const frames = [];
  const watcher = (async () => {
    while (starting) {
      const share = await whiteShare();
      if (share !== null) frames.push(share);
    }
  })();
  try {
    const app = await startProgram({ dataDir: library });
    await waitFor(
      () => app.exec('return document.readyState === "complete" && !!document.documentElement.dataset.theme'),
      {
        message: 'the page painted',
      },
    );
    return { app, frames };
  } finally {
    starting = false;
    await watcher;
  }
}

describe('the first paint of the library window', () => {
  test("is in the theme's background, the dark one of a new library and the light one stored before", async (t) => {
    const first = await startWatched();
    try {
      assert.equal(await first.app.exec('return document.documentElement.dataset.theme'), 'dark');
      await first.app.invoke('set_theme', { theme: 'light' });
    } finally {
      await first.app.stop();
    }
    const second = await startWatched();
    try {
      // The shell knew the stored theme before the page asked for it.
      assert.equal(await second.app.exec('return window.__VELMORA_LABELS__.theme'), 'light');
      assert.equal(await second.app.exec('return document.documentElement.dataset.theme'), 'light');
    } finally {
      await second.app.stop();
    }
    for (const [run, frames] of [
      ['new library', first.frames],
      ['light stored', second.frames],
    ]) {
      assert.ok(frames.length > 0, `${run}: frames seen`);
      // A view that has not painted is white all over; the light page's own
      // white (its bars on --panel) is a tenth of the window.
      const whitest = Math.max(...frames);
      t.diagnostic(`${run}: ${frames.length} frames, the whitest ${(whitest * 100).toFixed(1)} % white`);
      assert.ok(whitest < 0.5, `${run}: a frame of ${frames.length} was ${(whitest * 100).toFixed(1)} % white`);
    }
  });
});

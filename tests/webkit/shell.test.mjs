// The desktop side of the real program on X11 (openbox, no compositor), as
// the X server and a user's mouse and keys see it: the settings window opens
// inside the work area, a file dialog it asks for belongs to it, the pages'
// confirm and prompt are the program's own dialogs in the page's language,
// the library window resizes from its edges, and windows keep their place
// over hide and show.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  activeWindow,
  answerDialog,
  mouseDrag,
  sleep,
  startProgram,
  waitFor,
  windowGeometry,
  windowName,
} from './webkit.support.mjs';

let app;

before(async () => {
  app = await startProgram();
});
after(async () => {
  await app?.stop();
});

// Pictures of what the user saw, to look at after a run.
const SHOTS = join(tmpdir(), 'velmora-webkit-shell');
mkdirSync(SHOTS, { recursive: true });

const MAIN = 'velmora';
const SETTINGS = 'velmora 設定';

function workArea() {
  const m = /= (\d+), (\d+), (\d+), (\d+)/.exec(
    spawnSync('xprop', ['-root', '_NET_WORKAREA'], { encoding: 'utf8' }).stdout,
  );
  return { x: Number(m[1]), y: Number(m[2]), width: Number(m[3]), height: Number(m[4]) };
}

// What the window manager's frame adds on each side of a window.
function frameOf(id) {
  const m = /= (\d+), (\d+), (\d+), (\d+)/.exec(
    spawnSync('xprop', ['-id', String(id), '_NET_FRAME_EXTENTS'], { encoding: 'utf8' }).stdout,
  );
  return m
    ? { left: Number(m[1]), right: Number(m[2]), top: Number(m[3]), bottom: Number(m[4]) }
    : { left: 0, right: 0, top: 0, bottom: 0 };
}

// A picture of one window, kept in SHOTS, and the words Tesseract reads in it.
function wordsOf(id, name) {
  const shot = join(SHOTS, `${name}.png`);
  spawnSync('import', ['-window', String(id), shot]);
  const read = spawnSync('tesseract', [shot, '-', '-l', 'eng'], { encoding: 'utf8' });
  return read.stdout.split(/\s+/).filter(Boolean);
}

const sameGeometry = (a, b) => a && b && a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

describe('windows and dialogs of the real program on X11', () => {
  test("settings opens inside the work area of the library window's monitor, frame included", async () => {
    await app.switchTo('main');
    await app.invoke('open_settings', {});
    const settings = await waitFor(() => windowGeometry(SETTINGS), { message: 'the settings window' });
    const frame = frameOf(settings.id);
    const area = workArea();
    assert.ok(
      settings.x - frame.left >= area.x && settings.y - frame.top >= area.y,
      JSON.stringify({ settings, frame, area }),
    );
    assert.ok(
      settings.x + settings.width + frame.right <= area.x + area.width,
      JSON.stringify({ settings, frame, area }),
    );
    assert.ok(
      settings.y + settings.height + frame.bottom <= area.y + area.height,
      JSON.stringify({ settings, frame, area }),
    );
  });

  test('a file dialog asked from the settings window belongs to it, and settings is in front when it closes', async () => {
    await app.switchTo('main');
    await app.invoke('open_settings', {});
    const settings = await waitFor(() => windowGeometry(SETTINGS), { message: 'the settings window' });
    await app.switchTo('settings');
    const answer = app.invoke('export_settings', {}).then(
      (value) => ({ value }),
      (error) => ({ error: String(error.message) }),
    );
    const dialog = await answerDialog('Escape', {
      before: async (shown) => {
        await sleep(500);
        spawnSync('import', ['-window', 'root', join(SHOTS, 'file-dialog.png')]);
        assert.equal(shown.owner, Number(settings.id), 'WM_TRANSIENT_FOR names the settings window');
      },
    });
    assert.ok(dialog);
    assert.match((await answer).error ?? '', /キャンセル/);
    await waitFor(() => activeWindow() === Number(settings.id), {
      timeout: 10000,
      message: 'the settings window in front',
    });
  });

  test("confirm and prompt are the program's own dialogs: the question as title, buttons in the page's language, Cancel the default of a confirmation", async () => {
    await app.switchTo('main');
    const main = windowGeometry(MAIN);
    await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'de' });
    await waitFor(() => app.exec('return document.documentElement.lang === "de"'), { message: 'German' });
    try {
      // The page waits in each call until the dialog is answered; the test
      // script returns before the first.
      await app.exec(`setTimeout(() => {
        window.__answers = [window.confirm('Wirklich löschen?'), window.confirm('Noch einmal?'),
          window.confirm('Und jetzt?'), window.prompt('Neuer Titel:', 'Rechnung März')];
      }, 0)`);
      // Every dialog is answered before anything is checked: a page left in
      // a dialog answers no further request.
      const seen = {};
      await answerDialog('Escape', {
        before: async (d) => {
          await sleep(500);
          seen.title = windowName(d.id);
          seen.owner = d.owner;
          seen.words = wordsOf(d.id, 'confirm-de');
        },
      });
      await answerDialog('Return');
      await answerDialog('Tab Return');
      await answerDialog('Return', {
        before: async (d) => {
          await sleep(500);
          // Kept to look at; the answer below shows the default text was kept.
          wordsOf(d.id, 'prompt-de');
        },
      });
      const answers = await waitFor(() => app.exec('return window.__answers'), { message: 'the answers' });
      assert.deepEqual(
        answers,
        [false, false, true, 'Rechnung März'],
        'Escape cancels, so does Return (Cancel is the default), OK confirms, a prompt keeps its default text',
      );
      assert.equal(seen.title, 'Wirklich löschen?');
      assert.equal(seen.owner, Number(main.id), 'the dialog belongs to the library window');
      // (Tesseract reads the button's "OK" in either case.)
      const words = seen.words.map((w) => w.toLowerCase());
      for (const word of ['abbrechen', 'ok', 'wirklich'])
        assert.ok(words.includes(word), `"${word}" in ${JSON.stringify(seen.words)}`);
      assert.ok(!words.includes('cancel'), JSON.stringify(seen.words));
    } finally {
      await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'en' });
    }
    await app.expectClean();
  });

  test('the library window resizes from its right edge and its bottom right corner', async () => {
    await app.switchTo('main');
    const id = windowGeometry(MAIN).id;
    spawnSync('xdotool', ['windowmove', '--sync', id, '100', '80']);
    const start = await waitFor(
      () => {
        const g = windowGeometry(MAIN);
        return g && g.x === 100 && g.y === 80 && g;
      },
      { message: 'the window at (100, 80)' },
    );
    const midY = start.y + Math.round(start.height / 2);
    await mouseDrag([start.x + start.width - 2, midY], [start.x + start.width + 148, midY]);
    const wider = await waitFor(
      () => {
        const g = windowGeometry(MAIN);
        return g && Math.abs(g.width - (start.width + 150)) <= 4 && g;
      },
      { timeout: 10000, message: `a width near ${start.width + 150}: ${JSON.stringify(windowGeometry(MAIN))}` },
    );
    assert.equal(wider.height, start.height, 'the right edge changes the width only');
    assert.equal(wider.x, start.x);

    const corner = [wider.x + wider.width - 2, wider.y + wider.height - 2];
    await mouseDrag(corner, [corner[0] - 200, corner[1] - 120]);
    const smaller = await waitFor(
      () => {
        const g = windowGeometry(MAIN);
        return g && Math.abs(g.width - (wider.width - 200)) <= 4 && Math.abs(g.height - (wider.height - 120)) <= 4 && g;
      },
      { timeout: 10000, message: `the corner's resize: ${JSON.stringify(windowGeometry(MAIN))}` },
    );
    assert.deepEqual([smaller.x, smaller.y], [wider.x, wider.y], 'the top left corner stays');
    app.screenshot(join(SHOTS, 'resized.png'));
    // The page laid itself out anew at the new size.
    await waitFor(async () => (await app.exec('return window.innerWidth')) === smaller.width, {
      message: 'the page at the new width',
    });
  });

  test('the library and settings windows keep their place over hide and show', async () => {
    await app.switchTo('main');
    const main = windowGeometry(MAIN);
    spawnSync('xdotool', ['windowmove', '--sync', main.id, '190', '56']);
    const placed = await waitFor(
      () => {
        const g = windowGeometry(MAIN);
        return g && g.x === 190 && g.y === 56 && g;
      },
      { message: 'the library window at (190, 56)' },
    );
    for (let round = 0; round < 2; round++) {
      await app.invoke('plugin:window|hide', {});
      await waitFor(() => !windowGeometry(MAIN), { message: 'the library window hidden' });
      await app.invoke('plugin:window|show', {});
      const back = await waitFor(() => windowGeometry(MAIN), { message: 'the library window shown' });
      await sleep(300);
      assert.ok(
        sameGeometry(windowGeometry(MAIN), placed),
        `round ${round}: ${JSON.stringify(back)} after ${JSON.stringify(placed)}`,
      );
    }

    await app.invoke('open_settings', {});
    const settings = await waitFor(() => windowGeometry(SETTINGS), { message: 'the settings window' });
    spawnSync('xdotool', ['windowmove', '--sync', settings.id, '700', '150']);
    await sleep(300);
    const moved = windowGeometry(SETTINGS);
    assert.notDeepEqual([moved.x, moved.y], [settings.x, settings.y], 'the settings window moved');
    await app.switchTo('settings');
    await app.invoke('plugin:window|close', {});
    await waitFor(() => !windowGeometry(SETTINGS), { message: 'settings hidden' });
    await app.switchTo('main');
    await app.invoke('open_settings', {});
    await waitFor(() => windowGeometry(SETTINGS), { message: 'settings shown again' });
    await sleep(300);
    assert.ok(
      sameGeometry(windowGeometry(SETTINGS), moved),
      `${JSON.stringify(windowGeometry(SETTINGS))} after ${JSON.stringify(moved)}`,
    );
    await app.expectClean();
  });
});

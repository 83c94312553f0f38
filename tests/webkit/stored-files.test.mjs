// Stored files are pictures, never pages, in the real program: a library
// file that holds a script (an SVG a restored backup left) is not served as
// a document, no view navigates to a stored file, and nothing dragged out of
// the library window (its viewer's picture, text, a link) drops into
// another window or runs anything there.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { By } from 'selenium-webdriver';

import { mouseDrag, sleep, startProgram, waitFor, windowGeometry } from './webkit.support.mjs';

let app;
let hostile; // a capture whose stored file is an SVG with a script
let picture; // an ordinary capture

const SVG = `<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
<rect width="400" height="300" fill="#3366ff"/>
<script>window.webkit.messageHandlers.velmora.postMessage(JSON.stringify({cmd: "open_help", args: {}}));</script>
</svg>`;

before(async () => {
  app = await startProgram();
  await app.importPictures(2, { width: 400, height: 300 });
  [hostile, picture] = await app.invoke('list_recent', { limit: 2, offset: 0, filters: {}, order: 'desc' });
  // The row now names an SVG file beside the library's pictures.
  const svgPath = join(dirname(hostile.abs_path), 'restored.svg');
  writeFileSync(svgPath, SVG);
  const rel = hostile.rel_path.replace(/[^/]+$/, 'restored.svg');
  app.query(`UPDATE captures SET rel_path = '${rel}' WHERE id = ${hostile.id}`);
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length === 2'), {
    message: 'the grid',
  });
});
after(async () => {
  await app?.stop();
});

describe('stored files in WebKitGTK', () => {
  test('a stored file is served only as a picture, with a sandbox policy and no sniffing', async () => {
    await app.switchTo('main');
    const answers = await app.driver.executeAsyncScript(
      `
      const done = arguments[arguments.length - 1];
      const url = (p) => '/asset/' + encodeURIComponent(p);
      Promise.all([arguments[0], arguments[1]].map((p) => fetch(url(p)).then((r) => ({
        status: r.status, type: r.headers.get('content-type'),
        csp: r.headers.get('content-security-policy'), nosniff: r.headers.get('x-content-type-options') }))))
        .then(done, (e) => done(String(e)));`,
      picture.abs_path,
      join(dirname(hostile.abs_path), 'restored.svg'),
    );
    assert.deepEqual(answers[0], {
      status: 200,
      type: 'image/webp',
      csp: "default-src 'none'; sandbox",
      nosniff: 'nosniff',
    });
    assert.equal(answers[1].status, 403);
    assert.equal(answers[1].csp, "default-src 'none'; sandbox");
    await app.expectClean();
  });

  test('no view goes to a stored file or to another page', async () => {
    for (const [label, page] of [
      ['settings', 'settings.html'],
      ['help', 'help.html'],
    ]) {
      await app.switchTo(label);
      await app.exec(
        `location.href = '/asset/' + encodeURIComponent(arguments[0]);`,
        join(dirname(hostile.abs_path), 'restored.svg'),
      );
      await sleep(300);
      await app.exec(`location.href = '/index.html';`);
      await sleep(300);
      assert.ok((await app.driver.getCurrentUrl()).endsWith('/' + page), `${label} stays on its page`);
    }
    await app.expectClean();
  });

  // What a drag can carry out of the library window: the viewer's picture
  // (of a stored file that is refused, and of an ordinary capture), which is
  // never a drag source at all, and the text and links a page shows, which
  // are. Each is dragged with the X server's mouse onto a text field of the
  // settings window, where a drop would show as typed text.
  const DRAGS = [
    { name: 'the viewer picture of a stored SVG', startsDrag: false, press: () => viewerPicture(hostile) },
    { name: 'the viewer picture of a WebP capture', startsDrag: false, press: () => viewerPicture(picture) },
    { name: 'text selected in the library window', startsDrag: true, press: selectedText },
    { name: 'a link in the library window', startsDrag: true, press: pageLink },
  ];
  for (const drag of DRAGS) {
    test(`dragging ${drag.name} onto the settings window runs nothing and keeps the settings page as it was`, async () => {
      const { driver } = app;
      const target = await settingsTarget();
      const main = await freshLibraryWindow();
      const [x, y] = await drag.press();
      await app.exec(WATCH_DRAG_SOURCE);
      const settings = windowGeometry(SETTINGS_TITLE);
      const from = [Math.round(main.x + x), Math.round(main.y + y)];
      const to = [settings.x + target.x, settings.y + target.y];
      assert.ok(!inside(from, settings), `the press ${from} is on the library window, not under the settings window`);
      assert.ok(!inside(to, main), `the release ${to} is on the settings window, not under the library window`);
      const rowsBefore = app.query('SELECT COUNT(*) FROM captures');

      await mouseDrag(from, to, { steps: 20, pause: 50 });
      // The gesture is over once the library page has seen its end: the
      // drag's end where one started, the button's release where none did.
      const source = await waitFor(() => app.exec('return window.__dragSource.ended && window.__dragSource'), {
        message: 'the end of the gesture in the library window',
      });
      // Whatever a drop would start (a command, a load) has had its time.
      await sleep(1000);

      if (drag.startsDrag)
        assert.ok(
          source.started.length > 0 && source.started.every((prevented) => !prevented),
          'a drag started: ' + JSON.stringify(source),
        );
      else
        assert.ok(
          source.started.every((prevented) => prevented),
          'no drag started: ' + JSON.stringify(source),
        );
      assert.equal(windowGeometry(HELP_TITLE), null, 'the help window stays hidden');
      assert.equal(app.query('SELECT COUNT(*) FROM captures'), rowsBefore, 'nothing was imported');
      assert.ok(
        (await driver.getCurrentUrl()).endsWith('/index.html'),
        'the library window keeps its page: ' + (await driver.getCurrentUrl()),
      );

      await app.switchTo('settings');
      assert.ok((await driver.getCurrentUrl()).endsWith('/settings.html'), await driver.getCurrentUrl());
      const after =
        await app.exec(`return { trace: window.__dropTrace ?? null, value: document.getElementById('excluded_apps').value,
        save: !!document.getElementById('save') }`);
      assert.deepEqual(
        after,
        { trace: [], value: target.value, save: true },
        'no drag event reached the settings page, nor any text',
      );
      await app.expectClean();
    });
  }
});

const SETTINGS_TITLE = 'velmora 設定';
const HELP_TITLE = 'velmora ヘルプ';

const inside = ([x, y], r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;

// The settings window shown, its page watching for drag events and input,
// and the middle of its list of excluded applications (a text field), in
// the window's own coordinates, with the field's text.
async function settingsTarget() {
  await app.switchTo('main');
  await app.invoke('open_settings', {});
  await waitFor(() => windowGeometry(SETTINGS_TITLE), { message: 'the settings window' });
  await app.switchTo('settings');
  await waitFor(() => app.exec('return document.readyState === "complete" && !!document.getElementById("save")'), {
    message: 'the settings page',
  });
  return app.exec(`
    window.__dropTrace = [];
    if (!window.__dropWatch) {
      window.__dropWatch = true;
      for (const type of ['dragenter', 'dragover', 'drop', 'input', 'paste'])
        document.addEventListener(type, (e) => window.__dropTrace.push(type + ' ' + (e.target.id || e.target.nodeName)), true);
    }
    const field = document.getElementById('excluded_apps');
    field.scrollIntoView({ block: 'center' });
    const r = field.getBoundingClientRect();
    return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2), value: field.value };`);
}

// The library window in front with its page as loaded, and the settings
// window beside it, as a user puts them to drag from one to the other; the
// library window's place on screen.
async function freshLibraryWindow() {
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length === 2'), {
    message: 'the grid',
  });
  await app.invoke('plugin:window|set_focus', { label: 'main' });
  const placed = (title, x, y) => {
    const w = windowGeometry(title);
    spawnSync('xdotool', ['windowmove', w.id, String(x), String(y)]);
    return waitFor(
      () => {
        const now = windowGeometry(title);
        // The frame's corner goes there, the window's own area just inside it.
        return now && Math.abs(now.x - x) <= 60 && Math.abs(now.y - y) <= 60 && now;
      },
      { message: `${title} moved` },
    );
  };
  await placed(SETTINGS_TITLE, 1240, 120);
  return placed('velmora', 0, 100);
}

// Records in the library page whether a drag started (and whether the page
// refused it) and when the gesture ended.
const WATCH_DRAG_SOURCE = `
  window.__dragSource = { started: [], ended: null };
  window.addEventListener('dragstart', (e) => window.__dragSource.started.push(e.defaultPrevented));
  for (const type of ['dragend', 'mouseup'])
    window.addEventListener(type, () => { window.__dragSource.ended = window.__dragSource.ended || type; }, true);`;

// The viewer open on `capture`: the middle of its picture.
async function viewerPicture(capture) {
  await app.driver.findElement(By.css(`#grid .card[data-capture-id="${capture.id}"]`)).click();
  await waitFor(() => app.exec('return !document.getElementById("viewer").hidden'), { message: 'the viewer' });
  if (capture === picture)
    await waitFor(
      () => app.exec('const i = document.getElementById("viewer-img"); return i.complete && i.naturalWidth > 0'),
      { message: 'the picture' },
    );
  assert.equal(await app.exec('return document.getElementById("viewer-img").draggable'), false);
  return app.exec(
    'const r = document.getElementById("viewer-img").getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];',
  );
}

// A card's title selected, as a user selects it: the middle of the selection.
function selectedText() {
  return app.exec(`
    const title = document.querySelector('#grid .card .card-title');
    const range = document.createRange();
    range.selectNodeContents(title);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    const r = range.getBoundingClientRect();
    return [r.left + Math.min(r.width / 2, 20), r.top + r.height / 2];`);
}

// The pages show no links of their own; this one stands for any link a page
// could show, and it names the worst thing to load: the stored SVG.
function pageLink() {
  return app.exec(
    `
    const link = document.createElement('a');
    link.href = '/asset/' + encodeURIComponent(arguments[0]);
    link.textContent = 'a stored file';
    document.querySelector('.date-range').append(link);
    const r = link.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];`,
    join(dirname(hostile.abs_path), 'restored.svg'),
  );
}

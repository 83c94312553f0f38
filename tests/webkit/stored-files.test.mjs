// Stored files are pictures, never pages, in the real program: a library
// file that holds a script (an SVG a restored backup left) is not served as
// a document, no view navigates to a stored file, and dragging the viewer's
// picture onto another window changes nothing there.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { By } from 'selenium-webdriver';

import { mouseDrag, sleep, startProgram, waitFor, windowGeometry } from './webkit.support.mjs';

let app;
let hostile;  // a capture whose stored file is an SVG with a script
let picture;  // an ordinary capture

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
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length === 2'), { message: 'the grid' });
});
after(async () => {
  await app?.stop();
});

describe('stored files in WebKitGTK', () => {
  test('a stored file is served only as a picture, with a sandbox policy and no sniffing', async () => {
    await app.switchTo('main');
    const answers = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const url = (p) => '/asset/' + encodeURIComponent(p);
      Promise.all([arguments[0], arguments[1]].map((p) => fetch(url(p)).then((r) => ({
        status: r.status, type: r.headers.get('content-type'),
        csp: r.headers.get('content-security-policy'), nosniff: r.headers.get('x-content-type-options') }))))
        .then(done, (e) => done(String(e)));`, picture.abs_path, join(dirname(hostile.abs_path), 'restored.svg'));
    assert.deepEqual(answers[0], { status: 200, type: 'image/webp', csp: "default-src 'none'; sandbox", nosniff: 'nosniff' });
    assert.equal(answers[1].status, 403);
    assert.equal(answers[1].csp, "default-src 'none'; sandbox");
  });

  test('no view goes to a stored file or to another page', async () => {
    for (const [label, page] of [['settings', 'settings.html'], ['help', 'help.html']]) {
      await app.switchTo(label);
      await app.exec(`location.href = '/asset/' + encodeURIComponent(arguments[0]);`, join(dirname(hostile.abs_path), 'restored.svg'));
      await sleep(300);
      await app.exec(`location.href = '/index.html';`);
      await sleep(300);
      assert.ok((await app.driver.getCurrentUrl()).endsWith('/' + page), `${label} stays on its page`);
    }
  });

  test('dragging the viewer picture onto the settings window runs nothing and keeps the settings page', async () => {
    const { driver } = app;
    await app.switchTo('main');
    await app.invoke('open_settings', {});
    await waitFor(() => windowGeometry('velmora 設定'), { message: 'the settings window' });
    await app.switchTo('main');
    await app.invoke('plugin:window|set_focus', { label: 'main' }).catch(() => {});
    await driver.findElement(By.css(`#grid .card[data-capture-id="${hostile.id}"]`)).click();
    await waitFor(() => app.exec('return !document.getElementById("viewer").hidden'), { message: 'the viewer' });
    assert.equal(await app.exec('return document.getElementById("viewer-img").draggable'), false);

    const main = windowGeometry('velmora');
    const settings = windowGeometry('velmora 設定');
    assert.ok(main && settings, 'both windows are on screen');
    const rect = await app.exec('const r = document.getElementById("viewer-img").getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];');
    const from = [Math.round(main.x + rect[0]), Math.round(main.y + rect[1])];
    const to = [settings.x + Math.round(settings.width / 2), settings.y + Math.round(settings.height / 2)];
    await mouseDrag(from, to);
    await sleep(1500);

    assert.equal(windowGeometry('velmora ヘルプ'), null, 'the help window stays hidden');
    await app.switchTo('settings');
    assert.ok((await driver.getCurrentUrl()).endsWith('/settings.html'), await driver.getCurrentUrl());
    assert.equal(await app.exec('return !!document.getElementById("save")'), true, 'the settings page is still there');
  });
});

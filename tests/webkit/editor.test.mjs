// The annotation editor in the real program (WebKitGTK, the program's own
// scheme and bridge): what is drawn is saved as a new capture, whichever way
// the picture reached the canvas, and copied to the clipboard as a PNG.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { By } from 'selenium-webdriver';

import { readPicture, startProgram, waitFor, sleep, withTimeout } from './webkit.support.mjs';

let app;
let original;

before(async () => {
  app = await startProgram();
  await app.importPictures(1, { width: 1200, height: 700 });
  [original] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
});
after(async () => {
  await app?.stop();
});

const RED = [0xff, 0x3b, 0x30];

// Width and height of a PNG file's bytes.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'a PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// `prepare` runs in the fresh page before the editor opens.
async function openEditor(prepare = null) {
  const { driver } = app;
  await app.switchTo('main');
  // A fresh page: no viewer or editor left from an earlier test.
  await driver.navigate().refresh();
  await waitFor(() => app.exec('return document.readyState === "complete"'), { message: 'the page' });
  if (prepare) await app.exec(prepare);
  await waitFor(
    () => driver.findElements(By.css(`#grid .card[data-capture-id="${original.id}"]`)).then((e) => e.length > 0),
    {
      message: 'the card',
    },
  );
  // The grid may be listed again in place meanwhile (the OCR of an earlier
  // test's capture finishing), which replaces the card found a moment ago.
  await waitFor(
    async () => {
      await driver.findElement(By.css(`#grid .card[data-capture-id="${original.id}"]`)).click();
      return true;
    },
    { message: 'a click on the card' },
  );
  await waitFor(() => app.exec('return !document.getElementById("viewer").hidden'), { message: 'the viewer' });
  await driver.findElement(By.css('#viewer-annotate')).click();
  await waitFor(() => app.exec('const c = document.querySelector(".annotate-canvas"); return !!c && !c.hidden'), {
    message: 'the editor canvas',
  });
}

// Drags on the canvas from image pixel (x0, y0) to (x1, y1).
async function drawRectangle([x0, y0], [x1, y1]) {
  const { driver } = app;
  await driver.findElement(By.css('.annotate-tool[data-tool="rect"]')).click();
  const box = await app.exec(`const r = document.querySelector('.annotate-canvas').getBoundingClientRect();
    const c = document.querySelector('.annotate-canvas'); return [r.left, r.top, r.width / c.width];`);
  const [left, top, scale] = box;
  const at = (x, y) => ({ x: Math.round(left + x * scale), y: Math.round(top + y * scale), origin: 'viewport' });
  await withTimeout(
    driver
      .actions({ async: true })
      .move(at(x0, y0))
      .press()
      .move(at((x0 + x1) / 2, (y0 + y1) / 2))
      .move(at(x1, y1))
      .release()
      .perform(),
    30000,
    'the drag on the canvas',
  );
}

describe('annotation editor in WebKitGTK', () => {
  // The picture reaches the canvas by createImageBitmap where the engine
  // decodes it so, else through an <img> asked for in CORS mode; on either
  // path the canvas stays exportable. Every page here counts the <img>s it
  // makes and keeps them for a look afterwards.
  const COUNT_IMAGES = `
    const Native = window.Image;
    window.__images = [];
    window.Image = function (...args) { const image = new Native(...args); window.__images.push(image); return image; };`;
  const LOAD_PATHS = [
    { name: 'decoded by createImageBitmap', prepare: COUNT_IMAGES, fallback: false },
    {
      name: 'through an <img> where createImageBitmap is missing',
      prepare: COUNT_IMAGES + 'window.createImageBitmap = undefined;',
      fallback: true,
    },
    {
      name: 'through an <img> where createImageBitmap fails',
      prepare:
        COUNT_IMAGES +
        `window.createImageBitmap = () =>
        Promise.reject(new DOMException('The source image could not be decoded.', 'InvalidStateError'));`,
      fallback: true,
    },
  ];
  for (const path of LOAD_PATHS) {
    test(`Save stores the drawing as a new "annotated" capture of the same size, the picture ${path.name}`, async () => {
      await openEditor(path.prepare);
      const images = await app.exec(
        'return window.__images.map((i) => ({ crossOrigin: i.crossOrigin, loaded: i.complete && i.naturalWidth > 0 }))',
      );
      assert.deepEqual(
        images,
        path.fallback ? [{ crossOrigin: 'anonymous', loaded: true }] : [],
        'the way the picture came',
      );
      const newestBefore = (await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' }))[0].id;
      // A rectangle of its own for each case: the same drawing twice would
      // be the same picture, which the library stores once.
      const top = 150 + 20 * LOAD_PATHS.indexOf(path);
      await drawRectangle([200, top], [700, 450]);
      await app.driver.findElement(By.css('.annotate-save')).click();
      const saved = await waitFor(
        async () => {
          const [newest] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
          return newest.id !== newestBefore && newest;
        },
        { message: 'the annotated capture', timeout: 20000 },
      );
      assert.equal(saved.app_name, 'annotated');
      assert.deepEqual([saved.width, saved.height], [1200, 700]);
      // The rectangle's edge is in the stored picture; its inside is not.
      // The pointer lands within a pixel or two of the intended point.
      const stored = readPicture(saved.abs_path);
      const edge = [];
      for (let y = top - 6; y <= top + 6; y++) edge.push(stored.at(450, y));
      assert.ok(
        edge.some((p) => p.every((v, k) => Math.abs(v - RED[k]) <= 2)),
        'the top edge: ' + JSON.stringify(edge),
      );
      assert.notDeepEqual(stored.at(450, 300), RED, 'the inside');
      // Around the rectangle the capture's own picture is kept.
      const source = readPicture(original.abs_path);
      assert.deepEqual(stored.at(100, 80), source.at(100, 80), 'the picture outside the drawing');
      const notices = await app.exec('return [...document.querySelectorAll(".toast")].map((t) => t.textContent)');
      assert.ok(!notices.some((t) => /failed/i.test(t)), notices.join(' | '));
      await app.expectClean();
    });
  }

  test('Copy puts the drawing on the clipboard as a PNG and keeps the editor open', async () => {
    await openEditor();
    await drawRectangle([100, 100], [300, 200]);
    await app.driver.findElement(By.css('.annotate-copy')).click();
    await waitFor(
      () =>
        app.exec(
          'return [...document.querySelectorAll(".annotate-notice")].some((n) => n.textContent === "Copied to the clipboard")',
        ),
      {
        message: 'the copied notice',
      },
    );
    const clip = await waitFor(
      () => {
        const r = spawnSync('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-o']);
        return r.status === 0 && r.stdout.length > 8 && r.stdout;
      },
      { message: 'a PNG on the clipboard' },
    );
    assert.deepEqual(pngSize(clip), [1200, 700]);
    assert.equal(await app.exec('return document.querySelectorAll(".annotate-layer").length'), 1);
    await sleep(100);
    await app.expectClean();
  });
});

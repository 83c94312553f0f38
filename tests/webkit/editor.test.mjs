// The annotation editor in the real program (WebKitGTK, the program's own
// scheme and bridge): what is drawn is saved as a new capture and copied to
// the clipboard as a PNG.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';

import { By } from 'selenium-webdriver';

import { startProgram, waitFor, sleep, withTimeout } from './webkit.support.mjs';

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

// The RGB of pixel (x, y) of a stored WebP picture (decoded by dwebp).
function storedPixel(path, x, y) {
  const r = spawnSync('dwebp', [path, '-ppm', '-o', '-'], { maxBuffer: 64 << 20 });
  assert.equal(r.status, 0, String(r.stderr));
  const data = r.stdout;
  // "P6" width height maxval, each after white space, then one white space
  // and the RGB triples.
  const fields = [];
  let i = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(data[i]))) i++;
    let token = '';
    while (!/\s/.test(String.fromCharCode(data[i]))) token += String.fromCharCode(data[i++]);
    fields.push(token);
  }
  const width = Number(fields[1]);
  const at = i + 1 + (y * width + x) * 3;
  return [data[at], data[at + 1], data[at + 2]];
}

// Width and height of a PNG file's bytes.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'a PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

async function openEditor() {
  const { driver } = app;
  await app.switchTo('main');
  // A fresh page: no viewer or editor left from an earlier test.
  await driver.navigate().refresh();
  await waitFor(() => driver.findElements(By.css(`#grid .card[data-capture-id="${original.id}"]`)).then((e) => e.length > 0), {
    message: 'the card',
  });
  await driver.findElement(By.css(`#grid .card[data-capture-id="${original.id}"]`)).click();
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
  test('Save stores the drawing as a new "annotated" capture of the same size', async () => {
    await openEditor();
    await drawRectangle([200, 150], [700, 450]);
    await app.driver.findElement(By.css('.annotate-save')).click();
    const saved = await waitFor(async () => {
      const [newest] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
      return newest.id !== original.id && newest;
    }, { message: 'the annotated capture', timeout: 20000 });
    assert.equal(saved.app_name, 'annotated');
    assert.deepEqual([saved.width, saved.height], [1200, 700]);
    // The rectangle's edge is in the stored picture; its inside is not.
    // The pointer lands within a pixel or two of the intended point.
    const edge = [];
    for (let y = 144; y <= 156; y++) edge.push(storedPixel(saved.abs_path, 450, y));
    assert.ok(edge.some((p) => p.every((v, k) => Math.abs(v - RED[k]) <= 2)), 'the top edge: ' + JSON.stringify(edge));
    assert.notDeepEqual(storedPixel(saved.abs_path, 450, 300), RED, 'the inside');
    const notices = await app.exec('return [...document.querySelectorAll(".toast")].map((t) => t.textContent)');
    assert.ok(!notices.some((t) => /failed/i.test(t)), notices.join(' | '));
    await app.expectClean();
  });

  test('Copy puts the drawing on the clipboard as a PNG and keeps the editor open', async () => {
    await openEditor();
    await drawRectangle([100, 100], [300, 200]);
    await app.driver.findElement(By.css('.annotate-copy')).click();
    await waitFor(() => app.exec('return [...document.querySelectorAll(".annotate-notice")].some((n) => n.textContent === "Copied to the clipboard")'), {
      message: 'the copied notice',
    });
    const clip = await waitFor(() => {
      const r = spawnSync('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-o']);
      return r.status === 0 && r.stdout.length > 8 && r.stdout;
    }, { message: 'a PNG on the clipboard' });
    assert.deepEqual(pngSize(clip), [1200, 700]);
    assert.equal(await app.exec('return document.querySelectorAll(".annotate-layer").length'), 1);
    await sleep(100);
    await app.expectClean();
  });
});

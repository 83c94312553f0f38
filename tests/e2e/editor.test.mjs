// The annotation editor in a real browser against the page host: every tool
// drawn on a canvas shown at half size lands on the image pixels under the
// pointer, the mosaic's blocks, Save and Copy of an image loaded through the
// stored-image URL (a tainted canvas could be neither read nor encoded),
// Escape closing only the editor, and the same drawing done with the keys
// alone, each step of it read out.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launchBrowser, openPage, startHost, waitFor } from './harness.mjs';
import { HOSTILE_TITLE, NOW, expectClean, instrument, recordNotices, recordSpoken } from './main.support.mjs';

const RED = [255, 59, 48];
// With this window the stage is 960 CSS pixels wide: a 1920 x 1080 capture is
// shown at 960 x 540, half its size.
const VIEWPORT = { width: 996, height: 760 };

let host;
let browser;
let ids;

before(async () => {
  host = await startHost();
  await host.command('set_onboarded', {});
  ids = (
    await host.seed([
      { width: 1920, height: 1080, window_title: 'Full HD', app_name: 'Browser', created_at: NOW - 100 },
      { width: 1920, height: 1080, window_title: null, app_name: 'Untitled app', created_at: NOW - 200 },
      { width: 1920, height: 1080, window_title: HOSTILE_TITLE, created_at: NOW - 300 },
    ])
  ).ids;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

function answered(page, cmd) {
  return page.waitForResponse((r) => {
    if (!r.url().endsWith('/ipc')) return false;
    try {
      return JSON.parse(r.request().postData() ?? '').cmd === cmd;
    } catch {
      return false;
    }
  });
}

// The main page with the viewer and then the editor open on capture `id`;
// resolves once the picture is on the canvas.
async function openEditor(id, { before: script, ...opts } = {}) {
  const view = await openPage(browser, host, 'index.html', { label: 'main', goto: false, viewport: VIEWPORT, ...opts });
  view.assetRequests = [];
  view.page.on('request', (r) => {
    if (r.url().includes('/asset/')) view.assetRequests.push(r.url());
  });
  view.failedLoads = [];
  view.page.on('response', (r) => {
    if (r.status() >= 400) view.failedLoads.push(r.url());
  });
  view.page.on('requestfailed', (r) => view.failedLoads.push(r.url()));
  view.ipc = await instrument(view.page);
  view.spoken = await recordSpoken(view.page);
  if (script) await script(view.ipc);
  const listed = answered(view.page, 'list_recent');
  await view.goto();
  await listed;
  await view.page.click(`#grid .card[data-capture-id="${id}"]`);
  await view.page.waitForFunction(() => !document.getElementById('viewer').hidden);
  await view.page.click('#viewer-annotate');
  await view.page.waitForSelector('.annotate-layer');
  view.canvas = view.page.locator('.annotate-canvas');
  return view;
}

async function ready(view) {
  await view.page.waitForSelector('.annotate-canvas:not([hidden])');
  view.box = await view.canvas.boundingBox();
  return view;
}

// Pointer at CSS offset (x, y) inside the canvas.
const at = (view, x, y) => [view.box.x + x, view.box.y + y];

async function drag(view, [x0, y0], [x1, y1]) {
  const { mouse } = view.page;
  await mouse.move(...at(view, x0, y0));
  await mouse.down();
  await mouse.move(...at(view, (x0 + x1) / 2, (y0 + y1) / 2));
  await mouse.move(...at(view, x1, y1));
  await mouse.up();
}

async function tool(view, name) {
  await view.page.click(`.annotate-tool[data-tool="${name}"]`);
}

// RGBA pixels of a region of the canvas, in image pixels.
const pixels = (view, x, y, w = 1, h = 1) =>
  view.page.evaluate(
    ([x, y, w, h]) => {
      const canvas = document.querySelector('.annotate-canvas');
      return Array.from(canvas.getContext('2d').getImageData(x, y, w, h).data);
    },
    [x, y, w, h],
  );

const rgb = (data, i = 0) => data.slice(i * 4, i * 4 + 3);
const isColour = (data, i, colour) => rgb(data, i).every((v, k) => v === colour[k]);

// Number of runs of equal colour along a line of pixels.
function runs(data) {
  let count = 0;
  let last = null;
  for (let i = 0; i < data.length / 4; i += 1) {
    const key = rgb(data, i).join(',');
    if (key !== last) count += 1;
    last = key;
  }
  return count;
}

describe('pointer to image pixels on a canvas shown at half size', () => {
  test('the canvas has the capture size and is shown at 960 x 540', async () => {
    const view = await ready(await openEditor(ids[0]));
    assert.deepEqual(
      await view.page.evaluate(() => {
        const c = document.querySelector('.annotate-canvas');
        return [c.width, c.height];
      }),
      [1920, 1080],
    );
    assert.deepEqual([view.box.width, view.box.height], [960, 540]);
    assert.ok(
      view.assetRequests.some((u) => u.startsWith(host.url + '/asset/')),
      'picture fetched from the stored-image URL',
    );
    await expectClean(view);
    await view.close();
  });

  test('arrow: a pointer at (100, 50) is the canvas point (200, 100); the stroke is 4 image pixels wide', async () => {
    const view = await ready(await openEditor(ids[0]));
    await drag(view, [100, 50], [300, 50]);
    const column = await pixels(view, 400, 90, 1, 20);
    const covered = [...Array(20).keys()].filter((i) => isColour(column, i, RED)).map((i) => 90 + i);
    assert.deepEqual(covered, [98, 99, 100, 101], 'shaft along y = 100, 4 pixels thick');
    assert.ok(isColour(await pixels(view, 202, 100), 0, RED), 'starts at x = 200');
    assert.ok(!isColour(await pixels(view, 190, 100), 0, RED), 'nothing before x = 200');
    // Head strokes 16 px long at ±30° back from the end point (600, 100).
    for (const dy of [-1, 1]) {
      const x = Math.round(600 - 8 * Math.cos(Math.PI / 6));
      const y = Math.round(100 + dy * 8 * Math.sin(Math.PI / 6));
      assert.ok(isColour(await pixels(view, x, y), 0, RED), `head stroke ${dy < 0 ? 'up' : 'down'}`);
    }
    await view.close();
  });

  test('arrow: a click without moving draws a head pointing to the right', async () => {
    const view = await ready(await openEditor(ids[0]));
    await view.page.mouse.click(...at(view, 400, 300));
    const x = Math.round(800 - 8 * Math.cos(Math.PI / 6));
    assert.ok(isColour(await pixels(view, x, 600 - 4), 0, RED));
    assert.ok(isColour(await pixels(view, x, 600 + 4), 0, RED));
    assert.ok(!isColour(await pixels(view, 800 + 8, 600 + 4), 0, RED), 'nothing to the right of the tip');
    await view.close();
  });

  test('rectangle: edges at the canvas points of the drag, inside untouched', async () => {
    const view = await ready(await openEditor(ids[0]));
    const inside = await pixels(view, 350, 460);
    await tool(view, 'rect');
    await drag(view, [250, 260], [100, 200]);
    assert.ok(isColour(await pixels(view, 350, 400), 0, RED), 'top edge at y = 400');
    assert.ok(isColour(await pixels(view, 350, 520), 0, RED), 'bottom edge at y = 520');
    assert.ok(isColour(await pixels(view, 200, 460), 0, RED), 'left edge at x = 200');
    assert.ok(isColour(await pixels(view, 500, 460), 0, RED), 'right edge at x = 500');
    assert.deepEqual(await pixels(view, 350, 460), inside, 'inside unchanged');
    await view.close();
  });

  test('text: placed by its top-left corner at the clicked point; a cancelled or empty prompt adds nothing', async () => {
    const view = await ready(await openEditor(ids[0]));
    await tool(view, 'text');
    assert.equal(await view.canvas.evaluate((c) => getComputedStyle(c).cursor), 'text');
    const region = () => pixels(view, 180, 780, 200, 60);
    const untouched = await region();
    const answers = [null, '', 'Hi <b>'];
    const prompts = [];
    view.page.on('dialog', (d) => {
      prompts.push(d.message());
      const a = answers.shift();
      if (a === null) d.dismiss();
      else d.accept(a);
    });
    await view.page.mouse.click(...at(view, 100, 400));
    await view.page.mouse.click(...at(view, 100, 400));
    assert.deepEqual(await region(), untouched, 'nothing added');
    await view.page.mouse.click(...at(view, 100, 400));
    // The red pixels of the text start at its top-left corner (200, 800).
    const data = await region();
    const red = [...Array(data.length / 4).keys()].filter((i) => isColour(data, i, RED));
    assert.ok(red.length > 40, 'text drawn');
    const minX = 180 + Math.min(...red.map((i) => i % 200));
    const minY = 780 + Math.min(...red.map((i) => Math.floor(i / 200)));
    assert.ok(minX >= 200 && minX <= 204, `left edge ${minX} at x = 200`);
    assert.ok(minY >= 797 && minY <= 806, `top edge ${minY} at y = 800`);
    assert.deepEqual(prompts, ['Text to add', 'Text to add', 'Text to add']);
    await view.close();
  });
});

describe('mosaic', () => {
  // Region in image pixels (drawn at half size), blocks across and down.
  const regions = [
    ['100 x 30 uses 9 x 3 blocks', [100, 600], [200, 630], 9, 3],
    ['26 x 12 uses 3 x 1 blocks', [700, 100], [726, 112], 3, 1],
    ['6 x 6 uses a single block', [900, 500], [906, 506], 1, 1],
  ];
  for (const [name, [x0, y0], [x1, y1], cols, rows] of regions) {
    test(name, async () => {
      const view = await ready(await openEditor(ids[0]));
      const w = x1 - x0;
      const h = y1 - y0;
      const around = () => pixels(view, x0 - 2, y0 + 1, w + 4, 1);
      const unmasked = await around();
      await tool(view, 'mosaic');
      await drag(view, [x0 / 2, y0 / 2], [x1 / 2, y1 / 2]);
      assert.equal(runs(await pixels(view, x0, y0 + 1, w, 1)), cols, 'blocks across');
      assert.equal(runs(await pixels(view, x0 + 1, y0, 1, h)), rows, 'blocks down');
      const masked = await around();
      const outside = [0, 1, w + 2, w + 3];
      assert.deepEqual(
        outside.map((i) => rgb(masked, i)),
        outside.map((i) => rgb(unmasked, i)),
        'outside untouched',
      );
      assert.notDeepEqual(masked.slice(8, 8 + 4 * w), unmasked.slice(8, 8 + 4 * w), 'inside pixelated');
      await view.close();
    });
  }

  test('a click without moving draws nothing', async () => {
    const view = await ready(await openEditor(ids[0]));
    const region = () => pixels(view, 380, 180, 40, 40);
    const before = await region();
    await tool(view, 'mosaic');
    await view.page.mouse.click(...at(view, 200, 100));
    assert.deepEqual(await region(), before);
    await view.close();
  });

  test('pixelates an earlier arrow; Undo brings the arrow back; Undo on nothing changes nothing', async () => {
    const view = await ready(await openEditor(ids[0]));
    const empty = await pixels(view, 150, 150, 100, 100);
    await view.page.click('.annotate-undo');
    assert.deepEqual(await pixels(view, 150, 150, 100, 100), empty, 'undo with no shapes');
    await drag(view, [80, 100], [120, 100]);
    assert.ok(isColour(await pixels(view, 200, 200), 0, RED));
    await tool(view, 'mosaic');
    await drag(view, [70, 90], [130, 110]);
    assert.ok(!isColour(await pixels(view, 200, 200), 0, RED), 'the arrow is pixelated');
    await view.page.click('.annotate-undo');
    assert.ok(isColour(await pixels(view, 200, 200), 0, RED), 'the arrow is back');
    await view.page.click('.annotate-undo');
    assert.deepEqual(await pixels(view, 150, 150, 100, 100), empty, 'both undone');
    await view.close();
  });
});

describe('colour', () => {
  test('a new colour applies to later shapes only', async () => {
    const view = await ready(await openEditor(ids[0]));
    await tool(view, 'rect');
    await drag(view, [50, 50], [150, 100]);
    await view.page.locator('.annotate-color').fill('#00ff00');
    await drag(view, [300, 50], [400, 100]);
    assert.ok(isColour(await pixels(view, 200, 100), 0, RED), 'first rectangle stays red');
    assert.ok(isColour(await pixels(view, 700, 100), 0, [0, 255, 0]), 'second one is green');
    assert.equal(await view.page.locator('.annotate-color').getAttribute('aria-label'), 'Annotation color');
    await view.close();
  });
});

describe('save and copy', () => {
  const pngSignature = [137, 80, 78, 71, 13, 10, 26, 10];

  for (const [name, index, title] of [
    ['a titled capture', 0, 'Full HD'],
    ['an untitled capture', 1, null],
    ['a hostile title', 2, HOSTILE_TITLE],
  ]) {
    test(`Save stores the drawing of ${name} as a new capture of the same size`, async () => {
      const view = await ready(await openEditor(ids[index]));
      await drag(view, [100, 50], [300, 150]);
      const notices = await recordNotices(view.page);
      await view.page.evaluate(() => {
        window.__annotated = 0;
        window.addEventListener('velmora:annotated', () => {
          window.__annotated += 1;
        });
      });
      await view.page.click('.annotate-save');
      await view.page.waitForSelector('.annotate-layer', { state: 'detached' });
      const [sent] = view.ipc.calls('save_annotated');
      assert.deepEqual(sent.args.png.slice(0, 8), pngSignature);
      assert.equal(sent.args.title, title);
      assert.equal(await view.page.evaluate(() => window.__annotated), 1);
      await waitFor(async () => (await notices()).includes('Annotated image saved'), {
        message: "the main page's notice",
      });
      const [newest] = await host.command('list_recent', { limit: 1, offset: 0, filters: {} });
      assert.equal(newest.app_name, 'annotated');
      assert.equal(newest.window_title, title);
      assert.deepEqual([newest.width, newest.height], [1920, 1080], 'the host decoded the PNG at the capture size');
      assert.equal(await view.page.locator('#viewer').isVisible(), true, 'the viewer stays');
      await host.command('delete_capture', { id: newest.id });
      await expectClean(view);
      await view.close();
    });
  }

  test('Copy puts the drawing on the clipboard and keeps the editor open', async () => {
    const view = await ready(await openEditor(ids[0]));
    const writes = (await host.clipboard()).image_writes;
    await drag(view, [100, 50], [300, 150]);
    await view.page.click('.annotate-copy');
    await view.page.waitForSelector('.annotate-notice');
    assert.equal(await view.page.locator('.annotate-notice').textContent(), 'Copied to the clipboard');
    const clip = await host.clipboard();
    assert.equal(clip.image_writes, writes + 1);
    assert.deepEqual(clip.image, { width: 1920, height: 1080 });
    assert.equal(await view.page.locator('.annotate-layer').count(), 1);
    assert.deepEqual(view.ipc.calls('copy_png')[0].args.png.slice(0, 8), pngSignature);
    await expectClean(view);
    await view.close();
  });

  test('a refused Copy or Save shows its error as text; the editor and its shapes stay', async () => {
    const view = await ready(await openEditor(ids[0]));
    await drag(view, [100, 50], [300, 50]);
    await host.fail('copy_png', { error: '<img src=x onerror="window.__pwned=4">', times: 1 });
    await host.fail('save_annotated', { error: 'disk full', times: 1 });
    // Every notice as it appears: on a slow machine the first may be gone
    // again before the second shows.
    await view.page.evaluate(() => {
      window.__notices = [];
      // A notice moved within the page is added again: each counts once.
      const seen = new WeakSet();
      new MutationObserver((records) => {
        for (const r of records)
          for (const n of r.addedNodes) {
            if (n.nodeType !== Node.ELEMENT_NODE) continue;
            for (const el of n.matches('.annotate-notice') ? [n] : n.querySelectorAll('.annotate-notice')) {
              if (seen.has(el)) continue;
              seen.add(el);
              window.__notices.push({ text: el.textContent, images: el.querySelectorAll('img').length });
            }
          }
      }).observe(document.body, { childList: true, subtree: true });
    });
    await view.page.click('.annotate-copy');
    await view.page.click('.annotate-save');
    await waitFor(async () => (await view.page.evaluate(() => window.__notices.length)) >= 2, {
      message: 'two notices',
    });
    assert.deepEqual(await view.page.evaluate(() => window.__notices), [
      { text: 'Copy failed: <img src=x onerror="window.__pwned=4">', images: 0 },
      { text: 'Save failed: disk full', images: 0 },
    ]);
    assert.equal(await view.page.locator('.annotate-notices img').count(), 0);
    assert.equal(await view.page.locator('.annotate-layer').count(), 1);
    assert.equal(await view.page.locator('.annotate-save').isEnabled(), true);
    assert.ok(isColour(await pixels(view, 400, 100), 0, RED), 'the arrow is still there');
    await view.page.waitForSelector('.annotate-notice', { state: 'detached', timeout: 15000 });
    await expectClean(view);
    await view.close();
  });
});

describe('loading and closing', () => {
  test('a picture that cannot be loaded shows the failure; drawing and Save do nothing; Close works', async () => {
    const rows = await host.command('list_recent', { limit: 100, offset: 0, filters: {} });
    const base = rows.find((r) => r.id === ids[0]);
    const missing = { ...base, id: 999999, abs_path: base.abs_path.replace(/[^/]+$/, 'missing.webp') };
    const view = await openEditor(missing.id, { before: (ipc) => ipc.answer('list_recent', { value: [missing] }) });
    await view.page.waitForFunction(() =>
      document.querySelector('.annotate-status')?.textContent.startsWith('Loading failed'),
    );
    assert.equal(
      await view.page.locator('.annotate-status').textContent(),
      'Loading failed: Error: Could not load the image',
    );
    assert.equal(await view.canvas.isHidden(), true);
    await view.page.click('.annotate-save');
    await view.page.click('.annotate-copy');
    await view.page.waitForTimeout(100);
    assert.equal(view.ipc.calls('save_annotated').length + view.ipc.calls('copy_png').length, 0);
    await view.page.click('.annotate-close');
    assert.equal(await view.page.locator('.annotate-layer').count(), 0);
    assert.equal(await view.page.locator('#viewer').isVisible(), true);
    await view.close();
  });

  test('Escape closes only the editor, also mid-drag; the next Escape closes the viewer', async () => {
    const view = await ready(await openEditor(ids[0]));
    await view.page.mouse.move(...at(view, 100, 100));
    await view.page.mouse.down();
    await view.page.mouse.move(...at(view, 200, 200));
    await view.page.keyboard.press('Escape');
    assert.equal(await view.page.locator('.annotate-layer').count(), 0);
    assert.equal(await view.page.locator('#viewer').isVisible(), true);
    await view.page.mouse.up();

    await view.page.click('#viewer-annotate');
    await ready(view);
    assert.equal(
      await view.page.locator('.annotate-tool.active').getAttribute('data-tool'),
      'arrow',
      'reopened with the arrow tool',
    );
    assert.equal(await view.page.locator('.annotate-color').inputValue(), '#ff3b30', 'and the default colour');
    await view.page.keyboard.press('Escape');
    assert.equal(await view.page.locator('.annotate-layer').count(), 0);
    assert.equal(await view.page.locator('#viewer').isVisible(), true);
    await view.page.keyboard.press('Escape');
    assert.equal(await view.page.locator('#viewer').isHidden(), true);
    await expectClean(view);
    await view.close();
  });
});

describe('from the keyboard alone', () => {
  // The canvas is the last Tab stop of the editor; Tab goes there from the layer.
  async function tabToCanvas(view) {
    for (let i = 0; i < 12; i += 1) {
      if (await view.page.evaluate(() => document.activeElement?.classList.contains('annotate-canvas'))) return;
      await view.page.keyboard.press('Tab');
    }
    assert.fail('Tab never reached the canvas');
  }

  async function keys(view, list) {
    for (const key of list) await view.page.keyboard.press(key);
  }

  async function chooseTool(view, name) {
    await view.page.focus(`.annotate-tool[data-tool="${name}"]`);
    await view.page.keyboard.press('Space');
    assert.equal(await view.page.getAttribute(`.annotate-tool[data-tool="${name}"]`, 'aria-pressed'), 'true');
  }

  const lastSaid = async (view) => (await view.spoken()).at(-1);

  test('the canvas is one Tab stop named for drawing, its keys as its description', async () => {
    const view = await ready(await openEditor(ids[0]));
    await tabToCanvas(view);
    const canvas = await view.canvas.evaluate((c) => ({
      role: c.getAttribute('role'),
      name: c.getAttribute('aria-label'),
      hint: document.getElementById(c.getAttribute('aria-describedby'))?.textContent,
      tabIndex: c.tabIndex,
    }));
    assert.deepEqual(canvas, {
      role: 'application',
      name: 'Picture to draw on',
      hint: 'Arrow keys place and move a shape, Shift+arrow keys move its end, Enter adds it, Esc drops it',
      tabIndex: 0,
    });
    await expectClean(view);
    await view.close();
  });

  // A 1920 x 1080 capture shown at 960 x 540: one key is 20 image pixels, and the first
  // places the shape from (640, 360) to (1280, 720). Each case: the tool, the keys after the
  // first, what the last of them says, and points of the drawing (red) and beside it (not).
  const shapes = [
    [
      'rect',
      ['ArrowRight', 'ArrowDown', 'Shift+ArrowRight', 'Shift+ArrowUp'],
      '660 × 340 at 660, 380',
      'Rectangle added',
      [
        [900, 380],
        [900, 720],
        [660, 500],
        [1320, 500],
      ],
      [
        [900, 500],
        [900, 360],
        [640, 500],
      ],
    ],
    [
      'arrow',
      ['ArrowLeft', 'Shift+ArrowRight', 'Shift+ArrowRight'],
      'From 620, 360 to 1300, 720',
      'Arrow added',
      [
        [620 + 340, 540],
        [1300 - 1, 720 - 1],
      ],
      [
        [1280, 500],
        [700, 700],
      ],
    ],
  ];
  for (const [tool, steps, said, added, on, off] of shapes) {
    test(`${tool}: placed by the first arrow key, moved and sized by the next, added by Enter`, async () => {
      const view = await ready(await openEditor(ids[0]));
      const before = await Promise.all(off.map(([x, y]) => pixels(view, x, y)));
      await chooseTool(view, tool);
      await tabToCanvas(view);
      await keys(view, ['ArrowUp', ...steps]);
      assert.equal(await lastSaid(view), said);
      // Shown before it is added, and added as shown.
      for (const [x, y] of on) assert.ok(isColour(await pixels(view, x, y), 0, RED), `drawn at ${x}, ${y}`);
      await view.page.keyboard.press('Enter');
      assert.equal(await lastSaid(view), added);
      for (const [x, y] of on) assert.ok(isColour(await pixels(view, x, y), 0, RED), `added at ${x}, ${y}`);
      const after = await Promise.all(off.map(([x, y]) => pixels(view, x, y)));
      assert.deepEqual(after, before, 'nothing beside the shape');
      // Undone like a drawn one.
      await view.page.click('.annotate-undo');
      assert.equal(await lastSaid(view), added.replace('added', 'removed'));
      for (const [x, y] of on) assert.ok(!isColour(await pixels(view, x, y), 0, RED), `undone at ${x}, ${y}`);
      await expectClean(view);
      await view.close();
    });
  }

  test('the steps stop at the canvas edge', async () => {
    const view = await ready(await openEditor(ids[0]));
    await chooseTool(view, 'rect');
    await tabToCanvas(view);
    await keys(view, [
      'ArrowUp',
      ...Array(40).fill('ArrowLeft'),
      ...Array(40).fill('ArrowUp'),
      ...Array(60).fill('Shift+ArrowDown'),
    ]);
    assert.equal(await lastSaid(view), '640 × 1080 at 0, 0');
    await keys(view, Array(80).fill('Shift+ArrowRight'));
    assert.equal(await lastSaid(view), '1920 × 1080 at 0, 0');
    await view.close();
  });

  test('text: Enter asks for the text at the keyed place; a cancelled answer keeps the place', async () => {
    const view = await ready(await openEditor(ids[0]));
    await chooseTool(view, 'text');
    await tabToCanvas(view);
    const region = () => pixels(view, 600, 320, 200, 100);
    const untouched = await region();
    await keys(view, ['ArrowRight', 'ArrowDown']);
    assert.equal(await lastSaid(view), 'Text at 640, 380');
    const answers = [null, 'Hi'];
    view.page.on('dialog', (d) => {
      const a = answers.shift();
      if (a === null) d.dismiss();
      else d.accept(a);
    });
    await view.page.keyboard.press('Enter');
    assert.equal(await lastSaid(view), 'Text at 640, 380', 'nothing added');
    await view.page.keyboard.press('Enter');
    assert.equal(await lastSaid(view), 'Text added');
    const data = await region();
    const red = [...Array(data.length / 4).keys()].filter((i) => isColour(data, i, RED));
    assert.ok(red.length > 40, 'text drawn');
    const minX = 600 + Math.min(...red.map((i) => i % 200));
    const minY = 320 + Math.min(...red.map((i) => Math.floor(i / 200)));
    assert.ok(minX >= 640 && minX <= 644, `left edge ${minX} at x = 640`);
    assert.ok(minY >= 377 && minY <= 386, `top edge ${minY} at y = 380`);
    assert.notDeepEqual(data, untouched);
    await view.close();
  });

  test('Escape drops the keyed shape first, then closes; Ctrl+Z undoes and says when there is nothing', async () => {
    const view = await ready(await openEditor(ids[0]));
    await chooseTool(view, 'rect');
    await tabToCanvas(view);
    const edge = () => pixels(view, 900, 360);
    const untouched = await edge();
    await keys(view, ['ArrowDown', 'Enter']);
    assert.ok(isColour(await edge(), 0, RED));
    await keys(view, ['Control+z']);
    assert.equal(await lastSaid(view), 'Rectangle removed');
    assert.deepEqual(await edge(), untouched);
    await keys(view, ['Control+z']);
    assert.equal(await lastSaid(view), 'Nothing to undo');

    await keys(view, ['ArrowDown']);
    assert.ok(isColour(await edge(), 0, RED), 'the keyed shape is shown');
    await keys(view, ['Escape']);
    assert.equal(await lastSaid(view), 'Shape dropped');
    assert.deepEqual(await edge(), untouched, 'and gone');
    assert.equal(await view.page.locator('.annotate-layer').count(), 1, 'the editor stays');
    await keys(view, ['Escape']);
    assert.equal(await view.page.locator('.annotate-layer').count(), 0);
    assert.equal(await view.page.locator('#viewer').isVisible(), true, 'the viewer stays');
    await expectClean(view);
    await view.close();
  });

  test('a pointer press takes over: the keyed shape goes, the drawn one is added', async () => {
    const view = await ready(await openEditor(ids[0]));
    await chooseTool(view, 'rect');
    await tabToCanvas(view);
    const keyedEdge = () => pixels(view, 900, 360);
    const untouched = await keyedEdge();
    await keys(view, ['ArrowDown']);
    await drag(view, [50, 50], [150, 100]);
    assert.deepEqual(await keyedEdge(), untouched);
    assert.ok(isColour(await pixels(view, 200, 100), 0, RED), 'the dragged rectangle');
    await keys(view, ['Control+z', 'Control+z']);
    assert.deepEqual((await view.spoken()).slice(-2), ['Rectangle removed', 'Nothing to undo'], 'one shape added');
    await view.close();
  });

  test('the whole road by keys: the canvas, a shape, then Save', async () => {
    const view = await ready(await openEditor(ids[0]));
    await tabToCanvas(view);
    await keys(view, ['ArrowDown', 'Enter', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']);
    assert.equal(await view.page.evaluate(() => document.activeElement?.classList.contains('annotate-save')), true);
    await view.page.keyboard.press('Enter');
    await view.page.waitForSelector('.annotate-layer', { state: 'detached' });
    const [sent] = view.ipc.calls('save_annotated');
    assert.ok(sent, 'saved');
    const [newest] = await host.command('list_recent', { limit: 1, offset: 0, filters: {} });
    assert.equal(newest.app_name, 'annotated');
    await host.command('delete_capture', { id: newest.id });
    await view.close();
  });
});

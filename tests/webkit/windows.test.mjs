// The settings, help and overlay windows of the real program in WebKitGTK:
// a setting saved, theme and language across every window (each window
// fetching the translation table of the language it shows, and no other), the
// help's navigation and exactly the section the program asks for, a region
// dragged on the overlay becoming a capture of that rectangle of the screen,
// pixel for pixel, and, without a compositing manager, the overlay showing
// the screen as the selection began, dimmed as its style says and without a
// trail of earlier frames, the region being cut from that same picture.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { By } from 'selenium-webdriver';

import {
  comparePixels,
  mouseDrag,
  placeOf,
  placePng,
  readPicture,
  readScreen,
  seededPng,
  startProgram,
  waitFor,
  windowGeometry,
} from './webkit.support.mjs';
import { CHUNK_URL } from '../support/chunk-url.mjs';
import de from '../../web/shared/i18n/de.js';
import en from '../../web/shared/i18n/en.js';
import ja from '../../web/shared/i18n/ja.js';
import uk from '../../web/shared/i18n/uk.js';

let app;

before(async () => {
  app = await startProgram();
});
after(async () => {
  await app?.stop();
});

async function inView(label, script, ...args) {
  await app.switchTo(label);
  return app.exec(script, ...args);
}

// The translation tables the view holds, by language code, as its own
// translation runtime (the shared chunk's module instance) has them: English
// comes with that chunk, every other table is fetched as a chunk of its own.
// (WebKit keeps no resource timing entries for the program's scheme.)
async function tablesIn(label) {
  await app.switchTo(label);
  return app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${CHUNK_URL};
    chunkUrl('i18n').then((url) => import(url)).then((m) => done(Object.keys(m.TRANSLATIONS).sort()), (e) => done('not imported: ' + e));`);
}

describe('settings, help and overlay windows in WebKitGTK', () => {
  test('theme and language reach every window; Save stores the setting', async () => {
    const { driver } = app;
    await app.switchTo('main');
    await app.invoke('open_settings', {});
    await app.switchTo('settings');
    await waitFor(() => app.exec('return document.getElementById("language").options.length > 1'), {
      message: 'the form',
    });

    await driver.findElement(By.css('#theme-light')).click();
    for (const label of ['main', 'help', 'settings'])
      await waitFor(() => inView(label, 'return document.documentElement.dataset.theme === "light"'), {
        message: `light theme in ${label}`,
      });

    // In English no view has fetched a table: English came with the page.
    for (const label of ['main', 'help', 'overlay-0', 'settings'])
      assert.deepEqual(await tablesIn(label), ['en'], `tables held by ${label} in English`);

    await app.switchTo('settings');
    await app.exec(
      'const s = document.getElementById("language"); s.value = "de"; s.dispatchEvent(new Event("change", { bubbles: true }));',
    );
    for (const label of ['main', 'help', 'overlay-0', 'settings']) {
      await waitFor(() => inView(label, 'return document.documentElement.lang === "de"'), {
        message: `German in ${label}`,
      });
      assert.deepEqual(await tablesIn(label), ['de', 'en'], `tables held by ${label} after the change to German`);
    }
    await app.switchTo('help');
    assert.equal(
      await app.exec(
        'return document.querySelector(".help-nav .nav-item[data-target=\'shortcuts\']").textContent.trim()',
      ),
      de['help.nav.shortcuts'],
    );

    await app.switchTo('settings');
    await app.exec(
      'const t = document.getElementById("trash_retention_days"); t.value = "30"; t.dispatchEvent(new Event("input", { bubbles: true }));',
    );
    await driver.findElement(By.css('#save')).click();
    await waitFor(
      async () => {
        const s = await app.invoke('get_settings', {});
        return s.language === 'de' && Number(s.trash_retention_days) === 30;
      },
      { message: 'the saved settings' },
    );
    await app.expectClean();
  });

  test('a view starts with the table of the stored language only, and fetches the next one on a change', async () => {
    await app.switchTo('main');
    const stored = await app.invoke('get_settings', {});
    await app.invoke('save_settings', { s: { ...stored, language: 'ja' } });
    try {
      await app.driver.navigate().refresh();
      await waitFor(() => app.exec('return document.documentElement.lang === "ja"'), { message: 'Japanese at start' });
      const shot = 'return document.getElementById("shot").textContent.trim()';
      assert.equal(await app.exec(shot), ja['topbar.captureRegion']);
      assert.deepEqual(await tablesIn('main'), ['en', 'ja']);

      await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'uk' });
      await waitFor(() => inView('main', 'return document.documentElement.lang === "uk"'), {
        message: 'Ukrainian after the change',
      });
      assert.equal(await app.exec(shot), uk['topbar.captureRegion']);
      assert.deepEqual(await tablesIn('main'), ['en', 'ja', 'uk']);
      await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'ja' });
      await waitFor(() => inView('main', 'return document.documentElement.lang === "ja"'), {
        message: 'Japanese again',
      });
      assert.equal(await app.exec(shot), ja['topbar.captureRegion']);

      // The shared chunk the program serves carries English and no other table.
      const shared = await app.driver.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        ${CHUNK_URL};
        chunkUrl('i18n').then((url) => fetch(url))
          .then((r) => r.text()).then(done, (e) => done('not fetched: ' + e));`);
      assert.ok(shared.includes(en['topbar.captureRegion']), 'English in the shared chunk');
      for (const [code, table] of [
        ['ja', ja],
        ['de', de],
        ['uk', uk],
      ])
        assert.ok(!shared.includes(table['topbar.captureRegion']), `no ${code} text in the shared chunk`);
    } finally {
      await app.invoke('save_settings', { s: stored });
    }
    await app.expectClean();
  });

  test('where the view cannot blur (no compositing here, as without direct rendering) the bars over the content are opaque', async () => {
    for (const [label, selector] of [
      ['main', '.topbar'],
      ['settings', '.footer'],
    ]) {
      await app.switchTo(label);
      assert.equal(await app.exec('return window.__velmoraShell.backdropBlur'), false, label);
      const background = await app.exec(
        `return getComputedStyle(document.querySelector(arguments[0])).backgroundColor`,
        selector,
      );
      // rgb(...) is opaque; a translucent colour reads rgba(..., a) or color(... / a).
      assert.match(background, /^rgb\(/, `${label} ${selector}: ${background}`);
    }
    await app.expectClean();
  });

  test('the help navigates between its sections and shows exactly the section the program asks for', async () => {
    const { driver } = app;
    await app.switchTo('main');
    await app.invoke('open_help', {});
    await app.switchTo('help');
    const shown = () =>
      app.exec(`
      const on = (el) => getComputedStyle(el).display !== 'none';
      return { active: document.querySelector('.help-main .page.active')?.id ?? null,
        shown: [...document.querySelectorAll('.help-main .page')].filter(on).map((p) => p.id),
        link: document.querySelector('.help-nav .nav-item[aria-current="page"]')?.dataset.target ?? null };`);
    await driver.findElement(By.css('.help-nav .nav-item[data-target="shortcuts"]')).click();
    await waitFor(async () => (await shown()).active === 'shortcuts', { message: 'the shortcuts section' });
    assert.deepEqual(await shown(), { active: 'shortcuts', shown: ['shortcuts'], link: 'shortcuts' });

    // What the program asks for, as the help page hears it.
    await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const shell = window.__velmoraShell;
      window.__askedSections = [];
      const handler = shell.registerCallback((event) => window.__askedSections.push(event.payload));
      shell.postMessage(JSON.stringify({ cmd: 'plugin:event|listen',
        args: { event: 'velmora://show-help-section', target: { kind: 'Any' }, handler } })).then(done, done);`);
    await app.switchTo('main');
    await app.invoke('open_language_settings', {});
    await app.switchTo('help');
    const [asked] = await waitFor(
      () => app.exec('return window.__askedSections.length > 0 && window.__askedSections'),
      {
        message: 'the section the program asks for',
      },
    );
    // The section that names the OCR language packages.
    assert.equal(asked, 'faq');
    await waitFor(async () => (await shown()).active === asked, { message: `the ${asked} section` });
    assert.deepEqual(
      await shown(),
      { active: asked, shown: [asked], link: asked },
      'that section alone, and its link marked',
    );
    assert.match(
      await app.exec('return document.getElementById(arguments[0]).textContent', asked),
      /tesseract-ocr-jpn/,
    );
    await app.expectClean();
  });

  test('a drag on the overlay stores a capture of exactly that rectangle, at that place on the screen', async () => {
    // Nothing but the library window and a picture on the screen, whose
    // every pixel names its place.
    for (const label of ['help', 'settings']) {
      await app.switchTo(label);
      await app.invoke('plugin:window|close', {});
    }
    await waitFor(() => !windowGeometry('velmora ヘルプ') && !windowGeometry('velmora 設定'), {
      message: 'the side windows hidden',
    });
    const screen = readScreen();
    const background = join(app.root, 'places.png');
    writeFileSync(background, placePng(screen.width, screen.height));
    spawnSync('display', ['-window', 'root', background]);
    try {
      await app.switchTo('main');
      const main = windowGeometry('velmora');
      const scale = await app.exec('return window.devicePixelRatio');
      const rect = freeRectangle(screen, [main], 360, 270);
      assert.ok(rect, 'a place of 360 x 270 beside the library window');
      // The screen as it is without the overlay, which dims it while shown.
      const before = await waitFor(
        () => {
          const now = readScreen();
          return placeOf(now.at(rect.x, rect.y)).join() === [rect.x, rect.y].join() && now;
        },
        { message: 'the picture on the screen' },
      );

      const rows = (await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' })).length;
      await app.invoke('begin_region_capture', {});
      await app.switchTo('overlay-0');
      await waitFor(() => app.exec('return document.visibilityState === "visible"'), { message: 'the overlay shown' });
      const overlay = await waitFor(() => windowGeometry('velmora — 範囲選択'), { message: 'the overlay window' });
      await mouseDrag([rect.x, rect.y], [rect.x + rect.width, rect.y + rect.height]);
      await app.switchTo('main');
      const [newest] = await waitFor(
        async () => {
          const list = await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
          return list.length > rows && list;
        },
        { message: 'the region capture', timeout: 20000 },
      );
      assert.deepEqual(
        [newest.width, newest.height],
        [Math.round(rect.width * scale), Math.round(rect.height * scale)],
      );
      assert.deepEqual([overlay.x, overlay.y], [0, 0], 'the overlay lies over the whole screen');

      const stored = readPicture(newest.abs_path);
      assert.deepEqual(placeOf(stored.at(0, 0)), [rect.x, rect.y], 'its top left corner is where the drag began');
      assert.deepEqual(
        placeOf(stored.at(stored.width - 1, stored.height - 1)),
        [rect.x + rect.width - 1, rect.y + rect.height - 1],
        'its bottom right corner is where the drag ended',
      );
      const differ = comparePixels(stored, { x: 0, y: 0, width: stored.width, height: stored.height }, before, {
        dx: rect.x,
        dy: rect.y,
      });
      assert.equal(differ.count, 0, "every pixel is the screen's at that place: " + JSON.stringify(differ.first));
    } finally {
      spawnSync('display', ['-window', 'root', 'xc:black']);
    }
    await app.expectClean();
  });

  test('without a compositing manager the overlay shows the screen as the selection began, dimmed, without a trail, and the region is cut from that picture', async () => {
    // openbox alone runs on this display: a see-through window by itself
    // shows black here.
    for (const label of ['help', 'settings']) {
      await app.switchTo(label);
      await app.invoke('plugin:window|close', {});
    }
    await waitFor(() => !windowGeometry('velmora ヘルプ') && !windowGeometry('velmora 設定'), {
      message: 'the side windows hidden',
    });
    const screen = readScreen();
    const places = join(app.root, 'places.png');
    const other = join(app.root, 'other.png');
    writeFileSync(places, placePng(screen.width, screen.height));
    writeFileSync(other, seededPng(screen.width, screen.height, 5));
    spawnSync('display', ['-window', 'root', places]);
    try {
      await app.switchTo('main');
      const area = freeRectangle(screen, [windowGeometry('velmora')], 340, 440);
      assert.ok(area, 'a place of 340 x 440 beside the library window');
      const before = await waitFor(
        () => {
          const now = readScreen();
          return placeOf(now.at(area.x, area.y)).join() === [area.x, area.y].join() && now;
        },
        { message: 'the picture on the screen' },
      );

      const rows = (await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' })).length;
      await app.invoke('begin_region_capture', {});
      await app.switchTo('overlay-0');
      await waitFor(() => app.exec('return document.visibilityState === "visible"'), { message: 'the overlay shown' });
      // The layers' colours as the page's style resolves them for its theme.
      const colour = (id) =>
        app.exec('return getComputedStyle(document.getElementById(arguments[0])).backgroundColor', id);
      const dim = rgba(await colour('dim'));
      const fill = rgba(await colour('sel'));
      // What the screen moves on to from now is not what the overlay shows
      // nor what is stored.
      spawnSync('display', ['-window', 'root', other]);

      const inside = (a, b, margin) => ({
        x: Math.min(a[0], b[0]) + margin,
        y: Math.min(a[1], b[1]) + margin,
        width: Math.abs(b[0] - a[0]) - 2 * margin,
        height: Math.abs(b[1] - a[1]) - 2 * margin,
      });
      const within = (r, x, y) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      // Every 7th pixel of the area, as `expect(x, y, pixel before)` says it
      // must look; null from `expect` skips the point. Returns the faults.
      const faults = (shot, expect) => {
        const found = [];
        for (let y = area.y; y < area.y + area.height; y += 7)
          for (let x = area.x; x < area.x + area.width; x += 7) {
            // The hint at the bottom of the screen has a background of its own.
            if (y > screen.height - 90 && Math.abs(x - screen.width / 2) < 300) continue;
            const want = expect(x, y, before.at(x, y));
            if (!want) continue;
            const got = shot.at(x, y);
            if (got.some((v, k) => Math.abs(v - want[k]) > 4)) found.push([x, y, got, want.map(Math.round)]);
          }
        return found;
      };
      const settle = (expect, what) =>
        waitFor(
          () => {
            const shot = readScreen();
            return faults(shot, expect).length === 0 && shot;
          },
          { message: what, timeout: 15000 },
        ).catch((e) => {
          const shot = readScreen();
          writeFileSync(join(app.root, 'overlay-fault.ppm'), ppm(shot));
          throw new Error(`${e.message}: ${JSON.stringify(faults(shot, expect).slice(0, 5))}`);
        });

      await settle((x, y, p) => over(p, dim), 'the screen under the overlay, dimmed once');

      const start = [area.x + 30, area.y + 50];
      const far = [area.x + 320, area.y + 420];
      const near = [area.x + 170, area.y + 240];
      // Dimmed twice outside the box, once and lit by the fill inside; the
      // box's edge and its size label are left out.
      const drawn = (corner) => (x, y, p) => {
        const box = inside(start, corner, -6);
        const label = { x: start[0] - 6, y: start[1] - 30, width: 120, height: 32 };
        if (within(label, x, y)) return null;
        if (within(inside(start, corner, 6), x, y)) return over(over(p, dim), fill);
        return within(box, x, y) ? null : over(over(p, dim), dim);
      };
      spawnSync('xdotool', ['mousemove', String(start[0]), String(start[1]), 'mousedown', '1']);
      for (const [x, y] of [[start[0] + 100, start[1] + 60], [far[0] - 50, far[1] - 40], far])
        spawnSync('xdotool', ['mousemove', String(x), String(y)]);
      await settle(drawn(far), 'the box dragged out to its far corner');
      for (const [x, y] of [[far[0] - 100, far[1] - 80], [near[0] + 40, near[1] + 30], near])
        spawnSync('xdotool', ['mousemove', String(x), String(y)]);
      // Where the larger box was, nothing of it is left.
      const shot = await settle(drawn(near), 'the box drawn back to the nearer corner, with no trail');
      writeFileSync(join(app.root, 'overlay-mid-drag.ppm'), ppm(shot));
      spawnSync('xdotool', ['mouseup', '1']);

      await app.switchTo('main');
      const [newest] = await waitFor(
        async () => {
          const list = await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
          return list.length > rows && list;
        },
        { message: 'the region capture', timeout: 20000 },
      );
      const rect = { x: start[0], y: start[1], width: near[0] - start[0], height: near[1] - start[1] };
      assert.deepEqual([newest.width, newest.height], [rect.width, rect.height]);
      const stored = readPicture(newest.abs_path);
      const differ = comparePixels(stored, { x: 0, y: 0, width: stored.width, height: stored.height }, before, {
        dx: rect.x,
        dy: rect.y,
      });
      assert.equal(differ.count, 0, 'every pixel is the one the overlay showed: ' + JSON.stringify(differ.first));
    } finally {
      spawnSync('display', ['-window', 'root', 'xc:black']);
    }
    await app.expectClean();
  });
});

// The channels of a CSS colour "rgba(r, g, b, a)" (or "rgb(...)") as numbers.
function rgba(text) {
  const m = /rgba?\(([^)]*)\)/.exec(text);
  assert.ok(m, `a colour: ${text}`);
  const [r, g, b, a = 1] = m[1].split(',').map(Number);
  return [r, g, b, a];
}

// A pixel under a layer of colour [r, g, b, a].
function over(pixel, [r, g, b, a]) {
  return pixel.map((v, k) => v * (1 - a) + [r, g, b][k] * a);
}

// A picture read back (readScreen) as a binary PPM, to look at.
function ppm(picture) {
  return Buffer.concat([Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`), picture.rgb]);
}

// The top left corner (on a 20-pixel grid) of a `width` x `height` place of
// the screen that no window in `windows` covers (with a few pixels of room
// for a shadow); null when there is none.
function freeRectangle(screen, windows, width, height) {
  const margin = 8;
  const clear = (x, y) =>
    windows.every(
      (w) =>
        x + width <= w.x - margin ||
        x >= w.x + w.width + margin ||
        y + height <= w.y - margin ||
        y >= w.y + w.height + margin,
    );
  for (let y = 20; y + height < screen.height - 20; y += 20)
    for (let x = 20; x + width < screen.width - 20; x += 20) if (clear(x, y)) return { x, y, width, height };
  return null;
}

// The settings, help and overlay windows of the real program in WebKitGTK:
// a setting saved, theme and language across every window (each window
// fetching the translation table of the language it shows, and no other), the
// help's navigation and exactly the section the program asks for, and a region
// dragged on the overlay becoming a capture of that rectangle of the screen,
// pixel for pixel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { By } from 'selenium-webdriver';

import {
  comparePixels, mouseDrag, placeOf, placePng, readPicture, readScreen, startProgram, waitFor, windowGeometry,
} from './webkit.support.mjs';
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
    const link = document.querySelector('link[rel="modulepreload"][href*="/assets/i18n-"]');
    import(link.href).then((m) => done(Object.keys(m.TRANSLATIONS).sort()), (e) => done('not imported: ' + e));`);
}

describe('settings, help and overlay windows in WebKitGTK', () => {
  test('theme and language reach every window; Save stores the setting', async () => {
    const { driver } = app;
    await app.switchTo('main');
    await app.invoke('open_settings', {});
    await app.switchTo('settings');
    await waitFor(() => app.exec('return document.getElementById("language").options.length > 1'), { message: 'the form' });

    await driver.findElement(By.css('#theme-light')).click();
    for (const label of ['main', 'help', 'settings'])
      await waitFor(() => inView(label, 'return document.documentElement.dataset.theme === "light"'), { message: `light theme in ${label}` });

    // In English no view has fetched a table: English came with the page.
    for (const label of ['main', 'help', 'overlay-0', 'settings'])
      assert.deepEqual(await tablesIn(label), ['en'], `tables held by ${label} in English`);

    await app.switchTo('settings');
    await app.exec('const s = document.getElementById("language"); s.value = "de"; s.dispatchEvent(new Event("change", { bubbles: true }));');
    for (const label of ['main', 'help', 'overlay-0', 'settings']) {
      await waitFor(() => inView(label, 'return document.documentElement.lang === "de"'), { message: `German in ${label}` });
      assert.deepEqual(await tablesIn(label), ['de', 'en'], `tables held by ${label} after the change to German`);
    }
    await app.switchTo('help');
    assert.equal(await app.exec('return document.querySelector(".help-nav .nav-item[data-target=\'shortcuts\']").textContent.trim()'), de['help.nav.shortcuts']);

    await app.switchTo('settings');
    await app.exec('const t = document.getElementById("trash_retention_days"); t.value = "30"; t.dispatchEvent(new Event("input", { bubbles: true }));');
    await driver.findElement(By.css('#save')).click();
    await waitFor(async () => {
      const s = await app.invoke('get_settings', {});
      return s.language === 'de' && Number(s.trash_retention_days) === 30;
    }, { message: 'the saved settings' });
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
      await waitFor(() => inView('main', 'return document.documentElement.lang === "uk"'), { message: 'Ukrainian after the change' });
      assert.equal(await app.exec(shot), uk['topbar.captureRegion']);
      assert.deepEqual(await tablesIn('main'), ['en', 'ja', 'uk']);
      await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'ja' });
      await waitFor(() => inView('main', 'return document.documentElement.lang === "ja"'), { message: 'Japanese again' });
      assert.equal(await app.exec(shot), ja['topbar.captureRegion']);

      // The shared chunk the program serves carries English and no other table.
      const shared = await app.driver.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        fetch(document.querySelector('link[rel="modulepreload"][href*="/assets/i18n-"]').href)
          .then((r) => r.text()).then(done, (e) => done('not fetched: ' + e));`);
      assert.ok(shared.includes(en['topbar.captureRegion']), 'English in the shared chunk');
      for (const [code, table] of [['ja', ja], ['de', de], ['uk', uk]])
        assert.ok(!shared.includes(table['topbar.captureRegion']), `no ${code} text in the shared chunk`);
    } finally {
      await app.invoke('save_settings', { s: stored });
    }
    await app.expectClean();
  });

  test('where the view cannot blur (no compositing here, as without direct rendering) the bars over the content are opaque', async () => {
    for (const [label, selector] of [['main', '.topbar'], ['settings', '.footer']]) {
      await app.switchTo(label);
      assert.equal(await app.exec('return window.__velmoraShell.backdropBlur'), false, label);
      const background = await app.exec(`return getComputedStyle(document.querySelector(arguments[0])).backgroundColor`, selector);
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
    const shown = () => app.exec(`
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
    const [asked] = await waitFor(() => app.exec('return window.__askedSections.length > 0 && window.__askedSections'), {
      message: 'the section the program asks for',
    });
    // The section that names the OCR language packages.
    assert.equal(asked, 'faq');
    await waitFor(async () => (await shown()).active === asked, { message: `the ${asked} section` });
    assert.deepEqual(await shown(), { active: asked, shown: [asked], link: asked }, 'that section alone, and its link marked');
    assert.match(await app.exec('return document.getElementById(arguments[0]).textContent', asked), /tesseract-ocr-jpn/);
    await app.expectClean();
  });

  test('a drag on the overlay stores a capture of exactly that rectangle, at that place on the screen', async () => {
    // Nothing but the library window and a picture on the screen, whose
    // every pixel names its place.
    for (const label of ['help', 'settings']) {
      await app.switchTo(label);
      await app.invoke('plugin:window|close', {});
    }
    await waitFor(() => !windowGeometry('velmora ヘルプ') && !windowGeometry('velmora 設定'), { message: 'the side windows hidden' });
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
      const before = await waitFor(() => {
        const now = readScreen();
        return placeOf(now.at(rect.x, rect.y)).join() === [rect.x, rect.y].join() && now;
      }, { message: 'the picture on the screen' });

      const rows = (await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' })).length;
      await app.invoke('begin_region_capture', {});
      await app.switchTo('overlay-0');
      await waitFor(() => app.exec('return document.visibilityState === "visible"'), { message: 'the overlay shown' });
      const overlay = await waitFor(() => windowGeometry('velmora — 範囲選択'), { message: 'the overlay window' });
      await mouseDrag([rect.x, rect.y], [rect.x + rect.width, rect.y + rect.height]);
      await app.switchTo('main');
      const [newest] = await waitFor(async () => {
        const list = await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
        return list.length > rows && list;
      }, { message: 'the region capture', timeout: 20000 });
      assert.deepEqual([newest.width, newest.height], [Math.round(rect.width * scale), Math.round(rect.height * scale)]);
      assert.deepEqual([overlay.x, overlay.y], [0, 0], 'the overlay lies over the whole screen');

      const stored = readPicture(newest.abs_path);
      assert.deepEqual(placeOf(stored.at(0, 0)), [rect.x, rect.y], 'its top left corner is where the drag began');
      assert.deepEqual(placeOf(stored.at(stored.width - 1, stored.height - 1)), [rect.x + rect.width - 1, rect.y + rect.height - 1],
        'its bottom right corner is where the drag ended');
      const differ = comparePixels(stored, { x: 0, y: 0, width: stored.width, height: stored.height }, before, { dx: rect.x, dy: rect.y });
      assert.equal(differ.count, 0, 'every pixel is the screen\'s at that place: ' + JSON.stringify(differ.first));
    } finally {
      spawnSync('display', ['-window', 'root', 'xc:black']);
    }
    await app.expectClean();
  });
});

// The top left corner (on a 20-pixel grid) of a `width` x `height` place of
// the screen that no window in `windows` covers (with a few pixels of room
// for a shadow); null when there is none.
function freeRectangle(screen, windows, width, height) {
  const margin = 8;
  const clear = (x, y) => windows.every((w) =>
    x + width <= w.x - margin || x >= w.x + w.width + margin || y + height <= w.y - margin || y >= w.y + w.height + margin);
  for (let y = 20; y + height < screen.height - 20; y += 20)
    for (let x = 20; x + width < screen.width - 20; x += 20) if (clear(x, y)) return { x, y, width, height };
  return null;
}

// The settings, help and overlay windows of the real program in WebKitGTK:
// a setting saved, theme and language across every window (each window
// fetching the translation table of the language it shows, and no other), the help's
// navigation and the section the program asks for, and a region dragged on
// the overlay becoming a capture of that rectangle.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { By } from 'selenium-webdriver';

import { mouseDrag, startProgram, waitFor, windowGeometry } from './webkit.support.mjs';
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
    app.expectClean();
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
    app.expectClean();
  });

  test('the help navigates between its sections and follows the section the program asks for', async () => {
    const { driver } = app;
    await app.switchTo('main');
    await app.invoke('open_help', {});
    await app.switchTo('help');
    const active = () => app.exec('return document.querySelector(".help-main .page.active")?.id');
    await driver.findElement(By.css('.help-nav .nav-item[data-target="shortcuts"]')).click();
    await waitFor(async () => (await active()) === 'shortcuts', { message: 'the shortcuts section' });
    await app.switchTo('main');
    await app.invoke('open_language_settings', {});
    await app.switchTo('help');
    await waitFor(async () => (await active()) !== 'shortcuts', { message: 'the section the program asked for' });
    assert.ok(await active());
    app.expectClean();
  });

  test('a drag on the overlay stores a capture of exactly that rectangle', async () => {
    await app.switchTo('main');
    const before = (await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' })).length;
    await app.invoke('begin_region_capture', {});
    await app.switchTo('overlay-0');
    await waitFor(() => app.exec('return document.visibilityState === "visible"'), { message: 'the overlay shown' });
    const scale = await app.exec('return window.devicePixelRatio');
    const overlay = await waitFor(() => windowGeometry('velmora — 範囲選択'), { message: 'the overlay window' });
    // The page's viewport is the overlay window: (100, 120) to (500, 420) in it.
    await mouseDrag([overlay.x + 100, overlay.y + 120], [overlay.x + 500, overlay.y + 420]);
    await app.switchTo('main');
    const [newest] = await waitFor(async () => {
      const rows = await app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
      return rows.length > before && rows;
    }, { message: 'the region capture', timeout: 20000 });
    assert.deepEqual([newest.width, newest.height], [Math.round(400 * scale), Math.round(300 * scale)]);
    app.expectClean();
  });
});

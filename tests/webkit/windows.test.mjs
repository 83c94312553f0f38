// The settings, help and overlay windows of the real program in WebKitGTK:
// a setting saved, theme and language across every window, the help's
// navigation and the section the program asks for, and a region dragged on
// the overlay becoming a capture of that rectangle.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { By } from 'selenium-webdriver';

import { mouseDrag, startProgram, waitFor, windowGeometry } from './webkit.support.mjs';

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

    await app.switchTo('settings');
    await app.exec('const s = document.getElementById("language"); s.value = "de"; s.dispatchEvent(new Event("change", { bubbles: true }));');
    for (const label of ['main', 'help', 'overlay-0', 'settings'])
      await waitFor(() => inView(label, 'return document.documentElement.lang === "de"'), { message: `German in ${label}` });

    await app.switchTo('settings');
    await app.exec('const t = document.getElementById("trash_retention_days"); t.value = "30"; t.dispatchEvent(new Event("input", { bubbles: true }));');
    await driver.findElement(By.css('#save')).click();
    await waitFor(async () => {
      const s = await app.invoke('get_settings', {});
      return s.language === 'de' && Number(s.trash_retention_days) === 30;
    }, { message: 'the saved settings' });
    await app.expectClean();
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
    await app.expectClean();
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
    await app.expectClean();
  });
});

// What a new user meets in the real program (WebKitGTK): a save that stores every
// field but a hotkey it cannot take and says so beside that field, the note of the
// hotkey that works instead of a stored one, OCR languages without data named,
// keys in the viewer that never scroll the grid behind it, and the pages laid out
// whole at the default size in languages of long words and of CJK scripts.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { By, Key } from 'selenium-webdriver';

import { startProgram, waitFor } from './webkit.support.mjs';

let app;

before(async () => {
  app = await startProgram();
  await app.importPictures(110, { width: 160, height: 100 });
});
after(async () => {
  await app?.stop();
});

// Pictures of each page to look at, when a folder is given for them.
function shot(name) {
  const dir = process.env.VELMORA_SHOT_DIR;
  if (!dir) return;
  mkdirSync(dir, { recursive: true });
  app.screenshot(join(dir, `${name}.png`));
}

async function showLanguage(code) {
  await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: code });
  await waitFor(() => app.exec('return document.documentElement.lang === arguments[0]', code), {
    message: `the page in ${code}`,
  });
}

// The settings page's own selector: the page and every other window switch.
async function chooseLanguage(code) {
  await app.exec(
    'const s = document.getElementById("language"); s.value = arguments[0]; s.dispatchEvent(new Event("change"));',
    code,
  );
  await waitFor(() => app.exec('return document.documentElement.lang === arguments[0]', code), {
    message: `the settings page in ${code}`,
  });
}

async function openSettings() {
  await app.invoke('open_settings', {});
  await app.switchTo('settings');
  await app.driver.navigate().refresh();
  await waitFor(
    () =>
      app.exec(
        'return !document.getElementById("settings-content").hidden && document.getElementById("region_hotkey").value !== ""',
      ),
    {
      message: 'the settings form',
    },
  );
}

const noteOf = (field) =>
  app.exec('const n = document.getElementById(arguments[0] + "-note"); return n.hidden ? null : n.textContent;', field);

async function setField(id, value) {
  await app.exec('const f = document.getElementById(arguments[0]); f.value = arguments[1];', id, value);
}

describe('outcomes a new user meets', () => {
  test('a save stores every field but a refused hotkey, and says beside that field why', async () => {
    await openSettings();
    await setField('region_hotkey', 'Ctrl+Foo');
    await setField('excluded_apps', 'KeePassXC');
    await setField('ocr_langs', 'de-DE,en-US');
    await app.exec('document.getElementById("close_to_tray").checked = false;');
    await app.driver.findElement(By.css('#save')).click();
    await waitFor(() => noteOf('region_hotkey'), { message: 'the refusal beside the field' });
    assert.match(await noteOf('region_hotkey'), /“Ctrl\+Foo” is not a hotkey/);
    assert.equal(await noteOf('search_hotkey'), null, 'the other hotkey is not marked');
    assert.match(await noteOf('ocr_langs'), /de-DE/, 'the language without data is named');
    assert.doesNotMatch(await noteOf('ocr_langs'), /en-US/);
    assert.equal(
      await app.exec('return document.getElementById("status").textContent'),
      'Saved, except what is marked above.',
    );
    assert.equal(await app.exec('return document.getElementById("region_hotkey").value'), 'Ctrl+Foo', 'kept as typed');
    const stored = await app.invoke('get_settings', {});
    assert.equal(stored.region_hotkey, 'CmdOrCtrl+Shift+2', 'the refused one keeps the stored text');
    assert.equal(stored.excluded_apps, 'KeePassXC');
    assert.equal(stored.ocr_langs, 'de-DE,en-US');
    assert.equal(stored.close_to_tray, false);
    // Built again in the page's language.
    await chooseLanguage('de');
    assert.match(await noteOf('region_hotkey'), /„Ctrl\+Foo“ ist kein Tastenkürzel/);
    assert.match(await noteOf('ocr_langs'), /Erkennungsdaten/);
    await chooseLanguage('en');
    await app.invoke('save_settings', { s: { ...stored, close_to_tray: true, ocr_langs: 'ja-JP,en-US' } });
    await app.expectClean();
  });

  test('the settings page names the hotkey that works instead of a stored one', async () => {
    // Stored by hand: the start registered the default in its place.
    app.query("UPDATE settings SET value = 'Ctrl+Foo' WHERE key = 'region_hotkey'");
    try {
      await openSettings();
      await waitFor(() => noteOf('region_hotkey'), { message: 'the note' });
      assert.equal(
        await noteOf('region_hotkey'),
        '“Ctrl+Foo” could not be registered at start; Ctrl+Shift+2 is active instead.',
      );
      assert.equal(await noteOf('search_hotkey'), null);
    } finally {
      app.query("UPDATE settings SET value = 'CmdOrCtrl+Shift+2' WHERE key = 'region_hotkey'");
    }
  });

  test('a save that purges trashed captures brings the trash count of the library window up to date', async () => {
    await app.switchTo('main');
    await app.driver.navigate().refresh();
    const [oldest] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'asc' });
    await app.invoke('delete_capture', { id: oldest.id });
    // Trashed long ago: a retention of one day purges it.
    app.query(`UPDATE captures SET deleted_at = 1000 WHERE id = ${oldest.id}`);
    await app.driver.navigate().refresh();
    await waitFor(() => app.exec('return document.getElementById("trash-toggle").textContent === "Trash (1)"'), {
      message: 'the trash count',
    });
    await openSettings();
    await setField('trash_retention_days', '1');
    await app.driver.findElement(By.css('#save')).click();
    await waitFor(() => app.exec('return /1/.test(document.getElementById("status").textContent)'), {
      message: 'the purge told',
    });
    await app.switchTo('main');
    await waitFor(() => app.exec('return document.getElementById("trash-toggle").textContent === "Trash"'), {
      message: 'the trash count after the purge',
    });
    const stored = await app.invoke('get_settings', {});
    await app.invoke('save_settings', { s: { ...stored, trash_retention_days: 0 } });
  });

  test('an import names the files it could not add, in the library window and in the settings', async () => {
    await app.switchTo('main');
    await app.driver.navigate().refresh();
    await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length > 0'), {
      message: 'the library shown',
    });
    const bad = join(app.root, 'not-a-picture.png');
    writeFileSync(bad, 'plain text, no image');
    await app.invoke('import_paths', { paths: [bad] });
    await waitFor(
      () =>
        app.exec(
          'return /^Not imported: not-a-picture\\.png \\(.+\\)$/.test(document.getElementById("toast").textContent)',
        ),
      { message: 'the notice naming the file' },
    );
    await app.switchTo('settings');
    await waitFor(
      () =>
        app.exec(
          'const l = document.getElementById("import-failures"); return !l.hidden && l.textContent.startsWith("not-a-picture.png — ");',
        ),
      { message: 'the list in the settings' },
    );
  });

  test('the close button says that closing quits where no tray shows the icon', async () => {
    await app.switchTo('main');
    await app.driver.navigate().refresh();
    // No notification area runs on the test display: closing ends the program.
    assert.equal(await app.invoke('close_action', {}), 'quit');
    await waitFor(() => app.exec('return document.getElementById("tb-close").title === "Close (quits velmora)"'), {
      message: 'the tooltip',
    });
  });

  test('keys in the viewer scroll the viewer, never the grid behind it', async () => {
    const { driver } = app;
    await app.switchTo('main');
    await driver.navigate().refresh();
    await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length === 100'), {
      message: 'the first page',
    });
    await driver.findElement(By.css('#grid .card')).click();
    await waitFor(() => app.exec('return !document.getElementById("viewer").hidden'), { message: 'the viewer' });
    // A click on the picture takes the focus from every control.
    await driver.findElement(By.css('#viewer-img')).click();
    for (const key of [Key.PAGE_DOWN, Key.SPACE, Key.ARROW_DOWN, Key.END]) {
      await driver.actions().sendKeys(key).perform();
    }
    // Two frames later a scroll would have begun.
    const after = await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      requestAnimationFrame(() => requestAnimationFrame(() =>
        done({ y: scrollY, cards: document.querySelectorAll('#grid .card').length, open: !document.getElementById('viewer').hidden })));`);
    assert.deepEqual(after, { y: 0, cards: 100, open: true });
    // Closed, the same key scrolls the grid: the keys above did reach the page.
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await waitFor(() => app.exec('return document.getElementById("viewer").hidden'), { message: 'the viewer closed' });
    await app.exec('document.activeElement.blur()');
    await driver.actions().sendKeys(Key.PAGE_DOWN).perform();
    await waitFor(() => app.exec('return scrollY > 0'), { message: 'the grid scrolled' });
    await app.expectClean();
  });

  // The search field keeps room at its end for its clear button.
  const CLEAR_BUTTON = 24;
  const ALL_LANGUAGES = [
    'en',
    'ja',
    'zh-CN',
    'zh-TW',
    'ko',
    'de',
    'fr',
    'es',
    'pt-BR',
    'ru',
    'pl',
    'tr',
    'vi',
    'id',
    'it',
    'nl',
    'uk',
  ];

  test('in every language at the default size the top bar takes one row and its search box shows its whole placeholder', async () => {
    await app.switchTo('main');
    const wrong = [];
    for (const code of ALL_LANGUAGES) {
      await showLanguage(code);
      const bar = await app.exec(
        `const q = document.getElementById('q');
        const style = getComputedStyle(q);
        const ctx = document.createElement('canvas').getContext('2d');
        ctx.font = style.font;
        const room = q.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - arguments[0];
        const rows = new Set([...document.querySelector('.topbar').children].filter((c) => c.offsetParent !== null).map((c) => c.offsetTop)).size;
        return { size: [innerWidth, innerHeight], placeholder: ctx.measureText(q.placeholder).width <= room, rows };`,
        CLEAR_BUTTON,
      );
      const whole = bar.placeholder && bar.rows === 1 && bar.size[0] === 1100 && bar.size[1] === 760;
      if (!whole) wrong.push(`${code}: ${JSON.stringify(bar)}`);
      if (['de', 'ru', 'ko', 'ja'].includes(code)) shot(`main-${code}`);
    }
    assert.deepEqual(wrong, []);
    await showLanguage('en');
  });

  for (const code of ['de', 'ru', 'ko', 'ja']) {
    test(`the settings page in ${code} shows whole hotkeys, keeps Korean words whole and writes numbers in the language`, async () => {
      await openSettings();
      await chooseLanguage(code);
      const settings = await app.exec(`
        const cut = [];
        for (const id of ['region_hotkey', 'search_hotkey']) {
          const f = document.getElementById(id);
          f.value = 'CommandOrControl+Shift+F';
          if (f.scrollWidth > f.clientWidth) cut.push(id);
        }
        const hint = getComputedStyle(document.querySelector('.hint'));
        return { cut, keepAll: hint.wordBreak === 'keep-all', rate: document.getElementById('stat-rate').textContent };`);
      const rate = new Intl.NumberFormat(code, { style: 'percent', minimumFractionDigits: 1 }).format(0);
      assert.deepEqual(settings, { cut: [], keepAll: code === 'ko', rate });
      shot(`settings-${code}`);
      await chooseLanguage('en');
    });
  }
});

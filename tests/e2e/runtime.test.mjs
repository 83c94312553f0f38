// The shared page runtime in a real browser against the page host: the
// translation runtime, languages, themes, the command wrapper and the shell
// interface, the shell page script's drag regions, and that no page breaks
// its content security policy.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { chunkUrl, launchBrowser, mixedLibrary, openPage, startHost, waitFor } from './harness.mjs';
import de from '../../web/shared/i18n/de.js';
import ja from '../../web/shared/i18n/ja.js';
import { LOADERS } from '../../web/shared/i18n/index.js';

// Runs `fn(m, arg)` in the page with the shared page chunk `m` (the same
// module instance the page itself uses). The function goes over the
// debugging protocol, which the page's policy (no eval) does not govern.
async function withChunk(page, fn, arg) {
  const url = await chunkUrl(page, 'i18n');
  await page.evaluate(async (url) => {
    if (!window.__chunk) window.__chunk = await import(url);
  }, url);
  return page.evaluate(`(${fn.toString()})(window.__chunk, ${JSON.stringify(arg ?? null)})`);
}

let host;
let browser;

before(async () => {
  // Every capture has its thumbnail here: a missing one is fetched (404) before
  // the back end makes it, which the clean-page checks below would count.
  host = await startHost({ seed: mixedLibrary().filter((c) => c.thumbnail !== false) });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

describe('every page', () => {
  for (const [page, label] of [
    ['index.html', 'main'],
    ['overlay.html', 'overlay-0'],
    ['settings.html', 'settings'],
    ['help.html', 'help'],
  ]) {
    test(`${page} loads its modules under the policy with no violation or console error`, async () => {
      const view = await openPage(browser, host, page, { label });
      try {
        await waitFor(() => view.page.evaluate(() => document.documentElement.hasAttribute('data-theme')), {
          message: 'the theme to be applied',
        });
        // Give the page's own start-up requests time to answer.
        await view.page.waitForTimeout(300);
        await view.expectClean();
      } finally {
        await view.close();
      }
    });
  }
});

describe('translation runtime', () => {
  let view;
  before(async () => {
    view = await openPage(browser, host, 'help.html');
    await withChunk(view.page, async (m) => {
      await m.loadLanguage('ja');
      Object.assign(m.TRANSLATIONS.en, {
        'test.selected': '{n} selected',
        'test.two': '{a} and {b}',
        'test.empty': '',
        'test.onlyEnglish': 'English only',
        'test.proto': '{constructor} {toString} {n}',
        'test.braces': '{} {{n}} { n }',
        'test.markup': '<b>bold</b> {"mcpServers": {"velmora": {}}}',
        'test.text': 'Plain <i>not markup</i>',
        'test.aria': 'Accessible name',
      });
      Object.assign(m.TRANSLATIONS.ja, { 'test.selected': '{n} 件選択', 'test.empty': '' });
    });
  });
  after(() => view.close());

  test('translate fills placeholders once, from own values only', async () => {
    const cases = [
      ['count', 'test.selected', { n: 3 }, '3 selected'],
      ['no params keeps the placeholder', 'test.selected', undefined, '{n} selected'],
      ['a missing value keeps its placeholder', 'test.two', { a: 'x' }, 'x and {b}'],
      ['a value with braces is not expanded again', 'test.two', { a: '{b}', b: 'B' }, '{b} and B'],
      ['a value that is a placeholder of itself', 'test.selected', { n: '{n}' }, '{n} selected'],
      ['a number in decimal', 'test.selected', { n: 1.5 }, '1.5 selected'],
      ['prototype names are not values', 'test.proto', { n: 1 }, '{constructor} {toString} 1'],
      ['brace forms that are no placeholder', 'test.braces', { n: 2 }, '{} {2} { n }'],
      ['an empty entry counts as present', 'test.empty', undefined, ''],
      ['a key no table holds is shown as the key', 'no.such.key', undefined, 'no.such.key'],
      ['constructor is no key', 'constructor', undefined, 'constructor'],
      ['__proto__ is no key', '__proto__', undefined, '__proto__'],
      ['toString is no key', 'toString', undefined, 'toString'],
      ['hasOwnProperty is no key', 'hasOwnProperty', { n: 1 }, 'hasOwnProperty'],
    ];
    const got = await withChunk(
      view.page,
      (m, cases) => {
        m.setLanguage('en');
        return cases.map(([, key, params]) => m.translate(key, params));
      },
      cases,
    );
    cases.forEach(([name, , , want], i) => assert.equal(got[i], want, name));
  });

  test('the current language falls back to English, then to the key', async () => {
    const got = await withChunk(view.page, (m) => {
      m.setLanguage('ja');
      const out = [
        m.translate('test.selected', { n: 2 }),
        m.translate('test.onlyEnglish'),
        m.translate('test.empty'),
        m.translate('nothing.anywhere'),
        document.documentElement.lang,
      ];
      m.setLanguage('en');
      return out;
    });
    assert.deepEqual(got, ['2 件選択', 'English only', '', 'nothing.anywhere', 'ja']);
  });

  test('a language code without a table, or a prototype name, makes the page English', async () => {
    for (const code of ['fr-FR', 'EN', '', 'constructor', '__proto__', 'toString', null, 42]) {
      const got = await withChunk(
        view.page,
        (m, code) => {
          m.setLanguage('ja');
          m.setLanguage(code);
          return [m.currentLanguage(), document.documentElement.lang];
        },
        code,
      );
      assert.deepEqual(got, ['en', 'en'], `code ${JSON.stringify(code)}`);
    }
  });

  test('initLanguage takes the getter answer, and English when it fails', async () => {
    const got = await withChunk(view.page, async (m) => {
      const out = [];
      await m.initLanguage(() => Promise.resolve('ja'));
      out.push(document.documentElement.lang);
      await m.initLanguage(() => Promise.reject('database is locked'));
      out.push(document.documentElement.lang);
      await m.initLanguage(() => Promise.resolve('fr-FR'));
      out.push(document.documentElement.lang);
      return out;
    });
    assert.deepEqual(got, ['ja', 'en', 'en']);
  });

  test('applyTranslations sets texts, markup, placeholders, titles and accessible names', async () => {
    const got = await withChunk(view.page, (m) => {
      m.setLanguage('en');
      const box = document.createElement('div');
      box.innerHTML = `
        <button id="t1" data-i18n="test.selected" data-i18n-aria="test.aria"><span>old child</span></button>
        <p id="t2" data-i18n-html="test.markup">x</p>
        <p id="t3" data-i18n="test.text">x</p>
        <input id="t4" data-i18n-placeholder="test.onlyEnglish" data-i18n-title="test.aria">
        <p id="t5" data-i18n="">kept</p>
        <p id="t6" data-i18n="constructor">x</p>`;
      document.body.append(box);
      m.applyTranslations(box);
      const $ = (id) => box.querySelector('#' + id);
      const out = {
        t1text: $('t1').textContent,
        t1children: $('t1').children.length,
        t1aria: $('t1').getAttribute('aria-label'),
        t2html: $('t2').innerHTML,
        t2bold: $('t2').querySelectorAll('b').length,
        t3text: $('t3').textContent,
        t3markup: $('t3').querySelectorAll('i').length,
        t4placeholder: $('t4').getAttribute('placeholder'),
        t4title: $('t4').getAttribute('title'),
        t5text: $('t5').textContent,
        t6text: $('t6').textContent,
      };
      box.remove();
      return out;
    });
    assert.deepEqual(got, {
      t1text: '{n} selected',
      t1children: 0,
      t1aria: 'Accessible name',
      t2html: '<b>bold</b> {"mcpServers": {"velmora": {}}}',
      t2bold: 1,
      t3text: 'Plain <i>not markup</i>',
      t3markup: 0,
      t4placeholder: 'English only',
      t4title: 'Accessible name',
      t5text: 'kept',
      t6text: 'constructor',
    });
  });

  test('the stored language translates a page at start, and a stored code without a table gives English', async () => {
    const base = await host.command('get_settings');
    try {
      for (const [stored, want] of [
        ['ja', 'ja'],
        ['fr-FR', 'en'],
        ['EN', 'en'],
        ['', 'en'],
      ]) {
        await host.command('save_settings', { s: { ...base, language: stored } });
        const page = await openPage(browser, host, 'help.html');
        try {
          await waitFor(async () => (await host.requests('get_language')).some((r) => r.client !== 'node-main'), {
            message: 'get_language',
          });
          // The stored language's table is fetched after the answer: the
          // page turns to it once that has come, and stays there.
          await waitFor(async () => (await page.page.evaluate(() => document.documentElement.lang)) === want, {
            message: `the page in ${want} for stored ${stored}`,
          });
          await page.page.waitForTimeout(150);
          assert.equal(await page.page.evaluate(() => document.documentElement.lang), want, `stored ${stored}`);
        } finally {
          await page.close();
          await host.clearCalls();
        }
      }
    } finally {
      await host.command('save_settings', { s: base });
    }
  });
});

describe('translation tables on demand', () => {
  // The language of each table chunk /assets/<code>-<hash of 8>.js a page asked for.
  const tableOf = (url) => {
    const m = /\/assets\/(.+)-[\w-]{8}\.js$/.exec(new URL(url).pathname);
    return m && Object.hasOwn(LOADERS, m[1]) ? m[1] : null;
  };
  const shot = (view) => view.page.evaluate(() => document.getElementById('shot').textContent.trim());
  const lang = (view) => view.page.evaluate(() => document.documentElement.lang);

  test('a page fetches the table of the stored language at start, and each other one when it is shown', async () => {
    const base = await host.command('get_settings');
    await host.command('save_settings', { s: { ...base, language: 'ja' } });
    const view = await openPage(browser, host, 'index.html', { goto: false });
    const fetched = [];
    view.page.on('request', (r) => {
      const code = tableOf(r.url());
      if (code) fetched.push(code);
    });
    try {
      await view.goto();
      await waitFor(async () => (await lang(view)) === 'ja', { message: 'Japanese at start' });
      assert.equal(await shot(view), ja['topbar.captureRegion']);
      assert.deepEqual(fetched, ['ja']);

      await host.emit('velmora://language-changed', 'de');
      await waitFor(async () => (await lang(view)) === 'de', { message: 'German after the change' });
      assert.equal(await shot(view), de['topbar.captureRegion']);
      await host.emit('velmora://language-changed', 'ja');
      await waitFor(async () => (await lang(view)) === 'ja', { message: 'Japanese again' });
      assert.equal(await shot(view), ja['topbar.captureRegion']);
      assert.deepEqual(fetched, ['ja', 'de'], 'a table the page has is not fetched again');
      await view.expectClean();
    } finally {
      await view.close();
      await host.command('save_settings', { s: base });
    }
  });

  test('a table that arrives late never undoes a later switch', async () => {
    const view = await openPage(browser, host, 'index.html');
    let release;
    const held = new Promise((r) => {
      release = r;
    });
    let asked = false;
    await view.page.route(
      (url) => tableOf(url.href) === 'ja',
      async (route) => {
        asked = true;
        await held;
        await route.continue();
      },
    );
    try {
      await waitFor(
        async () =>
          (await lang(view)) === 'en' &&
          (await view.page.evaluate(() => document.documentElement.hasAttribute('data-theme'))),
        { message: 'the page' },
      );
      await host.emit('velmora://language-changed', 'ja');
      await waitFor(() => asked, { message: 'the Japanese table asked for' });
      assert.equal(await lang(view), 'en', 'the page keeps its language while the table is on its way');
      await host.emit('velmora://language-changed', 'de');
      await waitFor(async () => (await lang(view)) === 'de', { message: 'German' });
      release();
      // A wait for the same fetch from here ends after the page's own wait for it.
      const url = await chunkUrl(view.page, 'i18n');
      const m = await view.page.evaluateHandle((url) => import(url), url);
      await m.evaluate((m) => m.loadLanguage('ja'));
      assert.equal(await lang(view), 'de');
      assert.equal(await shot(view), de['topbar.captureRegion']);
      await view.expectClean();
    } finally {
      release();
      await view.close();
    }
  });
});

describe('hotkey text', () => {
  test('formatHotkey shows a stored hotkey as a Linux user reads it', async () => {
    const cases = [
      ['the default region hotkey', 'CmdOrCtrl+Shift+2', 'Ctrl+Shift+2'],
      ['the default search hotkey', 'CommandOrControl+Shift+F', 'Ctrl+Shift+F'],
      ['the other portable spellings of Control', 'CommandOrCtrl+CmdOrControl+Control+a', 'Ctrl+Ctrl+Ctrl+A'],
      ['names without case, blanks around parts', ' cmdorctrl + shift + f ', 'Ctrl+Shift+F'],
      ['Ctrl and Alt stay', 'Ctrl+Alt+S', 'Ctrl+Alt+S'],
      ['Option is Alt', 'Option+S', 'Alt+S'],
      ['Cmd, Command, Meta and Super are the Super key', 'Cmd+Command+Meta+Super+1', 'Super+Super+Super+Super+1'],
      ['key and digit codes', 'Shift+KeyQ+Digit7', 'Shift+Q+7'],
      ['function and keypad keys', 'Alt+f12+Numpad3', 'Alt+F12+Num 3'],
      ['named keys', 'Ctrl+PageUp+ArrowDown+Esc+PrintScreen+Minus+Backquote', 'Ctrl+Page Up+Down+Esc+Print+-+`'],
      ['an unknown name stays as written', 'Ctrl+Hyper+Zz', 'Ctrl+Hyper+Zz'],
      ['markup stays text', '<b>x</b>', '<b>x</b>'],
      ['empty', '', ''],
      ['nothing stored', null, ''],
    ];
    const view = await openPage(browser, host, 'help.html');
    try {
      const got = await withChunk(
        view.page,
        (m, inputs) => inputs.map((a) => m.formatHotkey(a)),
        cases.map((c) => c[1]),
      );
      cases.forEach(([name, , want], i) => assert.equal(got[i], want, name));
    } finally {
      await view.close();
    }
  });
});

describe('theme', () => {
  const themeOf = (view) => view.page.evaluate(() => document.documentElement.getAttribute('data-theme'));

  test('theme-changed payloads other than "light" give the dark theme on every page', async () => {
    const main = await openPage(browser, host, 'index.html');
    const help = await openPage(browser, host, 'help.html');
    try {
      await waitFor(
        async () => (await host.state()).subscriptions.filter((s) => s.event === 'velmora://theme-changed').length >= 2,
        {
          message: 'both pages to follow the theme',
        },
      );
      for (const [payload, want] of [
        ['light', 'light'],
        ['Light', 'dark'],
        ['light', 'light'],
        [null, 'dark'],
        ['light', 'light'],
        ['blue', 'dark'],
        ['light', 'light'],
        [{ theme: 'light' }, 'dark'],
      ]) {
        await host.emit('velmora://theme-changed', payload);
        for (const view of [main, help])
          await waitFor(async () => (await themeOf(view)) === want, {
            message: `${view.label} ${JSON.stringify(payload)} -> ${want}`,
          });
      }
    } finally {
      await main.close();
      await help.close();
    }
  });

  test('toggleTheme goes through the back end to every page; a failing set_theme changes nothing', async () => {
    await host.command('set_theme', { theme: 'dark' });
    const main = await openPage(browser, host, 'index.html');
    const help = await openPage(browser, host, 'help.html');
    try {
      await waitFor(
        async () => (await host.state()).subscriptions.filter((s) => s.event === 'velmora://theme-changed').length >= 2,
      );
      await withChunk(help.page, (m) => m.toggleTheme());
      for (const view of [main, help])
        await waitFor(async () => (await themeOf(view)) === 'light', { message: 'light everywhere' });

      await host.fail('set_theme', { error: 'database is locked' });
      await withChunk(help.page, (m) => m.toggleTheme());
      await help.page.waitForTimeout(300);
      assert.equal(await themeOf(main), 'light');
      assert.equal(await themeOf(help), 'light');
      assert.equal(await host.command('get_theme'), 'light');
      await help.expectClean();
    } finally {
      await host.heal('set_theme');
      await host.command('set_theme', { theme: 'dark' });
      await main.close();
      await help.close();
    }
  });

  test('a failing get_theme gives the dark theme and the page still follows changes', async () => {
    await host.command('set_theme', { theme: 'light' });
    await host.fail('get_theme', { error: 'database is locked' });
    const help = await openPage(browser, host, 'help.html');
    try {
      await waitFor(async () => (await themeOf(help)) === 'dark', { message: 'dark after the failure' });
      await waitFor(async () =>
        (await host.state()).subscriptions.some((s) => s.event === 'velmora://theme-changed' && s.window === 'help'),
      );
      await host.emit('velmora://theme-changed', 'light');
      await waitFor(async () => (await themeOf(help)) === 'light', { message: 'light after the change' });
    } finally {
      await host.heal('get_theme');
      await host.command('set_theme', { theme: 'dark' });
      await help.close();
    }
  });
});

describe('command wrapper and shell interface', () => {
  let view;
  before(async () => {
    view = await openPage(browser, host, 'help.html');
  });
  after(() => view.close());

  test('api has the 63 wrappers, each naming a command of the dispatcher', async () => {
    const names = await withChunk(view.page, (m) =>
      Object.keys(m.api).map((k) => k.replace(/[A-Z]/g, (c) => '_' + c.toLowerCase())),
    );
    assert.equal(names.length, 63);
    const { missing } = await host.control('has-commands', { names });
    assert.deepEqual(missing, []);
  });

  test('wrappers send their arguments under the command names, with defaults', async () => {
    await host.clearCalls();
    await withChunk(view.page, async (m) => {
      await m.api.listTrash();
      await m.api.listRecent(100, 0);
      await m.api.search('needle');
      await m.api.search('needle', { favorite: true }, 100, 'asc');
      await m.api.captureRegion(1, 2, 3, 4, 5).catch(() => {});
      await m.api.hitLines(7, 'x');
    });
    const sent = (await host.requests()).filter((r) => r.window === 'help').map((r) => [r.cmd, r.args]);
    const want = [
      ['list_trash', { limit: 200, offset: 0 }],
      ['list_recent', { limit: 100, offset: 0, filters: {}, order: 'desc' }],
      ['search', { query: 'needle', filters: {}, offset: 0, order: 'desc' }],
      ['search', { query: 'needle', filters: { favorite: true }, offset: 100, order: 'asc' }],
      ['capture_region', { monitor: 1, x: 2, y: 3, w: 4, h: 5 }],
      ['hit_lines', { id: 7, query: 'x' }],
    ];
    for (const w of want)
      assert.ok(
        sent.some((s) => JSON.stringify(s) === JSON.stringify(w)),
        JSON.stringify(w),
      );
  });

  test('a failed command rejects with its bare error text', async () => {
    const got = await withChunk(view.page, async (m) => {
      try {
        await m.api.purgeCapture(987654);
        return 'resolved';
      } catch (e) {
        return [typeof e, e, String(e)];
      }
    });
    assert.deepEqual(got, ['string', 'キャプチャが見つかりません', 'キャプチャが見つかりません']);
  });

  test('shell commands are refused for windows outside the grant; program commands still work', async () => {
    for (const [label, allowed] of [
      ['overlay-0', true],
      ['overlay-7', true],
      ['help', true],
      ['about', false],
      ['Main', false],
    ]) {
      const page = await openPage(browser, host, 'help.html', { label });
      try {
        const got = await withChunk(page.page, async (m) => {
          const version = await m.getVersion().then(
            (v) => ['ok', v],
            (e) => ['refused', typeof e],
          );
          const theme = await m.api.getTheme().then(
            (v) => typeof v,
            (e) => 'failed: ' + e,
          );
          const setTitle = await m.invoke('plugin:window|set_title', { label: 'main', value: 'x' }).then(
            () => 'ok',
            () => 'refused',
          );
          const clipboard = await m.invoke('plugin:clipboard-manager|read_text', {}).then(
            () => 'ok',
            () => 'refused',
          );
          return { version, theme, setTitle, clipboard };
        });
        assert.deepEqual(got.version, allowed ? ['ok', '0.3.0'] : ['refused', 'string'], label);
        assert.equal(got.theme, 'string', label);
        assert.equal(got.setTitle, 'refused', label);
        assert.equal(got.clipboard, 'refused', label);
      } finally {
        await page.close();
      }
    }
  });

  test('listen delivers every broadcast, once only the first, and unlisten ends it', async () => {
    const got = await withChunk(view.page, async (m) => {
      const seen = { all: [], first: [] };
      const stop = await m.listen('test://ping', (e) => seen.all.push(e.payload));
      await m.once('test://ping', (e) => seen.first.push(e.payload));
      await m.emit('test://ping', 1);
      await m.emit('test://ping', { n: 2 });
      await new Promise((r) => setTimeout(r, 300));
      await stop();
      await m.emit('test://ping', 3);
      await new Promise((r) => setTimeout(r, 300));
      return seen;
    });
    assert.deepEqual(got, { all: [1, { n: 2 }], first: [1] });
  });

  test('convertFileSrc and the image helpers give same-origin URLs the host serves', async () => {
    const row = host.seeded.rows[0];
    const got = await withChunk(
      view.page,
      async (m, row) => {
        const image = m.imageUrl(row);
        const thumb = m.thumbUrl(row);
        const outside = m.convertFileSrc(row.abs_path.replace(/\/data\/.*/, '/db.sqlite'));
        const status = async (u) => (await fetch(u)).status;
        return {
          sameOrigin: new URL(image).origin === location.origin,
          image: await status(image),
          thumb: await status(thumb),
          type: (await fetch(image)).headers.get('content-type'),
          outside: await status(outside),
        };
      },
      row,
    );
    assert.deepEqual(got, { sameOrigin: true, image: 200, thumb: 200, type: 'image/webp', outside: 403 });
  });
});

describe('shell page script: drag regions', () => {
  test('presses on marked elements move or maximise the window; controls never do', async () => {
    const view = await openPage(browser, host, 'help.html', { label: 'main' });
    try {
      await view.page.evaluate(() => {
        const box = document.createElement('div');
        box.id = 'drag-fixture';
        box.style.cssText = 'position:fixed;left:0;top:0;width:600px;z-index:99999;background:#333';
        box.innerHTML = `
          <div id="plain" data-velmora-drag-region style="height:30px">plain <span id="plain-child">child</span></div>
          <div id="deep" data-velmora-drag-region="deep" style="height:60px">
            <span id="deep-child">child</span>
            <button id="deep-button">b</button>
            <span id="deep-role" role="button">r</span>
            <span id="deep-tab" tabindex="0">t</span>
            <span id="deep-untab" tabindex="-1">u</span>
            <span data-velmora-drag-region="false"><span id="deep-off">off</span></span>
          </div>
          <div id="unmarked" style="height:30px">none</div>`;
        document.body.append(box);
      });
      const cases = [
        ['#plain', 1, 'plugin:window|start_dragging'],
        ['#plain', 2, 'plugin:window|internal_toggle_maximize'],
        ['#plain-child', 1, null],
        ['#deep-child', 1, 'plugin:window|start_dragging'],
        ['#deep-untab', 1, 'plugin:window|start_dragging'],
        ['#deep-button', 1, null],
        ['#deep-role', 1, null],
        ['#deep-tab', 1, null],
        ['#deep-off', 1, null],
        ['#unmarked', 1, null],
      ];
      for (const [selector, clicks, want] of cases) {
        await host.clearCalls();
        await view.page.click(selector, { clickCount: clicks });
        await view.page.waitForTimeout(150);
        const sent = (await host.requests())
          .filter((r) => r.cmd === 'plugin:window|start_dragging' || r.cmd === 'plugin:window|internal_toggle_maximize')
          .map((r) => r.cmd);
        if (want === null) assert.deepEqual(sent, [], `${selector} x${clicks}`);
        else assert.ok(sent.includes(want), `${selector} x${clicks}: ${sent}`);
      }
      await host.clearCalls();
      await view.page.click('#plain', { button: 'right' });
      await view.page.waitForTimeout(150);
      assert.deepEqual((await host.requests('plugin:window|start_dragging')).length, 0, 'right button');
    } finally {
      await view.close();
    }
  });
});

describe('updater and window modules', () => {
  test('check answers null or an update whose install reports its progress in order', async () => {
    const view = await openPage(browser, host, 'settings.html');
    try {
      const url = await chunkUrl(view.page, 'index');
      const run = () =>
        view.page.evaluate(async (url) => {
          const updater = await import(url);
          const update = await updater.check();
          if (!update) return null;
          const events = [];
          const result = await update
            .downloadAndInstall((e) => events.push(e))
            .then(
              (v) => ['ok', v],
              (e) => ['failed', e],
            );
          await new Promise((r) => setTimeout(r, 200));
          return { version: update.version, current: update.currentVersion, result, events };
        }, url);
      await host.setUpdater({ check: null });
      assert.equal(await run(), null);
      await host.setUpdater({ check: { version: '0.4.0', body: 'notes' }, content_length: 30, chunks: [10, 20] });
      assert.deepEqual(await run(), {
        version: '0.4.0',
        current: '0.3.0',
        result: ['ok', null],
        events: [
          { event: 'Started', data: { contentLength: 30 } },
          { event: 'Progress', data: { chunkLength: 10 } },
          { event: 'Progress', data: { chunkLength: 20 } },
          { event: 'Finished' },
        ],
      });
      await host.setUpdater({ check: { version: '0.4.0' }, install_error: 'signature does not verify', chunks: [] });
      const failed = await run();
      assert.deepEqual(failed.result, ['failed', 'signature does not verify']);
    } finally {
      await host.setUpdater({ check: null });
      await view.close();
    }
  });

  test('file drops reach onDragDropEvent of the dropped-on view only', async () => {
    const main = await openPage(browser, host, 'index.html', { label: 'main' });
    try {
      const url = await chunkUrl(main.page, 'window');
      await main.page.evaluate(async (url) => {
        const mod = await import(url);
        window.__drops = [];
        await mod.getCurrentWindow().onDragDropEvent((e) => window.__drops.push(e.payload));
      }, url);
      await host.emit(
        'shell://drag-drop',
        { paths: ['/tmp/elsewhere.png'], position: { x: 0, y: 0 } },
        { kind: 'Webview', label: 'settings' },
      );
      await host.emit(
        'shell://drag-enter',
        { paths: ['/tmp/a.png'], position: { x: 1, y: 2 } },
        { kind: 'Webview', label: 'main' },
      );
      await host.emit(
        'shell://drag-drop',
        { paths: ['/tmp/a.png', '/tmp/b'], position: { x: 3, y: 4 } },
        { kind: 'Webview', label: 'main' },
      );
      await host.emit('shell://drag-leave', null, { kind: 'Webview', label: 'main' });
      await waitFor(() => main.page.evaluate(() => window.__drops.length >= 3), { message: 'three drag events' });
      await main.page.waitForTimeout(200);
      assert.deepEqual(await main.page.evaluate(() => window.__drops), [
        { type: 'enter', paths: ['/tmp/a.png'], position: { x: 1, y: 2 } },
        { type: 'drop', paths: ['/tmp/a.png', '/tmp/b'], position: { x: 3, y: 4 } },
        { type: 'leave' },
      ]);
    } finally {
      await main.close();
    }
  });
});

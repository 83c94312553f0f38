// The help page against the real back end in the page host.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startHost, launchBrowser, openPage } from './harness.mjs';
import en from '../../web/shared/i18n/en.js';
import ja from '../../web/shared/i18n/ja.js';

const SECTIONS = [
  { id: 'start', link: 'Getting Started / Usage', ja: 'はじめに / 使い方' },
  { id: 'features', link: 'Features', ja: '機能一覧' },
  { id: 'organize', link: 'Search & Organize', ja: '検索・整理' },
  { id: 'shortcuts', link: 'Shortcuts', ja: 'ショートカット' },
  { id: 'mcp', link: 'MCP Server', ja: 'MCP サーバー' },
  { id: 'data', link: 'Data & Storage', ja: 'データと保存先' },
  { id: 'faq', link: 'FAQ', ja: 'よくある質問' },
];

let host;
let browser;

before(async () => {
  host = await startHost();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

// The help window at its own size, once its theme and language are applied.
async function openHelp() {
  const view = await openPage(browser, host, 'help.html', { viewport: { width: 860, height: 640 } });
  await view.page.waitForFunction(() => document.documentElement.hasAttribute('data-theme'));
  return { page: view.page, view };
}

const active = (page) =>
  page.evaluate(() => ({
    sections: [...document.querySelectorAll('.help-main .page.active')].map((s) => s.id),
    links: [...document.querySelectorAll('.help-nav .nav-item.active')].map((a) => a.dataset.target),
  }));

async function setStoredLanguage(language) {
  const s = await host.command('get_settings');
  await host.command('save_settings', { s: { ...s, language } });
}

describe('help page: navigation', () => {
  it('shows seven links in order with the first section active', async () => {
    const { page, view } = await openHelp();
    const links = await page
      .locator('.help-nav .nav-item')
      .evaluateAll((as) =>
        as.map((a) => ({ target: a.dataset.target, text: a.textContent, href: a.getAttribute('href') })),
      );
    assert.deepEqual(
      links,
      SECTIONS.map(({ id, link }) => ({ target: id, text: link, href: null })),
    );
    assert.deepEqual(await active(page), { sections: ['start'], links: ['start'] });
    assert.equal(await page.title(), 'velmora Help');
    assert.equal(await page.getAttribute('.help-nav', 'aria-label'), 'Help contents');
    await view.expectClean();
    await view.close();
  });

  it('a click shows exactly that section; the active link again scrolls back to the top', async () => {
    const { page, view } = await openHelp();
    for (const { id } of SECTIONS) {
      await page.click(`.nav-item[data-target="${id}"]`);
      assert.deepEqual(await active(page), { sections: [id], links: [id] });
      assert.equal(await page.locator(`#${id}`).isVisible(), true);
    }
    // FAQ: the first question open, the others closed.
    assert.deepEqual(await page.locator('#faq details').evaluateAll((ds) => ds.map((d) => d.open)), [
      true,
      false,
      false,
      false,
    ]);

    await page.click('.nav-item[data-target="features"]');
    await page.setViewportSize({ width: 860, height: 300 });
    await page.locator('.help-main').evaluate((m) => {
      m.scrollTop = 400;
    });
    assert.ok((await page.locator('.help-main').evaluate((m) => m.scrollTop)) > 0);
    await page.click('.nav-item[data-target="features"]');
    assert.equal(await page.locator('.help-main').evaluate((m) => m.scrollTop), 0);
    await view.expectClean();
    await view.close();
  });

  it('the section links are reached with Tab and opened with Enter or Space', async () => {
    const { page, view } = await openHelp();
    const focused = () => page.evaluate(() => document.activeElement?.dataset?.target ?? null);
    for (const { id } of SECTIONS) {
      await page.keyboard.press('Tab');
      assert.equal(await focused(), id, 'Tab reaches the links in order');
    }
    const steps = [
      { id: 'features', key: 'Enter' },
      { id: 'mcp', key: ' ' },
      { id: 'start', key: 'Enter' },
    ];
    for (const { id, key } of steps) {
      await page.focus(`.nav-item[data-target="${id}"]`);
      await page.keyboard.press(key === ' ' ? 'Space' : key);
      assert.deepEqual(await active(page), { sections: [id], links: [id] }, `${key} on ${id}`);
      assert.equal(await page.getAttribute(`.nav-item[data-target="${id}"]`, 'aria-current'), 'page');
      assert.equal(await page.locator('.nav-item[aria-current]').count(), 1);
    }
    await view.expectClean();
    await view.close();
  });

  it('open_language_settings shows the section that names the OCR language packages; an unknown section changes nothing', async () => {
    const { page, view } = await openHelp();
    await page.click('.nav-item[data-target="features"]');
    await host.command('open_language_settings');
    await page.waitForFunction(() => document.querySelector('#faq.page.active') !== null);
    assert.deepEqual(await active(page), { sections: ['faq'], links: ['faq'] });
    assert.match(await page.locator('#faq').innerText(), /tesseract-ocr-jpn/);

    await page.click('.nav-item[data-target="mcp"]');
    for (const payload of ['nowhere', null, 7]) {
      await host.emit('velmora://show-help-section', payload);
    }
    await host.emit('velmora://show-help-section', 'data');
    await page.waitForFunction(() => document.querySelector('#data.page.active') !== null);
    assert.deepEqual(await active(page), { sections: ['data'], links: ['data'] });
    await view.expectClean();
    await view.close();
  });

  it("every section's default markup is the English table's, its questions marked as disclosures", async () => {
    const { page, view } = await openHelp();
    for (const { id } of SECTIONS) {
      const key = `help.page.${id}`;
      // The page marks each question as a button that says whether its answer shows;
      // past those marks the markup is the table's.
      const { shown, marks } = await page.locator(`#${id}`).evaluate((s) => {
        const copy = s.cloneNode(true);
        const marks = [...copy.querySelectorAll('details')].map((d) => {
          const summary = d.querySelector(':scope > summary');
          const mark = [d.open, summary.getAttribute('role'), summary.getAttribute('aria-expanded')];
          d.removeAttribute('data-disclosure');
          summary.removeAttribute('role');
          summary.removeAttribute('aria-expanded');
          return mark;
        });
        return { shown: copy.innerHTML.trim(), marks };
      });
      assert.deepEqual(
        marks,
        marks.map(([open]) => [open, 'button', String(open)]),
        key,
      );
      const parsed = await page.evaluate((html) => {
        const t = document.createElement('template');
        t.innerHTML = html;
        return t.innerHTML.trim();
      }, en[key]);
      assert.equal(shown, parsed, key);
    }
    await view.close();
  });
});

describe('help page: language', () => {
  it('follows the stored language at start', async () => {
    await setStoredLanguage('ja');
    try {
      const { page, view } = await openHelp();
      await page.waitForFunction(() => document.documentElement.lang === 'ja');
      assert.equal(await page.title(), 'velmora ヘルプ');
      assert.equal(await page.locator('.help-title').textContent(), 'velmora ヘルプ');
      assert.equal(await page.getAttribute('.help-nav', 'aria-label'), 'ヘルプの目次');
      assert.deepEqual(
        await page.locator('.nav-item').allTextContents(),
        SECTIONS.map((s) => s.ja),
      );
      assert.equal(await page.locator('#start h1').textContent(), 'はじめに / 使い方');
      await view.expectClean();
      await view.close();
    } finally {
      await setStoredLanguage('en');
    }
  });

  it('switches on velmora://language-changed, keeping the section and the scroll position', async () => {
    const { page, view } = await openHelp();
    await page.setViewportSize({ width: 860, height: 300 });
    await page.click('.nav-item[data-target="faq"]');
    await page
      .locator('#faq details')
      .nth(1)
      .evaluate((d) => {
        d.open = true;
      });
    await page.locator('.help-main').evaluate((m) => {
      m.scrollTop = 120;
    });
    const scrolled = await page.locator('.help-main').evaluate((m) => m.scrollTop);

    await host.emit('velmora://language-changed', 'ja');
    await page.waitForFunction(() => document.documentElement.lang === 'ja');
    assert.deepEqual(await active(page), { sections: ['faq'], links: ['faq'] });
    assert.equal(await page.locator('#faq h1').textContent(), 'よくある質問');
    assert.deepEqual(await page.locator('#faq details').evaluateAll((ds) => ds.map((d) => d.open)), [
      true,
      false,
      false,
      false,
    ]);
    assert.equal(await page.locator('.help-main').evaluate((m) => m.scrollTop), scrolled);

    // A code without a table means English.
    await host.emit('velmora://language-changed', 'fr-FR');
    await page.waitForFunction(() => document.documentElement.lang === 'en');
    assert.equal(await page.locator('#faq h1').textContent(), 'FAQ');
    await view.expectClean();
    await view.close();
  });
});

describe('help page: content', () => {
  for (const lang of ['en', 'ja']) {
    it(`${lang}: the configuration examples keep their braces, and no Windows facts are left`, async () => {
      const { page, view } = await openHelp();
      if (lang !== 'en') {
        await host.emit('velmora://language-changed', lang);
        await page.waitForFunction((l) => document.documentElement.lang === l, lang);
      }
      const examples = await page.locator('#mcp pre').allTextContents();
      assert.equal(examples.length, 2);
      assert.ok(examples[0].includes('command = "/path/to/velmora-mcp"'), examples[0]);
      assert.ok(examples[0].includes('# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }'), examples[0]);
      assert.deepEqual(JSON.parse(examples[1]), { mcpServers: { velmora: { command: '/path/to/velmora-mcp' } } });

      const text = await page.locator('.help-main').evaluate((m) => m.textContent);
      for (const windowsFact of [
        'Explorer',
        'エクスプローラー',
        'ms-settings',
        '%USERPROFILE%',
        '.exe',
        'C:\\',
        'Windows',
      ]) {
        assert.ok(!text.includes(windowsFact), `${lang} help mentions ${windowsFact}`);
      }
      for (const linuxFact of [
        'tesseract-ocr-jpn',
        '~/Pictures/velmora',
        '$VELMORA_DATA_DIR',
        'XDG_PICTURES_DIR',
        '$XDG_DATA_HOME/com.velmora.app',
        'X11',
        'velmora-mcp',
      ]) {
        assert.ok(text.includes(linuxFact), `${lang} help names ${linuxFact}`);
      }
      await view.close();
    });
  }

  it('the English and Japanese pages use the same set of tags, classes and ids', () => {
    const tags = (html) => [...new Set(html.match(/<\/?[a-z0-9]+(?:\s[^>]*)?>/g) || [])].sort();
    for (const { id } of SECTIONS) {
      const key = `help.page.${id}`;
      assert.deepEqual(tags(ja[key]), tags(en[key]), key);
    }
  });
});

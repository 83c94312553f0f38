// The library window on a seeded library: cards, thumbnails, search, paging,
// filters, hostile data and failures, against the real back end in the page host.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { startHost, launchBrowser, openPage } from './harness.mjs';
import {
  HOSTILE_TITLE,
  NOW,
  openMain,
  cardIds,
  cardTitles,
  expectCards,
  expectNotice,
  expectClean,
  assetUrl,
  gate,
  instrument,
  mainReady,
  waitFor,
} from './main.support.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const settle = (page, ms = 400) => page.waitForTimeout(ms);

describe('grid on a mixed library', () => {
  let host;
  let rows; // seed order: wide, tall, untitled, no thumbnail, broken, favourite
  before(async () => {
    host = await startHost();
    ({ rows } = await host.seed([
      {
        width: 1600,
        height: 400,
        window_title: 'Wide capture',
        app_name: 'Browser',
        created_at: NOW - 100,
        ocr: { lines: [] },
      },
      {
        width: 300,
        height: 1200,
        window_title: 'Tall capture',
        app_name: 'Editor',
        created_at: NOW - 200,
        ocr: { state: 2, error: 'x' },
      },
      { width: 640, height: 480, window_title: null, app_name: null, created_at: NOW - 300 },
      {
        width: 800,
        height: 600,
        window_title: 'No thumbnail',
        app_name: 'Browser',
        created_at: NOW - 400,
        thumbnail: false,
        ocr: { lines: [] },
      },
      {
        width: 200,
        height: 100,
        window_title: 'Broken',
        app_name: 'Editor',
        created_at: NOW - 500,
        thumbnail: false,
        ocr: { lines: [] },
      },
      {
        width: 320,
        height: 240,
        window_title: 'Starred',
        app_name: null,
        created_at: NOW - 600,
        favorite: true,
        tags: ['work'],
        ocr: { lines: [] },
      },
    ]));
    // Neither the thumbnail nor the image of "Broken" can be loaded, and the page's
    // request for missing thumbnails at load must not make them.
    fs.rmSync(rows[4].abs_path);
    await host.fail('generate_thumbnails', { error: 'not in these tests' });
  });
  after(async () => {
    await host?.stop();
  });

  const missing = () => [
    assetUrl(host, rows[3].thumb_abs),
    assetUrl(host, rows[4].thumb_abs),
    assetUrl(host, rows[4].abs_path),
  ];

  it('lists cards newest first with their titles, dates, sizes and badges', async () => {
    const view = await openMain(browser, host, { timezoneId: 'UTC' });
    const { page } = view;
    await expectCards(
      page,
      rows.map((r) => r.id),
    );
    assert.deepEqual(await cardTitles(page), [
      'Wide capture',
      'Tall capture',
      '(Untitled)',
      'No thumbnail',
      'Broken',
      'Starred',
    ]);
    const cards = await page.$$eval('#grid .card', (els) =>
      els.map((c) => ({
        role: c.getAttribute('role'),
        tab: c.tabIndex,
        w: c.querySelector('img').getAttribute('width'),
        h: c.querySelector('img').getAttribute('height'),
        lazy: c.querySelector('img').loading,
        date: c.querySelector('.card-date').textContent,
        badge: c.querySelector('.badge')?.className ?? null,
        star: c.querySelector('.card-favorite')?.textContent ?? null,
      })),
    );
    const utc = (t) => new Date(t * 1000).toISOString().replace(/^(\d+)-(\d+)-(\d+)T(\d+):(\d+).*$/, '$1/$2/$3 $4:$5');
    cards.forEach((c, i) => {
      // Options of one listbox, which is one Tab stop: the first card takes it.
      assert.equal(c.role, 'option');
      assert.equal(c.tab, i === 0 ? 0 : -1);
      // Every card is in the first screenful, whose pictures are asked for at once.
      assert.equal(c.lazy, 'eager');
      assert.deepEqual([Number(c.w), Number(c.h)], [rows[i].width, rows[i].height]);
      assert.equal(c.date, utc(rows[i].created_at));
    });
    assert.deepEqual(
      cards.map((c) => c.badge),
      [null, 'badge failed', 'badge pending', null, null, null],
    );
    assert.deepEqual(
      cards.map((c) => c.star),
      [null, null, null, null, null, '★'],
    );
    assert.equal(await page.locator('#empty').isHidden(), true);
    await expectClean(view, { missing: missing() });
    await view.close();
  });

  it('falls back to the full image once when the thumbnail is missing, never in a loop', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    // No thumbnail: the full image shows in its card.
    const noThumb = page.locator(`.card[data-capture-id="${rows[3].id}"] img`);
    await waitFor(() => noThumb.evaluate((img) => img.complete && img.naturalWidth > 0), {
      message: 'full image shown',
    });
    assert.equal(await noThumb.evaluate((img) => img.currentSrc), assetUrl(host, rows[3].abs_path));
    // Nothing loadable: one try each for a freshly listed card, then no picture.
    await settle(page);
    const loads = [];
    page.on('request', (r) => {
      if (r.url().includes('/asset/')) loads.push(r.url());
    });
    // A new listing makes every card anew (a refresh after an event keeps them).
    await page.selectOption('#sort', 'asc');
    await waitFor(() => loads.length > 0, { message: 'images requested' });
    await settle(page, 800);
    const count = (u) => loads.filter((x) => x === u).length;
    assert.equal(count(assetUrl(host, rows[4].thumb_abs)), 1, 'thumbnail tried once');
    assert.equal(count(assetUrl(host, rows[4].abs_path)), 1, 'full image tried once');
    const before = loads.length;
    await settle(page, 600);
    assert.equal(loads.length, before, 'no retry after both failed');
    assert.equal(
      await page
        .locator(`.card[data-capture-id="${rows[4].id}"] img`)
        .evaluate((img) => img.classList.contains('no-image')),
      true,
    );
    await expectClean(view, { missing: missing() });
    await view.close();
  });

  it('typing fast sends one search with the last text, 120 ms after the last key', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    // Time stands still while typing, so the test does not depend on the machine's speed.
    await page.clock.install();
    await page.clock.pauseAt(Date.now() + 1000);
    ipc.clear();
    await page.locator('#q').pressSequentially('tall');
    await page.clock.runFor(119);
    await settle(page, 200);
    assert.equal(ipc.calls('search').length, 0, 'nothing before 120 ms');
    await page.clock.runFor(1);
    await waitFor(() => ipc.calls('search').length === 1, { message: 'one search' });
    await page.clock.runFor(500);
    await settle(page);
    assert.deepEqual(
      ipc.calls('search').map((r) => r.args),
      [{ query: 'tall', filters: {}, offset: 0, order: 'desc' }],
    );
    await expectCards(page, [rows[1].id]);
    // A query of blanks lists instead of searching.
    ipc.clear();
    await page.fill('#q', '   ');
    await page.clock.runFor(120);
    await waitFor(() => ipc.calls('list_recent').length === 1, { message: 'list_recent' });
    await settle(page);
    assert.equal(ipc.calls('search').length, 0);
    await expectClean(view, { missing: missing() });
    await view.close();
  });

  it('never renders the reply of an older query', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const held = gate();
    ipc.answerNext('search', { hold: held.promise, pass: true });
    await page.fill('#q', 'wide');
    await waitFor(() => ipc.calls('search').length === 1, { message: 'first search sent' });
    await page.fill('#q', 'tall');
    await expectCards(page, [rows[1].id], 'the newer query');
    held.open();
    await page.waitForLoadState('networkidle');
    await settle(page, 500);
    assert.deepEqual(await cardIds(page), [rows[1].id], 'the older reply was dropped');
    await expectClean(view, { missing: missing() });
    await view.close();
  });

  it('chips, date range and sort send the filters and order of the listing', async () => {
    const view = await openMain(browser, host, { timezoneId: 'Asia/Tokyo' });
    const { page, ipc } = view;
    const lastListing = () => ipc.calls('list_recent').at(-1).args;
    const tokyo = (y, m, d, hh, mm, ss) => Date.UTC(y, m - 1, d, hh, mm, ss) / 1000 - 9 * 3600;
    const chip = (text) => page.locator('#filters .chip', { hasText: text }).first();
    const cases = [
      {
        name: 'an application chip',
        act: () => chip('Browser').click(),
        filters: { app_name: 'Browser' },
        cards: [rows[0].id, rows[3].id],
      },
      { name: 'All clears it', act: () => chip('All').first().click(), filters: { app_name: null } },
      {
        name: 'Favorites sets favorite',
        act: () => chip('★ Favorites').click(),
        filters: { app_name: null, favorite: true },
        cards: [rows[5].id],
      },
      {
        name: 'Favorites again clears it',
        act: () => chip('★ Favorites').click(),
        filters: { app_name: null, favorite: null },
      },
      {
        name: 'a tag chip',
        act: () => chip('#work').click(),
        filters: { app_name: null, favorite: null, tag: 'work' },
        cards: [rows[5].id],
      },
      {
        name: 'Tags: All clears it',
        act: () => chip('Tags: All').click(),
        filters: { app_name: null, favorite: null, tag: null },
      },
      {
        name: 'a start date is local midnight, an end date 23:59:59',
        act: async () => {
          await page.fill('#date-since', '2026-03-01');
          await page.fill('#date-until', '2026-03-31');
        },
        filters: {
          app_name: null,
          favorite: null,
          tag: null,
          since: tokyo(2026, 3, 1, 0, 0, 0),
          until: tokyo(2026, 3, 31, 23, 59, 59),
        },
        cards: [],
      },
      {
        name: 'a start after the end is sent unchanged and lists nothing',
        act: async () => {
          await page.fill('#date-since', '2026-05-02');
          await page.fill('#date-until', '2026-05-01');
        },
        filters: {
          app_name: null,
          favorite: null,
          tag: null,
          since: tokyo(2026, 5, 2, 0, 0, 0),
          until: tokyo(2026, 5, 1, 23, 59, 59),
        },
        cards: [],
        empty: true,
      },
      {
        name: 'Clear empties both dates',
        act: () => page.click('#date-clear'),
        filters: { app_name: null, favorite: null, tag: null, since: null, until: null },
      },
      {
        name: 'oldest first',
        act: () => page.selectOption('#sort', 'asc'),
        order: 'asc',
        cards: rows.map((r) => r.id).reverse(),
      },
      {
        name: 'newest first',
        act: () => page.selectOption('#sort', 'desc'),
        order: 'desc',
        cards: rows.map((r) => r.id),
      },
    ];
    const matches = (args, c) =>
      (!c.filters || JSON.stringify(args.filters) === JSON.stringify(c.filters)) &&
      (!c.order || args.order === c.order);
    for (const c of cases) {
      const n = ipc.calls('list_recent').length;
      await c.act();
      try {
        await waitFor(
          () =>
            ipc
              .calls('list_recent')
              .slice(n)
              .some((r) => matches(r.args, c)),
          { message: c.name },
        );
      } catch {
        assert.deepEqual(lastListing(), { filters: c.filters, order: c.order }, c.name);
      }
      const args = lastListing();
      assert.equal(args.limit, 100, c.name);
      assert.equal(args.offset, 0, c.name);
      if (c.filters) assert.deepEqual(args.filters, c.filters, c.name);
      if (c.order) assert.equal(args.order, c.order, c.name);
      if (c.cards) await expectCards(page, c.cards, c.name);
      if (c.empty) await page.waitForFunction(() => !document.getElementById('empty').hidden);
    }
    // The chips follow: an active application chip, "All" off.
    await chip('Editor').click();
    await page.waitForFunction(() => document.querySelector('#filters .chip.active')?.textContent === 'Editor');
    assert.equal(
      await chip('All')
        .first()
        .evaluate((c) => c.classList.contains('active')),
      false,
    );
    // The filters also go with a search.
    await page.fill('#q', 'capture');
    await waitFor(() => ipc.calls('search').length > 0, { message: 'search' });
    assert.deepEqual(ipc.calls('search').at(-1).args, {
      query: 'capture',
      filters: { app_name: 'Editor', favorite: null, tag: null, since: null, until: null },
      offset: 0,
      order: 'desc',
    });
    await expectCards(page, [rows[1].id]);
    await expectClean(view, { missing: missing() });
    await view.close();
  });

  it('every listing the user asks for says how many captures it found: typed, a chip, dates, the trash', async () => {
    const view = await openMain(browser, host);
    const { page, spoken } = view;
    const chip = (text) => page.locator('#filters .chip', { hasText: text }).first();
    const all = rows.length;
    const cases = [
      ['a typed search', () => page.fill('#q', 'capture'), '2 captures found'],
      ['emptied again', () => page.fill('#q', ''), null],
      ['an application chip', () => chip('Browser').click(), '2 captures found'],
      ['the same chip again, said again', () => chip('Browser').click(), '2 captures found'],
      ['All', () => chip('All').click(), `${all} captures found`],
      ['Favorites', () => chip('★ Favorites').click(), '1 capture found'],
      ['Favorites off', () => chip('★ Favorites').click(), `${all} captures found`],
      ['a tag', () => chip('#work').click(), '1 capture found'],
      ['Tags: All', () => chip('Tags: All').click(), `${all} captures found`],
      [
        'a date range without captures',
        async () => {
          await page.fill('#date-since', '2020-03-01');
          await page.fill('#date-until', '2020-03-31');
        },
        'No captures match',
      ],
      ['Clear', () => page.click('#date-clear'), `${all} captures found`],
      ['into the empty trash', () => page.click('#trash-toggle'), 'The trash is empty.'],
      ['out of it', () => page.click('#trash-toggle'), `${all} captures found`],
    ];
    for (const [name, act, said] of cases) {
      const before = (await spoken()).length;
      await act();
      if (said === null) {
        await expectCards(
          page,
          rows.map((r) => r.id),
          name,
        );
        continue;
      }
      await waitFor(
        async () => {
          const lines = await spoken();
          return lines.length > before && lines.at(-1) === said;
        },
        { message: `${name}: "${said}"` },
      );
    }
    await expectClean(view, { missing: missing() });
    await view.close();
  });

  it('arrow keys move the focus by card and by row, clamped at the ends', async () => {
    const view = await openMain(browser, host, { viewport: { width: 1100, height: 760 } });
    const { page } = view;
    const columns = await page.$$eval('#grid .card', (cs) => {
      const i = cs.findIndex((c) => c.offsetTop !== cs[0].offsetTop);
      return i < 0 ? cs.length : i;
    });
    assert.ok(columns >= 2 && columns < rows.length, `${columns} columns`);
    const focused = () => page.evaluate(() => Number(document.activeElement?.dataset?.captureId));
    const ids = rows.map((r) => r.id);
    await page.locator('#grid .card').first().focus();
    const steps = [
      ['ArrowRight', 1],
      ['ArrowLeft', 0],
      ['ArrowLeft', 0],
      ['ArrowUp', 0],
      ['ArrowDown', columns],
      ['ArrowDown', ids.length - 1],
      ['ArrowRight', ids.length - 1],
      ['ArrowUp', ids.length - 1 - columns],
    ];
    for (const [key, index] of steps) {
      await page.keyboard.press(key);
      assert.equal(await focused(), ids[index], `${key} -> card ${index}`);
    }
    await expectClean(view, { missing: missing() });
    await view.close();
  });
});

describe('start-up', () => {
  let host;
  before(async () => {
    host = await startHost();
    await host.seed([
      { width: 640, height: 480, window_title: 'First', app_name: 'Editor', created_at: NOW - 100 },
      { width: 640, height: 480, window_title: 'Second', app_name: 'Editor', created_at: NOW - 200 },
    ]);
    await host.fail('generate_thumbnails', { error: 'not in these tests' });
  });
  after(async () => {
    await host?.stop();
  });

  // What the one answer stands for: asked one by one, each would be one more turn of
  // the command thread ahead of the first cards.
  const ASKED_IN_THE_ONE_ANSWER = ['get_theme', 'get_language', 'app_locked', 'close_action'];

  it('asks theme, language, lock and closing in one answer before the first listing', async () => {
    const base = await host.command('get_settings');
    await host.command('set_theme', { theme: 'light' });
    await host.command('save_settings', { s: { ...base, language: 'de', close_to_tray: false } });
    try {
      const view = await openMain(browser, host);
      const { page, ipc } = view;
      const cmds = ipc.sent.map((r) => r.cmd);
      const firstListing = cmds.indexOf('list_recent');
      assert.equal(ipc.calls('start_state').length, 1);
      assert.ok(cmds.indexOf('start_state') >= 0 && cmds.indexOf('start_state') < firstListing, cmds.join(' '));
      for (const alone of ASKED_IN_THE_ONE_ANSWER)
        assert.ok(!cmds.slice(0, firstListing).includes(alone), `${alone} asked before the first listing`);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
      assert.equal(await page.getAttribute('#tb-close', 'data-i18n-title'), 'titlebar.closeQuit');
      assert.deepEqual(await cardTitles(page), ['First', 'Second']);
      await expectClean(view);
      await view.close();
    } finally {
      await host.command('save_settings', { s: base });
      await host.command('set_theme', { theme: 'dark' });
    }
  });

  it('draws the first listing while the second one the start sends is still on its way', async () => {
    await host.command('set_onboarded', {});
    const view = await openPage(browser, host, 'index.html', { label: 'main', goto: false });
    const ipc = await instrument(view.page);
    const second = gate();
    ipc.answerNext('list_recent', { pass: true }, { hold: second.promise, pass: true });
    try {
      await view.goto();
      await view.page.waitForFunction(() => document.querySelectorAll('#grid .card').length === 2);
      assert.deepEqual(await cardTitles(view.page), ['First', 'Second']);
    } finally {
      second.open();
    }
    await mainReady(ipc);
    assert.equal(ipc.calls('list_recent').length, 2, 'the start still lists twice');
    await view.close();
  });

  it('a part the back end could not read falls back as its own command failing would', async () => {
    const cases = [
      {
        name: 'every part null',
        answer: { value: { theme: null, language: null, locked: null, close_action: null } },
      },
      { name: 'the whole answer failed', answer: { error: 'database is locked' } },
    ];
    await host.command('set_theme', { theme: 'light' });
    await host.command('set_app_pin', { pin: '4321' });
    try {
      for (const c of cases) {
        const view = await openMain(browser, host, { before: (ipc) => ipc.answerNext('start_state', c.answer) });
        const { page } = view;
        assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'dark', c.name);
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', c.name);
        assert.equal(
          await page.locator('#app-lock').isHidden(),
          true,
          `${c.name}: an unknown lock leaves the page open`,
        );
        assert.deepEqual(await cardTitles(page), ['First', 'Second'], c.name);
        await view.close();
      }
    } finally {
      await host.command('clear_app_pin', { pin: '4321' });
      await host.command('set_theme', { theme: 'dark' });
    }
  });
});

describe('an empty library', () => {
  it('shows the empty state with its markup from the table, and no cards', async () => {
    const host = await startHost();
    try {
      const view = await openMain(browser, host);
      const { page } = view;
      await page.waitForFunction(() => !document.getElementById('empty').hidden);
      assert.equal(await page.locator('#grid .card').count(), 0);
      assert.equal(
        await page.locator('#empty-library').innerHTML(),
        'Nothing here yet. Use <b>Capture Region</b> or <code>Ctrl+Shift+2</code> to take a screenshot.',
      );
      assert.deepEqual(await page.$$eval('#empty p', (ps) => ps.filter((p) => !p.hidden).map((p) => p.id)), [
        'empty-library',
      ]);
      assert.equal(await page.locator('#trash-toggle').textContent(), 'Trash');
      // Only "All" and "★ Favorites" without captures: no tag chips.
      await page.waitForFunction(() => document.querySelectorAll('#filters .chip').length === 2);
      assert.deepEqual(await page.$$eval('#filters .chip', (cs) => cs.map((c) => c.textContent)), [
        'All',
        '★ Favorites',
      ]);
      await expectClean(view);
      await view.close();
    } finally {
      await host.stop();
    }
  });
});

describe('what an empty listing says', () => {
  let host;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
  });

  const shownTexts = (page) =>
    page.$$eval('#empty p', (ps) => ps.filter((p) => !p.hidden).map((p) => [p.id, p.textContent]));
  const withHotkey = async (hotkey) => {
    const stored = await host.command('get_settings', {});
    await host.command('save_settings', { s: { ...stored, region_hotkey: hotkey } });
  };

  it('the empty library names the region hotkey as stored, and reads it again when the window comes to the front', async () => {
    await withHotkey('Alt+Shift+S');
    try {
      const view = await openMain(browser, host);
      const { page } = view;
      await page.waitForFunction(() => document.querySelector('#empty-library code')?.textContent === 'Alt+Shift+S');
      await withHotkey('CmdOrCtrl+Alt+4');
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
      // Shown as the desktop's menus spell it; a re-translation keeps it.
      await page.waitForFunction(() => document.querySelector('#empty-library code')?.textContent === 'Ctrl+Alt+4');
      await host.emit('velmora://language-changed', 'de');
      await page.waitForFunction(() => document.documentElement.lang === 'de');
      await page.waitForFunction(() => document.querySelector('#empty-library code')?.textContent === 'Ctrl+Alt+4');
      assert.match(await page.locator('#empty-library').textContent(), /^Noch nichts hier/);
      await host.emit('velmora://language-changed', 'en');
      await expectClean(view);
      await view.close();
    } finally {
      await withHotkey('CmdOrCtrl+Shift+2');
    }
  });

  it('a search or a filter without a hit and an empty trash each say so in their own words', async () => {
    const [id] = (
      await host.seed([
        { width: 320, height: 240, window_title: 'Quokka notes', created_at: NOW - 10, ocr: { lines: [] } },
      ])
    ).ids;
    const view = await openMain(browser, host);
    const { page } = view;
    await expectCards(page, [id]);
    await page.fill('#q', 'no-such-word');
    await page.waitForFunction(() => !document.getElementById('empty').hidden);
    assert.deepEqual(await shownTexts(page), [['empty-no-results', 'No screenshots match this search or filter.']]);
    await page.fill('#q', '');
    await expectCards(page, [id]);
    await page.click('#filters .chip:has-text("Favorites")');
    await page.waitForFunction(() => !document.getElementById('empty').hidden);
    assert.deepEqual(await shownTexts(page), [['empty-no-results', 'No screenshots match this search or filter.']]);
    await page.click('#filters .chip:has-text("Favorites")');
    await expectCards(page, [id]);
    await page.click('#trash-toggle');
    await page.waitForFunction(() => !document.getElementById('empty').hidden);
    assert.deepEqual(await shownTexts(page), [['empty-in-trash', 'The trash is empty.']]);
    await host.emit('velmora://language-changed', 'ru');
    await page.waitForFunction(() => document.documentElement.lang === 'ru');
    await page.waitForFunction(() => document.getElementById('empty-in-trash').textContent === 'Корзина пуста.');
    await host.emit('velmora://language-changed', 'en');
    await page.waitForFunction(() => document.documentElement.lang === 'en');
    await page.click('#trash-toggle');
    await expectCards(page, [id]);
    assert.equal(await page.locator('#empty').isHidden(), true);
    await host.command('delete_capture', { id });
    await host.command('empty_trash', {});
    await expectClean(view);
    await view.close();
  });
});

describe('the page is not a document', () => {
  let host;
  let ids;
  before(async () => {
    host = await startHost();
    ({ ids } = await host.seed([
      { width: 1600, height: 900, window_title: 'First', created_at: NOW - 10, ocr: { lines: [] } },
      { width: 1600, height: 900, window_title: 'Second', created_at: NOW - 20, ocr: { lines: [] } },
    ]));
  });
  after(async () => {
    await host?.stop();
  });

  const selectedText = (page) => page.evaluate(() => String(window.getSelection()));

  it('Ctrl+A selects no text of the page, in selection mode neither; in the search box it selects the query', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    await expectCards(page, ids);
    await page.click('#select-toggle');
    await page.click(`#grid .card[data-capture-id="${ids[0]}"]`);
    await page.focus(`#grid .card[data-capture-id="${ids[1]}"]`);
    await page.keyboard.press('Control+a');
    assert.equal(await selectedText(page), '');
    // Selecting a range of cards with Shift+click drags no text selection either.
    await page.click(`#grid .card[data-capture-id="${ids[1]}"]`, { modifiers: ['Shift'] });
    assert.equal(await selectedText(page), '');
    assert.equal(await page.locator('#grid .card.selected').count(), 2);
    await page.click('#select-toggle');
    await page.focus('body');
    await page.keyboard.press('Control+a');
    assert.equal(await selectedText(page), '');
    await page.fill('#q', 'quokka');
    await page.focus('#q');
    await page.keyboard.press('Control+a');
    assert.deepEqual(await page.$eval('#q', (q) => [q.selectionStart, q.selectionEnd]), [0, 6]);
    await expectClean(view);
    await view.close();
  });

  it('an unset date field is marked empty and draws no date; a set one shows it; Clear empties both again', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    const looks = () =>
      page.$$eval('.date-range input[type="date"]', (inputs) =>
        inputs.map((i) => [i.id, i.classList.contains('is-empty'), getComputedStyle(i).color === 'rgba(0, 0, 0, 0)']),
      );
    assert.deepEqual(await looks(), [
      ['date-since', true, true],
      ['date-until', true, true],
    ]);
    await page.fill('#date-since', '2026-12-01');
    await page.focus('#sort');
    assert.deepEqual(await looks(), [
      ['date-since', false, false],
      ['date-until', true, true],
    ]);
    await page.click('#date-clear');
    assert.deepEqual(await looks(), [
      ['date-since', true, true],
      ['date-until', true, true],
    ]);
    // Thumbnails keep the screen's top left corner when they are cropped. Clear lists
    // the grid anew, and a picture taken out of the page has no computed style, so the
    // position is read from a card that is in the page.
    const position = await page.waitForFunction(() => {
      const img = document.querySelector('#grid .card img');
      return img && img.isConnected ? getComputedStyle(img).objectPosition : null;
    });
    assert.equal(await position.jsonValue(), '0% 0%');
    await expectClean(view);
    await view.close();
  });
});

describe('paging by 100', () => {
  let host;
  before(async () => {
    host = await startHost();
    const many = [];
    for (let i = 0; i < 130; i += 1) {
      many.push({
        width: 32,
        height: 24,
        app_name: i < 100 ? 'Hundred' : 'Other',
        window_title: `Page item ${i}`,
        created_at: NOW - 10 * i,
        ocr: { lines: [] },
      });
    }
    await host.seed(many);
  });
  after(async () => {
    await host?.stop();
  });

  const toBottom = (page) => page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));

  it('a full page asks for the next one when scrolled near the end, a short one ends the listing', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    assert.equal(await page.locator('#grid .card').count(), 100);
    ipc.clear();
    await toBottom(page);
    await waitFor(async () => (await page.locator('#grid .card').count()) === 130, { message: '130 cards' });
    assert.deepEqual(
      ipc.calls('list_recent').map((r) => r.args.offset),
      [100],
    );
    await toBottom(page);
    await settle(page);
    assert.deepEqual(
      ipc.calls('list_recent').map((r) => r.args.offset),
      [100],
      'no request after the end',
    );
    await expectClean(view);
    await view.close();
  });

  it('exactly 100 rows: the second page is empty, the grid keeps its cards and no empty state', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    await page.locator('#filters .chip', { hasText: 'Hundred' }).click();
    // The cards of the whole library stay until the filtered ones take their place.
    await waitFor(
      () => ipc.calls('list_recent').some((r) => r.args.filters.app_name === 'Hundred') && ipc.inflight === 0,
      { message: 'the filtered listing' },
    );
    await waitFor(async () => (await page.locator('#grid .card').count()) === 100, { message: '100 cards' });
    ipc.clear();
    await toBottom(page);
    await waitFor(() => ipc.calls('list_recent').length === 1, { message: 'second page' });
    assert.equal(ipc.calls('list_recent')[0].args.offset, 100);
    await toBottom(page);
    await settle(page);
    assert.equal(ipc.calls('list_recent').length, 1);
    assert.equal(await page.locator('#grid .card').count(), 100);
    assert.equal(await page.locator('#empty').isHidden(), true);
    await expectClean(view);
    await view.close();
  });
});

describe('a new listing takes the place of the one shown', () => {
  let host;
  let quokkas; // newest first, red and blue by turns
  let wombats;
  before(async () => {
    host = await startHost();
    const seed = [];
    for (let i = 0; i < 120; i += 1) {
      const colour = i % 2 === 0 ? 'red' : 'blue';
      seed.push({
        width: 32,
        height: 24,
        app_name: 'Filler',
        window_title: `Quokka ${colour} ${i}`,
        created_at: NOW - 10 * i,
        ocr: { lines: [] },
      });
    }
    for (let i = 0; i < 30; i += 1) {
      seed.push({
        width: 32,
        height: 24,
        app_name: 'Filler',
        window_title: `Wombat ${i}`,
        created_at: NOW - 5000 - 10 * i,
        ocr: { lines: [] },
      });
    }
    const { ids } = await host.seed(seed);
    quokkas = ids.slice(0, 120);
    wombats = ids.slice(120);
  });
  after(async () => {
    await host?.stop();
  });

  it('the cards shown stay until the answer is there, then give way to it from the top; the grid is never without cards in between', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    await waitFor(async () => (await page.locator('#grid .card').count()) === 100, { message: '100 cards' });
    // Every state of the grid the page leaves behind it from now on: the number of
    // cards and whether the empty text is shown.
    await page.evaluate(() => {
      const grid = document.getElementById('grid');
      const empty = document.getElementById('empty');
      window.__gridStates = [];
      const note = () => window.__gridStates.push([grid.querySelectorAll('.card').length, !empty.hidden]);
      const observer = new MutationObserver(note);
      observer.observe(grid, { childList: true });
      observer.observe(empty, { attributes: true, attributeFilter: ['hidden'] });
    });
    const cases = [
      { query: 'red', cards: quokkas.filter((_, i) => i % 2 === 0) },
      { query: 'blue', cards: quokkas.filter((_, i) => i % 2 === 1) },
      { query: 'wombat', cards: wombats },
      { query: 'wombat 29', cards: [wombats[29]] },
    ];
    for (const c of cases) {
      await page.evaluate(() => window.scrollTo(0, 500));
      const held = gate();
      ipc.answerNext('search', { hold: held.promise, pass: true });
      const before = await cardIds(page);
      await page.fill('#q', c.query);
      await waitFor(() => ipc.calls('search').some((r) => r.args.query === c.query), {
        message: `${c.query}: search sent`,
      });
      // (Filling the box may have scrolled it into view.)
      const at = await page.evaluate(() => window.scrollY);
      assert.ok(at > 0, `${c.query}: scrolled down`);
      await settle(page, 300);
      assert.deepEqual(await cardIds(page), before, `${c.query}: the cards shown stay while the answer is on its way`);
      assert.equal(await page.evaluate(() => window.scrollY), at, `${c.query}: and so does their place`);
      held.open();
      await expectCards(page, c.cards, c.query);
      assert.equal(await page.evaluate(() => window.scrollY), 0, `${c.query}: the new listing shows from its top`);
      assert.equal(
        await page.evaluate(() => document.activeElement?.id),
        'q',
        `${c.query}: the typing goes on in the search box`,
      );
    }
    const states = await page.evaluate(() => window.__gridStates);
    assert.ok(states.length >= cases.length, 'the grid changed');
    assert.deepEqual(
      states.filter(([cards, empty]) => cards === 0 || empty),
      [],
      'no state without cards, no empty text',
    );
    await expectClean(view);
    await view.close();
  });
});

describe('refresh in place', () => {
  let host;
  before(async () => {
    host = await startHost();
    const many = [];
    for (let i = 0; i < 250; i += 1) {
      many.push({
        width: 32,
        height: 24,
        app_name: 'Filler',
        window_title: `Row ${i}`,
        created_at: NOW - 10 * i,
        ocr: { lines: [] },
      });
    }
    await host.seed(many);
  });
  after(async () => {
    await host?.stop();
  });

  const cardCount = (page) => page.locator('#grid .card').count();

  it('captured and ocr-done keep the scroll position, the focused card and every loaded row, and never empty the grid', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    for (const want of [200, 250]) {
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await waitFor(async () => (await cardCount(page)) >= want, { message: `${want} cards` });
    }
    await waitFor(() => ipc.inflight === 0, { message: 'quiet page' });
    await page.evaluate(() => window.scrollTo(0, 6000));
    const focusedId = await page.evaluate(() => {
      const card = [...document.querySelectorAll('#grid .card')].find((c) => c.getBoundingClientRect().top > 200);
      card.focus({ preventScroll: true });
      return card.dataset.captureId;
    });
    assert.equal(await page.evaluate(() => window.scrollY), 6000);
    // The fewest cards the grid held at any moment from now on.
    await page.evaluate(() => {
      const grid = document.getElementById('grid');
      window.__fewestCards = grid.children.length;
      new MutationObserver(() => {
        window.__fewestCards = Math.min(window.__fewestCards, grid.children.length);
      }).observe(grid, { childList: true });
    });
    const state = () =>
      page.evaluate(() => ({
        scrollY: window.scrollY,
        focused: document.activeElement?.dataset?.captureId ?? null,
        cards: document.querySelectorAll('#grid .card').length,
      }));

    // A seeded capture is stored without its broadcast; the test sends it.
    const [added] = (
      await host.seed([{ width: 32, height: 24, window_title: 'Newest', created_at: NOW + 5, ocr: { lines: [] } }])
    ).ids;
    for (const [event, payload, cards] of [
      ['velmora://captured', added, 251],
      ['velmora://ocr-done', { id: added }, 251],
    ]) {
      ipc.clear();
      const held = gate();
      ipc.answer('list_recent', { hold: held.promise, pass: true });
      await host.emit(event, payload);
      await waitFor(() => ipc.calls('list_recent').length === 3, {
        message: `${event}: every loaded page asked again`,
      });
      assert.deepEqual(
        await state(),
        { scrollY: 6000, focused: focusedId, cards: await cardCount(page) },
        `${event}: while the answers are on their way`,
      );
      assert.ok((await cardCount(page)) >= 250, `${event}: the loaded rows stay while the answers are on their way`);
      held.open();
      ipc.reset('list_recent');
      await waitFor(async () => (await cardCount(page)) === cards && ipc.inflight === 0, {
        message: `${event}: ${cards} cards`,
      });
      assert.deepEqual(
        ipc.calls('list_recent').map((r) => [r.args.limit, r.args.offset]),
        [
          [100, 0],
          [100, 100],
          [100, 200],
        ],
        event,
      );
      assert.deepEqual(await state(), { scrollY: 6000, focused: focusedId, cards }, `${event}: after the answers`);
    }
    assert.ok((await page.evaluate(() => window.__fewestCards)) >= 250, 'the grid never emptied');
    assert.equal((await cardTitles(page))[0], 'Newest');

    // A refresh whose answers come after a new listing started is dropped.
    const held = gate();
    ipc.answer('list_recent', { hold: held.promise, pass: true });
    ipc.clear();
    await host.emit('velmora://ocr-done', { id: added });
    await waitFor(() => ipc.calls('list_recent').length === 3, { message: 'refresh asked' });
    await page.fill('#q', 'Row 7');
    await waitFor(() => ipc.calls('search').length === 1, { message: 'search sent' });
    // The search's whole first page is in the grid.
    const searched = await host.command('search', { query: 'Row 7', filters: {}, offset: 0, order: 'desc' });
    await waitFor(
      async () =>
        (await cardCount(page)) > 0 && (await cardCount(page)) < 250 && (await cardCount(page)) === searched.length,
      { message: 'search results' },
    );
    const found = await cardIds(page);
    held.open();
    ipc.reset('list_recent');
    await waitFor(() => ipc.inflight === 0, { message: 'quiet page' });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    assert.deepEqual(await cardIds(page), found, 'the late refresh is not shown');
    await expectClean(view);
    await view.close();
  });
});

describe('deleting and annotating keep the place', () => {
  let host;
  before(async () => {
    host = await startHost();
    const many = [];
    for (let i = 0; i < 260; i += 1) {
      many.push({
        width: 64,
        height: 40,
        app_name: 'Filler',
        window_title: `Row ${i}`,
        created_at: NOW - 10 * i,
        ocr: { lines: [] },
      });
    }
    await host.seed(many);
  });
  after(async () => {
    await host?.stop();
  });

  const openViewerOn = async (page, card) => {
    await page.click(card);
    await page.waitForFunction(() => !document.getElementById('viewer').hidden);
  };
  const cases = [
    {
      name: 'the Delete key on a card',
      change: -1,
      act: async (page, card) => {
        page.once('dialog', (d) => d.accept());
        await page.focus(card);
        await page.keyboard.press('Delete');
      },
      done: (ipc) => ipc.calls('delete_capture').length === 1,
    },
    {
      name: 'Delete in the viewer',
      change: -1,
      act: async (page, card) => {
        await openViewerOn(page, card);
        page.once('dialog', (d) => d.accept());
        await page.click('#viewer-delete');
      },
      done: (ipc) => ipc.calls('delete_capture').length === 1,
    },
    {
      name: 'an annotated copy saved from the editor',
      change: +1,
      act: async (page, card) => {
        await openViewerOn(page, card);
        await page.click('#viewer-annotate');
        await page.waitForSelector('.annotate-canvas:not([hidden])');
        // A stroke, so that the copy is a picture of its own (an unchanged one is the same capture).
        const box = await page.locator('.annotate-canvas').boundingBox();
        await page.mouse.move(box.x + box.width * 0.2, box.y + box.height * 0.3);
        await page.mouse.down();
        await page.mouse.move(box.x + box.width * 0.7, box.y + box.height * 0.6, { steps: 5 });
        await page.mouse.up();
        await page.click('.annotate-save');
        await page.waitForSelector('.annotate-layer', { state: 'detached' });
      },
      done: (ipc) => ipc.calls('save_annotated').length === 1,
      // The viewer stays over the grid; closing it gives the focus back to the card.
      after: (page) => page.keyboard.press('Escape'),
    },
  ];
  for (const c of cases) {
    it(`${c.name} keeps the scroll position, the loaded rows and the focus, and never empties the grid`, async () => {
      const view = await openMain(browser, host);
      const { page, ipc } = view;
      const count = () => page.locator('#grid .card').count();
      for (const want of [200, 250]) {
        await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
        await waitFor(async () => (await count()) >= want, { message: `${want} cards` });
      }
      await waitFor(() => ipc.inflight === 0, { message: 'quiet page' });
      const before = await count();
      await page.evaluate(() => window.scrollTo(0, 6000));
      const ids = await cardIds(page);
      const at = await page.evaluate(() =>
        [...document.querySelectorAll('#grid .card')].findIndex((card) => card.getBoundingClientRect().top > 200),
      );
      await page.evaluate(() => {
        const grid = document.getElementById('grid');
        window.__fewestCards = grid.children.length;
        new MutationObserver(() => {
          window.__fewestCards = Math.min(window.__fewestCards, grid.children.length);
        }).observe(grid, { childList: true });
      });
      ipc.clear();
      await c.act(page, `#grid .card[data-capture-id="${ids[at]}"]`);
      await waitFor(() => c.done(ipc) && ipc.calls('list_recent').length > 0 && ipc.inflight === 0, {
        message: 'the change and the listing again',
      });
      const want = before + c.change;
      await waitFor(async () => (await count()) === want, { timeout: 5000, message: `${want} cards` }).catch(() => {});
      if (c.after) await c.after(page);
      // A deleted card hands the focus to the one that took its place.
      const focusedId = c.change < 0 ? ids[at + 1] : ids[at];
      const focused = () => page.evaluate(() => Number(document.activeElement?.dataset?.captureId));
      await waitFor(async () => (await focused()) === focusedId, { timeout: 5000, message: 'the focus' }).catch(
        () => {},
      );
      assert.deepEqual(
        {
          scrollY: await page.evaluate(() => window.scrollY),
          cards: await count(),
          focused: await focused(),
          fewest: await page.evaluate(() => window.__fewestCards),
          asked: ipc
            .calls('list_recent')
            .slice(0, 3)
            .map((r) => r.args.offset),
        },
        { scrollY: 6000, cards: want, focused: focusedId, fewest: Math.min(before, want), asked: [0, 100, 200] },
      );
      await expectClean(view);
      await view.close();
    });
  }
});

describe('pictures far from the viewport', () => {
  let host;
  let rows; // newest first: no thumbnail, nothing loadable, then fillers
  before(async () => {
    host = await startHost();
    const seed = [
      { width: 64, height: 40, window_title: 'No thumbnail', created_at: NOW, thumbnail: false, ocr: { lines: [] } },
      { width: 64, height: 40, window_title: 'Broken', created_at: NOW - 1, thumbnail: false, ocr: { lines: [] } },
    ];
    for (let i = 0; i < 298; i += 1) {
      seed.push({
        width: 64,
        height: 40,
        app_name: 'Filler',
        window_title: `Row ${i}`,
        created_at: NOW - 10 * (i + 1),
        ocr: { lines: [] },
      });
    }
    ({ rows } = await host.seed(seed));
    fs.rmSync(rows[1].abs_path);
    await host.fail('generate_thumbnails', { error: 'not in these tests' });
  });
  after(async () => {
    await host?.stop();
  });

  // The first cards' pictures: the source they hold, whether one is shown, and the
  // boxes of the card and the picture.
  const firstCards = (page) =>
    page.evaluate(() =>
      [...document.querySelectorAll('#grid .card')].slice(0, 12).map((card) => {
        const img = card.querySelector('img.card-img');
        const c = card.getBoundingClientRect();
        const i = img.getBoundingClientRect();
        return {
          src: img.getAttribute('src'),
          shown: img.complete && img.naturalWidth > 0,
          boxes: [c.width, c.height, i.width, i.height],
        };
      }),
    );

  it('cards far off screen let go of their pictures and take the same ones again when scrolled back, nothing moving', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const pictures = () => firstCards(page);
    await waitFor(async () => (await pictures()).slice(2).every((c) => c.shown) && (await pictures())[0].shown, {
      message: 'the first pictures shown',
    });
    const near = await pictures();
    assert.equal(near[0].src, assetUrl(host, rows[0].abs_path), 'the full image in place of the missing thumbnail');
    assert.equal(near[1].src, null, 'no picture where nothing loads');

    for (const want of [200, 300]) {
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await waitFor(async () => (await page.locator('#grid .card').count()) >= want, { message: `${want} cards` });
    }
    await waitFor(() => ipc.inflight === 0, { message: 'quiet page' });
    const y = await page.evaluate(() => window.scrollY);
    await waitFor(async () => (await pictures()).every((c) => c.src === null), {
      message: 'the first pictures let go',
    });
    const far = await pictures();
    assert.equal(await page.evaluate(() => window.scrollY), y, 'the scroll position stays');
    assert.deepEqual(
      far.map((c) => c.boxes),
      near.map((c) => c.boxes),
      'no card changed its size',
    );
    const inSight = await page.evaluate(() =>
      [...document.querySelectorAll('#grid .card')]
        .filter((card) => {
          const r = card.getBoundingClientRect();
          return r.bottom > 0 && r.top < window.innerHeight;
        })
        .map(
          (card) => card.querySelector('img.card-img').complete && card.querySelector('img.card-img').naturalWidth > 0,
        ),
    );
    assert.ok(inSight.length >= 4 && inSight.every(Boolean), 'the cards in sight show their pictures');

    await page.evaluate(() => window.scrollTo(0, 0));
    await waitFor(async () => (await pictures()).filter((c) => c.shown).length === 11, {
      message: 'the first pictures shown again',
    });
    assert.deepEqual(
      (await pictures()).map((c) => c.src),
      near.map((c) => c.src),
      'each card takes the same picture again',
    );
    // The missing thumbnail and the broken capture were each tried once only.
    const tries = (url) => view.failedLoads.filter((u) => u === url).length;
    assert.deepEqual(
      [rows[0].thumb_abs, rows[1].thumb_abs, rows[1].abs_path].map((p) => tries(assetUrl(host, p))),
      [1, 1, 1],
    );
    await expectClean(view, {
      missing: [assetUrl(host, rows[0].thumb_abs), assetUrl(host, rows[1].thumb_abs), assetUrl(host, rows[1].abs_path)],
    });
    await view.close();
  });

  it('asks for the pictures of the first screenful at once and for the others as they come near', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    const cards = await page.evaluate(() =>
      [...document.querySelectorAll('#grid .card')].map((card) => {
        const r = card.getBoundingClientRect();
        return { inSight: r.bottom > 0 && r.top < window.innerHeight, loading: card.querySelector('img').loading };
      }),
    );
    const inSight = cards.filter((c) => c.inSight);
    assert.ok(inSight.length >= 4, 'a screenful of cards');
    assert.deepEqual(
      inSight.map((c) => c.loading),
      inSight.map(() => 'eager'),
    );
    assert.equal(cards.at(-1).loading, 'lazy', 'a card far below waits until it comes near');
    await view.close();
  });
});

describe('hostile data and failures', () => {
  let host;
  before(async () => {
    host = await startHost();
    await host.seed([
      {
        window_title: HOSTILE_TITLE,
        app_name: '<b onmouseover="window.__pwned=2">app</b>',
        tags: ['<i>tag</i>'],
        created_at: NOW - 10,
        ocr: { lines: [] },
      },
      { window_title: null, app_name: '<svg onload="window.__pwned=3">', created_at: NOW - 20, ocr: { lines: [] } },
    ]);
  });
  after(async () => {
    await host?.stop();
  });

  it('shows titles, application names and tags as text', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    assert.deepEqual(await cardTitles(page), [HOSTILE_TITLE, '<svg onload="window.__pwned=3">']);
    const chips = await page.$$eval('#filters .chip', (cs) => cs.map((c) => c.textContent));
    assert.ok(chips.includes('<b onmouseover="window.__pwned=2">app</b>'), chips.join('|'));
    assert.ok(chips.includes('#<i>tag</i>'), chips.join('|'));
    assert.equal(
      await page.locator('#grid img:not(.card-img), #grid svg, #grid b, #filters b, #filters i, #filters svg').count(),
      0,
    );
    await page.hover('#filters .chip >> nth=1');
    await expectClean(view);
    await view.close();
  });

  const failures = [
    {
      name: 'a listing',
      act: (page) => page.fill('#q', 'x'),
      cmd: 'search',
      error: '<b>boom</b> & <img src=x onerror="window.__pwned=4">',
      notice: 'Search failed: <b>boom</b> & <img src=x onerror="window.__pwned=4">',
    },
    {
      name: 'Full Screen',
      act: (page) => page.click('#shot-full'),
      cmd: 'capture_fullscreen',
      error: 'モニタが見つかりません',
      notice: 'Capture failed: モニタが見つかりません',
    },
    {
      name: 'Window',
      act: (page) => page.click('#shot-window'),
      cmd: 'capture_window',
      error: '対象ウィンドウが見つかりませんでした',
      notice: 'Capture failed: 対象ウィンドウが見つかりませんでした',
    },
    {
      name: 'Delay 3s',
      act: (page) => page.click('.shot-delay[data-delay="3"]'),
      cmd: 'capture_fullscreen_delayed',
      error: 'x<y',
      notice: 'Delayed capture failed: x<y',
    },
    {
      name: "Clipboard (the back end's own text)",
      act: (page) => page.click('#shot-clip'),
      notice: 'Import failed: クリップボードに画像がありません',
    },
  ];
  for (const f of failures) {
    it(`a rejected ${f.name} shows its bare error text in the template`, async () => {
      if (f.cmd) await host.fail(f.cmd, { error: f.error });
      else await host.clipboard({ clear: true });
      try {
        const view = await openMain(browser, host);
        const { page } = view;
        await f.act(page);
        await expectNotice(page, f.notice);
        assert.equal(await page.locator('#toast *').count(), 0, 'the notice holds text only');
        await expectClean(view);
        await view.close();
      } finally {
        if (f.cmd) await host.heal(f.cmd);
      }
    });
  }
});

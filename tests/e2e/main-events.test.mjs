// The library window's events, shell calls and start-up checks: captures arriving by
// broadcast (the region overlay, the delayed capture), language changes, the search
// hotkey, file drops, the update and OCR-language notices, the title bar.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { startHost, launchBrowser, openPage } from './harness.mjs';
import {
  NOW,
  openMain,
  cardIds,
  cardTitles,
  expectCards,
  expectNotice,
  expectClean,
  recordNotices,
  gate,
  waitFor,
} from './main.support.mjs';

let browser;
let host;
let rows;
before(async () => {
  browser = await launchBrowser();
  host = await startHost();
  ({ rows } = await host.seed([
    { window_title: 'First', created_at: NOW - 100, ocr: { lines: [] } },
    { window_title: null, app_name: null, created_at: NOW - 200, ocr: { lines: [] } },
    { window_title: 'Third', created_at: NOW - 300, ocr: { lines: [] } },
  ]));
  await host.setScreen(0, 1280, 800, 7);
});
after(async () => {
  await browser?.close();
  await host?.stop();
});

const settle = (page, ms = 400) => page.waitForTimeout(ms);
// A capture a test made leaves the library for good, so counts stay known.
async function discard(id) {
  await host.command('delete_capture', { id });
  await host.command('purge_capture', { id });
}
const liveIds = async () =>
  (await host.command('list_recent', { limit: 100, offset: 0, filters: {} })).map((r) => r.id);

describe('captures arriving by broadcast', () => {
  it('a region dragged on the overlay shows up as a new card with the Saved notice', async () => {
    const main = await openMain(browser, host);
    const overlay = await openPage(browser, host, 'overlay.html', { label: 'overlay-0' });
    const before = await cardIds(main.page);
    await host.command('begin_region_capture', {});
    await overlay.page.mouse.move(100, 120);
    await overlay.page.mouse.down();
    await overlay.page.mouse.move(300, 260, { steps: 5 });
    await overlay.page.mouse.up();
    let stored;
    try {
      await expectNotice(main.page, 'Saved');
      await main.page.waitForFunction((n) => document.querySelectorAll('#grid .card').length === n, before.length + 1);
      const ids = await cardIds(main.page);
      assert.deepEqual(ids.slice(1), before, 'the new capture comes first');
      stored = (await host.command('list_recent', { limit: 1, offset: 0, filters: {} }))[0];
      assert.equal(stored.id, ids[0]);
      assert.deepEqual([stored.width, stored.height], [200, 140]);
      // The thumbnail came with the capture's events, just before the capture
      // itself: the new card shows it without reading the file.
      const told = (await host.events()).filter((e) => e.event.startsWith('velmora://capture'));
      const [thumbnail, captured] = told.slice(-2);
      assert.deepEqual(
        [thumbnail.event, thumbnail.payload.id, captured.event, captured.payload],
        ['velmora://capture-thumbnail', stored.id, 'velmora://captured', stored.id],
      );
      assert.match(thumbnail.payload.thumbnail, /^data:image\/webp;base64,[A-Za-z0-9+/]+=*$/);
      assert.equal(
        await main.page.$eval('#grid .card img.card-img', (img) => img.getAttribute('src')),
        thumbnail.payload.thumbnail,
      );
      await expectClean(main);
      await overlay.expectClean();
    } finally {
      for (const id of (await liveIds()).filter((x) => !before.includes(x))) await discard(id);
      await main.close();
      await overlay.close();
    }
  });

  // A picture the page can show: a seeded capture's own thumbnail file.
  const pictureUrl = (row) => 'data:image/webp;base64,' + fs.readFileSync(row.thumb_abs).toString('base64');
  const pendingTitles = (page) =>
    page.$$eval('#grid .card.pending-capture .card-title', (els) => els.map((e) => e.textContent));

  it('a capture being stored shows its card at once; a failed store takes it back with the reason', async () => {
    const main = await openMain(browser, host);
    const { page } = main;
    const before = await cardIds(page);
    const titles = await cardTitles(page);
    try {
      await host.emit('velmora://capture-pending', {
        token: 9001,
        thumbnail: pictureUrl(rows[0]),
        width: 200,
        height: 140,
        created_at: NOW,
        app_name: 'editor',
        window_title: 'Being stored',
      });
      await page.waitForFunction(() => document.querySelector('#grid .card')?.classList.contains('pending-capture'));
      assert.deepEqual(await cardTitles(page), ['Being stored', ...titles], 'on top of the cards, which stay');
      assert.ok(
        await page.$eval('#grid .pending-capture img.card-img', (img) => img.complete && img.naturalWidth > 0),
        'its picture is shown from memory',
      );
      // A listing asked meanwhile (a recognition done) keeps it on top.
      await host.emit('velmora://ocr-done', before[0]);
      await settle(page);
      assert.deepEqual(await pendingTitles(page), ['Being stored']);
      assert.equal((await cardTitles(page))[0], 'Being stored');
      await host.emit('velmora://capture-settled', { token: 9001, error: 'disk full' });
      await expectNotice(page, 'Capture failed: disk full');
      assert.deepEqual(await cardIds(page), before, 'the card is gone, the others are as they were');
      await expectClean(main);
    } finally {
      await main.close();
    }
  });

  it('the card of a stored capture gives way to the listed one, which shows the same picture', async () => {
    const main = await openMain(browser, host);
    const { page } = main;
    const before = await cardIds(page);
    const picture = pictureUrl(rows[2]);
    let fresh = null;
    try {
      await host.emit('velmora://capture-pending', {
        token: 9002,
        thumbnail: picture,
        width: 200,
        height: 140,
        created_at: NOW,
        app_name: null,
        window_title: null,
      });
      await page.waitForFunction(() => document.querySelectorAll('#grid .pending-capture').length === 1);
      assert.deepEqual(await pendingTitles(page), ['(Untitled)']);
      // The capture is stored and told, then settled, as the shell does it.
      [fresh] = (await host.seed([{ window_title: 'Fresh', created_at: NOW, ocr: { lines: [] } }])).rows;
      await host.emit('velmora://capture-thumbnail', { id: fresh.id, thumbnail: picture });
      await host.emit('velmora://captured', fresh.id);
      await host.emit('velmora://capture-settled', { token: 9002, id: fresh.id });
      await page.waitForFunction(() => document.querySelectorAll('#grid .pending-capture').length === 0);
      await waitFor(async () => (await cardIds(page))[0] === fresh.id, { message: 'the stored card listed' });
      assert.deepEqual(await cardIds(page), [fresh.id, ...before], 'one card for the capture');
      assert.equal(await page.$eval('#grid .card img.card-img', (img) => img.getAttribute('src')), picture);
      // The same screen stored long before: its card is listed already, and the
      // pending one leaves at once.
      await host.emit('velmora://capture-pending', {
        token: 9003,
        thumbnail: picture,
        width: 200,
        height: 140,
        created_at: NOW,
        app_name: null,
        window_title: 'Again',
      });
      await page.waitForFunction(() => document.querySelectorAll('#grid .pending-capture').length === 1);
      await host.emit('velmora://captured', rows[2].id);
      await host.emit('velmora://capture-settled', { token: 9003, id: rows[2].id });
      await page.waitForFunction(() => document.querySelectorAll('#grid .pending-capture').length === 0);
      assert.deepEqual(await cardIds(page), [fresh.id, ...before]);
      await expectClean(main);
    } finally {
      if (fresh) await discard(fresh.id);
      await main.close();
    }
  });

  it('a search shows no card of a capture being stored', async () => {
    const main = await openMain(browser, host);
    const { page } = main;
    try {
      await page.fill('#q', 'Third');
      await page.waitForFunction(() => document.querySelectorAll('#grid .card').length === 1);
      await host.emit('velmora://capture-pending', {
        token: 9004,
        thumbnail: pictureUrl(rows[0]),
        width: 200,
        height: 140,
        created_at: NOW,
        app_name: 'editor',
        window_title: 'Not searched for',
      });
      await host.emit('velmora://capture-settled', { token: 9004, error: 'disk full' });
      await expectNotice(page, 'Capture failed: disk full');
      assert.deepEqual(await cardTitles(page), ['Third']);
      await expectClean(main);
    } finally {
      await main.close();
    }
  });

  it('Delay 3s counts down 3, 2, 1, then the capture arrives', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const notices = await recordNotices(page);
    const before = await liveIds();
    try {
      await page.click('.shot-delay[data-delay="3"]');
      await page.waitForFunction((n) => document.querySelectorAll('#grid .card').length === n, before.length + 1, {
        timeout: 15000,
      });
      await expectNotice(page, 'Saved');
      assert.deepEqual(
        ipc.calls('capture_fullscreen_delayed').map((r) => r.args),
        [{ seconds: 3 }],
      );
      assert.deepEqual(await notices(), [
        'Capturing in 3 seconds...',
        'Capturing in 2 seconds...',
        'Capturing in 1 second...',
        'Saved',
      ]);
      await expectClean(view);
    } finally {
      await waitFor(async () => (await liveIds()).length > before.length, {
        timeout: 10000,
        message: 'delayed capture stored',
      }).catch(() => {});
      for (const id of (await liveIds()).filter((x) => !before.includes(x))) await discard(id);
      await view.close();
    }
  });

  it('the delayed shot waits until the countdown notice is off the screen, whenever the page gets there', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const before = await liveIds();
    const ready = gate();
    // The page's answer is held back, as a busy page would be late with it.
    ipc.answer('delayed_capture_ready', { hold: ready.promise, pass: true });
    await host.clearCalls();
    try {
      await page.click('.shot-delay[data-delay="3"]');
      await expectNotice(page, 'Capturing in 3 seconds...');
      await waitFor(() => ipc.calls('delayed_capture_ready').length === 1, {
        timeout: 15000,
        message: 'the page clears its countdown',
      });
      const due = (await host.events()).filter((e) => e.event === 'velmora://delayed-capture-due');
      assert.equal(due.length, 1);
      assert.deepEqual(ipc.calls('delayed_capture_ready')[0].args, { ticket: due[0].payload });
      // The notice is gone before the page says so, and nothing is taken until it has.
      assert.equal(await page.locator('#toast').isHidden(), true, 'no countdown on the screen');
      assert.deepEqual(
        (await host.events()).filter((e) => e.event === 'velmora://captured'),
        [],
        'no shot yet',
      );
      assert.deepEqual(await liveIds(), before);
      ready.open();
      await expectNotice(page, 'Saved');
      await waitFor(async () => (await liveIds()).length === before.length + 1, { message: 'the capture stored' });
      await expectClean(view);
    } finally {
      ready.open();
      for (const id of (await liveIds()).filter((x) => !before.includes(x))) await discard(id);
      await view.close();
    }
  });

  it('velmora://ocr-done lists again; the page-internal velmora:annotated notices and lists again', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    ipc.clear();
    await host.emit('velmora://ocr-done', { id: rows[0].id });
    await waitFor(() => ipc.calls('list_recent').length === 1, { message: 'reload on ocr-done' });
    assert.equal(ipc.calls('app_names').length, 0, 'chips are not rebuilt on ocr-done');
    ipc.clear();
    await page.evaluate(() => window.dispatchEvent(new Event('velmora:annotated')));
    await expectNotice(page, 'Annotated image saved');
    await waitFor(() => ipc.calls('list_recent').length === 1 && ipc.calls('all_tags').length === 1, {
      message: 'grid and chips',
    });
    await expectClean(view);
    await view.close();
  });

  it('velmora://ocr-done changes nothing while the viewer is open; keys on the grid behind it do nothing', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const asked = [];
    page.on('dialog', (d) => {
      asked.push(d.message());
      d.dismiss();
    });
    await page.locator(`.card[data-capture-id="${rows[0].id}"]`).click();
    await page.waitForFunction(() => !document.getElementById('viewer').hidden);
    ipc.clear();
    await host.emit('velmora://ocr-done', { id: rows[0].id });
    await page.locator(`.card[data-capture-id="${rows[1].id}"]`).evaluate((c) => c.focus());
    await page
      .locator(`.card[data-capture-id="${rows[1].id}"]`)
      .dispatchEvent('keydown', { key: 'Delete', bubbles: true });
    await settle(page, 600);
    assert.equal(ipc.calls('list_recent').length, 0);
    assert.deepEqual(asked, []);
    await expectClean(view);
    await view.close();
  });
});

describe('language changes', () => {
  it('re-translate the page and keep the texts the script set (trash count, selection count)', async () => {
    await host.command('delete_capture', { id: rows[2].id });
    try {
      const view = await openMain(browser, host);
      const { page } = view;
      await page.waitForFunction(() => document.getElementById('trash-toggle').textContent === 'Trash (1)');
      await page.click('#select-toggle');
      await page.locator(`.card[data-capture-id="${rows[0].id}"]`).click();
      await page.locator(`.card[data-capture-id="${rows[1].id}"]`).click();
      assert.equal(await page.locator('#bulk-count').textContent(), '2 selected');

      await host.emit('velmora://language-changed', 'ja');
      await page.waitForFunction(
        () =>
          document.documentElement.lang === 'ja' && document.getElementById('shot').textContent === '範囲キャプチャ',
      );
      const texts = {
        trash: await page.locator('#trash-toggle').textContent(),
        count: await page.locator('#bulk-count').textContent(),
        placeholder: await page.locator('#q').getAttribute('placeholder'),
        sort: await page.locator('#sort option[value="asc"]').textContent(),
        close: await page.locator('#tb-close').getAttribute('aria-label'),
      };
      assert.deepEqual(texts, {
        trash: 'ゴミ箱 (1)',
        count: '2 件選択中',
        placeholder: 'スクリーンショットを検索…',
        sort: '古い順',
        close: texts.close,
      });
      // The cards are built again in the new language.
      await page.waitForFunction(() =>
        [...document.querySelectorAll('.card-title')].some((t) => t.textContent === '（無題）'),
      );
      assert.deepEqual((await cardTitles(page)).sort(), ['（無題）', 'First'].sort());
      assert.equal(await page.locator('#grid .card.selected').count(), 2, 'the selection survives the rebuild');

      await host.emit('velmora://language-changed', 'fr-FR');
      await page.waitForFunction(
        () =>
          document.documentElement.lang === 'en' && document.getElementById('shot').textContent === 'Capture Region',
      );
      assert.equal(await page.locator('#trash-toggle').textContent(), 'Trash (1)');
      assert.equal(await page.locator('#bulk-count').textContent(), '2 selected');
      await expectClean(view);
      await view.close();
    } finally {
      await host.command('restore_capture', { id: rows[2].id });
    }
  });

  it('the stored language applies at start, and the grid is listed again in it', async () => {
    const s = await host.command('get_settings');
    await host.command('save_settings', { s: { ...s, language: 'ja' } });
    try {
      const view = await openMain(browser, host);
      const { page } = view;
      await page.waitForFunction(() => document.documentElement.lang === 'ja');
      await page.waitForFunction(() =>
        [...document.querySelectorAll('.card-title')].some((t) => t.textContent === '（無題）'),
      );
      assert.equal(await page.locator('#trash-toggle').textContent(), 'ゴミ箱');
      await expectClean(view);
      await view.close();
    } finally {
      await host.command('save_settings', { s });
    }
  });
});

describe('shell calls and start-up checks', () => {
  it('velmora://focus-search focuses the box and selects its text', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    await page.fill('#q', 'Third');
    await expectCards(page, [rows[2].id]);
    await page.locator('#grid .card').first().focus();
    await host.emit('velmora://focus-search', null);
    await page.waitForFunction(() => document.activeElement?.id === 'q');
    assert.deepEqual(
      await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]),
      [0, 5],
    );
    await page.keyboard.type('First');
    await expectCards(page, [rows[0].id]);
    await expectClean(view);
    await view.close();
  });

  it('velmora://focus-search ends in the shown search box from the trash, the viewer and the editor; a drawing goes only when the user lets it', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    const asked = [];
    const answers = [];
    page.on('dialog', (d) => {
      asked.push(d.message());
      return answers.shift() ? d.accept() : d.dismiss();
    });
    // Focused, shown and not covered by anything.
    const inSearch = () =>
      page.evaluate(() => {
        const q = document.getElementById('q');
        const r = q.getBoundingClientRect();
        return (
          document.activeElement === q &&
          !q.hidden &&
          r.width > 0 &&
          document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === q
        );
      });
    const layers = () =>
      page.evaluate(() => ({
        viewer: !document.getElementById('viewer').hidden,
        editor: document.querySelectorAll('.annotate-layer').length,
        trash: document.getElementById('trash-toggle').classList.contains('active'),
      }));
    const openViewerOn = async (id) => {
      await page.locator(`.card[data-capture-id="${id}"]`).click();
      await page.waitForFunction(() => !document.getElementById('viewer').hidden);
    };
    const openEditorOn = async (id) => {
      await openViewerOn(id);
      await page.click('#viewer-annotate');
      await page.waitForSelector('.annotate-canvas:not([hidden])');
    };
    const draw = async () => {
      const box = await page.locator('.annotate-canvas').boundingBox();
      await page.mouse.move(box.x + 10, box.y + 10);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 3 });
      await page.mouse.up();
    };
    const cases = [
      {
        name: 'trash mode',
        setUp: async () => {
          await page.click('#trash-toggle');
          await page.waitForFunction(() => document.getElementById('q').hidden);
        },
      },
      { name: 'viewer', setUp: () => openViewerOn(rows[0].id) },
      { name: 'editor without a drawing', setUp: () => openEditorOn(rows[0].id) },
    ];
    for (const c of cases) {
      await c.setUp();
      await host.emit('velmora://focus-search', null);
      await waitFor(inSearch, { timeout: 10000, message: `search box after ${c.name}` });
      assert.deepEqual(await layers(), { viewer: false, editor: 0, trash: false }, c.name);
    }
    assert.deepEqual(asked, [], 'nothing unsaved, nothing asked');

    await openEditorOn(rows[0].id);
    await draw();
    answers.push(false);
    await host.emit('velmora://focus-search', null);
    await waitFor(() => asked.length === 1, { message: 'the question' });
    assert.equal(asked[0], 'Discard the unsaved drawing and go to search?');
    assert.deepEqual(await layers(), { viewer: true, editor: 1, trash: false }, 'kept: the editor stays open');
    assert.equal(await inSearch(), false);
    answers.push(true);
    await host.emit('velmora://focus-search', null);
    await waitFor(inSearch, { timeout: 10000, message: 'search box after letting the drawing go' });
    assert.deepEqual(await layers(), { viewer: false, editor: 0, trash: false });
    assert.equal(asked.length, 2);
    await expectClean(view);
    await view.close();
  });

  it('a file drop imports its paths in order; enter, over and leave do nothing', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const target = { kind: 'Webview', label: 'main' };
    const paths = ['/nonexistent/a.png', '/tmp', '/nonexistent/b <c>.jpg'];
    await host.emit('shell://drag-enter', { paths, position: { x: 5, y: 5 } }, target);
    await host.emit('shell://drag-over', { position: { x: 6, y: 6 } }, target);
    await host.emit('shell://drag-leave', null, target);
    await settle(page);
    assert.equal(ipc.calls('import_paths').length, 0);
    await host.emit('shell://drag-drop', { paths, position: { x: 7, y: 7 } }, target);
    await expectNotice(page, 'Importing 0 items');
    assert.deepEqual(
      ipc.calls('import_paths').map((r) => r.args),
      [{ paths }],
    );
    await expectClean(view);
    await view.close();
  });

  it('an offered update shows its version once at load; none or a failure shows nothing', async () => {
    const cases = [
      {
        script: { check: { version: '0.4.0', date: null, body: 'notes' } },
        notice: 'Version 0.4.0 is available (apply it from Settings → Update)',
      },
      { script: { check: null }, notice: null },
      { script: { check_error: 'network <down>' }, notice: null },
    ];
    for (const c of cases) {
      await host.setUpdater(c.script);
      const view = await openMain(browser, host);
      const { page, ipc } = view;
      const checks = ipc.calls('plugin:updater|check');
      assert.equal(checks.length, 1, 'one check at load');
      if (c.notice) await expectNotice(page, c.notice);
      else assert.equal(await page.locator('#toast').isHidden(), true, JSON.stringify(c.script));
      await expectClean(view);
      await view.close();
    }
    await host.setUpdater({ check: null });
  });

  it('the OCR warning shows when Japanese is missing; its buttons open the help and dismiss', async () => {
    const cases = [
      { status: { japanese: false }, shown: true },
      { status: { japanese: true }, shown: false },
      { error: 'no engine', shown: false },
    ];
    for (const c of cases) {
      const view = await openMain(browser, host, {
        before: (ipc) =>
          ipc.answer('ocr_status', c.error ? { error: c.error } : { value: { ...c.status, languages: [] } }),
      });
      const { page, ipc } = view;
      assert.equal(await page.locator('#ocr-warn').isVisible(), c.shown, JSON.stringify(c));
      if (c.shown) {
        assert.equal(
          await page.locator('#ocr-warn .ocr-warn-text').textContent(),
          'The Japanese OCR language data for Tesseract (tesseract-ocr-jpn) was not found. Search accuracy for Japanese screenshots will be significantly reduced.',
        );
        await page.click('#ocr-warn-open');
        await waitFor(() => ipc.calls('open_language_settings').length === 1, { message: 'open_language_settings' });
        await page.click('#ocr-warn-dismiss');
        assert.equal(await page.locator('#ocr-warn').isHidden(), true);
      }
      await expectClean(view);
      await view.close();
    }
  });

  it('title-bar buttons and the drag region send the window calls of "main"', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    await host.clearCalls();
    const shellCalls = async () =>
      (await host.requests()).filter((r) => r.cmd.startsWith('plugin:window|')).map((r) => [r.cmd, r.args]);
    const steps = [
      { act: () => page.click('#tb-min'), want: ['plugin:window|minimize', { label: 'main' }] },
      { act: () => page.click('#tb-max'), want: ['plugin:window|toggle_maximize', { label: 'main' }] },
      { act: () => page.click('#tb-close'), want: ['plugin:window|close', { label: 'main' }] },
      { act: () => page.locator('.brand-name').click(), want: ['plugin:window|start_dragging', {}] },
      { act: () => page.locator('.titlebar-spacer').dblclick(), want: ['plugin:window|internal_toggle_maximize', {}] },
    ];
    for (const s of steps) {
      const n = (await shellCalls()).length;
      await s.act();
      await waitFor(async () => (await shellCalls()).slice(n).some((c) => c[0] === s.want[0]), { message: s.want[0] });
      assert.deepEqual(
        (await shellCalls()).slice(n).find((c) => c[0] === s.want[0]),
        s.want,
      );
    }
    // The first press of the double click started a move too; its request
    // may still be on its way, so wait for it before counting afresh.
    await waitFor(async () => (await shellCalls()).filter(([c]) => c === 'plugin:window|start_dragging').length >= 2, {
      message: "the double click's first press",
    });
    // A press on a title-bar button never starts a move.
    await host.clearCalls();
    await page.locator('#tb-theme').dispatchEvent('mousedown', { button: 0, detail: 1 });
    await settle(page);
    assert.deepEqual(
      (await shellCalls()).filter(([c]) => c === 'plugin:window|start_dragging'),
      [],
    );
    await expectClean(view);
    await view.close();
  });

  it('the theme button asks for the other theme and every page follows the broadcast', async () => {
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
    assert.equal(await theme(), 'dark');
    await page.click('#tb-theme');
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    assert.deepEqual(
      ipc.calls('set_theme').map((r) => r.args),
      [{ theme: 'light' }],
    );
    await page.click('#tb-theme');
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    await expectClean(view);
    await view.close();
  });
});

describe('a restore at start', () => {
  it('shows how far it has come in the language the event names, while the page is English, and goes away when it ends', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    const band = () => page.$eval('#starting', (el) => ({ hidden: el.hidden, text: el.textContent }));
    assert.deepEqual(await band(), { hidden: true, text: '' });
    const cases = [
      [{ done: 0, total: 0, finished: false, language: 'de' }, 'Bibliothek wird wiederhergestellt…'],
      [{ done: 120, total: 2009, finished: false, language: 'de' }, 'Bibliothek wird wiederhergestellt… 120/2009'],
      [{ done: 7, total: 9, finished: false, language: 'ja' }, 'ライブラリを復元しています… 7/9'],
      [{ done: 3, total: 9, finished: false }, 'Restoring the library… 3/9'],
    ];
    for (const [payload, text] of cases) {
      await host.emit('velmora://restore-progress', payload);
      await page.waitForFunction((t) => document.getElementById('starting').textContent === t, text);
      assert.equal((await band()).hidden, false, text);
    }
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', 'the page keeps its language');
    await host.emit('velmora://restore-progress', { done: 0, total: 0, finished: true, language: 'de' });
    await page.waitForFunction(() => document.getElementById('starting').hidden);
    await expectClean(view);
    await view.close();
  });

  it('the search made ready after an upgrade shows its count aside, in the named language, until it is done', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    const band = () =>
      page.$eval('#starting', (el) => ({ hidden: el.hidden, aside: el.classList.contains('starting-aside') }));
    const cases = [
      [{ done: 500, total: 100000, finished: false, language: 'ja' }, '検索の準備をしています… 500/100000'],
      [{ done: 0, total: 0, finished: false, language: 'en' }, 'Preparing the search…'],
      [{ done: 9000, total: 100000, finished: false, language: 'fr' }, 'Préparation de la recherche… 9000/100000'],
    ];
    for (const [payload, text] of cases) {
      await host.emit('velmora://search-index-progress', payload);
      await page.waitForFunction((t) => document.getElementById('starting').textContent === t, text);
      assert.deepEqual(await band(), { hidden: false, aside: true }, text);
    }
    await host.emit('velmora://search-index-progress', { done: 100000, total: 100000, finished: true, language: 'fr' });
    await page.waitForFunction(() => document.getElementById('starting').hidden);
    await expectClean(view);
    await view.close();
  });
});

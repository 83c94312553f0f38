// Trash mode, selection and the bulk bar of the library window, against the real
// back end in the page host. Every destructive action asks first; a "no" sends nothing.
import { describe, it, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';

import { startHost, launchBrowser, sharedChunk } from './harness.mjs';
import {
  NOW,
  openMain,
  cardIds,
  expectCards,
  expectNotice,
  expectClean,
  emptyLibrary,
  waitFor,
} from './main.support.mjs';

let browser;
let host;
before(async () => {
  browser = await launchBrowser();
  host = await startHost();
});
after(async () => {
  await browser?.close();
  await host?.stop();
});

const settle = (page, ms = 400) => page.waitForTimeout(ms);

/** Five live captures a..e (newest first) and, when asked, the first `trashed` of them in the trash. */
async function library({ trashed = 0 } = {}) {
  await emptyLibrary(host);
  const { rows } = await host.seed(
    ['a', 'b', 'c', 'd', 'e'].map((t, i) => ({
      window_title: `Capture ${t}`,
      app_name: 'App',
      created_at: NOW - 100 * (i + 1),
      ocr: { lines: [] },
    })),
  );
  for (const r of rows.slice(0, trashed)) await host.command('delete_capture', { id: r.id });
  return rows;
}

/** Answers every confirm with `answers` in turn and records the questions. */
function dialogs(page, answers) {
  const asked = [];
  page.on('dialog', async (d) => {
    asked.push({ type: d.type(), message: d.message() });
    const a = answers.length ? answers.shift() : false;
    if (d.type() === 'prompt') await (a === null ? d.dismiss() : d.accept(a));
    else await (a ? d.accept() : d.dismiss());
  });
  return asked;
}

const chipText = (page) => page.locator('#trash-toggle').textContent();

describe('trash mode', () => {
  it('the Trash chip shows the count, and the trash lists its captures with their two chips', async () => {
    const rows = await library({ trashed: 3 });
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    await page.waitForFunction(() => document.getElementById('trash-toggle').textContent === 'Trash (3)');
    await expectCards(
      page,
      rows.slice(3).map((r) => r.id),
    );
    ipc.clear();
    await page.click('#trash-toggle');
    await waitFor(() => ipc.calls('list_trash').length === 1, { message: 'list_trash' });
    assert.deepEqual(ipc.calls('list_trash')[0].args, { limit: 100, offset: 0 });
    await page.waitForFunction(() => document.querySelectorAll('#grid .card').length === 3);
    assert.deepEqual(new Set(await cardIds(page)), new Set(rows.slice(0, 3).map((r) => r.id)));
    const visible = async (sel) => page.locator(sel).isVisible();
    assert.deepEqual(
      {
        q: await visible('#q'),
        filters: await visible('#filters'),
        select: await visible('#select-toggle'),
        empty: await visible('#empty-trash'),
        active: await page.locator('#trash-toggle.active').count(),
      },
      { q: false, filters: false, select: false, empty: true, active: 1 },
    );
    assert.deepEqual(
      await page.$$eval('#grid .card .card-trash-actions', (boxes) =>
        boxes.map((b) => [...b.children].map((c) => c.textContent)),
      ),
      [
        ['Restore', 'Delete permanently'],
        ['Restore', 'Delete permanently'],
        ['Restore', 'Delete permanently'],
      ],
    );
    // A click on the card itself and the Delete key do nothing here.
    ipc.clear();
    await page.locator('#grid .card .card-meta').first().click();
    await page.locator('#grid .card').first().focus();
    await page.keyboard.press('Delete');
    await settle(page);
    assert.deepEqual(
      ipc.sent.map((r) => r.cmd).filter((c) => !c.startsWith('plugin:')),
      [],
    );
    assert.equal(await page.locator('#viewer:visible').count(), 0);
    // Leaving the trash shows the search box with its query again.
    await page.click('#trash-toggle');
    await page.waitForFunction(() => !document.getElementById('q').hidden);
    assert.equal(await chipText(page), 'Trash (3)');
    await expectClean(view);
    await view.close();
  });

  it('Restore takes the capture back without a question', async () => {
    const rows = await library({ trashed: 2 });
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const asked = dialogs(page, []);
    await page.click('#trash-toggle');
    await page.waitForFunction(() => document.querySelectorAll('#grid .card').length === 2);
    const id = (await cardIds(page))[0];
    await page.locator(`.card[data-capture-id="${id}"] .card-trash-actions .chip`, { hasText: 'Restore' }).click();
    await expectNotice(page, 'Restored');
    assert.deepEqual(
      ipc.calls('restore_capture').map((r) => r.args),
      [{ id }],
    );
    await page.waitForFunction(() => document.getElementById('trash-toggle').textContent === 'Trash (1)');
    assert.equal(await page.locator('#grid .card').count(), 1);
    assert.equal(asked.length, 0);
    assert.ok(rows.some((r) => r.id === id));
    await expectClean(view);
    await view.close();
  });

  const destructive = [
    {
      name: 'Delete permanently',
      act: (page) => page.locator('#grid .card .card-trash-actions .chip.danger').first().click(),
      question: 'Permanently delete this image? This cannot be undone.',
      cmd: 'purge_capture',
      notice: 'Permanently deleted',
      left: 2,
      chip: 'Trash (2)',
    },
    {
      name: 'Empty Trash',
      act: (page) => page.click('#empty-trash'),
      question: 'Empty the trash? This cannot be undone.',
      cmd: 'empty_trash',
      notice: 'Permanently deleted 3 items',
      left: 0,
      chip: 'Trash',
    },
  ];
  for (const d of destructive) {
    it(`${d.name} asks first: no sends nothing, yes deletes for good`, async () => {
      await library({ trashed: 3 });
      const view = await openMain(browser, host);
      const { page, ipc } = view;
      const answers = [false, true];
      const asked = dialogs(page, answers);
      await page.click('#trash-toggle');
      await page.waitForFunction(() => document.querySelectorAll('#grid .card').length === 3);
      await d.act(page);
      await waitFor(() => asked.length === 1, { message: 'question' });
      await settle(page);
      assert.deepEqual(asked[0], { type: 'confirm', message: d.question });
      assert.equal(ipc.calls(d.cmd).length, 0, 'no answers "no"');
      assert.equal(await page.locator('#grid .card').count(), 3);
      await d.act(page);
      await expectNotice(page, d.notice);
      assert.equal(ipc.calls(d.cmd).length, 1);
      await page.waitForFunction((n) => document.querySelectorAll('#grid .card').length === n, d.left);
      await page.waitForFunction((t) => document.getElementById('trash-toggle').textContent === t, d.chip);
      if (d.left === 0)
        assert.equal(await page.locator('#empty').isVisible(), true, 'an empty trash shows the empty state');
      await expectClean(view);
      await view.close();
    });
  }

  it('a failed Empty Trash shows its error in the template', async () => {
    await library({ trashed: 1 });
    await host.fail('empty_trash', { error: 'disk <full>' });
    try {
      const view = await openMain(browser, host);
      const { page } = view;
      dialogs(page, [true]);
      await page.click('#trash-toggle');
      await page.click('#empty-trash');
      await expectNotice(page, 'Permanent deletion failed: disk <full>');
      await expectClean(view);
      await view.close();
    } finally {
      await host.heal('empty_trash');
    }
  });
});

describe('selection and the bulk bar', () => {
  let rows;
  let view;
  beforeEach(async () => {
    rows = await library();
  });

  async function selecting() {
    view = await openMain(browser, host);
    await expectCards(
      view.page,
      rows.map((r) => r.id),
    );
    await view.page.click('#select-toggle');
    return view;
  }
  const card = (page, r) => page.locator(`.card[data-capture-id="${r.id}"]`);
  const selectedIds = (page) => page.$$eval('#grid .card.selected', (cs) => cs.map((c) => Number(c.dataset.captureId)));

  it('a click toggles a card, Shift+click adds a range, the bar counts them', async () => {
    const { page, ipc } = await selecting();
    assert.equal(await page.locator('#select-toggle.active').count(), 1);
    assert.equal(await page.locator('#bulk-actions').isHidden(), true, 'no bar while nothing is selected');
    await card(page, rows[1]).click();
    assert.equal(await page.locator('#bulk-count').textContent(), '1 selected');
    assert.equal(await page.locator('#bulk-actions').isVisible(), true);
    await card(page, rows[3]).click({ modifiers: ['Shift'] });
    assert.deepEqual(await selectedIds(page), [rows[1].id, rows[2].id, rows[3].id]);
    assert.equal(await page.locator('#bulk-count').textContent(), '3 selected');
    await card(page, rows[2]).click();
    assert.deepEqual(await selectedIds(page), [rows[1].id, rows[3].id]);
    // Enter on a focused card toggles it too; the viewer never opens in this mode.
    await card(page, rows[4]).focus();
    await page.keyboard.press('Enter');
    assert.deepEqual(await selectedIds(page), [rows[1].id, rows[3].id, rows[4].id]);
    assert.equal(await page.locator('#viewer:visible').count(), 0);
    // Delete does nothing in selection mode.
    await page.keyboard.press('Delete');
    await settle(page);
    assert.equal(ipc.calls('delete_capture').length, 0);
    await page.click('#bulk-clear');
    assert.deepEqual(await selectedIds(page), []);
    assert.equal(await page.locator('#bulk-actions').isHidden(), true);
    // Leaving selection mode empties the selection; the trash ends it too.
    await card(page, rows[0]).click();
    await page.click('#select-toggle');
    assert.deepEqual(await selectedIds(page), []);
    await page.click('#select-toggle');
    await card(page, rows[0]).click();
    await card(page, rows[1]).click();
    await page.click('#trash-toggle');
    assert.equal(await page.locator('#bulk-actions').isHidden(), true);
    await page.click('#trash-toggle');
    await expectCards(
      page,
      rows.map((r) => r.id),
    );
    assert.deepEqual(await selectedIds(page), []);
    assert.equal(await page.locator('#select-toggle.active').count(), 0);
    await expectClean(view);
    await view.close();
  });

  it('Shift+click after leaving and entering selection mode again starts no range from the old anchor', async () => {
    const { page } = await selecting();
    await card(page, rows[0]).click();
    await page.click('#select-toggle');
    await page.click('#select-toggle');
    await card(page, rows[3]).click({ modifiers: ['Shift'] });
    assert.deepEqual(await selectedIds(page), [rows[3].id]);
    // The new anchor is the card just picked: a range now starts there.
    await card(page, rows[4]).click({ modifiers: ['Shift'] });
    assert.deepEqual(await selectedIds(page), [rows[3].id, rows[4].id]);
    await expectClean(view);
    await view.close();
  });

  it('the bulk bar sticks right below the top bar however the top bar wraps, and takes its own clicks', async () => {
    await host.seed(
      Array.from({ length: 40 }, (_, i) => ({
        window_title: `Filler ${i}`,
        app_name: 'App',
        created_at: NOW - 1000 - i,
        ocr: { lines: [] },
      })),
    );
    const cases = [
      { width: 720, lang: 'fr' },
      { width: 720, lang: 'ru' },
      { width: 720, lang: 'en' },
      { width: 1100, lang: 'fr' },
      { width: 1100, lang: 'ru' },
      { width: 1100, lang: 'en' },
    ];
    for (const c of cases) {
      const name = `${c.width} px, ${c.lang}`;
      const v = await openMain(browser, host, { viewport: { width: c.width, height: 700 } });
      const { page, ipc } = v;
      ipc.clear();
      await host.emit('velmora://language-changed', c.lang);
      await page.waitForFunction((lang) => document.documentElement.lang === lang, c.lang);
      // The new language lists the grid again, a screenful first: a scroll before all
      // of it is in would stop at the foot of a short page, above where the bar sticks.
      await waitFor(() => ipc.calls('list_recent').length >= 1 && ipc.inflight === 0, {
        message: `${name}: the listing in the new language`,
      });
      await page.waitForFunction(
        () => [...document.querySelectorAll('#grid .card .card-title')].pop()?.textContent === 'Filler 39',
      );
      await page.click('#select-toggle');
      await card(page, rows[0]).click();
      await page.waitForFunction(() => !document.getElementById('bulk-actions').hidden);
      await page.evaluate(() => window.scrollTo(0, 1200));
      await page.waitForFunction(() => window.scrollY > 0);
      // A busy machine may still be laying out the translated top bar (it
      // can wrap) or finishing the scroll: the point is read once the bar
      // has stood still for a few frames, so the click lands where it was read.
      await page.waitForFunction(
        () =>
          new Promise((resolve) => {
            const place = () => {
              const r = document.getElementById('bulk-clear').getBoundingClientRect();
              return `${r.left},${r.top},${r.width},${r.height},${window.scrollY}`;
            };
            const first = place();
            let frames = 0;
            const step = () => {
              if (place() !== first) return resolve(false);
              if (++frames >= 3) return resolve(true);
              requestAnimationFrame(step);
            };
            requestAnimationFrame(step);
          }),
      );
      const geo = await page.evaluate(() => {
        const top = document.querySelector('.topbar').getBoundingClientRect();
        const bar = document.getElementById('bulk-actions').getBoundingClientRect();
        const clear = document.getElementById('bulk-clear').getBoundingClientRect();
        const x = clear.left + clear.width / 2;
        const y = clear.top + clear.height / 2;
        return { topbarBottom: top.bottom, barTop: bar.top, hit: document.elementFromPoint(x, y)?.id ?? null, x, y };
      });
      assert.ok(
        geo.barTop >= geo.topbarBottom - 0.5,
        `${name}: the bar (${geo.barTop}) is not under the top bar (${geo.topbarBottom})`,
      );
      assert.ok(geo.barTop <= geo.topbarBottom + 1, `${name}: the bar sticks right below the top bar`);
      assert.equal(geo.hit, 'bulk-clear', name);
      await page.mouse.click(geo.x, geo.y);
      await page.waitForFunction(() => document.getElementById('bulk-actions').hidden);
      assert.deepEqual(await selectedIds(page), [], name);
      assert.equal(ipc.calls('open_settings').length, 0, name);
      await expectClean(v);
      await v.close();
    }
    await host.emit('velmora://language-changed', 'en');
  });

  const exports = [
    ['#bulk-export-png', 'png'],
    ['#bulk-export-text', 'text'],
    ['#bulk-export-pdf', 'pdf'],
  ];
  for (const [button, format] of exports) {
    it(`Export (${format}) sends the ids in selection order and keeps the selection`, async () => {
      const { page, ipc } = await selecting();
      const order = [rows[3], rows[0], rows[2]];
      for (const r of order) await card(page, r).click();
      await page.click(button);
      await waitFor(() => ipc.calls('export_captures').length === 1, { message: 'export' });
      assert.deepEqual(ipc.calls('export_captures')[0].args, { ids: order.map((r) => r.id), format });
      if (format === 'text') {
        // None of these captures has text yet: nothing is written, and the notice says why.
        await expectNotice(page, 'Export failed: none of these captures has recognised text yet.');
      } else {
        await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('Exported: '));
        const folder = (await page.locator('#toast').textContent()).slice('Exported: '.length);
        assert.match(folder, /exports[\\/]\d+$/);
      }
      assert.equal((await selectedIds(page)).length, 3);
      await expectClean(view);
      await view.close();
    });
  }

  it("a failed export says so, with the back end's text", async () => {
    await host.fail('export_captures', { error: 'エクスポートできる項目がありませんでした' });
    try {
      const { page } = await selecting();
      await card(page, rows[0]).click();
      await page.click('#bulk-export-pdf');
      await expectNotice(page, 'Export failed: エクスポートできる項目がありませんでした');
      await expectClean(view);
      await view.close();
    } finally {
      await host.heal('export_captures');
    }
  });

  it('Favorite marks every selected capture (never unmarks) and empties the selection', async () => {
    await host.command('toggle_favorite', { id: rows[1].id, on: true });
    const { page, ipc } = await selecting();
    for (const r of [rows[1], rows[4]]) await card(page, r).click();
    await page.click('#bulk-favorite');
    await page.waitForFunction(() => document.querySelectorAll('#grid .card.selected').length === 0);
    assert.deepEqual(
      ipc.calls('toggle_favorite').map((r) => r.args),
      [
        { id: rows[1].id, on: true },
        { id: rows[4].id, on: true },
      ],
    );
    await page.waitForFunction(
      (ids) => ids.every((id) => document.querySelector(`.card[data-capture-id="${id}"] .card-favorite`)),
      [rows[1].id, rows[4].id],
    );
    assert.equal(await page.locator('#bulk-actions').isHidden(), true);
    assert.equal(await page.locator('#select-toggle.active').count(), 1, 'selection mode stays on');
    await expectClean(view);
    await view.close();
  });

  it('Add Tag: blanks or cancel send nothing; a name tags every selected capture and adds its chip', async () => {
    const { page, ipc, spoken } = await selecting();
    const asked = dialogs(page, ['   ', null, ' project <x> ']);
    for (const r of [rows[0], rows[2]]) await card(page, r).click();
    await page.click('#bulk-tag');
    await page.click('#bulk-tag');
    await settle(page);
    assert.equal(ipc.calls('add_tag').length, 0);
    // The prompt asks with the table's tags.prompt text (quoted as "Enter a tag name").
    const chunk = await sharedChunk(page);
    const question = await chunk.evaluate((m) => m.translate('tags.prompt'));
    assert.notEqual(question, 'tags.prompt');
    assert.deepEqual(
      asked.map((a) => [a.type, a.message]),
      [
        ['prompt', question],
        ['prompt', question],
      ],
    );
    await page.click('#bulk-tag');
    await page.waitForFunction(() =>
      [...document.querySelectorAll('#filters .chip')].some((c) => c.textContent === '#project <x>'),
    );
    assert.deepEqual(
      ipc.calls('add_tag').map((r) => r.args),
      [
        { id: rows[0].id, name: ' project <x> ' },
        { id: rows[2].id, name: ' project <x> ' },
      ],
    );
    assert.deepEqual(await selectedIds(page), []);
    // Read out once, with the name as stored and the count of captures tagged.
    await page.waitForFunction(() => (window.__spoken ?? []).some((l) => l.startsWith('Tag ')));
    assert.deepEqual(
      (await spoken()).filter((l) => l.startsWith('Tag ')),
      ['Tag “project <x>” added to 2 captures'],
    );
    await expectClean(view);
    await view.close();
  });

  it('Delete asks with the count: no sends nothing, yes trashes each and updates the Trash chip', async () => {
    const { page, ipc } = await selecting();
    const asked = dialogs(page, [false, true]);
    for (const r of [rows[0], rows[1]]) await card(page, r).click();
    await page.click('#bulk-delete');
    await waitFor(() => asked.length === 1, { message: 'question' });
    await settle(page);
    assert.deepEqual(asked[0], { type: 'confirm', message: 'Delete 2 items?' });
    assert.equal(ipc.calls('delete_capture').length, 0);
    await page.click('#bulk-delete');
    await expectCards(
      page,
      rows.slice(2).map((r) => r.id),
    );
    assert.deepEqual(
      ipc.calls('delete_capture').map((r) => r.args),
      [{ id: rows[0].id }, { id: rows[1].id }],
    );
    await page.waitForFunction(() => document.getElementById('trash-toggle').textContent === 'Trash (2)');
    assert.equal(await page.locator('#bulk-actions').isHidden(), true);
    await expectClean(view);
    await view.close();
  });

  const bulkFailures = [
    ['#bulk-favorite', 'toggle_favorite', 'Could not update favorite: locked <db>'],
    ['#bulk-tag', 'add_tag', 'Could not add tag: locked <db>'],
    ['#bulk-delete', 'delete_capture', 'Delete failed: locked <db>'],
  ];
  for (const [button, cmd, notice] of bulkFailures) {
    it(`a failed ${cmd} keeps the selection and shows "${notice}"`, async () => {
      await host.fail(cmd, { error: 'locked <db>' });
      try {
        const { page } = await selecting();
        dialogs(page, ['tag', true]);
        await card(page, rows[0]).click();
        await page.click(button);
        await expectNotice(page, notice);
        assert.deepEqual(await selectedIds(page), [rows[0].id]);
        await expectClean(view);
        await view.close();
      } finally {
        await host.heal(cmd);
      }
    });
  }
});

describe('the Delete key outside both modes', () => {
  it('asks first: no keeps the capture, yes moves it to the trash', async () => {
    const rows = await library();
    const view = await openMain(browser, host);
    const { page, ipc } = view;
    const asked = dialogs(page, [false, true]);
    await page.locator(`.card[data-capture-id="${rows[1].id}"]`).focus();
    await page.keyboard.press('Delete');
    await waitFor(() => asked.length === 1, { message: 'question' });
    await settle(page);
    assert.deepEqual(asked[0], { type: 'confirm', message: 'Delete this image?' });
    assert.equal(ipc.calls('delete_capture').length, 0);
    await page.locator(`.card[data-capture-id="${rows[1].id}"]`).focus();
    await page.keyboard.press('Delete');
    await expectNotice(page, 'Moved to trash');
    assert.deepEqual(
      ipc.calls('delete_capture').map((r) => r.args),
      [{ id: rows[1].id }],
    );
    await expectCards(
      page,
      rows.filter((r) => r !== rows[1]).map((r) => r.id),
    );
    await expectClean(view);
    await view.close();
  });

  it("the Delete key and the viewer's Delete both bring the Trash chip's count up to date", async () => {
    const ways = [
      {
        name: 'Delete key',
        remove: async (page, row) => {
          await page.locator(`.card[data-capture-id="${row.id}"]`).focus();
          await page.keyboard.press('Delete');
        },
      },
      {
        name: 'viewer',
        remove: async (page, row) => {
          await page.locator(`.card[data-capture-id="${row.id}"]`).click();
          await page.waitForFunction(() => !document.getElementById('viewer').hidden);
          await page.click('#viewer-delete');
        },
      },
    ];
    const rows = await library({ trashed: 1 });
    const view = await openMain(browser, host);
    const { page } = view;
    dialogs(page, [true, true]);
    await page.waitForFunction(() => document.getElementById('trash-toggle').textContent === 'Trash (1)');
    for (const [i, way] of ways.entries()) {
      await way.remove(page, rows[1 + i]);
      await expectNotice(page, 'Moved to trash');
      await page
        .waitForFunction((want) => document.getElementById('trash-toggle').textContent === want, `Trash (${2 + i})`, {
          timeout: 10000,
        })
        .catch(() => {});
      assert.equal(await chipText(page), `Trash (${2 + i})`, way.name);
    }
    await expectClean(view);
    await view.close();
  });
});

// The viewer in a real browser against the page host: where the search hits
// are drawn, that a late answer never lands on another capture, its meta
// line, its actions and the keys that close and step through it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launchBrowser, openPage, startHost, waitFor } from './harness.mjs';
import { HOSTILE_TITLE, NOW, expectClean, expectNotice, gate, instrument, recordSpoken } from './main.support.mjs';
import ja from '../../web/shared/i18n/ja.js';

// Line boxes in pixels of the stored image; "invoice" occurs in some of them.
const WIDE = {
  width: 2000,
  height: 1000,
  window_title: 'Wide invoice',
  app_name: 'Browser',
  created_at: NOW - 100,
  ocr: {
    lines: [
      { text: 'Invoice 2026-0042', x: 100, y: 40, w: 300, h: 20 },
      { text: 'unrelated words', x: 100, y: 200, w: 500, h: 30 },
      { text: 'invoice total due', x: 1200, y: 700, w: 640, h: 48 },
    ],
  },
};
const TALL = {
  width: 600,
  height: 1800,
  window_title: 'Tall invoice',
  app_name: 'Editor',
  created_at: NOW - 200,
  ocr: {
    lines: [
      { text: 'INVOICE header', x: 40, y: 60, w: 400, h: 36 },
      { text: 'paid invoice', x: 80, y: 1500, w: 360, h: 40 },
    ],
  },
};
const PLAIN = {
  width: 640,
  height: 480,
  window_title: 'No match here',
  app_name: 'Terminal',
  created_at: NOW - 300,
  ocr: { lines: [{ text: 'mail me at someone@example.com', x: 20, y: 30, w: 400, h: 24 }] },
};
const HOSTILE = {
  width: 500,
  height: 300,
  window_title: HOSTILE_TITLE,
  app_name: '<b onmouseover="window.__pwned=2">app</b>',
  created_at: NOW - 400,
  tags: ['<i>tag</i>', 'work'],
  ocr: { lines: [] },
};
// Target of the actions that change nothing the other tests read (re-OCR wipes lines).
const SPARE = {
  width: 400,
  height: 300,
  window_title: 'Spare',
  created_at: NOW - 500,
  ocr: { lines: [{ text: 'spare text', x: 1, y: 1, w: 50, h: 10 }] },
};
const matching = (c) => c.ocr.lines.filter((l) => /invoice/i.test(l.text));

let host;
let browser;
let ids;

before(async () => {
  host = await startHost();
  await host.command('set_onboarded', {});
  ids = (await host.seed([WIDE, TALL, PLAIN, HOSTILE, SPARE])).ids;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

// Resolves once `n` answers to `cmd` have arrived from now on.
function answered(page, cmd, n = 1) {
  return new Promise((resolve) => {
    let seen = 0;
    const onResponse = (response) => {
      if (!response.url().endsWith('/ipc')) return;
      let sent;
      try {
        sent = JSON.parse(response.request().postData() ?? '');
      } catch {
        return;
      }
      if (sent.cmd !== cmd || ++seen < n) return;
      page.off('response', onResponse);
      resolve();
    };
    page.on('response', onResponse);
  });
}

// The main page as the window "main", its requests watched; ready once both
// start-up listings have answered. `before(ipc)` scripts replies before load.
async function openMain(browser, host, { before, ...opts } = {}) {
  const view = await openPage(browser, host, 'index.html', { label: 'main', goto: false, ...opts });
  view.failedLoads = [];
  view.page.on('requestfailed', (r) => view.failedLoads.push(r.url()));
  view.page.on('response', (r) => {
    if (r.status() >= 400) view.failedLoads.push(r.url());
  });
  view.ipc = await instrument(view.page);
  view.spoken = await recordSpoken(view.page);
  if (before) await before(view.ipc);
  const listed = answered(view.page, 'list_recent', 2);
  await view.goto();
  await listed;
  return view;
}

// Types a query and waits for the listing it starts (the viewer reads the
// query of the latest listing).
async function search(view, text) {
  const listing = answered(view.page, text.trim() ? 'search' : 'list_recent');
  await view.page.fill('#q', text);
  if (text !== '') await listing;
}

async function openCard(view, id) {
  await view.page.click(`#grid .card[data-capture-id="${id}"]`);
  await view.page.waitForFunction(() => !document.getElementById('viewer').hidden);
}

// The drawn boxes and the image's box, in CSS pixels of the page.
const geometry = (page) =>
  page.evaluate(() => {
    const r = (el) => {
      const b = el.getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    };
    return {
      image: r(document.getElementById('viewer-img')),
      boxes: [...document.querySelectorAll('#viewer-highlights .viewer-hit')].map(r),
    };
  });

const byPlace = (a, b) => a.y - b.y || a.x - b.x;

// Each box within 1 px of its line's box scaled to the displayed image.
function assertBoxesOn(geo, capture, lines, message) {
  const sx = geo.image.w / capture.width;
  const sy = geo.image.h / capture.height;
  const want = lines
    .map((l) => ({ x: geo.image.x + l.x * sx, y: geo.image.y + l.y * sy, w: l.w * sx, h: l.h * sy }))
    .sort(byPlace);
  const got = [...geo.boxes].sort(byPlace);
  assert.equal(got.length, want.length, `${message}: number of boxes`);
  got.forEach((box, i) => {
    for (const k of ['x', 'y', 'w', 'h']) {
      assert.ok(Math.abs(box[k] - want[i][k]) <= 1, `${message}: box ${i} ${k} ${box[k]} vs ${want[i][k]}`);
    }
  });
}

async function waitForBoxes(page, n) {
  await page.waitForFunction(
    (count) => document.querySelectorAll('#viewer-highlights .viewer-hit').length === count,
    n,
  );
}

describe('hit boxes', () => {
  for (const [name, capture, index] of [
    ['wide', WIDE, 0],
    ['tall', TALL, 1],
  ]) {
    test(`sit on the matching lines of a ${name} capture and follow a resize`, async () => {
      const view = await openMain(browser, host);
      await search(view, 'invoice');
      await openCard(view, ids[index]);
      await waitForBoxes(view.page, matching(capture).length);
      const first = await geometry(view.page);
      assert.ok(first.image.w < capture.width && first.image.h < capture.height, 'the image is shown scaled down');
      assertBoxesOn(first, capture, matching(capture), 'at load');

      await view.page.setViewportSize({ width: 700, height: 520 });
      await view.page.waitForFunction(
        (w) => document.getElementById('viewer-img').getBoundingClientRect().width < w,
        first.image.w,
      );
      // The resize event comes after the new layout; give the redraw its turn.
      const onText = async () => {
        try {
          assertBoxesOn(await geometry(view.page), capture, matching(capture), 'after the resize');
          return true;
        } catch {
          return false;
        }
      };
      await waitFor(onText, { timeout: 3000, message: 'boxes redrawn' }).catch(() => {});
      const resized = await geometry(view.page);
      assert.notEqual(resized.image.w, first.image.w);
      assertBoxesOn(resized, capture, matching(capture), 'after the resize');
      await expectClean(view);
      await view.close();
    });
  }

  test('follow the picture when the layout of the viewer changes after they are drawn', async () => {
    const view = await openMain(browser, host);
    await search(view, 'invoice');
    await openCard(view, ids[0]);
    await waitForBoxes(view.page, matching(WIDE).length);
    const first = await geometry(view.page);
    // What fills in later (details, a wrapping tag row) takes room from the
    // picture without any resize of the window.
    await view.page.evaluate(() => {
      document.getElementById('viewer-img').style.maxWidth = '300px';
    });
    await waitFor(
      async () => {
        try {
          const now = await geometry(view.page);
          assertBoxesOn(now, WIDE, matching(WIDE), 'after the layout change');
          return now.image.w < first.image.w;
        } catch {
          return false;
        }
      },
      { timeout: 3000, message: 'boxes on the smaller picture' },
    );
    await expectClean(view);
    await view.close();
  });

  test("come when the shown capture's text is read after the viewer opened, and only for it", async () => {
    // Found by its title before its text was read: the first answer has no lines.
    const view = await openMain(browser, host, { before: (ipc) => ipc.answerNext('hit_lines', { value: [] }) });
    await search(view, 'invoice');
    await openCard(view, ids[0]);
    await waitFor(() => view.ipc.calls('hit_lines').length === 1, { message: 'the first hit_lines' });
    await view.page.waitForLoadState('networkidle');
    assert.equal((await geometry(view.page)).boxes.length, 0, 'no lines yet');
    await host.emit('velmora://ocr-done', ids[1]);
    await host.emit('velmora://ocr-done', ids[0]);
    await waitForBoxes(view.page, matching(WIDE).length);
    assertBoxesOn(await geometry(view.page), WIDE, matching(WIDE), 'once its text is read');
    assert.deepEqual(
      view.ipc.calls('hit_lines').map((c) => c.args.id),
      [ids[0], ids[0]],
      'asked again for the shown capture alone',
    );
    await expectClean(view);
    await view.close();
  });

  test('are not asked for, nor drawn, with an empty or blank query', async () => {
    for (const query of ['', '   ']) {
      const view = await openMain(browser, host);
      await search(view, query);
      await openCard(view, ids[0]);
      await view.page.waitForFunction(() => document.getElementById('viewer-img').complete);
      await view.page.waitForLoadState('networkidle');
      assert.equal(view.ipc.calls('hit_lines').length, 0, `no hit_lines for ${JSON.stringify(query)}`);
      assert.equal((await geometry(view.page)).boxes.length, 0);
      await view.close();
    }
  });

  // A's answer is held until B is shown (or the viewer is closed), then let go.
  const switches = [
    ['switching in place with the arrow key', async (view) => view.page.keyboard.press('ArrowRight'), true],
    [
      'closing and opening the other card',
      async (view) => {
        await view.page.keyboard.press('Escape');
        await openCard(view, ids[1]);
      },
      true,
    ],
    ['closing before the answer', async (view) => view.page.keyboard.press('Escape'), false],
  ];
  for (const [name, switchAway, showsB] of switches) {
    test(`of a late answer are never drawn after ${name}`, async () => {
      const held = gate();
      const view = await openMain(browser, host, {
        before: (ipc) => ipc.answerNext('hit_lines', { hold: held.promise, pass: true }),
      });
      await search(view, 'invoice');
      await openCard(view, ids[0]);
      await waitFor(() => view.ipc.calls('hit_lines').length === 1, { message: "A's hit_lines" });
      await switchAway(view);
      if (showsB) {
        await waitForBoxes(view.page, matching(TALL).length);
        assert.match(await view.page.locator('#viewer-img').getAttribute('src'), /./);
      }
      held.open();
      await view.page.waitForLoadState('networkidle');
      await view.page.waitForTimeout(150);
      const geo = await geometry(view.page);
      if (showsB) {
        assert.equal(await view.page.locator('#viewer-meta .viewer-title').textContent(), TALL.window_title);
        assertBoxesOn(geo, TALL, matching(TALL), "only B's boxes");
      } else {
        assert.equal(await view.page.locator('#viewer').isHidden(), true);
        assert.equal(geo.boxes.length, 0, 'nothing drawn after closing');
      }
      await expectClean(view);
      await view.close();
    });
  }
});

describe('meta line', () => {
  // A row of the grid as the page got it, with the fields the meta line reads.
  const cases = [
    ['1536 bytes round up to 2 KB', { bytes: 1536 }, / · 2 KB$/],
    ['1535 bytes round down to 1 KB', { bytes: 1535 }, / · 1 KB$/],
    [
      'no application name starts with the separator',
      { app_name: null },
      /^ · \d{4}\/\d\d\/\d\d \d\d:\d\d · 2000×1000 · /,
    ],
  ];
  for (const [name, change, pattern] of cases) {
    test(name, async () => {
      const rows = await host.command('list_recent', { limit: 100, offset: 0, filters: {} });
      const row = { ...rows.find((r) => r.id === ids[0]), ...change };
      const view = await openMain(browser, host, { before: (ipc) => ipc.answer('list_recent', { value: [row] }) });
      await openCard(view, row.id);
      assert.match(await view.page.locator('#viewer-meta .viewer-detail').textContent(), pattern);
      await view.close();
    });
  }

  test('date in local time and the untitled text', async () => {
    const [id] = (
      await host.seed([{ width: 320, height: 240, window_title: null, app_name: 'Clock', created_at: 1767225600 }])
    ).ids;
    const view = await openMain(browser, host, { timezoneId: 'Asia/Tokyo' });
    await openCard(view, id);
    assert.equal(await view.page.locator('#viewer-meta .viewer-title').textContent(), '(Untitled)');
    assert.equal(
      await view.page.locator('#viewer-meta .viewer-detail').textContent(),
      `Clock · 2026/01/01 09:00 · 320×240 · ${Math.round((await row(id)).bytes / 1024)} KB`,
    );
    await host.command('delete_capture', { id });
    await view.close();
  });
});

async function row(id) {
  const rows = await host.command('list_recent', { limit: 500, offset: 0, filters: {} });
  return (
    rows.find((r) => r.id === id) ??
    (await host.command('list_trash', { limit: 500, offset: 0 })).find((r) => r.id === id)
  );
}

describe('hostile data', () => {
  test('title, application name, tags and error texts show as text', async () => {
    const view = await openMain(browser, host);
    await openCard(view, ids[3]);
    await view.page.waitForSelector('#viewer-tags .viewer-tag');
    assert.equal(await view.page.locator('#viewer-meta .viewer-title').textContent(), HOSTILE_TITLE);
    assert.match(
      await view.page.locator('#viewer-meta .viewer-detail').textContent(),
      /^<b onmouseover="window.__pwned=2">app<\/b> · /,
    );
    assert.equal(await view.page.locator('#viewer-meta *:not(div)').count(), 0, 'no element made from data');
    assert.deepEqual(await view.page.locator('#viewer-tags .viewer-tag > span').allTextContents(), [
      '#<i>tag</i>',
      '#work',
    ]);
    assert.equal(await view.page.locator('#viewer-tags i').count(), 0);
    assert.equal(
      await view.page.locator('#viewer-tags .viewer-tag-remove').first().getAttribute('aria-label'),
      'Remove <i>tag</i> tag',
    );

    view.ipc.answerNext('copy_capture', { error: '<img src=x onerror="window.__pwned=3">' });
    await view.page.click('#viewer-copy');
    await expectNotice(view.page, 'Copy failed: <img src=x onerror="window.__pwned=3">');
    assert.equal(await view.page.locator('#toast img').count(), 0);
    await expectClean(view);
    await view.close();
  });
});

describe('actions', () => {
  // Button, command and arguments sent for the capture, notice shown.
  const simple = [
    ['viewer-copy', 'copy_capture', {}, /^Copied to clipboard$/],
    ['viewer-copytext', 'copy_ocr_text', {}, /^OCR text copied$/],
    ['viewer-export-png', 'export_captures', { format: 'png' }, /^Exported: \/.*exports\/\d+$/],
    ['viewer-export-text', 'export_captures', { format: 'text' }, /^Exported: \/.*exports\/\d+$/],
    ['viewer-export-pdf', 'export_captures', { format: 'pdf' }, /^Exported: \/.*exports\/\d+$/],
    ['viewer-reocr', 'reocr_capture', {}, /^OCR started again$/],
  ];
  for (const [button, cmd, extra, notice] of simple) {
    test(`${button} sends ${cmd}${extra.format ? ' ' + extra.format : ''}`, async () => {
      const view = await openMain(browser, host);
      await openCard(view, ids[4]);
      await view.page.click('#' + button);
      await waitFor(() => view.ipc.calls(cmd).length === 1, { message: cmd });
      const sent = view.ipc.calls(cmd)[0].args;
      assert.deepEqual(sent, cmd === 'export_captures' ? { ids: [ids[4]], ...extra } : { id: ids[4] });
      await view.page.waitForFunction(() => !document.getElementById('toast').hidden);
      assert.match(await view.page.locator('#toast').textContent(), notice);
      await expectClean(view);
      await view.close();
    });
  }

  test('Copy puts the picture on the clipboard, Copy Text the recognised text', async () => {
    const view = await openMain(browser, host);
    await openCard(view, ids[2]);
    const before = (await host.clipboard()).image_writes;
    await view.page.click('#viewer-copy');
    await expectNotice(view.page, 'Copied to clipboard');
    let clip = await host.clipboard();
    assert.equal(clip.image_writes, before + 1);
    assert.deepEqual(clip.image, { width: PLAIN.width, height: PLAIN.height });
    await view.page.click('#viewer-copytext');
    await expectNotice(view.page, 'OCR text copied');
    clip = await host.clipboard();
    assert.equal(clip.text, 'mail me at someone@example.com');
    await view.close();
  });

  test('Show in File Manager asks the shell for the file; a failure names the error', async () => {
    const view = await openMain(browser, host);
    await openCard(view, ids[2]);
    await view.page.click('#viewer-reveal');
    await waitFor(() => view.ipc.calls('reveal_capture').length === 1);
    view.ipc.answerNext('reveal_capture', { error: 'no file manager' });
    await view.page.click('#viewer-reveal');
    await expectNotice(view.page, 'Could not show file: no file manager');
    await view.close();
  });

  test('Favourite toggles the star, its pressed state under one name and the record, then reloads grid and chips', async () => {
    const view = await openMain(browser, host);
    await openCard(view, ids[1]);
    const star = view.page.locator('#viewer-fav');
    assert.equal(await star.textContent(), '☆');
    assert.equal(await star.getAttribute('aria-label'), 'Favorite');
    assert.equal(await star.getAttribute('aria-pressed'), 'false');
    assert.equal(await star.getAttribute('title'), 'Add to favorites');
    view.ipc.clear();
    await star.click();
    await view.page.waitForFunction(() => document.getElementById('viewer-fav').textContent === '★');
    assert.equal(await star.getAttribute('aria-label'), 'Favorite');
    assert.equal(await star.getAttribute('aria-pressed'), 'true');
    assert.equal(await star.getAttribute('title'), 'Remove from favorites');
    assert.deepEqual(view.ipc.calls('toggle_favorite')[0].args, { id: ids[1], on: true });
    await waitFor(() => view.ipc.calls('all_tags').length === 1, { message: 'chips rebuilt' });
    assert.ok(view.ipc.calls('list_recent').length >= 1, 'grid reloaded');
    assert.equal((await row(ids[1])).favorite, true);
    await star.click();
    await view.page.waitForFunction(() => document.getElementById('viewer-fav').textContent === '☆');
    assert.deepEqual(view.ipc.calls('toggle_favorite')[1].args, { id: ids[1], on: false });

    view.ipc.answerNext('toggle_favorite', { error: 'db busy' });
    await star.click();
    await expectNotice(view.page, 'Could not update favorite: db busy');
    assert.equal(await star.textContent(), '☆', 'a failure keeps the star');
    assert.equal(await star.getAttribute('aria-pressed'), 'false', 'and its state');
    await view.close();
  });

  test('Rename: the prompt proposes the title; an empty entry removes it; cancel sends nothing', async () => {
    const [id] = (await host.seed([{ width: 320, height: 240, window_title: 'Old name', created_at: NOW - 50 }])).ids;
    const view = await openMain(browser, host);
    await openCard(view, id);
    const title = view.page.locator('#viewer-meta .viewer-title');
    const answers = [['accept', '  New <b>name</b>  '], ['dismiss'], ['accept', '   ']];
    const defaults = [];
    view.page.on('dialog', (d) => {
      defaults.push(d.defaultValue());
      const [how, text] = answers.shift();
      if (how === 'accept') d.accept(text);
      else d.dismiss();
    });
    await view.page.click('#viewer-rename');
    await expectNotice(view.page, 'Renamed');
    assert.equal(await title.textContent(), 'New <b>name</b>');
    assert.equal((await row(id)).window_title, 'New <b>name</b>');
    await view.page.click('#viewer-rename');
    await view.page.click('#viewer-rename');
    await view.page.waitForFunction(
      () => document.querySelector('#viewer-meta .viewer-title').textContent === '(Untitled)',
    );
    assert.deepEqual(defaults, ['Old name', 'New <b>name</b>', 'New <b>name</b>']);
    assert.deepEqual(
      view.ipc.calls('rename_capture').map((r) => r.args.title),
      ['  New <b>name</b>  ', '   '],
    );
    assert.equal((await row(id)).window_title, null);
    await host.command('delete_capture', { id });
    await view.close();
  });

  test('Tags: add through the prompt, blank adds nothing, × removes', async () => {
    const [id] = (await host.seed([{ width: 320, height: 240, window_title: 'Tagged', created_at: NOW - 60 }])).ids;
    const view = await openMain(browser, host);
    await openCard(view, id);
    await view.page.waitForSelector('#viewer-tags .viewer-tag-add');
    const answers = ['  ', 'Project X'];
    view.page.on('dialog', (d) => d.accept(answers.shift()));
    await view.page.click('#viewer-tags .viewer-tag-add');
    await view.page.click('#viewer-tags .viewer-tag-add');
    await view.page.waitForSelector('#viewer-tags .viewer-tag');
    assert.deepEqual(
      view.ipc.calls('add_tag').map((r) => r.args),
      [{ id, name: 'Project X' }],
    );
    assert.deepEqual(await view.page.locator('#viewer-tags .viewer-tag > span').allTextContents(), ['#Project X']);
    await view.page.click('#viewer-tags .viewer-tag-remove');
    await view.page.waitForFunction(() => document.querySelectorAll('#viewer-tags .viewer-tag').length === 0);
    assert.deepEqual(
      view.ipc.calls('remove_tag').map((r) => r.args),
      [{ id, name: 'Project X' }],
    );
    assert.deepEqual(await host.command('tags_for', { id }), []);
    await host.command('delete_capture', { id });
    await view.close();
  });

  test('adding and removing a tag in the viewer is read out with the tag as stored', async () => {
    const [id] = (await host.seed([{ width: 320, height: 240, window_title: 'Said', created_at: NOW - 65 }])).ids;
    const view = await openMain(browser, host);
    await openCard(view, id);
    await view.page.waitForSelector('#viewer-tags .viewer-tag-add');
    const said = (line) => view.page.waitForFunction((l) => (window.__spoken ?? []).includes(l), line);
    view.page.once('dialog', (d) => d.accept('  Project X  '));
    await view.page.click('#viewer-tags .viewer-tag-add');
    await said('Tag “Project X” added');
    assert.deepEqual(await host.command('tags_for', { id }), ['Project X']);
    // Said in the language the page shows at the time.
    await host.emit('velmora://language-changed', 'ja');
    await view.page.waitForFunction(() => document.documentElement.lang === 'ja');
    const removed = ja['tags.removed'].replace('{name}', 'Project X');
    await view.page.click('#viewer-tags .viewer-tag-remove');
    await said(removed);
    await host.emit('velmora://language-changed', 'en');
    assert.deepEqual(await host.command('tags_for', { id }), []);
    assert.deepEqual(
      (await view.spoken()).filter((l) => l.includes('Project X')),
      ['Tag “Project X” added', removed],
      'each change is said once',
    );
    await host.command('delete_capture', { id });
    await view.close();
  });

  test('a long tag name is cut with an ellipsis; its × stays whole inside the chip and removes the tag', async () => {
    const long = 'a-tag-name-that-runs-far-past-the-width-of-any-chip-'.repeat(3);
    const [id] = (
      await host.seed([{ width: 320, height: 240, window_title: 'Long tag', tags: [long], created_at: NOW - 70 }])
    ).ids;
    const view = await openMain(browser, host);
    await openCard(view, id);
    await view.page.waitForSelector('#viewer-tags .viewer-tag');
    const shown = await view.page.evaluate(() => {
      const chip = document.querySelector('#viewer-tags .viewer-tag');
      const name = chip.querySelector('.viewer-tag-name');
      const remove = chip.querySelector('.viewer-tag-remove');
      const c = chip.getBoundingClientRect();
      const r = remove.getBoundingClientRect();
      return {
        whole: r.width > 0 && r.left >= c.left && r.right <= c.right,
        reached: document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === remove,
        cut: name.scrollWidth > name.clientWidth,
        ellipsis: getComputedStyle(name).textOverflow,
        title: name.title,
      };
    });
    assert.deepEqual(shown, { whole: true, reached: true, cut: true, ellipsis: 'ellipsis', title: '#' + long });
    await view.page.click('#viewer-tags .viewer-tag-remove');
    await view.page.waitForFunction(() => document.querySelectorAll('#viewer-tags .viewer-tag').length === 0);
    assert.deepEqual(await host.command('tags_for', { id }), []);
    await host.command('delete_capture', { id });
    await expectClean(view);
    await view.close();
  });

  test('Mask without anything to mask shows the bare message; with an address the viewer shows the masked copy', async () => {
    const view = await openMain(browser, host);
    await openCard(view, ids[0]);
    await view.page.click('#viewer-mask');
    await expectNotice(view.page, 'マスク対象（メール/APIキー）が見つかりませんでした');
    assert.equal(await view.page.locator('#viewer-meta .viewer-title').textContent(), WIDE.window_title);

    await view.page.keyboard.press('Escape');
    await openCard(view, ids[2]);
    await view.page.click('#viewer-mask');
    await expectNotice(view.page, 'Masked copy saved');
    await view.page.waitForFunction(
      (t) => document.querySelector('#viewer-meta .viewer-title').textContent === t,
      `${PLAIN.window_title} (マスク)`,
    );
    // The title changes before the viewer asks for the new capture's tags.
    const isCopy = (c) => c.args.id !== ids[0] && c.args.id !== ids[2];
    await waitFor(() => view.ipc.calls('tags_for').some(isCopy), { message: 'the masked copy shown' });
    const masked = view.ipc.calls('tags_for').find(isCopy).args.id;
    assert.notEqual(masked, ids[2]);
    assert.match(await view.page.locator('#viewer-img').getAttribute('src'), /\/asset\//);
    await host.command('delete_capture', { id: masked });
    await view.close();
  });

  test('Delete asks first: no sends nothing; yes closes the viewer and moves the capture to the trash', async () => {
    const [id] = (await host.seed([{ width: 320, height: 240, window_title: 'Doomed', created_at: NOW - 70 }])).ids;
    const view = await openMain(browser, host);
    await openCard(view, id);
    const answers = [false, true];
    const questions = [];
    view.page.on('dialog', (d) => {
      questions.push(d.message());
      if (answers.shift()) d.accept();
      else d.dismiss();
    });
    await view.page.click('#viewer-delete');
    await view.page.waitForTimeout(100);
    assert.equal(view.ipc.calls('delete_capture').length, 0);
    assert.equal(await view.page.locator('#viewer').isVisible(), true);
    await view.page.click('#viewer-delete');
    await expectNotice(view.page, 'Moved to trash');
    assert.deepEqual(questions, ['Delete this image?', 'Delete this image?']);
    assert.equal(await view.page.locator('#viewer').isHidden(), true);
    assert.ok((await host.command('list_trash', { limit: 500, offset: 0 })).some((r) => r.id === id));
    await expectClean(view);
    await view.close();
  });
});

describe('the recognition read out', () => {
  // Only what the recognition said: the notices and counts go the same way.
  const told = async (view) => (await view.spoken()).filter((line) => /recognized/.test(line));
  async function toldAfter(view, n, message) {
    return waitFor(
      async () => {
        const lines = await told(view);
        return lines.length > n ? lines : null;
      },
      { message },
    );
  }

  test('of the capture in the viewer, or with it closed of the one just captured, once; of no other', async () => {
    const view = await openMain(browser, host);
    const [wide, , plain, hostile, spare] = ids;
    const text = PLAIN.ocr.lines[0].text;
    await openCard(view, plain);
    await view.page.waitForFunction((t) => document.getElementById('viewer-ocr-text').textContent === t, text);
    // A result of another capture says nothing; the viewed one's is told and shown.
    await view.page.evaluate(() => {
      document.getElementById('viewer-ocr').open = true;
      document.getElementById('viewer-ocr-text').textContent = '';
    });
    await host.emit('velmora://ocr-done', spare);
    await host.emit('velmora://ocr-done', plain);
    assert.deepEqual(await toldAfter(view, 0, 'the viewed result'), ['Text recognized']);
    assert.equal(await view.page.locator('#viewer-ocr-text').textContent(), text);
    assert.equal(await view.page.locator('#viewer-ocr').getAttribute('open'), '', 'left unfolded');
    await view.page.keyboard.press('Escape');

    // With the viewer closed: the capture just made, not an older one.
    await host.emit('velmora://captured', hostile);
    await host.emit('velmora://ocr-done', wide);
    await host.emit('velmora://ocr-done', hostile);
    assert.deepEqual(await toldAfter(view, 1, 'the fresh result'), ['Text recognized', 'No text was recognized']);
    // Told once: a second result of it says nothing, the next capture's is told.
    await host.emit('velmora://ocr-done', hostile);
    await host.emit('velmora://captured', wide);
    await host.emit('velmora://ocr-done', wide);
    assert.deepEqual(await toldAfter(view, 2, 'the next fresh result'), [
      'Text recognized',
      'No text was recognized',
      'Text recognized',
    ]);
    await expectClean(view);
    await view.close();
  });
});

describe('keys and closing', () => {
  test('Escape, the close button and a click beside the content close; a click on the image does not', async () => {
    const view = await openMain(browser, host);
    const hidden = () => view.page.locator('#viewer').isHidden();
    await openCard(view, ids[0]);
    await view.page.keyboard.press('Escape');
    assert.equal(await hidden(), true);
    await view.page.keyboard.press('Escape');
    assert.equal(await hidden(), true, 'Escape on a hidden viewer changes nothing');

    await openCard(view, ids[0]);
    await view.page.click('#viewer-img');
    assert.equal(await hidden(), false);
    await view.page.mouse.click(5, 5);
    assert.equal(await hidden(), true);

    await openCard(view, ids[0]);
    await view.page.click('#viewer-close');
    assert.equal(await hidden(), true);
    await expectClean(view);
    await view.close();
  });

  test('the picture is no drag source: not draggable, and its dragstart is refused', async () => {
    const view = await openMain(browser, host);
    await openCard(view, ids[0]);
    const drag = await view.page.evaluate(() => {
      const img = document.getElementById('viewer-img');
      const start = new DragEvent('dragstart', { bubbles: true, cancelable: true });
      img.dispatchEvent(start);
      return { draggable: img.draggable, refused: start.defaultPrevented };
    });
    assert.deepEqual(drag, { draggable: false, refused: true });
    await expectClean(view);
    await view.close();
  });

  test('the focus stays inside the open viewer: Tab and Shift+Tab never leave it, no control behind takes it; closing gives it back to the card', async () => {
    const view = await openMain(browser, host);
    const { page } = view;
    const where = () =>
      page.evaluate(() => {
        const a = document.activeElement;
        if (document.getElementById('viewer').contains(a)) return 'viewer';
        return a === document.body || a === null ? 'body' : a.id || a.className;
      });
    await page.locator(`#grid .card[data-capture-id="${ids[0]}"]`).focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('viewer').hidden);
    assert.equal(await where(), 'viewer', 'opening moves the focus into the viewer');
    const stops = await page.locator('#viewer button').count();
    for (const key of ['Tab', 'Shift+Tab']) {
      for (let i = 0; i < stops + 4; i += 1) {
        await page.keyboard.press(key);
        // Past the last control the focus may rest on the document itself, never on the page behind.
        assert.ok(['viewer', 'body'].includes(await where()), `${key} ${i + 1}: ${await where()}`);
      }
    }
    await page.locator('#viewer-close').focus();
    for (const behind of ['#shot-full', '#q', `#grid .card[data-capture-id="${ids[1]}"]`, '#tb-close']) {
      await page.locator(behind).evaluate((el) => el.focus());
      assert.equal(await where(), 'viewer', `${behind} cannot take the focus`);
    }
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('viewer').hidden);
    assert.equal(
      await page.evaluate(() => document.activeElement?.dataset?.captureId),
      String(ids[0]),
      'back on the card',
    );
    await page.keyboard.press('Tab');
    assert.notEqual(await where(), 'viewer', 'the page is usable again');
    await expectClean(view);
    await view.close();
  });

  test('ArrowLeft and ArrowRight step through the grid, stopping at its ends', async () => {
    const view = await openMain(browser, host);
    const order = await view.page.$$eval('#grid .card', (cards) => cards.map((c) => Number(c.dataset.captureId)));
    const rows = await host.command('list_recent', { limit: 500, offset: 0, filters: {} });
    const shown = async () => {
      const src = decodeURIComponent(await view.page.locator('#viewer-img').getAttribute('src'));
      return rows.find((r) => src.endsWith(r.abs_path)).id;
    };
    await openCard(view, order[0]);
    await view.page.keyboard.press('ArrowLeft');
    assert.equal(await shown(), order[0], 'no step before the first');
    await view.page.keyboard.press('ArrowRight');
    assert.equal(await shown(), order[1]);
    await view.page.keyboard.press('ArrowRight');
    assert.equal(await shown(), order[2]);
    await view.page.keyboard.press('ArrowLeft');
    assert.equal(await shown(), order[1]);
    await view.page.keyboard.press('Escape');
    await openCard(view, order.at(-1));
    await view.page.keyboard.press('ArrowRight');
    assert.equal(await shown(), order.at(-1), 'no step after the last');
    await view.close();
  });

  test('a language change re-translates the texts the viewer built', async () => {
    const [id] = (
      await host.seed([{ width: 320, height: 240, window_title: null, tags: ['t1'], created_at: NOW - 80 }])
    ).ids;
    const view = await openMain(browser, host);
    await openCard(view, id);
    await view.page.waitForSelector('#viewer-tags .viewer-tag');
    await host.emit('velmora://language-changed', 'ja');
    await view.page.waitForFunction(() => document.documentElement.lang === 'ja');
    await view.page.waitForFunction(
      (t) => document.querySelector('#viewer-meta .viewer-title').textContent === t,
      ja['capture.untitled'],
    );
    assert.equal(
      await view.page.locator('#viewer-tags .viewer-tag-remove').getAttribute('aria-label'),
      ja['tags.removeAria'].replace('{name}', 't1'),
    );
    assert.equal(await view.page.locator('#viewer-tags .viewer-tag-add').textContent(), ja['tags.add']);
    assert.equal(await view.page.locator('#viewer-reveal').textContent(), ja['viewer.reveal']);
    assert.equal(await view.page.locator('#viewer-fav').getAttribute('aria-label'), ja['bulk.favorite']);
    assert.equal(await view.page.locator('#viewer-fav').getAttribute('title'), ja['favorite.add']);
    await host.emit('velmora://language-changed', 'en');
    await host.command('delete_capture', { id });
    await expectClean(view);
    await view.close();
  });
});

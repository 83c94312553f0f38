// The region-selection overlay in a real browser against the page host: the
// rectangle it sends in physical pixels at several device pixel ratios, the
// cancellations, the monitor index of its window label, the clean state after
// each attempt, and the new capture reaching the main page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launchBrowser, openPage, startHost, waitFor } from './harness.mjs';

// Three monitors, so that the indexes 0, 1 and 2 all name one.
const MONITORS = '1280x800@1+0+0,1600x1000@1.25+1280+0,1800x1200@1.5+2880+0';
const SIZES = [
  { width: 1280, height: 800, dpr: 1 },
  { width: 1280, height: 800, dpr: 1.25 },
  { width: 1200, height: 800, dpr: 1.5 },
];

let host;
let browser;

before(async () => {
  host = await startHost({ monitors: MONITORS });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

async function openOverlay(index, { label = `overlay-${index}` } = {}) {
  const { width, height, dpr } = SIZES[index];
  const view = await openPage(browser, host, 'overlay.html', { label, dpr, viewport: { width, height } });
  await view.page.waitForLoadState('networkidle');
  return view;
}

async function drag(page, [x0, y0], [x1, y1]) {
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2);
  await page.mouse.move(x1, y1);
  await page.mouse.up();
}

// The commands of the overlay that the host carried out since the last clear.
async function sentByOverlay() {
  const requests = await host.requests();
  return requests
    .filter((r) => r.cmd === 'capture_region' || r.cmd === 'cancel_region_capture')
    .map((r) => (r.cmd === 'capture_region' ? { capture: r.args } : 'cancel'));
}

async function settle(expectedCount) {
  await waitFor(async () => (await sentByOverlay()).length >= expectedCount, { message: 'overlay command' });
  return sentByOverlay();
}

const drawn = (page) =>
  page.evaluate(() => {
    const sel = document.getElementById('sel');
    const size = document.getElementById('size');
    return {
      selHidden: sel.hidden,
      sizeHidden: size.hidden,
      label: size.textContent,
      labelTop: size.getBoundingClientRect().top,
      // Where the page put the selection (content-box sizing: width and height are the selection's).
      content: {
        x: parseFloat(sel.style.left),
        y: parseFloat(sel.style.top),
        w: parseFloat(sel.style.width),
        h: parseFloat(sel.style.height),
      },
      contentSize: { w: sel.clientWidth, h: sel.clientHeight },
    };
  });

describe('rectangle in physical pixels', () => {
  // monitor (its ratio), press, release, rectangle sent.
  const drags = [
    ['ratio 1', 0, [10, 10], [110, 60], { x: 10, y: 10, w: 100, h: 50 }],
    ['ratio 1.25: halves round up', 1, [10, 10], [110, 60], { x: 13, y: 13, w: 125, h: 63 }],
    ['ratio 1.5', 2, [10, 10], [110, 60], { x: 15, y: 15, w: 150, h: 75 }],
    ['ratio 1.5: 3 CSS pixels make 5 physical ones', 2, [101, 201], [104, 204], { x: 152, y: 302, w: 5, h: 5 }],
    ['reversed drag, ratio 1', 0, [110, 60], [10, 10], { x: 10, y: 10, w: 100, h: 50 }],
    ['reversed drag, ratio 1.25', 1, [110, 60], [10, 10], { x: 13, y: 13, w: 125, h: 63 }],
    ['bottom-left to top-right, ratio 1.5', 2, [10, 60], [110, 10], { x: 15, y: 15, w: 150, h: 75 }],
  ];
  for (const [name, monitor, from, to, want] of drags) {
    test(name, async () => {
      await host.clearCalls();
      const view = await openOverlay(monitor);
      await drag(view.page, from, to);
      const sent = await settle(1);
      assert.deepEqual(sent, [{ capture: { monitor, ...want } }]);
      const after = await drawn(view.page);
      assert.equal(after.selHidden, true, 'box hidden once the capture is sent');
      assert.equal(after.sizeHidden, true, 'label hidden once the capture is sent');
      await view.expectClean();
      await view.close();
    });
  }

  test('while dragging: the box covers the selection and the label reads its physical size', async () => {
    await host.clearCalls();
    const view = await openOverlay(1);
    const { page } = view;
    await page.mouse.move(200, 10);
    await page.mouse.down();
    let now = await drawn(page);
    assert.equal(now.label, '0 × 0', 'label right after the press');
    assert.equal(now.selHidden, false);
    await page.mouse.move(300, 90);
    now = await drawn(page);
    assert.deepEqual(now.content, { x: 200, y: 10, w: 100, h: 80 });
    assert.deepEqual(now.contentSize, { w: 100, h: 80 }, 'the border lies outside the selection');
    assert.equal(now.label, '125 × 100');
    assert.equal(now.labelTop, 0, 'the label never leaves the top edge');
    await page.mouse.move(150, 240);
    now = await drawn(page);
    assert.deepEqual(now.content, { x: 150, y: 10, w: 50, h: 230 }, 'dragged back past the start');
    await page.keyboard.press('Escape');
    await page.mouse.up();

    await page.mouse.move(40, 100);
    await page.mouse.down();
    await page.mouse.move(90, 150);
    assert.equal((await drawn(page)).labelTop, 76, 'the label sits 24 px above the box');
    await page.keyboard.press('Escape');
    await page.mouse.up();
    // Both Escapes are in before the next test counts what the overlay sent.
    assert.deepEqual(await settle(2), ['cancel', 'cancel']);
    await view.close();
  });
});

describe('cancelling', () => {
  const small = [
    ['a click without moving', 0, [300, 300], [300, 300]],
    ['3 CSS pixels across at ratio 1', 0, [300, 300], [303, 400]],
    ['3 CSS pixels down at ratio 1', 0, [300, 300], [400, 303]],
    ['2 CSS pixels at ratio 1.25 (3 physical)', 1, [300, 300], [302, 302]],
  ];
  for (const [name, monitor, from, to] of small) {
    test(`${name} sends cancel_region_capture and no capture`, async () => {
      await host.clearCalls();
      const view = await openOverlay(monitor);
      await drag(view.page, from, to);
      assert.deepEqual(await settle(1), ['cancel']);
      assert.equal((await drawn(view.page)).selHidden, true);
      await view.expectClean();
      await view.close();
    });
  }

  test('Escape mid-drag cancels at once, clears the drag and hides box and label', async () => {
    await host.clearCalls();
    const view = await openOverlay(0);
    const { page } = view;
    await page.mouse.move(100, 100);
    await page.mouse.down();
    await page.mouse.move(400, 300);
    await page.keyboard.press('Escape');
    assert.deepEqual(await settle(1), ['cancel'], 'sent before the button is released');
    const now = await drawn(page);
    assert.equal(now.selHidden, true);
    assert.equal(now.sizeHidden, true);
    await page.mouse.move(500, 400);
    await page.mouse.up();
    await page.waitForLoadState('networkidle');
    assert.deepEqual(await sentByOverlay(), ['cancel'], 'the release after Escape sends nothing');

    // The next attempt starts clean and works.
    await drag(page, [20, 20], [220, 120]);
    assert.deepEqual(await settle(2), ['cancel', { capture: { monitor: 0, x: 20, y: 20, w: 200, h: 100 } }]);
    await view.expectClean();
    await view.close();
  });

  test('Escape without a drag cancels', async () => {
    await host.clearCalls();
    const view = await openOverlay(0);
    await view.page.keyboard.press('Escape');
    assert.deepEqual(await settle(1), ['cancel']);
    await view.close();
  });

  test('a refused capture is written to the console and followed by a cancellation', async () => {
    await host.clearCalls();
    await host.fail('capture_region', { error: '除外アプリのため保存しませんでした', times: 1 });
    const view = await openOverlay(0);
    await drag(view.page, [10, 10], [200, 200]);
    const sent = await settle(2);
    assert.equal(sent.length, 2);
    assert.equal(sent[1], 'cancel');
    await waitFor(() => view.consoleErrors.length > 0, { message: 'console line' });
    assert.deepEqual(view.consoleErrors, ['capture_region failed 除外アプリのため保存しませんでした']);
    assert.equal(
      await view.page
        .locator('body')
        .innerText()
        .then((t) => t.includes('除外')),
      false,
      'nothing shown on the page',
    );
    await host.heal('capture_region');
    await view.close();
  });
});

describe('monitor index from the window label', () => {
  // Labels the page may be given; the grant admits every "overlay-*" window.
  const labels = [
    ['overlay-0', 0, 0],
    ['overlay-1', 1, 1],
    ['overlay-2', 2, 2],
    ['overlay-', 0, 0],
    ['overlay-1-spare', 1, 1],
    ['overlay-02', 2, 2],
    ['overlay-2nd', 2, 2],
  ];
  for (const [label, sizeIndex, want] of labels) {
    test(`${JSON.stringify(label)} captures monitor ${want}`, async () => {
      await host.clearCalls();
      const view = await openOverlay(sizeIndex, { label });
      await drag(view.page, [10, 10], [60, 60]);
      const [sent] = await settle(1);
      assert.equal(sent.capture.monitor, want);
      await view.close();
    });
  }
});

describe('the new capture', () => {
  test('reaches the main page open on the same host through velmora://captured', async () => {
    await host.setScreen(1, 1600, 1000, 7);
    const main = await openPage(browser, host, 'index.html', { label: 'main' });
    await main.page.waitForLoadState('networkidle');
    // The cards of stored captures: the capture's own card may stand before them while
    // it is stored, and carries no id.
    const cards = () => main.page.locator('#grid .card[data-capture-id]').count();
    const before = await cards();
    await host.command('begin_region_capture', {});
    const overlay = await openOverlay(1);
    await drag(overlay.page, [100, 100], [420, 340]);
    await waitFor(async () => (await cards()) === before + 1, { message: 'new card' });
    const [row] = await host.command('list_recent', { limit: 1, offset: 0, filters: {} });
    assert.equal(row.width, 400);
    assert.equal(row.height, 300);
    await waitFor(async () => (await main.page.locator('#grid .pending-capture').count()) === 0, {
      message: 'the pending card gave way',
    });
    assert.equal(Number(await main.page.locator('#grid .card').first().getAttribute('data-capture-id')), row.id);
    const state = await host.state();
    assert.ok(
      state.windows.filter((w) => w.label.startsWith('overlay-')).every((w) => !w.visible),
      'overlays hidden',
    );
    await overlay.expectClean();
    await main.expectClean();
    await overlay.close();
    await main.close();
  });
});

describe('texts', () => {
  test('the hint follows velmora://language-changed; the document title stays', async () => {
    const view = await openOverlay(0);
    const hint = view.page.locator('.hint');
    assert.equal(await hint.textContent(), 'Drag to select a region · Esc to cancel');
    await host.emit('velmora://language-changed', 'ja');
    await view.page.waitForFunction(() => document.documentElement.lang === 'ja');
    assert.equal(await hint.textContent(), 'ドラッグして範囲を選択 · Esc でキャンセル');
    assert.equal(await view.page.title(), 'velmora — Select region');
    await host.emit('velmora://language-changed', 'en');
    await view.page.waitForFunction(() => document.documentElement.lang === 'en');
    await view.expectClean();
    await view.close();
  });

  test('the window is named for a screen reader in the page language, anew on a switch', async () => {
    const { width, height, dpr } = SIZES[0];
    const view = await openPage(browser, host, 'overlay.html', {
      label: 'overlay-0',
      dpr,
      viewport: { width, height },
      goto: false,
    });
    await view.page.addInitScript(() => {
      window.__names = [];
      const handlers = ((window.webkit ??= {}).messageHandlers ??= {});
      handlers.velmoraWindowName = { postMessage: (text) => window.__names.push(String(text)) };
    });
    await view.goto();
    const named = (name) => view.page.waitForFunction((n) => window.__names.at(-1) === n, name);
    await named('velmora — Select a region');
    await host.emit('velmora://language-changed', 'ja');
    await named('velmora — 範囲選択');
    assert.equal(await view.page.title(), 'velmora — Select region');
    await host.emit('velmora://language-changed', 'en');
    await named('velmora — Select a region');
    await view.expectClean();
    await view.close();
  });
});

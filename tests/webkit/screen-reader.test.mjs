// The real program as a screen reader meets it: its accessibility tree read
// through AT-SPI (Debian's at-spi2-core and pyatspi, on a private D-Bus
// session), for what the user is told: the grid's roles and states, the
// toggles, the trash's buttons, the viewer dialog, the outcomes that are
// read out, the program's own dialogs and where the focus is after them.
// The keys are real key presses through the X server (xdotool).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { By } from 'selenium-webdriver';

import { dialogWindows, startProgram, waitFor, sleep, windowGeometry } from './webkit.support.mjs';

const PROBE = join(dirname(fileURLToPath(import.meta.url)), 'atspi_probe.py');
const MAIN_TITLE = 'velmora';
const OVERLAY_TITLE = 'velmora — 範囲選択';
const TAG_PROMPT = 'Enter a tag name';
const SETTINGS_TITLE = 'velmora 設定';
const HELP_TITLE = 'velmora ヘルプ';

let bus = null;
let app = null;

/** A D-Bus session of our own; the accessibility bus starts on it when asked for. */
async function startSessionBus() {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-bus-'));
  const daemon = spawn(
    'dbus-daemon',
    ['--session', '--nofork', '--nopidfile', '--print-address=1', `--address=unix:path=${join(dir, 'bus')}`],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  let out = '';
  daemon.stdout.on('data', (d) => (out += d));
  const address = await waitFor(() => (out.includes('\n') ? out.split('\n')[0].trim() : null), {
    timeout: 10000,
    message: 'the D-Bus session',
  });
  return {
    address,
    stop() {
      daemon.kill();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** The program's tree and focus as AT-SPI gives them now. */
function probe() {
  const run = spawnSync('/usr/bin/python3', [PROBE, 'velmora'], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus.address },
    encoding: 'utf8',
    timeout: 60000,
    maxBuffer: 64 * 1024 * 1024,
  });
  if (run.status !== 0) throw new Error('the probe failed: ' + run.stderr);
  return JSON.parse(run.stdout);
}

function nodes(tree, pick, out = []) {
  if (!tree) return out;
  if (pick(tree)) out.push(tree);
  for (const child of tree.children ?? []) nodes(child, pick, out);
  return out;
}

/** Polls the tree until `pick` finds something in it; answers what it found. */
async function waitForNodes(pick, message) {
  return waitFor(
    () => {
      const found = nodes(probe().tree, pick);
      return found.length ? found : null;
    },
    { timeout: 30000, interval: 300, message },
  );
}

const has = (node, state) => node.states.includes(state);
const textIn = (node) => [node.name, ...(node.children ?? []).flatMap((c) => textIn(c))].join(' ');

async function activate(title) {
  const w = await waitFor(() => windowGeometry(title), { message: `the window ${title}` });
  spawnSync('xdotool', ['windowraise', w.id]);
  spawnSync('xdotool', ['windowactivate', '--sync', w.id]);
  spawnSync('xdotool', ['windowfocus', '--sync', w.id]);
  return w;
}

async function press(...keys) {
  for (const key of keys) {
    spawnSync('xdotool', ['key', '--clearmodifiers', key]);
    await sleep(120);
  }
}

// The grid is listed anew when OCR finishes: a card is found and clicked in one
// step, so the click never reaches a card that was just replaced.
const clickIn = (selector) => app.exec('document.querySelector(arguments[0]).click()', selector);
const cardIds = () =>
  app.exec('return [...document.querySelectorAll("#grid .card")].map((c) => Number(c.dataset.captureId))');
const activeCard = () => app.exec('return document.activeElement?.closest?.(".card")?.dataset.captureId ?? null');

async function fresh() {
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length >= 10'), {
    message: 'the grid',
  });
}

before(async () => {
  bus = await startSessionBus();
  app = await startProgram({ sessionBus: bus.address });
  await app.importPictures(12, { width: 160, height: 100 });
});
after(async () => {
  await app?.stop();
  bus?.stop();
});

describe('through the accessibility tree', () => {
  test('the grid is one listbox; in selection mode it takes several and each card says whether it is selected', async () => {
    await fresh();
    const [list] = await waitForNodes(
      (n) => n.role === 'list box' && (n.children ?? []).filter((c) => c.role === 'list item').length >= 10,
      'the grid as a list box',
    );
    assert.ok(!has(list, 'multiselectable'), 'one at a time outside the selection mode');
    const select = nodes(probe().tree, (n) => n.role === 'toggle button' && n.name === 'Select');
    assert.equal(select.length, 1, 'Select is a toggle');
    assert.ok(!has(select[0], 'pressed') && !has(select[0], 'checked'));

    const ids = await cardIds();
    await app.driver.findElement(By.css('#select-toggle')).click();
    await clickIn(`#grid .card[data-capture-id="${ids[1]}"]`);
    const [chosen] = await waitForNodes(
      (n) => n.role === 'list box' && has(n, 'multiselectable') && n.children.some((c) => has(c, 'selected')),
      'a multi-selectable list with a selected card',
    );
    const cards = chosen.children.filter((c) => c.role === 'list item');
    assert.deepEqual(
      cards.map((c) => has(c, 'selected')),
      cards.map((_, i) => i === 1),
      'only the clicked card is selected',
    );
    const pressed = nodes(probe().tree, (n) => n.role === 'toggle button' && n.name === 'Select');
    assert.ok(has(pressed[0], 'pressed') || has(pressed[0], 'checked'), JSON.stringify(pressed[0].states));
    await app.driver.findElement(By.css('#select-toggle')).click();
    await app.expectClean();
  });

  test("a trashed card's Restore and Delete permanently are buttons of their own", async () => {
    await fresh();
    const [first] = await cardIds();
    await app.invoke('delete_capture', { id: first });
    await app.driver.findElement(By.css('#trash-toggle')).click();
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([first]), { message: 'the trash' });
    const [item] = await waitForNodes(
      (n) => n.role === 'list item' && n.children?.some((c) => c.role === 'push button' && c.name === 'Restore'),
      'a trashed card with its buttons',
    );
    const buttons = nodes(item, (n) => n.role === 'push button').map((b) => b.name);
    assert.deepEqual(buttons, ['Restore', 'Delete permanently']);
    const trash = nodes(probe().tree, (n) => n.role === 'toggle button' && /^Trash/.test(n.name));
    assert.ok(has(trash[0], 'pressed') || has(trash[0], 'checked'), 'the Trash chip says it is on');
    await clickIn(`#grid .card[data-capture-id="${first}"] .trash-restore`);
    await waitFor(async () => (await cardIds()).length === 0, { message: 'restored' });
    await app.driver.findElement(By.css('#trash-toggle')).click();
    await app.expectClean();
  });

  test('the viewer is a modal dialog named by the capture, its details as its description', async () => {
    await fresh();
    const [id] = await cardIds();
    const [row] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
    await clickIn(`#grid .card[data-capture-id="${id}"]`);
    const title = row.window_title || row.app_name || '(Untitled)';
    const [dialog] = await waitForNodes((n) => n.role === 'dialog' && n.name === title, 'the viewer dialog');
    assert.ok(has(dialog, 'modal'), JSON.stringify(dialog.states));
    assert.match(dialog.description, new RegExp(`${row.width}×${row.height}`));
    const fav = nodes(dialog, (n) => n.role === 'toggle button' && n.name === 'Favorite');
    assert.equal(fav.length, 1, 'the favourite is a toggle with one name');
    await activate(MAIN_TITLE);
    await press('Escape');
    await waitFor(() => app.exec('return document.getElementById("viewer").hidden'), { message: 'the viewer closed' });
    await app.expectClean();
  });

  test('an outcome is read out: a search says how many captures it found', async () => {
    await fresh();
    await activate(MAIN_TITLE);
    await app.exec('document.getElementById("q").focus()');
    spawnSync('xdotool', ['type', '--delay', '40', 'zqxj']);
    const [notice] = await waitForNodes(
      (n) => n.role === 'notification' && has(n, 'showing') && /No captures match/.test(textIn(n)),
      'the count read out',
    );
    assert.ok(notice);
    await app.exec('const q = document.getElementById("q"); q.value = ""; q.dispatchEvent(new Event("input"))');
    await app.expectClean();
  });
});

describe('more outcomes read out', () => {
  const heard = (pattern, message) =>
    waitForNodes((n) => n.role === 'notification' && has(n, 'showing') && pattern.test(textIn(n)), message);

  test('a filter chip says how many captures it lists', async () => {
    await fresh();
    await activate(MAIN_TITLE);
    await clickIn('#filters .chip[data-filter="app:import"]');
    assert.ok(await heard(/^\s*\d+ captures found\s*$/, 'the count of the chip'));
    await clickIn('#filters .chip[data-filter="app:"]');
    await app.expectClean();
  });

  test('the recognition of the capture in the viewer is read out when it finishes', async () => {
    await fresh();
    const [id] = await cardIds();
    await clickIn(`#grid .card[data-capture-id="${id}"]`);
    await waitFor(() => app.exec('return !document.getElementById("viewer").hidden'), { message: 'the viewer' });
    await app.invoke('reocr_capture', { id });
    assert.ok(await heard(/Text recognized|No text was recognized/, 'the result read out'));
    await app.exec('document.getElementById("viewer-close").click()');
    await app.expectClean();
  });
});

describe('a switch of the language', () => {
  test('makes the named controls anew in the tree, so a screen reader reads their new names', async () => {
    await fresh();
    const find = (tree, role, name) => nodes(tree, (n) => n.role === role && n.name === name)[0];
    const before = probe().tree;
    const search = find(before, 'entry', 'Search screenshots');
    const trash = find(before, 'toggle button', 'Trash');
    assert.ok(search?.object && trash?.object, 'the search box and Trash, each an object of its own');
    try {
      await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'de' });
      const [entry] = await waitForNodes(
        (n) => n.role === 'entry' && n.name === 'Aufnahmen durchsuchen',
        'the search box named in German',
      );
      const [chip] = await waitForNodes(
        (n) => n.role === 'toggle button' && n.name === 'Papierkorb' && n.object !== trash.object,
        'Trash made anew, named in German',
      );
      assert.notEqual(entry.object, search.object, 'the search box is a new object');
      assert.ok(chip);
    } finally {
      await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: 'en' });
      await waitForNodes((n) => n.role === 'entry' && n.name === 'Search screenshots', 'English again');
    }
    await app.expectClean();
  });
});

describe("the program's dialogs", () => {
  test('a deletion asks by its question with Cancel the default, and the card has the focus again after it', async () => {
    await fresh();
    const [first] = await cardIds();
    await app.exec(`document.querySelector('#grid .card[data-capture-id="${first}"]').focus()`);
    await activate(MAIN_TITLE);
    await press('Delete');
    await waitFor(() => dialogWindows().length === 1, { message: 'the question' });
    const [alert] = await waitForNodes(
      (n) => (n.role === 'alert' || n.role === 'dialog') && n.name === 'Delete this image?',
      'the question named by itself',
    );
    const cancel = nodes(alert, (n) => n.role === 'push button' && n.name === 'Cancel');
    assert.equal(cancel.length, 1);
    assert.ok(has(cancel[0], 'is-default') || has(cancel[0], 'focused'), JSON.stringify(cancel[0].states));
    // Enter answers the default: nothing is deleted.
    await press('Return');
    await waitFor(() => dialogWindows().length === 0, { message: 'the question answered' });
    assert.ok((await cardIds()).includes(first), 'Enter kept the capture');
    const focus = await waitFor(
      () => {
        const f = probe().focus;
        const last = f?.[f.length - 1];
        return last && last.role === 'list item' ? last : null;
      },
      { message: "the card, not the view's frame, focused for the screen reader" },
    );
    assert.ok(focus);
    assert.equal(await activeCard(), String(first));
    await app.expectClean();
  });

  test("a prompt's field is named by its question", async () => {
    await fresh();
    const [id] = await cardIds();
    await clickIn(`#grid .card[data-capture-id="${id}"]`);
    await waitFor(() => app.exec('return !!document.querySelector("#viewer-tags .viewer-tag-add")'), {
      message: 'the tag row',
    });
    await app.exec('setTimeout(() => document.querySelector("#viewer-tags .viewer-tag-add").click(), 0)');
    await waitFor(() => dialogWindows().length === 1, { message: 'the prompt' });
    const [field] = await waitForNodes((n) => n.role === 'text' && n.name === TAG_PROMPT, 'the named field');
    assert.ok(has(field, 'editable'));
    await press('Escape');
    await waitFor(() => dialogWindows().length === 0, { message: 'the prompt answered' });
    await app.exec('document.getElementById("viewer-close").click()');
    await app.expectClean();
  });
});

describe('with the keyboard alone', () => {
  test('Home and End reach the ends of the grid, which is one Tab stop', async () => {
    await fresh();
    const ids = await cardIds();
    await app.exec(`document.querySelector('#grid .card[data-capture-id="${ids[2]}"]').focus()`);
    await activate(MAIN_TITLE);
    await press('End');
    await waitFor(async () => (await activeCard()) === String(ids[ids.length - 1]), { message: 'End' });
    await press('Home');
    await waitFor(async () => (await activeCard()) === String(ids[0]), { message: 'Home' });
    await press('Tab');
    await waitFor(async () => (await activeCard()) === null, { message: 'Tab leaves the grid at once' });
    await press('shift+Tab');
    await waitFor(async () => (await activeCard()) === String(ids[0]), { message: 'Shift+Tab comes back to it' });
    await app.expectClean();
  });

  test('the editor draws with the keys: its canvas is named and described, and each step is read out', async () => {
    await fresh();
    const [id] = await cardIds();
    await clickIn(`#grid .card[data-capture-id="${id}"]`);
    await waitFor(() => app.exec('return !document.getElementById("viewer").hidden'), { message: 'the viewer' });
    await clickIn('#viewer-annotate');
    await waitFor(() => app.exec('return !!document.querySelector(".annotate-canvas:not([hidden])")'), {
      message: 'the picture on the canvas',
    });
    await activate(MAIN_TITLE);
    const onCanvas = () => app.exec('return !!document.activeElement?.classList.contains("annotate-canvas")');
    for (let i = 0; i < 12 && !(await onCanvas()); i += 1) await press('Tab');
    assert.ok(await onCanvas(), 'Tab reaches the canvas');
    const [canvas] = await waitForNodes(
      (n) => n.name === 'Picture to draw on' && has(n, 'focused'),
      'the canvas named, with the focus',
    );
    assert.match(canvas.description, /^Arrow keys place and move a shape/);
    const heard = (text) =>
      waitForNodes((n) => n.role === 'notification' && has(n, 'showing') && textIn(n).trim() === text, text);
    // A 160 x 100 picture shown at its size: the first key places the arrow over its middle third.
    await press('Up');
    await heard('From 53, 33 to 107, 67');
    await press('shift+Right');
    await heard('From 53, 33 to 117, 67');
    await press('Return');
    await heard('Arrow added');
    await press('Escape');
    await waitFor(() => app.exec('return !document.querySelector(".annotate-layer")'), {
      message: 'the editor closed',
    });
    await press('Escape');
    await waitFor(() => app.exec('return document.getElementById("viewer").hidden'), { message: 'the viewer closed' });
    await app.expectClean();
  });

  test('a window is named by its page in the page language; its title stays', async () => {
    await app.invoke('open_settings', {});
    await app.invoke('open_help', {});
    await app.invoke('begin_region_capture', {});
    const frame = (name) => (n) => n.role === 'frame' && n.name === name;
    try {
      for (const name of ['velmora Settings', 'velmora Help', 'velmora — Select a region'])
        await waitForNodes(frame(name), `the window named ${name}`);
      for (const title of [SETTINGS_TITLE, HELP_TITLE, OVERLAY_TITLE])
        assert.ok(windowGeometry(title), `the window titled ${title}`);
      const tree = probe().tree;
      for (const title of [SETTINGS_TITLE, HELP_TITLE, OVERLAY_TITLE])
        assert.deepEqual(nodes(tree, frame(title)), [], `no window named ${title}`);
    } finally {
      await app.invoke('cancel_region_capture', {});
      for (const label of ['help', 'settings']) {
        await app.switchTo(label);
        await app.invoke('plugin:window|close', {});
      }
      await app.switchTo('main');
    }
    await waitFor(() => !windowGeometry(HELP_TITLE) && !windowGeometry(SETTINGS_TITLE), {
      message: 'the side windows hidden',
    });
  });

  test('adding and removing a tag is read out', async () => {
    await fresh();
    const [id] = await cardIds();
    await clickIn(`#grid .card[data-capture-id="${id}"]`);
    await waitFor(() => app.exec('return !document.getElementById("viewer").hidden'), { message: 'the viewer' });
    // The tag row is filled once the capture's tags are in.
    await waitFor(() => app.exec('return document.querySelector("#viewer-tags .viewer-tag-add") !== null'), {
      message: 'the tag row',
    });
    await app.exec(
      `window.prompt = () => 'said aloud'; document.querySelector('#viewer-tags .viewer-tag-add').click();`,
    );
    await waitForNodes(
      (n) => n.role === 'notification' && has(n, 'showing') && textIn(n).includes('Tag “said aloud” added'),
      'the tag added read out',
    );
    await clickIn('#viewer-tags .viewer-tag-remove');
    await waitForNodes(
      (n) => n.role === 'notification' && has(n, 'showing') && textIn(n).includes('Tag “said aloud” removed'),
      'the tag removed read out',
    );
    await app.exec('document.getElementById("viewer-close")?.click()');
  });

  test('the overlay selects a region with the arrow keys and captures it with Enter', async () => {
    await fresh();
    const before = (await app.invoke('list_recent', { limit: 100, offset: 0, filters: {}, order: 'desc' })).length;
    await app.invoke('begin_region_capture', {});
    await activate(OVERLAY_TITLE);
    await app.switchTo('overlay-0');
    await waitFor(() => app.exec('return document.visibilityState === "visible"'), { message: 'the overlay shown' });
    await press('Right');
    await waitFor(() => app.exec('return !document.getElementById("sel").hidden'), { message: 'the rectangle' });
    const at = () =>
      app.exec(`const s = document.getElementById('sel').style;
        return [s.left, s.top, s.width, s.height].map((v) => parseFloat(v));`);
    const start = await at();
    await press('Right', 'Down', 'shift+Right', 'shift+Up');
    const moved = await at();
    assert.deepEqual(moved, [start[0] + 10, start[1] + 10, start[2] + 10, start[3] - 10]);
    await press('Return');
    await waitFor(() => !windowGeometry(OVERLAY_TITLE), { message: 'the overlay hidden' });
    await app.switchTo('main');
    const rows = await waitFor(
      async () => {
        const now = await app.invoke('list_recent', { limit: 100, offset: 0, filters: {}, order: 'desc' });
        return now.length > before ? now : null;
      },
      { message: 'the region stored' },
    );
    const dpr = await app.exec('return window.devicePixelRatio || 1');
    assert.equal(rows[0].width, Math.round(moved[2] * dpr));
    assert.equal(rows[0].height, Math.round(moved[3] * dpr));
    await app.expectClean();
  });
});

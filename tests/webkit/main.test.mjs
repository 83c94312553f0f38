// The library window in the real program (WebKitGTK, the program's own
// scheme, bridge and policy): loading, searching (one search per word
// typed), filters and paging, the grid listed again in place when a capture
// arrives, the viewer's hit boxes and its hold on the focus, the trash,
// selection and its bar below the top bar, the PIN lock, the empty date
// fields, Ctrl+A in selection mode and Show in File Manager without a file
// manager.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { By, Key } from 'selenium-webdriver';

import { answerDialog, readPicture, startProgram, textPng, waitFor, sleep, windowGeometry } from './webkit.support.mjs';

let app;
let invoice; // the capture whose text the OCR reads

before(async () => {
  app = await startProgram();
  await app.importPictures(104, { width: 160, height: 100 });
  await app.importFiles([textPng(join(app.root, 'invoice.png'), ['Invoice 2024 total', 'Payment due in May'])]);
  [invoice] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
  // "invoice" is in the file's name, which titles the capture before its text is
  // read: the wait is for a word that only the OCR finds.
  await waitFor(
    async () => {
      const rows = await app.invoke('search', { query: 'payment', filters: {}, offset: 0, order: 'desc' });
      return rows.some((r) => r.id === invoice.id);
    },
    { timeout: 60000, message: 'the OCR of the invoice' },
  );
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length === 100'), {
    message: 'the first page',
  });
});
after(async () => {
  await app?.stop();
});

const cardIds = () =>
  app.exec('return [...document.querySelectorAll("#grid .card")].map((c) => Number(c.dataset.captureId))');
const visible = (id) => app.exec(`return !document.getElementById(${JSON.stringify(id)}).hidden`);

// Every test starts from the page as it loads: no query, viewer or mode.
async function fresh() {
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length >= 100'), {
    message: 'the first page',
  });
}

async function typeQuery(text) {
  const box = await app.driver.findElement(By.css('#q'));
  await box.clear();
  if (text) await box.sendKeys(text);
}

// Every request the page sends through its bridge, recorded as {cmd, args}
// on its way out (the shell's own object is frozen; the transport below it
// is the page's).
// The engine hands out its message handler as a wrapper object that it may
// collect and make anew while nothing holds it; the page then reaches a new
// wrapper without the recorder. Holding it keeps the recorder in place.
const RECORD_COMMANDS = `
  const handler = window.webkit.messageHandlers.velmora;
  window.__recordedHandler = handler;
  const send = handler.postMessage.bind(handler);
  window.__commands = [];
  handler.postMessage = (text) => {
    try { window.__commands.push(JSON.parse(text)); } catch {}
    return send(text);
  };`;
const sentCommands = (cmd) => app.exec('return window.__commands.filter((c) => c.cmd === arguments[0])', cmd);

// Nothing of the library is waiting for its text: no OCR result will make
// the grid list again.
const ocrIdle = () =>
  waitFor(async () => (await app.invoke('ocr_stats', {})).pending === 0, {
    timeout: 120000,
    message: 'the OCR to finish',
  });

const allRows = () => app.invoke('list_recent', { limit: 100000, offset: 0, filters: {}, order: 'desc' });

// Sizes the library window's area to `width` x `height`, as the window
// manager does when the user drags its edge.
async function resizeLibraryWindow(width, height) {
  const main = windowGeometry('velmora');
  spawnSync('xdotool', ['windowsize', main.id, String(width), String(height)]);
  await waitFor(
    () => app.exec('return window.innerWidth === arguments[0] && window.innerHeight === arguments[1]', width, height),
    {
      message: `a window of ${width} x ${height}`,
    },
  );
}

// The pages switch language on this broadcast, as when the settings page
// changes it.
async function showLanguage(code) {
  await app.invoke('plugin:event|emit', { event: 'velmora://language-changed', payload: code });
  await waitFor(() => app.exec('return document.documentElement.lang === arguments[0]', code), {
    message: `the page in ${code}`,
  });
}

describe('library window in WebKitGTK', () => {
  test('the first page shows 100 cards newest first with their thumbnails; scrolling loads the rest, and far cards let go of theirs', async () => {
    await fresh();
    const ids = await cardIds();
    const listed = await app.invoke('list_recent', { limit: 100, offset: 0, filters: {}, order: 'desc' });
    assert.deepEqual(
      ids,
      listed.map((r) => r.id),
      'in the order of the listing',
    );
    assert.equal(ids[0], invoice.id, 'the newest first');
    // Thumbnails come through the program's scheme as pictures.
    const firstShown =
      'return [...document.querySelectorAll("#grid .card img")].slice(0, 8).every((i) => i.complete && i.naturalWidth > 0)';
    await waitFor(() => app.exec(firstShown), { message: 'thumbnails painted' });
    await app.exec('window.scrollTo(0, document.body.scrollHeight)');
    await waitFor(async () => (await cardIds()).length === 105, { message: 'the second page' });
    await app.exec('window.scrollTo(0, document.body.scrollHeight)');
    // At the end, the first cards are screens away: their pictures are let go of.
    await waitFor(
      () =>
        app.exec(
          'return [...document.querySelectorAll("#grid .card img")].slice(0, 8).every((i) => !i.hasAttribute("src"))',
        ),
      {
        message: 'the first thumbnails let go',
      },
    );
    await app.exec('window.scrollTo(0, 0)');
    await waitFor(() => app.exec(firstShown), { message: 'the first thumbnails painted again' });
    await app.expectClean();
  });

  test('a search shows the matching capture once typing stops; clearing it lists everything again', async () => {
    await fresh();
    await typeQuery('invoice');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([invoice.id]), {
      message: 'the search result',
    });
    await typeQuery('');
    await app.driver.findElement(By.css('#q')).sendKeys(' ', Key.BACK_SPACE);
    await waitFor(async () => (await cardIds()).length === 100, { message: 'the listing again' });
    await app.expectClean();
  });

  test('the viewer draws hit boxes on the matching line of the picture', async () => {
    await fresh();
    await typeQuery('invoice');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([invoice.id]), {
      message: 'the search result',
    });
    await app.driver.findElement(By.css(`#grid .card[data-capture-id="${invoice.id}"]`)).click();
    await waitFor(() => visible('viewer'), { message: 'the viewer' });
    const geometry = await waitFor(
      () =>
        app.exec(`
      const img = document.getElementById('viewer-img').getBoundingClientRect();
      const boxes = [...document.querySelectorAll('#viewer-highlights > *')].map((b) => b.getBoundingClientRect());
      return boxes.length > 0 && img.width > 0 ? { img: [img.left, img.top, img.width, img.height], boxes: boxes.map((b) => [b.left, b.top, b.width, b.height]) } : null;`),
      {
        message: 'hit boxes',
      },
    );
    const [ix, iy, iw, ih] = geometry.img;
    for (const [x, y, w, h] of geometry.boxes) {
      assert.ok(x >= ix - 1 && y >= iy - 1 && x + w <= ix + iw + 1 && y + h <= iy + ih + 1, 'inside the picture');
      // "Invoice" is on the first of the two lines: the upper half.
      assert.ok(y + h / 2 < iy + ih / 2, 'on the first line');
    }
    await app.driver.actions({ async: true }).sendKeys(Key.ESCAPE).perform();
    await waitFor(async () => !(await visible('viewer')), { message: 'the viewer closed by Escape' });
    await app.expectClean();
  });

  test('a tag and the favourite mark filter the grid through their chips', async () => {
    await fresh();
    const [, second, third] = await cardIds();
    await app.invoke('add_tag', { id: second, name: 'work' });
    await app.invoke('toggle_favorite', { id: third, on: true });
    await app.driver.navigate().refresh();
    await waitFor(async () => (await cardIds()).length === 100, { message: 'the grid' });
    // The chips are built anew after each listing: find and click in one
    // step, again when the chip was replaced meanwhile.
    const click = (text) =>
      waitFor(
        async () => {
          const chip = await app.driver.findElement(
            By.xpath(
              `//*[@id="filters"]//*[contains(concat(" ", @class, " "), " chip ") and normalize-space(.)="${text}"]`,
            ),
          );
          await chip.click();
          return true;
        },
        { message: `the chip ${text}` },
      );
    await click('#work');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([second]), {
      message: 'the tagged capture',
    });
    await click('Tags: All');
    await click('★ Favorites');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([third]), {
      message: 'the favourite',
    });
    await click('★ Favorites');
    await waitFor(async () => (await cardIds()).length === 100, { message: 'everything again' });
    await app.expectClean();
  });

  test('selection and Delete move captures to the trash after a yes; the trash lists and restores them', async () => {
    const { driver } = app;
    await fresh();
    const [first, second] = await cardIds();
    await driver.findElement(By.css('#select-toggle')).click();
    await driver.findElement(By.css(`#grid .card[data-capture-id="${first}"]`)).click();
    await driver.findElement(By.css(`#grid .card[data-capture-id="${second}"]`)).click();
    assert.match(await app.exec('return document.getElementById("bulk-count").textContent'), /2/);
    // The question is the program's own dialog: the click ends once it is answered.
    const clicked = driver.findElement(By.css('#bulk-delete')).click();
    // Enter alone would answer Cancel, the default of a deletion: OK is one Tab on.
    await answerDialog('Tab Return');
    await clicked;
    await waitFor(async () => !(await cardIds()).includes(first), { message: 'the cards gone' });
    await waitFor(async () => /2/.test(await app.exec('return document.getElementById("trash-toggle").textContent')), {
      message: 'Trash (2)',
    });
    await driver.findElement(By.css('#trash-toggle')).click();
    await waitFor(async () => JSON.stringify((await cardIds()).sort()) === JSON.stringify([first, second].sort()), {
      message: 'the trash',
    });
    const restore = await driver.findElement(By.css(`#grid .card[data-capture-id="${first}"] .chip`));
    await restore.click();
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([second]), { message: 'restored' });
    await driver.findElement(By.css('#trash-toggle')).click();
    await waitFor(async () => (await cardIds()).includes(first), { message: 'back in the library' });
    await app.expectClean();
  });

  test('with a PIN the window opens locked; a wrong PIN keeps it locked, the right one opens it', async () => {
    const { driver } = app;
    await fresh();
    await app.invoke('set_app_pin', { pin: '4821' });
    await driver.navigate().refresh();
    await waitFor(() => visible('app-lock'), { message: 'the lock' });
    const pin = await driver.findElement(By.css('#app-lock-pin'));
    await pin.sendKeys('1111', Key.ENTER);
    await waitFor(async () => (await driver.findElement(By.css('#app-lock-error')).getText()) !== '', {
      message: 'the wrong-PIN line',
    });
    assert.equal(await visible('app-lock'), true);
    await pin.clear();
    await pin.sendKeys('4821', Key.ENTER);
    await waitFor(async () => !(await visible('app-lock')), { message: 'unlocked' });
    await app.invoke('clear_app_pin', { pin: '4821' });
    await sleep(50);
    await app.expectClean();
  });

  test('a slow command holds neither the windows nor the pages they load', async () => {
    await fresh();
    await app.invoke('set_app_pin', { pin: '4821' });
    const stored = app.query("SELECT value FROM settings WHERE key = 'app_lock_hash'");
    // A stored PIN naming many derivation rounds: checking it keeps the
    // command thread busy for a few seconds.
    app.query(`UPDATE settings SET value = '${stored.replace(/\$\d+\$/, '$9000000$')}' WHERE key = 'app_lock_hash'`);
    const order = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const order = [];
      const check = window.__velmoraShell.postMessage(JSON.stringify({ cmd: 'verify_app_pin', args: { pin: '4821' } }))
        .then(() => order.push('command'));
      // Once the command runs, the program still serves the page's
      // requests: this one is answered before the command is.
      setTimeout(() => {
        fetch('/index.html?while-busy').then((r) => order.push('page ' + r.status));
        check.then(() => setTimeout(() => done(order), 100));
      }, 400);`);
    app.query(`UPDATE settings SET value = '${stored}' WHERE key = 'app_lock_hash'`);
    await app.invoke('clear_app_pin', { pin: '4821' });
    assert.deepEqual(order, ['page 200', 'command']);
    await app.expectClean();
  });
  test('typing a word quickly sends one search, for the whole word, and the grid shows its result', async () => {
    await fresh();
    await ocrIdle();
    await app.exec(RECORD_COMMANDS);
    // The fewest cards the grid held after any change from now on: the
    // cards listed stay until the search result takes their place.
    await app.exec(`
      const grid = document.getElementById('grid');
      window.__fewestCards = grid.querySelectorAll('.card').length;
      new MutationObserver(() => { window.__fewestCards = Math.min(window.__fewestCards, grid.querySelectorAll('.card').length); })
        .observe(grid, { childList: true });`);
    // Each key of the word arrives as the browser delivers typing, one
    // input event per character, all before the page can take a pause
    // for the end of the typing.
    await app.exec(
      `
      const box = document.getElementById('q');
      box.focus();
      for (const ch of arguments[0]) {
        box.setRangeText(ch, box.value.length, box.value.length, 'end');
        box.dispatchEvent(new InputEvent('input', { bubbles: true, data: ch, inputType: 'insertText' }));
      }`,
      'invoice',
    );
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([invoice.id]), {
      message: 'the search result',
    });
    // A timer the page sets now comes due after every timer the typing set
    // (the pause before a search is shorter): once it has fired, a second
    // search would have been sent.
    await app.driver.executeAsyncScript('const done = arguments[arguments.length - 1]; setTimeout(done, 500);');
    const searches = await sentCommands('search');
    assert.deepEqual(
      searches.map((c) => c.args.query),
      ['invoice'],
      JSON.stringify(searches),
    );
    assert.equal(searches[0].args.offset, 0);
    assert.equal(await app.exec('return window.__fewestCards'), 1, 'the grid was never without cards');
    await app.expectClean();
  });

  test('a new capture lists the grid again in place: scroll position, focused card and every loaded row stay, and the grid never empties', async () => {
    await fresh();
    await ocrIdle();
    await app.exec('window.scrollTo(0, document.body.scrollHeight)');
    const before = await allRows();
    assert.ok(before.length > 100, 'more than one page of captures');
    await waitFor(async () => (await cardIds()).length === before.length, { message: 'the second page' });
    // A card of the second page has the focus; the view stands between the
    // top and the bottom.
    const focused = before[before.length - 3].id;
    const place = await app.exec(
      `
      document.querySelector('#grid .card[data-capture-id="' + arguments[0] + '"]').focus({ preventScroll: true });
      window.scrollTo(0, Math.round((document.documentElement.scrollHeight - innerHeight) / 2));
      const grid = document.getElementById('grid');
      window.__fewestCards = grid.querySelectorAll('.card').length;
      window.__gridChanges = 0;
      new MutationObserver(() => {
        window.__gridChanges += 1;
        window.__fewestCards = Math.min(window.__fewestCards, grid.querySelectorAll('.card').length);
      }).observe(grid, { childList: true, subtree: true });
      return scrollY;`,
      focused,
    );
    assert.ok(place > 0);

    // Its import announces the capture, and its OCR result after it.
    const [added] = await app.importPictures(1, { width: 160, height: 100, from: 200 }).then(() => allRows());
    await waitFor(() => app.query(`SELECT ocr_state FROM captures WHERE id = ${added.id}`) !== '0', {
      timeout: 60000,
      message: 'the OCR of the new capture',
    });
    await waitFor(
      () =>
        app.exec(
          `const card = document.querySelector('#grid .card[data-capture-id="' + arguments[0] + '"]');
      return !!card && !card.querySelector('.badge.pending');`,
          added.id,
        ),
      { message: 'the new capture in the grid with its OCR result' },
    );

    const after =
      await app.exec(`return { ids: [...document.querySelectorAll('#grid .card')].map((c) => Number(c.dataset.captureId)),
      y: scrollY, focused: document.activeElement?.dataset?.captureId ?? null, fewest: window.__fewestCards, changes: window.__gridChanges }`);
    assert.deepEqual(
      after.ids,
      (await allRows()).map((r) => r.id),
      'every row loaded, the new one first',
    );
    assert.ok(Math.abs(after.y - place) <= 3, `the scroll position stays (${place} -> ${after.y})`);
    assert.equal(after.focused, String(focused), 'the focused card keeps the focus');
    assert.ok(after.changes > 0, 'the grid was listed again');
    assert.ok(after.fewest >= before.length, `the grid never emptied (it held ${after.fewest} cards at the fewest)`);
    await app.expectClean();
  });

  // Marks every card and picture of the grid, and counts from now on the
  // cards that enter and leave it.
  const MARK_GRID = `
    const grid = document.getElementById('grid');
    window.__marked = new Map([...grid.querySelectorAll('.card')].map((c) => [c.dataset.captureId, { card: c, img: c.querySelector('img') }]));
    window.__entered = [];
    window.__left = 0;
    new MutationObserver((records) => {
      for (const r of records) {
        for (const n of r.addedNodes) if (n.classList && n.classList.contains('card')) window.__entered.push(n.dataset.captureId);
        for (const n of r.removedNodes) if (n.classList && n.classList.contains('card') && !n.isConnected) window.__left += 1;
      }
    }).observe(grid, { childList: true });`;
  // The marked cards still listed whose card or picture is another node now.
  const replacedCards = () =>
    app.exec(`const replaced = [];
      for (const [id, was] of window.__marked) {
        const card = document.querySelector('#grid .card[data-capture-id="' + id + '"]');
        if (card && (card !== was.card || card.querySelector('img') !== was.img)) replaced.push(id);
      }
      return replaced;`);
  const badgeOf = (id) =>
    app.exec(
      `const b = document.querySelector('#grid .card[data-capture-id="' + arguments[0] + '"] .badge'); return b ? b.className : null;`,
      id,
    );

  test('a capture and OCR results arriving keep every card and picture: one card comes, the place and focus stay, and a result held back by the open viewer shows when it closes', async () => {
    await fresh();
    await ocrIdle();
    const [first] = await allRows();
    // Its text is to be read again: the grid shows it pending once it lists again.
    app.query(`UPDATE captures SET ocr_state = 0 WHERE id = ${first.id}`);
    try {
      const before = await cardIds();
      const focused = before[12];
      await app.exec(MARK_GRID);
      const place = await app.exec(
        `document.querySelector('#grid .card[data-capture-id="' + arguments[0] + '"]').focus({ preventScroll: true });
        window.scrollTo(0, 240);
        return scrollY;`,
        focused,
      );
      assert.ok(place > 0);

      // A picture of its own (the seeds of the pictures before repeat after 256).
      const known = new Set((await allRows()).map((r) => r.id));
      await app.importPictures(1, { width: 160, height: 100, from: 230 });
      const added = (await allRows()).find((r) => !known.has(r.id));
      await waitFor(() => app.query(`SELECT ocr_state FROM captures WHERE id = ${added.id}`) !== '0', {
        timeout: 60000,
        message: 'the OCR of the new capture',
      });
      await waitFor(async () => (await badgeOf(added.id)) === null && (await badgeOf(first.id)) === 'badge pending', {
        message: 'the new capture with its OCR result, and the first one pending',
      });
      const after =
        await app.exec(`return { ids: [...document.querySelectorAll('#grid .card')].map((c) => Number(c.dataset.captureId)),
        entered: window.__entered, left: window.__left, y: scrollY, focused: document.activeElement?.dataset?.captureId ?? null }`);
      // As many pages as were loaded are listed again: the last card of a
      // full page gives way to the new one.
      const listed = (await allRows()).map((r) => r.id).slice(0, Math.ceil(before.length / 100) * 100);
      assert.deepEqual(after.ids, listed);
      assert.deepEqual(after.entered, [String(added.id)], 'one card made, for the new capture');
      assert.equal(after.left, before.length + 1 - listed.length, 'only a card pushed off the page left the grid');
      assert.deepEqual(await replacedCards(), [], 'every card and picture is the same node');
      assert.ok(Math.abs(after.y - place) <= 3, `the scroll position stays (${place} -> ${after.y})`);
      assert.equal(after.focused, String(focused), 'the focused card keeps the focus');

      // The first capture's text is read while its viewer is open.
      await app.exec(`document.querySelector('#grid .card[data-capture-id="' + arguments[0] + '"]').click()`, first.id);
      await waitFor(() => visible('viewer'), { message: 'the viewer' });
      await app.invoke('reocr_capture', { id: first.id });
      await waitFor(() => app.query(`SELECT ocr_state FROM captures WHERE id = ${first.id}`) !== '0', {
        timeout: 60000,
        message: 'the OCR of the first capture',
      });
      // Events reach the page in order: once the theme has changed, the OCR
      // result before it has been handled, and the grid behind the viewer stood.
      const emit = (event, payload) => app.invoke('plugin:event|emit', { event, payload });
      await emit('velmora://theme-changed', 'light');
      await waitFor(() => app.exec(`return document.documentElement.dataset.theme === 'light'`), {
        message: 'the theme event',
      });
      assert.equal(await badgeOf(first.id), 'badge pending', 'the grid behind the open viewer stays');
      await app.exec(`document.getElementById('viewer-close').click()`);
      await waitFor(async () => (await badgeOf(first.id)) === null, { message: 'the badge gone after the viewer' });
      await emit('velmora://theme-changed', 'dark');
    } finally {
      // Left pending by a failure, it would hold up the tests that wait for the OCR.
      if (app.query(`SELECT ocr_state FROM captures WHERE id = ${first.id}`) === '0')
        await app.invoke('reocr_capture', { id: first.id });
    }
    assert.deepEqual(await replacedCards(), []);
    await app.expectClean();
  });

  test('a burst of events while a listing is on its way brings one listing more', async () => {
    await fresh();
    await ocrIdle();
    // The listings wait in the page until they are let go.
    await app.exec(`
      const handler = window.webkit.messageHandlers.velmora;
      window.__recordedHandler = handler;
      const send = handler.postMessage.bind(handler);
      window.__commands = [];
      window.__held = new Promise((open) => { window.__release = open; });
      handler.postMessage = (text) => {
        let c = null;
        try { c = JSON.parse(text); window.__commands.push(c); } catch {}
        if (c && c.cmd === 'list_recent') return window.__held.then(() => send(text));
        return send(text);
      };`);
    const emit = (event, payload) => app.invoke('plugin:event|emit', { event, payload });
    const ids = await cardIds();
    await emit('velmora://ocr-done', { id: ids[0] });
    await waitFor(async () => (await sentCommands('list_recent')).length === 1, { message: 'the first refresh' });
    for (let i = 0; i < 10; i += 1) {
      await emit('velmora://captured', ids[i]);
      await emit('velmora://ocr-done', { id: ids[i] });
    }
    // Events reach the page in order: once the search box has the focus,
    // every event before it has been handled.
    await emit('velmora://focus-search', null);
    await waitFor(() => app.exec(`return document.activeElement && document.activeElement.id === 'q'`), {
      message: 'the last event',
    });
    assert.equal((await sentCommands('list_recent')).length, 1, 'nothing more asked while the listing is on its way');
    await app.exec('window.__release()');
    await waitFor(
      async () => (await sentCommands('list_recent')).length >= 2 && (await sentCommands('app_names')).length >= 1,
      { message: 'the listing for the burst and the chips' },
    );
    await app.exec(`document.getElementById('q').blur()`);
    await emit('velmora://focus-search', null);
    await waitFor(() => app.exec(`return document.activeElement && document.activeElement.id === 'q'`), {
      message: 'an event after the burst',
    });
    assert.equal((await sentCommands('list_recent')).length, 2, 'one listing more for the whole burst');
    assert.equal((await sentCommands('app_names')).length, 1, 'the chips once');
    await app.expectClean();
  });

  // The top bar wraps onto more lines in a narrow window and a language
  // of long words; the bulk bar sticks right below it however many.
  const BAR_LAYOUTS = [
    // How many lines a wide English bar takes depends on the fonts.
    { name: 'a wide window in English', width: 1100, language: 'en', wraps: null },
    { name: 'a narrow window in French', width: 720, language: 'fr', wraps: true },
    { name: 'a narrow window in Russian', width: 720, language: 'ru', wraps: true },
  ];
  for (const layout of BAR_LAYOUTS) {
    test(`the bulk bar sticks right below the top bar in ${layout.name}, and its buttons take the clicks`, async () => {
      const { driver } = app;
      await fresh();
      try {
        await resizeLibraryWindow(layout.width, 760);
        await showLanguage(layout.language);
        const lines = await app.exec(
          'return new Set([...document.querySelector(".topbar").children].map((c) => c.offsetTop)).size',
        );
        if (layout.wraps !== null) assert.equal(lines > 1, layout.wraps, `the top bar has ${lines} line(s)`);

        await driver.findElement(By.css('#select-toggle')).click();
        const [first] = await cardIds();
        await driver.findElement(By.css(`#grid .card[data-capture-id="${first}"]`)).click();
        await waitFor(() => visible('bulk-actions'), { message: 'the bulk bar' });
        await app.exec('window.scrollTo(0, 1500)');
        const bars = await waitFor(
          () =>
            app.exec(`
          const top = document.querySelector('.topbar').getBoundingClientRect();
          const bulk = document.getElementById('bulk-actions').getBoundingClientRect();
          const missed = [...document.querySelectorAll('#bulk-actions button')].filter((b) => {
            const r = b.getBoundingClientRect();
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            return !(hit && b.contains(hit));
          }).map((b) => b.id);
          return scrollY > 0 && { topBottom: top.bottom, bulkTop: bulk.top, missed };`),
          { message: 'the page scrolled' },
        );
        assert.ok(
          Math.abs(bars.bulkTop - bars.topBottom) <= 1,
          `the bulk bar's top ${bars.bulkTop} is the top bar's bottom ${bars.topBottom}`,
        );
        assert.deepEqual(bars.missed, [], 'a click on each bulk bar button hits that button');
        // A real click on one of them, with the X server's mouse, does what
        // it says. (WebDriver's own click takes a stuck bar for covered.)
        // The window's place is read again for each try: after a run of other
        // programs on the display another window of that title can stand
        // there for a moment.
        let cleared = false;
        for (let attempt = 0; attempt < 5 && !cleared; attempt++) {
          const main = windowGeometry('velmora');
          const [x, y] = await app.exec(
            'const r = document.getElementById("bulk-clear").getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];',
          );
          spawnSync('xdotool', [
            'mousemove',
            String(Math.round(main.x + x)),
            String(Math.round(main.y + y)),
            'click',
            '1',
          ]);
          cleared = await waitFor(async () => !(await visible('bulk-actions')), {
            message: 'the selection cleared',
            timeout: 3000,
          }).then(
            () => true,
            () => false,
          );
        }
        assert.ok(cleared, 'a click on Clear clears the selection');
        await app.exec('window.scrollTo(0, 0)');
        await driver.findElement(By.css('#select-toggle')).click();
      } finally {
        await showLanguage('en');
        await resizeLibraryWindow(1100, 760);
      }
      await app.expectClean();
    });
  }

  test('the viewer holds the focus: Tab never leaves it and Enter never acts on the grid behind', async () => {
    const { driver } = app;
    await fresh();
    const [first] = await cardIds();
    await driver.findElement(By.css(`#grid .card[data-capture-id="${first}"]`)).click();
    await waitFor(() => visible('viewer'), { message: 'the viewer' });
    const shown = () => app.exec('return document.getElementById("viewer-img").getAttribute("src")');
    const picture = await shown();
    // Every key and click from here on that reaches anything outside the
    // viewer is written down.
    await app.exec(`
      window.__behind = [];
      const viewer = document.getElementById('viewer');
      for (const type of ['keydown', 'click'])
        document.addEventListener(type, (e) => {
          if (!viewer.contains(e.target)) window.__behind.push(type + ' ' + (e.target.id || e.target.className || e.target.nodeName));
        }, true);`);
    const focus = () =>
      app.exec(`const a = document.activeElement;
      return { inside: document.getElementById('viewer').contains(a), id: a.id || a.className || a.nodeName };`);
    const press = (key) => driver.actions({ async: true }).sendKeys(key).perform();

    // Enter at once, on the viewer as it opened.
    assert.equal((await focus()).inside, true, 'the viewer takes the focus');
    await press(Key.ENTER);
    const visited = [];
    for (let i = 0; i < 40; i++) {
      await press(Key.TAB);
      const now = await focus();
      assert.equal(now.inside, true, `Tab ${i + 1} left the viewer for ${now.id} (after ${visited.join(', ')})`);
      visited.push(now.id);
    }
    const buttons = await app.exec(
      'return [...document.querySelectorAll("#viewer button")].map((b) => b.id).filter(Boolean)',
    );
    assert.deepEqual(
      buttons.filter((id) => !visited.includes(id)),
      [],
      'Tab went round every button of the viewer',
    );

    // Enter on a button of the viewer acts on the viewer's capture alone.
    await waitFor(
      async () => {
        if ((await focus()).id === 'viewer-copy') return true;
        await press(Key.TAB);
        return false;
      },
      { message: 'the Copy button focused' },
    );
    await press(Key.ENTER);
    await waitFor(() => app.exec('const t = document.getElementById("toast"); return !t.hidden && t.textContent'), {
      message: 'the copy notice',
    });
    assert.equal(await visible('viewer'), true, 'the viewer stays open');
    assert.equal(await shown(), picture, 'on the same capture');
    assert.deepEqual(
      await app.exec('return window.__behind'),
      [],
      'no key or click reached the page behind the viewer',
    );
    await press(Key.ESCAPE);
    await waitFor(async () => !(await visible('viewer')), { message: 'the viewer closed' });
    await app.expectClean();
  });

  test('an unset date field paints no date (WebKit draws a dimmed one by itself); a set one paints its digits', async () => {
    await fresh();
    const since = await app.driver.findElement(By.css('#date-since'));
    // Pixels of the field's inside that stand out from its background.
    const ink = async () => {
      const path = join(app.root, `date-${Date.now()}.png`);
      writeFileSync(path, Buffer.from(await since.takeScreenshot(), 'base64'));
      const picture = readPicture(path);
      const [r, g, b] = (
        await app.exec('return getComputedStyle(document.getElementById("date-since")).backgroundColor')
      )
        .match(/\d+/g)
        .map(Number);
      let count = 0;
      for (let y = 4; y < picture.height - 4; y++)
        for (let x = 4; x < picture.width - 4; x++) {
          const p = picture.at(x, y);
          if (Math.abs(p[0] - r) + Math.abs(p[1] - g) + Math.abs(p[2] - b) > 60) count++;
        }
      return count;
    };
    const unset = await ink();
    // The same field as the engine draws it without the page's mark: its dimmed date.
    await app.exec('document.getElementById("date-since").classList.remove("is-empty")');
    const dimmed = await ink();
    await app.exec(
      'const d = document.getElementById("date-since"); d.value = "2026-12-17"; d.dispatchEvent(new Event("change", { bubbles: true }));',
    );
    const set = await ink();
    assert.ok(dimmed > 40 && set > 40, `the engine draws digits (dimmed ${dimmed}, set ${set} pixels)`);
    assert.ok(
      unset * 10 < dimmed,
      `the unset field shows no date: ${unset} pixels of ink against ${dimmed} of a dimmed date`,
    );
    assert.equal(await app.exec('return document.getElementById("date-since").classList.contains("is-empty")'), false);
    await app.driver.findElement(By.css('#date-clear')).click();
    await waitFor(() => app.exec('return document.getElementById("date-since").classList.contains("is-empty")'), {
      message: 'empty again',
    });
    await app.expectClean();
  });

  test('Ctrl+A in selection mode selects no text of the page', async () => {
    await fresh();
    await app.driver.findElement(By.css('#select-toggle')).click();
    const first = await app.driver.findElement(By.css('#grid .card'));
    await first.click();
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).perform();
    assert.equal(await app.exec('return String(window.getSelection())'), '');
    assert.equal(await app.exec('return document.querySelectorAll("#grid .card.selected").length'), 1);
    await app.driver.findElement(By.css('#select-toggle')).click();
    await app.expectClean();
  });

  test('Show in File Manager on a desktop without a file manager says that it could not show the file', async (t) => {
    const registered = spawnSync('xdg-mime', ['query', 'default', 'inode/directory'], {
      encoding: 'utf8',
    }).stdout.trim();
    if (registered) {
      t.skip(`a file manager is installed here (${registered})`);
      return;
    }
    await fresh();
    await app.driver.findElement(By.css('#grid .card')).click();
    await waitFor(() => visible('viewer'), { message: 'the viewer' });
    await app.driver.findElement(By.css('#viewer-reveal')).click();
    const notice = await waitFor(
      () => app.exec('const t = document.getElementById("toast"); return !t.hidden && t.textContent'),
      {
        message: 'the notice',
      },
    );
    assert.match(notice, /^Could not show file: no file manager is installed to open \/.+\/data\//);
    await app.driver.findElement(By.css('#viewer-close')).click();
    await app.expectClean();
  });
});

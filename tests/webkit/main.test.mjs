// The library window in the real program (WebKitGTK, the program's own
// scheme, bridge and policy): loading, searching, filters and paging, the
// viewer's hit boxes, the trash, selection and the PIN lock.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';

import { By, Key } from 'selenium-webdriver';

import { startProgram, textPng, waitFor, sleep } from './webkit.support.mjs';

let app;
let invoice;  // the capture whose text the OCR reads

before(async () => {
  app = await startProgram();
  await app.importPictures(104, { width: 160, height: 100 });
  await app.importFiles([textPng(join(app.root, 'invoice.png'), ['Invoice 2024 total', 'Payment due in May'])]);
  [invoice] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
  await waitFor(async () => {
    const rows = await app.invoke('search', { query: 'invoice', filters: {}, offset: 0, order: 'desc' });
    return rows.some((r) => r.id === invoice.id);
  }, { timeout: 60000, message: 'the OCR of the invoice' });
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length === 100'), { message: 'the first page' });
});
after(async () => {
  await app?.stop();
});

const cardIds = () => app.exec('return [...document.querySelectorAll("#grid .card")].map((c) => Number(c.dataset.captureId))');
const visible = (id) => app.exec(`return !document.getElementById(${JSON.stringify(id)}).hidden`);

// Every test starts from the page as it loads: no query, viewer or mode.
async function fresh() {
  await app.switchTo('main');
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.querySelectorAll("#grid .card").length >= 100'), { message: 'the first page' });
}

async function typeQuery(text) {
  const box = await app.driver.findElement(By.css('#q'));
  await box.clear();
  if (text) await box.sendKeys(text);
}

describe('library window in WebKitGTK', () => {
  test('the first page shows 100 cards newest first with their thumbnails; scrolling loads the rest', async () => {
    await fresh();
    const ids = await cardIds();
    const listed = await app.invoke('list_recent', { limit: 100, offset: 0, filters: {}, order: 'desc' });
    assert.deepEqual(ids, listed.map((r) => r.id), 'in the order of the listing');
    assert.equal(ids[0], invoice.id, 'the newest first');
    // Thumbnails come through the program's scheme as pictures.
    await waitFor(() => app.exec('return [...document.querySelectorAll("#grid .card img")].slice(0, 8).every((i) => i.complete && i.naturalWidth > 0)'), {
      message: 'thumbnails painted',
    });
    await app.exec('window.scrollTo(0, document.body.scrollHeight)');
    await waitFor(async () => (await cardIds()).length === 105, { message: 'the second page' });
    await app.exec('window.scrollTo(0, 0)');
    await app.expectClean();
  });

  test('a search shows the matching capture once typing stops; clearing it lists everything again', async () => {
    await fresh();
    await typeQuery('invoice');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([invoice.id]), { message: 'the search result' });
    await typeQuery('');
    await app.driver.findElement(By.css('#q')).sendKeys(' ', Key.BACK_SPACE);
    await waitFor(async () => (await cardIds()).length === 100, { message: 'the listing again' });
    await app.expectClean();
  });

  test('the viewer draws hit boxes on the matching line of the picture', async () => {
    await fresh();
    await typeQuery('invoice');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([invoice.id]), { message: 'the search result' });
    await app.driver.findElement(By.css(`#grid .card[data-capture-id="${invoice.id}"]`)).click();
    await waitFor(() => visible('viewer'), { message: 'the viewer' });
    const geometry = await waitFor(() => app.exec(`
      const img = document.getElementById('viewer-img').getBoundingClientRect();
      const boxes = [...document.querySelectorAll('#viewer-highlights > *')].map((b) => b.getBoundingClientRect());
      return boxes.length > 0 && img.width > 0 ? { img: [img.left, img.top, img.width, img.height], boxes: boxes.map((b) => [b.left, b.top, b.width, b.height]) } : null;`), {
      message: 'hit boxes',
    });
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
      waitFor(async () => {
        const chip = await app.driver.findElement(
          By.xpath(`//*[@id="filters"]//*[contains(concat(" ", @class, " "), " chip ") and normalize-space(.)="${text}"]`),
        );
        await chip.click();
        return true;
      }, { message: `the chip ${text}` });
    await click('#work');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([second]), { message: 'the tagged capture' });
    await click('Tags: All');
    await click('★ Favorites');
    await waitFor(async () => JSON.stringify(await cardIds()) === JSON.stringify([third]), { message: 'the favourite' });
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
    await driver.findElement(By.css('#bulk-delete')).click();
    const question = await waitFor(() => driver.switchTo().alert(), { message: 'the question' });
    await question.accept();
    await waitFor(async () => !(await cardIds()).includes(first), { message: 'the cards gone' });
    await waitFor(async () => /2/.test(await app.exec('return document.getElementById("trash-toggle").textContent')), { message: 'Trash (2)' });
    await driver.findElement(By.css('#trash-toggle')).click();
    await waitFor(async () => JSON.stringify((await cardIds()).sort()) === JSON.stringify([first, second].sort()), { message: 'the trash' });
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
    await waitFor(async () => (await driver.findElement(By.css('#app-lock-error')).getText()) !== '', { message: 'the wrong-PIN line' });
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
});

// The library window's delayed capture in the real program: the button
// counts the seconds down in a notice, and the full-screen picture taken
// afterwards shows the page as it is without that notice — the shot waits
// until the page says its countdown is off the screen.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { By } from 'selenium-webdriver';

import { comparePixels, readPicture, readScreen, startProgram, waitFor, windowGeometry } from './webkit.support.mjs';

let app;

before(async () => {
  app = await startProgram();
});
after(async () => {
  await app?.stop();
});

// The notice's box shadow reaches this far around it.
const SHADOW = 32;
// Colour levels within which two paints of the page are the same picture.
const NEAR = 3;

// Every countdown text the notice shows, with the notice's box in the page.
const WATCH_NOTICE = `
  const toast = document.getElementById('toast');
  window.__countdown = [];
  const look = () => {
    if (toast.hidden || !/\\d/.test(toast.textContent)) return;
    const r = toast.getBoundingClientRect();
    window.__countdown.push({ text: toast.textContent, box: [r.left, r.top, r.right, r.bottom] });
  };
  new MutationObserver(look).observe(toast, { attributes: true, childList: true, characterData: true, subtree: true });`;

describe('delayed capture in WebKitGTK', () => {
  test('Delay 3s counts down in a notice, then stores the whole screen without the notice in it', async () => {
    const { driver } = app;
    await app.switchTo('main');
    await app.exec(WATCH_NOTICE);
    const main = windowGeometry('velmora');
    const rows = () => app.invoke('list_recent', { limit: 10, offset: 0, filters: {}, order: 'desc' });
    assert.equal((await rows()).length, 0);

    const background = await app.exec(`const m = getComputedStyle(document.body).backgroundColor.match(/\\d+/g);
      return m.slice(0, 3).map(Number);`);
    const near = (p, q) => p.every((v, k) => Math.abs(v - q[k]) <= NEAR);

    await driver.findElement(By.css('.shot-delay[data-delay="3"]')).click();
    const first = await waitFor(() => app.exec('return window.__countdown[0]'), { message: 'the countdown notice' });
    assert.match(first.text, /3/);
    // The notice reaches the screen while it counts (a moment after the
    // page shows it), so a picture that held it would show it.
    const [x, y] = [
      Math.round(main.x + (first.box[0] + first.box[2]) / 2),
      Math.round(main.y + (first.box[1] + first.box[3]) / 2),
    ];
    const during = await waitFor(
      () => {
        const screen = readScreen();
        return !near(screen.at(x, y), background) && screen;
      },
      { interval: 20, message: 'the notice on the screen' },
    );

    const [capture] = await waitFor(
      async () => {
        const list = await rows();
        return list.length > 0 && list;
      },
      { timeout: 30000, message: 'the delayed capture' },
    );
    const seen = await app.exec('return window.__countdown');
    // Down from 3 by the page's clock, which may fall behind the shot's on a
    // busy machine: the shot does not wait for the last second's notice.
    const counted = [...new Set(seen.map((n) => n.text.match(/\d+/)[0]))];
    assert.deepEqual(counted, ['3', '2', '1'].slice(0, counted.length), 'it counts down from 3: ' + counted);

    // Where the notice was, on the screen: every box it had, with its shadow.
    const left = Math.min(...seen.map((n) => n.box[0])) - SHADOW;
    const top = Math.min(...seen.map((n) => n.box[1])) - SHADOW;
    const right = Math.max(...seen.map((n) => n.box[2])) + SHADOW;
    const bottom = Math.min(Math.max(...seen.map((n) => n.box[3])) + SHADOW, main.height);
    const area = {
      x: Math.floor(main.x + left),
      y: Math.floor(main.y + top),
      width: Math.ceil(right - left),
      height: Math.ceil(bottom - top),
    };

    // What the page shows there without a notice: the capture's own
    // notice comes with its card in the grid, and has gone again.
    await waitFor(
      () => app.exec('return !!document.querySelector(`#grid .card[data-capture-id="${arguments[0]}"]`)', capture.id),
      {
        message: 'the capture in the grid',
      },
    );
    await waitFor(() => app.exec('return document.getElementById("toast").hidden'), {
      message: 'no notice on the page',
    });
    await app.exec('return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))');
    const without = readScreen();
    const stored = readPicture(capture.abs_path);
    assert.deepEqual([stored.width, stored.height], [without.width, without.height], 'the whole screen');
    assert.ok(
      comparePixels(without, area, during, { tolerance: NEAR }).count > 0,
      'the notice was on the screen while it counted',
    );
    // WebKit paints the place a hidden layer leaves a level or so off the
    // background now and then; the notice's panel and text are far from it.
    const differ = comparePixels(stored, area, without, { tolerance: NEAR });
    assert.equal(
      differ.count,
      0,
      `the notice's place in the capture shows the page without it: ${JSON.stringify(differ.first)}`,
    );
    // And that is the page's own background.
    const middle = stored.at(x, y);
    assert.ok(
      near(middle, background),
      `the middle of the notice's place ${middle} is the page background ${background}`,
    );
    await app.expectClean();
  });
});

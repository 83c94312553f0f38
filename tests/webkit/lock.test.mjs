// The app lock of the real program in WebKitGTK, as someone who finds the
// program running but does not know the PIN meets it: both windows ask for
// the PIN before they show anything of the library, the settings window
// cannot replace or remove the PIN without it, wrong PINs make the program
// wait, and one right PIN opens both windows. Also the page policy: a page's
// requests to the loopback origins of other shells' bridges are refused.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';

import { By, Key } from 'selenium-webdriver';

import { startProgram, waitFor, sleep } from './webkit.support.mjs';

const PIN = '4821';
const TITLE = 'Quarterly payroll — confidential';

let app;

before(async () => {
  app = await startProgram();
  await app.importPictures(3, { width: 160, height: 100 });
  const [row] = await app.invoke('list_recent', { limit: 1, offset: 0, filters: {}, order: 'desc' });
  await app.invoke('rename_capture', { id: row.id, title: TITLE });
});
after(async () => {
  await app?.stop();
});

const shown = (id) =>
  app.exec(
    `const el = document.getElementById(${JSON.stringify(id)}); return !!el && !el.hidden && el.getClientRects().length > 0`,
  );

// The view of `label` loaded again, as at the start of a run.
async function reload(label) {
  await app.switchTo(label);
  await app.driver.navigate().refresh();
  await waitFor(() => app.exec('return document.readyState === "complete" && !!window.__velmoraShell'), {
    message: `${label} reloaded`,
  });
}

// What of the library the library window holds: cards, pictures, the title.
const libraryInMain = () =>
  app.exec(
    `return {
    cards: document.querySelectorAll('#grid .card').length,
    pictures: [...document.images].filter((i) => i.src.includes('/asset/')).length,
    title: document.body.innerText.includes(arguments[0]),
  }`,
    TITLE,
  );

async function typePin(pin) {
  const field = await app.driver.findElement(By.css('#app-lock-pin'));
  await field.clear();
  await field.sendKeys(pin, Key.ENTER);
}

const errorLine = () => app.exec('return document.getElementById("app-lock-error").textContent');

// Back to no PIN and no count of wrong PINs, whatever a test left.
async function unlockAndClear() {
  app.query("DELETE FROM settings WHERE key IN ('app_lock_failures', 'app_lock_failed_at')");
  await app.switchTo('main');
  await app.invoke('clear_app_pin', { pin: PIN }).catch(() => {});
}

describe('app lock in WebKitGTK', () => {
  test('with a PIN both windows open on the prompt with nothing of the library; the settings cannot replace the PIN; one right PIN opens both', async () => {
    await app.switchTo('main');
    await app.invoke('set_app_pin', { pin: PIN });
    await reload('settings');
    await reload('main');

    // The library window: the prompt, and behind it not one row asked for.
    await waitFor(() => shown('app-lock'), { message: 'the lock on the library window' });
    await sleep(1500);
    assert.deepEqual(await libraryInMain(), { cards: 0, pictures: 0, title: false });

    // The settings window, as the tray's Settings item shows it.
    await app.invoke('open_settings', {});
    await app.switchTo('settings');
    await waitFor(() => shown('app-lock'), { message: 'the lock on the settings window' });
    assert.equal(await shown('settings-content'), false, 'no section, no maintenance action');
    assert.equal(await shown('settings-footer'), false);
    assert.equal(
      await app.exec('return document.getElementById("stat-total").textContent'),
      '0',
      'no statistics asked for',
    );

    // Its bridge refuses a new PIN without the current one, and a wrong current one.
    await assert.rejects(app.invoke('set_app_pin', { pin: '0000' }), /PINが違います/);
    await assert.rejects(app.invoke('set_app_pin', { pin: '0000', current_pin: '1111' }), /PINが違います/);
    await assert.rejects(app.invoke('clear_app_pin', { pin: '0000' }), /PINが違います/);
    assert.equal(await app.invoke('app_lock_enabled'), true);
    assert.equal(await app.invoke('app_locked'), true);

    // The right PIN in the settings window opens it and the library window.
    await typePin(PIN);
    await waitFor(async () => (await shown('settings-content')) && !(await shown('app-lock')), {
      message: 'the settings opened',
    });
    await waitFor(
      async () => Number(await app.exec('return document.getElementById("stat-total").textContent')) === 3,
      { message: 'the statistics' },
    );
    await app.switchTo('main');
    await waitFor(() => app.exec('return document.getElementById("app-lock").hidden'), {
      message: 'the library window opened with it',
    });
    await waitFor(async () => (await libraryInMain()).cards === 3, { message: 'the grid after the unlock' });
    assert.equal((await libraryInMain()).title, true);
    // For the rest of the run the library window opens without asking again.
    await reload('main');
    await waitFor(async () => (await libraryInMain()).cards === 3, { message: 'the grid without a prompt' });
    assert.equal(await shown('app-lock'), false);
    await unlockAndClear();
    await app.expectClean();
  });

  test('the settings page changes the PIN only with the current one, in its masked dialog', async () => {
    await app.switchTo('main');
    await app.invoke('set_app_pin', { pin: PIN });
    await app.switchTo('settings');
    await waitFor(() => shown('settings-content'), { message: 'settings open' });
    const { driver } = app;
    const newPin = await driver.findElement(By.css('#app-lock-settings-pin'));
    await newPin.sendKeys('0000');
    await driver.findElement(By.css('#app-lock-set')).click();
    await waitFor(() => app.exec('return document.getElementById("pin-dialog").open'), {
      message: 'the current-PIN dialog',
    });
    await driver.findElement(By.css('#pin-dialog-input')).sendKeys('1111', Key.ENTER);
    await waitFor(
      async () => (await app.exec('return document.getElementById("status").textContent')) === 'Incorrect PIN',
      { message: 'the refusal' },
    );
    await app.switchTo('main');
    assert.equal(await app.invoke('verify_app_pin', { pin: PIN }), true, 'the PIN is unchanged');

    await app.switchTo('settings');
    await driver.findElement(By.css('#app-lock-set')).click();
    await waitFor(() => app.exec('return document.getElementById("pin-dialog").open'), { message: 'the dialog again' });
    await driver.findElement(By.css('#pin-dialog-input')).sendKeys(PIN, Key.ENTER);
    await waitFor(async () => (await app.exec('return document.getElementById("status").textContent')) === 'PIN set', {
      message: 'the change',
    });
    await app.switchTo('main');
    assert.equal(await app.invoke('verify_app_pin', { pin: '0000' }), true);
    await app.invoke('clear_app_pin', { pin: '0000' });
    await app.expectClean();
  });

  test('after five wrong PINs the prompt says how long to wait, and the program takes no PIN until then', async () => {
    await app.switchTo('main');
    // The earlier tests opened this run; a PIN set after the lock was removed locks it again.
    await app.invoke('set_app_pin', { pin: PIN });
    await reload('main');
    await waitFor(() => shown('app-lock'), { message: 'the lock' });
    for (let i = 1; i <= 4; i++) {
      await typePin('000' + i);
      await waitFor(async () => (await errorLine()) === 'Incorrect PIN', { message: `wrong PIN ${i}` });
      await app.exec('document.getElementById("app-lock-error").textContent = ""');
    }
    await typePin('0005');
    await waitFor(async () => /^Too many incorrect PINs\. Try again in (30|29|28) s\.$/.test(await errorLine()), {
      message: 'the wait',
    });
    assert.equal(await app.exec('return document.getElementById("app-lock-submit").disabled'), true);
    // The back end refuses even the right PIN during the wait.
    await assert.rejects(app.invoke('verify_app_pin', { pin: PIN }), /秒待ってください/);
    // Shown again after a restart of the page: the count is kept.
    await reload('main');
    await waitFor(async () => /^Too many incorrect PINs\. Try again in \d+ s\.$/.test(await errorLine()), {
      message: 'the wait after a reload',
    });
    assert.deepEqual(await libraryInMain(), { cards: 0, pictures: 0, title: false });
    await unlockAndClear();
    await app.expectClean();
  });

  test("a page's requests to the loopback origins of other shells' bridges are refused", async () => {
    // Something listening where those origins lead (port 80 of this machine
    // when it is free to take, else another port: the policy decides either way).
    const asked = [];
    const server = createServer((req, res) => {
      asked.push(req.url);
      res.writeHead(200, { 'content-type': 'text/plain', 'access-control-allow-origin': '*' });
      res.end('answer');
    });
    const port = await new Promise((resolve) => {
      server.once('error', () => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
      server.listen(80, '127.0.0.1', () => resolve(80));
    });
    try {
      await app.switchTo('main');
      const suffix = port === 80 ? '' : `:${port}`;
      const targets = [
        `http://ipc.localhost${suffix}/plugin%3Aevent%7Cemit`,
        `http://asset.localhost${suffix}/etc/passwd`,
        `http://127.0.0.1${suffix}/`,
        'ipc://localhost/plugin',
        'asset://localhost/etc/passwd',
      ];
      const outcomes = await app.driver.executeAsyncScript(
        `
        const done = arguments[arguments.length - 1];
        Promise.all(arguments[0].map((url) => fetch(url, { method: 'POST', body: '{}' })
          .then((r) => r.text().then((t) => 'read: ' + t), (e) => 'refused: ' + e.name)))
          .then(done);`,
        targets,
      );
      assert.deepEqual(
        outcomes,
        targets.map(() => 'refused: TypeError'),
      );
      assert.deepEqual(asked, [], 'nothing reached the server');
      // The pages' own origin still answers.
      const own = await app.driver.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        fetch('/index.html').then((r) => done(r.status), (e) => done(String(e)));`);
      assert.equal(own, 200);
    } finally {
      await new Promise((resolve) => server.close(resolve));
    }
  });
});

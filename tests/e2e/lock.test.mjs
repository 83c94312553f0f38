// The PIN lock and the first-run card of the library window, against the real back
// end in the page host.
import { describe, it, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';

import { startHost, launchBrowser } from './harness.mjs';
import { openMain, expectClean, waitFor } from './main.support.mjs';

let browser;
let host;
before(async () => {
  browser = await launchBrowser();
  host = await startHost({ seed: [{ window_title: 'Behind the lock', ocr: { lines: [] } }] });
});
after(async () => {
  await browser?.close();
  await host?.stop();
});

const lockShown = (page) => page.locator('#app-lock').isVisible();
const onboardingShown = (page) => page.locator('#onboarding').isVisible();

describe('PIN lock', () => {
  afterEach(async () => {
    await host.command('clear_app_pin', { pin: '4321' }).catch(() => {});
  });

  it('is off without a PIN', async () => {
    const view = await openMain(browser, host);
    assert.equal(await lockShown(view.page), false);
    await expectClean(view);
    await view.close();
  });

  it('locks at start when a PIN is set; a wrong PIN stays locked, the right one opens', async () => {
    await host.command('set_app_pin', { pin: '4321' });
    const view = await openMain(browser, host, { locked: true });
    const { page, ipc } = view;
    await page.waitForFunction(() => !document.getElementById('app-lock').hidden);
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'app-lock-pin');
    assert.equal(await page.locator('#app-lock-pin').getAttribute('type'), 'password');
    // Nothing of the library is asked for behind the lock, and nothing behind it can be reached.
    assert.equal(await page.locator('#grid .card').count(), 0);
    assert.equal(ipc.calls('list_recent').length + ipc.calls('search').length, 0);
    assert.equal(await page.locator('.topbar').evaluate((el) => el.inert), true);

    await page.fill('#app-lock-pin', '1111');
    await page.click('#app-lock-submit');
    await page.waitForFunction(() => document.getElementById('app-lock-error').textContent === 'Incorrect PIN');
    assert.equal(await page.inputValue('#app-lock-pin'), '', 'the field is emptied');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'app-lock-pin');
    assert.equal(await lockShown(page), true);

    // Enter in the field unlocks too; the PIN is sent as typed (the back end trims it).
    await page.locator('#app-lock-pin').pressSequentially(' 4321 ');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('app-lock').hidden);
    assert.deepEqual(
      ipc.calls('verify_app_pin').map((r) => r.args.pin),
      ['1111', ' 4321 '],
    );
    await page.waitForFunction(() => document.querySelectorAll('#grid .card').length === 1);
    assert.equal(await page.locator('#app-lock-error').textContent(), '');
    assert.equal(await page.inputValue('#app-lock-pin'), '');
    assert.equal(await page.locator('.topbar').evaluate((el) => el.inert), false);
    await expectClean(view);
    await view.close();
  });

  it('a failed check leaves the page unlocked; a failed verify shows its text and keeps the field', async () => {
    await host.command('set_app_pin', { pin: '4321' });
    await host.fail('start_state', { error: 'db gone', times: 1 });
    let view = await openMain(browser, host);
    assert.equal(await lockShown(view.page), false);
    await view.close();

    await host.fail('verify_app_pin', { error: 'database is <locked>' });
    try {
      view = await openMain(browser, host, { locked: true });
      const { page } = view;
      await page.waitForFunction(() => !document.getElementById('app-lock').hidden);
      await page.fill('#app-lock-pin', '4321');
      await page.click('#app-lock-submit');
      await page.waitForFunction(
        () => document.getElementById('app-lock-error').textContent === 'database is <locked>',
      );
      assert.equal(await page.inputValue('#app-lock-pin'), '4321');
      assert.equal(await lockShown(page), true);
      await expectClean(view);
      await view.close();
    } finally {
      await host.heal('verify_app_pin');
      await host.heal('start_state');
    }
  });

  it('the wrong-PIN line follows a language change', async () => {
    await host.command('set_app_pin', { pin: '4321' });
    const view = await openMain(browser, host, { locked: true });
    const { page } = view;
    await page.fill('#app-lock-pin', '0');
    await page.click('#app-lock-submit');
    await page.waitForFunction(() => document.getElementById('app-lock-error').textContent === 'Incorrect PIN');
    await host.emit('velmora://language-changed', 'ja');
    await page.waitForFunction(
      () => document.getElementById('app-lock-title').textContent === 'velmora はロックされています',
    );
    assert.equal(await page.locator('#app-lock-error').textContent(), 'PINが違います');
    await host.emit('velmora://language-changed', 'en');
    await page.waitForFunction(() => document.getElementById('app-lock-error').textContent === 'Incorrect PIN');
    await expectClean(view);
    await view.close();
  });
});

describe('first-run card', () => {
  const settingsWith = async (changes) => {
    const s = await host.command('get_settings');
    await host.command('save_settings', { s: { ...s, ...changes } });
  };

  it('shows until Get Started, then never again, with the stored region hotkey as text', async () => {
    await settingsWith({ onboarded: false, region_hotkey: 'Alt+Shift+9' });
    const view = await openMain(browser, host, { firstRun: true });
    const { page, ipc } = view;
    await page.waitForFunction(() => !document.getElementById('onboarding').hidden);
    assert.equal(await page.locator('#onboarding-hotkey').textContent(), 'Alt+Shift+9');
    assert.equal(await page.locator('#onboarding li').count(), 4);
    // A language change rebuilds the markup of the first item; the hotkey stays.
    await host.emit('velmora://language-changed', 'ja');
    await page.waitForFunction(() => document.getElementById('onboarding-title').textContent === 'velmora へようこそ');
    assert.equal(await page.locator('#onboarding-hotkey').textContent(), 'Alt+Shift+9');
    await host.emit('velmora://language-changed', 'en');
    await page.waitForFunction(() => document.getElementById('onboarding-title').textContent === 'Welcome to velmora');
    assert.equal(await page.locator('#onboarding-hotkey').textContent(), 'Alt+Shift+9');

    await page.click('#onboarding-start');
    assert.equal(await onboardingShown(page), false);
    await waitFor(() => ipc.calls('set_onboarded').length === 1, { message: 'set_onboarded' });
    // Sent is not yet stored: the page's commands run one after another, and the
    // request may wait behind one the page sent before it.
    await waitFor(async () => (await host.command('get_settings')).onboarded === true, { message: 'onboarded stored' });
    await page.reload();
    await page.waitForLoadState('networkidle');
    assert.equal(await onboardingShown(page), false);
    await expectClean(view);
    await view.close();
  });

  it('the default hotkey reads Ctrl+Shift+2, as stored CmdOrCtrl+Shift+2 is shown; markup in a stored hotkey stays text', async () => {
    const cases = [
      { stored: null, shown: 'Ctrl+Shift+2' },
      { stored: '<img src=x onerror="window.__pwned=1">', shown: '<img src=x onerror="window.__pwned=1">' },
    ];
    for (const c of cases) {
      const view = await openMain(browser, host, {
        firstRun: true,
        before: async (ipc) => {
          const s = { ...(await host.command('get_settings')), onboarded: false };
          if (c.stored === null) s.region_hotkey = 'CmdOrCtrl+Shift+2';
          else s.region_hotkey = c.stored; // as an imported settings file could hold it
          ipc.answer('get_settings', { value: s });
        },
      });
      const { page } = view;
      await page.waitForFunction(() => !document.getElementById('onboarding').hidden);
      assert.equal(await page.locator('#onboarding-hotkey').textContent(), c.shown);
      assert.equal(await page.locator('#onboarding img').count(), 0);
      await expectClean(view);
      await view.close();
    }
  });

  it('a failed set_onboarded hides the card now and brings it back at the next start', async () => {
    await settingsWith({ onboarded: false, region_hotkey: 'CmdOrCtrl+Shift+2' });
    await host.fail('set_onboarded', { error: 'read-only' });
    try {
      const view = await openMain(browser, host, { firstRun: true });
      const { page } = view;
      await page.waitForFunction(() => !document.getElementById('onboarding').hidden);
      await page.click('#onboarding-start');
      assert.equal(await onboardingShown(page), false);
      await page.reload();
      await page.waitForFunction(() => !document.getElementById('onboarding').hidden);
      await expectClean(view);
      await view.close();
    } finally {
      await host.heal('set_onboarded');
    }
  });

  it('with a PIN set the lock comes first; the card follows the unlock', async () => {
    await settingsWith({ onboarded: false });
    await host.command('set_app_pin', { pin: '4321' });
    try {
      const view = await openMain(browser, host, { firstRun: true, locked: true });
      const { page } = view;
      const onTop = await page.evaluate(
        () => document.elementFromPoint(innerWidth / 2, innerHeight / 2).closest('#app-lock') !== null,
      );
      assert.equal(onTop, true, 'the lock covers the window');
      assert.equal(await onboardingShown(page), false, 'nothing is opened behind the lock');
      await page.fill('#app-lock-pin', '4321');
      await page.click('#app-lock-submit');
      await page.waitForFunction(() => document.getElementById('app-lock').hidden);
      await page.waitForFunction(() => !document.getElementById('onboarding').hidden);
      await page.waitForFunction(() => document.activeElement?.id === 'onboarding-start');
      await expectClean(view);
      await view.close();
    } finally {
      await host.command('clear_app_pin', { pin: '4321' });
      await host.command('set_onboarded', {});
    }
  });
});

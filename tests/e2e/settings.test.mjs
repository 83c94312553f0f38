// The settings page against the real back end in the page host.
import { describe, it, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { startHost, launchBrowser, openPage } from './harness.mjs';
import { instrument } from './main.support.mjs';

const DEFAULTS = {
  close_to_tray: true,
  region_hotkey: 'CmdOrCtrl+Shift+2',
  search_hotkey: 'CommandOrControl+Shift+F',
  onboarded: false,
  ocr_langs: 'ja-JP,en-US',
  autostart: false,
  trash_retention_days: 0,
  excluded_apps: '',
  language: 'en',
};

const HOSTILE = '<img src=x onerror="window.__pwned=1">';

let host;
let browser;

before(async () => {
  host = await startHost();
  browser = await launchBrowser();
});

const scratch = [];
// A temporary folder, removed when the tests end.
function tempDir(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  scratch.push(dir);
  return dir;
}

after(async () => {
  await browser?.close();
  await host?.stop();
  for (const dir of scratch) fs.rmSync(dir, { recursive: true, force: true });
});

// ---------------------------------------------------------------------------
// helpers

// The settings window at its own size, with its requests recorded from the
// first one on.
async function openSettings() {
  const view = await openPage(browser, host, 'settings.html', { viewport: { width: 560, height: 580 }, goto: false });
  const ipc = await instrument(view.page);
  await view.goto();
  return { page: view.page, view, ipc };
}

const control = (what, body = {}) => host.control(what, body);

async function settingsReady(page) {
  // The load ends with the lock state, which replaces "Checking…".
  await page.waitForFunction(() => !document.getElementById('app-lock-state').hasAttribute('data-i18n'));
}

const status = (page) => page.locator('#status').textContent();
const statusIsError = (page) => page.locator('#status').evaluate((el) => el.classList.contains('error'));

async function expectStatus(page, text, isError) {
  await page.waitForFunction((t) => document.getElementById('status').textContent === t, text);
  assert.equal(await statusIsError(page), isError, `status "${text}" error colour`);
}

// A tiny valid PNG of one colour (w x h, RGB), for folder imports.
function png(w, h, rgb) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const c = Buffer.alloc(4);
    c.writeUInt32BE(crc(td));
    return Buffer.concat([len, td, c]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const rows = [];
  for (let y = 0; y < h; y++) {
    rows.push(Buffer.from([0]));
    for (let x = 0; x < w; x++) rows.push(Buffer.from(rgb));
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function folderOfImages(n) {
  const dir = tempDir('velmora-import-');
  for (let i = 0; i < n; i++) fs.writeFileSync(path.join(dir, `shot-${i}.png`), png(8, 6, [i * 40, 100, 200]));
  return dir;
}

// ---------------------------------------------------------------------------

describe('settings page: loading and saving', () => {
  it('fills the form from the stored settings, as text', async () => {
    const { page, view } = await openSettings();
    await settingsReady(page);
    await host.command('save_settings', {
      s: {
        ...DEFAULTS,
        close_to_tray: false,
        autostart: true,
        ocr_langs: 'en-US',
        trash_retention_days: 14,
        excluded_apps: `keepassxc\n${HOSTILE}`,
        language: 'en',
      },
    });
    await page.reload();
    await settingsReady(page);
    assert.equal(await page.locator('#close_to_tray').isChecked(), false);
    assert.equal(await page.locator('#autostart').isChecked(), true);
    assert.equal(await page.inputValue('#region_hotkey'), 'CmdOrCtrl+Shift+2');
    assert.equal(await page.inputValue('#search_hotkey'), 'CommandOrControl+Shift+F');
    assert.equal(await page.inputValue('#ocr_langs'), 'en-US');
    assert.equal(await page.inputValue('#trash_retention_days'), '14');
    assert.equal(await page.inputValue('#excluded_apps'), `keepassxc\n${HOSTILE}`);
    assert.equal(await page.inputValue('#language'), 'en');
    assert.equal(await page.locator('#language option').count(), 17);
    assert.equal(await page.locator('#app-version').textContent(), '0.3.0');
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    await view.expectClean();
    await host.command('save_settings', { s: DEFAULTS });
    await view.close();
  });

  it('Save sends the whole record in order, trimmed, and shows Saved', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    await page.fill('#region_hotkey', '  Alt+S  ');
    await page.fill('#search_hotkey', ' CommandOrControl+Shift+G ');
    await page.fill('#ocr_langs', ' en-US ');
    await page.fill('#excluded_apps', ' gimp \n');
    await page.fill('#trash_retention_days', '7');
    await page.click('label:has(#autostart)');
    await page.click('#save');
    await expectStatus(page, 'Saved', false);
    const [request] = ipc.calls('save_settings');
    assert.deepEqual(Object.keys(request.args.s), [
      'language',
      'close_to_tray',
      'autostart',
      'region_hotkey',
      'search_hotkey',
      'onboarded',
      'ocr_langs',
      'trash_retention_days',
      'excluded_apps',
    ]);
    assert.deepEqual(request.args.s, {
      language: 'en',
      close_to_tray: true,
      autostart: true,
      region_hotkey: 'Alt+S',
      search_hotkey: 'CommandOrControl+Shift+G',
      onboarded: false,
      ocr_langs: 'en-US',
      trash_retention_days: 7,
      excluded_apps: ' gimp \n',
    });
    const stored = await host.command('get_settings');
    assert.equal(stored.region_hotkey, 'Alt+S');
    assert.equal(stored.autostart, true);
    assert.equal(ipc.calls('run_retention_now').length, 1);
    await view.expectClean();
    await host.command('save_settings', { s: DEFAULTS });
    await view.close();
  });

  it('a stored language without a table is shown in English and sent back unchanged', async () => {
    await host.command('save_settings', { s: { ...DEFAULTS, language: 'fr-FR' } });
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    await page.click('#save');
    await expectStatus(page, 'Saved', false);
    assert.equal(ipc.calls('save_settings')[0].args.s.language, 'fr-FR');
    await host.command('save_settings', { s: DEFAULTS });
    await view.close();
  });

  it('a save that purges trash says how many', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    ipc.answer('run_retention_now', { value: 4 });
    await page.click('#save');
    await expectStatus(page, 'Saved (4 items automatically deleted)', false);
    await view.close();
  });

  // The retention field read as whole days.
  const retention = [
    { typed: '-3', sent: 0 },
    { typed: '2.9', sent: 2 },
    { typed: '', sent: 0 },
    { typed: 'abc', sent: 0 },
  ];
  for (const { typed, sent } of retention) {
    it(`retention "${typed}" is sent as ${sent}`, async () => {
      const { page, view, ipc } = await openSettings();
      await settingsReady(page);
      // A number field refuses typed letters; set the value as a script would.
      await page.locator('#trash_retention_days').evaluate((el, v) => {
        el.value = v;
      }, typed);
      await page.click('#save');
      await expectStatus(page, 'Saved', false);
      assert.equal(ipc.calls('save_settings')[0].args.s.trash_retention_days, sent);
      await view.close();
    });
  }

  it('a hotkey the back end cannot read is named beside its field as text, the rest is saved and the field keeps what was typed', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    await page.fill('#region_hotkey', HOSTILE);
    await page.locator('#autostart').check();
    await page.click('#save');
    await page.waitForFunction(() => !document.getElementById('region_hotkey-note').hidden);
    const note = await page.locator('#region_hotkey-note').textContent();
    assert.ok(note.startsWith('Not saved: “') && note.includes(HOSTILE), note);
    assert.equal(await page.locator('#region_hotkey-note img').count(), 0);
    assert.equal(await page.locator('#search_hotkey-note').isHidden(), true);
    await expectStatus(page, 'Saved, except what is marked above.', true);
    assert.equal(await page.inputValue('#region_hotkey'), HOSTILE, 'the form keeps what was typed');
    assert.equal(ipc.calls('save_settings').length, 1);
    const stored = await host.command('get_settings');
    assert.equal(stored.autostart, true, 'the other fields are stored');
    assert.equal(stored.region_hotkey, 'CmdOrCtrl+Shift+2', 'the refused one keeps the stored text');
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    await view.expectClean();
    await view.close();
  });

  // Every refusal of save_settings, shown unchanged as an error.
  const saveErrors = [
    'ホットキーを解釈できません (Ctrl+Nope): unknown key',
    'ホットキーの登録に失敗: BadAccess',
    '旧ホットキーの解除に失敗: BadAccess',
    '検索ホットキーを解釈できません (Shift+): missing key',
    '検索ホットキーの登録に失敗: BadAccess',
    '旧検索ホットキーの解除に失敗: BadAccess',
    'database is locked',
  ];
  it('each save_settings error text is shown as an error', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    for (const error of saveErrors) {
      ipc.answer('save_settings', { error });
      await page.click('#save');
      await expectStatus(page, error, true);
    }
    assert.equal(ipc.calls('run_retention_now').length, 0, 'no retention run after a failed save');
    await view.close();
  });

  it('a failed load shows the load failure', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    ipc.answer('get_settings', { error: 'no such table: settings' });
    await page.reload();
    await expectStatus(page, 'Loading failed: no such table: settings', true);
    await view.close();
  });
});

describe('settings page: first-run flag', () => {
  it('Save after Get Started on the main page keeps the first-run card away', async () => {
    const { page, view } = await openSettings();
    await settingsReady(page);
    await host.command('save_settings', { s: { ...DEFAULTS, onboarded: false } });
    await page.reload();
    await settingsReady(page);
    // The main page's Get Started, while the settings window stays open.
    await host.command('set_onboarded');
    await page.click('#save');
    await expectStatus(page, 'Saved', false);
    assert.equal((await host.command('get_settings')).onboarded, true);
    // And a second Save, from the form refilled by the first, keeps it too.
    await page.click('#save');
    await expectStatus(page, 'Saved', false);
    assert.equal((await host.command('get_settings')).onboarded, true);
    await host.command('save_settings', { s: DEFAULTS });
    await view.close();
  });
});

describe('settings page: status line', () => {
  it('keeps a message however long it goes unseen, until the user next acts in the window', async () => {
    const { page, view } = await openSettings();
    await page.clock.install();
    await page.reload();
    await settingsReady(page);
    await page.click('#save');
    await expectStatus(page, 'Saved', false);
    await page.clock.runFor(60 * 60 * 1000);
    assert.equal(await status(page), 'Saved', 'an hour later');
    await page.keyboard.press('Shift');
    assert.equal(await status(page), '', 'a key press');

    // The click that starts an action clears the old message; the action's
    // own message stays.
    await page.click('#save');
    await expectStatus(page, 'Saved', false);
    await page.click('#app-lock-clear');
    assert.equal(await status(page), '', 'the click on the next action');
    await page.fill('#pin-dialog-input', 'anything');
    await page.click('#pin-dialog-ok');
    await expectStatus(page, 'App lock disabled', false);
    await page.clock.runFor(60 * 60 * 1000);
    assert.equal(await status(page), 'App lock disabled');
    await page.mouse.click(2, 2);
    assert.equal(await status(page), '', 'a click anywhere in the window');
    await view.close();
  });
});

describe('settings page: statistics', () => {
  const rates = [
    { stats: { total: 0, pending: 0, done: 0, failed: 0, skipped: 0 }, rate: '0.0%' },
    { stats: { total: 7, pending: 1, done: 3, failed: 3, skipped: 0 }, rate: '42.9%' },
  ];
  for (const { stats, rate } of rates) {
    it(`${stats.failed}/${stats.total} failed shows ${rate}`, async () => {
      const { page, view, ipc } = await openSettings();
      await settingsReady(page);
      ipc.answer('ocr_stats', { value: stats });
      await page.click('#stats-refresh');
      await page.waitForFunction((r) => document.getElementById('stat-rate').textContent === r, rate);
      for (const key of ['total', 'done', 'pending', 'failed']) {
        assert.equal(await page.locator(`#stat-${key}`).textContent(), String(stats[key]));
      }
      await view.close();
    });
  }

  it('a failed refresh, re-OCR and rebuild report in the status line', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    ipc.answer('ocr_stats', { error: 'disk I/O error' });
    await page.click('#stats-refresh');
    await expectStatus(page, 'Could not get statistics: disk I/O error', true);
    ipc.answer('reocr_failed', { error: 'database is locked' });
    await page.click('#reocr-failed');
    await expectStatus(page, 'Could not start OCR: database is locked', true);
    ipc.answer('reindex_from_disk', { error: 'database is locked' });
    await page.click('#reindex-disk');
    await expectStatus(page, 'Could not rebuild from disk: database is locked', true);
    await view.close();
  });

  it('re-OCR and rebuild write their counts into the progress line and refresh the statistics', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    const before = ipc.calls('ocr_stats').length;
    await page.click('#reocr-failed');
    await page.waitForFunction(() =>
      /^Re-running OCR for \d+ items$/.test(document.getElementById('import-progress').textContent),
    );
    await page.click('#reindex-disk');
    await page.waitForFunction(() =>
      /^Rebuilt \d+ items from disk$/.test(document.getElementById('import-progress').textContent),
    );
    await waitFor(async () => ipc.calls('ocr_stats').length >= before + 2);
    await view.close();
  });
});

describe('settings page: folder import', () => {
  it('an empty folder field asks for a path and sends nothing', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    await page.fill('#import-dir', '   ');
    await page.click('#import-run');
    assert.equal(await page.locator('#import-progress').textContent(), 'Enter a folder path');
    assert.equal(ipc.calls('import_folder').length, 0);
    await view.close();
  });

  it('a missing folder re-enables the button and shows the error as text', async () => {
    const { page, view } = await openSettings();
    await settingsReady(page);
    const missing = `/nonexistent/${HOSTILE}`;
    await page.fill('#import-dir', missing);
    await page.click('#import-run');
    await page.waitForFunction(() =>
      document.getElementById('import-progress').textContent.startsWith('Could not start import: '),
    );
    assert.equal(
      await page.locator('#import-progress').textContent(),
      `Could not start import: フォルダが見つかりません: ${missing}`,
    );
    assert.equal(await page.locator('#import-run').isEnabled(), true);
    assert.equal(await page.locator('#import-progress img').count(), 0);
    await view.close();
  });

  it('the Import button stays disabled until velmora://import-done, which reports and refreshes', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    const dir = folderOfImages(3);
    await page.fill('#import-dir', `  ${dir}  `);
    await page.click('#import-run');
    await page.waitForFunction(() => document.getElementById('import-run').disabled === false, null, {
      timeout: 20000,
    });
    assert.deepEqual(
      ipc.calls('import_folder').map((r) => r.args),
      [{ dir }],
    );
    assert.equal(
      await page.locator('#import-progress').textContent(),
      'Done: 3 added / 0 duplicates / 0 failed (3 total)',
    );
    await page.waitForFunction(() => Number(document.getElementById('stat-total').textContent) >= 3);
    await view.expectClean();
    await view.close();
  });

  it('a done event that arrives before the answer to import_folder keeps its result', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    let release;
    ipc.answer('import_folder', {
      value: 2,
      hold: new Promise((r) => {
        release = r;
      }),
    });
    await page.fill('#import-dir', '/somewhere');
    await page.click('#import-run');
    await waitForCall(ipc, 'import_folder');
    await host.emit('velmora://import-done', { imported: 2, skipped: 0, failed: 0, total_files: 2 });
    await page.waitForFunction(() => document.getElementById('import-run').disabled === false);
    release();
    await page.waitForTimeout(150);
    assert.equal(
      await page.locator('#import-progress').textContent(),
      'Done: 2 added / 0 duplicates / 0 failed (2 total)',
    );
    assert.equal(await page.locator('#import-run').isEnabled(), true);
    await view.close();
  });

  it('progress events of any import are shown; done re-enables the button', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    ipc.answer('import_folder', { value: 2 });
    await page.fill('#import-dir', '/somewhere');
    await page.click('#import-run');
    await page.waitForFunction(() => document.getElementById('import-progress').textContent === 'Importing 2 items');
    assert.equal(await page.locator('#import-run').isDisabled(), true);
    await control('emit', { event: 'velmora://import-progress', payload: { done: 1, total: 2 } });
    await page.waitForFunction(() => document.getElementById('import-progress').textContent === 'Importing: 1 / 2');
    assert.equal(await page.locator('#import-run').isDisabled(), true);
    await control('emit', {
      event: 'velmora://import-done',
      payload: { imported: 1, skipped: 1, failed: 0, total_files: 2 },
    });
    await page.waitForFunction(() => document.getElementById('import-run').disabled === false);
    assert.equal(
      await page.locator('#import-progress').textContent(),
      'Done: 1 added / 1 duplicates / 0 failed (2 total)',
    );
    await view.close();
  });
});

describe('settings page: library and settings files', () => {
  beforeEach(async () => {
    await host.clearCalls();
  });

  it('backup shows the backup folder; a refusal is shown; a cancelled dialog says nothing', async () => {
    const { page, view } = await openSettings();
    await settingsReady(page);
    const target = tempDir('velmora-backup-');
    await control('dialog', { kind: 'folder', path: target });
    await page.click('#backup-library');
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Backup created: '));
    const shown = (await status(page)).slice('Backup created: '.length);
    assert.ok(shown.startsWith(fs.realpathSync(target)), shown);
    assert.ok(fs.existsSync(path.join(shown, 'db.sqlite')));
    const dataDir = (await control('state')).data_dir;
    await control('dialog', { kind: 'folder', path: dataDir });
    await page.click('#backup-library');
    // The back end's refusal, in the page's language.
    await expectStatus(page, 'Choose a backup destination outside the library.', true);
    await view.expectClean();
    await view.close();
  });

  it('a backup whose folder cannot be shown says where it is and why, in the page language', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    const answer = { value: { folder: '/backups/velmora-backup-1767225600', open_error: 'no file manager' } };
    ipc.answer('backup_library', answer);
    await page.click('#backup-library');
    await expectStatus(
      page,
      'Backup created: /backups/velmora-backup-1767225600; the folder could not be opened: no file manager',
      false,
    );
    await page.selectOption('#language', 'de');
    await page.waitForFunction(() => document.documentElement.lang === 'de');
    await page.click('#backup-library');
    await expectStatus(
      page,
      'Sicherung erstellt: /backups/velmora-backup-1767225600; der Ordner ließ sich nicht öffnen: no file manager',
      false,
    );
    await page.selectOption('#language', 'en');
    await page.waitForFunction(() => document.documentElement.lang === 'en');
    await view.close();
  });

  // A cancelled file or folder dialog says nothing: the click that opened it
  // took the old message away, and none comes in its place.
  const cancelled = [
    { button: '#backup-library', kind: 'folder', cmd: 'backup_library' },
    { button: '#restore-library', kind: 'folder', cmd: 'restore_library' },
    { button: '#settings-export', kind: 'save', cmd: 'export_settings' },
    { button: '#settings-import', kind: 'open', cmd: 'import_settings' },
  ];
  for (const { button, kind, cmd, confirm } of cancelled) {
    it(`${cmd}: a cancelled dialog is silent`, async () => {
      const { page, view, ipc } = await openSettings();
      await settingsReady(page);
      await page.click('#save');
      await expectStatus(page, 'Saved', false);
      if (confirm) page.once('dialog', (d) => d.accept());
      await control('dialog', { kind });
      await page.click(button);
      await waitForCall(ipc, cmd);
      // Give the answer time to arrive and be (not) shown.
      await page.waitForTimeout(150);
      assert.equal(await status(page), '');
      assert.equal(await statusIsError(page), false);
      await view.close();
    });
  }

  it('restore asks once a backup is chosen, naming it: a refused folder asks nothing, no restores nothing, yes says it restores and restarts', async () => {
    const { page, view } = await openSettings();
    await settingsReady(page);
    const questions = [];
    const answerNext = (accept) =>
      page.once('dialog', (d) => {
        questions.push([d.type(), d.message()]);
        if (accept) d.accept();
        else d.dismiss();
      });

    const empty = tempDir('velmora-notabackup-');
    await control('dialog', { kind: 'folder', path: empty });
    answerNext(true);
    await page.click('#restore-library');
    await expectStatus(page, 'This is not a valid backup folder (it needs db.sqlite and data/).', true);

    // A backup that never got its manifest (it stopped half-way) is refused
    // before anything is asked, and the page says why.
    const backup = tempDir('velmora-goodbackup-');
    fs.writeFileSync(path.join(backup, 'db.sqlite'), '');
    fs.mkdirSync(path.join(backup, 'data'));
    await control('dialog', { kind: 'folder', path: backup });
    await page.click('#restore-library');
    await expectStatus(page, 'バックアップが完了していません（velmora-backup.json がありません）', true);
    page.removeAllListeners('dialog');
    assert.deepEqual(questions, []);

    fs.writeFileSync(
      path.join(backup, 'velmora-backup.json'),
      JSON.stringify({ format: 'velmora-backup', version: 1, created_at: 0, images: 0, absent: [] }),
    );
    const named = `Replace the current library with the backup in ${fs.realpathSync(backup)}? The app will restart.`;
    await control('dialog', { kind: 'folder', path: backup });
    answerNext(false);
    await page.click('#restore-library');
    await waitFor(async () => questions.length === 1);
    assert.deepEqual(questions, [['confirm', named]]);
    await page.waitForTimeout(150);
    assert.equal((await control('state')).restarts, 0);

    await control('dialog', { kind: 'folder', path: backup });
    answerNext(true);
    await page.click('#restore-library');
    await waitFor(async () => (await control('state')).restarts > 0);
    assert.deepEqual(questions[1], ['confirm', named]);
    assert.equal(
      await status(page),
      `Restoring the library from ${fs.realpathSync(backup)}… The app restarts when it is done.`,
    );
    const pending = path.join((await control('state')).data_dir, '.pending_restore');
    assert.equal(fs.readFileSync(pending, 'utf8').trim(), fs.realpathSync(backup));
    fs.rmSync(pending);
    await view.expectClean();
    await view.close();
  });

  it('export writes the file and shows its path', async () => {
    const { page, view } = await openSettings();
    await settingsReady(page);
    const file = path.join(tempDir('velmora-export-'), 'mine.json');
    await control('dialog', { kind: 'save', path: file });
    await page.click('#settings-export');
    await expectStatus(page, `Exported: ${file}`, false);
    assert.equal(JSON.parse(fs.readFileSync(file, 'utf8')).region_hotkey, 'CmdOrCtrl+Shift+2');
    const request = (await control('dialogs')).at(-1);
    assert.deepEqual(request, { kind: 'save', suggested_name: 'velmora-settings.json' });
    await view.close();
  });

  it('import fills the form from the applied file, hostile names as text; a bad file is refused', async () => {
    const { page, view } = await openSettings();
    await settingsReady(page);
    const dir = tempDir('velmora-import-settings-');
    const good = path.join(dir, 'settings.json');
    fs.writeFileSync(
      good,
      JSON.stringify({
        ...DEFAULTS,
        ocr_langs: `en-US,${HOSTILE}`,
        excluded_apps: `${HOSTILE}\nslack`,
        trash_retention_days: 9,
        autostart: true,
      }),
    );
    await control('dialog', { kind: 'open', path: good });
    await page.click('#settings-import');
    await expectStatus(page, 'Settings imported', false);
    assert.equal(await page.inputValue('#ocr_langs'), `en-US,${HOSTILE}`);
    assert.equal(await page.inputValue('#excluded_apps'), `${HOSTILE}\nslack`);
    assert.equal(await page.inputValue('#trash_retention_days'), '9');
    assert.equal(await page.locator('#autostart').isChecked(), true);

    // A hotkey the back end cannot read: named beside its field, as text; the
    // field shows the hotkey still stored.
    fs.writeFileSync(good, JSON.stringify({ ...DEFAULTS, search_hotkey: HOSTILE }));
    await control('dialog', { kind: 'open', path: good });
    await page.click('#settings-import');
    await page.waitForFunction(() => !document.getElementById('search_hotkey-note').hidden);
    assert.ok((await page.locator('#search_hotkey-note').textContent()).includes(HOSTILE));
    assert.equal(await page.locator('#search_hotkey-note img').count(), 0);
    assert.equal(await page.inputValue('#search_hotkey'), 'CommandOrControl+Shift+F', 'the stored hotkey stays');

    const bad = path.join(dir, 'bad.json');
    fs.writeFileSync(bad, '[1, 2, 3]');
    await control('dialog', { kind: 'open', path: bad });
    await page.click('#settings-import');
    await expectStatus(page, '設定ファイルの形式が不正です', true);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.equal(await page.locator('img').count(), 0);
    await view.expectClean();
    await host.command('save_settings', { s: DEFAULTS });
    await view.close();
  });

  it('the data folder button opens the folder and shows nothing, even when it fails', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    await page.click('#open_data');
    await waitForCall(ipc, 'open_data_dir');
    ipc.answer('open_data_dir', { error: 'xdg-open: not found' });
    await page.click('#open_data');
    await page.waitForTimeout(150);
    assert.equal(await status(page), '');
    await view.close();
  });
});

describe('settings page: app lock', () => {
  it('sets a PIN from the masked field and removes it with the current PIN in a masked dialog', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    const prompts = [];
    page.on('dialog', (d) => {
      prompts.push(d.type());
      d.dismiss();
    });
    assert.equal(await page.locator('#app-lock-state').textContent(), 'Disabled');
    assert.equal(await page.getAttribute('#app-lock-settings-pin', 'type'), 'password');

    await page.click('#app-lock-set');
    await expectStatus(page, 'PINを入力してください', true);

    await page.fill('#app-lock-settings-pin', ' 2468 ');
    await page.click('#app-lock-set');
    await expectStatus(page, 'PIN set', false);
    assert.equal(await page.inputValue('#app-lock-settings-pin'), '');
    assert.equal(await page.locator('#app-lock-state').textContent(), 'Enabled');
    assert.equal(await host.command('app_lock_enabled'), true);

    // Closing the dialog sends nothing.
    await page.click('#app-lock-clear');
    assert.equal(await page.getAttribute('#pin-dialog-input', 'type'), 'password');
    assert.equal(await page.locator('#pin-dialog-message').textContent(), 'Enter your current PIN');
    await page.click('#pin-dialog-cancel');
    await page.keyboard.press('Escape');
    assert.equal(ipc.calls('clear_app_pin').length, 0);

    await page.click('#app-lock-clear');
    await page.fill('#pin-dialog-input', '1111');
    await page.keyboard.press('Enter');
    await expectStatus(page, 'Incorrect PIN', true);
    assert.equal(await page.locator('#app-lock-state').textContent(), 'Enabled');

    await page.click('#app-lock-clear');
    await page.fill('#pin-dialog-input', '2468');
    await page.click('#pin-dialog-ok');
    await expectStatus(page, 'App lock disabled', false);
    assert.equal(await page.locator('#app-lock-state').textContent(), 'Disabled');
    assert.equal(await host.command('app_lock_enabled'), false);
    assert.deepEqual(
      ipc.calls('clear_app_pin').map((r) => r.args),
      [{ pin: '1111' }, { pin: '2468' }],
    );

    // Without a PIN any entry removes the lock.
    await page.click('#app-lock-clear');
    await page.fill('#pin-dialog-input', 'whatever');
    await page.click('#pin-dialog-ok');
    await expectStatus(page, 'App lock disabled', false);
    assert.deepEqual(prompts, [], 'no clear-text prompt was used');
    await view.expectClean();
    await view.close();
  });
});

describe('settings page: update', () => {
  it('up to date: the button is disabled while the check runs, then usable again', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    await control('updater', { check: null });
    let release;
    ipc.answer('plugin:updater|check', {
      hold: new Promise((r) => {
        release = r;
      }),
      pass: true,
    });
    await page.click('#check-update');
    await page.waitForFunction(() => document.getElementById('update-status').textContent === 'Checking…');
    assert.equal(await page.locator('#check-update').isDisabled(), true);
    await page.click('#check-update', { force: true });
    release();
    await page.waitForFunction(() => document.getElementById('update-status').textContent === 'You’re up to date');
    assert.equal(await page.locator('#check-update').isEnabled(), true);
    assert.equal(ipc.calls('plugin:updater|check').length, 1, 'a press while disabled checks nothing');
    await view.close();
  });

  it('an offered update downloads, installs and restarts; the button stays disabled', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    await host.clearCalls();
    await control('updater', { check: { version: '0.4.0' }, content_length: 30, chunks: [10, 20] });
    let release;
    ipc.answer('plugin:updater|download_and_install', {
      hold: new Promise((r) => {
        release = r;
      }),
      pass: true,
    });
    await page.click('#check-update');
    await page.waitForFunction(
      () => document.getElementById('update-status').textContent === 'Downloading version 0.4.0…',
    );
    assert.equal(await page.locator('#check-update').isDisabled(), true);
    release();
    await page.waitForFunction(
      () => document.getElementById('update-status').textContent === 'Update applied. Restarting…',
    );
    await waitFor(async () => (await control('state')).restarts > 0);
    assert.equal(await page.locator('#check-update').isDisabled(), true);
    const [install] = ipc.calls('plugin:updater|download_and_install');
    assert.equal(typeof install.args.rid, 'number');
    assert.equal(typeof install.args.onEvent.__channel__, 'number');
    await view.expectClean();
    await view.close();
  });

  const failures = [
    {
      name: 'check',
      script: { check_error: 'error sending request: certificate verify failed' },
      text: 'Update check failed: error sending request: certificate verify failed',
      released: 0,
    },
    {
      name: 'install',
      script: { check: { version: '0.4.0' }, install_error: 'signature verification failed' },
      text: 'Update check failed: signature verification failed',
      released: 1,
    },
  ];
  for (const { name, script, text, released } of failures) {
    it(`a failed ${name} is reported and the button is usable again`, async () => {
      const { page, view, ipc } = await openSettings();
      await settingsReady(page);
      await control('updater', script);
      await page.click('#check-update');
      await page.waitForFunction((t) => document.getElementById('update-status').textContent === t, text);
      assert.equal(await page.locator('#check-update').isEnabled(), true);
      assert.equal(ipc.calls('plugin:process|restart').length, 0);
      // The update that failed to install is handed back, so the shell does
      // not hold one per failed try.
      await waitFor(async () => ipc.calls('plugin:resources|close').length === released);
      const installs = ipc.calls('plugin:updater|download_and_install').map((r) => r.args.rid);
      assert.deepEqual(
        ipc.calls('plugin:resources|close').map((r) => r.args.rid),
        installs,
      );
      await view.close();
    });
  }
});

describe('settings page: theme and language', () => {
  it('the theme buttons send set_theme and the broadcast restyles the page', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    await page.click('#theme-light');
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    assert.equal(await page.getAttribute('#theme-light', 'aria-pressed'), 'true');
    await page.click('#theme-dark');
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    assert.deepEqual(
      ipc.calls('set_theme').map((r) => r.args),
      [{ theme: 'light' }, { theme: 'dark' }],
    );
    await view.close();
  });

  it('a language change switches this page and every other open page at once, and is stored only by Save', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    const helpView = await openPage(browser, host, 'help.html');
    const mainView = await openPage(browser, host, 'index.html');
    const help = helpView.page;
    const main = mainView.page;
    await help.waitForFunction(() => document.documentElement.lang === 'en');

    // Texts the page set itself follow the language too.
    await page.fill('#import-dir', '');
    await page.click('#import-run');
    await page.click('#save');
    await expectStatus(page, 'Saved', false);

    await page.selectOption('#language', 'ja');
    // The Japanese table is fetched first, then the page switches in one step.
    await page.waitForFunction(() => document.documentElement.lang === 'ja');
    assert.equal(await page.locator('h1').textContent(), '設定');
    assert.equal(await page.title(), 'velmora 設定');
    assert.equal(await page.locator('#app-lock-state').textContent(), '無効');
    assert.equal(await status(page), '保存しました');
    assert.equal(await page.locator('#import-progress').textContent(), 'フォルダーのパスを入力してください');
    assert.equal(await page.getAttribute('#import-dir', 'placeholder'), '/home/you/画像/スクリーンショット');
    assert.deepEqual(
      ipc.calls('plugin:event|emit').map((r) => r.args),
      [{ event: 'velmora://language-changed', payload: 'ja' }],
    );

    await help.waitForFunction(() => document.documentElement.lang === 'ja');
    assert.equal(await help.locator('.help-title').textContent(), 'velmora ヘルプ');
    await main.waitForFunction(() => document.documentElement.lang === 'ja');

    // Not saved: a fresh start shows the stored language again.
    assert.equal(await host.command('get_language'), 'en');
    await help.reload();
    await help.waitForFunction(() => document.querySelector('.help-title').textContent === 'velmora Help');

    await page.click('#save');
    await expectStatus(page, '保存しました', false);
    // The status line already showed the earlier save's message in Japanese: the
    // stored language tells when this save is done.
    await waitFor(async () => (await host.command('get_language')) === 'ja', 20000);
    await help.reload();
    await help.waitForFunction(() => document.querySelector('.help-title').textContent === 'velmora ヘルプ');

    await page.selectOption('#language', 'en');
    await page.click('#save');
    await expectStatus(page, 'Saved', false);
    await waitFor(async () => (await host.command('get_language')) === 'en', 20000);
    await view.expectClean();
    await helpView.expectClean();
    await Promise.all([view.close(), helpView.close(), mainView.close()]);
  });
});

describe('settings page: imported language', () => {
  it('importing a file in another language switches this page and every other open page at once', async () => {
    const { page, view, ipc } = await openSettings();
    await settingsReady(page);
    const helpView = await openPage(browser, host, 'help.html');
    const help = helpView.page;
    await help.waitForFunction(() => document.documentElement.lang === 'en');
    try {
      const file = path.join(tempDir('velmora-import-lang-'), 'settings.json');
      fs.writeFileSync(file, JSON.stringify({ ...DEFAULTS, language: 'ja' }));
      await control('dialog', { kind: 'open', path: file });
      await page.click('#settings-import');
      await expectStatus(page, '設定をインポートしました', false);
      assert.equal(await page.inputValue('#language'), 'ja');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
      assert.equal(await page.locator('h1').textContent(), '設定');
      assert.deepEqual(
        ipc.calls('plugin:event|emit').map((r) => r.args),
        [{ event: 'velmora://language-changed', payload: 'ja' }],
      );
      await help.waitForFunction(
        () =>
          document.documentElement.lang === 'ja' &&
          document.querySelector('.help-title').textContent === 'velmora ヘルプ',
      );

      // A file in the language already shown sends no language change.
      fs.writeFileSync(file, JSON.stringify({ ...DEFAULTS, language: 'ja', trash_retention_days: 7 }));
      await control('dialog', { kind: 'open', path: file });
      await page.click('#settings-import');
      await page.waitForFunction(() => document.getElementById('trash_retention_days').value === '7');
      const stats = ipc.calls('ocr_stats').length;
      await page.click('#stats-refresh');
      await waitFor(async () => ipc.calls('ocr_stats').length > stats);
      assert.equal(ipc.calls('plugin:event|emit').length, 1);
      await view.expectClean();
      await helpView.expectClean();
    } finally {
      await host.command('save_settings', { s: DEFAULTS });
      await Promise.all([view.close(), helpView.close()]);
    }
  });
});

// ---------------------------------------------------------------------------

async function waitFor(predicate, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await predicate()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('timed out waiting');
}

function waitForCall(ipc, cmd) {
  return waitFor(async () => ipc.calls(cmd).length > 0);
}

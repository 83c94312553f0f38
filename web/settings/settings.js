// Settings window. The window is created hidden at program start and never
// closed, so this script runs once and its form and subscriptions live until
// the program exits.
import {
  api,
  LANGUAGES,
  translate,
  applyTranslations,
  setLanguage,
  initLanguage,
  initTheme,
  currentLanguage,
  listen,
  emit,
  getVersion,
  relaunch,
  createPinLock,
  announceLiveRegions,
  renewNamesAfterLanguageSwitch,
} from '../shared/index.js';
import { check as checkForUpdate } from '../shell/updater.js';
import { closeOnEscape } from '../shared/escape-closes.js';

const $ = (id) => document.getElementById(id);

// Whether the sections are shown: not before the app lock, when one is on, has been
// opened in this run. Until then nothing of the library is asked for.
let opened = false;

// The onboarded flag of the record that last filled the form.
let keptOnboarded = false;
// The language code of that record; sent back when it matches no option.
let keptLanguage = 'en';

// ---------------------------------------------------------------------------
// Message places. A text the page sets at run time is kept as a description
// (a key with its values, or a text shown as it came) so that a language change
// builds it again in the new language instead of leaving the markup's default.

const places = new Map();

function showIn(el, message) {
  el.removeAttribute('data-i18n');
  places.set(el, message);
  renderPlace(el, message);
}

function renderPlace(el, message) {
  el.textContent = message.key ? translate(message.key, message.params) : String(message.text);
}

function rerenderPlaces() {
  for (const [el, message] of places) renderPlace(el, message);
}

const keyed = (key, params) => ({ key, params });
const raw = (text) => ({ text: String(text) });

// The status line keeps its message until the user next acts in this window:
// the answer of a file dialog (a backup's path, a full disk) arrives while the
// window may still be behind another one, and must not be gone unread.
function showStatus(message, isError = false) {
  const el = $('status');
  showIn(el, message);
  el.classList.toggle('error', isError);
}

function clearStatus() {
  const el = $('status');
  if (!places.has(el)) return;
  places.delete(el);
  el.textContent = '';
  el.classList.remove('error');
}
// Capturing, so that the click that starts the next action clears the old
// message before that action's own one can arrive.
document.addEventListener('pointerdown', clearStatus, true);
document.addEventListener('keydown', clearStatus, true);

const showError = (error) => showStatus(raw(error), true);

const showProgress = (message) => showIn($('import-progress'), message);
const showUpdate = (message) => showIn($('update-status'), message);

// The back end's refusals of the folder chosen for a backup or a restore, which it
// words in Japanese: shown in the page's language.
const FOLDER_REFUSALS = new Map([
  ['バックアップ先はライブラリの外を選んでください', 'settings.backup.insideLibrary'],
  ['復元元はライブラリの外を選んでください', 'settings.restore.insideLibrary'],
  ['有効なバックアップフォルダではありません（db.sqlite と data/ が必要です）', 'settings.restore.notABackup'],
]);

// Errors from the file and folder dialogs: a cancelled dialog says nothing.
function showDialogError(error) {
  if (String(error).includes('キャンセル')) return;
  const refusal = FOLDER_REFUSALS.get(String(error));
  if (refusal) showStatus(keyed(refusal), true);
  else showError(error);
}

// ---------------------------------------------------------------------------
// Form

function fillForm(s) {
  keptOnboarded = s.onboarded === true;
  keptLanguage = typeof s.language === 'string' ? s.language : 'en';
  $('language').value = keptLanguage;
  $('close_to_tray').checked = s.close_to_tray === true;
  $('autostart').checked = s.autostart === true;
  $('region_hotkey').value = textOf(s.region_hotkey);
  $('search_hotkey').value = textOf(s.search_hotkey);
  $('ocr_langs').value = textOf(s.ocr_langs);
  $('trash_retention_days').value = String(Number.isFinite(s.trash_retention_days) ? s.trash_retention_days : 0);
  $('excluded_apps').value = textOf(s.excluded_apps);
}

const textOf = (v) => (typeof v === 'string' ? v : v == null ? '' : String(v));

// The retention field as a whole number of days: the integer part toward zero,
// 0 for an empty or unreadable field, never below 0.
function retentionDays(text) {
  const n = Number(String(text).trim());
  if (!Number.isFinite(n)) return 0;
  return Math.min(Math.max(0, Math.trunc(n)), Number.MAX_SAFE_INTEGER);
}

function readForm(onboarded) {
  const select = $('language');
  return {
    language: select.selectedIndex >= 0 ? select.value : keptLanguage,
    close_to_tray: $('close_to_tray').checked,
    autostart: $('autostart').checked,
    region_hotkey: $('region_hotkey').value.trim(),
    search_hotkey: $('search_hotkey').value.trim(),
    onboarded,
    ocr_langs: $('ocr_langs').value.trim(),
    trash_retention_days: retentionDays($('trash_retention_days').value),
    excluded_apps: $('excluded_apps').value,
  };
}

// ---------------------------------------------------------------------------
// Field notes: what a save refused for a field, or what the program uses
// instead of the stored value, beside that field.

const NOTE_FIELDS = ['region_hotkey', 'search_hotkey', 'ocr_langs'];

function setNote(field, message) {
  const el = $(`${field}-note`);
  if (!message) {
    places.delete(el);
    el.textContent = '';
    el.hidden = true;
    return;
  }
  showIn(el, message);
  el.hidden = false;
}

function refusedMessage(entry) {
  const key =
    entry.reason === 'unparsable' ? 'settings.hotkey.refusedUnparsable' : 'settings.hotkey.refusedUnavailable';
  return keyed(key, { hotkey: textOf(entry.hotkey) });
}

function inactiveMessage(note) {
  if (!note || typeof note !== 'object') return null;
  if (typeof note.active === 'string')
    return keyed('settings.hotkey.inactive', { stored: textOf(note.stored), active: note.active });
  return keyed('settings.hotkey.noneActive', { stored: textOf(note.stored) });
}

function missingMessage(list) {
  return Array.isArray(list) && list.length > 0 ? keyed('settings.ocr.missing', { langs: list.join(', ') }) : null;
}

// `refused` is the answer's refused fields of the save just made, if any.
async function refreshNotes(refused = {}) {
  let notes = {};
  try {
    notes = (await api.settingsNotes()) || {};
  } catch {
    // Without the notes the fields still show what a save refused.
  }
  for (const field of NOTE_FIELDS) {
    if (field === 'ocr_langs') setNote(field, missingMessage(notes.ocr_langs_missing));
    else setNote(field, refused[field] ? refusedMessage(refused[field]) : inactiveMessage(notes[field]));
  }
}

async function save() {
  try {
    // The first-run card may have been dismissed on the main page while this
    // form was open; sending back the flag the form was loaded with would
    // bring the card back at the next start. The flag only ever goes from
    // false to true here, so take the stored one when it is set.
    const stored = await api.getSettings();
    const onboarded = keptOnboarded || (stored && stored.onboarded === true);
    const sent = readForm(onboarded);
    const saved = await api.saveSettings(sent);
    fillForm(saved);
    // A refused hotkey stays in its field as typed, beside the reason, so it
    // can be corrected; the record holds the stored one.
    const refused = saved && typeof saved.refused === 'object' && saved.refused ? saved.refused : {};
    for (const field of Object.keys(refused)) if (NOTE_FIELDS.includes(field)) $(field).value = sent[field];
    await refreshNotes(refused);
    const purged = await api.runRetentionNow();
    if (typeof purged === 'number' && purged > 0) {
      // The statistics here and the main window's lists and trash count had the purged ones.
      emit('velmora://library-changed', null).catch(() => {});
      await refreshStatsReporting();
    }
    if (Object.keys(refused).length > 0) showStatus(keyed('settings.savedExcept'), true);
    else if (typeof purged === 'number' && purged > 0) showStatus(keyed('settings.savedPurged', { n: purged }));
    else showStatus(keyed('settings.saved'));
  } catch (e) {
    showError(e);
  }
}

// ---------------------------------------------------------------------------
// Language and theme

function fillLanguages() {
  const select = $('language');
  for (const { code, label } of LANGUAGES) {
    const option = document.createElement('option');
    option.value = code;
    option.textContent = label;
    select.append(option);
  }
}

function translatePage() {
  applyTranslations();
  rerenderPlaces();
  renderStats();
  lock.render();
}

// The page and, through the broadcast, every other window switch at once;
// nothing is stored here (Save and Apply stores the selector's code). The
// broadcast goes out before this page's table is fetched, so that quick
// changes reach the other windows in the order they were made, and each
// window fetches the table itself.
async function applyLanguage(code) {
  const broadcast = emit('velmora://language-changed', code).catch((e) => {
    console.error('language broadcast failed', String(e));
  });
  if (await setLanguage(code)) translatePage();
  await broadcast;
}

const changeLanguage = () => applyLanguage($('language').value);

function markTheme() {
  const light = document.documentElement.getAttribute('data-theme') === 'light';
  $('theme-light').setAttribute('aria-pressed', String(light));
  $('theme-dark').setAttribute('aria-pressed', String(!light));
}

function setTheme(name) {
  // The broadcast that follows restyles every page, this one included.
  api.setTheme(name).catch(() => {});
}

// ---------------------------------------------------------------------------
// App lock

async function refreshLockState() {
  const on = await api.appLockEnabled();
  showIn($('app-lock-state'), keyed(on === true ? 'common.enabled' : 'common.disabled'));
}

// A refused PIN check in the text of the page's language: the wrong PIN and the
// wait after too many of them are the lock prompt's own texts.
async function showPinError(e) {
  const text = String(e);
  if (text === 'PINが違います') {
    showStatus(keyed('lock.wrongPin'), true);
    return;
  }
  try {
    const seconds = await api.appLockWait();
    if (typeof seconds === 'number' && seconds > 0) {
      showStatus(keyed('lock.wait', { n: seconds }), true);
      return;
    }
  } catch {
    // the error as it came, below
  }
  showError(e);
}

let settingPin = false;

async function setPin() {
  if (settingPin) return;
  settingPin = true;
  const field = $('app-lock-settings-pin');
  try {
    // Changing a PIN that is set needs that PIN: whoever finds the window open
    // cannot put a PIN of their own in its place.
    let current;
    if ((await api.appLockEnabled()) === true) {
      current = await askCurrentPin('settings.appLock.set');
      if (current === null) return;
    }
    await api.setAppPin(field.value, current);
    field.value = '';
    await refreshLockState();
    showStatus(keyed('settings.lock.pinSet'));
  } catch (e) {
    await showPinError(e);
  } finally {
    settingPin = false;
  }
}

// Asks for the current PIN in a masked field; resolves with the text, or null
// when the user closes the dialog. `confirmKey` names the confirming button.
function askCurrentPin(confirmKey) {
  const dialog = $('pin-dialog');
  const input = $('pin-dialog-input');
  const confirm = $('pin-dialog-ok');
  confirm.setAttribute('data-i18n', confirmKey);
  confirm.textContent = translate(confirmKey);
  input.value = '';
  return new Promise((resolve) => {
    const done = (value) => {
      dialog.removeEventListener('close', onClose);
      $('pin-dialog-cancel').removeEventListener('click', onCancel);
      resolve(value);
    };
    const onClose = () => {
      const value = dialog.returnValue === 'ok' ? input.value : null;
      input.value = '';
      done(value);
    };
    const onCancel = () => dialog.close('');
    dialog.returnValue = '';
    dialog.addEventListener('close', onClose);
    $('pin-dialog-cancel').addEventListener('click', onCancel);
    dialog.showModal();
    input.focus();
  });
}

let clearing = false;

async function clearPin() {
  if (clearing) return;
  clearing = true;
  try {
    const pin = await askCurrentPin('settings.appLock.clear');
    if (pin === null) return;
    await api.clearAppPin(pin);
    await refreshLockState();
    showStatus(keyed('settings.lock.disabled'));
  } catch (e) {
    await showPinError(e);
  } finally {
    clearing = false;
  }
}

// ---------------------------------------------------------------------------
// Library and settings files

async function backupLibrary() {
  try {
    const answer = await api.backupLibrary();
    // Made, but its folder could not be shown: where it is, and why.
    if (answer && typeof answer === 'object') {
      showStatus(
        keyed('settings.backedUpNotOpened', { path: String(answer.folder), error: String(answer.open_error) }),
      );
    } else {
      showStatus(keyed('settings.backedUp', { path: answer }));
    }
  } catch (e) {
    showDialogError(e);
  }
}

// The backup is chosen (and checked) first, so that the question names the
// folder that would replace the library; once the user says yes the status
// line says the restore runs until the program restarts with it.
async function restoreLibrary() {
  let folder;
  try {
    folder = await api.restoreLibrary({ choose: true });
  } catch (e) {
    showDialogError(e);
    return;
  }
  if (!window.confirm(translate('settings.restore.confirmNamed', { path: folder }))) return;
  showStatus(keyed('settings.restore.restoring', { path: folder }));
  const button = $('restore-library');
  button.disabled = true;
  try {
    await api.restoreLibrary({ folder });
  } catch (e) {
    showDialogError(e);
  } finally {
    button.disabled = false;
  }
}

async function exportSettings() {
  try {
    const path = await api.exportSettings();
    showStatus(keyed('settings.exported', { path }));
  } catch (e) {
    showDialogError(e);
  }
}

async function importSettings() {
  try {
    const applied = await api.importSettings();
    fillForm(applied);
    await refreshNotes(applied && typeof applied.refused === 'object' && applied.refused ? applied.refused : {});
    // The file's language is stored now: the windows switch to it as for a
    // choice in the selector, not only at the next start.
    if (typeof applied.language === 'string' && applied.language !== currentLanguage()) {
      await applyLanguage(applied.language);
    }
    showStatus(keyed('settings.imported'));
  } catch (e) {
    showDialogError(e);
  }
}

// ---------------------------------------------------------------------------
// Import and maintenance

// Counts import events. An import's events can arrive before the answer to
// import_folder (a small folder is done at once); the answer then must not
// put "queued" over the newer progress or result.
let importEvents = 0;

async function importFolder() {
  const dir = $('import-dir').value.trim();
  if (dir === '') {
    showProgress(keyed('settings.import.enterPath'));
    return;
  }
  const button = $('import-run');
  button.disabled = true;
  showImportFailures({});
  const seen = importEvents;
  try {
    const n = await api.importFolder(dir);
    if (importEvents === seen) showProgress(keyed('settings.import.queued', { n }));
  } catch (e) {
    button.disabled = false;
    showProgress(keyed('settings.import.startFailed', { error: String(e) }));
  }
}

// The files an import could not add, each with its reason; the summary names the
// first ones and counts the rest.
function showImportFailures(summary) {
  const list = $('import-failures');
  list.replaceChildren();
  const named = Array.isArray(summary.failures) ? summary.failures : [];
  for (const failure of named) {
    const item = document.createElement('li');
    const path = textOf(failure && failure.path);
    const name = document.createElement('span');
    name.className = 'import-failure-file';
    name.textContent = path.slice(path.lastIndexOf('/') + 1);
    name.title = path;
    item.append(name, document.createTextNode(` — ${textOf(failure && failure.error)}`));
    list.append(item);
  }
  const rest = Number.isFinite(summary.failed) ? summary.failed - named.length : 0;
  if (rest > 0) {
    const item = document.createElement('li');
    item.textContent = `+${whole(rest)}`;
    list.append(item);
  }
  list.hidden = list.childElementCount === 0;
  if (!list.hidden) {
    showIn($('import-failures-title'), keyed('settings.import.failedTitle'));
  }
  $('import-failures-title').hidden = list.hidden;
}

function onImportProgress(event) {
  importEvents += 1;
  const p = event.payload || {};
  showProgress(keyed('settings.import.progress', { done: p.done, total: p.total }));
}

function onImportDone(event) {
  importEvents += 1;
  const s = event.payload || {};
  $('import-run').disabled = false;
  showProgress(
    keyed('settings.import.done', {
      imported: s.imported,
      skipped: s.skipped,
      failed: s.failed,
      total_files: s.total_files,
    }),
  );
  showImportFailures(s);
  if (opened) refreshStatsReporting();
}

// Numbers in the page's language: "1.234" and "0,0 %" in German, "1,234" and "0.0%" in English.
const numberIn = (options) => {
  try {
    return new Intl.NumberFormat(currentLanguage(), options);
  } catch {
    return new Intl.NumberFormat('en', options);
  }
};

// The failure rate with one decimal; 0.0% for an empty library.
function failureRate(failed, total) {
  const rate = total > 0 ? failed / total : 0;
  return numberIn({ style: 'percent', minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(rate);
}

const whole = (v) => numberIn({ maximumFractionDigits: 0 }).format(Number.isFinite(v) ? Math.trunc(v) : 0);

// The counts last shown, drawn again in a new language.
let shownStats = null;

function renderStats() {
  const s = shownStats;
  if (!s) return;
  $('stat-total').textContent = whole(s.total);
  $('stat-done').textContent = whole(s.done);
  $('stat-pending').textContent = whole(s.pending);
  $('stat-failed').textContent = whole(s.failed);
  $('stat-rate').textContent = failureRate(s.failed, s.total);
}

async function refreshStats() {
  shownStats = await api.ocrStats();
  renderStats();
}

function refreshStatsReporting() {
  return refreshStats().catch((e) => showStatus(keyed('settings.stats.failed', { error: String(e) }), true));
}

async function reocrFailed() {
  try {
    const n = await api.reocrFailed();
    showProgress(keyed('settings.reocr.queued', { n }));
    await refreshStats();
  } catch (e) {
    showStatus(keyed('settings.reocr.failed', { error: String(e) }), true);
  }
}

async function reindexFromDisk() {
  try {
    const n = await api.reindexFromDisk();
    showProgress(keyed('settings.reindex.done', { n }));
    await refreshStats();
  } catch (e) {
    showStatus(keyed('settings.reindex.failed', { error: String(e) }), true);
  }
}

// ---------------------------------------------------------------------------
// Update. The button stays disabled while a check or an install runs, so a
// second press cannot start a second download over the first.

async function runUpdate() {
  const button = $('check-update');
  if (button.disabled) return;
  button.disabled = true;
  let update = null;
  try {
    showUpdate(keyed('settings.update.checking'));
    update = await checkForUpdate();
    if (!update) {
      showUpdate(keyed('settings.update.latest'));
      button.disabled = false;
      return;
    }
    showUpdate(keyed('settings.update.downloading', { version: update.version }));
    await update.downloadAndInstall();
    showUpdate(keyed('settings.update.restarting'));
    // The program ends here and starts again; the button stays disabled.
    relaunch().catch((e) => {
      showUpdate(keyed('settings.update.failed', { error: String(e) }));
      button.disabled = false;
    });
  } catch (e) {
    showUpdate(keyed('settings.update.failed', { error: String(e) }));
    button.disabled = false;
    // The next press checks afresh, so the shell need not keep the update
    // that failed: without this every failed try would stay held until exit.
    update?.close().catch(() => {});
  }
}

// ---------------------------------------------------------------------------
// Start

async function subscribe(event, handler) {
  try {
    await listen(event, handler);
  } catch (e) {
    console.error('event listen failed', event, String(e));
  }
}

async function start() {
  initTheme();
  closeOnEscape();
  announceLiveRegions();
  renewNamesAfterLanguageSwitch();
  fillLanguages();
  markTheme();
  new MutationObserver(markTheme).observe(document.documentElement, {
    attributes: true,
    attributeFilter: ['data-theme'],
  });
  // The footer grows with a long status line; a field reached with Tab scrolls clear of it.
  const footer = document.querySelector('.footer');
  new ResizeObserver(() => {
    document.documentElement.style.setProperty(
      '--footer-height',
      `${Math.ceil(footer.getBoundingClientRect().height)}px`,
    );
  }).observe(footer);
  // The engine brings a text area's caret into sight, not the whole field: the rest
  // of it is scrolled up from under the footer here, as far as its top stays in sight.
  document.addEventListener('focusin', (event) => {
    const el = event.target;
    if (!(el instanceof HTMLElement) || footer.contains(el)) return;
    const box = el.getBoundingClientRect();
    const under = box.bottom - (footer.getBoundingClientRect().top - 12);
    if (under > 0) window.scrollBy({ top: Math.min(under, Math.max(0, box.top - 12)) });
  });

  $('save').addEventListener('click', save);
  $('language').addEventListener('change', changeLanguage);
  $('theme-dark').addEventListener('click', () => setTheme('dark'));
  $('theme-light').addEventListener('click', () => setTheme('light'));
  $('app-lock-set').addEventListener('click', setPin);
  $('app-lock-clear').addEventListener('click', clearPin);
  $('open_data').addEventListener('click', () => {
    api.openDataDir().catch(() => {});
  });
  $('backup-library').addEventListener('click', backupLibrary);
  $('restore-library').addEventListener('click', restoreLibrary);
  $('settings-export').addEventListener('click', exportSettings);
  $('settings-import').addEventListener('click', importSettings);
  $('import-run').addEventListener('click', importFolder);
  $('import-dir').addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !$('import-run').disabled) importFolder();
  });
  $('stats-refresh').addEventListener('click', refreshStatsReporting);
  $('reocr-failed').addEventListener('click', reocrFailed);
  $('reindex-disk').addEventListener('click', reindexFromDisk);
  $('check-update').addEventListener('click', runUpdate);

  getVersion()
    .then((v) => {
      $('app-version').textContent = String(v);
    })
    .catch(() => {});

  await subscribe('velmora://import-progress', onImportProgress);
  await subscribe('velmora://import-done', onImportDone);
  await subscribe('velmora://ocr-done', () => {
    if (opened) refreshStatsReporting();
  });

  await initLanguage(api.getLanguage);
  rerenderPlaces();
  lock.wire();
  await lock.check(openSections);
}

// The sections, their maintenance actions included, are shown and filled only once
// the app lock, when one is on, has been opened in this run (here or in the library
// window).
const lock = createPinLock();

async function openSections() {
  if (opened) return;
  opened = true;
  $('settings-content').hidden = false;
  $('settings-footer').hidden = false;
  try {
    fillForm(await api.getSettings());
    await Promise.all([refreshStats(), refreshLockState(), refreshNotes()]);
  } catch (e) {
    showStatus(keyed('common.loadFailed', { error: String(e) }), true);
  }
}

start();

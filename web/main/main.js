// Library window: start-up and wiring of the title bar, top bar, filters, grid keys,
// events and file drops. Listing, chips and notices live in page.js; the trash and
// selection modes in modes.js; the PIN lock and the first-run card in gate.js.

import {
  api,
  translate,
  translateIn,
  loadLanguage,
  applyTranslations,
  setLanguage,
  initLanguage,
  currentLanguage,
  initTheme,
  toggleTheme,
  listen,
  invoke,
  keepHandedThumbnail,
  errorText,
  announceLiveRegions,
  renewNamesAfterLanguageSwitch,
} from '../shared/index.js';
import { getCurrentWindow } from '../shell/window.js';
import { check as checkForUpdate } from '../shell/updater.js';
import { openViewer, closeViewer, isViewerOpen, refreshViewerTexts, viewerTextRead } from './viewer.js';
import { isEditorOpen, closeEditor, hasUnsavedDrawing } from './editor.js';
import { showPendingCapture, settlePendingCapture, setPendingListing } from './pending.js';
import './viewer.css';
import './editor.css';
import {
  activeFilters,
  setActiveFilters,
  setSortOrder,
  trashMode,
  lastQuery,
  selectMode,
  reloadGrid,
  refreshGrid,
  refreshForEvent,
  ocrDone,
  removeCard,
  reloadFilterChips,
  refreshTrashCount,
  refreshSelectionBar,
  renderTrashCount,
  showNotice,
  hideNotice,
  onScroll,
  setViewerHooks,
  renderEmptyHotkey,
  refreshEmptyHotkeyIfShown,
  placeLaterCards,
  formatDate,
  showsNewestLibrary,
  isListed,
  setFilterListed,
} from './page.js';
import { wireModes, toggleTrashMode } from './modes.js';
import { wireGridSemantics } from './grid-keys.js';
import { tellListingCount, tellSearchCount } from './search-count.js';
import { captureMade, ocrFinished } from './ocr-told.js';
import { wireLock, checkLock, checkOnboarding, focusGridAfterUnlock, reapplyGateTexts } from './gate.js';

const SEARCH_DEBOUNCE_MS = 120;
const $ = (id) => document.getElementById(id);

let searchTimer = null;
let countdownTimer = null;
// The text of the countdown notice last shown, so that only that notice is taken away.
let countdownText = null;

/** Texts the script sets at run time survive every re-translation of the markup. */
function reapplyRuntimeTexts() {
  renderTrashCount();
  refreshSelectionBar();
  reapplyGateTexts();
  refreshViewerTexts();
  renderEmptyHotkey();
}

// Nothing of the library is asked for, so nothing of it is drawn, until the PIN lock
// (when one is set) has been opened: no rows, thumbnails, titles, tags or counts exist
// behind the lock to be read off the screen.
let libraryOpen = false;
let languageKnown = Promise.resolve();
const whileOpen =
  (fn) =>
  (...args) =>
    libraryOpen ? fn(...args) : undefined;

// The grid is asked for first: the commands run one after another, and the first
// page of cards is what the user waits for.
function relist() {
  if (!libraryOpen) return Promise.resolve();
  const listed = reloadGrid();
  reloadFilterChips();
  return listed;
}

// What the window needs before it lists anything (theme, language, lock, what closing
// does) comes in one answer: asked one by one, each would be one more turn of
// the one command thread ahead of the first listing. A part the back end could not read
// is null and fails here, as its own command would have failed.
let startState = Promise.resolve(null);
function startPart(name) {
  return startState.then((state) => {
    const part = state && typeof state === 'object' ? state[name] : null;
    if (part === null || part === undefined) throw new Error(`${name} is not known`);
    return part;
  });
}

// ---- title bar -------------------------------------------------------------------------
function wireTitlebar() {
  const win = getCurrentWindow();
  const quiet = (p) => {
    Promise.resolve(p).catch(() => {});
  };
  $('tb-theme').addEventListener('click', () => {
    quiet(toggleTheme());
  });
  $('tb-min').addEventListener('click', () => {
    quiet(win.minimize());
  });
  $('tb-max').addEventListener('click', () => {
    quiet(win.toggleMaximize());
  });
  $('tb-close').addEventListener('click', () => {
    quiet(win.close());
  });
  // The tooltip says what closing does now: the setting and whether a tray shows
  // the icon can both change while the window is open.
  const closeButton = $('tb-close');
  const tellCloseAction = (known) => {
    (known ?? api.closeAction())
      .then((action) => {
        const key = action === 'quit' ? 'titlebar.closeQuit' : 'titlebar.closeTitle';
        closeButton.setAttribute('data-i18n-title', key);
        closeButton.title = translate(key);
      })
      .catch(() => {});
  };
  closeButton.addEventListener('pointerenter', () => tellCloseAction());
  closeButton.addEventListener('focus', () => tellCloseAction());
  tellCloseAction(startPart('close_action'));
}

// ---- sticky bars -----------------------------------------------------------------------------
// The top bar wraps onto more lines in narrow windows and long languages, so the bulk bar
// that sticks below it takes its place from the bars' real heights, not from a fixed offset.
function wireStickyBars() {
  const titlebar = document.querySelector('.titlebar');
  const topbar = document.querySelector('.topbar');
  if (!titlebar || !topbar) return;
  const bulk = $('bulk-actions');
  const place = () => {
    const below = titlebar.getBoundingClientRect().height + topbar.getBoundingClientRect().height;
    document.documentElement.style.setProperty('--below-topbar', `${Math.ceil(below)}px`);
    // What a focused control must stay clear of: the bars and, while shown, the bulk bar.
    const covered = below + (bulk && !bulk.hidden ? bulk.getBoundingClientRect().height : 0);
    document.documentElement.style.setProperty('--sticky-top', `${Math.ceil(covered)}px`);
  };
  place();
  new ResizeObserver(place).observe(topbar);
  new ResizeObserver(place).observe(titlebar);
  if (bulk) new ResizeObserver(place).observe(bulk);
}

// ---- search, dates and sort ----------------------------------------------------------------
/** Unix seconds of local 00:00:00 (or 23:59:59 with endOfDay) of an <input type=date> value. */
function localDaySeconds(value, endOfDay) {
  const m = /^(\d{4,})-(\d{2})-(\d{2})$/.exec(value || '');
  if (!m) return null;
  const d = new Date(
    Number(m[1]),
    Number(m[2]) - 1,
    Number(m[3]),
    endOfDay ? 23 : 0,
    endOfDay ? 59 : 0,
    endOfDay ? 59 : 0,
  );
  // Years below 100 would be read as 19xx by the constructor.
  d.setFullYear(Number(m[1]));
  const t = d.getTime();
  return Number.isFinite(t) ? Math.floor(t / 1000) : null;
}

/**
 * An empty date field is marked so the style sheet can hide the digits the engine
 * draws in it anyway (WebKit draws today's date, dimmed, as if one were set).
 */
function markEmptyDate(input) {
  const empty = input.value === '';
  input.classList.toggle('is-empty', empty);
  // A screen reader hears the date drawn as well: the field says it is empty.
  if (empty) input.setAttribute('aria-describedby', 'date-empty');
  else input.removeAttribute('aria-describedby');
}

// A filter or a date the user set: the listing it asked for says its count.
async function listAndTell() {
  if (await reloadGrid()) tellListingCount();
}

function wireSearchAndFilters() {
  setFilterListed(tellListingCount);
  const q = $('q');
  q.addEventListener('input', () => {
    if (trashMode) return;
    if (searchTimer !== null) clearTimeout(searchTimer);
    searchTimer = setTimeout(async () => {
      searchTimer = null;
      await reloadGrid();
      // Only the search that is still asked for says its count.
      if (searchTimer === null && !trashMode && lastQuery === q.value.trim()) tellSearchCount();
    }, SEARCH_DEBOUNCE_MS);
  });

  const since = $('date-since');
  const until = $('date-until');
  for (const input of [since, until]) {
    markEmptyDate(input);
    input.addEventListener('input', () => markEmptyDate(input));
  }
  const onDate = () => {
    markEmptyDate(since);
    markEmptyDate(until);
    setActiveFilters({
      ...activeFilters,
      since: localDaySeconds(since.value, false),
      until: localDaySeconds(until.value, true),
    });
    listAndTell();
  };
  since.addEventListener('change', onDate);
  until.addEventListener('change', onDate);
  $('date-clear').addEventListener('click', () => {
    since.value = '';
    until.value = '';
    markEmptyDate(since);
    markEmptyDate(until);
    setActiveFilters({ ...activeFilters, since: null, until: null });
    listAndTell();
  });
  $('sort').addEventListener('change', (ev) => {
    setSortOrder(ev.target.value === 'asc' ? 'asc' : 'desc');
    reloadGrid();
  });

  window.addEventListener('scroll', onScroll, { passive: true });
}

// ---- keys on the grid ---------------------------------------------------------------------
function columnCount(cards) {
  if (cards.length < 2) return 1;
  const top = cards[0].offsetTop;
  for (let i = 1; i < cards.length; i += 1) {
    if (cards[i].offsetTop !== top) return i;
  }
  return cards.length;
}

async function deleteCard(card) {
  if (!window.confirm(translate('capture.confirmDelete'))) return;
  const id = Number(card.dataset.captureId);
  try {
    await api.deleteCapture(id);
  } catch (e) {
    showNotice(translate('toast.deleteFailed', { error: errorText(e) }));
    return;
  }
  // The user stays where they were: the card goes, the focus moves on to its neighbour
  // and the rows are listed again in place.
  removeCard(id);
  await refreshGrid();
  await reloadFilterChips();
  await refreshTrashCount();
  showNotice(translate('toast.deleted'));
}

function wireGridKeys() {
  const grid = $('grid');
  grid.addEventListener('keydown', (ev) => {
    // With the viewer open its own keys apply, even when a card behind it kept the focus.
    if (isViewerOpen()) return;
    const target = ev.target instanceof Element ? ev.target : null;
    const card = target ? target.closest('.card') : null;
    if (!card || !grid.contains(card)) return;
    // The keys go over the whole page of cards, also in the moment before all are placed.
    placeLaterCards();
    // Keys on a button inside a card (the trash chips) keep their own meaning.
    const onInnerControl = target !== card && target.closest('button') !== null;
    const cards = [...grid.querySelectorAll('.card')];
    const index = cards.indexOf(card);
    let next = -1;
    switch (ev.key) {
      case 'ArrowLeft':
        next = index - 1;
        break;
      case 'ArrowRight':
        next = index + 1;
        break;
      case 'ArrowUp':
        next = index - columnCount(cards);
        break;
      case 'ArrowDown':
        next = index + columnCount(cards);
        break;
      case 'Enter':
        if (onInnerControl) return;
        ev.preventDefault();
        card.click();
        return;
      case 'Delete':
        if (trashMode || selectMode || onInnerControl) return;
        ev.preventDefault();
        deleteCard(card);
        return;
      default:
        return;
    }
    ev.preventDefault();
    next = Math.max(0, Math.min(cards.length - 1, next));
    cards[next].focus();
  });
}

// ---- select all ------------------------------------------------------------------------------
// The page is an application, not a document: Ctrl+A outside a text field would
// paint every label, title and button as selected text (worst in selection mode,
// where it looks like a selection of cards that is not there). In a field it keeps
// selecting the field's text.
function isTextField(target) {
  return target instanceof Element && (target.closest('input, textarea, select') !== null || target.isContentEditable);
}

function wireSelectAll() {
  document.addEventListener('keydown', (ev) => {
    if (!(ev.ctrlKey || ev.metaKey) || ev.altKey) return;
    if (ev.code !== 'KeyA' && String(ev.key).toLowerCase() !== 'a') return;
    if (isTextField(ev.target)) return;
    ev.preventDefault();
  });
}

// ---- capture buttons, help, settings ---------------------------------------------------------
function showCountdown(n) {
  countdownText = translate('toast.captureCountdown', { n });
  showNotice(countdownText);
}

function startCountdown(seconds) {
  if (countdownTimer !== null) clearInterval(countdownTimer);
  let n = seconds;
  showCountdown(n);
  countdownTimer = setInterval(() => {
    n -= 1;
    if (n > 0) {
      showCountdown(n);
    } else {
      clearInterval(countdownTimer);
      countdownTimer = null;
    }
  }, 1000);
}

/** Ends the countdown and takes its notice off the screen (a newer notice stays). */
function stopCountdown() {
  if (countdownTimer !== null) clearInterval(countdownTimer);
  countdownTimer = null;
  const toast = $('toast');
  if (countdownText !== null && toast && !toast.hidden && toast.textContent === countdownText) hideNotice();
  countdownText = null;
}

/** Resolves once the page has painted what it shows now; at once while it is not shown at all. */
function painted() {
  return new Promise((resolve) => {
    if (document.visibilityState === 'hidden') {
      resolve();
      return;
    }
    const done = () => {
      document.removeEventListener('visibilitychange', onHidden);
      resolve();
    };
    const onHidden = () => {
      if (document.visibilityState === 'hidden') done();
    };
    document.addEventListener('visibilitychange', onHidden);
    // The second frame begins only after the first one, without the notice, was drawn.
    // The window puts that drawing on the screen a moment later still; the shell waits
    // for that before the shot.
    requestAnimationFrame(() => requestAnimationFrame(done));
  });
}

/**
 * A delayed capture is due: its shot waits until the countdown is off the screen, so the
 * picture never holds it, however late this page's own timers run.
 */
async function clearCountdownForShot(event) {
  stopCountdown();
  await painted();
  invoke('delayed_capture_ready', { ticket: event ? event.payload : null }).catch(() => {});
}

function wireCaptureButtons() {
  $('shot').addEventListener('click', () => {
    api.beginRegionCapture().catch(() => {});
  });
  const captureWith = (send) => async () => {
    try {
      await send();
    } catch (e) {
      showNotice(translate('toast.captureFailed', { error: errorText(e) }));
    }
  };
  $('shot-full').addEventListener(
    'click',
    captureWith(() => api.captureFullscreen()),
  );
  $('shot-window').addEventListener(
    'click',
    captureWith(() => api.captureWindow()),
  );
  for (const button of document.querySelectorAll('.shot-delay')) {
    button.addEventListener('click', async () => {
      const seconds = Number(button.dataset.delay);
      try {
        await api.captureFullscreenDelayed(seconds);
      } catch (e) {
        showNotice(translate('toast.delayedCaptureFailed', { error: errorText(e) }));
        return;
      }
      startCountdown(seconds);
    });
  }
  $('shot-clip').addEventListener('click', async () => {
    try {
      await api.importClipboard();
    } catch (e) {
      showNotice(translate('toast.importFailed', { error: errorText(e) }));
    }
  });
  $('open-help').addEventListener('click', () => {
    api.openHelp().catch(() => {});
  });
  $('open-settings').addEventListener('click', () => {
    api.openSettings().catch(() => {});
  });
}

// An import announces every screen it stores with a capture event; its notice is one,
// following the import's progress ("Imported 40 of 500"), instead of a "Saved" for each
// screen. An import is taken as running from its start or its last sign of life until
// it reports its end, or until it has been silent for IMPORT_SILENT_MS (an end that
// never came must not keep the notice of a later capture away).
const IMPORT_SILENT_MS = 10000;
let importHeardAt = -Infinity;
const importHeard = () => {
  importHeardAt = performance.now();
};
const importRunning = () => performance.now() - importHeardAt < IMPORT_SILENT_MS;

function onImportProgress(event) {
  const p = event && event.payload;
  const done = Number(p && p.done);
  const total = Number(p && p.total);
  if (!Number.isFinite(done) || !Number.isFinite(total) || total <= 0) return;
  importHeard();
  showNotice(translate('toast.imported', { done, total }));
}

function onImportDone(event) {
  const p = event && event.payload;
  importHeardAt = -Infinity;
  const imported = Number(p && p.imported);
  const total = Number(p && p.total_files);
  if (!Number.isFinite(imported) || !Number.isFinite(total) || total <= 0) return;
  showNotice(translate('toast.imported', { done: imported, total }));
}

// The chips follow the refresh of a burst of captures once, not once per capture.
let chipsAfterRefresh = null;

function onCaptured(event) {
  if (importRunning()) importHeard();
  else {
    showNotice(translate('settings.saved'));
    captureMade(event?.payload);
  }
  if (chipsAfterRefresh) return;
  chipsAfterRefresh = refreshForEvent().then(() => {
    chipsAfterRefresh = null;
    return reloadFilterChips();
  });
}

async function importDropped(paths) {
  if (!libraryOpen) return; // a drop on the locked window adds nothing to the library
  try {
    const n = await api.importPaths(paths);
    if (Number(n) > 0) importHeard();
    showNotice(translate('toast.importing', { n: Number(n) || 0 }));
  } catch (e) {
    showNotice(translate('toast.importFailed', { error: errorText(e) }));
  }
}

function wireFileDrop() {
  Promise.resolve(
    getCurrentWindow().onDragDropEvent((event) => {
      const p = event && event.payload;
      if (!p || p.type !== 'drop') return; // enter, over and leave do nothing
      const paths = Array.isArray(p.paths) ? p.paths.map(String) : [];
      importDropped(paths);
    }),
  ).catch(() => {});
}

// ---- checks at load --------------------------------------------------------------------------
async function checkOcrLanguage() {
  let status;
  try {
    status = await api.ocrStatus();
  } catch {
    return;
  }
  if (!status || status.japanese !== false) return;
  const banner = $('ocr-warn');
  banner.hidden = false;
  $('ocr-warn-open').addEventListener('click', () => {
    api.openLanguageSettings().catch(() => {});
  });
  $('ocr-warn-dismiss').addEventListener('click', () => {
    banner.hidden = true;
  });
}

async function checkUpdate() {
  let update;
  try {
    update = await checkForUpdate();
  } catch {
    return;
  }
  if (update && update.version) {
    showNotice(translate('toast.updateAvailable', { version: String(update.version) }));
  }
}

// ---- events ------------------------------------------------------------------------------------
/**
 * The search hotkey ends with the search box shown and focused: the layers over it close
 * and the trash is left. A drawing not yet saved is only thrown away when the user says so;
 * otherwise the editor stays open.
 */
function focusSearch() {
  if (isEditorOpen()) {
    if (hasUnsavedDrawing() && !window.confirm(translate('annotate.confirmDiscard'))) return;
    closeEditor();
  }
  if (isViewerOpen()) closeViewer();
  // Leaving the trash shows the box again at once; the listing follows.
  if (trashMode) toggleTrashMode();
  const q = $('q');
  q.focus();
  q.select();
}

function subscribe(name, handler) {
  Promise.resolve(listen(name, handler)).catch(() => {});
}

async function onLanguageChanged(event) {
  // A switch overtaken by a newer one while its table was on its way leaves the
  // redraw to that one.
  if (!(await setLanguage(event ? event.payload : undefined))) return;
  applyTranslations();
  reapplyRuntimeTexts();
  relist();
}

/**
 * A restore or a rebuild at start: the window is up while the library is put in place, and
 * every other command waits until it is. The band says so, with the count so far, in the
 * language the event names (the page cannot ask for its own yet). Work that holds nothing
 * up (the search made ready after an upgrade) shows the band aside, out of the grid's way.
 */
let startingShown = 0;
function startingBand(plainKey, countKey, aside = false) {
  return async (event) => {
    const p = event && event.payload;
    const band = $('starting');
    if (!p || !band) return;
    const ticket = ++startingShown;
    if (p.finished) {
      band.hidden = true;
      band.textContent = '';
      return;
    }
    const code = typeof p.language === 'string' ? p.language : '';
    if (code) await loadLanguage(code);
    if (ticket !== startingShown) return;
    const total = Number(p.total) || 0;
    band.textContent =
      total > 0 ? translateIn(code, countKey, { done: Number(p.done) || 0, total }) : translateIn(code, plainKey);
    band.classList.toggle('starting-aside', aside);
    band.hidden = false;
  };
}

// ---- start-up ----------------------------------------------------------------------------------
/** Resolves once every card picture in the viewport has loaded or failed. */
function picturesInView() {
  const pending = [...document.querySelectorAll('#grid img.card-img')].filter((img) => {
    if (img.complete) return false;
    const box = img.getBoundingClientRect();
    return box.bottom > 0 && box.top < window.innerHeight;
  });
  return Promise.all(
    pending.map(
      (img) =>
        new Promise((resolve) => {
          img.addEventListener('load', resolve, { once: true });
          img.addEventListener('error', resolve, { once: true });
        }),
    ),
  );
}

/**
 * The shell holds back the pages of the hidden windows (settings, help, overlays), which
 * share this page's web process, until it has painted what the user waits for: the first
 * screenful of cards with their pictures, the empty library's text or the PIN prompt.
 */
function reportSettled() {
  requestAnimationFrame(() => requestAnimationFrame(() => window.__velmoraShell?.settled?.()));
}

function start() {
  // Only this window's start asks it, so it has no wrapper of the shared chunk.
  startState = invoke('start_state', {});
  // The theme first, then the language; the grid and chips are listed again once the
  // language is known when they were first drawn in another, so the texts built by the
  // script come in that language.
  initTheme(startPart('theme'));
  languageKnown = initLanguage(() => startPart('language')).then(() => {
    reapplyRuntimeTexts();
  });
  // What the back end tells of the language and of a restore or rebuild under way.
  subscribe('velmora://language-changed', onLanguageChanged);
  subscribe('velmora://restore-progress', startingBand('toast.restoring', 'toast.restoringCount'));
  subscribe('velmora://rebuild-progress', startingBand('toast.rebuilding', 'toast.rebuildingCount'));
  subscribe('velmora://search-index-progress', startingBand('toast.indexing', 'toast.indexingCount', true));
  // The title bar and the bars that stay in sight.
  wireTitlebar();
  wireStickyBars();
  // The PIN prompt, ready before anything of the library shows.
  wireLock();
  // The search, the grid and what acts on its cards.
  wireSearchAndFilters();
  wireGridKeys();
  wireGridSemantics();
  announceLiveRegions();
  renewNamesAfterLanguageSwitch();
  wireSelectAll();
  wireModes();
  setViewerHooks({ open: openViewer, isOpen: isViewerOpen });
  wireCaptureButtons();
  wireFileDrop();
  // The annotated copy is the newest capture; the grid takes it in where it stands.
  window.addEventListener(
    'velmora:annotated',
    whileOpen(() => {
      showNotice(translate('toast.annotated'));
      refreshGrid().then(() => reloadFilterChips());
    }),
  );
  // Captures and OCR results arrive while the user may be far down the grid: the
  // listing is refreshed where it stands instead of starting again from the top.
  // Comes just before the capture it belongs to: the new card's picture.
  subscribe('velmora://capture-thumbnail', (event) => keepHandedThumbnail(event.payload));
  // A region capture's card is shown from its thumbnail while the image is stored.
  setPendingListing(showsNewestLibrary, isListed);
  subscribe(
    'velmora://capture-pending',
    whileOpen((event) => showPendingCapture(event.payload, formatDate)),
  );
  subscribe(
    'velmora://capture-settled',
    whileOpen((event) => settlePendingCapture(event.payload, showNotice)),
  );
  subscribe('velmora://captured', whileOpen(onCaptured));
  subscribe('velmora://import-progress', whileOpen(onImportProgress));
  subscribe('velmora://import-done', whileOpen(onImportDone));
  subscribe('velmora://focus-search', whileOpen(focusSearch));
  // An import (a drop here, or a folder from the settings) names what it could not add.
  subscribe(
    'velmora://import-done',
    whileOpen((event) => {
      const failures = Array.isArray(event.payload?.failures) ? event.payload.failures : [];
      if (failures.length === 0) return;
      const shown = failures.slice(0, 3).map((f) => {
        const path = String(f?.path ?? '');
        return `${path.slice(path.lastIndexOf('/') + 1)} (${String(f?.error ?? '')})`;
      });
      const rest = (Number(event.payload.failed) || failures.length) - shown.length;
      if (rest > 0) shown.push(`+${rest}`);
      showNotice(translate('toast.importFailedFiles', { files: shown.join(', ') }));
    }),
  );
  // A region capture of an application the settings exclude is refused by the back end.
  // The user was working in that application, so this window is behind it or hidden
  // in the tray: the desktop tells it too (a notification, or the tray icon's tooltip).
  subscribe('velmora://capture-refused', () => {
    const text = translate('toast.captureExcluded');
    if (libraryOpen) showNotice(text);
    api.notifyUser(text).catch(() => {});
  });
  // A save in the settings purged trashed captures: the trash count and the lists follow.
  subscribe(
    'velmora://library-changed',
    whileOpen(() => {
      refreshTrashCount();
      if (!isViewerOpen()) refreshGrid().then(() => reloadFilterChips());
    }),
  );
  window.addEventListener('focus', whileOpen(refreshEmptyHotkeyIfShown));
  subscribe('velmora://delayed-capture-due', clearCountdownForShot);
  // The result of the capture before the user's eyes is read out as well.
  subscribe(
    'velmora://ocr-done',
    whileOpen((event) => {
      const p = event?.payload;
      viewerTextRead(p !== null && typeof p === 'object' ? p.id : p);
      ocrFinished(p);
      return ocrDone();
    }),
  );
  // The library opens once the lock is open (at once when there is none); the update
  // check queues behind the first listing.
  checkLock(openLibrary, startPart('locked')).then(() => {
    if (!libraryOpen) reportSettled(); // the PIN prompt is what this start shows
    checkUpdate();
  });
}

function openLibrary() {
  if (libraryOpen) return;
  libraryOpen = true;
  const listedIn = currentLanguage();
  const listed = reloadGrid();
  reloadFilterChips();
  // Listed again once the language is known, so the texts built by the script come in
  // that language: anew at once when the first listing was asked in another (its
  // answer is dropped); in the same language, refreshed in place once the first
  // listing is drawn, so that the first cards wait neither for a second listing nor
  // for the chips before it, and keep their pictures. The focus the unlock took away
  // goes to the first cards, and the shell hears once their pictures are on the screen.
  // The check for missing thumbnails reads every live row: it waits until the first
  // screenful is on the screen, so the listings that paint it go first.
  const again = () => {
    if (currentLanguage() !== listedIn) return relist();
    return listed.then(() => {
      refreshGrid().then(() => reloadFilterChips());
    });
  };
  languageKnown
    .then(again)
    .then(focusGridAfterUnlock)
    .then(picturesInView)
    .then(reportSettled)
    .then(() => api.generateThumbnails())
    .catch(() => {});
  checkOcrLanguage();
  checkOnboarding();
  refreshTrashCount();
}

start();

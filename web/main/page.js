// State and operations of the library window that the viewer and the annotation editor
// share with the page: the listing with its paging, the chip row, the notice and the
// small formatting helpers. This module never imports the viewer or the editor, so they
// can import it without a cycle; the page script hands it the viewer's entry points.
//
// Everything built here from library data (titles, application names, tags, error
// texts) goes through createElement/textContent: data never reaches innerHTML.

import { api, translate, imageUrl, thumbUrl, formatHotkey, errorText } from '../shared/index.js';
import { PAGE_SIZE } from './paging.js';
import { keepPendingCards, isPendingCard } from './pending.js';

// How long a notice stays on the screen; the editor's notices last as long.
export const NOTICE_MS = 2200;
const NEAR_BOTTOM_PX = 600;

// ---- page state -------------------------------------------------------------------
export let activeFilters = {};
export let sortOrder = 'desc';
export let lastQuery = '';
export let loadedRows = [];
export let trashMode = false;
export let selectMode = false;
// Insertion order of a Set is the order of selection, which the exports keep.
export const selection = new Set();

let generation = 0;
let currentRequest = null;
let nextOffset = 0;
let loading = false;
let reachedEnd = false;
let noticeTimer = null;
let lastTrashCount = null;

let viewer = { open: null, isOpen: () => false };

/** The page script passes the viewer's entry points once at start-up. */
export function setViewerHooks(hooks) {
  viewer = { ...viewer, ...hooks };
}

export function isViewerOpen() {
  try {
    return Boolean(viewer.isOpen && viewer.isOpen());
  } catch {
    return false;
  }
}

export function setActiveFilters(next) {
  activeFilters = next;
}
export function setSortOrder(order) {
  sortOrder = order === 'asc' ? 'asc' : 'desc';
}
export function setTrashMode(on) {
  trashMode = Boolean(on);
}
export function setSelectMode(on) {
  selectMode = Boolean(on);
}

const $ = (id) => document.getElementById(id);

// ---- helpers ------------------------------------------------------------------------
const pad2 = (n) => String(n).padStart(2, '0');

/** Local "YYYY/MM/DD HH:MM" of Unix seconds. */
export function formatDate(secs) {
  const d = new Date(Number(secs) * 1000);
  return (
    `${String(d.getFullYear()).padStart(4, '0')}/${pad2(d.getMonth() + 1)}/${pad2(d.getDate())} ` +
    `${pad2(d.getHours())}:${pad2(d.getMinutes())}`
  );
}

export function makeChip(text, onClick) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'chip';
  b.textContent = text;
  if (onClick) b.addEventListener('click', onClick);
  return b;
}

/** One notice at a time; a newer one replaces the older and gets the full time. */
export function showNotice(text) {
  const el = $('toast');
  if (!el) return;
  el.textContent = String(text);
  el.hidden = false;
  if (noticeTimer !== null) clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => {
    noticeTimer = null;
    el.hidden = true;
  }, NOTICE_MS);
}

/** Takes the notice off the screen now. */
export function hideNotice() {
  const el = $('toast');
  if (noticeTimer !== null) clearTimeout(noticeTimer);
  noticeTimer = null;
  if (el) el.hidden = true;
}

// ---- empty state ----------------------------------------------------------------------
// A listing without rows says why: the library holds nothing yet (with the way to
// take a first capture), nothing matches the search and filters, or the trash is
// empty. Only the first tells the user how to capture, with the hotkey as stored
// in the settings (read again each time it is shown, as the settings window may
// have changed it since).
let regionHotkey = null;

function isNarrowed(request) {
  if (!request) return false;
  if (request.query !== '') return true;
  return Object.values(request.filters ?? {}).some((v) => v !== null && v !== undefined && v !== false);
}

function emptyKind() {
  if (trashMode) return 'trash';
  return isNarrowed(currentRequest) ? 'search' : 'library';
}

/** Puts the stored region hotkey into the empty library text (also after a re-translation). */
export function renderEmptyHotkey() {
  const code = document.querySelector('#empty-library code');
  if (code && regionHotkey !== null) code.textContent = regionHotkey;
}

async function refreshEmptyHotkey() {
  let settings;
  try {
    settings = await api.getSettings();
  } catch {
    return; // the text keeps the hotkey it shows
  }
  if (!settings || typeof settings.region_hotkey !== 'string') return;
  regionHotkey = formatHotkey(settings.region_hotkey);
  renderEmptyHotkey();
}

/** True while the grid shows the empty library's text (which names the hotkey). */
export function showsEmptyLibrary() {
  const empty = $('empty');
  const library = $('empty-library');
  return Boolean(empty && !empty.hidden && library && !library.hidden);
}

/**
 * True while the grid lists the library newest first, without a search or a filter:
 * the listing where a new capture comes in at the top.
 */
export function showsNewestLibrary() {
  return !trashMode && sortOrder === 'desc' && currentRequest !== null && !isNarrowed(currentRequest);
}

/** True when the grid's listing holds the capture `id`. */
export function isListed(id) {
  return loadedRows.some((r) => Number(r.id) === Number(id));
}

/** Shows the empty state exactly when no row is listed, in the variant that fits. */
function showEmptyState() {
  const empty = $('empty');
  if (!empty) return;
  // The card of a capture being stored is not listed yet, but the grid is not empty.
  const none = loadedRows.length === 0 && !document.querySelector('#grid .pending-capture');
  empty.hidden = !none;
  if (!none) return;
  const kind = emptyKind();
  const parts = { library: 'empty-library', search: 'empty-no-results', trash: 'empty-in-trash' };
  for (const [k, id] of Object.entries(parts)) {
    const part = $(id);
    if (part) part.hidden = k !== kind;
  }
  if (kind === 'library') refreshEmptyHotkey();
}

/** The hotkey may have changed in the settings while this window was in the back. */
export function refreshEmptyHotkeyIfShown() {
  if (showsEmptyLibrary()) refreshEmptyHotkey();
}

// ---- listing --------------------------------------------------------------------------
function isNearBottom() {
  const doc = document.documentElement;
  return window.scrollY + window.innerHeight >= doc.scrollHeight - NEAR_BOTTOM_PX;
}

/**
 * Starts a new listing from the first page; resolves when that page is handled. The
 * cards of the listing on screen stay until the new first page is there and then give
 * way to it in one step, so the grid never stands blank while the answer is on its way
 * (every keystroke of a search would otherwise flash an empty window).
 */
export async function reloadGrid() {
  generation += 1;
  eventsCovered = eventsAsked;
  const g = generation;
  const q = $('q');
  const query = q ? q.value.trim() : '';
  lastQuery = query;
  nextOffset = 0;
  reachedEnd = false;
  const request = { query, filters: { ...activeFilters }, order: sortOrder };
  currentRequest = request;
  // The page below the cards on screen is not asked for while they wait to go.
  loading = true;
  try {
    let rows = await fetchPage(request, 0);
    // A reply of an older listing never renders: the newest reloadGrid wins.
    if (g !== generation || request !== currentRequest) return;
    if (!Array.isArray(rows)) rows = [];
    const placed = showListing(rows);
    nextOffset = PAGE_SIZE;
    reachedEnd = rows.length < PAGE_SIZE;
    await placed;
    if (!reachedEnd && g === generation) loadNextPageWhenNear(g);
    // True when this listing is the one shown (no newer one took its place).
    return g === generation;
  } catch (e) {
    if (g === generation && request === currentRequest) {
      // Nothing of the listing before stays: it is not what the search box asks.
      showListing(null);
      showNotice(translate('toast.searchFailed', { error: errorText(e) }));
    }
  } finally {
    if (g === generation) loading = false;
  }
}

/**
 * Puts the first page of a new listing in place of every card, in one step, from the
 * top of the grid. With `rows` null (the listing failed) the grid is left empty and
 * says nothing. Only the cards that fill the window go in at once: the frame that
 * shows the answer lays out and paints those alone, and the others follow in the
 * frame after it (at once when the grid is scrolled or its cards are read).
 * Resolves when every card of the page is in the grid, or when a newer listing took
 * the grid over.
 */
function showListing(rows) {
  loadedRows = rows ?? [];
  const grid = $('grid');
  if (!grid) return Promise.resolve();
  forgetPictures();
  dropLaterCards();
  // The first card is laid out alone to learn the height of a row. The pictures of the
  // first screenful are what the user waits for: asked for at once, not after the
  // layout that lazy loading waits for.
  eagerPictures = true;
  const cards = loadedRows.slice(0, 1).map((row) => renderCard(row));
  grid.replaceChildren(...cards);
  const rowsOf = document.visibilityState === 'hidden' ? null : gridRows(grid);
  const now = rowsOf ? rowsOf.columns * (Math.ceil(window.innerHeight / rowsOf.height) + 1) : loadedRows.length;
  // A hidden page knows no screenful: its cards keep lazy pictures.
  const inSight = rowsOf ? now : 1;
  const more = loadedRows.slice(1, inSight).map((row) => renderCard(row));
  eagerPictures = false;
  more.push(...loadedRows.slice(inSight, now).map((row) => renderCard(row)));
  grid.append(...more);
  keepPendingCards(grid, loadedRows);
  cards.push(...more);
  watchPictures(cards);
  if (rows === null) {
    const empty = $('empty');
    if (empty) empty.hidden = true;
  } else {
    showEmptyState();
  }
  if (window.scrollY !== 0 || window.scrollX !== 0) window.scrollTo(0, 0);
  if (cards.length >= loadedRows.length) return Promise.resolve();
  const later = { grid, rows: loadedRows.slice(cards.length) };
  laterCards = later;
  // The page stands as tall as with all its cards, so the scroll bar and a scroll to
  // its end are those of the whole page.
  const missing = Math.ceil(loadedRows.length / rowsOf.columns) - Math.ceil(cards.length / rowsOf.columns);
  grid.style.marginBottom = `${missing * (rowsOf.height + rowsOf.gap)}px`;
  return afterPaint().then(() => {
    if (laterCards === later) placeLaterCards();
  });
}

// The rows of the newest listing whose cards wait for the frame that shows its first
// screenful to be painted.
let laterCards = null;

/**
 * Puts the cards of the waiting rows behind the ones shown. Everything that reads or
 * changes the grid's cards calls it first, so that it finds the whole page.
 */
export function placeLaterCards() {
  if (laterCards === null) return;
  const { grid, rows } = laterCards;
  dropLaterCards();
  const cards = rows.map(renderCard);
  grid.append(...cards);
  watchPictures(cards);
}

/** Forgets the waiting cards (their listing is being replaced) and the room kept for them. */
function dropLaterCards() {
  if (laterCards !== null) laterCards.grid.style.marginBottom = '';
  laterCards = null;
}

/**
 * Resolves once the frame being made now is painted: the next frame has begun. A page
 * that is hidden (or hidden meanwhile) paints no frame, so it resolves then.
 */
function afterPaint() {
  return new Promise((resolve) => {
    if (document.visibilityState === 'hidden') {
      resolve();
      return;
    }
    const onHidden = () => {
      if (document.visibilityState === 'hidden') done();
    };
    function done() {
      document.removeEventListener('visibilitychange', onHidden);
      resolve();
    }
    document.addEventListener('visibilitychange', onHidden);
    requestAnimationFrame(() => requestAnimationFrame(done));
  });
}

/**
 * The rows of the grid as it lays them out: its columns, the height of a row (that of
 * its first card) and the gap between rows; null when it shows no card.
 */
function gridRows(grid) {
  const card = grid.firstElementChild;
  const height = card ? card.getBoundingClientRect().height : 0;
  if (!(height > 0)) return null;
  const style = getComputedStyle(grid);
  const columns = style.gridTemplateColumns.split(' ').filter(Boolean).length || 1;
  return { columns, height, gap: parseFloat(style.rowGap) || 0 };
}

// One refresh at a time; the events that ask for one come in bursts (a capture brings
// two, a folder import two per image), and one more run after the current one covers
// every request that came meanwhile.
let refreshRun = null;
let refreshAgain = null;

/**
 * Lists the current listing again in place: as many pages as are loaded, asked again,
 * then swapped in at once, so the cards never leave the grid while the answers are on
 * their way and the scroll position and the focused card stay. Falls back to
 * reloadGrid before the first listing. Resolves when the new rows are shown (or dropped
 * for a newer listing).
 */
export function refreshGrid() {
  if (refreshRun) {
    if (!refreshAgain) {
      refreshAgain = refreshRun.then(() => {
        refreshAgain = null;
        return refreshGrid();
      });
    }
    return refreshAgain;
  }
  refreshRun = refreshInPlace().finally(() => {
    refreshRun = null;
  });
  return refreshRun;
}

// Broadcast events come in bursts: an import of a folder brings a `captured` for every
// stored screen and an `ocr-done` for each a moment later, tens a second, and every
// refresh asks the back end again for each loaded page and walks every card. So the
// events are gathered: the first after a quiet spell refreshes on the next turn of the
// loop (which also takes in the ones that came with it), and those that follow within
// EVENT_REFRESH_MS of that refresh's start are served by one refresh at the end of
// the interval. 250 ms: four listings a second at most leave the command thread and
// the page's own thread free between them for the clicks and keys of the user, while
// a new screen is in the grid within a quarter of a second of its event, shorter than
// the time a user notices as a lag after the shot they took.
export const EVENT_REFRESH_MS = 250;
let eventRefreshAt = -Infinity;
let eventRefresh = null;
// Events that asked for a refresh, counted; and the count when the newest listing
// asked for its rows: a listing asked for after an event takes that event in.
let eventsAsked = 0;
let eventsCovered = 0;
// The count at the newest event that was not an OCR result: when every event a
// gathered refresh would serve came after it, the refresh only brings OCR results.
let eventsBeyondOcr = 0;

// Results of OCR that came while the viewer was open: the grid behind it stays as it
// was (the viewer walks its rows), and takes them in when the viewer is gone.
let staleBehindViewer = false;

/**
 * Refreshes the grid for an event, gathered with the other events of its burst. An
 * OCR result (`ocr` true) never refreshes the grid behind the open viewer, also when
 * it came before the viewer opened and its refresh's time comes after: the refresh
 * then waits until the viewer closes.
 */
export function refreshForEvent({ ocr = false } = {}) {
  eventsAsked += 1;
  if (!ocr) eventsBeyondOcr = eventsAsked;
  if (eventRefresh) return eventRefresh;
  const wait = Math.max(0, eventRefreshAt + EVENT_REFRESH_MS - performance.now());
  eventRefresh = new Promise((resolve) => {
    const due = () => {
      // A listing on its way may bring every event gathered here: the choice is made
      // once it is in, and the events that come meanwhile join this refresh.
      if (refreshRun) {
        refreshRun.then(due, due);
        return;
      }
      eventRefresh = null;
      // A listing that began after the newest event already brought it.
      if (eventsCovered >= eventsAsked) return resolve();
      if (isViewerOpen() && eventsCovered >= eventsBeyondOcr) {
        staleBehindViewer = true;
        return resolve();
      }
      eventRefreshAt = performance.now();
      refreshGrid().then(resolve, resolve);
    };
    setTimeout(due, wait);
  });
  return eventRefresh;
}

/** An OCR result arrived: the grid refreshes now, or when the viewer closes. */
export function ocrDone() {
  if (isViewerOpen()) {
    staleBehindViewer = true;
    return Promise.resolve();
  }
  staleBehindViewer = false;
  return refreshForEvent({ ocr: true });
}

/** The viewer closed: the grid takes in the OCR results it held back. */
export function viewerClosed() {
  if (!staleBehindViewer) return;
  staleBehindViewer = false;
  refreshForEvent({ ocr: true });
}

// The page below may already be in sight once these cards are laid out.
function loadNextPageWhenNear(g) {
  requestAnimationFrame(() => {
    if (isNearBottom()) loadNextPage(g);
  });
}

function fetchPage(request, offset) {
  if (trashMode) return api.listTrash(PAGE_SIZE, offset);
  if (request.query !== '') return api.search(request.query, request.filters, offset, request.order);
  return api.listRecent(PAGE_SIZE, offset, request.filters, request.order);
}

// A press on the page holds back a refresh until it is let go: cards that moved under
// the pointer between the press and the release would turn the click into one on
// another card, or on none. The click comes before the refresh (the release's task
// ends first); a press never let go (the pointer's release went elsewhere) holds it
// back for PRESS_HOLD_MS at most.
const PRESS_HOLD_MS = 2000;
let pressed = false;
let onRelease = [];
function released() {
  pressed = false;
  const waiting = onRelease;
  onRelease = [];
  if (waiting.length > 0) setTimeout(() => waiting.forEach((fn) => fn()), 0);
}
window.addEventListener(
  'pointerdown',
  () => {
    pressed = true;
  },
  true,
);
window.addEventListener('pointerup', released, true);
window.addEventListener('pointercancel', released, true);

function pressLetGo() {
  if (!pressed) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      pressed = false;
      resolve();
    }, PRESS_HOLD_MS);
    onRelease.push(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

async function refreshInPlace() {
  if (currentRequest === null) {
    await reloadGrid();
    return;
  }
  generation += 1;
  eventsCovered = eventsAsked;
  const g = generation;
  // A new snapshot of the same listing: a reply to the one it replaces is dropped.
  const request = { ...currentRequest, filters: { ...currentRequest.filters } };
  currentRequest = request;
  const pages = Math.max(1, Math.ceil(nextOffset / PAGE_SIZE));
  loading = true;
  try {
    const answers = await Promise.all(Array.from({ length: pages }, (_, i) => fetchPage(request, i * PAGE_SIZE)));
    await pressLetGo();
    if (g !== generation || request !== currentRequest) return;
    const rows = [];
    for (const page of answers) rows.push(...(Array.isArray(page) ? page : []));
    const last = answers[answers.length - 1];
    replaceCards(rows);
    nextOffset = pages * PAGE_SIZE;
    reachedEnd = !Array.isArray(last) || last.length < PAGE_SIZE;
    if (!reachedEnd) loadNextPageWhenNear(g);
  } catch (e) {
    if (g === generation && request === currentRequest) {
      showNotice(translate('toast.searchFailed', { error: errorText(e) }));
    }
  } finally {
    if (g === generation) loading = false;
  }
}

/**
 * Brings the grid to the given rows in one step, keeping the scroll position and the
 * focused card. The card of every capture still listed stays in the grid, picture and
 * all, and only what changed on it is written (title, star, date, badge, selection);
 * cards are made only for captures new to the grid and moved only when their place
 * changed, so a picture already painted is never loaded or painted again, and a click
 * that began on a card still ends on it. When the focused card is gone from the rows,
 * the focus goes to the card now at its place (the last one when it was at the end),
 * so the keyboard goes on from there.
 */
function replaceCards(rows) {
  const grid = $('grid');
  if (!grid) return;
  const active = document.activeElement;
  const focused = active instanceof Element && grid.contains(active) ? active.closest('.card') : null;
  const focusedAt = focused ? [...grid.children].indexOf(focused) : -1;
  // A chip of the card (the trash's Restore and Delete) keeps the focus too.
  const focusedPart = focused && active !== focused ? [...focused.querySelectorAll('button')].indexOf(active) : -1;
  const x = window.scrollX;
  const y = window.scrollY;
  // Cards of the listing that still wait to be placed are made with the others.
  dropLaterCards();
  loadedRows = rows;
  const standing = new Map();
  for (const card of [...grid.children]) {
    const id = card.dataset.captureId;
    if (id === undefined || standing.has(id)) card.remove();
    else standing.set(id, card);
  }
  const wanted = [];
  const made = [];
  for (const row of rows) {
    const id = String(row.id);
    let card = standing.get(id);
    if (card && cardKeeps(card, row)) {
      standing.delete(id);
      updateCard(card, row);
    } else {
      card = renderCard(row);
      made.push(card);
    }
    wanted.push(card);
  }
  // What is left stands for captures no longer listed (or a picture that changed).
  for (const card of standing.values()) {
    const img = card.querySelector('img.card-img');
    if (img && nearObserver) nearObserver.unobserve(img);
    card.remove();
  }
  // In order, moving only the cards that are not at their place yet: a new capture at
  // the top moves nothing but itself in.
  let at = grid.firstElementChild;
  for (const card of wanted) {
    if (card === at) at = at.nextElementSibling;
    else grid.insertBefore(card, at);
  }
  // Cards of captures still being stored carry no id: they went above, and come back on top.
  keepPendingCards(grid, rows);
  watchPictures(made);
  showEmptyState();
  if (focused !== null) {
    const again = focused.isConnected
      ? focused
      : (grid.querySelector(`.card[data-capture-id="${CSS.escape(focused.dataset.captureId ?? '')}"]`) ??
        grid.children[Math.min(focusedAt, grid.children.length - 1)]);
    const part = again && focusedPart >= 0 ? again.querySelectorAll('button')[focusedPart] : null;
    const target = part ?? again;
    if (target && document.activeElement !== target) target.focus({ preventScroll: true });
  }
  if (window.scrollX !== x || window.scrollY !== y) window.scrollTo(x, y);
}

/**
 * Takes the card of a capture that is gone out of the grid at once, before the listing
 * is asked again: the focus it had moves to the card that takes its place (the one
 * before it at the end), and the grid keeps every other card and its scroll position.
 */
export function removeCard(id) {
  placeLaterCards();
  const i = loadedRows.findIndex((r) => Number(r.id) === Number(id));
  if (i >= 0) loadedRows.splice(i, 1);
  const grid = $('grid');
  const card = grid ? grid.querySelector(`.card[data-capture-id="${CSS.escape(String(id))}"]`) : null;
  if (!card) return;
  const active = document.activeElement;
  const hadFocus = active instanceof Element && card.contains(active);
  const next = card.nextElementSibling ?? card.previousElementSibling;
  const img = card.querySelector('img.card-img');
  if (img && nearObserver) nearObserver.unobserve(img);
  card.remove();
  if (hadFocus && next) next.focus({ preventScroll: true });
  showEmptyState();
}

/**
 * Where the keyboard goes on when a layer over the page is gone without a control of
 * the page to go back to: the first card of the grid, or the search box while the
 * grid has none.
 */
export function focusGridStart() {
  const grid = $('grid');
  const first = grid ? grid.querySelector('.card') : null;
  const target = first ?? $('q');
  if (target) target.focus({ preventScroll: true });
}

/**
 * After cards were taken away and the grid listed anew: the focus goes to the card now
 * at `index` (the last one past the end), to its control matching `part` when given;
 * with no card left, to `otherwise`.
 */
export function focusCardAt(index, part = null, otherwise = null) {
  placeLaterCards();
  const grid = $('grid');
  const cards = grid ? grid.querySelectorAll('.card') : [];
  const card = cards.length > 0 ? cards[Math.max(0, Math.min(index, cards.length - 1))] : null;
  const target = card ? (part ? (card.querySelector(part) ?? card) : card) : otherwise;
  if (target) target.focus({ preventScroll: true });
}

/** Index in the grid of the card holding `el`, or of the first card with a selected id. */
export function cardIndexOf(el) {
  placeLaterCards();
  const grid = $('grid');
  if (!grid) return -1;
  const cards = [...grid.querySelectorAll('.card')];
  if (el) return cards.indexOf(el.closest('.card'));
  return cards.findIndex((c) => selection.has(Number(c.dataset.captureId)));
}

export async function loadNextPage(g = generation) {
  if (loading || reachedEnd || g !== generation || currentRequest === null) return;
  loading = true;
  const request = currentRequest;
  const offset = nextOffset;
  try {
    let rows = await fetchPage(request, offset);
    // A reply of an older listing never renders: the newest reloadGrid wins.
    if (g !== generation || request !== currentRequest) return;
    if (!Array.isArray(rows)) rows = [];
    placeLaterCards();
    loadedRows.push(...rows);
    renderCards(rows);
    nextOffset += PAGE_SIZE;
    reachedEnd = rows.length < PAGE_SIZE;
    showEmptyState();
    if (!reachedEnd) loadNextPageWhenNear(g);
  } catch (e) {
    if (g === generation && request === currentRequest) {
      showNotice(translate('toast.searchFailed', { error: errorText(e) }));
    }
  } finally {
    if (g === generation) loading = false;
  }
}

export function onScroll() {
  // Away from the top the waiting cards come into sight (the top is where a new
  // listing puts the view itself).
  if (window.scrollY > 0) placeLaterCards();
  if (isNearBottom()) loadNextPage();
}

// ---- cards ------------------------------------------------------------------------------
function cardTitle(row) {
  if (row.window_title) return String(row.window_title);
  if (row.app_name) return String(row.app_name);
  return translate('capture.untitled');
}

// ---- pictures far from the viewport -------------------------------------------------------
// A card's decoded thumbnail (about 0.5 MB of pixels, more with what the engine keeps
// beside it) stays in memory for as long as its img has a source: lazy loading only
// puts off the first load, so a grid scrolled through a thousand cards would hold a
// thousand pictures. A card further than a few screens from the viewport lets go of
// its source and takes it again when it comes near. The picture box has a fixed size
// in the style sheet, so no card changes its size and nothing moves. A load still on its
// way is not cut off (that would only fail it): the picture lets go once it has arrived.
const NEAR_MARGIN = '300% 0px';
// The source each card picture shows when it is near: the thumbnail, the full image
// after the thumbnail failed, or null once both failed.
const wantedSource = new WeakMap();
// The card pictures outside the near margin just now.
const farAway = new WeakSet();
let nearObserver = null;

function letGo(img) {
  if (img.complete && img.hasAttribute('src')) img.removeAttribute('src');
}

function pictureObserver() {
  if (nearObserver === null && typeof IntersectionObserver === 'function') {
    nearObserver = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const img = entry.target;
          if (entry.isIntersecting) {
            farAway.delete(img);
            const wanted = wantedSource.get(img);
            if (wanted && img.getAttribute('src') !== wanted) img.src = wanted;
          } else {
            farAway.add(img);
            letGo(img);
          }
        }
      },
      { rootMargin: NEAR_MARGIN },
    );
  }
  return nearObserver;
}

/** Watches the pictures of these cards (in the grid) from now on. */
function watchPictures(cards) {
  const observer = pictureObserver();
  if (!observer) return;
  for (const card of cards) {
    // A pending card's picture is held in memory already: nothing to let go of.
    if (isPendingCard(card)) continue;
    const img = card.querySelector('img.card-img');
    if (img) observer.observe(img);
  }
}

/** Stops watching every card picture: their cards are leaving the grid. */
function forgetPictures() {
  if (nearObserver) nearObserver.disconnect();
}

// True while the cards of a listing's first screenful are made.
let eagerPictures = false;

function cardImage(row) {
  const img = document.createElement('img');
  img.className = 'card-img';
  img.loading = eagerPictures ? 'eager' : 'lazy';
  img.decoding = 'async';
  img.alt = '';
  img.draggable = false;
  if (Number.isFinite(Number(row.width)) && Number(row.width) > 0) img.width = Number(row.width);
  if (Number.isFinite(Number(row.height)) && Number(row.height) > 0) img.height = Number(row.height);
  const show = (url) => {
    wantedSource.set(img, url);
    if (url) img.src = url;
    else img.removeAttribute('src');
  };
  // A missing thumbnail falls back to the full image exactly once; a second failure
  // leaves the card without a picture instead of retrying in a loop. An error that
  // arrives after the picture was let go of is no failure of the picture.
  let fellBack = false;
  img.addEventListener('error', () => {
    if (!img.hasAttribute('src')) return;
    if (fellBack) {
      img.classList.add('no-image');
      show(null);
      return;
    }
    fellBack = true;
    show(imageUrl(row));
  });
  img.addEventListener('load', () => {
    if (farAway.has(img)) letGo(img);
  });
  show(thumbUrl(row));
  return img;
}

// What each card in the grid shows, so a refresh can tell what changed: the row it was
// made from (its click opens that row) and the texts it shows.
const cardShown = new WeakMap();

/** The texts a card shows for a row, in the page's current language. */
function cardLook(row) {
  const state = row.ocr_state === 0 ? 'pending' : row.ocr_state === 2 ? 'failed' : null;
  return {
    title: cardTitle(row),
    favorite: row.favorite === true,
    date: formatDate(row.created_at),
    badge: state,
    badgeText: state ? translate(state === 'pending' ? 'capture.ocrPending' : 'capture.ocrFailed') : '',
  };
}

function setTitle(title, look) {
  title.textContent = look.title;
  title.title = look.title;
  if (look.favorite) {
    const star = document.createElement('span');
    star.className = 'card-favorite';
    star.textContent = '★';
    title.append(star);
  }
}

function setBadge(sub, look) {
  const old = sub.querySelector('.badge');
  if (!look.badge) {
    if (old) old.remove();
    return;
  }
  const badge = old ?? document.createElement('span');
  badge.className = `badge ${look.badge}`;
  badge.textContent = look.badgeText;
  if (!old) sub.append(badge);
}

function renderCard(row) {
  const card = document.createElement('div');
  card.className = 'card';
  card.tabIndex = 0;
  card.setAttribute('role', 'button');
  card.dataset.captureId = String(row.id);
  if (selection.has(Number(row.id))) card.classList.add('selected');

  card.append(cardImage(row));

  const look = cardLook(row);
  const meta = document.createElement('div');
  meta.className = 'card-meta';
  const title = document.createElement('span');
  title.className = 'card-title';
  setTitle(title, look);
  const sub = document.createElement('div');
  sub.className = 'card-sub';
  const date = document.createElement('span');
  date.className = 'card-date';
  date.textContent = look.date;
  sub.append(date);
  setBadge(sub, look);
  meta.append(title, sub);
  card.append(meta);

  if (trashMode) card.append(trashActions(row));
  cardShown.set(card, { row, look, trash: trashMode });

  card.addEventListener('click', (ev) => {
    if (ev.target instanceof Element && ev.target.closest('.card-trash-actions')) return;
    if (trashMode) return;
    const shown = cardShown.get(card)?.row ?? row;
    if (selectMode) {
      if (ev.shiftKey) selectRangeTo(shown);
      else toggleSelected(Number(shown.id));
      return;
    }
    if (viewer.open) {
      const index = loadedRows.indexOf(shown);
      viewer.open(shown, loadedRows, index < 0 ? 0 : index);
    }
  });
  return card;
}

/**
 * True when the card can show this row as it stands: the same capture with the same
 * picture, made for the same mode. Anything else it shows is changed in place.
 */
function cardKeeps(card, row) {
  const shown = cardShown.get(card);
  if (!shown || shown.trash !== trashMode) return false;
  const was = shown.row;
  return (
    Number(was.id) === Number(row.id) &&
    was.thumb_abs === row.thumb_abs &&
    was.abs_path === row.abs_path &&
    Number(was.width) === Number(row.width) &&
    Number(was.height) === Number(row.height)
  );
}

/** Brings a kept card to the row: only the parts that differ are touched. */
function updateCard(card, row) {
  const shown = cardShown.get(card);
  const look = cardLook(row);
  const was = shown.look;
  if (look.title !== was.title || look.favorite !== was.favorite) {
    const title = card.querySelector('.card-title');
    if (title) setTitle(title, look);
  }
  if (look.date !== was.date) {
    const date = card.querySelector('.card-date');
    if (date) date.textContent = look.date;
  }
  if (look.badge !== was.badge || look.badgeText !== was.badgeText) {
    const sub = card.querySelector('.card-sub');
    if (sub) setBadge(sub, look);
  }
  const selected = selection.has(Number(row.id));
  if (card.classList.contains('selected') !== selected) card.classList.toggle('selected', selected);
  cardShown.set(card, { row, look, trash: shown.trash });
}

function renderCards(rows) {
  const grid = $('grid');
  if (!grid) return;
  const cards = rows.map(renderCard);
  grid.append(...cards);
  watchPictures(cards);
}

// ---- trash mode: the two chips of a trashed card ---------------------------------------
function trashActions(row) {
  const box = document.createElement('div');
  box.className = 'card-trash-actions';
  // The card goes from the listing: a chip that had the focus hands it to the same
  // chip of the card that takes its place.
  const relist = async (chip, part) => {
    const held = document.activeElement === chip;
    const at = cardIndexOf(chip);
    await reloadGrid();
    if (held && !chip.isConnected) focusCardAt(at, part, $('trash-toggle'));
    await refreshTrashCount();
  };
  const restore = makeChip(translate('trash.restore'), async () => {
    try {
      await api.restoreCapture(row.id);
    } catch {
      return; // the card stays; nothing is reported
    }
    showNotice(translate('toast.restored'));
    await relist(restore, '.trash-restore');
  });
  const purge = makeChip(translate('trash.purge'), async () => {
    if (!window.confirm(translate('trash.confirmPurge'))) return;
    try {
      await api.purgeCapture(row.id);
    } catch {
      return;
    }
    showNotice(translate('toast.purged'));
    await relist(purge, '.trash-purge');
  });
  restore.classList.add('trash-restore');
  purge.classList.add('danger', 'trash-purge');
  restore.title = restore.textContent;
  purge.title = purge.textContent;
  box.append(restore, purge);
  return box;
}

/** Sets the Trash chip from the last known count (also after a language change). */
export function renderTrashCount() {
  const chip = $('trash-toggle');
  if (!chip || lastTrashCount === null) return;
  chip.textContent =
    lastTrashCount > 0 ? translate('trash.withCount', { n: lastTrashCount }) : translate('trash.title');
}

export async function refreshTrashCount() {
  let n;
  try {
    n = await api.trashCount();
  } catch {
    return; // the chip keeps its text
  }
  lastTrashCount = Number(n) || 0;
  renderTrashCount();
}

// ---- selection ----------------------------------------------------------------------------
// The card last toggled by a plain click: Shift+click selects from it to the clicked card.
let selectionAnchor = null;

export function toggleSelected(id) {
  if (selection.has(id)) selection.delete(id);
  else selection.add(id);
  selectionAnchor = id;
  refreshSelectionBar();
}

/** Shift+click: adds every card from the anchor to this one, in display order. */
function selectRangeTo(row) {
  const to = loadedRows.indexOf(row);
  const from = loadedRows.findIndex((r) => Number(r.id) === selectionAnchor);
  if (to < 0 || from < 0) {
    toggleSelected(Number(row.id));
    return;
  }
  const step = from <= to ? 1 : -1;
  for (let i = from; i !== to + step; i += step) selection.add(Number(loadedRows[i].id));
  refreshSelectionBar();
}

export function clearSelection() {
  selection.clear();
  selectionAnchor = null;
}

export function refreshSelectionBar() {
  const bar = $('bulk-actions');
  if (bar) bar.hidden = !(selectMode && selection.size > 0);
  const count = $('bulk-count');
  if (count) count.textContent = translate('bulk.selected', { n: selection.size });
  const toggle = $('select-toggle');
  if (toggle) toggle.classList.toggle('active', selectMode);
  document.body.classList.toggle('select-mode', selectMode);
  placeLaterCards();
  const grid = $('grid');
  if (grid) {
    for (const card of grid.querySelectorAll('.card')) {
      card.classList.toggle('selected', selection.has(Number(card.dataset.captureId)));
    }
  }
}

// ---- filter chips ----------------------------------------------------------------------------
// Told when the listing a chip asked for is shown (the page says its count).
let filterListed = () => {};
export function setFilterListed(fn) {
  filterListed = fn;
}

function applyFilter(key, value) {
  activeFilters = { ...activeFilters, [key]: value };
  reloadGrid().then((shown) => {
    if (shown) filterListed();
  });
  reloadFilterChips();
}

export async function reloadFilterChips() {
  let apps;
  let tags;
  try {
    [apps, tags] = await Promise.all([api.appNames(), api.allTags()]);
  } catch {
    return; // the previous chips stay
  }
  const row = $('filters');
  if (!row) return;
  const chips = [];
  // Each chip is known by the filter it sets, so the one the keyboard was on is found
  // again in the rebuilt row.
  const keyed = (chip, key) => {
    chip.dataset.filter = key;
    chips.push(chip);
  };
  const all = makeChip(translate('filters.all'), () => applyFilter('app_name', null));
  all.classList.toggle('active', activeFilters.app_name == null);
  keyed(all, 'app:');
  for (const name of Array.isArray(apps) ? apps : []) {
    const text = String(name);
    const chip = makeChip(text, () => applyFilter('app_name', text));
    chip.title = text;
    chip.classList.toggle('active', activeFilters.app_name === text);
    keyed(chip, 'app:' + text);
  }
  const fav = makeChip(translate('filters.favorites'), () =>
    applyFilter('favorite', activeFilters.favorite ? null : true),
  );
  fav.classList.toggle('active', Boolean(activeFilters.favorite));
  keyed(fav, 'favorite');
  const tagList = Array.isArray(tags) ? tags : [];
  if (tagList.length > 0) {
    const allTags = makeChip(translate('filters.allTags'), () => applyFilter('tag', null));
    allTags.classList.toggle('active', activeFilters.tag == null);
    keyed(allTags, 'tag:');
    for (const tag of tagList) {
      const text = String(tag);
      const chip = makeChip('#' + text, () => applyFilter('tag', text));
      chip.title = '#' + text;
      chip.classList.toggle('active', activeFilters.tag === text);
      keyed(chip, 'tag:' + text);
    }
  }
  const active = document.activeElement;
  const focused = active instanceof HTMLElement && row.contains(active) ? active : null;
  const focusedAt = focused ? [...row.children].indexOf(focused) : -1;
  row.replaceChildren(...chips);
  if (focused) {
    const again =
      chips.find((c) => c.dataset.filter === focused.dataset.filter) ?? chips[Math.min(focusedAt, chips.length - 1)];
    if (again) again.focus({ preventScroll: true });
  }
}

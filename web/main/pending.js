// Cards of region captures that are still being stored. The shell announces a capture
// as soon as its thumbnail is cut from the selected pixels ("velmora://capture-pending"),
// long before the lossless image is written; the card stands at the top of the grid
// from then on and gives way to the stored card once a listing holds it. A capture that
// fails takes its card back and says why ("velmora://capture-settled").
//
// Nothing from the payload reaches innerHTML: titles go through textContent.

import { translate, keepHandedThumbnail } from '../shared/index.js';

const THUMBNAIL_PREFIX = 'data:image/webp;base64,';
// A settled card whose capture no listing shows at the top (the same screen stored
// long ago) leaves after this many listings.
const LISTINGS_KEPT_AFTER_SETTLED = 2;
// Announced captures that were never settled (a broken shell) do not pile up.
const MOST_PENDING = 8;

// token -> { card, thumbnail, id: the stored capture's id once settled, listings }
const pending = new Map();

/**
 * Whether a new capture belongs at the top of the listing shown: the library, newest
 * first, without a search or a filter.
 */
let acceptsNewCaptures = () => false;
// Whether the grid's listing holds the capture with this id.
let isListed = () => false;

export function setPendingListing(accepts, listed) {
  acceptsNewCaptures = accepts;
  isListed = listed;
}

function pendingTitle(payload) {
  if (typeof payload.window_title === 'string' && payload.window_title !== '') return payload.window_title;
  if (typeof payload.app_name === 'string' && payload.app_name !== '') return payload.app_name;
  return translate('capture.untitled');
}

function pendingCard(payload, formatDate) {
  const card = document.createElement('div');
  card.className = 'card pending-capture';
  card.setAttribute('aria-busy', 'true');
  const img = document.createElement('img');
  img.className = 'card-img';
  img.alt = '';
  img.draggable = false;
  img.decoding = 'sync';
  if (Number(payload.width) > 0) img.width = Number(payload.width);
  if (Number(payload.height) > 0) img.height = Number(payload.height);
  img.src = payload.thumbnail;
  const meta = document.createElement('div');
  meta.className = 'card-meta';
  const title = document.createElement('span');
  title.className = 'card-title';
  title.textContent = pendingTitle(payload);
  title.title = title.textContent;
  const sub = document.createElement('div');
  sub.className = 'card-sub';
  const date = document.createElement('span');
  date.className = 'card-date';
  date.textContent = formatDate(payload.created_at);
  sub.append(date);
  meta.append(title, sub);
  card.append(img, meta);
  return card;
}

/** Shows the card of an announced capture at the top of the grid. */
export function showPendingCapture(payload, formatDate) {
  const token = Number(payload?.token);
  if (!Number.isSafeInteger(token) || pending.has(token)) return;
  if (typeof payload.thumbnail !== 'string' || !payload.thumbnail.startsWith(THUMBNAIL_PREFIX)) return;
  const grid = document.getElementById('grid');
  const entry = { card: null, thumbnail: payload.thumbnail, id: null, listings: 0 };
  if (grid && acceptsNewCaptures()) {
    entry.card = pendingCard(payload, formatDate);
    grid.prepend(entry.card);
    const empty = document.getElementById('empty');
    if (empty) empty.hidden = true;
  }
  pending.set(token, entry);
  while (pending.size > MOST_PENDING) dropEntry(pending.keys().next().value);
}

function dropEntry(token) {
  const entry = pending.get(token);
  if (!entry) return;
  if (entry.card) entry.card.remove();
  pending.delete(token);
}

/**
 * The capture's outcome: a stored one hands its picture to the stored card, which the
 * next listing brings; a failed one takes its card away at once, with the reason.
 */
export function settlePendingCapture(payload, showNotice) {
  const token = Number(payload?.token);
  const entry = pending.get(token);
  if (!entry) return;
  const id = Number(payload.id);
  if (payload.id !== undefined && Number.isSafeInteger(id)) {
    entry.id = id;
    keepHandedThumbnail({ id, thumbnail: entry.thumbnail }, { replace: false });
    // The listing that the capture's own event asked for may be in already.
    if (!entry.card || isListed(id)) dropEntry(token);
    return;
  }
  dropEntry(token);
  showNotice(translate('toast.captureFailed', { error: String(payload.error ?? '') }));
}

/**
 * After the grid's cards were replaced by a listing of `rows`: the cards still waiting
 * for their capture go back on top; one whose stored card is listed now leaves.
 */
export function keepPendingCards(grid, rows) {
  if (pending.size === 0 || !grid) return;
  const listed = new Set(rows.map((r) => Number(r.id)));
  const accepts = acceptsNewCaptures();
  const stay = [];
  for (const [token, entry] of pending) {
    if (!entry.card) continue;
    if (entry.id !== null) entry.listings += 1;
    const done =
      !accepts || (entry.id !== null && (listed.has(entry.id) || entry.listings >= LISTINGS_KEPT_AFTER_SETTLED));
    if (done) {
      dropEntry(token);
      continue;
    }
    stay.push(entry.card);
  }
  // Newest first, as the grid lists captures.
  if (stay.length > 0) grid.prepend(...stay.reverse());
}

/** True for the card of a capture still being stored. */
export function isPendingCard(card) {
  return card instanceof Element && card.classList.contains('pending-capture');
}

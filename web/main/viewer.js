// The viewer: one capture at full size over the main page, with its meta
// line, tags, the places where the current search text occurs, and every
// action on a single capture.
//
// Answers arrive out of order when the user switches captures quickly, so
// every opening and closing bumps a generation; an answer or a drawing that
// belongs to an older generation, another capture or a hidden viewer is
// dropped. Nothing here builds markup from data: titles, application names,
// tags and error texts are set as text.
import { announce, api, imageUrl, translate, errorText } from '../shared/index.js';
import { openEditor, isEditorOpen } from './editor.js';
import { holdFocus, releaseFocus } from './modal.js';
import {
  formatDate,
  lastQuery,
  loadedRows,
  refreshGrid,
  refreshTrashCount,
  reloadFilterChips,
  reloadGrid,
  removeCard,
  showNotice,
  viewerClosed,
} from './page.js';
import { exportWithNotice } from './exporting.js';

const $ = (id) => document.getElementById(id);

const layer = $('viewer');
const img = $('viewer-img');
const highlights = $('viewer-highlights');
const meta = $('viewer-meta');
const tagRow = $('viewer-tags');
const favButton = $('viewer-fav');

let current = null;
let generation = 0;
let redraw = null;
let pendingLoad = null;
// The rows the viewer was opened from, for the arrow keys (an array, or a
// function answering the array of the moment).
let neighbours = null;

// The picture is never a drag source: a drag out of the web view would hand
// the stored file's address to whatever it is dropped on (another view that
// opens it, a browser), and a drag back onto the page would arrive as a
// file drop and import the picture again. draggable=false alone is only a
// hint some engines pass over for images, so dragstart is refused as well.
img.draggable = false;
img.addEventListener('dragstart', (e) => e.preventDefault());

export function isViewerOpen() {
  return !layer.hidden;
}

/** The id of the capture the open viewer shows; null while it is closed. */
export function viewedCaptureId() {
  return isViewerOpen() && current ? Number(current.id) : null;
}

// Texts built with parameters, set again after a language change (the page's
// re-translation covers every element that carries a plain key).
export function refreshViewerTexts() {
  for (const remove of tagRow.querySelectorAll('.viewer-tag-remove')) {
    remove.setAttribute('aria-label', translate('tags.removeAria', { name: remove.dataset.tagName ?? '' }));
  }
}

// The boxes follow the picture's shown size, which changes not only with the
// window: the details and the tag row fill in after the picture has loaded
// and take their room from it.
const pictureSize = new ResizeObserver(() => {
  if (redraw && img.complete && img.naturalWidth > 0) redraw();
});
pictureSize.observe(img);

function stopHighlights() {
  redraw = null;
  if (pendingLoad) img.removeEventListener('load', pendingLoad);
  pendingLoad = null;
}

// A toggle keeps one name and says whether it is on; the tooltip tells what a
// press does.
function setStar(capture) {
  const on = capture.favorite === true;
  favButton.textContent = on ? '★' : '☆';
  favButton.setAttribute('aria-pressed', String(on));
  favButton.dataset.i18nTitle = on ? 'favorite.remove' : 'favorite.add';
  favButton.title = translate(favButton.dataset.i18nTitle);
  favButton.classList.toggle('on', on);
}

function titleText(capture) {
  const title = capture.window_title;
  return title == null || title === '' ? translate('capture.untitled') : title;
}

function metaDetail(capture) {
  const kb = Math.round(Number(capture.bytes) / 1024);
  return [
    capture.app_name ?? '',
    formatDate(capture.created_at),
    `${capture.width}×${capture.height}`,
    `${kb} KB`,
  ].join(' · ');
}

// The untitled text is a translation key, so a language change re-translates
// it; a real title is data and carries no key.
function setTitle(node, capture) {
  node.textContent = titleText(capture);
  const title = capture.window_title;
  if (title == null || title === '') node.dataset.i18n = 'capture.untitled';
  else delete node.dataset.i18n;
}

function buildMeta(capture) {
  const title = document.createElement('div');
  title.className = 'viewer-title';
  title.setAttribute('role', 'heading');
  title.setAttribute('aria-level', '2');
  title.id = 'viewer-title';
  setTitle(title, capture);
  const detail = document.createElement('div');
  detail.className = 'viewer-detail';
  detail.id = 'viewer-detail';
  detail.textContent = metaDetail(capture);
  meta.replaceChildren(title, detail);
}

function stillShowing(gen, capture) {
  return gen === generation && capture === current && isViewerOpen();
}

export function openViewer(capture, list = null, index = -1) {
  if (!capture) return;
  generation += 1;
  const gen = generation;
  stopHighlights();
  // Opened from the grid with its rows; the arrow keys and Mask keep them.
  if (list) neighbours = { list, index };

  current = capture;
  // Dropping the old source first keeps the previous picture from lingering
  // while the new one loads.
  img.removeAttribute('src');
  img.src = imageUrl(capture);
  highlights.replaceChildren();
  buildMeta(capture);
  setStar(capture);
  tagRow.replaceChildren();
  layer.hidden = false;
  // Tab stays inside the viewer and no key reaches a control behind it.
  holdFocus(layer);

  loadTags(capture);
  loadHighlights(gen, capture);
  loadOcrText(gen, capture);
}

/**
 * The text of capture `id` was read (again): when it is the one on show, its hit boxes
 * are asked for anew. A capture found by its file name can be opened before its text is
 * read, and would show no boxes for the search until opened again. The text itself comes
 * through `ocrTextArrived`, which keeps the disclosure as the user left it.
 */
export function viewerTextRead(id) {
  if (!current || !isViewerOpen() || Number(current.id) !== Number(id)) return;
  stopHighlights();
  loadHighlights(generation, current);
}

// The recognised text, to be read where it is shown (Copy Text only hands it
// to another program). Folded each time a capture is shown.
async function loadOcrText(gen, capture) {
  $('viewer-ocr').open = false;
  $('viewer-ocr-text').textContent = '';
  let value;
  try {
    value = await api.ocrText(capture.id);
  } catch {
    value = '';
  }
  if (stillShowing(gen, capture)) showOcrText(value);
}

/**
 * The recognition of the shown capture `id` finished with `value`: its text takes the
 * place of what the viewer showed, folded or not as the user left it.
 */
export function ocrTextArrived(id, value) {
  if (viewedCaptureId() === Number(id)) showOcrText(value);
}

function showOcrText(value) {
  const text = $('viewer-ocr-text');
  const shown = String(value ?? '').trim();
  text.textContent = shown === '' ? translate('viewer.ocrNone') : String(value);
  if (shown === '') text.dataset.i18n = 'viewer.ocrNone';
  else delete text.dataset.i18n;
}

// The focus goes back to the card it came from; the grid may have built
// that card anew meanwhile, so it is found again by the capture's id.
function hideLayer() {
  const id = current ? current.id : null;
  layer.hidden = true;
  releaseFocus(layer, () =>
    id === null ? null : document.querySelector(`#grid .card[data-capture-id="${CSS.escape(String(id))}"]`),
  );
  viewerClosed();
}

export function closeViewer() {
  hideLayer();
  generation += 1;
  stopHighlights();
}

async function loadHighlights(gen, capture) {
  const query = lastQuery;
  if (!query) return;
  let lines;
  try {
    lines = await api.hitLines(capture.id, query);
  } catch {
    return;
  }
  if (!stillShowing(gen, capture) || !Array.isArray(lines)) return;

  const draw = () => {
    if (!stillShowing(gen, capture)) return;
    const shownW = img.getBoundingClientRect().width;
    const shownH = img.getBoundingClientRect().height;
    const sx = shownW / Number(capture.width);
    const sy = shownH / Number(capture.height);
    const boxes = lines.map((line) => {
      const box = document.createElement('div');
      box.className = 'viewer-hit';
      box.style.left = `${Number(line.x) * sx}px`;
      box.style.top = `${Number(line.y) * sy}px`;
      box.style.width = `${Number(line.w) * sx}px`;
      box.style.height = `${Number(line.h) * sy}px`;
      return box;
    });
    highlights.replaceChildren(...boxes);
  };

  if (img.complete && img.naturalWidth > 0) draw();
  // A cached picture may already be complete while its load event is still
  // to come; drawing twice is harmless, since each drawing starts empty.
  pendingLoad = draw;
  img.addEventListener('load', draw, { once: true });
  redraw = draw;
}

async function loadTags(capture) {
  const gen = generation;
  let names;
  try {
    names = await api.tagsFor(capture.id);
  } catch (err) {
    if (stillShowing(gen, capture)) showNotice(translate('toast.tagsFailed', { error: errorText(err) }));
    return;
  }
  if (!stillShowing(gen, capture)) return;
  // The keyboard stays in the row it was in: on the same tag's remove button
  // when that tag is still there, else on the add chip.
  const active = document.activeElement;
  const held = active instanceof HTMLElement && tagRow.contains(active) ? (active.dataset.tagName ?? '') : null;
  tagRow.replaceChildren(
    ...(Array.isArray(names) ? names : []).map((name) => tagChip(capture, String(name))),
    addTagChip(capture),
  );
  if (held !== null) keepTagFocus(held);
}

function keepTagFocus(name) {
  const again =
    [...tagRow.querySelectorAll('.viewer-tag-remove')].find((b) => b.dataset.tagName === name) ??
    tagRow.querySelector('.viewer-tag-add');
  if (again) again.focus({ preventScroll: true });
}

function tagChip(capture, name) {
  const chip = document.createElement('span');
  chip.className = 'chip viewer-tag';
  const label = document.createElement('span');
  label.className = 'viewer-tag-name';
  label.textContent = `#${name}`;
  label.title = label.textContent;
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'viewer-tag-remove';
  remove.textContent = '×';
  remove.dataset.tagName = name;
  remove.setAttribute('aria-label', translate('tags.removeAria', { name }));
  remove.addEventListener('click', async (e) => {
    e.stopPropagation();
    try {
      await api.removeTag(capture.id, name);
    } catch {
      return;
    }
    await loadTags(capture);
    announce(translate('tags.removed', { name }));
    await reloadFilterChips();
    await reloadGrid();
  });
  chip.append(label, remove);
  return chip;
}

function addTagChip(capture) {
  const add = document.createElement('button');
  add.type = 'button';
  add.className = 'chip viewer-tag-add';
  add.dataset.i18n = 'tags.add';
  add.textContent = translate('tags.add');
  add.addEventListener('click', async () => {
    const name = window.prompt(translate('tags.prompt'));
    if (name == null || name.trim() === '') return;
    try {
      await api.addTag(capture.id, name);
    } catch {
      return;
    }
    await loadTags(capture);
    announce(translate('tags.added', { name: name.trim() }));
    await reloadFilterChips();
  });
  return add;
}

// One action on the current capture; nothing happens without one.
function action(id, run) {
  $(id).addEventListener('click', async () => {
    const capture = current;
    if (!capture) return;
    await run(capture);
  });
}

action('viewer-fav', async (capture) => {
  const on = !(capture.favorite === true);
  try {
    await api.toggleFavorite(capture.id, on);
  } catch (err) {
    showNotice(translate('toast.favoriteFailed', { error: errorText(err) }));
    return;
  }
  capture.favorite = on;
  if (capture === current) setStar(capture);
  await reloadGrid();
  await reloadFilterChips();
});

action('viewer-copy', async (capture) => {
  try {
    await api.copyCapture(capture.id);
    showNotice(translate('toast.copied'));
  } catch (err) {
    showNotice(translate('toast.copyFailed', { error: errorText(err) }));
  }
});

action('viewer-copytext', async (capture) => {
  try {
    await api.copyOcrText(capture.id);
    showNotice(translate('toast.ocrCopied'));
  } catch (err) {
    showNotice(translate('toast.copyFailed', { error: errorText(err) }));
  }
});

for (const [id, format] of [
  ['viewer-export-png', 'png'],
  ['viewer-export-text', 'text'],
  ['viewer-export-pdf', 'pdf'],
]) {
  action(id, (capture) => exportWithNotice([capture.id], format));
}

action('viewer-reveal', async (capture) => {
  try {
    await api.revealCapture(capture.id);
  } catch (err) {
    showNotice(translate('toast.revealFailed', { error: errorText(err) }));
  }
});

action('viewer-reocr', async (capture) => {
  try {
    await api.reocrCapture(capture.id);
    showNotice(translate('toast.reocrStarted'));
  } catch (err) {
    showNotice(translate('toast.reocrFailed', { error: errorText(err) }));
  }
});

action('viewer-annotate', async (capture) => {
  openEditor(capture);
});

action('viewer-mask', async (capture) => {
  let masked;
  try {
    masked = await api.maskCapture(capture.id);
  } catch (err) {
    showNotice(errorText(err));
    return;
  }
  showNotice(translate('toast.masked'));
  await reloadGrid();
  openViewer(masked);
});

action('viewer-rename', async (capture) => {
  const title = window.prompt(translate('viewer.renamePrompt'), capture.window_title ?? '');
  if (title == null) return;
  try {
    await api.renameCapture(capture.id, title);
  } catch (err) {
    showNotice(translate('toast.renameFailed', { error: errorText(err) }));
    return;
  }
  const trimmed = title.trim();
  capture.window_title = trimmed === '' ? null : trimmed;
  if (capture === current) {
    const first = meta.querySelector('.viewer-title');
    if (first) setTitle(first, capture);
  }
  await reloadGrid();
  await reloadFilterChips();
  showNotice(translate('toast.renamed'));
});

action('viewer-delete', async (capture) => {
  if (!window.confirm(translate('capture.confirmDelete'))) return;
  try {
    await api.deleteCapture(capture.id);
  } catch (err) {
    showNotice(translate('toast.deleteFailed', { error: errorText(err) }));
    return;
  }
  if (capture === current) {
    hideLayer();
    current = null;
    generation += 1;
    stopHighlights();
  }
  // The grid behind keeps its place: the card goes (its focus to the neighbour) and
  // the rows are listed again in place.
  removeCard(capture.id);
  await refreshGrid();
  await reloadFilterChips();
  await refreshTrashCount();
  showNotice(translate('toast.deleted'));
});

$('viewer-close').addEventListener('click', closeViewer);
layer.addEventListener('click', (e) => {
  if (e.target === layer) closeViewer();
});

function isTyping(target) {
  return (
    target instanceof HTMLElement && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName))
  );
}

// The previous or next capture of the rows the viewer was opened from; the
// current capture is found again by id, since the grid may have reloaded.
function step(delta) {
  if (!neighbours || !current) return;
  const given = typeof neighbours.list === 'function' ? neighbours.list() : neighbours.list;
  const find = (rows) => (Array.isArray(rows) ? rows.findIndex((row) => row && row.id === current.id) : -1);
  // The grid replaces its row list when it reloads; its rows of the moment
  // win over the list handed in at opening.
  let rows = loadedRows;
  let at = find(rows);
  if (at < 0) {
    rows = given;
    at = find(rows);
  }
  if (at < 0 && Array.isArray(rows)) at = neighbours.index;
  const next = at + delta;
  if (!Array.isArray(rows) || at < 0 || next < 0 || next >= rows.length) return;
  neighbours.index = next;
  openViewer(rows[next]);
}

// Keys that scroll: with the viewer open they scroll the viewer, never the grid
// behind it (that would load further pages out of sight).
const SCROLL_STEP = 40;
const scrollBy = {
  ArrowUp: () => -SCROLL_STEP,
  ArrowDown: () => SCROLL_STEP,
  PageUp: () => -0.9 * layer.clientHeight,
  PageDown: () => 0.9 * layer.clientHeight,
  ' ': (e) => (e.shiftKey ? -0.9 : 0.9) * layer.clientHeight,
  Home: () => -layer.scrollHeight,
  End: () => layer.scrollHeight,
};

// A key a focused control inside the viewer takes for itself.
function ownedByControl(e) {
  const target = e.target instanceof Element ? e.target : null;
  if (!target || !layer.contains(target)) return false;
  if (isTyping(target)) return true;
  return (e.key === ' ' || e.key === 'Enter') && target.closest('button, a, [role="button"]') !== null;
}

// The editor takes Escape for itself in the capture phase, so a key that gets
// here while it is open is not ours either. Seen on the way down, so that a key
// whose target is behind the viewer (a card that kept the focus) stops here.
window.addEventListener(
  'keydown',
  (e) => {
    if (!isViewerOpen() || isEditorOpen()) return;
    const behind = !(e.target instanceof Node && layer.contains(e.target));
    if (behind) e.stopPropagation();
    if (e.key === 'Escape') {
      closeViewer();
      return;
    }
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if ((e.key === 'ArrowLeft' || e.key === 'ArrowRight') && !isTyping(e.target)) {
      e.preventDefault();
      step(e.key === 'ArrowLeft' ? -1 : 1);
      return;
    }
    const by = scrollBy[e.key];
    if (by && !ownedByControl(e)) {
      e.preventDefault();
      layer.scrollBy({ top: by(e) });
    }
  },
  true,
);

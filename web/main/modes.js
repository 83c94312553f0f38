// Trash mode, selection mode and the bulk bar of the library window. The two modes
// exclude each other: entering the trash ends selection and empties it.

import { announce, api, translate, errorText } from '../shared/index.js';
import {
  selection,
  trashMode,
  selectMode,
  setTrashMode,
  setSelectMode,
  reloadGrid,
  reloadFilterChips,
  refreshTrashCount,
  refreshSelectionBar,
  clearSelection,
  showNotice,
  cardIndexOf,
  focusCardAt,
} from './page.js';
import { exportWithNotice } from './exporting.js';
import { tellListingCount } from './search-count.js';

const $ = (id) => document.getElementById(id);

export async function toggleTrashMode() {
  setTrashMode(!trashMode);
  setSelectMode(false);
  clearSelection();
  $('trash-toggle').classList.toggle('active', trashMode);
  document.body.classList.toggle('trash-mode', trashMode);
  // The query stays in the hidden box and applies again when the trash is left.
  $('q').hidden = trashMode;
  $('filters').hidden = trashMode;
  $('select-toggle').hidden = trashMode;
  $('empty-trash').hidden = !trashMode;
  refreshSelectionBar();
  const shown = await reloadGrid();
  if (shown) tellListingCount();
  await refreshTrashCount();
}

export function toggleSelectMode() {
  if (trashMode) return;
  setSelectMode(!selectMode);
  // The anchor of a Shift+click range goes with the selection it belonged to.
  if (!selectMode) clearSelection();
  refreshSelectionBar();
}

export async function emptyTrash() {
  if (!window.confirm(translate('trash.confirmEmpty'))) return;
  let n;
  try {
    n = await api.emptyTrash();
  } catch (e) {
    showNotice(translate('toast.purgeFailed', { error: errorText(e) }));
    return;
  }
  showNotice(translate('toast.purgedCount', { n: Number(n) || 0 }));
  await reloadGrid();
  await refreshTrashCount();
}

// Every request of one action goes out at once; the page waits for all of them. On a
// failure the selection stays and the grid is not reloaded.
async function forEachSelected(send) {
  const ids = [...selection];
  await Promise.all(ids.map((id) => send(id)));
}

async function bulkFavorite() {
  if (selection.size === 0) return;
  try {
    await forEachSelected((id) => api.toggleFavorite(id, true));
  } catch (e) {
    showNotice(translate('toast.favoriteFailed', { error: errorText(e) }));
    return;
  }
  const held = $('bulk-actions').contains(document.activeElement);
  clearSelection();
  await reloadGrid();
  refreshSelectionBar();
  if (held) $('select-toggle').focus({ preventScroll: true });
}

async function bulkTag() {
  if (selection.size === 0) return;
  const answer = window.prompt(translate('tags.prompt'));
  if (answer === null || answer === undefined || answer.trim() === '') return;
  const tagged = selection.size;
  try {
    await forEachSelected((id) => api.addTag(id, answer));
  } catch (e) {
    showNotice(translate('toast.tagFailed', { error: errorText(e) }));
    return;
  }
  // The bar goes with the selection; the keyboard goes on from the mode's chip.
  const held = $('bulk-actions').contains(document.activeElement);
  clearSelection();
  await reloadGrid();
  await reloadFilterChips();
  refreshSelectionBar();
  if (held) $('select-toggle').focus({ preventScroll: true });
  // Said after the focus has moved, so the move does not cut it short.
  announce(translate('tags.addedTo', { name: answer.trim(), count: translate('tags.addedToCount', { n: tagged }) }));
}

async function bulkExport(format) {
  if (selection.size === 0) return;
  await exportWithNotice([...selection], format);
}

async function bulkDelete() {
  if (selection.size === 0) return;
  if (!window.confirm(translate('bulk.confirmDelete', { n: selection.size }))) return;
  try {
    await forEachSelected((id) => api.deleteCapture(id));
  } catch (e) {
    showNotice(translate('toast.deleteFailed', { error: errorText(e) }));
    return;
  }
  // The bulk bar goes with the selection: the keyboard goes on from the card that
  // takes the place of the first one deleted.
  const at = cardIndexOf(null);
  const held = document.getElementById('bulk-actions').contains(document.activeElement);
  clearSelection();
  await reloadGrid();
  await reloadFilterChips();
  await refreshTrashCount();
  refreshSelectionBar();
  if (held) focusCardAt(Math.max(at, 0), null, $('select-toggle'));
}

function bulkClear() {
  clearSelection();
  refreshSelectionBar();
}

/** Wires the mode chips and the bulk bar. */
export function wireModes() {
  $('trash-toggle').addEventListener('click', () => {
    toggleTrashMode();
  });
  $('select-toggle').addEventListener('click', toggleSelectMode);
  $('empty-trash').addEventListener('click', () => {
    emptyTrash();
  });
  $('bulk-favorite').addEventListener('click', () => {
    bulkFavorite();
  });
  $('bulk-tag').addEventListener('click', () => {
    bulkTag();
  });
  $('bulk-export-png').addEventListener('click', () => {
    bulkExport('png');
  });
  $('bulk-export-text').addEventListener('click', () => {
    bulkExport('text');
  });
  $('bulk-export-pdf').addEventListener('click', () => {
    bulkExport('pdf');
  });
  $('bulk-delete').addEventListener('click', () => {
    bulkDelete();
  });
  $('bulk-clear').addEventListener('click', bulkClear);
}

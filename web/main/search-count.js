// How many captures a search or a filter found, said where a screen reader
// reads it (the page's hidden status line): the grid shows the cards, not their
// number.

import { translate } from '../shared/index.js';
import { loadedRows, trashMode } from './page.js';
import { PAGE_SIZE } from './paging.js';

/** The sentence for `n` rows listed; a full first page means there may be more. */
export function searchCountText(n) {
  if (n <= 0) return translate('search.none');
  if (n >= PAGE_SIZE) return translate('search.foundMore', { n: PAGE_SIZE });
  return translate('search.found', { n });
}

// What was said last, for which query: the same answer to the same query is
// not said twice in a row (a listing asked again while nothing was typed).
let told = null;

/** Says the count of the listing just made, when the search box asked for it. */
export function tellSearchCount() {
  const line = document.getElementById('search-count');
  const q = document.getElementById('q');
  if (!line || !q) return;
  const query = q.value.trim();
  if (query === '') {
    told = null;
    line.textContent = '';
    return;
  }
  const text = searchCountText(loadedRows.length);
  if (told !== null && told.query === query && told.text === text) return;
  told = { query, text };
  line.textContent = text;
}

/**
 * Says the count of the listing just made for a filter chip, a date, or going
 * into or out of the trash: each time, as the user asked for it each time.
 */
export function tellListingCount() {
  const line = document.getElementById('search-count');
  if (!line) return;
  const q = document.getElementById('q');
  const text = trashMode && loadedRows.length === 0 ? translate('empty.trash') : searchCountText(loadedRows.length);
  told = { query: q ? q.value.trim() : '', text };
  // Set even when the sentence is the one already there: the line is read when it changes.
  line.textContent = text;
}

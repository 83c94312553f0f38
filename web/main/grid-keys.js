// The grid and the chips as assistive technology and the keyboard meet them.
//
// The grid is a listbox of options (one per card), multi-selectable in the
// selection mode, where each option says whether it is selected: a list of
// pictures the user moves through and picks from, not a table with columns
// that mean something, so the listbox fits better than a grid pattern. It is
// one Tab stop: the card last moved to (the first one at first) takes Tab,
// the arrow keys, Home and End move within it. In the trash a card opens
// nothing and holds two real buttons (Restore, Delete permanently): there the
// grid is a plain list of items whose buttons a screen reader reaches, and
// only the current card's buttons take Tab.
//
// The cards and chips are built elsewhere with their classes (selected,
// active); their states here follow those classes, whenever they change.

import { placeLaterCards } from './page.js';

const $ = (id) => document.getElementById(id);

// The chips whose active mark is a pressed state.
const TOGGLES = '#filters .chip, #trash-toggle, #select-toggle';

let current = null;

function cardsOf(grid) {
  return [...grid.querySelectorAll(':scope > .card')];
}

function markCard(card, { trash, select, tabStop }) {
  if (trash) {
    card.setAttribute('role', 'listitem');
    card.removeAttribute('aria-selected');
  } else {
    card.setAttribute('role', 'option');
    if (select) card.setAttribute('aria-selected', String(card.classList.contains('selected')));
    else card.removeAttribute('aria-selected');
  }
  const tab = tabStop ? 0 : -1;
  if (card.tabIndex !== tab) card.tabIndex = tab;
  for (const button of card.querySelectorAll('button')) {
    if (button.tabIndex !== tab) button.tabIndex = tab;
  }
}

/** Sets roles, states and the one Tab stop of the grid from what it shows now. */
export function markGrid() {
  const grid = $('grid');
  if (!grid) return;
  const trash = document.body.classList.contains('trash-mode');
  const select = document.body.classList.contains('select-mode');
  grid.setAttribute('role', trash ? 'list' : 'listbox');
  if (!trash && select) grid.setAttribute('aria-multiselectable', 'true');
  else grid.removeAttribute('aria-multiselectable');
  const cards = cardsOf(grid);
  const active = document.activeElement instanceof Element ? document.activeElement.closest('#grid > .card') : null;
  if (active) current = active;
  if (!current || !current.isConnected || current.parentElement !== grid) current = cards[0] ?? null;
  for (const card of cards) markCard(card, { trash, select, tabStop: card === current });
}

function markToggles() {
  for (const chip of document.querySelectorAll(TOGGLES)) {
    const on = String(chip.classList.contains('active'));
    if (chip.getAttribute('aria-pressed') !== on) chip.setAttribute('aria-pressed', on);
  }
}

function moveTo(card) {
  if (!card) return;
  current = card;
  markGrid();
  card.focus();
}

/** Watches the grid, the chips and the modes; wires Home, End and Space on the cards. */
export function wireGridSemantics() {
  const grid = $('grid');
  if (!grid) return;
  markGrid();
  markToggles();
  // The cards coming and going and their classes (selected), and the body's
  // classes (the modes).
  new MutationObserver(markGrid).observe(grid, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ['class'],
  });
  new MutationObserver(markGrid).observe(document.body, { attributes: true, attributeFilter: ['class'] });
  const chipRows = [$('filters'), document.querySelector('.mode-actions')].filter(Boolean);
  for (const row of chipRows) {
    new MutationObserver(markToggles).observe(row, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['class'],
    });
  }

  grid.addEventListener('focusin', (ev) => {
    const card = ev.target instanceof Element ? ev.target.closest('#grid > .card') : null;
    if (card && card !== current) {
      current = card;
      markGrid();
    }
  });
  grid.addEventListener('keydown', (ev) => {
    const target = ev.target instanceof Element ? ev.target : null;
    const card = target ? target.closest('#grid > .card') : null;
    if (!card || target !== card || ev.altKey || ev.ctrlKey || ev.metaKey) return;
    if (document.getElementById('viewer') && !document.getElementById('viewer').hidden) return;
    if (ev.key === 'Home' || ev.key === 'End') {
      placeLaterCards();
      const cards = cardsOf(grid);
      ev.preventDefault();
      moveTo(ev.key === 'Home' ? cards[0] : cards[cards.length - 1]);
    } else if (ev.key === ' ' && document.body.classList.contains('select-mode')) {
      // Space picks an option, as in every list with several choices.
      ev.preventDefault();
      card.click();
    }
  });
}

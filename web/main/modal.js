// Keyboard focus stays inside the topmost layer that covers the page (the PIN
// lock, the viewer, the annotation editor): every other child of the body is
// inert while it is open, so Tab cannot leave it and Enter or Space cannot
// press a control behind it. The lock lies over everything else whenever it is
// shown; of the other layers the one opened last is on top.

const LOCK_ID = 'app-lock';

// Held layers, in the order they were opened, each with the element that had
// the focus before it.
const held = [];

// The notices stay outside every hold: an inert element is not announced.
function alwaysFree(el) {
  return el.id === 'toast' || el.id === 'annotate-notices';
}

function topmost() {
  const lock = held.find((h) => h.layer.id === LOCK_ID);
  return lock ?? held.at(-1) ?? null;
}

function apply() {
  const top = topmost();
  for (const el of document.body.children) {
    const free = top === null || el === top.layer || el.contains(top.layer) || alwaysFree(el);
    el.inert = !free;
  }
}

/** Makes `layer` (a child of the body) the place of the keyboard focus until it is released. */
export function holdFocus(layer) {
  if (!layer || held.some((h) => h.layer === layer)) return;
  const active = document.activeElement;
  held.push({ layer, returnTo: active instanceof HTMLElement && active !== document.body ? active : null });
  apply();
  const top = topmost();
  if (top && top.layer === layer && !layer.contains(document.activeElement)) {
    if (layer.tabIndex < 0 && !layer.hasAttribute('tabindex')) layer.tabIndex = -1;
    layer.focus({ preventScroll: true });
  }
}

/**
 * Ends the hold of `layer`. The focus goes back to where it was before the layer
 * took it: that element, or `fallback()` when it is gone (a card built anew).
 */
export function releaseFocus(layer, fallback = null) {
  const i = held.findIndex((h) => h.layer === layer);
  if (i < 0) return;
  const [{ returnTo }] = held.splice(i, 1);
  apply();
  const top = topmost();
  if (top && top.layer.contains(document.activeElement)) return;
  const target = returnTo && returnTo.isConnected ? returnTo : fallback ? fallback() : null;
  if (target && !target.closest('[inert]')) target.focus({ preventScroll: true });
  else if (top) top.layer.focus({ preventScroll: true });
}

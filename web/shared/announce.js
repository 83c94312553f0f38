// Outcomes a sighted user reads in a notice, a status line or a count, made
// heard. The pages mark such places as live regions (aria-live, or the
// status and alert roles); the engine the pages ship in raises nothing a
// screen reader speaks when one changes, so every change of a shown region
// is also handed to the desktop shell, which reads it out. Without that
// shell (a plain browser) this does nothing and the regions speak for
// themselves.

const REGION = '[aria-live]:not([aria-live="off"]), [role="status"], [role="alert"]';
// A notice is a line or two: the shell cuts anything longer as well.
const MAX_TEXT = 600;

function shellHandler() {
  const handlers = window.webkit && window.webkit.messageHandlers;
  return (handlers && handlers.velmoraAnnounce) || null;
}

/** Reads `text` out now, through the shell; nothing without one. */
export function announce(text) {
  const handler = shellHandler();
  const line = String(text ?? '')
    .replace(/\s+/g, ' ')
    .trim()
    .slice(0, MAX_TEXT);
  if (handler && line !== '') handler.postMessage(line);
}

/**
 * Names the page's window for a screen reader with `text` (a page whose document
 * title stays in one language; the shell names the others by their titles).
 * Nothing without the shell.
 */
export function nameWindow(text) {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.velmoraWindowName;
  const name = String(text ?? '').trim();
  if (handler && name !== '') handler.postMessage(name);
}

function regionOf(node) {
  const el = node instanceof Element ? node : node.parentElement;
  return el ? el.closest(REGION) : null;
}

function isShown(el) {
  return el.isConnected && !el.closest('[hidden], [aria-hidden="true"], [inert]');
}

function textOf(node) {
  return node instanceof Element ? (node.innerText ?? node.textContent ?? '') : (node.textContent ?? '');
}

/**
 * What one batch of changes says: for each region, the text that was added to it
 * (a notice stacked on others), else its whole text (a region shown again, or text
 * changed in place). A region says a thing once per batch.
 */
export function spokenText(mutations) {
  const added = new Map();
  const changed = new Set();
  for (const m of mutations) {
    if (m.type === 'childList') {
      for (const node of m.addedNodes) {
        const region = regionOf(node) ?? (node instanceof Element ? node.querySelector(REGION) : null);
        if (!region) continue;
        // The region itself arrived: all of it is new.
        if (region === node || node.contains?.(region)) changed.add(region);
        else added.set(region, [...(added.get(region) ?? []), textOf(node)]);
      }
    } else {
      const region = regionOf(m.target);
      if (region) changed.add(region);
    }
  }
  const lines = [];
  const regions = new Set([...added.keys(), ...changed]);
  for (const region of regions) {
    if (!isShown(region)) continue;
    const text = added.has(region) && !changed.has(region) ? added.get(region).join(' ') : textOf(region);
    const line = text.replace(/\s+/g, ' ').trim();
    if (line !== '' && !lines.includes(line)) lines.push(line);
  }
  return lines.join(' ');
}

/** From now on every change of a shown live region of the page is read out. */
export function announceLiveRegions(root = document.body) {
  if (!root || !shellHandler()) return;
  const observer = new MutationObserver((mutations) => {
    const text = spokenText(mutations);
    if (text !== '') announce(text);
  });
  observer.observe(root, {
    subtree: true,
    childList: true,
    characterData: true,
    attributes: true,
    attributeFilter: ['hidden'],
  });
}

// The names a page's controls and regions carry, in whichever language.
const NAMED =
  '[data-i18n], [data-i18n-aria], [data-i18n-title], [aria-label], [aria-labelledby], button, input, select, [role]';
// Fields the engine builds of inner parts (a date's month, day and year): made anew,
// the field leaves its parts behind without a place in the tree, and the reader
// falls silent on them. They keep their objects, and the names they had.
const BUILT_OF_PARTS =
  'input[type="date"], input[type="time"], input[type="datetime-local"], input[type="month"], input[type="week"], input[type="number"]';
// The look of an element never depends on this role: it stands for one turn only.
const PASSING_ROLE = 'group';

/**
 * After a switch of the page's language, its controls and regions are made anew
 * in the accessibility tree. The engine raises no name change when a text or a
 * label changes, and a screen reader keeps the names it has read until it is told
 * of one (after a switch it would go on saying the old language's names); a
 * changed role makes the engine build the element's accessible object anew, whose
 * name is read afresh. The element with the focus and those around it are left as
 * they are, so the reader keeps its place (it reads that one again when the focus
 * moves back to it).
 */
export function renewNamesAfterLanguageSwitch(root = document.documentElement) {
  if (!root || !shellHandler()) return;
  let timer = null;
  let language = root.getAttribute('lang');
  const renew = () => {
    timer = null;
    if (document.visibilityState === 'hidden') {
      document.addEventListener('visibilitychange', renew, { once: true });
      return;
    }
    const active = document.activeElement;
    const keep = (el) => active && active !== document.body && el.contains(active);
    const changed = [];
    for (const el of document.body.querySelectorAll(NAMED)) {
      if (keep(el) || el.matches(BUILT_OF_PARTS) || el.closest('[hidden], [aria-hidden="true"]')) continue;
      changed.push([el, el.getAttribute('role')]);
      el.setAttribute('role', PASSING_ROLE);
    }
    setTimeout(() => {
      for (const [el, role] of changed) {
        if (role === null) el.removeAttribute('role');
        else el.setAttribute('role', role);
      }
    }, 0);
  };
  new MutationObserver(() => {
    const now = root.getAttribute('lang');
    if (now === language) return;
    language = now;
    // The page translates itself in the same turn as the switch: the names are
    // renewed once that is done.
    if (timer === null) timer = setTimeout(renew, 0);
  }).observe(root, { attributes: true, attributeFilter: ['lang'] });
}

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

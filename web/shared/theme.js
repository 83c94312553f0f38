// The theme: the root element's data-theme, "light" or "dark" (the style
// sheets treat a missing attribute as dark). The back end stores it and
// broadcasts every change; each page only applies what it is told.
import { invoke, listen } from './shell-core.js';

export function applyTheme(name) {
  document.documentElement.setAttribute('data-theme', name === 'light' ? 'light' : 'dark');
}

// Applies the stored theme (dark when it cannot be read), then follows every
// later change. The subscription starts only after the first answer, so the
// first answer never overwrites a newer broadcast. `stored`, when given, is a
// promise of the stored theme that the page asked for already (with other
// things, in one answer); otherwise the theme is asked for here.
export async function initTheme(stored) {
  // Without the blur behind them, the translucent bars would let the text
  // they cover show through: the style sheets make them opaque then.
  if (window.__velmoraShell?.backdropBlur === false) document.documentElement.dataset.backdrop = 'none';
  try {
    applyTheme(await (stored ?? invoke('get_theme', {})));
  } catch {
    applyTheme('dark');
  }
  try {
    await listen('velmora://theme-changed', (event) => applyTheme(event.payload));
  } catch {
    // Without events the page keeps the theme it has.
  }
}

// Asks the back end for the other theme; the broadcast that follows applies
// it on every page, this one included. A refusal changes nothing.
export async function toggleTheme() {
  const current = document.documentElement.getAttribute('data-theme') === 'light' ? 'light' : 'dark';
  try {
    await invoke('set_theme', { theme: current === 'light' ? 'dark' : 'light' });
  } catch {
    // The theme stays as it was.
  }
}

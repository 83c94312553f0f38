// Escape closes a side window (settings, help) as its frame's close button
// does: the program hides it. A key a control or an open dialog of the page
// uses itself (a PIN dialog, a field's own Escape) stays with that control.
import { getCurrentWindow } from '../shell/window.js';

export function closeOnEscape() {
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || event.defaultPrevented) return;
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (document.querySelector('dialog[open]')) return;
    event.preventDefault();
    getCurrentWindow()
      .close()
      .catch(() => {});
  });
}

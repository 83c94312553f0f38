// Region-selection overlay: one copy of this page runs in each monitor's
// overlay window. A drag on the dim layer selects a rectangle; its release
// sends the rectangle in physical pixels of this monitor, a too small one (or
// Escape) cancels the whole region capture on every monitor. Without a
// pointer the arrow keys move a rectangle, Shift with them sizes it, and
// Enter captures it.
import {
  announce,
  api,
  applyTranslations,
  emit,
  initLanguage,
  initTheme,
  listen,
  nameWindow,
  setLanguage,
  translate,
} from '../shared/index.js';
import { getCurrentWindow } from '../shell/window.js';
import { monitorIndexFromLabel, physicalRect, cssRect, startingRect, keyedRect } from './geometry.js';

// Smallest selection, in physical pixels, that counts as a region.
const MIN_SIDE = 4;
// The size label sits this far above the box.
const LABEL_OFFSET = 24;

const dim = document.getElementById('dim');
const ARROWS = { ArrowLeft: 1, ArrowRight: 1, ArrowUp: 1, ArrowDown: 1 };
const sel = document.getElementById('sel');
const sizeLabel = document.getElementById('size');

let monitor = 0;
let dragging = false;
let startX = 0;
let startY = 0;
// The rectangle the keyboard selects, in CSS pixels; null until an arrow key.
let keyed = null;

function ratio() {
  return window.devicePixelRatio || 1;
}

function draw(x1, y1) {
  const r = cssRect(startX, startY, x1, y1);
  sel.style.left = `${r.x}px`;
  sel.style.top = `${r.y}px`;
  sel.style.width = `${r.w}px`;
  sel.style.height = `${r.h}px`;
  const dpr = ratio();
  sizeLabel.style.left = `${r.x}px`;
  sizeLabel.style.top = `${Math.max(0, r.y - LABEL_OFFSET)}px`;
  sizeLabel.textContent = `${Math.round(r.w * dpr)} × ${Math.round(r.h * dpr)}`;
  sel.hidden = false;
  sizeLabel.hidden = false;
}

// The windows are hidden and shown again without a reload, so every attempt
// must end with a clean page: no box, no label, not dragging. Otherwise the
// last box would greet the user at the next showing (and swallow presses
// inside it), or a drag cut short by Escape would still be running.
function reset() {
  dragging = false;
  keyed = null;
  sel.hidden = true;
  sizeLabel.hidden = true;
}

async function cancel() {
  try {
    await api.cancelRegionCapture();
  } catch {
    // Nothing more to do: the back end hides the windows, or it cannot.
  }
}

async function release(x1, y1) {
  if (!dragging) return;
  await send(physicalRect(cssRect(startX, startY, x1, y1), ratio()));
}

async function send(rect) {
  reset();
  if (rect.w < MIN_SIDE || rect.h < MIN_SIDE) {
    await cancel();
    return;
  }
  try {
    await api.captureRegion(monitor, rect.x, rect.y, rect.w, rect.h);
  } catch (err) {
    console.error('capture_region failed', String(err));
    // Refused for an excluded application: the library window says so, instead of
    // the selection just vanishing.
    if (String(err) === EXCLUDED_APP_REFUSAL) emit('velmora://capture-refused', { reason: 'excluded' }).catch(() => {});
    await cancel();
  }
}

// The back end's refusal of a capture whose application the settings exclude.
const EXCLUDED_APP_REFUSAL = '除外アプリのため保存しませんでした';

function windowLabel() {
  try {
    return getCurrentWindow().label ?? '';
  } catch {
    return '';
  }
}

initTheme();
// The document title stays as it is; the window is named in the page's language.
const nameThisWindow = () => nameWindow(translate('overlay.windowName'));
initLanguage(() => api.getLanguage()).then(nameThisWindow);
listen('velmora://language-changed', async (event) => {
  if (await setLanguage(event.payload)) {
    applyTranslations();
    nameThisWindow();
  }
});
monitor = monitorIndexFromLabel(windowLabel());

dim.addEventListener('mousedown', (e) => {
  keyed = null;
  dragging = true;
  startX = e.clientX;
  startY = e.clientY;
  draw(startX, startY);
});
document.addEventListener('mousemove', (e) => {
  if (dragging) draw(e.clientX, e.clientY);
});
document.addEventListener('mouseup', (e) => {
  release(e.clientX, e.clientY);
});
document.addEventListener('keydown', (e) => {
  if (e.key === 'Escape') {
    e.preventDefault();
    reset();
    cancel();
    return;
  }
  if (dragging || e.altKey || e.ctrlKey || e.metaKey) return;
  if (e.key === 'Enter') {
    if (!keyed) return;
    e.preventDefault();
    send(physicalRect(keyed, ratio()));
    return;
  }
  const view = [window.innerWidth, window.innerHeight];
  const next = keyed ? keyedRect(keyed, e.key, e.shiftKey, ...view) : null;
  if (!next && !(e.key in ARROWS)) return;
  e.preventDefault();
  keyed = next ?? startingRect(...view);
  startX = keyed.x;
  startY = keyed.y;
  draw(keyed.x + keyed.w, keyed.y + keyed.h);
  announce(sizeLabel.textContent);
});
// A right-button drag selects as well; the web view's own context menu would
// pop up over the selection at its release.
document.addEventListener('contextmenu', (e) => e.preventDefault());

// The keyboard's place is the selection layer, which reads the hint as its
// name whenever the overlay comes up.
window.addEventListener('focus', () => dim.focus({ preventScroll: true }));
window.focus();
dim.focus({ preventScroll: true });

// Pure geometry of the overlay: kept apart from the page script so the
// rounding rules read in one place.

// The monitor index is the text after the first "-" of the window label, up
// to the next "-" ("0" when that is empty or the label has none), read from
// its leading decimal digits. The shell names the windows "overlay-0",
// "overlay-1", ...; a piece without leading digits also reads as 0.
export function monitorIndexFromLabel(label) {
  const text = String(label ?? '');
  const dash = text.indexOf('-');
  const piece = dash < 0 ? '' : text.slice(dash + 1).split('-')[0];
  const digits = /^[0-9]+/.exec(piece);
  return digits ? Number.parseInt(digits[0], 10) : 0;
}

// Rectangle spanned by two points, in CSS pixels; either corner may come first.
export function cssRect(x0, y0, x1, y1) {
  return {
    x: Math.min(x0, x1),
    y: Math.min(y0, y1),
    w: Math.abs(x1 - x0),
    h: Math.abs(y1 - y0),
  };
}

// Physical pixels relative to the monitor: each value times the device pixel
// ratio, rounded on its own to the nearest integer with halves towards
// positive infinity (12.5 -> 13, -2.5 -> -2), which is what Math.round does.
export function physicalRect(rect, dpr) {
  const r = dpr || 1;
  return {
    x: Math.round(rect.x * r),
    y: Math.round(rect.y * r),
    w: Math.round(rect.w * r),
    h: Math.round(rect.h * r),
  };
}

// How far one arrow key moves or sizes the keyboard's rectangle, in CSS pixels.
export const KEY_STEP = 10;

// The rectangle the keyboard starts from: a third of the view each way, centred.
export function startingRect(width, height) {
  const w = Math.max(1, Math.round(width / 3));
  const h = Math.max(1, Math.round(height / 3));
  return { x: Math.round((width - w) / 2), y: Math.round((height - h) / 2), w, h };
}

const DIRECTIONS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// The rectangle after one arrow key: moved, or with Shift sized from its
// top-left corner (never below one step); it stays inside the view of
// `width` × `height`. Null for a key that is no arrow.
export function keyedRect(rect, key, shift, width, height, step = KEY_STEP) {
  const d = DIRECTIONS[key];
  if (!d) return null;
  let { x, y, w, h } = rect;
  if (shift) {
    w = Math.min(Math.max(step, w + d[0] * step), Math.max(step, width - x));
    h = Math.min(Math.max(step, h + d[1] * step), Math.max(step, height - y));
  } else {
    x = Math.min(Math.max(0, x + d[0] * step), Math.max(0, width - w));
    y = Math.min(Math.max(0, y + d[1] * step), Math.max(0, height - h));
  }
  return { x, y, w, h };
}

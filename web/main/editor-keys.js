// The annotation editor's shape placed from the keyboard, as pure geometry in
// canvas pixels: where it starts, and where one arrow key takes it. Kept
// apart from the editor so the rules read in one place.

const DIRECTIONS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

export function isArrowKey(key) {
  return Object.hasOwn(DIRECTIONS, key);
}

/**
 * The shape the first key places: from a third of the canvas to two thirds each
 * way (an arrow pointing down and right, a box a third of the picture in its
 * middle, the text's corner at the start point).
 */
export function startingShape(width, height) {
  return {
    x0: Math.round(width / 3),
    y0: Math.round(height / 3),
    x1: Math.round((2 * width) / 3),
    y1: Math.round((2 * height) / 3),
  };
}

const clamp = (v, lo, hi) => Math.min(Math.max(v, lo), hi);

/**
 * The shape after one arrow key, inside a canvas of `width` × `height`: the
 * whole shape moved by `step` (stopping at the canvas edge), or with `resize`
 * only its end point, which may cross the start (an arrow then points the other
 * way). Null for a key that is no arrow.
 */
export function keyedShape(shape, key, resize, width, height, step) {
  const d = DIRECTIONS[key];
  if (!d) return null;
  const { x0, y0, x1, y1 } = shape;
  if (resize) {
    return { x0, y0, x1: clamp(x1 + d[0] * step, 0, width), y1: clamp(y1 + d[1] * step, 0, height) };
  }
  const dx = clamp(d[0] * step, -Math.min(x0, x1), width - Math.max(x0, x1));
  const dy = clamp(d[1] * step, -Math.min(y0, y1), height - Math.max(y0, y1));
  return { x0: x0 + dx, y0: y0 + dy, x1: x1 + dx, y1: y1 + dy };
}

/** A box as the user reads it: its top-left corner and its size, in whole pixels. */
export function boxOf(shape) {
  return {
    x: Math.round(Math.min(shape.x0, shape.x1)),
    y: Math.round(Math.min(shape.y0, shape.y1)),
    w: Math.round(Math.abs(shape.x1 - shape.x0)),
    h: Math.round(Math.abs(shape.y1 - shape.y0)),
  };
}

/**
 * A text's corner after one arrow key: moved by `step` inside the canvas, the
 * end point along with it (kept inside too), so a shape of another tool chosen
 * next stands where the text would have.
 */
export function keyedPoint(shape, key, width, height, step) {
  const d = DIRECTIONS[key];
  if (!d) return null;
  const x0 = clamp(shape.x0 + d[0] * step, 0, width);
  const y0 = clamp(shape.y0 + d[1] * step, 0, height);
  return {
    x0,
    y0,
    x1: clamp(shape.x1 + x0 - shape.x0, 0, width),
    y1: clamp(shape.y1 + y0 - shape.y0, 0, height),
  };
}

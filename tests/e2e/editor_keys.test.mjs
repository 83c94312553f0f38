// The annotation editor's keyboard shape as pure geometry, outside the
// browser: where the first key puts it, and every arrow after it at the
// canvas edges, where a pointer never takes it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { boxOf, keyedPoint, keyedShape, startingShape } from '../../web/main/editor-keys.js';

const W = 300;
const H = 150;

test('the first key places a shape from a third of the canvas to two thirds', () => {
  assert.deepEqual(startingShape(1920, 1080), { x0: 640, y0: 360, x1: 1280, y1: 720 });
  assert.deepEqual(startingShape(100, 50), { x0: 33, y0: 17, x1: 67, y1: 33 });
  assert.deepEqual(startingShape(1, 1), { x0: 0, y0: 0, x1: 1, y1: 1 });
});

test('an arrow moves the whole shape, and stops it at the edge of the canvas', () => {
  const shape = { x0: 20, y0: 10, x1: 120, y1: 60 };
  const cases = [
    ['ArrowRight', 10, { x0: 30, y0: 10, x1: 130, y1: 60 }],
    ['ArrowLeft', 10, { x0: 10, y0: 10, x1: 110, y1: 60 }],
    ['ArrowLeft', 50, { x0: 0, y0: 10, x1: 100, y1: 60 }],
    ['ArrowUp', 50, { x0: 20, y0: 0, x1: 120, y1: 50 }],
    ['ArrowDown', 500, { x0: 20, y0: 100, x1: 120, y1: 150 }],
    ['ArrowRight', 500, { x0: 200, y0: 10, x1: 300, y1: 60 }],
  ];
  for (const [key, step, want] of cases) assert.deepEqual(keyedShape(shape, key, false, W, H, step), want, key);
  // A shape drawn from its end back to its start is held by its outer edge as well.
  const back = { x0: 120, y0: 60, x1: 20, y1: 10 };
  assert.deepEqual(keyedShape(back, 'ArrowLeft', false, W, H, 50), { x0: 100, y0: 60, x1: 0, y1: 10 });
});

test('with Shift an arrow moves the end point only, across the start and up to the edge', () => {
  const shape = { x0: 100, y0: 50, x1: 110, y1: 60 };
  const cases = [
    ['ArrowRight', 10, { x0: 100, y0: 50, x1: 120, y1: 60 }],
    ['ArrowLeft', 30, { x0: 100, y0: 50, x1: 80, y1: 60 }],
    ['ArrowUp', 100, { x0: 100, y0: 50, x1: 110, y1: 0 }],
    ['ArrowDown', 100, { x0: 100, y0: 50, x1: 110, y1: 150 }],
  ];
  for (const [key, step, want] of cases) assert.deepEqual(keyedShape(shape, key, true, W, H, step), want, key);
  assert.deepEqual(boxOf({ x0: 100, y0: 50, x1: 80.4, y1: 60 }), { x: 80, y: 50, w: 20, h: 10 });
});

test("a text's corner moves alone to the very edge; the end point follows inside", () => {
  const shape = { x0: 100, y0: 50, x1: 200, y1: 100 };
  const cases = [
    ['ArrowRight', 10, { x0: 110, y0: 50, x1: 210, y1: 100 }],
    ['ArrowRight', 250, { x0: 300, y0: 50, x1: 300, y1: 100 }],
    ['ArrowUp', 80, { x0: 100, y0: 0, x1: 200, y1: 50 }],
  ];
  for (const [key, step, want] of cases) assert.deepEqual(keyedPoint(shape, key, W, H, step), want, key);
});

test('keys that are no arrow move nothing', () => {
  const shape = { x0: 1, y0: 2, x1: 3, y1: 4 };
  for (const key of ['Enter', 'a', 'Home', '']) {
    assert.equal(keyedShape(shape, key, false, W, H, 10), null, key);
    assert.equal(keyedPoint(shape, key, W, H, 10), null, key);
  }
});

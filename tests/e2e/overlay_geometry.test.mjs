// The overlay's pure geometry, outside the browser: the monitor index of a
// window label and the rounding to physical pixels, including the cases a
// mouse cannot produce (negative halves, labels the shell never gives).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { cssRect, keyedRect, monitorIndexFromLabel, physicalRect, startingRect } from '../../web/overlay/geometry.js';

test('monitor index from the window label', () => {
  const cases = [
    ['overlay-0', 0],
    ['overlay-1', 1],
    ['overlay-7', 7],
    ['overlay-12', 12],
    ['overlay-007', 7],
    ['overlay-2-extra', 2],
    ['overlay-3abc', 3],
    ['overlay-', 0],
    ['overlay', 0],
    ['', 0],
    ['overlay-abc', 0],
    ['overlay--4', 0],
    ['main', 0],
    [undefined, 0],
  ];
  for (const [label, want] of cases) assert.equal(monitorIndexFromLabel(label), want, JSON.stringify(label));
});

test('each value is rounded on its own, halves towards positive infinity', () => {
  const cases = [
    [{ x: 10, y: 10, w: 100, h: 50 }, 1.25, { x: 13, y: 13, w: 125, h: 63 }],
    [{ x: -2, y: -1, w: 3, h: 3 }, 1.25, { x: -2, y: -1, w: 4, h: 4 }],
    [{ x: -5, y: 5, w: 3, h: 2 }, 0.5, { x: -2, y: 3, w: 2, h: 1 }],
    [{ x: 3, y: 3, w: 3, h: 3 }, 1.5, { x: 5, y: 5, w: 5, h: 5 }],
    [{ x: 7, y: 8, w: 9, h: 10 }, undefined, { x: 7, y: 8, w: 9, h: 10 }],
    [{ x: 7, y: 8, w: 9, h: 10 }, 0, { x: 7, y: 8, w: 9, h: 10 }],
  ];
  for (const [rect, dpr, want] of cases)
    assert.deepEqual(physicalRect(rect, dpr), want, `${JSON.stringify(rect)} at ${dpr}`);
});

test('the rectangle of two corners is the same whichever comes first', () => {
  const want = { x: 10, y: 20, w: 90, h: 40 };
  for (const [a, b] of [
    [
      [10, 20],
      [100, 60],
    ],
    [
      [100, 60],
      [10, 20],
    ],
    [
      [10, 60],
      [100, 20],
    ],
    [
      [100, 20],
      [10, 60],
    ],
  ]) {
    assert.deepEqual(cssRect(...a, ...b), want);
  }
});

test("the keyboard's rectangle starts centred and moves and sizes by steps inside the view", () => {
  assert.deepEqual(startingRect(1920, 1080), { x: 640, y: 360, w: 640, h: 360 });
  assert.deepEqual(startingRect(2, 2), { x: 1, y: 1, w: 1, h: 1 });
  const r = { x: 100, y: 100, w: 200, h: 100 };
  const cases = [
    ['ArrowRight', false, r, { x: 110, y: 100, w: 200, h: 100 }],
    ['ArrowLeft', false, r, { x: 90, y: 100, w: 200, h: 100 }],
    ['ArrowUp', false, r, { x: 100, y: 90, w: 200, h: 100 }],
    ['ArrowDown', false, r, { x: 100, y: 110, w: 200, h: 100 }],
    ['ArrowRight', true, r, { x: 100, y: 100, w: 210, h: 100 }],
    ['ArrowLeft', true, r, { x: 100, y: 100, w: 190, h: 100 }],
    ['ArrowDown', true, r, { x: 100, y: 100, w: 200, h: 110 }],
    ['ArrowUp', true, r, { x: 100, y: 100, w: 200, h: 90 }],
    // Held at the edges of the view, and never smaller than a step.
    ['ArrowLeft', false, { x: 4, y: 0, w: 50, h: 50 }, { x: 0, y: 0, w: 50, h: 50 }],
    ['ArrowUp', false, { x: 4, y: 0, w: 50, h: 50 }, { x: 4, y: 0, w: 50, h: 50 }],
    ['ArrowRight', false, { x: 945, y: 0, w: 50, h: 50 }, { x: 950, y: 0, w: 50, h: 50 }],
    ['ArrowDown', false, { x: 0, y: 495, w: 50, h: 50 }, { x: 0, y: 500, w: 50, h: 50 }],
    ['ArrowRight', true, { x: 900, y: 0, w: 95, h: 50 }, { x: 900, y: 0, w: 100, h: 50 }],
    ['ArrowDown', true, { x: 0, y: 500, w: 50, h: 45 }, { x: 0, y: 500, w: 50, h: 50 }],
    ['ArrowLeft', true, { x: 0, y: 0, w: 10, h: 50 }, { x: 0, y: 0, w: 10, h: 50 }],
    ['ArrowUp', true, { x: 0, y: 0, w: 50, h: 12 }, { x: 0, y: 0, w: 50, h: 10 }],
  ];
  for (const [key, shift, from, want] of cases)
    assert.deepEqual(
      keyedRect(from, key, shift, 1000, 550),
      want,
      `${shift ? 'Shift+' : ''}${key} ${JSON.stringify(from)}`,
    );
  assert.equal(keyedRect(r, 'Enter', false, 1000, 550), null);
  assert.equal(keyedRect(r, 'a', true, 1000, 550), null);
});

// The overlay's pure geometry, outside the browser: the monitor index of a
// window label and the rounding to physical pixels, including the cases a
// mouse cannot produce (negative halves, labels the shell never gives).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { cssRect, monitorIndexFromLabel, physicalRect } from '../../web/overlay/geometry.js';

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

// The recognition of the capture the user has before them is read out when it
// finishes: the one open in the viewer, or, with the viewer closed, the one
// just captured. Results of every other capture (an import's backlog, OCR run
// again for the failed ones) say nothing, or a long import would talk for
// minutes.

import { announce, api, translate } from '../shared/index.js';
import { ocrTextArrived, viewedCaptureId } from './viewer.js';

// The newest capture the user made here (not imported), until its result is told.
let fresh = null;

/** A capture was stored by the user's own hand: its result is to be told. */
export function captureMade(id) {
  const n = Number(id);
  if (Number.isInteger(n)) fresh = n;
}

/** The recognition of capture `id` finished (done or failed). */
export async function ocrFinished(id) {
  const n = Number(id !== null && typeof id === 'object' ? id.id : id);
  const viewed = viewedCaptureId();
  if (viewed !== null ? n !== viewed : n !== fresh) return;
  if (n === fresh) fresh = null;
  let value;
  try {
    value = await api.ocrText(n);
  } catch {
    return; // nothing sure to tell
  }
  const text = String(value ?? '').trim();
  ocrTextArrived(n, value);
  announce(translate(text === '' ? 'viewer.ocrNone' : 'viewer.ocrDone'));
}

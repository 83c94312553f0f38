// Stored images as URLs: the shell serves the files of the library's data
// folder under the pages' own origin (see convertFileSrc).
import { convertFileSrc } from './shell-core.js';

// Thumbnails handed over with a new capture ("velmora://capture-thumbnail"),
// by capture id: the new card shows its picture at once instead of reading
// the file it was just told of. Only the newest few are kept.
const handedThumbnails = new Map();
const HANDED_KEPT = 8;

// `replace: false` keeps a picture handed earlier for the same capture (the stored
// thumbnail wins over the quick picture its pending card showed).
export function keepHandedThumbnail(payload, { replace = true } = {}) {
  const id = Number(payload?.id);
  const url = payload?.thumbnail;
  if (!Number.isSafeInteger(id) || typeof url !== 'string' || !url.startsWith('data:image/webp;base64,')) return;
  if (!replace && handedThumbnails.has(id)) return;
  handedThumbnails.delete(id);
  handedThumbnails.set(id, url);
  while (handedThumbnails.size > HANDED_KEPT) handedThumbnails.delete(handedThumbnails.keys().next().value);
}

export function imageUrl(capture) {
  return convertFileSrc(capture.abs_path, 'asset');
}

export function thumbUrl(capture) {
  return handedThumbnails.get(Number(capture.id)) ?? convertFileSrc(capture.thumb_abs, 'asset');
}

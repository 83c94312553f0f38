// Stored images as URLs: the shell serves the files of the library's data
// folder under the pages' own origin (see convertFileSrc).
import { convertFileSrc } from './shell-core.js';

export function imageUrl(capture) {
  return convertFileSrc(capture.abs_path, 'asset');
}

export function thumbUrl(capture) {
  return convertFileSrc(capture.thumb_abs, 'asset');
}

// The export of captures as the viewer and the bulk bar start it, and the notice
// that tells how it went: where the files are (and why the folder did not open,
// when it could not be shown), or that it failed and why.
import { api, translate, errorText } from '../shared/index.js';
import { showNotice } from './page.js';

// The back end's refusal of a text export in which no capture has text yet.
const NO_TEXT_REFUSAL = 'エクスポートできる OCR テキストがありません (OCR 待ちか文字なし)';

/** Exports `ids` as `format`; resolves true once the files are written. */
export async function exportWithNotice(ids, format) {
  let answer;
  try {
    answer = await api.exportCaptures(ids, format);
  } catch (e) {
    const reason = errorText(e);
    showNotice(
      reason === NO_TEXT_REFUSAL ? translate('toast.exportNoText') : translate('toast.exportFailed', { error: reason }),
    );
    return false;
  }
  if (answer && typeof answer === 'object') {
    showNotice(translate('toast.exportedNotOpened', { path: String(answer.folder), error: String(answer.open_error) }));
  } else {
    showNotice(translate('toast.exported', { path: String(answer) }));
  }
  return true;
}

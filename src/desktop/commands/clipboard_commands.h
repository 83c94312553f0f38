// Page commands that move images and text between the library and the
// system clipboard: a stored capture's image or recognised text onto it, an
// image the page produced (the annotation editor's canvas) onto it, and the
// image on the clipboard into the library as a capture of the application
// "clipboard".
//
// Thread contract: the commands run on the command thread inside the
// dispatcher. The database lock is held only while the database is read or
// written, never while files are read, images decoded or encoded, or the
// clipboard is used.
#pragma once

#include <cstdint>
#include <vector>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/captures.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// copy_capture, copy_ocr_text, copy_png, import_clipboard.
void register_clipboard_commands(CommandTable& table);

// The stored image of a capture, live or trashed, onto the clipboard.
// "capture not found: ID" for an unknown id; otherwise the database, file,
// decoder or clipboard error's text.
Status copy_capture(const ShellServices& app, AppState& state, int64_t id);

// The capture's recognised lines joined by line feeds, onto the clipboard
// as text, untrimmed. text::kNoOcrText (there is no OCR text) when that
// text is blank (no
// lines, blank lines only, or no such capture); otherwise the database or
// clipboard error's text.
Status copy_ocr_text(const ShellServices& app, AppState& state, int64_t id);

// An encoded image (any format the codec reads; the editor sends PNG) onto
// the clipboard as a bitmap. The decoder's or the clipboard's error text.
Status copy_png(const ShellServices& app, const std::vector<uint8_t>& png);

// Stores the clipboard's image as a capture: a known image answers its
// capture (brought back from the trash when it was there) without writing a
// file or queuing OCR; a new one gets its files and row, a thumbnail and an
// OCR job. Both announce velmora://captured. text::kNoClipboardImage (the
// clipboard holds no image) when the clipboard holds no readable image; the encoder's, store's or
// database's error text otherwise. Excluded applications do not apply.
Result<CaptureRow> import_clipboard(const ShellServices& app, AppState& state);

}  // namespace velmora

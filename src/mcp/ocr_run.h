// The synchronous text recognition of velmora-mcp. The server has no
// background worker: a tool that stores a capture or asks for its text runs
// the recognition inside the request and answers with the lines. The result
// is stored with the same transaction, normalisation and failure mark as the
// desktop program's OCR worker (library/ocr_store.h), so either program reads
// and searches what the other wrote. Nothing is broadcast.
//
// Thread contract: runs on the caller's thread and blocks it for the whole
// recognition. The database lock is taken for each statement or transaction
// and released while the engine works.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/db.h"
#include "library/ocr_store.h"
#include "library/result.h"
#include "platform/text_recognition.h"

namespace velmora::mcp {

// The language tags of the `ocr_langs` setting in their order (split at
// commas, pieces trimmed, empty ones dropped, duplicates kept); "ja-JP",
// "en-US" when the setting is missing, unreadable or yields no tag. Never
// empty; never fails.
std::vector<std::string> load_ocr_langs(SharedDatabase& db);

// Recognises the capture's stored image at `image_path` and stores the
// result: first the capture is reset to pending (committed at once, so
// another reader sees it pending while the engine works), then the image is
// recognised (small images enlarged twice, boxes scaled back), then lines,
// full-text row, an empty title and the done state are written in one
// transaction.
// Returns the engine's lines (texts as recognised, not normalised; boxes in
// pixels of the stored image) with the stored image's size. On failure the
// capture has been marked failed with the error's text, which is returned;
// should the mark itself fail, its error is returned instead. Only a failing
// reset returns without marking.
Result<RecognizedText> reocr_capture_now(SharedDatabase& db, int64_t capture_id, const std::string& image_path,
                                         const std::vector<std::string>& language_tags,
                                         TextRecognitionService& recognition);

// The second half of reocr_capture_now, for a recognition run elsewhere
// (the overlapped recognition of import_folder): stores the result, or marks
// the capture failed with its error, and returns as reocr_capture_now does.
Result<RecognizedText> store_recognition(SharedDatabase& db, int64_t capture_id, Result<RecognizedText> result);

}  // namespace velmora::mcp

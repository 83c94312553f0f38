/*
 * Runs text recognition inside a request and records its outcome: load_ocr_langs picks the
 * language tags, reocr_capture_now resets the capture to pending before recognising, and
 * store_recognition writes either the lines or a failure mark.
 */
#include "mcp/ocr_run.h"

#include "intake/ocr_worker.h"
#include "library/ocr_rerun.h"
#include "library/settings.h"

namespace velmora::mcp {

std::vector<std::string> load_ocr_langs(SharedDatabase& db) {
  auto value = db.with([](Database& conn) { return get_setting(conn, "ocr_langs"); });
  // Both the read and the setting must be present; a setting that parses to no tag falls through
  // to the default pair as well.
  if (value && *value) {
    std::vector<std::string> tags = parse_ocr_langs(**value);
    if (!tags.empty()) return tags;
  }
  return {"ja-JP", "en-US"};
}

Result<RecognizedText> reocr_capture_now(SharedDatabase& db, int64_t capture_id, const std::string& image_path,
                                         const std::vector<std::string>& language_tags,
                                         TextRecognitionService& recognition) {
  VELMORA_TRY(db.with([&](Database& conn) { return mark_ocr_pending(conn, capture_id); }));
  return store_recognition(db, capture_id, recognize_stored_image(image_path, language_tags, recognition));
}

Result<RecognizedText> store_recognition(SharedDatabase& db, int64_t capture_id, Result<RecognizedText> result) {
  // A recognition error becomes a failed Status, so it and a store error take the same path into
  // mark_ocr_failed below.
  Status stored = result ? db.with([&](Database& conn) { return store_ocr_result(conn, capture_id, *result); })
                         : Status(fail(result.error()));
  if (stored) return result;

  const Error error = stored.error();
  VELMORA_TRY(db.with([&](Database& conn) { return mark_ocr_failed(conn, capture_id, error.message); }));
  return fail(error);
}

}  // namespace velmora::mcp

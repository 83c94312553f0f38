/*
 * Two statements on the captures table for recognising captures again: one resets a single capture
 * to pending, the other lists each live pending or failed capture.
 */
#include "library/ocr_rerun.h"

namespace velmora {

Result<int64_t> mark_ocr_pending(Database& db, int64_t capture_id) {
  VELMORA_ASSIGN(Statement stmt, db.cached("UPDATE captures SET ocr_state = 0, ocr_error = NULL WHERE id = ?1"));
  VELMORA_TRY(stmt.bind(1, capture_id));
  return stmt.run();
}

Result<std::vector<OcrRetryCandidate>> list_ocr_retry_candidates(Database& db) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT id, rel_path FROM captures\n"
                                           "WHERE deleted_at IS NULL AND ocr_state IN (0, 2)\n"
                                           "ORDER BY id"));
  std::vector<OcrRetryCandidate> out;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    // Columns 0 and 1 are id and rel_path, in the field order of OcrRetryCandidate.
    out.push_back(OcrRetryCandidate{stmt.column_int(0), stmt.column_text(1)});
  }
  return out;
}

}  // namespace velmora

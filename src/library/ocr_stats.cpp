/*
 * Counts live captures by OCR state in one aggregate query and formats such counts as a JSON
 * object; the formatter takes any OcrStats and touches no database.
 */
#include "library/ocr_stats.h"

namespace velmora {

Result<OcrStats> load_ocr_stats(Database& db) {
  // COALESCE: SUM over no rows is NULL, and a count is never null.
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT COUNT(*),\n"
                                           "COALESCE(SUM(ocr_state = 0), 0),\n"
                                           "COALESCE(SUM(ocr_state = 1), 0),\n"
                                           "COALESCE(SUM(ocr_state = 2), 0),\n"
                                           "COALESCE(SUM(ocr_state = 3), 0)\n"
                                           "FROM captures WHERE deleted_at IS NULL"));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  // An aggregate without GROUP BY yields one row even on an empty table, so this branch guards
  // only an unexpected step result.
  if (!has_row) return fail("Query returned no rows");
  return OcrStats{stmt.column_int(0), stmt.column_int(1), stmt.column_int(2), stmt.column_int(3), stmt.column_int(4)};
}

Json ocr_stats_json(const OcrStats& stats) {
  Json obj = Json::object();
  obj["total"] = stats.total;
  obj["pending"] = stats.pending;
  obj["done"] = stats.done;
  obj["failed"] = stats.failed;
  obj["skipped"] = stats.skipped;
  return obj;
}

}  // namespace velmora

// The counts of the live captures by text-recognition state, as the settings
// page and velmora-mcp's statistics tool show them.
// REQUIRES for every function taking a Database: the caller holds it
// exclusively (in the desktop program, inside SharedDatabase::with).
#pragma once

#include <cstdint>

#include "library/db.h"
#include "library/json.h"
#include "library/result.h"

namespace velmora {

// Captures outside the trash only; total == pending + done + failed + skipped.
struct OcrStats {
  int64_t total = 0;
  int64_t pending = 0;  // ocr_state 0
  int64_t done = 0;     // ocr_state 1
  int64_t failed = 0;   // ocr_state 2
  int64_t skipped = 0;  // ocr_state 3, not applicable

  bool operator==(const OcrStats&) const = default;
};

// Counts in one statement, so the five numbers describe one state of the
// library. An empty library gives five zeros. Fails with the database error.
Result<OcrStats> load_ocr_stats(Database& db);

// {"total": n, "pending": n, "done": n, "failed": n, "skipped": n}
Json ocr_stats_json(const OcrStats& stats);

}  // namespace velmora

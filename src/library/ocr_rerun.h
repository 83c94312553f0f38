// Captures that are to be recognised again: the reset that makes a capture
// pending before a new recognition, and the list of the live captures that
// wait for one (pending) or whose last one failed. Both programs use these
// before they recognise a capture again (the desktop program queues it for
// its worker, velmora-mcp recognises it at once).
// REQUIRES for every function: the caller holds `db` exclusively (in the
// desktop program, inside SharedDatabase::with).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/db.h"
#include "library/result.h"

namespace velmora {

// Sets the capture's OCR state to pending and clears its last failure text,
// whatever its state (the trash included); its lines and full-text row stay
// until a recognition replaces them. Returns the number of rows changed (0
// for an unknown id), or the database error.
Result<int64_t> mark_ocr_pending(Database& db, int64_t capture_id);

struct OcrRetryCandidate {
  int64_t id = 0;
  std::string rel_path;

  bool operator==(const OcrRetryCandidate&) const = default;
};

// Every capture outside the trash whose OCR state is pending (0) or failed
// (2), in ascending id, read whole before the caller recognises any of them.
// Returns the list, or the database error.
Result<std::vector<OcrRetryCandidate>> list_ocr_retry_candidates(Database& db);

}  // namespace velmora

// The thumbnail check of the main page: which live captures have no
// thumbnail file yet (also those velmora-mcp stored, as it makes none).
//
// Thread contract: safe for concurrent use; the database is reached only
// through SharedDatabase::with, and the lock is held for the database reads
// alone, never during the file checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "library/result.h"

namespace velmora {

// True when `thumb_abs` names no existing file: nothing there, or a folder
// in its place (links are followed).
bool thumbnail_missing(const std::string& thumb_abs);

// Returns the live captures, in row order, whose thumbnail file is missing,
// as the statement "SELECT <capture columns> FROM captures WHERE deleted_at
// IS NULL" with thumbnail_missing(thumb_abs) kept them, or the database
// error (a row that cannot be mapped fails all, as with that statement).
//
// Only the ids and hashes of the live captures are read for the check; the
// full rows are read afterwards for the few captures it keeps, and a capture
// trashed or deleted in between is left out, as it needs no thumbnail.
// The ids are read `rows_per_lock` at a time, each slice under its own take
// of the lock.
Result<std::vector<CaptureRow>> live_captures_missing_thumbnails(SharedDatabase& db, const std::string& data_dir,
                                                                 int64_t rows_per_lock = 2000);

}  // namespace velmora

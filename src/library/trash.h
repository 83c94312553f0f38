// The trash: listing trashed captures, deleting one for good with its rows and
// files, and the retention purge. REQUIRES for every function taking a
// Database: the caller holds the connection exclusively.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "library/result.h"

namespace velmora {

// Moves the capture into the trash by stamping it with `now` (Unix seconds),
// whatever its state: a capture already there gets the new time, which
// restarts its retention period. Returns the number of rows changed (0 for
// an id that names no capture), or the database error.
Result<int64_t> soft_delete_capture(Database& db, int64_t id, int64_t now);

// Trashed captures, most recently trashed first.
Result<std::vector<CaptureRow>> list_trashed_captures(Database& db, const std::string& data_dir, int64_t limit,
                                                      int64_t offset);

// Deletes the capture's rows in one transaction, then its image, sidecar and
// thumbnail files. Stored paths that leave the data folder are skipped with a
// line on standard error; file problems never fail the call, since the rows
// are gone by then. Fails with the database error's text.
Status hard_delete_capture(Database& db, const std::string& data_dir, const CaptureRow& record);

// Deletes, for good, the captures trashed more than `trash_retention_days`
// days ago; returns how many. A missing, unparsable or non-positive setting
// purges nothing.
Result<int64_t> purge_expired_trash(Database& db, const std::string& data_dir);

// The body of the start-up purge: holds the database lock for the whole purge
// and reports the outcome on standard error.
void run_startup_purge(SharedDatabase& shared, const std::string& data_dir);

// Starts run_startup_purge on a detached thread. REQUIRES: `shared` outlives
// the program (it is owned by the application state).
void spawn_startup_purge(std::shared_ptr<SharedDatabase> shared, std::string data_dir);

}  // namespace velmora

// The rebuild of the database from the sidecar files: after the database was
// lost or re-created, every stored image whose sidecar is intact gets its row
// back (with the values the sidecar holds) and is queued for text
// recognition. Existing rows and files are never changed, no thumbnail is
// made and nothing is broadcast.
//
// Thread contract: rebuild_from_sidecars runs on the caller's thread on the
// connection it is given, which the caller holds exclusively (velmora-mcp's
// one connection); the desktop program uses the sliced form, which takes the
// database lock for kRebuildSlice sidecars at a time. The OCR worker may take
// the queued jobs at once; its writes wait for the lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "intake/ocr_queue.h"
#include "library/db.h"

namespace velmora {

// Folders this many levels below the data folder are the deepest walked.
inline constexpr int kMaxSidecarDepth = 24;

// Sidecars read per take of the database lock by the rebuild at start and by
// a rebuild on request: about a tenth of a second of work on a quiet machine
// (2,000 took 2.2 s in one take).
inline constexpr size_t kRebuildSlice = 100;

// Appends the sidecar files below `folder` (regular files named *.json, the
// extension in lower case) to `files` in the order the system lists them.
// Links are not followed; folders are entered while `depth` is below
// kMaxSidecarDepth. A folder or entry that cannot be read is passed over
// silently. Never fails.
// REQUIRES: depth >= 0 (0 for the data folder).
void collect_sidecar_files(const std::string& folder, std::vector<std::string>& files, int depth = 0);

// Walks data_dir/data and inserts a row for each sidecar whose image file
// exists and whose hash the database does not know (also not in the trash),
// sending an OCR job for every row inserted. A sidecar that cannot be used
// writes text::sidecar_rebuild_skipped (its path and the error) to standard
// error
// and is skipped: unreadable or malformed, an image path that could leave
// the data folder, a hash that is not 64 lower-case hexadecimal characters,
// or a database error. A missing image or a known hash is skipped silently.
// Returns the number of rows inserted; the rebuild as a whole cannot fail.
// REQUIRES: the caller holds `db` exclusively for the whole call; `ocr_queue`
// was made by make_ocr_queue.
uint64_t rebuild_from_sidecars(Database& db, const std::string& data_dir, const OcrSender& ocr_queue);

// The rebuild on the shared connection, its lock taken for at most `slice`
// sidecars at a time instead of for the whole run: between two takes the
// OCR worker stores its results and a command gets the database (a capture
// stored meanwhile is known by its hash to the next slice, so nothing is
// inserted twice). The walk runs before the first take. `progress`, where
// given, hears (sidecars done, sidecars found) after each slice, outside the
// lock, and once with (0, found) before the first.
// REQUIRES: slice > 0; `ocr_queue` was made by make_ocr_queue.
uint64_t rebuild_from_sidecars_in_slices(SharedDatabase& db, const std::string& data_dir, const OcrSender& ocr_queue,
                                         size_t slice,
                                         const std::function<void(size_t done, size_t total)>& progress = {});

}  // namespace velmora

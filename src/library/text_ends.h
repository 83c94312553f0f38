// The table of text ends beside the full-text index (index_text_ends in
// ocr_store.h) and what keeps it trustworthy: its fill for a library that
// had none, the mark that tells whether a writer that does not know the
// table (an older build) has changed the index since, and the frame of
// every write of the index that keeps that mark.
//
// The mark is the index's own structure record (FTS5 rewrites it whenever
// the index changes: a new segment, a merge, a setting) as the table's
// last writer left it. A writer that knows the table reads it before its
// first write of the index and compares; after its last write it flushes
// the index's pending terms and stores the record as it now stands. A
// writer that does not know the table changes the record but not the
// mark, and from then on the search takes the reference statement until
// the next open has made the table again.
//
// Thread contract: every function runs on the caller's connection, which
// the caller holds exclusively (inside SharedDatabase::with in the desktop
// program).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "library/db.h"
#include "library/result.h"

namespace velmora {

// The CREATE statements of the table of ends and of its one-row state.
extern const char* const kTextEndsSchemaSql;

// What the open found and did.
enum class TextEndsOpen {
  kComplete,  // the table holds every capture's ends and is in step
  kFilling,   // made (again) or not yet filled: fill_text_ends_step fills it
};

// At every open: makes the table and its state when the library has none,
// and makes the table again, empty, when its mark differs from the index
// (someone changed the index without it) or its state is missing or not of
// the program's making. A library without captures is complete at once.
// Cheap when nothing is to be done (two reads of one row each).
Result<TextEndsOpen> prepare_text_ends(Database& db);

// Captures filled per slice: a slice holds the database for about 40 ms at
// p50 on a machine at load 36 (bench/ocr_store_bench --slices), the fill in
// one transaction 1.3 s at 20,000 captures.
inline constexpr int64_t kTextEndsFillSlice = 500;

// One slice of the fill: the ends of the next `captures` captures by id
// after those already filled, in one transaction; `filled` is how many it
// filled. Costs the slice alone, whatever the library's size.
struct TextEndsSlice {
  int64_t filled = 0;
  bool finished = false;
};
// REQUIRES: captures > 0.
Result<TextEndsSlice> fill_text_ends_step(Database& db, int64_t captures);

// How far the whole fill has come, in captures: `total` as counted when it
// began (captures stored since have their ends from their writers).
struct TextEndsFill {
  int64_t done = 0;
  int64_t total = 0;
  bool finished = false;
};

// The whole fill on the calling thread, one slice per take of `db`'s lock
// with `pause` between two, `progress` hearing each slice (on this thread,
// outside the lock). Returns the first failing slice's error (the next open
// goes on where it stopped).
Status fill_text_ends(SharedDatabase& db, std::chrono::milliseconds pause,
                      const std::function<void(const TextEndsFill&)>& progress = {});

// True when the search may trust the table: it is filled and its mark is
// the index's structure as it stands. False, never an error, when either
// table is missing.
bool text_ends_usable(Database& db);

// The frame of one transaction's writes of the full-text index and the
// table of ends. begin() notes whether the table is in step; on a
// connection whose merges are deferred (Database::defer_index_merges) it
// also turns the index's automerge off for this transaction only: the value
// is put back by finish(), before the commit, so the database file never
// holds another setting. finish() writes the index's pending terms (the
// commit would do it, merges included; this is the only place they are
// written), puts the setting back and, when the table was in step, stores
// the new mark.
// REQUIRES: begin() inside a write transaction before the first write of the
// index; finish() after the last one and before the commit.
class IndexWrite {
 public:
  static Result<IndexWrite> begin(Database& db);
  Status finish();

 private:
  IndexWrite(Database& db, bool in_step, std::optional<int64_t> automerge)
      : db_(&db), in_step_(in_step), automerge_(automerge) {}
  Database* db_;
  bool in_step_;
  std::optional<int64_t> automerge_;  // the setting to put back
};

// One step of merging the index's segments: at most about `pages` pages of
// merged data written, in a transaction of its own that keeps the mark.
// Answers whether it found work (another step may find more).
// REQUIRES: pages > 0; no transaction open on `db`.
Result<bool> merge_index_step(Database& db, int pages);

}  // namespace velmora

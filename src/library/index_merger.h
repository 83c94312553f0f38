// Merges of the full-text index, off the writers' path.
//
// FTS5 merges the index's segments from inside the commits that add them:
// every so many pages written, a commit merges a share of the index, and now
// and then a whole level at once. That commit, and so the lock of the one
// shared connection, then lasts as long as the merge (a hundred
// milliseconds and more at a few thousand captures), and every command waits
// behind it. Here the writing connection's transactions turn the index's
// automerge off for themselves (IndexWrite in text_ends.h, which puts the
// stored setting back before each commit), and a thread of its own merges
// in small steps, each a short transaction taking the shared lock once, with
// a pause between two: a command or a store waits at most for one step.
//
// The steps run on the shared connection, under its lock. On a connection
// of their own, outside the lock, the readers would not wait for them, but
// a store that meets a step waits for SQLite's write lock inside the
// program's lock, in SQLite's growing sleeps (1, 2, 5 ... 100 ms), and
// every command waits behind that store: measured with
// bench/ocr_store_bench, that way's longest store and listing were longer
// than with the merges left inside the commits (438 ms against 144), while
// the steps under the lock gave the shortest (store max 32-69 ms, listing
// max 43-56 ms, against 104-144 and 102-180).
//
// Thread contract: start() takes the shared lock once to set the hook; the
// hook runs inside the connection's commits and only wakes the thread.
// Everything else is safe from any thread. The merger lives as long as the
// program (never destroyed) or, in tests, longer than the connection's
// last commit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "library/db.h"
#include "library/result.h"

namespace velmora {

class IndexMerger {
 public:
  // Pages of merged data written per step: measured with
  // bench/ocr_store_bench (see its head): a step of this size holds the
  // database for a few milliseconds.
  static constexpr int kStepPages = 32;
  // The pause between two steps, in which a writer that waits for the
  // database (SQLite retries after 1, 2, 5 ms...) gets it first.
  static constexpr int kPauseMs = 10;

  // Has the connection's writes of the index leave their merges to this
  // merger and its commits wake it, and starts the thread.
  static std::shared_ptr<IndexMerger> start(std::shared_ptr<SharedDatabase> db);

  ~IndexMerger();
  IndexMerger(const IndexMerger&) = delete;
  IndexMerger& operator=(const IndexMerger&) = delete;

  // Asks for merging now.
  void nudge();

  // Merges on the calling thread until a step finds nothing more to merge
  // (for the thread and for tests); answers the steps that found work.
  Result<int> merge_now();

  // How many steps that found work the merger has run.
  uint64_t steps() const;

 private:
  explicit IndexMerger(std::shared_ptr<SharedDatabase> db) : db_(std::move(db)) {}
  static int on_commit(void* self);
  void run();

  std::shared_ptr<SharedDatabase> db_;
  mutable std::mutex mu_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  uint64_t steps_ = 0;
  std::thread thread_;
};

}  // namespace velmora

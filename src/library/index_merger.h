// Merges of the full-text index, off the writers' path.
//
// FTS5 merges the index's segments from inside the commits that add them:
// every so many pages written, a commit merges a share of the index, and now
// and then a whole level at once. That commit, and so the lock of the one
// shared connection, then lasts as long as the merge (a hundred
// milliseconds and more at a few thousand captures), and every command waits
// behind it. Here the writing connection's transactions turn the index's
// automerge off for themselves (IndexWrite in text_ends.h, which puts the
// stored setting back before each commit), and a thread of its own with a
// connection of its own merges in small steps, each a short transaction of
// its own, outside the program's lock: the readers of the shared connection
// never wait for it, and a writer waits at most for one step.
//
// Thread contract: attach() is called by the writing connection's owner
// before its first write, under whatever lock guards that connection; the
// hook it sets runs inside that connection's commits and only wakes the
// thread. Everything else is safe from any thread. The merger must outlive
// every connection attached to it (the program never destroys it).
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

  // Opens a connection of its own to the database at `path` (which must
  // exist, with its schema) and starts the thread.
  static Result<std::shared_ptr<IndexMerger>> start(const std::string& path);

  ~IndexMerger();
  IndexMerger(const IndexMerger&) = delete;
  IndexMerger& operator=(const IndexMerger&) = delete;

  // Has the connection's writes of the index leave their merges to this
  // merger, and its commits wake it.
  void attach(Database& writer);

  // Asks for merging now.
  void nudge();

  // Merges on the calling thread until a step finds nothing more to merge
  // (for the thread and for tests); answers the steps that found work.
  Result<int> merge_now();

  // How many steps that found work the merger has run.
  uint64_t steps() const;

 private:
  explicit IndexMerger(std::unique_ptr<Database> db);
  static int on_commit(void* self);
  void run();

  std::mutex db_mu_;  // the merger's own connection
  std::unique_ptr<Database> db_;
  mutable std::mutex mu_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  uint64_t steps_ = 0;
  std::thread thread_;
};

}  // namespace velmora

// Checkpoints of the write-ahead log, off the writers' path.
//
// SQLite folds the log back into the database file from inside the commit
// that fills it past its threshold: that commit, and so the lock of the one
// shared connection, then lasts as long as the copy (hundreds of
// milliseconds on a busy disk), and every command waits behind it. Here the
// writing connection only notes that the log has grown; a thread of its own
// with a connection of its own copies what it can (a passive checkpoint:
// it never waits for, nor blocks, a reader or a writer), and the next
// writer starts the log afresh once it has been copied whole.
//
// Thread contract: attach() is called by the writing connection's owner
// before its first write, under whatever lock guards that connection; the
// hook it sets runs inside that connection's commits and only wakes the
// thread. Everything else is safe from any thread. The checkpointer must
// outlive every connection attached to it (the program never destroys it).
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

class WalCheckpointer {
 public:
  // The log size, in pages, at which a checkpoint is run: SQLite's own
  // default threshold, so the log grows no larger than it would without this.
  static constexpr int kThresholdPages = 1000;

  // Opens a connection of its own to the database at `path` (which must
  // exist, in WAL mode) and starts the thread.
  static Result<std::shared_ptr<WalCheckpointer>> start(const std::string& path);

  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Turns off the connection's own checkpoints and has its commits wake this
  // checkpointer once the log holds kThresholdPages.
  void attach(Database& writer);

  // Asks for a checkpoint now, whatever the log's size.
  void nudge();

  // Runs one passive checkpoint on the calling thread and answers the pages
  // in the log and those copied (for the thread and for tests).
  Result<std::pair<int, int>> checkpoint_now();

  // How many checkpoints the thread has run.
  uint64_t runs() const;

 private:
  explicit WalCheckpointer(std::unique_ptr<Database> db);
  static int on_commit(void* self, sqlite3*, const char*, int pages);
  void run();

  std::mutex db_mu_;  // the checkpointer's own connection
  std::unique_ptr<Database> db_;
  mutable std::mutex mu_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  uint64_t runs_ = 0;
  std::thread thread_;
};

}  // namespace velmora

/*
 * Moves merging of the full-text index onto its own thread. start sets a commit hook that calls
 * nudge, which sets wanted_ under mu_; run then wakes, clears the flag and calls merge_now, which
 * takes the shared database lock for one small step at a time. The destructor sets stopping_,
 * which both the wait and the step loop check, then joins the thread.
 */
#include "library/index_merger.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

#include "library/text_ends.h"

namespace velmora {

std::shared_ptr<IndexMerger> IndexMerger::start(std::shared_ptr<SharedDatabase> db) {
  std::shared_ptr<IndexMerger> made(new IndexMerger(db));
  db->with([&](Database& conn) {
    conn.defer_index_merges(true);
    // The hook keeps a raw pointer, so the merger must outlive the connection's last commit.
    sqlite3_commit_hook(conn.handle(), &IndexMerger::on_commit, made.get());
  });
  made->thread_ = std::thread([raw = made.get()] { raw->run(); });
  return made;
}

IndexMerger::~IndexMerger() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int IndexMerger::on_commit(void* self) {
  static_cast<IndexMerger*>(self)->nudge();
  return 0;  // the commit goes on
}

void IndexMerger::nudge() {
  {
    std::lock_guard lock(mu_);
    wanted_ = true;
  }
  wake_.notify_one();
}

Result<int> IndexMerger::merge_now() {
  int worked = 0;
  for (;;) {
    Result<bool> step = db_->with([](Database& conn) { return merge_index_step(conn, kStepPages); });
    if (!step) return fail(step.error());
    if (!*step) return worked;
    ++worked;
    {
      std::lock_guard lock(mu_);
      ++steps_;
      if (stopping_) return worked;
    }
    // The pause holds neither lock, so a waiting writer gets the database first.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
  }
}

uint64_t IndexMerger::steps() const {
  std::lock_guard lock(mu_);
  return steps_;
}

void IndexMerger::run() {
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return wanted_ || stopping_; });
    if (stopping_) return;
    // Cleared before merging, so a commit during merge_now sets it again and brings another pass.
    wanted_ = false;
    lock.unlock();
    // A failed step leaves the index as it is; the next commit asks again.
    (void)merge_now();
    lock.lock();
  }
}

}  // namespace velmora

#include "library/index_merger.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

#include "library/text_ends.h"

namespace velmora {

namespace {
constexpr int kBusyTimeoutMs = 5000;
}

Result<std::shared_ptr<IndexMerger>> IndexMerger::start(const std::string& path) {
  VELMORA_ASSIGN(auto db, Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX));
  sqlite3_busy_timeout(db->handle(), kBusyTimeoutMs);
  std::shared_ptr<IndexMerger> made(new IndexMerger(std::move(db)));
  made->thread_ = std::thread([raw = made.get()] { raw->run(); });
  return made;
}

IndexMerger::IndexMerger(std::unique_ptr<Database> db) : db_(std::move(db)) {}

IndexMerger::~IndexMerger() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void IndexMerger::attach(Database& writer) {
  writer.defer_index_merges(true);
  sqlite3_commit_hook(writer.handle(), &IndexMerger::on_commit, this);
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
    Result<bool> step = [&] {
      std::lock_guard lock(db_mu_);
      return merge_index_step(*db_, kStepPages);
    }();
    if (!step) return fail(step.error());
    if (!*step) return worked;
    ++worked;
    {
      std::lock_guard lock(mu_);
      ++steps_;
      if (stopping_) return worked;
    }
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
    wanted_ = false;
    lock.unlock();
    // A failed step leaves the index as it is; the next commit asks again.
    (void)merge_now();
    lock.lock();
  }
}

}  // namespace velmora

#include "library/wal_checkpointer.h"

#include <sqlite3.h>

#include <utility>

namespace velmora {

Result<std::shared_ptr<WalCheckpointer>> WalCheckpointer::start(const std::string& path) {
  VELMORA_ASSIGN(auto db, Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX));
  std::shared_ptr<WalCheckpointer> made(new WalCheckpointer(std::move(db)));
  made->thread_ = std::thread([raw = made.get()] { raw->run(); });
  return made;
}

WalCheckpointer::WalCheckpointer(std::unique_ptr<Database> db) : db_(std::move(db)) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::attach(Database& writer) {
  // Replaces the connection's automatic checkpoints, which SQLite runs
  // through this same hook.
  sqlite3_wal_hook(writer.handle(), &WalCheckpointer::on_commit, this);
}

int WalCheckpointer::on_commit(void* self, sqlite3*, const char*, int pages) {
  if (pages >= kThresholdPages) static_cast<WalCheckpointer*>(self)->nudge();
  return SQLITE_OK;
}

void WalCheckpointer::nudge() {
  {
    std::lock_guard lock(mu_);
    wanted_ = true;
  }
  wake_.notify_one();
}

Result<std::pair<int, int>> WalCheckpointer::checkpoint_now() {
  std::lock_guard lock(db_mu_);
  // A connection that has not read the database yet has not opened its log
  // either, and its checkpoint would copy nothing: one read opens it.
  {
    VELMORA_ASSIGN(Statement read, db_->prepare("SELECT COUNT(*) FROM sqlite_master"));
    VELMORA_ASSIGN(const bool row, read.step());
    (void)row;
  }
  int log = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) return fail(db_->error(rc));
  return std::pair{log, copied};
}

uint64_t WalCheckpointer::runs() const {
  std::lock_guard lock(mu_);
  return runs_;
}

void WalCheckpointer::run() {
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return wanted_ || stopping_; });
    if (stopping_) return;
    wanted_ = false;
    lock.unlock();
    // A failed checkpoint leaves the log as it is; the next commit past the
    // threshold asks again.
    (void)checkpoint_now();
    lock.lock();
    ++runs_;
  }
}

}  // namespace velmora

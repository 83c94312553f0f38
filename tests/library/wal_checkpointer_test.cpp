/*
 * Tests WalCheckpointer, which opens its own connection to the database file, counts its
 * checkpoint runs, and can run one on demand with checkpoint_now. The tests read the pair it
 * returns as the log's frames and the frames copied. When attached to a writer, commits past
 * kThresholdPages wake it.
 */
#include "library/wal_checkpointer.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "library/schema.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;

// Appends `pages` pages of the log's size in one transaction.
void write_pages(Database& db, int pages) {
  // Each 3900-byte blob nearly fills a page, so every insert adds about one page. A single
  // transaction makes the batch one commit.
  ASSERT_TRUE(db.exec("CREATE TABLE IF NOT EXISTS filler (b BLOB)"));
  ASSERT_TRUE(db.exec("BEGIN"));
  for (int i = 0; i < pages; ++i) ASSERT_TRUE(db.exec("INSERT INTO filler VALUES (randomblob(3900))"));
  ASSERT_TRUE(db.exec("COMMIT"));
}

// Polls every 2 ms and gives up with false after 30 seconds.
bool wait_for(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(WalCheckpointer, ACommitPastTheThresholdHasTheLogCopiedAndTheNextWriterStartsItAfresh) {
  TempDir dir;
  auto writer = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(writer);
  auto checkpointer = WalCheckpointer::start(dir.file("db.sqlite"));
  ASSERT_TRUE(checkpointer) << checkpointer.error().message;
  (*checkpointer)->attach(**writer);

  // Writing 200 pages past the threshold in one commit must wake the attached checkpointer at
  // least once.
  write_pages(**writer, WalCheckpointer::kThresholdPages + 200);
  ASSERT_TRUE(wait_for([&] { return (*checkpointer)->runs() >= 1; }));
  // Copied whole: the next commit writes at the start of the log again.
  write_pages(**writer, 10);
  auto state = (*checkpointer)->checkpoint_now();
  ASSERT_TRUE(state);
  EXPECT_GT(state->first, 0);
  // After a full copy, the next 10 pages start the log afresh, so it stays far below the thousands
  // of frames it would hold otherwise.
  EXPECT_LT(state->first, 100) << "the log was not started afresh";
}

TEST(WalCheckpointer, AFreshConnectionsCheckpointCopiesWhatAnotherWrote) {
  TempDir dir;
  auto writer = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(writer);
  // With automatic checkpoints off, the writer never copies its 50 pages itself, leaving them all
  // for the checkpointer's own connection.
  ASSERT_TRUE((**writer).exec("PRAGMA wal_autocheckpoint = 0"));
  write_pages(**writer, 50);
  auto checkpointer = WalCheckpointer::start(dir.file("db.sqlite"));
  ASSERT_TRUE(checkpointer);
  auto state = (*checkpointer)->checkpoint_now();
  ASSERT_TRUE(state);
  EXPECT_GE(state->first, 50);
  EXPECT_EQ(state->second, state->first);
}

}  // namespace
}  // namespace velmora

/*
 * Exercises opening the library database: schema creation and migration, write-ahead logging,
 * recognition and repair of corrupt files, and transactions that wait for another connection's
 * writer. Each test works in its own TempDir, and several open two handles on one path to see how
 * they contend.
 */
#include "library/schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;

// Returns the first column of the first row; failures use EXPECT because gtest's ASSERT macros
// only work in functions returning void.
int64_t scalar(Database& db, const std::string& sql) {
  auto stmt = db.prepare(sql);
  EXPECT_TRUE(stmt) << sql;
  auto row = stmt->step();
  EXPECT_TRUE(row && *row) << sql;
  return stmt->column_int(0);
}

std::vector<std::string> names_starting(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const auto name = e.path().filename().string();
    // rfind from position 0 can only match at the start, so this is a prefix test.
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  return out;
}

TEST(OpenDatabase, CreatesEverySchemaObjectAndIsIdempotent) {
  TempDir dir;
  const std::string path = dir.file("db.sqlite");
  // The second round reopens an already built file, so every object must still exist exactly once
  // and schema_version must not gain a row.
  for (int round = 0; round < 2; ++round) {
    auto db = open_database(path);
    ASSERT_TRUE(db) << db.error().message;
    EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM schema_version"), 1);
    EXPECT_EQ(scalar(**db, "SELECT version FROM schema_version"), 1);
    for (const char* name :
         {"captures", "tags", "capture_tags", "ocr_lines", "captures_fts", "settings", "idx_captures_created",
          "idx_captures_app", "idx_captures_pending", "idx_captures_app_deleted", "idx_captures_short_texts",
          "idx_captures_favorite", "idx_capture_tags_tag", "idx_ocr_lines_capture"}) {
      EXPECT_EQ(scalar(**db, std::string("SELECT COUNT(*) FROM sqlite_master WHERE name = '") + name + "'"), 1) << name;
    }
    EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM pragma_table_info('captures') WHERE name = 'favorite'"), 1);
  }
  // Read on a fresh connection, so wal here means the mode was kept in the file itself.
  auto db = open_database(path);
  auto mode = (*db)->prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode->step().value());
  EXPECT_EQ(mode->column_text(0), "wal");
}

TEST(OpenDatabase, MigrationAddsFavouriteToOlderLibraries) {
  TempDir dir;
  const std::string path = dir.file("db.sqlite");
  {
    // Bypasses open_database to build a captures table without the favorite column, as an older
    // library holds it.
    auto raw = Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(raw);
    ASSERT_TRUE((*raw)->exec(
        "CREATE TABLE captures (id INTEGER PRIMARY KEY, sha256 TEXT NOT NULL UNIQUE, rel_path TEXT NOT NULL,"
        " width INTEGER NOT NULL, height INTEGER NOT NULL, bytes INTEGER NOT NULL,"
        " format TEXT NOT NULL DEFAULT 'avif', app_name TEXT, window_title TEXT, source_url TEXT,"
        " display_id TEXT, created_at INTEGER NOT NULL, deleted_at INTEGER,"
        " ocr_state INTEGER NOT NULL DEFAULT 0, ocr_error TEXT);"
        "INSERT INTO captures(sha256, rel_path, width, height, bytes, created_at) VALUES ('s', 'data/x', 1, 1, 1, "
        "0);"));
  }
  auto db = open_database(path);
  ASSERT_TRUE(db) << db.error().message;
  // The added column reads 0 for the row that existed before it.
  EXPECT_EQ(scalar(**db, "SELECT favorite FROM captures WHERE sha256 = 's'"), 0);
  // Indexes added later reach an existing library on its next open.
  EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_captures_app_deleted'"), 1);
  EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_captures_short_texts'"), 1);
  EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_captures_favorite'"), 1);
}

TEST(OpenDatabase, ZeroLengthFileIsAnEmptyDatabase) {
  TempDir dir;
  // SQLite reads a zero-length file as an empty database, so open_database must build the schema
  // in it rather than fail.
  testing::write_text_file(dir.file("db.sqlite"), "");
  auto db = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(db) << db.error().message;
  EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM captures"), 0);
}

TEST(Repair, CorruptFileIsSetAsideAndRecreated) {
  TempDir dir;
  const std::string path = dir.file("db.sqlite");
  // 4096 copies of one byte carry no valid SQLite header; the -wal file beside it is left for the
  // repair to handle.
  testing::write_text_file(path, std::string(4096, '\x5a'));
  testing::write_text_file(path + "-wal", "stale log");
  auto plain = open_database(path);
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error().message, "file is not a database");
  EXPECT_TRUE(is_corrupt_database_error(plain.error()));
  // Corruption is still recognized after another message wraps the error.
  EXPECT_TRUE(is_corrupt_database_error(plain.error().wrapped("DBを開けません")));

  auto repaired = open_database_with_repair(path);
  ASSERT_TRUE(repaired) << repaired.error().message;
  EXPECT_TRUE(repaired->recreated);
  EXPECT_EQ(scalar(*repaired->db, "SELECT COUNT(*) FROM captures"), 0);
  auto aside = names_starting(dir.path(), "db.sqlite.corrupt-");
  std::sort(aside.begin(), aside.end());
  ASSERT_FALSE(aside.empty());
  // The first file set aside holds the original bytes unchanged, so recreating loses nothing.
  EXPECT_EQ(testing::read_text_file(dir.file(aside[0])), std::string(4096, '\x5a'));
  // The stale log never reaches the new database.
  EXPECT_NE(testing::read_text_file(path + "-wal"), "stale log");
}

TEST(Repair, HealthyDatabaseIsNotRecreatedAndLockIsNotCorruption) {
  TempDir dir;
  const std::string path = dir.file("db.sqlite");
  auto first = open_database_with_repair(path);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->recreated);
  // Busy and I/O errors must not count as corruption, or a repair would set a healthy library
  // aside; an extended corruption code does count.
  EXPECT_FALSE(is_corrupt_database_error(Error("database is locked", SQLITE_BUSY)));
  EXPECT_FALSE(is_corrupt_database_error(Error("disk I/O error", SQLITE_IOERR_READ)));
  EXPECT_TRUE(is_corrupt_database_error(Error("database disk image is malformed", SQLITE_CORRUPT_INDEX)));
}

TEST(Transaction, RollsBackWhenNotCommittedAndWaitsForOtherWriter) {
  TempDir dir;
  const std::string path = dir.file("db.sqlite");
  auto a = open_database(path);
  auto b = open_database(path);
  ASSERT_TRUE(a && b);
  {
    // The transaction leaves scope without a commit, so its insert is rolled back.
    auto tx = Transaction::begin(**a);
    ASSERT_TRUE(tx);
    ASSERT_TRUE((*a)->exec("INSERT INTO settings(key, value) VALUES ('k', 'v')"));
  }
  EXPECT_EQ(scalar(**a, "SELECT COUNT(*) FROM settings"), 0);

  // A read that turns into a write on the other connection waits for the
  // first writer instead of failing at once.
  auto tx = Transaction::begin(**a);
  ASSERT_TRUE(tx);
  ASSERT_TRUE((*a)->exec("INSERT INTO settings(key, value) VALUES ('k', 'v')"));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Commits from another thread 200 ms later, while the main thread is blocked in begin on
    // connection b.
    ASSERT_TRUE(tx->commit());
  });
  auto tx_b = Transaction::begin(**b);
  // Joined only after begin returns, so begin had to wait out the commit instead of failing as
  // busy.
  release.join();
  ASSERT_TRUE(tx_b) << tx_b.error().message;
  ASSERT_TRUE((*b)->exec("UPDATE settings SET value = 'w' WHERE key = 'k'"));
  ASSERT_TRUE(tx_b->commit());
  EXPECT_EQ(scalar(**a, "SELECT COUNT(*) FROM settings WHERE value = 'w'"), 1);
}

TEST(OpenDatabase, SwitchToWriteAheadLogWaitsForAnotherOpener) {
  // Several programs opening a new library at once: while one is about to
  // write the file in its old journal mode, the switch of another, which
  // already reads it, cannot take the write lock, and SQLite answers
  // "database is locked" without calling the busy handler. The open waits
  // for it within its usual five seconds.
  TempDir dir;
  const std::string path = dir.file("db.sqlite");
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  // Creating the table gives the file content in its default journal mode, and BEGIN IMMEDIATE
  // then holds the write lock until the thread commits.
  ASSERT_EQ(sqlite3_exec(reader, "CREATE TABLE t(x); BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  });
  auto db = open_database(path);
  release.join();
  // Closed only after the join, so the thread is done with the handle.
  sqlite3_close(reader);
  ASSERT_TRUE(db) << db.error().message;
  // The open got through once the lock was released, and the file ended in wal mode.
  EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM pragma_journal_mode WHERE journal_mode = 'wal'"), 1);
}

}  // namespace
}  // namespace velmora

#include "library/schema.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <thread>

#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

const char* const kSchemaSql = R"SQL(PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
PRAGMA synchronous  = NORMAL;

CREATE TABLE IF NOT EXISTS captures (
  id           INTEGER PRIMARY KEY,
  sha256       TEXT NOT NULL UNIQUE,
  rel_path     TEXT NOT NULL,
  width        INTEGER NOT NULL,
  height       INTEGER NOT NULL,
  bytes        INTEGER NOT NULL,
  format       TEXT NOT NULL DEFAULT 'avif',
  app_name     TEXT,
  window_title TEXT,
  source_url   TEXT,
  display_id   TEXT,
  created_at   INTEGER NOT NULL,
  deleted_at   INTEGER,
  ocr_state    INTEGER NOT NULL DEFAULT 0,
  ocr_error    TEXT
);

CREATE INDEX IF NOT EXISTS idx_captures_created ON captures(created_at DESC);
CREATE INDEX IF NOT EXISTS idx_captures_app ON captures(app_name);
CREATE INDEX IF NOT EXISTS idx_captures_pending ON captures(ocr_state) WHERE ocr_state = 0;
-- The application chips count live captures per name; this index answers
-- that from the index alone. Added by a later version: an existing database
-- gets it the next time it is opened.
CREATE INDEX IF NOT EXISTS idx_captures_app_deleted ON captures(app_name, deleted_at);
-- The captures whose title, application or URL is too short for a trigram
-- (one or two characters): the search for a word of two characters finds
-- them here instead of reading every capture. SQLite keeps a partial index
-- on every write; an existing database gets it on its next open.
CREATE INDEX IF NOT EXISTS idx_captures_short_texts ON captures(deleted_at)
  WHERE length(window_title) BETWEEN 1 AND 2 OR length(app_name) BETWEEN 1 AND 2
     OR length(source_url) BETWEEN 1 AND 2;

CREATE TABLE IF NOT EXISTS tags (
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);

CREATE TABLE IF NOT EXISTS capture_tags (
  capture_id INTEGER NOT NULL,
  tag_id     INTEGER NOT NULL,
  PRIMARY KEY(capture_id, tag_id)
);
CREATE INDEX IF NOT EXISTS idx_capture_tags_tag ON capture_tags(tag_id);

CREATE TABLE IF NOT EXISTS ocr_lines (
  id         INTEGER PRIMARY KEY,
  capture_id INTEGER NOT NULL REFERENCES captures(id) ON DELETE CASCADE,
  text       TEXT NOT NULL,
  confidence REAL NOT NULL,
  x          REAL NOT NULL,
  y          REAL NOT NULL,
  w          REAL NOT NULL,
  h          REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_ocr_lines_capture ON ocr_lines(capture_id);

CREATE VIRTUAL TABLE IF NOT EXISTS captures_fts USING fts5(
  ocr_text,
  window_title,
  app_name,
  source_url,
  content = '',
  tokenize = "trigram case_sensitive 0"
);

CREATE TABLE IF NOT EXISTS settings (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS schema_version (
  version INTEGER NOT NULL
);
INSERT INTO schema_version(version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM schema_version);
)SQL";

namespace {

constexpr const char* kMigration = "ALTER TABLE captures ADD COLUMN favorite INTEGER NOT NULL DEFAULT 0";

constexpr int kBusyTimeoutMs = 5000;
constexpr std::string_view kJournalModeStep = "PRAGMA journal_mode = WAL;";

bool is_busy(const Error& error) {
  const int primary = primary_sqlite_code(error);
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The switch to the write-ahead log upgrades a read lock to a write lock, and
// SQLite answers "database is locked" at once when another connection (say a
// second program opening the same new library) holds the write lock, without
// calling the busy handler. The step is retried until the busy timeout of the
// open has passed.
Status switch_to_wal(Database& db, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    Status switched = db.exec(kJournalModeStep);
    if (switched || !is_busy(switched.error()) || std::chrono::steady_clock::now() >= deadline) return switched;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

Result<std::unique_ptr<Database>> open_database(const std::string& path) {
  VELMORA_ASSIGN(auto db, Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                                                   SQLITE_OPEN_NOMUTEX));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  sqlite3_busy_timeout(db->handle(), kBusyTimeoutMs);
  VELMORA_TRY(switch_to_wal(*db, deadline));
  // The script begins with the same step, which is now answered at once.
  VELMORA_TRY(db->exec(kSchemaSql));
  if (auto migrated = db->exec(kMigration); !migrated) {
    if (to_lower_full(migrated.error().message).find("duplicate column name") == std::string::npos)
      return fail(migrated.error());
  }
  return db;
}

bool is_corrupt_database_error(const Error& error) {
  const int primary = primary_sqlite_code(error);
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Result<RepairedDatabase> open_database_with_repair(const std::string& path) {
  auto first = open_database(path);
  if (first) return RepairedDatabase{std::move(*first), false};
  if (!is_corrupt_database_error(first.error())) return fail(first.error());
  std::cerr << "DBを開けないため再作成します (" << path << "): " << first.error().message << std::endl;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    const std::string aside = sibling_path(path, "db.sqlite.corrupt-" + std::to_string(now_secs()));
    if (std::rename(path.c_str(), aside.c_str()) != 0 && ::unlink(path.c_str()) != 0)
      return fail(os_error(errno));
    // A write-ahead log left beside the old file must not be replayed into the
    // new database: it goes with the file it belongs to.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string side = path + suffix;
      if (::lstat(side.c_str(), &st) != 0) continue;
      if (std::rename(side.c_str(), (aside + suffix).c_str()) != 0) ::unlink(side.c_str());
    }
  }
  VELMORA_ASSIGN(auto db, open_database(path));
  return RepairedDatabase{std::move(db), true};
}

}  // namespace velmora

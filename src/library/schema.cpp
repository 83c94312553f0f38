#include "library/schema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <map>
#include <set>
#include <string_view>
#include <thread>

#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"
#include "library/text_ends.h"
#include "library/texts.h"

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
// The favourites, a few in a hundred captures: a search among them reads
// them here instead of testing every capture. SQLite keeps a partial index
// on every write; an existing database gets it on its next open. It names
// the column the migration adds, so it comes after it.
constexpr const char* kFavoriteIndex =
    "CREATE INDEX IF NOT EXISTS idx_captures_favorite ON captures(id) WHERE favorite = 1";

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

struct SchemaObject {
  std::string type;
  std::string name;
  std::optional<std::string> sql;  // none for the indexes SQLite makes itself
};

Result<std::vector<SchemaObject>> schema_objects(Database& db) {
  VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT type, name, sql FROM sqlite_master ORDER BY rowid"));
  std::vector<SchemaObject> objects;
  for (;;) {
    VELMORA_ASSIGN(bool row, stmt.step());
    if (!row) break;
    objects.push_back({stmt.column_text(0), stmt.column_text(1), stmt.column_opt_text(2)});
  }
  return objects;
}

// A CREATE statement with every run of white space made one space, and none
// beside a parenthesis or comma: the same definition written with another
// layout compares equal.
std::string squeezed(std::string_view sql) {
  std::string out;
  bool space = false;
  auto sticky = [](char c) { return c == '(' || c == ')' || c == ','; };
  for (char c : sql) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = true;
      continue;
    }
    if (space && !out.empty() && !sticky(out.back()) && !sticky(c)) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

// Every definition the script gives a name, with and without the migration.
struct ReferenceSchema {
  struct Entry {
    std::string type;
    std::set<std::optional<std::string>> definitions;  // squeezed
  };
  std::map<std::string, Entry> by_name;
};

Result<ReferenceSchema> build_reference_schema() {
  ReferenceSchema reference;
  for (bool migrated : {false, true}) {
    VELMORA_ASSIGN(auto db, Database::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX));
    VELMORA_TRY(db->exec(kSchemaSql));
    if (migrated) {
      VELMORA_TRY(db->exec(kMigration));
      VELMORA_TRY(db->exec(kFavoriteIndex));
      VELMORA_TRY(db->exec(kTextEndsSchemaSql));
    }
    VELMORA_ASSIGN(auto objects, schema_objects(*db));
    for (const auto& o : objects) {
      auto& entry = reference.by_name[o.name];
      entry.type = o.type;
      entry.definitions.insert(o.sql ? std::optional<std::string>(squeezed(*o.sql)) : std::nullopt);
    }
  }
  return reference;
}

const Result<ReferenceSchema>& reference_schema() {
  static const Result<ReferenceSchema> reference = build_reference_schema();
  return reference;
}

std::string quoted_identifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

int drop_order(const std::string& type) {
  if (type == "trigger") return 0;
  if (type == "view") return 1;
  if (type == "index") return 2;
  return 3;
}

}  // namespace

Result<SchemaAudit> audit_schema(Database& db) {
  const auto& reference = reference_schema();
  if (!reference) return fail(reference.error());
  VELMORA_ASSIGN(auto objects, schema_objects(db));
  std::stable_sort(objects.begin(), objects.end(), [](const SchemaObject& a, const SchemaObject& b) {
    return drop_order(a.type) < drop_order(b.type);
  });
  SchemaAudit audit;
  for (const auto& o : objects) {
    // SQLite's own objects (the indexes of UNIQUE and PRIMARY KEY, the
    // AUTOINCREMENT counters) go with the table they belong to; its
    // statistics tables are foreign, as they steer every query plan.
    if (o.name.starts_with("sqlite_autoindex_") && o.type == "index" && !o.sql) continue;
    if (o.name == "sqlite_sequence" && o.type == "table") continue;
    auto ref = reference->by_name.find(o.name);
    const bool named_by_script = ref != reference->by_name.end() && ref->second.type == o.type;
    if (named_by_script) {
      // The full-text index's own tables are held to the definitions this
      // SQLite gives them: one recreated with a constraint of its own would
      // refuse every later write of the index.
      const std::optional<std::string> definition = o.sql ? std::optional<std::string>(squeezed(*o.sql)) : std::nullopt;
      if (ref->second.definitions.count(definition)) continue;
      if (o.type == "table") {
        if (audit.mismatched_table.empty()) audit.mismatched_table = o.name;
        continue;
      }
    }
    audit.foreign.push_back(o.type + " " + o.name);
  }
  return audit;
}

Result<std::vector<std::string>> drop_foreign_schema(Database& db) {
  VELMORA_ASSIGN(SchemaAudit audit, audit_schema(db));
  if (!audit.mismatched_table.empty()) return fail(library::text::table_definition_differs(audit.mismatched_table));
  if (audit.foreign.empty()) return audit.foreign;
  VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
  for (const auto& object : audit.foreign) {
    const size_t space = object.find(' ');
    std::string type = object.substr(0, space);
    for (char& c : type) c = static_cast<char>(c - 'a' + 'A');
    VELMORA_TRY(db.exec("DROP " + type + " IF EXISTS " + quoted_identifier(object.substr(space + 1))));
  }
  VELMORA_TRY(tx.commit());
  return audit.foreign;
}

namespace {

// The storage classes each column of the script may hold; "null" only where
// the column takes none. SQLite keeps whatever a statement stored, so a
// database from outside may hold a blob where the program reads a text.
struct ColumnTypes {
  const char* table;
  const char* column;
  const char* allowed;  // SQL list of typeof() answers
};
constexpr ColumnTypes kColumnTypes[] = {
    {"captures", "id", "'integer'"},
    {"captures", "sha256", "'text'"},
    {"captures", "rel_path", "'text'"},
    {"captures", "width", "'integer'"},
    {"captures", "height", "'integer'"},
    {"captures", "bytes", "'integer'"},
    {"captures", "format", "'text'"},
    {"captures", "app_name", "'text','null'"},
    {"captures", "window_title", "'text','null'"},
    {"captures", "source_url", "'text','null'"},
    {"captures", "display_id", "'text','null'"},
    {"captures", "created_at", "'integer'"},
    {"captures", "deleted_at", "'integer','null'"},
    {"captures", "ocr_state", "'integer'"},
    {"captures", "ocr_error", "'text','null'"},
    {"captures", "favorite", "'integer'"},
    {"tags", "id", "'integer'"},
    {"tags", "name", "'text'"},
    {"capture_tags", "capture_id", "'integer'"},
    {"capture_tags", "tag_id", "'integer'"},
    {"ocr_lines", "id", "'integer'"},
    {"ocr_lines", "capture_id", "'integer'"},
    {"ocr_lines", "text", "'text'"},
    {"ocr_lines", "confidence", "'real'"},
    {"ocr_lines", "x", "'real'"},
    {"ocr_lines", "y", "'real'"},
    {"ocr_lines", "w", "'real'"},
    {"ocr_lines", "h", "'real'"},
    {"settings", "key", "'text'"},
    {"settings", "value", "'text'"},
    {"schema_version", "version", "'integer'"},
};

Result<bool> has_column(Database& db, const char* table, const char* column) {
  VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT COUNT(*) FROM pragma_table_info(?1) WHERE name = ?2"));
  VELMORA_TRY(stmt.bind(1, std::string_view(table)));
  VELMORA_TRY(stmt.bind(2, std::string_view(column)));
  VELMORA_ASSIGN(bool row, stmt.step());
  return row && stmt.column_int(0) > 0;
}

}  // namespace

Result<std::optional<std::string>> find_mistyped_row(Database& db) {
  for (const ColumnTypes& c : kColumnTypes) {
    // A table or column the database lacks is made by its next open.
    VELMORA_ASSIGN(bool present, has_column(db, c.table, c.column));
    if (!present) continue;
    const std::string column = quoted_identifier(c.column);
    VELMORA_ASSIGN(Statement stmt,
                   db.prepare("SELECT rowid, typeof(" + column + ") FROM " + quoted_identifier(c.table) +
                              " WHERE typeof(" + column + ") NOT IN (" + c.allowed + ") LIMIT 1"));
    VELMORA_ASSIGN(bool row, stmt.step());
    if (row)
      return std::optional<std::string>(
          library::text::mistyped_row(c.table, stmt.column_int(0), c.column, stmt.column_text(1)));
  }
  return std::optional<std::string>();
}

Status check_full_text_index(Database& db) {
  VELMORA_ASSIGN(Statement table, db.prepare("SELECT COUNT(*) FROM sqlite_master WHERE name = 'captures_fts'"));
  VELMORA_ASSIGN(bool row, table.step());
  if (!row || table.column_int(0) == 0) return ok();  // the next open makes an empty one
  Status checked = db.exec("INSERT INTO captures_fts(captures_fts) VALUES('integrity-check')");
  if (!checked) return fail(library::text::full_text_index_damaged(checked.error().message));
  return ok();
}

void harden_connection(Database& db) {
  sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

Result<std::unique_ptr<Database>> open_database(const std::string& path) {
  // SQLite would make a new database file readable by everyone, and gives
  // its log and shared-memory files the mode of the database file: an empty
  // private file made first is what it opens as a new database instead.
  if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
    if (auto made = open_private_file(path, O_EXCL | O_NOFOLLOW)) ::close(*made);
  }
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
  VELMORA_TRY(db->exec(kFavoriteIndex));
  VELMORA_TRY(prepare_text_ends(*db));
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
  std::cerr << library::text::database_recreated(path, first.error().message) << std::endl;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    const std::string aside = sibling_path(path, "db.sqlite.corrupt-" + std::to_string(now_secs()));
    if (std::rename(path.c_str(), aside.c_str()) != 0 && ::unlink(path.c_str()) != 0) return fail(os_error(errno));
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

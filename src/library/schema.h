// The library database: its schema script, the open procedure both programs
// share, and the start-up repair that sets a corrupt file aside.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/db.h"
#include "library/result.h"

namespace velmora {

// The schema script, run whole on every open; every statement is idempotent.
extern const char* const kSchemaSql;

// Opens (creating when missing) the database file: busy timeout 5000 ms, the
// schema script, then the favourite-column migration.
Result<std::unique_ptr<Database>> open_database(const std::string& path);

// True when the error was caused by SQLITE_CORRUPT or SQLITE_NOTADB.
bool is_corrupt_database_error(const Error& error);

// A database that came from outside (a restored backup) compared with what
// the schema script creates, the favourite-column migration included.
struct SchemaAudit {
  // Triggers, views, indexes and tables the script does not create, or an
  // index, trigger or view of its name with another definition ("trigger
  // evil", "index idx_captures_app", ...), in the order they would be dropped.
  std::vector<std::string> foreign;
  // A table or virtual table of the script whose definition differs: its
  // rows cannot be kept by dropping anything. Empty when there is none.
  std::string mismatched_table;
};

// Lists what `db` holds beyond the schema script, comparing each CREATE
// statement with the script's own with white space runs made one. The
// script's tables may lack the favourite column (a library from before the
// migration), and its indexes may be missing (the next open creates them).
// Read-only. Returns the audit, or the database error.
Result<SchemaAudit> audit_schema(Database& db);

// Drops everything audit_schema calls foreign, triggers first, then views,
// indexes and tables (statistics tables included), so that no statement of
// the program can run code the program did not write. Returns the names
// dropped, or the database error; refuses a database with a mismatched table
// with text::table_definition_differs (the table, named, is not defined as
// this program defines it) and drops nothing. REQUIRES: nobody else uses `db`.
Result<std::vector<std::string>> drop_foreign_schema(Database& db);

// The first row of a table of the script holding a value of another type
// than its column takes (a blob or a number where a text belongs, a text
// where an integer belongs, NULL where one is required), described as
// library::text::mistyped_row; none when every row is as the program writes
// it. Read-only.
Result<std::optional<std::string>> find_mistyped_row(Database& db);

// FTS5's own integrity check of captures_fts (its format version, its
// segments and the sizes record): an index that fails it makes every later
// store and search fail. Ok when the database has no index yet; otherwise
// library::text::full_text_index_damaged with SQLite's reason. Writes
// nothing, but needs a connection that may write.
Status check_full_text_index(Database& db);

// Turns off what a connection to an outside database must not do: writing
// the schema or shadow tables directly, and running functions named by the
// schema outside the program's own statements.
void harden_connection(Database& db);

struct RepairedDatabase {
  std::unique_ptr<Database> db;
  bool recreated = false;  // a corrupt file was set aside and a new one made
};

// The desktop start-up open: a corrupt file is renamed to
// "db.sqlite.corrupt-<now>" (deleted when that fails) and the database made
// anew. Any other failure is returned.
Result<RepairedDatabase> open_database_with_repair(const std::string& path);

}  // namespace velmora

// The library database: its schema script, the open procedure both programs
// share, and the start-up repair that sets a corrupt file aside.
#pragma once

#include <memory>
#include <string>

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

struct RepairedDatabase {
  std::unique_ptr<Database> db;
  bool recreated = false;  // a corrupt file was set aside and a new one made
};

// The desktop start-up open: a corrupt file is renamed to
// "db.sqlite.corrupt-<now>" (deleted when that fails) and the database made
// anew. Any other failure is returned.
Result<RepairedDatabase> open_database_with_repair(const std::string& path);

}  // namespace velmora

// Rows of any SQLite type in every column a restored library may hold, read
// by each reader of stored rows both programs have: the listing, the search
// paths, the lookups by id and hash, the trash, the counts, the
// recognised text. Nothing is deleted or written outside the library.
#include <sqlite3.h>

#include <cstring>

#include "fuzz_support.h"
#include "library/captures.h"
#include "library/hit_lines.h"
#include "library/ocr_stats.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/search.h"
#include "library/trash.h"

using namespace velmora;

namespace {

// Binds a value of the type the next byte names.
void bind_any(sqlite3_stmt* stmt, int index, fuzzing::Pieces& p) {
  switch (p.byte() % 6) {
    case 0:
      sqlite3_bind_null(stmt, index);
      break;
    case 1:
      sqlite3_bind_int64(stmt, index, p.i64());
      break;
    case 2:
      sqlite3_bind_int64(stmt, index, static_cast<int8_t>(p.byte()));
      break;
    case 3: {
      const uint64_t bits = p.u64();
      double v;
      std::memcpy(&v, &bits, sizeof v);
      sqlite3_bind_double(stmt, index, v);
      break;
    }
    case 4: {
      const std::string t = p.text(24);
      sqlite3_bind_text(stmt, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const std::string b = p.text(24);
      sqlite3_bind_blob(stmt, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

// Inserts rows into `table`, each of its `columns` filled with bind_any,
// while the input lasts, at most `rows`.
void insert_rows(sqlite3* db, const char* sql, int columns, int rows, fuzzing::Pieces& p) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) fuzzing::finding(sqlite3_errmsg(db));
  for (int r = 0; r < rows && !p.done(); ++r) {
    for (int c = 1; c <= columns; ++c) bind_any(stmt, c, p);
    (void)sqlite3_step(stmt);  // a constraint may refuse the row
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A library in memory, the schema as the program makes it, with no check
  // on the rows' types (a restored file holds what its maker wrote); each
  // input starts from empty tables.
  static Database* library = [] {
    auto opened = open_database(":memory:");
    if (!opened) fuzzing::finding("the library does not open: " + opened.error().message);
    return opened->release();
  }();
  Database& db = *library;
  for (const char* emptying : {"DELETE FROM capture_tags", "DELETE FROM tags", "DELETE FROM ocr_lines",
                               "DELETE FROM captures", "INSERT INTO captures_fts(captures_fts) VALUES('delete-all')"}) {
    if (auto emptied = db.exec(emptying); !emptied) fuzzing::finding(emptied.error().message);
  }
  const std::string dir = join_path(fuzzing::private_folder(), "rows");
  fuzzing::Pieces p(data, size);
  const int captures = 1 + p.byte() % 8;
  insert_rows(db.handle(),
              "INSERT INTO captures (id, sha256, rel_path, width, height, bytes, format, app_name, window_title, "
              "source_url, display_id, created_at, deleted_at, ocr_state, ocr_error, favorite) VALUES "
              "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
              16, captures, p);
  insert_rows(db.handle(),
              "INSERT INTO ocr_lines (capture_id, text, confidence, x, y, w, h) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", 7,
              1 + p.byte() % 4, p);
  insert_rows(db.handle(),
              "INSERT INTO captures_fts (rowid, ocr_text, window_title, app_name, source_url) VALUES (?1, ?2, ?3, ?4, "
              "?5)",
              5, 1 + p.byte() % 4, p);
  insert_rows(db.handle(), "INSERT INTO tags (id, name) VALUES (?1, ?2)", 2, p.byte() % 3, p);
  insert_rows(db.handle(), "INSERT INTO capture_tags (capture_id, tag_id) VALUES (?1, ?2)", 2, p.byte() % 3, p);

  const int64_t id = p.i64();
  const std::string word = p.text(12);
  for (bool descending : {true, false}) {
    (void)list_captures(db, dir, 100, 0, SearchFilters{}, descending);
    (void)list_captures(db, dir, 100, 0, SearchFilters{.app_name = word, .tag = word, .favorite = true}, descending);
    for (const char* query : {"abc", "ab", "-ab", "app:x abc", "\"ab cd\""}) {
      (void)search_captures(db, dir, query, SearchFilters{}, 100, 0, descending);
    }
    (void)search_captures(db, dir, word, SearchFilters{}, 7, 1, descending);
  }
  (void)find_by_id(db, dir, id);
  (void)find_by_sha(db, dir, word);
  (void)find_active_by_sha(db, dir, word);
  (void)capture_ocr_text(db, id);
  (void)find_hit_lines(db, id, word.empty() ? std::string("abc") : word);
  (void)list_trashed_captures(db, dir, 200, 0);
  (void)load_ocr_stats(db);
  (void)list_app_names(db);
  return 0;
}

/*
 * Turns rows of the captures table into CaptureRow records and JSON, and inserts captures so that
 * one content hash is stored once. Every reader goes through capture_from_row, which finds each
 * column by name and checks its SQLite type, so any query that yields records must select
 * kCaptureColumns, in any order. The three look-ups share find_one, which binds a single key to ?1
 * on a cached statement. insert_capture depends on the ON CONFLICT(sha256) clause: a new row also
 * gets its full-text row and text ends inside one IndexWrite and one transaction, while a conflict
 * brings the existing row out of the trash.
 */
#include "library/captures.h"

#include <iostream>

#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/text.h"
#include "library/text_ends.h"
#include "library/texts.h"

namespace velmora {

// Thirteen names, the ones capture_from_row reads; deleted_at and display_id are not among them,
// so a CaptureRow never carries either.
const char* const kCaptureColumns =
    "id, sha256, rel_path, width, height, bytes, format, app_name, window_title, source_url, created_at, "
    "ocr_state, favorite";

namespace {

// Finding columns by name lets callers select them in any order; a result without the column fails
// with its name instead of reading a wrong index.
Result<int> column(const Statement& stmt, const char* name) {
  const int index = stmt.column_index(name);
  if (index < 0) return fail(Error(std::string("Invalid column name: ") + name));
  return index;
}

Error type_error(const Statement& stmt, int index, const char* name) {
  // Slot 0 is used for any code outside SQLite's type codes 1 (INTEGER) to 5 (NULL), so the lookup
  // never reads past the table.
  static const char* kTypes[] = {"?", "Integer", "Real", "Text", "Blob", "Null"};
  const int t = stmt.column_type(index);
  return Error(std::string("Invalid column type ") + kTypes[t >= 1 && t <= 5 ? t : 0] +
               " at index: " + std::to_string(index) + ", name: " + name);
}

// No coercion: a REAL, TEXT or NULL value fails here rather than being converted by
// sqlite3_column_int64.
Result<int64_t> read_int(const Statement& stmt, const char* name) {
  VELMORA_ASSIGN(int index, column(stmt, name));
  if (stmt.column_type(index) != SQLITE_INTEGER) return fail(type_error(stmt, index, name));
  return stmt.column_int(index);
}

// A NULL in a required text column fails here; text that passes goes through sanitize_utf8 before
// it reaches the record.
Result<std::string> read_text(const Statement& stmt, const char* name) {
  VELMORA_ASSIGN(int index, column(stmt, name));
  if (stmt.column_type(index) != SQLITE_TEXT) return fail(type_error(stmt, index, name));
  return sanitize_utf8(stmt.column_text(index));
}

// NULL gives an empty optional; INTEGER, REAL or BLOB fails.
Result<std::optional<std::string>> read_opt_text(const Statement& stmt, const char* name) {
  VELMORA_ASSIGN(int index, column(stmt, name));
  const int t = stmt.column_type(index);
  if (t == SQLITE_NULL) return std::optional<std::string>();
  if (t != SQLITE_TEXT) return fail(type_error(stmt, index, name));
  return std::optional<std::string>(sanitize_utf8(stmt.column_text(index)));
}

// `where` is pasted into the SQL and must use ?1 as its only parameter; `key` picks the matching
// bind overload (int64_t or string_view). Only the first row is read.
Result<std::optional<CaptureRow>> find_one(Database& db, const std::string& data_dir, const std::string& where,
                                           auto key) {
  VELMORA_ASSIGN(Statement stmt, db.cached(std::string("SELECT ") + kCaptureColumns + " FROM captures" + where));
  VELMORA_TRY(stmt.bind(1, key));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  if (!has_row) return std::optional<CaptureRow>();
  VELMORA_ASSIGN(CaptureRow row, capture_from_row(data_dir, stmt));
  return std::optional<CaptureRow>(std::move(row));
}

// Inserts store and index the normalize_text form; an absent value stays absent, so it binds as
// NULL.
std::optional<std::string> normalized(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return normalize_text(*text);
}

Json opt_json(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

// The first column that is missing or has the wrong type ends the read with that column's error.
// thumb_abs is derived from sha256 alone, so a capture's thumbnail location follows its content
// hash, not rel_path.
Result<CaptureRow> capture_from_row(const std::string& data_dir, const Statement& stmt) {
  CaptureRow row;
  VELMORA_ASSIGN(row.rel_path, read_text(stmt, "rel_path"));
  VELMORA_ASSIGN(row.sha256, read_text(stmt, "sha256"));
  VELMORA_ASSIGN(row.id, read_int(stmt, "id"));
  VELMORA_ASSIGN(row.width, read_int(stmt, "width"));
  VELMORA_ASSIGN(row.height, read_int(stmt, "height"));
  VELMORA_ASSIGN(row.bytes, read_int(stmt, "bytes"));
  VELMORA_ASSIGN(row.format, read_text(stmt, "format"));
  VELMORA_ASSIGN(row.app_name, read_opt_text(stmt, "app_name"));
  VELMORA_ASSIGN(row.window_title, read_opt_text(stmt, "window_title"));
  VELMORA_ASSIGN(row.source_url, read_opt_text(stmt, "source_url"));
  VELMORA_ASSIGN(row.created_at, read_int(stmt, "created_at"));
  VELMORA_ASSIGN(row.ocr_state, read_int(stmt, "ocr_state"));
  VELMORA_ASSIGN(int64_t favorite, read_int(stmt, "favorite"));
  // Any nonzero integer counts as a favorite.
  row.favorite = favorite != 0;
  row.abs_path = sanitize_utf8(join_path(data_dir, row.rel_path));
  row.thumb_abs = sanitize_utf8(join_path(data_dir, thumb_rel_path(row.sha256)));
  return row;
}

std::optional<CaptureRow> capture_or_skip(const std::string& data_dir, const Statement& stmt) {
  Result<CaptureRow> row = capture_from_row(data_dir, stmt);
  if (row) return std::move(*row);
  // One row the program did not write (a restored or edited database) must
  // not take every other capture out of the list: it is left out and named.
  const int id = stmt.column_index("id");
  // The id is read without a type check and logged as 0 when the column is missing.
  std::cerr << library::text::listing_row_skipped(id >= 0 ? stmt.column_int(id) : 0, row.error().message) << std::endl;
  return std::nullopt;
}

// A failing step discards every row gathered so far; only rows that fail to map are skipped.
Result<std::vector<CaptureRow>> collect_captures(const std::string& data_dir, Statement& stmt) {
  std::vector<CaptureRow> rows;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    if (std::optional<CaptureRow> row = capture_or_skip(data_dir, stmt)) rows.push_back(std::move(*row));
  }
  return rows;
}

Result<std::optional<CaptureRow>> find_by_id(Database& db, const std::string& data_dir, int64_t id) {
  return find_one(db, data_dir, " WHERE id = ?1", id);
}

Result<std::optional<CaptureRow>> find_by_sha(Database& db, const std::string& data_dir, const std::string& sha256) {
  return find_one(db, data_dir, " WHERE sha256 = ?1", std::string_view(sha256));
}

Result<std::optional<CaptureRow>> find_active_by_sha(Database& db, const std::string& data_dir,
                                                     const std::string& sha256) {
  // Rows whose deleted_at is set are treated as being in the trash and are passed over.
  return find_one(db, data_dir, " WHERE sha256 = ?1 AND deleted_at IS NULL", std::string_view(sha256));
}

// UPDATE counts each matched row, so this returns 1 for any existing id, even one not in the
// trash, and 0 for an unknown id.
Result<int64_t> restore_from_trash(Database& db, int64_t id) {
  VELMORA_ASSIGN(Statement stmt, db.cached("UPDATE captures SET deleted_at = NULL WHERE id = ?1"));
  VELMORA_TRY(stmt.bind(1, id));
  return stmt.run();
}

Result<CaptureRow> insert_capture(Database& db, const std::string& data_dir, const NewCapture& c) {
  const auto app_name = normalized(c.app_name);
  const auto window_title = normalized(c.window_title);
  const auto source_url = normalized(c.source_url);

  // Any early return below destroys tx uncommitted, which rolls back the insert and the index
  // writes together.
  VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
  int64_t inserted = 0;
  {
    // The block destroys the cached insert handle before other statements run. ocr_state starts at
    // 0; favorite and deleted_at keep the table's defaults.
    VELMORA_ASSIGN(Statement insert,
                   db.cached("INSERT INTO captures (sha256, rel_path, width, height, bytes, format, app_name, "
                             "window_title, source_url, display_id, created_at, ocr_state) "
                             "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,0) ON CONFLICT(sha256) DO NOTHING"));
    VELMORA_TRY(insert.bind_all(c.sha256, c.rel_path, c.width, c.height, c.bytes, c.format, app_name, window_title,
                                source_url, c.display_id, c.created_at));
    VELMORA_ASSIGN(inserted, insert.run());
  }
  // run() reports 1 when a row was added and 0 when DO NOTHING skipped a duplicate hash.
  if (inserted == 1) {
    // Read straight after the insert on the same connection, before any other insert can change
    // it.
    const int64_t id = db.last_insert_rowid();
    VELMORA_ASSIGN(IndexWrite index, IndexWrite::begin(db));
    {
      // The full-text rowid equals the capture id, and ocr_text starts empty until recognition
      // fills it.
      VELMORA_ASSIGN(Statement fts, db.cached("INSERT INTO captures_fts(rowid, ocr_text, window_title, app_name, "
                                              "source_url) VALUES (?1, '', ?2, ?3, ?4)"));
      VELMORA_TRY(fts.bind_all(id, window_title, app_name, source_url));
      VELMORA_TRY(fts.run());
    }
    VELMORA_TRY(index_text_ends(db, id, ""));
    VELMORA_TRY(index.finish());
    VELMORA_TRY(tx.commit());
    // The row is read back after commit so the result holds table defaults and the derived paths.
    VELMORA_ASSIGN(auto row, find_by_id(db, data_dir, id));
    if (!row) return fail("inserted capture " + std::to_string(id) + " could not be read back");
    return std::move(*row);
  }
  // find_by_sha ignores deleted_at, so a trashed duplicate is found too. The existing row keeps
  // its own metadata; the new capture's app, title and URL are dropped.
  VELMORA_ASSIGN(auto existing, find_by_sha(db, data_dir, c.sha256));
  if (!existing) return fail("capture with sha256 " + c.sha256 + " vanished during insert");
  VELMORA_TRY(restore_from_trash(db, existing->id));
  VELMORA_TRY(tx.commit());
  return std::move(*existing);
}

Json capture_row_json(const CaptureRow& r) {
  Json obj = Json::object();
  obj["id"] = r.id;
  obj["sha256"] = r.sha256;
  obj["rel_path"] = r.rel_path;
  obj["abs_path"] = r.abs_path;
  obj["thumb_abs"] = r.thumb_abs;
  obj["width"] = r.width;
  obj["height"] = r.height;
  obj["bytes"] = r.bytes;
  obj["format"] = r.format;
  obj["app_name"] = opt_json(r.app_name);
  obj["window_title"] = opt_json(r.window_title);
  obj["source_url"] = opt_json(r.source_url);
  obj["created_at"] = r.created_at;
  obj["ocr_state"] = r.ocr_state;
  obj["favorite"] = r.favorite;
  return obj;
}

std::string serialize_capture_row(const CaptureRow& row) { return dump_compact(capture_row_json(row)); }

// ORDER BY id returns lines in the order they were inserted; there is no trailing newline, and a
// NULL text adds an empty line.
Result<std::string> capture_ocr_text(Database& db, int64_t capture_id) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT text FROM ocr_lines WHERE capture_id = ?1 ORDER BY id"));
  VELMORA_TRY(stmt.bind(1, capture_id));
  std::string out;
  bool first = true;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    if (!first) out += "\n";
    out += stmt.column_text(0);
    first = false;
  }
  return out;
}

}  // namespace velmora

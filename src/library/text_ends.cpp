#include "library/text_ends.h"

#include <algorithm>
#include <thread>

namespace velmora {

const char* const kTextEndsSchemaSql =
    "CREATE TABLE IF NOT EXISTS capture_text_ends (\n"
    "  gram       TEXT NOT NULL,\n"
    "  capture_id INTEGER NOT NULL,\n"
    "  PRIMARY KEY (gram, capture_id)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TABLE IF NOT EXISTS capture_text_ends_state (\n"
    "  id         INTEGER PRIMARY KEY CHECK (id = 1),\n"
    "  fill_next  INTEGER,\n"
    "  index_mark BLOB\n"
    ")";

namespace {

// The index's structure record (FTS5 keeps it in row 10 of its data table).
constexpr const char* kStructure = "(SELECT block FROM captures_fts_data WHERE id = 10)";

// Fills the ends of the captures with ids in [?1, ?2] from the texts their
// full-text rows were written from: the OCR lines joined by line breaks
// (only the last two lines reach the ends) and the captures row.
constexpr const char* kFillTextEnds =
    "WITH last(capture_id, id) AS (SELECT capture_id, max(id) FROM ocr_lines\n"
    "    WHERE capture_id >= ?1 AND capture_id <= ?2 GROUP BY capture_id),\n"
    "ocr(capture_id, t) AS (SELECT l.capture_id,\n"
    "    COALESCE((SELECT p.text || char(10) FROM ocr_lines p WHERE p.capture_id = l.capture_id AND p.id < l.id\n"
    "              ORDER BY p.id DESC LIMIT 1), '') || o.text\n"
    "  FROM last l JOIN ocr_lines o ON o.id = l.id),\n"
    "own(id, window_title, app_name, source_url) AS (SELECT id, window_title, app_name, source_url FROM captures\n"
    "    WHERE id >= ?1 AND id <= ?2),\n"
    "texts(capture_id, t) AS (SELECT capture_id, t FROM ocr UNION ALL SELECT id, window_title FROM own\n"
    "  UNION ALL SELECT id, app_name FROM own UNION ALL SELECT id, source_url FROM own),\n"
    "grams(capture_id, g) AS (SELECT capture_id, lower(substr(t, -1)) FROM texts\n"
    "  UNION ALL SELECT capture_id, lower(substr(t, -2, 1)) FROM texts\n"
    "  UNION ALL SELECT capture_id, lower(substr(t, -2)) FROM texts)\n"
    "INSERT OR IGNORE INTO capture_text_ends(gram, capture_id) SELECT g, capture_id FROM grams WHERE g <> ''";

Result<bool> has_table(Database& db, const char* name) {
  VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?1"));
  VELMORA_TRY(stmt.bind(1, std::string_view(name)));
  VELMORA_ASSIGN(bool row, stmt.step());
  return row && stmt.column_int(0) > 0;
}

// The state is the program's own when it is one row of the types it writes
// and its mark is the index's structure as it stands.
Result<bool> state_in_step(Database& db) {
  VELMORA_ASSIGN(Statement stmt,
                 db.prepare(std::string("SELECT COUNT(*) = 1 AND SUM(id = 1 AND typeof(fill_next) IN ('integer', "
                                        "'null') AND typeof(index_mark) IN ('blob', 'null') AND index_mark IS ") +
                            kStructure + ") = 1 FROM capture_text_ends_state"));
  VELMORA_ASSIGN(bool row, stmt.step());
  return row && stmt.column_int(0) == 1;
}

// Makes both tables anew: the ends empty, the fill at its start (done at
// once for a library without captures), the mark the index as it stands.
Status make_anew(Database& db) {
  VELMORA_TRY(db.exec("DROP TABLE IF EXISTS capture_text_ends; DROP TABLE IF EXISTS capture_text_ends_state"));
  VELMORA_TRY(db.exec(kTextEndsSchemaSql));
  return db.exec(std::string("INSERT INTO capture_text_ends_state(id, fill_next, index_mark)\n"
                             "SELECT 1, CASE WHEN EXISTS (SELECT 1 FROM captures) THEN -9223372036854775808 END, ") +
                 kStructure);
}

Result<bool> complete(Database& db) {
  VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT fill_next IS NULL FROM capture_text_ends_state WHERE id = 1"));
  VELMORA_ASSIGN(bool row, stmt.step());
  return row && stmt.column_int(0) == 1;
}

Result<bool> needs_making(Database& db) {
  VELMORA_ASSIGN(bool ends, has_table(db, "capture_text_ends"));
  VELMORA_ASSIGN(bool state, has_table(db, "capture_text_ends_state"));
  if (!ends || !state) return true;
  VELMORA_ASSIGN(bool in_step, state_in_step(db));
  return !in_step;
}

// Written only where it changes, so that a step that merged nothing writes
// no page.
constexpr const char* kMarkNow =
    "UPDATE capture_text_ends_state SET index_mark = (SELECT block FROM captures_fts_data WHERE id = 10)\n"
    "WHERE id = 1 AND index_mark IS NOT (SELECT block FROM captures_fts_data WHERE id = 10)";

// Whether the table is in step with the index, read before a write of it;
// false where the tables are missing.
bool in_step_now(Database& db) {
  auto in_step = state_in_step(db);
  return in_step && *in_step;
}

}  // namespace

Result<TextEndsOpen> prepare_text_ends(Database& db) {
  VELMORA_ASSIGN(bool making, needs_making(db));
  if (making) {
    VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
    // Asked again under the write lock: the other program may have made it.
    VELMORA_ASSIGN(making, needs_making(db));
    if (making) VELMORA_TRY(make_anew(db));
    VELMORA_TRY(tx.commit());
  }
  VELMORA_ASSIGN(bool done, complete(db));
  return done ? TextEndsOpen::kComplete : TextEndsOpen::kFilling;
}

Result<TextEndsSlice> fill_text_ends_step(Database& db, int64_t captures) {
  VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
  TextEndsSlice fill;
  std::optional<int64_t> from;
  {
    VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT fill_next FROM capture_text_ends_state WHERE id = 1"));
    VELMORA_ASSIGN(bool row, stmt.step());
    if (row && stmt.column_type(0) != SQLITE_NULL) from = stmt.column_int(0);
  }
  if (!from) {
    fill.finished = true;
    VELMORA_TRY(tx.commit());
    return fill;
  }
  // The last id of this slice: the captures-th after the ones filled.
  std::optional<int64_t> to;
  {
    VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT MAX(id), COUNT(*) FROM (SELECT id FROM captures WHERE id >= ?1 "
                                              "ORDER BY id LIMIT ?2)"));
    VELMORA_TRY(stmt.bind_all(*from, captures));
    VELMORA_ASSIGN(bool row, stmt.step());
    if (row && stmt.column_type(0) != SQLITE_NULL) {
      to = stmt.column_int(0);
      fill.filled = stmt.column_int(1);
    }
  }
  if (to) {
    VELMORA_ASSIGN(Statement stmt, db.prepare(kFillTextEnds));
    VELMORA_TRY(stmt.bind_all(*from, *to));
    VELMORA_TRY(stmt.run());
  }
  fill.finished = !to;
  if (to) {
    // Done when no capture lies past this slice; a capture stored later has
    // its ends from its writer.
    VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT NOT EXISTS (SELECT 1 FROM captures WHERE id > ?1)"));
    VELMORA_TRY(stmt.bind(1, *to));
    VELMORA_ASSIGN(bool row, stmt.step());
    fill.finished = row && stmt.column_int(0) == 1;
  }
  {
    // Past the last id something lies when the fill is not finished, so
    // the next id cannot overflow.
    VELMORA_ASSIGN(Statement stmt, db.prepare("UPDATE capture_text_ends_state SET fill_next = ?1 WHERE id = 1"));
    if (fill.finished) {
      VELMORA_TRY(stmt.bind(1, nullptr));
    } else {
      VELMORA_TRY(stmt.bind(1, *to + 1));
    }
    VELMORA_TRY(stmt.run());
  }
  VELMORA_TRY(tx.commit());
  return fill;
}

Status fill_text_ends(SharedDatabase& db, std::chrono::milliseconds pause,
                      const std::function<void(const TextEndsFill&)>& progress) {
  TextEndsFill fill;
  {
    VELMORA_ASSIGN(int64_t total, db.with([](Database& conn) -> Result<int64_t> {
      VELMORA_ASSIGN(Statement stmt, conn.prepare("SELECT COUNT(*) FROM captures"));
      VELMORA_ASSIGN(bool row, stmt.step());
      return row ? stmt.column_int(0) : 0;
    }));
    fill.total = total;
  }
  for (;;) {
    VELMORA_ASSIGN(TextEndsSlice step,
                   db.with([](Database& conn) { return fill_text_ends_step(conn, kTextEndsFillSlice); }));
    fill.done = std::min(fill.total, fill.done + step.filled);
    fill.finished = step.finished;
    if (fill.finished) fill.done = fill.total;
    if (progress) progress(fill);
    if (fill.finished) return ok();
    std::this_thread::sleep_for(pause);
  }
}

bool text_ends_usable(Database& db) {
  auto stmt = db.cached(std::string("SELECT EXISTS (SELECT 1 FROM capture_text_ends_state WHERE id = 1 AND fill_next "
                                    "IS NULL AND index_mark IS ") +
                        kStructure + ")");
  if (!stmt) return false;
  auto row = stmt->step();
  const bool usable = row && *row && stmt->column_int(0) == 1;
  sqlite3_reset(stmt->raw());
  return usable;
}

Result<IndexWrite> IndexWrite::begin(Database& db) {
  const bool in_step = in_step_now(db);
  std::optional<int64_t> automerge;
  if (db.index_merges_deferred()) {
    // FTS5's own default where the library has never set it.
    int64_t value = 4;
    {
      VELMORA_ASSIGN(Statement stmt, db.cached("SELECT v FROM captures_fts_config WHERE k = 'automerge'"));
      VELMORA_ASSIGN(bool row, stmt.step());
      if (row && stmt.column_type(0) == SQLITE_INTEGER) value = stmt.column_int(0);
      sqlite3_reset(stmt.raw());
    }
    VELMORA_TRY(db.exec("INSERT INTO captures_fts(captures_fts, rank) VALUES('automerge', 0)"));
    automerge = value;
  }
  return IndexWrite(db, in_step, automerge);
}

Status IndexWrite::finish() {
  // A savepoint has FTS5 write its pending terms: with automerge off here,
  // without a merge.
  VELMORA_TRY(db_->exec("SAVEPOINT index_write; RELEASE index_write"));
  if (automerge_) {
    VELMORA_ASSIGN(Statement stmt, db_->cached("INSERT INTO captures_fts(captures_fts, rank) VALUES('automerge', ?1)"));
    VELMORA_TRY(stmt.bind(1, *automerge_));
    VELMORA_TRY(stmt.run());
  }
  if (in_step_) {
    VELMORA_ASSIGN(Statement stmt, db_->cached(kMarkNow));
    VELMORA_TRY(stmt.run());
  }
  return ok();
}

Result<bool> merge_index_step(Database& db, int pages) {
  VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
  const bool in_step = in_step_now(db);
  const int64_t before = sqlite3_total_changes64(db.handle());
  {
    VELMORA_ASSIGN(Statement stmt, db.cached("INSERT INTO captures_fts(captures_fts, rank) VALUES('merge', ?1)"));
    VELMORA_TRY(stmt.bind(1, int64_t{pages}));
    VELMORA_TRY(stmt.run());
  }
  // FTS5 counts two changes or more when the merge wrote something.
  const bool worked = sqlite3_total_changes64(db.handle()) - before >= 2;
  // The mark follows whatever the step changed, work or not.
  if (in_step) {
    VELMORA_ASSIGN(Statement stmt, db.cached(kMarkNow));
    VELMORA_TRY(stmt.run());
  }
  VELMORA_TRY(tx.commit());
  return worked;
}

}  // namespace velmora

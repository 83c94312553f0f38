/*
 * Carries captures through the trash. Soft deletion stamps deleted_at, and the trash lists newest
 * first. Permanent deletion drops a capture's index entry and rows in one transaction, then
 * unlinks its image, sidecar and thumbnail. The retention purge turns trash_retention_days into a
 * cutoff and hard-deletes each capture trashed before it, once at start-up on a detached thread.
 */
#include "library/trash.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <limits>
#include <thread>

#include "library/file_store.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/settings.h"
#include "library/text.h"
#include "library/text_ends.h"
#include "library/texts.h"

namespace velmora {

namespace {

// Clamps instead of wrapping: if a - b overflows, a positive b means the true result fell below
// the range, so the minimum is returned, else the maximum.
int64_t saturating_sub(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_sub_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return out;
}

// Operands of different signs clamp to the minimum, same signs to the maximum. For example, 10^15
// days times 86400 gives the maximum, so the cutoff lands far in the past and nothing expires.
int64_t saturating_mul(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_mul_overflow(a, b, &out))
    return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return out;
}

void remove_stored_file(const std::string& data_dir, const std::string& rel) {
  // The entry itself is removed (a link, not what it points to), and only
  // inside the data folder: a folder on the way may be a link out of it.
  auto entry = stored_file_entry(data_dir, rel);
  // A path stored_file_entry refuses is logged and left alone, so one bad row never stops the
  // other removals.
  if (!entry) {
    std::cerr << library::text::purge_invalid_path_skipped(rel) << std::endl;
    return;
  }
  const std::string& abs = *entry;
  // A file already gone (ENOENT) is the wanted end and goes unreported; other failures are only
  // logged.
  if (::unlink(abs.c_str()) != 0 && errno != ENOENT) {
    const Error e = os_error(errno);
    std::cerr << library::text::purge_unlink_failed(abs, e.message) << std::endl;
  }
}

Status delete_rows(Database& db, int64_t id) {
  VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
  // The old OCR text is read inside the transaction: the contentless index
  // can only drop a row given exactly the values it indexed, and the other
  // program may change the lines until the write lock is ours.
  VELMORA_ASSIGN(std::string ocr_text, capture_ocr_text(db, id));
  VELMORA_ASSIGN(IndexWrite index, IndexWrite::begin(db));
  VELMORA_TRY(unindex_capture(db, id, ocr_text));
  VELMORA_TRY(index.finish());
  // Dependent rows go before the captures row, all in one transaction; any failed step returns
  // before commit.
  for (const char* sql : {"DELETE FROM ocr_lines WHERE capture_id = ?1",
                          "DELETE FROM capture_tags WHERE capture_id = ?1", "DELETE FROM captures WHERE id = ?1"}) {
    VELMORA_ASSIGN(Statement stmt, db.cached(sql));
    VELMORA_TRY(stmt.bind(1, id));
    VELMORA_TRY(stmt.run());
  }
  return tx.commit();
}

}  // namespace

Result<int64_t> soft_delete_capture(Database& db, int64_t id, int64_t now) {
  VELMORA_ASSIGN(Statement stmt, db.cached("UPDATE captures SET deleted_at = ?2 WHERE id = ?1"));
  VELMORA_TRY(stmt.bind_all(id, now));
  return stmt.run();
}

Result<std::vector<CaptureRow>> list_trashed_captures(Database& db, const std::string& data_dir, int64_t limit,
                                                      int64_t offset) {
  VELMORA_ASSIGN(Statement stmt, db.cached(std::string("SELECT ") + kCaptureColumns +
                                           " FROM captures WHERE deleted_at IS NOT NULL\n"
                                           "ORDER BY deleted_at DESC LIMIT ?1 OFFSET ?2"));
  VELMORA_TRY(stmt.bind_all(limit, offset));
  return collect_captures(data_dir, stmt);
}

Status hard_delete_capture(Database& db, const std::string& data_dir, const CaptureRow& record) {
  // Rows go first: if that fails the files stay, and once it succeeds no file problem can fail the
  // call.
  VELMORA_TRY(delete_rows(db, record.id));
  remove_stored_file(data_dir, record.rel_path);
  remove_stored_file(data_dir, sidecar_rel_path(record.rel_path));
  remove_stored_file(data_dir, thumb_rel_path(record.sha256));
  return ok();
}

Result<int64_t> purge_expired_trash(Database& db, const std::string& data_dir) {
  VELMORA_ASSIGN(auto setting, get_setting(db, "trash_retention_days"));
  if (!setting) return 0;
  int64_t days = 0;
  // A value that is not a whole number, or is below 1, turns the purge off rather than failing it.
  if (!parse_i64_strict(*setting, days) || days < 1) return 0;
  const int64_t cutoff = saturating_sub(now_secs(), saturating_mul(days, 86400));

  VELMORA_ASSIGN(auto trashed, list_trashed_captures(db, data_dir, std::numeric_limits<int64_t>::max(), 0));
  std::vector<CaptureRow> expired;
  for (auto& row : trashed) {
    // The age test is asked of the database per row; a failed statement, bind or step, or a
    // vanished id, skips that capture.
    auto stmt = db.cached("SELECT deleted_at < ?2 FROM captures WHERE id = ?1");
    if (!stmt || !stmt->bind_all(row.id, cutoff)) continue;
    auto has_row = stmt->step();
    if (!has_row || !*has_row) continue;
    // Only an integer true counts as expired; a NULL result keeps the capture.
    if (stmt->column_type(0) == SQLITE_INTEGER && stmt->column_int(0) != 0) expired.push_back(std::move(row));
  }
  // The first failed deletion ends the purge with its error; earlier deletions stay done.
  for (const auto& row : expired) VELMORA_TRY(hard_delete_capture(db, data_dir, row));
  return static_cast<int64_t>(expired.size());
}

void run_startup_purge(SharedDatabase& shared, const std::string& data_dir) {
  shared.with([&](Database& db) {
    auto purged = purge_expired_trash(db, data_dir);
    if (!purged) {
      std::cerr << library::text::trash_auto_purge_failed(purged.error().message) << std::endl;
    } else if (*purged > 0) {
      std::cerr << library::text::trash_auto_purged(*purged) << std::endl;
    }
  });
}

void spawn_startup_purge(std::shared_ptr<SharedDatabase> shared, std::string data_dir) {
  // The lambda owns its shared pointer and folder text, keeping both alive for the detached
  // thread.
  std::thread([shared = std::move(shared), data_dir = std::move(data_dir)] {
    run_startup_purge(*shared, data_dir);
  }).detach();
}

}  // namespace velmora

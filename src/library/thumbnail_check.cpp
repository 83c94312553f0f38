#include "library/thumbnail_check.h"

#include <sys/stat.h>

#include "library/paths.h"
#include "library/text.h"

namespace velmora {

namespace {

// The ids and thumbnail paths of the live captures in row order, and
// whether every such row maps to a CaptureRow: the types are those that
// capture_from_row accepts, so a row it would refuse is seen without
// reading the texts of all rows.
constexpr const char* kLiveThumbnails =
    "SELECT id, sha256,\n"
    "typeof(rel_path) = 'text' AND typeof(sha256) = 'text' AND typeof(id) = 'integer'\n"
    "AND typeof(width) = 'integer' AND typeof(height) = 'integer' AND typeof(bytes) = 'integer'\n"
    "AND typeof(format) = 'text' AND typeof(app_name) IN ('text', 'null')\n"
    "AND typeof(window_title) IN ('text', 'null') AND typeof(source_url) IN ('text', 'null')\n"
    "AND typeof(created_at) = 'integer' AND typeof(ocr_state) = 'integer' AND typeof(favorite) = 'integer'\n"
    "FROM captures WHERE deleted_at IS NULL";

struct LiveThumbnail {
  int64_t id;
  std::string thumb_abs;
};

// Nothing when some live row would fail to map: the caller then runs the
// full statement, whose error names that row's column.
Result<std::optional<std::vector<LiveThumbnail>>> live_thumbnails(Database& db, const std::string& data_dir) {
  using Rows = std::optional<std::vector<LiveThumbnail>>;
  VELMORA_ASSIGN(Statement stmt, db.cached(kLiveThumbnails));
  std::vector<LiveThumbnail> rows;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    if (stmt.column_int(2) == 0) return Rows();
    // The same text as CaptureRow::thumb_abs (capture_from_row).
    rows.push_back({stmt.column_int(0),
                    sanitize_utf8(join_path(data_dir, thumb_rel_path(sanitize_utf8(stmt.column_text(1)))))});
  }
  return Rows(std::move(rows));
}

std::vector<CaptureRow> keep_missing(std::vector<CaptureRow> live) {
  std::vector<CaptureRow> missing;
  for (CaptureRow& row : live) {
    if (thumbnail_missing(row.thumb_abs)) missing.push_back(std::move(row));
  }
  return missing;
}

}  // namespace

bool thumbnail_missing(const std::string& thumb_abs) {
  struct stat st {};
  return ::stat(thumb_abs.c_str(), &st) != 0 || S_ISDIR(st.st_mode);
}

Result<std::vector<CaptureRow>> live_captures_missing_thumbnails(SharedDatabase& db, const std::string& data_dir) {
  VELMORA_ASSIGN(auto live, db.with([&](Database& d) { return live_thumbnails(d, data_dir); }));
  if (!live) {
    // Rare: a row of the wrong types. The full statement gives its error
    // (or, should the row have changed since, the answer).
    VELMORA_ASSIGN(std::vector<CaptureRow> rows, db.with([&](Database& d) -> Result<std::vector<CaptureRow>> {
      VELMORA_ASSIGN(Statement stmt, d.cached(std::string("SELECT ") + kCaptureColumns +
                                              " FROM captures WHERE deleted_at IS NULL"));
      return collect_captures(data_dir, stmt);
    }));
    return keep_missing(std::move(rows));
  }
  // The file checks need no database, so they run outside the lock.
  std::vector<int64_t> missing_ids;
  for (const LiveThumbnail& row : *live) {
    if (thumbnail_missing(row.thumb_abs)) missing_ids.push_back(row.id);
  }
  if (missing_ids.empty()) return std::vector<CaptureRow>();
  return db.with([&](Database& d) -> Result<std::vector<CaptureRow>> {
    VELMORA_ASSIGN(Statement stmt, d.cached(std::string("SELECT ") + kCaptureColumns +
                                            " FROM captures WHERE id = ?1 AND deleted_at IS NULL"));
    std::vector<CaptureRow> missing;
    missing.reserve(missing_ids.size());
    for (int64_t id : missing_ids) {
      VELMORA_TRY(stmt.bind(1, id));
      VELMORA_ASSIGN(bool has_row, stmt.step());
      if (has_row) {
        VELMORA_ASSIGN(CaptureRow row, capture_from_row(data_dir, stmt));
        missing.push_back(std::move(row));
      }
      sqlite3_reset(stmt.raw());
    }
    return missing;
  });
}

}  // namespace velmora

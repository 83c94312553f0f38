#include "library/thumbnail_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>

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
    "FROM captures WHERE deleted_at IS NULL AND id > ?1 ORDER BY id LIMIT ?2";

struct LiveThumbnail {
  int64_t id;
  std::string thumb_abs;
};

// The live rows after id `after`, at most `limit` of them, in id order (the
// row order of the table). Nothing when some live row would fail to map:
// the caller then runs the full statement, whose error names that row's
// column.
Result<std::optional<std::vector<LiveThumbnail>>> live_thumbnails(Database& db, const std::string& data_dir,
                                                                  int64_t after, int64_t limit) {
  using Rows = std::optional<std::vector<LiveThumbnail>>;
  VELMORA_ASSIGN(Statement stmt, db.cached(kLiveThumbnails));
  VELMORA_TRY(stmt.bind(1, after));
  VELMORA_TRY(stmt.bind(2, limit));
  std::vector<LiveThumbnail> rows;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    if (stmt.column_int(2) == 0) return Rows();
    // The same text as CaptureRow::thumb_abs (capture_from_row).
    rows.push_back(
        {stmt.column_int(0), sanitize_utf8(join_path(data_dir, thumb_rel_path(sanitize_utf8(stmt.column_text(1)))))});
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

// Answers thumbnail_missing from one listing per folder instead of one
// stat per file: the thumbnails of a library share a few hundred folders.
// A name the listing holds as a regular file (or any other kind but a
// folder or a link) names an existing file; as a folder, none; a link, or
// an entry of unknown kind, is asked about with stat, which follows it. A
// name the listing lacks names nothing, as stat would find. A folder that
// cannot be listed, or whose entries could not be reached by stat (no
// search permission), is asked about file by file.
class FolderListings {
 public:
  bool missing(const std::string& path) {
    // stat reads a path only up to a NUL; leave such paths to it.
    if (path.find('\0') != std::string::npos) return thumbnail_missing(path);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size()) return thumbnail_missing(path);
    const std::string name = path.substr(slash + 1);
    if (name == "." || name == "..") return thumbnail_missing(path);
    const Listing& listing = listing_of(path.substr(0, slash));
    if (!listing.usable) return thumbnail_missing(path);
    const auto it = listing.kinds.find(name);
    if (it == listing.kinds.end()) return true;
    switch (it->second) {
      case DT_DIR:
        return true;
      case DT_LNK:
      case DT_UNKNOWN:
        return thumbnail_missing(path);
      default:
        return false;
    }
  }

 private:
  struct Listing {
    bool usable = false;
    std::unordered_map<std::string, unsigned char> kinds;
  };

  const Listing& listing_of(const std::string& folder) {
    auto [it, inserted] = folders_.try_emplace(folder);
    if (!inserted) return it->second;
    Listing& listing = it->second;
    // An empty folder text would be the current folder for opendir but the
    // root for the joined path: leave it to stat.
    if (folder.empty()) return listing;
    if (::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0) return listing;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return listing;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) listing.kinds.emplace(entry->d_name, entry->d_type);
    listing.usable = errno == 0;
    ::closedir(dir);
    return listing;
  }

  std::unordered_map<std::string, Listing> folders_;
};

}  // namespace

bool thumbnail_missing(const std::string& thumb_abs) {
  struct stat st {};
  return ::stat(thumb_abs.c_str(), &st) != 0 || S_ISDIR(st.st_mode);
}

Result<std::vector<CaptureRow>> live_captures_missing_thumbnails(SharedDatabase& db, const std::string& data_dir,
                                                                 int64_t rows_per_lock) {
  // The scan takes the lock once per slice of rows, so a page command
  // waiting for the database meanwhile waits for one slice, not for the
  // whole library (1.5 s at 300,000 captures in one take). A capture
  // stored between two slices is seen when its id is beyond the slice
  // read; one trashed meanwhile is dropped by the full read below.
  // The file checks need no database, so they run outside the lock, one
  // slice at a time: what is kept is the ids of missing thumbnails, never a
  // path for every live capture (tens of megabytes at 100,000 captures).
  std::vector<int64_t> missing_ids;
  FolderListings listings;
  bool mappable = true;
  const int64_t slice = std::max<int64_t>(rows_per_lock, 1);
  for (int64_t after = 0;;) {
    VELMORA_ASSIGN(auto part, db.with([&](Database& d) { return live_thumbnails(d, data_dir, after, slice); }));
    if (!part) {
      mappable = false;
      break;
    }
    const bool last = static_cast<int64_t>(part->size()) < slice;
    if (!part->empty()) after = part->back().id;
    for (const LiveThumbnail& row : *part) {
      if (listings.missing(row.thumb_abs)) missing_ids.push_back(row.id);
    }
    if (last) break;
  }
  if (!mappable) {
    // Rare: a row of the wrong types. The full statement passes over it
    // with a log line and checks the others.
    VELMORA_ASSIGN(std::vector<CaptureRow> rows, db.with([&](Database& d) -> Result<std::vector<CaptureRow>> {
      VELMORA_ASSIGN(Statement stmt,
                     d.cached(std::string("SELECT ") + kCaptureColumns + " FROM captures WHERE deleted_at IS NULL"));
      return collect_captures(data_dir, stmt);
    }));
    return keep_missing(std::move(rows));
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

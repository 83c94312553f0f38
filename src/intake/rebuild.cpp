#include "intake/rebuild.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <string_view>

#include "intake/store_pipeline.h"
#include "intake/texts.h"
#include "library/captures.h"
#include "library/file_store.h"
#include "library/folder_walk.h"
#include "library/paths.h"
#include "library/sidecar.h"

namespace velmora {

namespace {

// "x.json" but not ".json", whose only dot leads and which has no extension.
bool is_sidecar_name(std::string_view name) { return name.size() > 5 && name.ends_with(".json"); }

// The hash names the capture's thumbnail file; anything but the digest's
// own form could steer a later thumbnail write outside the data folder.
bool is_sha256_hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool is_existing_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

enum class Rebuilt { kInserted, kPassedOver };

Result<Rebuilt> rebuild_one(Database& db, const std::string& data_dir, const OcrSender& ocr_queue,
                            const std::string& sidecar_path) {
  VELMORA_ASSIGN(std::string text, read_regular_file(sidecar_path));
  VELMORA_ASSIGN(SidecarData sidecar, parse_sidecar(text));
  if (!is_safe_rel_path(sidecar.rel_path)) return fail("invalid sidecar image path: " + sidecar.rel_path);
  if (!is_sha256_hex(sidecar.sha256)) return fail("invalid sidecar sha256: " + sidecar.sha256);
  // The walk never follows links, but the image a sidecar names may be one:
  // it must still resolve inside the data folder.
  VELMORA_ASSIGN(const std::string image_path, resolve_stored_file(data_dir, sidecar.rel_path));
  if (!is_existing_file(image_path)) return Rebuilt::kPassedOver;

  VELMORA_ASSIGN(auto known, find_by_sha(db, data_dir, sidecar.sha256));
  // A known capture stays as it is, also when it is in the trash.
  if (known) return Rebuilt::kPassedOver;

  NewCapture capture;
  capture.sha256 = sidecar.sha256;
  capture.rel_path = sidecar.rel_path;
  capture.width = sidecar.width;
  capture.height = sidecar.height;
  capture.bytes = sidecar.bytes;
  capture.format = sidecar.format;
  capture.app_name = sidecar.app_name;
  capture.window_title = sidecar.window_title;
  capture.source_url = sidecar.source_url;
  capture.created_at = sidecar.created_at;
  VELMORA_ASSIGN(CaptureRow row, insert_capture(db, data_dir, capture));
  enqueue_ocr(ocr_queue, row.id, image_path);
  return Rebuilt::kInserted;
}

}  // namespace

void collect_sidecar_files(const std::string& folder, std::vector<std::string>& files, int depth) {
  // Links (never followed) and special files (a FIFO would block the read
  // under the database lock) are passed over without a word.
  struct Collector final : FolderVisitor {
    std::vector<std::string>& files;
    explicit Collector(std::vector<std::string>& f) : files(f) {}
    void file(const std::string& path, std::string_view name) override {
      if (is_sidecar_name(name)) files.push_back(path);
    }
  } collector(files);
  walk_folder(folder, kMaxSidecarDepth - depth, collector);
}

namespace {

uint64_t rebuild_range(Database& db, const std::string& data_dir, const OcrSender& ocr_queue,
                       const std::vector<std::string>& sidecars, size_t from, size_t to) {
  uint64_t inserted = 0;
  for (size_t i = from; i < to; ++i) {
    const std::string& path = sidecars[i];
    auto rebuilt = rebuild_one(db, data_dir, ocr_queue, path);
    if (!rebuilt) {
      std::cerr << intake::text::sidecar_rebuild_skipped(path, rebuilt.error().message) << std::endl;
      continue;
    }
    if (*rebuilt == Rebuilt::kInserted) ++inserted;
  }
  return inserted;
}

}  // namespace

uint64_t rebuild_from_sidecars(Database& db, const std::string& data_dir, const OcrSender& ocr_queue) {
  std::vector<std::string> sidecars;
  collect_sidecar_files(join_path(data_dir, "data"), sidecars, 0);
  return rebuild_range(db, data_dir, ocr_queue, sidecars, 0, sidecars.size());
}

uint64_t rebuild_from_sidecars_in_slices(SharedDatabase& db, const std::string& data_dir, const OcrSender& ocr_queue,
                                         size_t slice, const std::function<void(size_t, size_t)>& progress) {
  std::vector<std::string> sidecars;
  collect_sidecar_files(join_path(data_dir, "data"), sidecars, 0);
  if (progress) progress(0, sidecars.size());
  uint64_t inserted = 0;
  for (size_t from = 0; from < sidecars.size(); from += slice) {
    const size_t to = std::min(sidecars.size(), from + slice);
    inserted += db.with([&](Database& conn) { return rebuild_range(conn, data_dir, ocr_queue, sidecars, from, to); });
    if (progress) progress(to, sidecars.size());
  }
  return inserted;
}

}  // namespace velmora

#include "mcp/writing_tools.h"

#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <iostream>
#include <optional>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/import.h"
#include "intake/ocr_queue.h"
#include "intake/ocr_worker.h"
#include "intake/rebuild.h"
#include "intake/screen_capture.h"
#include "intake/store_pipeline.h"
#include "library/file_store.h"
#include "library/ocr_rerun.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/trash.h"
#include "mcp/clock.h"
#include "mcp/ocr_run.h"
#include "mcp/tool_args.h"

namespace velmora::mcp {

namespace {

LibraryHandle library_of(const ToolContext& ctx) { return LibraryHandle{OcrSender(), ctx.data_dir, ctx.db}; }

// Runs the synchronous recognition of a capture that was just stored.
Result<RecognizedText> recognize_new_capture(ToolContext& ctx, const CaptureRow& row,
                                             const std::vector<std::string>& langs) {
  VELMORA_ASSIGN(std::string path, capture_image_path(ctx, row.rel_path));
  return reocr_capture_now(*ctx.db, row.id, path, langs, *ctx.recognition);
}

Result<RgbaImage> capture_primary_monitor(ScreenCapture& screen) {
  VELMORA_ASSIGN(std::vector<MonitorInfo> monitors, screen.monitors());
  if (monitors.empty()) return fail(kNoMonitorMessage);
  const MonitorInfo* chosen = &monitors.front();
  for (const auto& m : monitors) {
    if (m.primary) {
      chosen = &m;
      break;
    }
  }
  VELMORA_ASSIGN(PixelImage pixels, screen.capture(*chosen));
  const size_t needed = static_cast<size_t>(pixels.width) * pixels.height * 4;
  if (pixels.rgba.size() < needed) return fail("RgbaImage::from_raw failed");
  pixels.rgba.resize(needed);
  return RgbaImage{pixels.width, pixels.height, std::move(pixels.rgba)};
}

enum class ImportOutcome { kImported, kSkipped };

// Stores one file of a folder import. A new capture is reset to pending as
// reocr_capture_now does and handed back for recognition (`job`); the
// outcome then waits for the recognition's result.
Result<ImportOutcome> store_one(ToolContext& ctx, const std::string& path, std::optional<OcrJob>& job) {
  VELMORA_ASSIGN(RgbaImage image, decode_image_file(path));
  VELMORA_ASSIGN(EncodedImage encoded, encode_webp(image));
  VELMORA_ASSIGN(int64_t created_at, import_created_at(path));
  NewCaptureValues values;
  values.created_at = [created_at] { return created_at; };
  values.app_name = "import";
  values.window_title = import_window_title(path);
  values.sidecar_required = true;
  VELMORA_ASSIGN(StoredCapture stored, store_image(library_of(ctx), encoded, values));
  if (stored.kind == StoreKind::kAlreadyLive) return ImportOutcome::kSkipped;
  if (stored.kind == StoreKind::kInserted) {
    VELMORA_ASSIGN(std::string image_path, capture_image_path(ctx, stored.row.rel_path));
    VELMORA_TRY(ctx.db->with([&](Database& conn) { return mark_ocr_pending(conn, stored.row.id); }));
    job = OcrJob{stored.row.id, std::move(image_path)};
  }
  return ImportOutcome::kImported;
}

void walk_error(const std::string& text) { std::cerr << "velmora-mcp: " << text << std::endl; }

}  // namespace

void collect_image_files(const std::string& folder, int depth, std::vector<std::string>& files) {
  // Links (a link may lead anywhere, also back up the tree) and folders
  // below the limit are passed over without a word.
  struct Collector final : ImportFileCollector {
    using ImportFileCollector::ImportFileCollector;
    void special_file(const std::string& path, std::string_view) override {
      // Opening a FIFO waits for a writer that may never come, which would
      // hold the request (and every later one) for good.
      if (is_importable_image(path)) walk_error("skipping " + path + ": not a regular file");
    }
    void unreadable_folder(const std::string& path, int err) override {
      walk_error("failed to read directory " + path + ": " + os_error(err).message);
    }
    void broken_listing(const std::string& path, int err) override {
      walk_error("failed to read entry in " + path + ": " + os_error(err).message);
    }
    void unreadable_entry(const std::string& path, int err) override {
      walk_error("failed to read metadata for " + path + ": " + os_error(err).message);
    }
  } collector(files);
  collector.collect(folder, depth);
}

std::string import_window_title(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return is_valid_utf8(name) ? std::string(name) : std::string();
}

Result<int64_t> import_created_at(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_mtim.tv_sec >= 0) return static_cast<int64_t>(st.st_mtim.tv_sec);
  return mcp_now_secs();
}

ToolOutcome capture_fullscreen(ToolContext& ctx, const WireJson&) {
  VELMORA_ASSIGN(RgbaImage image, capture_primary_monitor(*ctx.screen));
  VELMORA_ASSIGN(int64_t now, mcp_now_secs());
  VELMORA_ASSIGN(EncodedImage encoded, encode_webp(image));
  const WindowContext context = window_context(*ctx.window_inspector, ctx.window_inspector->foreground_window());
  NewCaptureValues values;
  values.created_at = [now] { return now; };
  values.app_name = context.app_name;
  values.window_title = context.window_title;
  values.sidecar_required = true;
  VELMORA_ASSIGN(StoredCapture stored, store_image(library_of(ctx), encoded, values));
  if (stored.kind != StoreKind::kInserted) return WireJson{{"id", stored.row.id}};

  const std::vector<std::string> langs = load_ocr_langs(*ctx.db);
  VELMORA_ASSIGN(RecognizedText text, recognize_new_capture(ctx, stored.row, langs));
  return WireJson{{"id", stored.row.id},
                  {"width", encoded.width},
                  {"height", encoded.height},
                  {"text", join_line_texts(text.lines)}};
}

ToolOutcome delete_capture(ToolContext& ctx, const WireJson& arguments) {
  VELMORA_ASSIGN(int64_t id, arg_id(arguments));
  // Row ids start at 1: no capture has a smaller one to move to the trash.
  if (id < 1) return fail("Capture " + std::to_string(id) + " not found");
  VELMORA_ASSIGN(int64_t now, mcp_now_secs());
  VELMORA_TRY(ctx.db->with([&](Database& db) { return soft_delete_capture(db, id, now); }));
  return WireJson{{"deleted", id}};
}

ToolOutcome import_folder(ToolContext& ctx, const WireJson& arguments) {
  VELMORA_ASSIGN(std::string dir, arg_str(arguments, "dir"));
  // A NUL would cut the path short for the system, and every path of the
  // walk below would keep it: the folder would be listed below itself again.
  const auto not_a_directory = [&] { return fail("Import path is not a directory: " + dir); };
  if (dir.empty() || holds_nul(dir)) return not_a_directory();
  // The server's working directory is whatever the client started it in,
  // which the agent sending the path does not see: a relative path would
  // import from a folder nobody chose.
  if (dir.front() != '/') return fail("Import path must be absolute: " + dir);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return not_a_directory();

  std::vector<std::string> files;
  collect_image_files(dir, 0, files);
  const std::vector<std::string> langs = load_ocr_langs(*ctx.db);
  uint64_t imported = 0, skipped = 0, failed = 0;

  // Each file's outcome in file order; a new capture's waits for its
  // recognition. Outcomes are counted and reported from the front, so the
  // lines on standard error come in file order as in a sequential import.
  struct FileOutcome {
    const std::string* path;
    std::optional<Result<ImportOutcome>> outcome;
  };
  std::deque<FileOutcome> outcomes;
  auto report_resolved = [&] {
    while (!outcomes.empty() && outcomes.front().outcome) {
      const FileOutcome& front = outcomes.front();
      const Result<ImportOutcome>& outcome = *front.outcome;
      if (!outcome) {
        std::cerr << "velmora-mcp: failed to import " << *front.path << ": " << outcome.error().message << std::endl;
        ++failed;
      } else if (*outcome == ImportOutcome::kImported) {
        ++imported;
      } else {
        ++skipped;
      }
      outcomes.pop_front();
    }
  };

  // Recognition takes most of an import's time: it runs on a few threads of
  // its own while the next files are stored, and the results are stored
  // here in file order, as reocr_capture_now would store them.
  TextRecognitionService& recognition = *ctx.recognition;
  OrderedRecognition ocr(
      OrderedRecognition::threads_for(files.size()),
      [&langs, &recognition](const OcrJob& job) { return recognize_stored_image(job.image_path, langs, recognition); },
      [&](const OcrJob& job, Result<RecognizedText> result) {
        Result<RecognizedText> stored = store_recognition(*ctx.db, job.capture_id, std::move(result));
        for (FileOutcome& entry : outcomes) {
          if (entry.outcome) continue;
          entry.outcome = stored ? Result<ImportOutcome>(ImportOutcome::kImported)
                                 : Result<ImportOutcome>(std::unexpected(stored.error()));
          break;
        }
        report_resolved();
      });

  for (const std::string& path : files) {
    std::optional<OcrJob> job;
    Result<ImportOutcome> outcome = store_one(ctx, path, job);
    if (job) {
      outcomes.push_back(FileOutcome{&path, std::nullopt});
      ocr.submit(std::move(*job));
    } else {
      outcomes.push_back(FileOutcome{&path, std::move(outcome)});
      ocr.drain();
    }
    report_resolved();
  }
  ocr.finish();
  report_resolved();
  return WireJson{{"imported", imported}, {"skipped", skipped}, {"failed", failed}, {"total_files", files.size()}};
}

ToolOutcome reocr_capture(ToolContext& ctx, const WireJson& arguments) {
  VELMORA_ASSIGN(int64_t id, arg_id(arguments));
  VELMORA_ASSIGN(CaptureRow row, load_capture(ctx, id));
  const std::vector<std::string> langs = load_ocr_langs(*ctx.db);
  VELMORA_ASSIGN(RecognizedText text, recognize_new_capture(ctx, row, langs));
  return WireJson{{"id", id}, {"text", join_line_texts(text.lines)}};
}

ToolOutcome reocr_failed(ToolContext& ctx, const WireJson&) {
  const std::vector<std::string> langs = load_ocr_langs(*ctx.db);
  VELMORA_ASSIGN(auto candidates, ctx.db->with([](Database& db) { return list_ocr_retry_candidates(db); }));
  int64_t reocred = 0;
  for (const auto& candidate : candidates) {
    Result<RecognizedText> text = [&]() -> Result<RecognizedText> {
      VELMORA_ASSIGN(std::string path, capture_image_path(ctx, candidate.rel_path));
      return reocr_capture_now(*ctx.db, candidate.id, path, langs, *ctx.recognition);
    }();
    if (text) {
      ++reocred;
    } else {
      std::cerr << "velmora-mcp: failed to re-OCR capture " << candidate.id << ": " << text.error().message
                << std::endl;
    }
  }
  return WireJson{{"reocred", reocred}};
}

ToolOutcome reindex_from_disk(ToolContext& ctx, const WireJson&) {
  auto [sender, receiver] = make_ocr_queue();
  const uint64_t reindexed =
      ctx.db->with([&](Database& db) { return rebuild_from_sidecars(db, ctx.data_dir, sender); });
  // The queue ends once its only sending end is gone and it is drained.
  { OcrSender drop = std::move(sender); }
  const std::vector<std::string> langs = load_ocr_langs(*ctx.db);
  int64_t ocred = 0;
  while (auto job = receiver.receive()) {
    if (reocr_capture_now(*ctx.db, job->capture_id, job->image_path, langs, *ctx.recognition)) ++ocred;
  }
  return WireJson{{"reindexed", reindexed}, {"ocred", ocred}};
}

}  // namespace velmora::mcp

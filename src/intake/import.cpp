/*
 * Imports a list of image files into the library on a background thread: each file is checked,
 * decoded, re-encoded as WebP and stored like a capture, then counted as imported, skipped or
 * failed, with progress events along the way and a done event carrying the summary. Folder walking
 * goes through walk_folder with ImportFileCollector, and the local subclass logs each passed-over
 * entry. OrderedRecognition runs OCR jobs on worker threads but delivers results in submission
 * order: every job sits in one shared slot held both by pending_ (delivery order) and unclaimed_
 * (work order), all guarded by mu_.
 */
#include "intake/import.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "intake/texts.h"
#include "platform/thread_priority.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"
#include "platform/thread_priority.h"

namespace velmora {

namespace {

constexpr std::string_view kProgressEvent = "velmora://import-progress";
constexpr std::string_view kDoneEvent = "velmora://import-done";
constexpr uint64_t kProgressEvery = 10;

// The last component of a path as a path parser sees it: trailing
// separators and "." components do not count, and ".." names no file.
std::optional<std::string_view> last_component(std::string_view path) {
  // Strips trailing slashes and "/." endings until neither is left; for example "a/b/./" becomes
  // "a/b/." and then "a/b", whose last component is "b".
  for (;;) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    if (path == ".") return std::nullopt;
    if (path.size() >= 2 && path.ends_with("/.")) {
      path.remove_suffix(2);
      continue;
    }
    break;
  }
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A path of only slashes is empty by now and yields no name, as does one ending in "..".
  if (name.empty() || name == "..") return std::nullopt;
  return name;
}

std::string error_text(int err) { return os_error(err).message; }

// A FIFO, socket or device would block the open (a FIFO until some writer
// appears) or yield no image; only a regular file, or a directory, whose
// open fails at once with its own error, is opened.
Status refuse_special_file(const std::string& path) {
  struct stat st {};
  // A failed stat is not refused here, so the decode's open reports the real error.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return fail("not a regular file");
  return ok();
}

// The file's modification time in whole seconds; the import time when it
// cannot be read or lies before 1970 (a capture cannot predate the epoch).
int64_t file_created_at(const std::string& path) {
  struct stat st {};
  // A negative tv_sec is a time before 1970.
  if (::stat(path.c_str(), &st) != 0 || st.st_mtim.tv_sec < 0) return now_secs();
  return static_cast<int64_t>(st.st_mtim.tv_sec);
}

enum class Outcome { kImported, kSkipped };

Result<Outcome> import_file(const ShellServices& shell, const LibraryHandle& library, const std::string& path) {
  // Steps run in order and the first failure ends the file: type check, decode, encode, store.
  VELMORA_TRY(refuse_special_file(path));
  VELMORA_ASSIGN(RgbaImage image, decode_image_file(path));
  VELMORA_ASSIGN(EncodedImage encoded, encode_webp(image));

  std::optional<std::string> title;
  if (auto name = last_component(path)) title = sanitize_utf8(*name);
  // The creation time is handed over as a callable, not a value, so the stat happens inside the
  // store step.
  const NewCaptureValues values{[&path] { return file_created_at(path); }, std::string("import"), std::move(title),
                                /*sidecar_required=*/true};
  VELMORA_ASSIGN(StoredCapture stored, store_image(library, encoded, values));

  // Runs before the outcome is examined, so an already-live capture also gets its thumbnail
  // ensured.
  ensure_thumbnail(library.data_dir, stored.row.sha256, image);
  // Only a newly inserted row is queued for OCR; a capture restored from the trash is announced
  // but not queued, and an already-live one is neither.
  switch (stored.kind) {
    case StoreKind::kInserted:
      enqueue_ocr(library.ocr_queue, stored.row.id, join_path(library.data_dir, stored.row.rel_path));
      broadcast_captured(shell, stored.row.id);
      return Outcome::kImported;
    case StoreKind::kRestored:
      broadcast_captured(shell, stored.row.id);
      return Outcome::kImported;
    case StoreKind::kAlreadyLive:
      break;
  }
  return Outcome::kSkipped;
}

void emit_progress(const ShellServices& shell, uint64_t done, uint64_t total) {
  (void)shell.broadcaster->emit(kProgressEvent, import_progress_json(ImportProgress{done, total}));
}

}  // namespace

Json import_progress_json(const ImportProgress& progress) {
  Json obj = Json::object();
  obj["done"] = progress.done;
  obj["total"] = progress.total;
  return obj;
}

Json import_summary_json(const ImportSummary& summary) {
  Json obj = Json::object();
  obj["imported"] = summary.imported;
  obj["skipped"] = summary.skipped;
  obj["failed"] = summary.failed;
  obj["total_files"] = summary.total_files;
  Json failures = Json::array();
  for (const ImportFailure& f : summary.failures) {
    Json entry = Json::object();
    entry["path"] = f.path;
    entry["error"] = f.error;
    failures.push_back(std::move(entry));
  }
  obj["failures"] = std::move(failures);
  return obj;
}

bool is_importable_image(std::string_view path) {
  const auto name = last_component(path);
  if (!name) return false;
  const size_t dot = name->find_last_of('.');
  // A dot at position 0 leads the name, so ".png" counts as having no extension.
  if (dot == std::string_view::npos || dot == 0) return false;
  const ImageExtension* known = find_image_extension(name->substr(dot + 1));
  return known && known->imported;
}

void ImportFileCollector::file(const std::string& path, std::string_view) {
  if (is_importable_image(path)) files_.push_back(path);
}

void ImportFileCollector::collect(const std::string& folder, int depth) {
  // The walk gets the remaining levels: depth 0 leaves kMaxImportDepth levels, depth 24 leaves
  // none.
  if (depth > kMaxImportDepth) return;
  walk_folder(folder, kMaxImportDepth - depth, *this);
}

void collect_import_files(const std::string& folder, std::vector<std::string>& files, int depth) {
  struct Collector final : ImportFileCollector {
    using ImportFileCollector::ImportFileCollector;
    void special_file(const std::string& path, std::string_view) override {
      // Opening a FIFO waits for a writer that may never come, which would
      // stall the import thread for good.
      std::cerr << "Skipping non-regular file during import: " << path << std::endl;
    }
    void link(const std::string& path) override {
      // A link may lead anywhere, also back up the tree; it is never entered.
      std::cerr << "Skipping symlink during import: " << path << std::endl;
    }
    void too_deep(const std::string& path) override {
      std::cerr << "Skipping import directory beyond depth " << kMaxImportDepth << ": " << path << std::endl;
    }
    void unreadable_folder(const std::string& path, int err) override {
      std::cerr << "Skipping unreadable import directory " << path << ": " << error_text(err) << std::endl;
    }
    void broken_listing(const std::string& path, int err) override {
      std::cerr << "Skipping unreadable entry in " << path << ": " << error_text(err) << std::endl;
    }
    void unreadable_entry(const std::string& path, int err) override {
      std::cerr << "Skipping unreadable import path " << path << ": " << error_text(err) << std::endl;
    }
  } collector(files);
  collector.collect(folder, depth);
}

ImportSummary run_import(const ShellServices& shell, const LibraryHandle& library,
                         const std::vector<std::string>& files) {
  ImportSummary summary;
  summary.total_files = files.size();
  // With no files the loop never runs, so this single 0/0 event is the only progress a page sees
  // before the done event.
  if (files.empty()) emit_progress(shell, 0, 0);

  uint64_t done = 0;
  for (const std::string& path : files) {
    if (auto outcome = import_file(shell, library, path); !outcome) {
      std::cerr << intake::text::import_failed(path, outcome.error().message) << std::endl;
      ++summary.failed;
      // Only the list is capped; the failed counter keeps counting every failure.
      if (summary.failures.size() < kMaxNamedImportFailures)
        summary.failures.push_back(ImportFailure{path, outcome.error().message});
    } else if (*outcome == Outcome::kImported) {
      ++summary.imported;
    } else {
      ++summary.skipped;
    }
    ++done;
    // With 25 files progress goes out at 10, 20 and 25; with 20 files at 10 and 20, each only once
    // because the two conditions are ORed.
    if (done % kProgressEvery == 0 || done == summary.total_files) emit_progress(shell, done, summary.total_files);
  }

  (void)shell.broadcaster->emit(kDoneEvent, import_summary_json(summary));
  return summary;
}

OrderedRecognition::OrderedRecognition(size_t threads, Recognize recognize, Deliver deliver)
    : recognize_(std::move(recognize)), deliver_(std::move(deliver)) {
  // A request for zero threads still starts one.
  threads = std::max<size_t>(threads, 1);
  for (size_t i = 0; i < threads; ++i) {
    try {
      // Workers capture this; workers_ is the last member, so the mutex, condition variables and
      // queues they touch are already constructed.
      workers_.emplace_back([this] {
        (void)lower_thread_priority();
        work();
      });
    } catch (const std::exception& e) {
      // Fewer workers only make it slower; without any, the jobs are
      // recognised on the importing thread in finish().
      std::cerr << "Failed to start a recognition thread: " << e.what() << std::endl;
      // Stops starting further threads; the ones already running keep working.
      break;
    }
  }
}

OrderedRecognition::~OrderedRecognition() { finish(); }

size_t OrderedRecognition::threads_for(size_t files, size_t processors) {
  // Eight processors and 3 files give 3; 40 processors and 100 files give 16; a processor count of
  // 0 still gives 1.
  return std::clamp<size_t>(std::min(processors, files), 1, kMaxThreads);
}

size_t OrderedRecognition::threads_for(size_t files) { return threads_for(files, std::thread::hardware_concurrency()); }

void OrderedRecognition::submit(OcrJob job) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // The same slot goes into both queues: a worker pops it from unclaimed_, and delivery reads
    // its result through pending_.
    auto slot = std::make_shared<Slot>(Slot{std::move(job), std::nullopt});
    pending_.push_back(slot);
    unclaimed_.push_back(std::move(slot));
  }
  job_ready_.notify_one();
  // Delivery happens on the submitting thread and never waits here.
  deliver_ready(false);
}

void OrderedRecognition::drain() { deliver_ready(false); }

void OrderedRecognition::finish() {
  // Repeated calls, such as the destructor after an explicit finish, do nothing.
  if (finished_) return;
  finished_ = true;
  if (workers_.empty()) {
    // No worker could be started: recognise here, in order.
    while (!unclaimed_.empty()) {
      auto slot = std::move(unclaimed_.front());
      unclaimed_.pop_front();
      slot->result = recognize_(slot->job);
    }
  }
  // Delivery must finish before closing_ is set: workers only exit once unclaimed_ is empty, so
  // every job is recognised first.
  deliver_ready(true);
  {
    std::lock_guard<std::mutex> lock(mu_);
    closing_ = true;
  }
  job_ready_.notify_all();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
}

void OrderedRecognition::work() {
  for (;;) {
    std::shared_ptr<Slot> slot;
    {
      std::unique_lock<std::mutex> lock(mu_);
      job_ready_.wait(lock, [this] { return closing_ || !unclaimed_.empty(); });
      // Exits only when closing and no job is left; while jobs remain, they are still taken after
      // closing.
      if (unclaimed_.empty()) return;
      slot = std::move(unclaimed_.front());
      unclaimed_.pop_front();
    }
    Result<RecognizedText> result = recognize_(slot->job);
    {
      std::lock_guard<std::mutex> lock(mu_);
      // Set under the lock because deliver_ready checks has_value under the same lock.
      slot->result = std::move(result);
    }
    result_ready_.notify_all();
  }
}

void OrderedRecognition::deliver_ready(bool wait) {
  for (;;) {
    std::shared_ptr<Slot> slot;
    {
      std::unique_lock<std::mutex> lock(mu_);
      if (pending_.empty()) return;
      if (wait) {
        // Waits for the head slot only, so a later result that is ready first stays queued and
        // order is kept.
        result_ready_.wait(lock, [this] { return pending_.front()->result.has_value(); });
      } else if (!pending_.front()->result) {
        return;
      }
      slot = std::move(pending_.front());
      pending_.pop_front();
    }
    // Outside the lock: storing the result takes the database, and workers
    // must not wait for it.
    deliver_(slot->job, std::move(*slot->result));
  }
}

size_t spawn_import(const ShellServices& shell, const AppState& state, std::vector<std::string> files) {
  const size_t count = files.size();
  try {
    // The thread gets copies of shell and the library handle and takes ownership of the list; once
    // detached it is never joined.
    std::thread([shell, library = state.library(), files = std::move(files)] {
      (void)lower_thread_priority();
      run_import(shell, library, files);
    }).detach();
  } catch (const std::exception& e) {
    std::cerr << "Failed to start import thread: " << e.what() << std::endl;
    // Fields in order imported, skipped, failed, total_files: every file counts as failed, and no
    // failures are named.
    const ImportSummary summary{0, 0, count, count};
    (void)shell.broadcaster->emit(kDoneEvent, import_summary_json(summary));
  }
  // The length was read before the list was moved into the thread.
  return count;
}

}  // namespace velmora

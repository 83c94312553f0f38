// Import of existing image files: which files count as images, the walk of a
// chosen folder, and the import thread that stores each file like a capture
// (unless its content is in the library already) and reports its progress to
// the pages through the "velmora://import-progress" and
// "velmora://import-done" events.
//
// Thread contract: collect_import_files runs on the caller's thread before
// the import starts. run_import runs on the thread spawn_import starts and
// shares the library only through the LibraryHandle it gets (the database
// lock is taken per file for the look-up and for the insert, never while
// decoding, encoding, writing files or making thumbnails). Several imports
// may run at once; each keeps its own counters.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "intake/app_state.h"
#include "intake/ocr_queue.h"
#include "library/folder_walk.h"
#include "library/ocr_store.h"
#include "library/result.h"
#include "library/json.h"
#include "platform/shell.h"

namespace velmora {

// Payload of "velmora://import-progress".
struct ImportProgress {
  uint64_t done = 0;   // files of the list processed so far, whatever their outcome
  uint64_t total = 0;  // files in the list

  bool operator==(const ImportProgress&) const = default;
};

// Payload of "velmora://import-done". imported + skipped + failed == total_files.
// A file an import could not add, and why.
struct ImportFailure {
  std::string path;
  std::string error;
  bool operator==(const ImportFailure&) const = default;
};

// How many failures an import names; the count goes on beyond them.
inline constexpr size_t kMaxNamedImportFailures = 20;

struct ImportSummary {
  uint64_t imported = 0;  // new captures, and captures brought back from the trash
  uint64_t skipped = 0;   // content already a live capture
  uint64_t failed = 0;
  uint64_t total_files = 0;
  // The first kMaxNamedImportFailures of the failed files, in import order.
  std::vector<ImportFailure> failures;

  bool operator==(const ImportSummary&) const = default;
};

// {"done": n, "total": n}
Json import_progress_json(const ImportProgress& progress);
// {"imported": n, "skipped": n, "failed": n, "total_files": n,
//  "failures": [{"path": text, "error": text}, ...]}
Json import_summary_json(const ImportSummary& summary);

// Folders this many levels below the chosen one are the deepest walked.
inline constexpr int kMaxImportDepth = 24;

// True when the extension of the path's last component (after its last dot;
// a name without a dot, or whose only dot leads, has none), with ASCII
// letters lower-cased, is one kImageExtensions marks as imported: png, jpg,
// jpeg, bmp, gif, tif, tiff or webp. The file itself is not examined: its content decides the format later.
bool is_importable_image(std::string_view path);

// The walk of a folder chosen for import, for both programs: it collects the
// importable regular files, depth first in the order the system lists the
// entries (nothing is sorted). Folders are entered while their depth is below
// kMaxImportDepth and symbolic links are never followed; only regular files
// are taken, so a FIFO or device named like an image cannot stall the import.
// What the walk passes over is the subclass's to report, each program in its
// own words, through the other hooks of FolderVisitor.
class ImportFileCollector : public FolderVisitor {
 public:
  explicit ImportFileCollector(std::vector<std::string>& files) : files_(files) {}
  void file(const std::string& path, std::string_view name) final;
  // Appends what lies below `folder`, which is `depth` levels below the
  // chosen folder (0 for the chosen one); a folder deeper than
  // kMaxImportDepth is not read.
  void collect(const std::string& folder, int depth);

 private:
  std::vector<std::string>& files_;
};

// Appends the image files below `folder` to `files` (see
// ImportFileCollector). Every entry left out for a reason other than its
// name gets a line on standard error. Never fails.
// REQUIRES: depth >= 0 (0 for the chosen folder).
void collect_import_files(const std::string& folder, std::vector<std::string>& files, int depth = 0);

// The body of the import thread: stores each file of the list in order
// (app name "import", the file name as window title, the file's modification
// time as created_at unless it lies before 1970), queues OCR for new rows,
// announces new and restored captures with "velmora://captured", reports
// progress after every 10th file and after the last, and ends with
// "velmora://import-done". A file that fails writes text::import_failed
// (its path and the error) to standard error and the import goes on. Broadcast failures are ignored.
// Returns the summary it broadcast.
ImportSummary run_import(const ShellServices& shell, const LibraryHandle& library,
                         const std::vector<std::string>& files);

// Starts a detached thread that runs run_import over the list with clones of
// the state's library handle, and returns at once with the list's length.
// Should the system refuse the thread, a line is written to standard error
// and "velmora://import-done" reports every file as failed, so a page that
// waits for it is not left waiting.
size_t spawn_import(const ShellServices& shell, const AppState& state, std::vector<std::string> files);

// The recognition of the captures that one import stores, overlapped with
// the storing of the files after them: jobs are recognised on a few threads
// of their own (each with its own engine), and their results are handed back
// to the importing thread in the order the jobs were submitted, so they are
// stored in file order as a sequential import would store them.
//
// Thread contract: submit, drain and finish are called from one thread (the
// importing one), which is also where `deliver` runs; `recognize` runs on the
// worker threads, several at once, and must be safe for that.
class OrderedRecognition {
 public:
  using Recognize = std::function<Result<RecognizedText>(const OcrJob& job)>;
  using Deliver = std::function<void(const OcrJob& job, Result<RecognizedText> result)>;

  // Starts `threads` workers (at least one).
  OrderedRecognition(size_t threads, Recognize recognize, Deliver deliver);
  // Finishes (see finish).
  ~OrderedRecognition();
  OrderedRecognition(const OrderedRecognition&) = delete;
  OrderedRecognition& operator=(const OrderedRecognition&) = delete;

  // Queues a job, then delivers every result that is ready in order.
  void submit(OcrJob job);
  // Delivers the results that are ready in order, without waiting.
  void drain();
  // Waits for every job and delivers the rest in order; ends the workers.
  // Nothing may be submitted after it.
  void finish();

  // The worker count for an import of `files` files on a machine with
  // `processors` processors: one per processor (the workers run at a lower
  // priority than the storing thread and every window, so a busy machine
  // gives them only what is left), at least one, never more than the files
  // and at most kMaxThreads, where each more engine's memory outweighs what
  // it adds. The one-argument form asks the machine.
  static constexpr size_t kMaxThreads = 16;
  static size_t threads_for(size_t files, size_t processors);
  static size_t threads_for(size_t files);

 private:
  void work();
  void deliver_ready(bool wait);

  Recognize recognize_;
  Deliver deliver_;
  std::mutex mu_;
  std::condition_variable job_ready_, result_ready_;
  // Submitted jobs in order, from the next one to deliver; the result is
  // set by the worker that recognised it.
  struct Slot {
    OcrJob job;
    std::optional<Result<RecognizedText>> result;
  };
  std::deque<std::shared_ptr<Slot>> pending_;
  std::deque<std::shared_ptr<Slot>> unclaimed_;  // waiting for a worker, in order
  bool closing_ = false;
  bool finished_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace velmora

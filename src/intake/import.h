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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "intake/app_state.h"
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
struct ImportSummary {
  uint64_t imported = 0;  // new captures, and captures brought back from the trash
  uint64_t skipped = 0;   // content already a live capture
  uint64_t failed = 0;
  uint64_t total_files = 0;

  bool operator==(const ImportSummary&) const = default;
};

// {"done": n, "total": n}
Json import_progress_json(const ImportProgress& progress);
// {"imported": n, "skipped": n, "failed": n, "total_files": n}
Json import_summary_json(const ImportSummary& summary);

// Folders this many levels below the chosen one are the deepest walked.
inline constexpr int kMaxImportDepth = 24;

// True when the extension of the path's last component (after its last dot;
// a name without a dot, or whose only dot leads, has none), with ASCII
// letters lower-cased, is png, jpg, jpeg, bmp, gif, tif, tiff or webp. The
// file itself is not examined: its content decides the format later.
bool is_importable_image(std::string_view path);

// Appends the image files below `folder` to `files`, depth first in the
// order the system lists the entries (nothing is sorted). Folders are entered
// while `depth` is below kMaxImportDepth; symbolic links are never followed;
// only regular files are taken, so a FIFO or device named like an image
// cannot stall the import. Every entry left out for a reason other than its
// name gets a line on standard error. Never fails.
// REQUIRES: depth >= 0 (0 for the chosen folder).
void collect_import_files(const std::string& folder, std::vector<std::string>& files, int depth = 0);

// The body of the import thread: stores each file of the list in order
// (app name "import", the file name as window title, the file's modification
// time as created_at unless it lies before 1970), queues OCR for new rows,
// announces new and restored captures with "velmora://captured", reports
// progress after every 10th file and after the last, and ends with
// "velmora://import-done". A file that fails writes
// "画像の取り込みに失敗 <path>: <error>" to standard error and the import
// goes on. Broadcast failures are ignored.
// Returns the summary it broadcast.
ImportSummary run_import(const ShellServices& shell, const LibraryHandle& library,
                         const std::vector<std::string>& files);

// Starts a detached thread that runs run_import over the list with clones of
// the state's library handle, and returns at once with the list's length.
// Should the system refuse the thread, a line is written to standard error
// and "velmora://import-done" reports every file as failed, so a page that
// waits for it is not left waiting.
size_t spawn_import(const ShellServices& shell, const AppState& state, std::vector<std::string> files);

}  // namespace velmora

// The six tools of velmora-mcp that change the library: a screenshot of the
// primary display, moving a capture to the trash, importing a folder of
// images, and reading the text of one, of every pending or failed, or of
// every rebuilt capture again. Every tool that needs text recognition runs
// it inside the call (ocr_run.h), so the answer holds the text. The tools
// write the same files and rows as the desktop program and nothing more: no
// thumbnail, no clipboard copy, no event, no excluded-applications rule.
//
// Thread contract: as tools.h. Lines for standard error begin
// "velmora-mcp: "; nothing of them reaches the client.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intake/texts.h"
#include "mcp/tools.h"

namespace velmora::mcp {

// The error when the screen reports no monitor.
using intake::text::kNoMonitorMessage;

// Captures the primary monitor (the first one when none is marked primary)
// and stores it with the context of the window in front. A new image is
// recognised at once: {id, width, height, text}. An image already in the
// library (taken out of the trash when it was there) answers {id} and is not
// recognised again. Errors: kNoMonitorMessage, the screen's error text,
// "RgbaImage::from_raw failed" for a short pixel buffer, and any error of
// encoding, storing or recognition (what was written stays).
ToolOutcome capture_fullscreen(ToolContext& ctx, const WireJson& arguments);

// `id`: stamps the capture with the current time as its moment of deletion,
// whatever its state; {deleted: id}, also for an id that names no capture.
ToolOutcome delete_capture(ToolContext& ctx, const WireJson& arguments);

// `dir`: every image file below the folder (links not followed, 24 levels
// deep at most), stored and recognised one by one. {imported, skipped,
// failed, total_files}; a file that fails is counted and written to standard
// error, and the import goes on. Fails with
// "Import path is not a directory: {dir}" when `dir` is not a readable
// folder.
ToolOutcome import_folder(ToolContext& ctx, const WireJson& arguments);

// `id`: recognises the capture (in any state) again: {id, text}. Errors:
// "Capture {id} not found", the recognition's error (the capture is then
// marked failed).
ToolOutcome reocr_capture(ToolContext& ctx, const WireJson& arguments);

// Recognises every live pending or failed capture, in id order:
// {reocred: the number that succeeded}; each failure goes to standard error.
ToolOutcome reocr_failed(ToolContext& ctx, const WireJson& arguments);

// Inserts the rows the sidecar files describe and the database lacks, then
// recognises each: {reindexed, ocred}. Failures are not reported.
ToolOutcome reindex_from_disk(ToolContext& ctx, const WireJson& arguments);

// Appends to `files` every importable file below `folder` (extension png,
// jpg, jpeg, bmp, gif, tif, tiff or webp, ASCII case ignored), depth first in
// the order the system lists the entries. `depth` is 0 for the folder given
// to import_folder; a folder deeper than kMaxImportDepth levels below it is
// not read.
// Symbolic links are passed over without a message and never followed; a
// FIFO, socket or device is not collected, since opening one could block the
// import for good. A folder, entry or metadata that cannot be read gives a
// line on standard error, and the walk goes on.
void collect_image_files(const std::string& folder, int depth, std::vector<std::string>& files);

// What an imported file is stored with: its last path component as the
// window title (the empty text when it is not valid UTF-8), and its
// modification time as the creation time unless it cannot be read or lies
// before 1970, when the current time is taken.
std::string import_window_title(std::string_view path);
Result<int64_t> import_created_at(const std::string& path);

}  // namespace velmora::mcp

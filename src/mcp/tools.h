// The entry point of every "tools/call" of velmora-mcp: the context the
// tools run in, call_tool, which runs one of the twelve tools by name, and
// the helpers several tools share. A tool returns a JSON value or an error
// whose message is the text the client sees (a wrapped cause already
// follows its message after ": ").
//
// Thread contract: one thread runs the tools, one call at a time; a tool runs
// to its end before the next request is read. The database is shared only
// with other processes (the desktop program), through SQLite's locking.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "library/ocr_store.h"
#include "library/result.h"
#include "mcp/wire_json.h"
#include "platform/screen.h"
#include "platform/text_recognition.h"
#include "platform/window_inspector.h"

namespace velmora::mcp {

// What every tool gets. The services are borrowed and outlive the context.
struct ToolContext {
  std::shared_ptr<SharedDatabase> db;  // the program's one connection
  std::string data_dir;                // absolute
  TextRecognitionService* recognition = nullptr;
  ScreenCapture* screen = nullptr;
  WindowInspector* window_inspector = nullptr;
};

using ToolOutcome = Result<WireJson>;

// Runs the tool whose name equals `name` exactly (case-sensitive) with the
// request's `arguments` (null when the request has none). Returns the
// tool's outcome; a name that is none of the twelve gives
// "Unknown tool: {name}" without reading any argument.
// REQUIRES: every pointer of `ctx` is set.
ToolOutcome call_tool(ToolContext& ctx, std::string_view name, const WireJson& arguments);

// The capture with the id in any state (the trash included). Returns it, the
// database error, or "Capture {id} not found".
Result<CaptureRow> load_capture(ToolContext& ctx, int64_t id);

// The texts of the lines joined with "\n" (no line end after the last; ""
// for none).
std::string join_line_texts(const std::vector<TextLine>& lines);

// A capture's stored image as an absolute path, resolved by
// resolve_stored_file: a stored relative path that could reach outside the
// data folder (another program or a restored backup wrote the row) or leads
// out of it through a link is refused.
Result<std::string> capture_image_path(const ToolContext& ctx, const std::string& rel_path);

}  // namespace velmora::mcp

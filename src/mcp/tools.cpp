/*
 * Runs a tools/call by scanning a fixed table that maps each name to its function. Also holds the
 * helpers several tools share: loading one capture row through the shared connection, joining
 * recognized line texts, and resolving a stored image path inside the data directory. The twelve
 * names are distinct, so the table's order never changes which tool runs.
 */
#include "mcp/tools.h"

#include <array>
#include <utility>

#include "library/file_store.h"
#include "library/paths.h"
#include "mcp/reading_tools.h"
#include "mcp/writing_tools.h"

namespace velmora::mcp {

namespace {

using ToolFunction = ToolOutcome (*)(ToolContext&, const WireJson&);

// In catalogue order.
constexpr std::array<std::pair<std::string_view, ToolFunction>, 12> kTools = {{
    {"search_screenshots", &search_screenshots},
    {"get_capture_text", &get_capture_text},
    {"list_recent", &list_recent},
    {"ocr_stats", &ocr_stats},
    {"list_apps", &list_apps},
    {"capture_fullscreen", &capture_fullscreen},
    {"delete_capture", &delete_capture},
    {"hit_lines", &hit_lines},
    {"import_folder", &import_folder},
    {"reocr_capture", &reocr_capture},
    {"reocr_failed", &reocr_failed},
    {"reindex_from_disk", &reindex_from_disk},
}};

}  // namespace

ToolOutcome call_tool(ToolContext& ctx, std::string_view name, const WireJson& arguments) {
  for (const auto& [tool_name, tool] : kTools) {
    // Plain string_view equality: "Search_screenshots" or a name with a trailing space matches
    // nothing and reaches the unknown-tool error.
    if (tool_name == name) return tool(ctx, arguments);
  }
  return fail("Unknown tool: " + std::string(name));
}

Result<CaptureRow> load_capture(ToolContext& ctx, int64_t id) {
  // Row ids start at 1.
  if (id < 1) return fail("Capture " + std::to_string(id) + " not found");
  // A database error returns here through VELMORA_ASSIGN; an empty optional means no such row.
  VELMORA_ASSIGN(auto row, ctx.db->with([&](Database& db) { return find_by_id(db, ctx.data_dir, id); }));
  if (!row) return fail("Capture " + std::to_string(id) + " not found");
  return std::move(*row);
}

std::string join_line_texts(const std::vector<TextLine>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The separator goes before every line but the first, so the texts "a" and "b" give "a\nb".
    if (i) out += "\n";
    out += lines[i].text;
  }
  return out;
}

Result<std::string> capture_image_path(const ToolContext& ctx, const std::string& rel_path) {
  return resolve_stored_file(ctx.data_dir, rel_path);
}

}  // namespace velmora::mcp

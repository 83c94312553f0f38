// The six tools of velmora-mcp that only read the library. None of them
// writes to the database or the data directory, and none takes a
// transaction: each statement sees the library as it is when it runs, also
// while the desktop program writes to it. Arguments are read in the order
// listed; the first one that is wrong ends the tool with its message before
// any database work (hit_lines looks the capture up before it reads
// `query`).
//
// Thread contract: as tools.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "mcp/tools.h"

namespace velmora::mcp {

// A hit's snippet holds at most this many Unicode scalar values ...
inline constexpr size_t kSnippetChars = 300;
// ... taken from this many first lines of the capture.
inline constexpr int kSnippetLines = 6;

// `query` (string, may be empty), `limit`, `app`, `since`, `until`: the live
// captures the desktop search finds for the query, newest first, at most
// `limit`. Returns [{id, created_at, app_name, window_title, rel_path,
// abs_path, ocr_state, snippet}], or the first error.
ToolOutcome search_screenshots(ToolContext& ctx, const WireJson& arguments);

// `id`: {id, app_name, window_title, created_at, text} of the capture in any
// state, `text` being its lines joined with "\n".
ToolOutcome get_capture_text(ToolContext& ctx, const WireJson& arguments);

// `limit`: the newest live captures as full capture records (15 keys).
ToolOutcome list_recent(ToolContext& ctx, const WireJson& arguments);

// {total, pending, done, failed, skipped} over the live captures.
ToolOutcome ocr_stats(ToolContext& ctx, const WireJson& arguments);

// The application names of the live captures, the most frequent first, at
// most 20.
ToolOutcome list_apps(ToolContext& ctx, const WireJson& arguments);

// `id`, then `query`: [{text, confidence, x, y, w, h}] of the capture's lines
// that hold the query's longest word; [] for a blank query.
ToolOutcome hit_lines(ToolContext& ctx, const WireJson& arguments);

// The snippet rule: the text cut to its first kSnippetChars scalar values.
std::string cut_snippet(std::string_view joined);

}  // namespace velmora::mcp

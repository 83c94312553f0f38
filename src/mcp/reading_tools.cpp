/*
 * Implements the read-only tools. Each reads its arguments with the tool_args helpers, does its
 * work inside ctx.db->with and builds a WireJson answer from capture rows, text lines or
 * statistics. search_screenshots pairs each search hit with a snippet that snippets_for fetches
 * for the whole page in one statement, and cut_snippet bounds that snippet by scalar values.
 * Absent optional texts become JSON null through opt_text.
 */
#include "mcp/reading_tools.h"

#include "library/hit_lines.h"
#include "library/json.h"
#include "library/ocr_stats.h"
#include "library/search.h"
#include "library/text.h"
#include "mcp/tool_args.h"

namespace velmora::mcp {

namespace {

WireJson opt_text(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

// The snippets of the captures, in their order: each capture's first lines
// joined with single spaces ("" without lines). One statement for the page,
// so that a search costs one read of the database rather than one a hit.
Result<std::vector<std::string>> snippets_for(Database& db, const std::vector<CaptureRow>& rows) {
  // Sized up front so that every row has a slot, which stays "" for a capture with no lines or one
  // the statement skips.
  std::vector<std::string> snippets(rows.size());
  if (rows.empty()) return snippets;
  // The ids go in as one JSON array bound to ?1; json_each yields each element's array index as
  // h.key and the id as h.value, so a result row maps back to its position in rows.
  Json ids = Json::array();
  for (const CaptureRow& row : rows) ids.push_back(row.id);
  VELMORA_ASSIGN(Statement stmt,
                 db.cached("SELECT h.key, (SELECT group_concat(text, ' ') FROM (SELECT text FROM ocr_lines "
                           "WHERE capture_id = h.value ORDER BY id LIMIT " +
                           std::to_string(kSnippetLines) + ")) FROM json_each(?1) h"));
  VELMORA_TRY(stmt.bind(1, dump_compact(ids)));
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    const int64_t index = stmt.column_int(0);
    // An index outside the page or a NULL group_concat (a capture without lines) leaves that slot
    // empty.
    if (index < 0 || static_cast<size_t>(index) >= snippets.size() || stmt.column_type(1) == SQLITE_NULL) continue;
    snippets[static_cast<size_t>(index)] = cut_snippet(stmt.column_text(1));
  }
  return snippets;
}

}  // namespace

std::string cut_snippet(std::string_view joined) {
  // Counts scalar values, not bytes, so a 300-character Japanese text of 900 bytes is kept whole;
  // a longer text is decoded, cut to 300 scalars and re-encoded, so no character is split.
  if (count_scalars(joined) <= kSnippetChars) return std::string(joined);
  return u32_to_utf8(utf8_to_u32(joined).substr(0, kSnippetChars));
}

ToolOutcome search_screenshots(ToolContext& ctx, const WireJson& arguments) {
  VELMORA_ASSIGN(std::string query, arg_str(arguments, "query"));
  VELMORA_ASSIGN(int64_t limit, arg_limit(arguments));
  SearchFilters filters;
  VELMORA_ASSIGN(filters.app_name, arg_opt_str(arguments, "app"));
  VELMORA_ASSIGN(filters.since, arg_opt_i64(arguments, "since"));
  VELMORA_ASSIGN(filters.until, arg_opt_i64(arguments, "until"));

  // Both reads share one with() call; a failure of either ends the tool with that error.
  return ctx.db->with([&](Database& db) -> ToolOutcome {
    VELMORA_ASSIGN(auto rows, search_captures(db, ctx.data_dir, query, filters, limit, 0, /*descending=*/true));
    VELMORA_ASSIGN(std::vector<std::string> snippets, snippets_for(db, rows));
    WireJson hits = WireJson::array();
    for (size_t i = 0; i < rows.size(); ++i) {
      const CaptureRow& row = rows[i];
      // The snippet is moved out of the vector, which is not read again.
      std::string& snippet = snippets[i];
      hits.push_back(WireJson{{"id", row.id},
                              {"created_at", row.created_at},
                              {"app_name", opt_text(row.app_name)},
                              {"window_title", opt_text(row.window_title)},
                              {"rel_path", row.rel_path},
                              {"abs_path", row.abs_path},
                              {"ocr_state", row.ocr_state},
                              {"snippet", std::move(snippet)}});
    }
    return hits;
  });
}

ToolOutcome get_capture_text(ToolContext& ctx, const WireJson& arguments) {
  VELMORA_ASSIGN(int64_t id, arg_id(arguments));
  VELMORA_ASSIGN(CaptureRow row, load_capture(ctx, id));
  // The capture row is loaded before the text, so a failing load ends the tool before any text is
  // read.
  VELMORA_ASSIGN(std::string text, ctx.db->with([&](Database& db) { return capture_ocr_text(db, id); }));
  return WireJson{{"id", row.id},
                  {"app_name", opt_text(row.app_name)},
                  {"window_title", opt_text(row.window_title)},
                  {"created_at", row.created_at},
                  {"text", std::move(text)}};
}

ToolOutcome list_recent(ToolContext& ctx, const WireJson& arguments) {
  VELMORA_ASSIGN(int64_t limit, arg_limit(arguments));
  VELMORA_ASSIGN(auto rows, ctx.db->with([&](Database& db) {
    return list_captures(db, ctx.data_dir, limit, 0, SearchFilters{}, /*descending=*/true);
  }));
  WireJson out = WireJson::array();
  for (const CaptureRow& row : rows) out.push_back(WireJson(capture_row_json(row)));
  return out;
}

ToolOutcome ocr_stats(ToolContext& ctx, const WireJson&) {
  VELMORA_ASSIGN(OcrStats stats, ctx.db->with([](Database& db) { return load_ocr_stats(db); }));
  return WireJson(ocr_stats_json(stats));
}

ToolOutcome list_apps(ToolContext& ctx, const WireJson&) {
  VELMORA_ASSIGN(auto names, ctx.db->with([](Database& db) { return list_app_names(db); }));
  WireJson out = WireJson::array();
  for (auto& name : names) out.push_back(std::move(name));
  return out;
}

ToolOutcome hit_lines(ToolContext& ctx, const WireJson& arguments) {
  VELMORA_ASSIGN(int64_t id, arg_id(arguments));
  // The loaded row is discarded; only the load's failure matters, and it comes before `query` is
  // read.
  VELMORA_TRY(load_capture(ctx, id));
  VELMORA_ASSIGN(std::string query, arg_str(arguments, "query"));
  VELMORA_TRY(check_query_bounds(query));
  // When choose_hit_term yields no term, the answer is [] and the database is not read.
  const std::optional<std::string> term = choose_hit_term(query);
  WireJson out = WireJson::array();
  if (!term) return out;
  VELMORA_ASSIGN(auto lines, ctx.db->with([&](Database& db) { return find_hit_lines(db, id, *term); }));
  for (const TextLine& line : lines) {
    // A float that is not finite is written as null by the wire writer.
    out.push_back(WireJson{{"text", line.text},
                           {"confidence", static_cast<double>(line.confidence)},
                           {"x", line.x},
                           {"y", line.y},
                           {"w", line.w},
                           {"h", line.h}});
  }
  return out;
}

}  // namespace velmora::mcp

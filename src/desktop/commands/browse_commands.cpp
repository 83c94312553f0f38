/*
 * Implements the read-only browsing commands of the main page. Each helper takes the state's
 * database lock once through db->with for a single library query (search_captures, list_captures,
 * list_app_names, find_hit_lines). The handlers registered at the end read their arguments from
 * CommandArgs, call a helper and turn its result into JSON. The sort order of search and
 * list_recent goes through order_is_descending, and recognised lines reach the page through
 * text_line_json so that their confidence keeps its float form.
 */
#include "desktop/commands/browse_commands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "library/hit_lines.h"
#include "library/text.h"

namespace velmora {

// Anything but the exact text "asc" sorts newest first: an absent order, "desc" or "ASC" all give
// true.
bool order_is_descending(const std::optional<std::string>& order) { return !(order && *order == "asc"); }

Result<std::vector<CaptureRow>> search(const AppState& state, std::string_view query, const SearchFilters& filters,
                                       int64_t offset, const std::optional<std::string>& order) {
  const bool descending = order_is_descending(order);
  return state.db->with([&](Database& db) {
    // The page size is fixed here rather than taken from the page, so a search never answers more
    // than kSearchPageSize rows; the offset passes through unchanged.
    return search_captures(db, state.data_dir, query, filters, kSearchPageSize, offset, descending);
  });
}

Result<std::vector<CaptureRow>> list_recent(const AppState& state, int64_t limit, int64_t offset,
                                            const SearchFilters& filters, const std::optional<std::string>& order) {
  const bool descending = order_is_descending(order);
  // Unlike search, the limit comes from the caller as given.
  return state.db->with(
      [&](Database& db) { return list_captures(db, state.data_dir, limit, offset, filters, descending); });
}

Result<std::vector<std::string>> app_names(const AppState& state) {
  return state.db->with([](Database& db) { return list_app_names(db); });
}

Result<std::vector<TextLine>> hit_lines(const AppState& state, int64_t id, std::string_view query) {
  // The same bounds as the search the query came from, before the query is
  // normalised.
  VELMORA_TRY(check_query_bounds(query));
  // A query with no usable term answers an empty list without taking the database lock.
  const std::optional<std::string> term = choose_hit_term(query);
  if (!term) return std::vector<TextLine>{};
  return state.db->with([&](Database& db) { return find_hit_lines(db, id, *term); });
}

namespace {

// JSON has no literal for NaN or infinity, so such coordinates become null.
Json finite_or_null(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// A float widened to double prints as 0.8999999761581421 for 0.9f; the page
// is meant to see the float's own shortest form, 0.9.
Json float_json(float value) {
  if (!std::isfinite(value)) return Json(nullptr);
  char buf[64];
  // The float overload of to_chars writes the shortest text that reads back as the same float,
  // e.g. "0.9" for 0.9f; strtod then parses that text as a double, 0.9, rather than widening the
  // float's bits.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  // Should the text not fit, the widened value is sent instead.
  if (ec != std::errc()) return Json(static_cast<double>(value));
  *end = '\0';
  return Json(std::strtod(buf, nullptr));
}

}  // namespace

Json text_line_json(const TextLine& line) {
  Json obj = Json::object();
  obj["text"] = line.text;
  obj["confidence"] = float_json(line.confidence);
  obj["x"] = finite_or_null(line.x);
  obj["y"] = finite_or_null(line.y);
  obj["w"] = finite_or_null(line.w);
  obj["h"] = finite_or_null(line.h);
  return obj;
}

void register_browse_commands(CommandTable& table) {
  table.add("search", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string query, args.text("query"));
    VELMORA_ASSIGN(SearchFilters filters, args.filters("filters"));
    // The offset defaults to 0 here, whereas list_recent requires both limit and offset.
    VELMORA_ASSIGN(int64_t offset, args.integer_or("offset", 0));
    VELMORA_ASSIGN(std::optional<std::string> order, args.opt_text("order"));
    VELMORA_ASSIGN(std::vector<CaptureRow> rows, search(*ctx.state, query, filters, offset, order));
    return rows_json(rows);
  });
  table.add("list_recent", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t limit, args.integer("limit"));
    VELMORA_ASSIGN(int64_t offset, args.integer("offset"));
    VELMORA_ASSIGN(SearchFilters filters, args.filters("filters"));
    VELMORA_ASSIGN(std::optional<std::string> order, args.opt_text("order"));
    VELMORA_ASSIGN(std::vector<CaptureRow> rows, list_recent(*ctx.state, limit, offset, filters, order));
    return rows_json(rows);
  });
  table.add("app_names", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(std::vector<std::string> names, app_names(*ctx.state));
    return strings_json(names);
  });
  table.add("hit_lines", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(std::string query, args.text("query"));
    VELMORA_ASSIGN(std::vector<TextLine> lines, hit_lines(*ctx.state, id, query));
    Json out = Json::array();
    for (const TextLine& line : lines) out.push_back(text_line_json(line));
    return out;
  });
  // The recognised text as the viewer shows it to be read: "" while there is
  // none (pending, failed or blank).
  table.add("ocr_text", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(std::string text, ctx.state->db->with([&](Database& db) { return capture_ocr_text(db, id); }));
    return Json(std::move(text));
  });
}

}  // namespace velmora

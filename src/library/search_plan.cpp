#include "library/search_plan.h"

#include <utility>

#include "library/text.h"

namespace velmora {

namespace search_detail {

const std::string& prefixed_columns() {
  static const std::string columns = [] {
    const std::string plain = kCaptureColumns;
    std::string out = "c.";
    for (size_t i = 0; i < plain.size(); ++i) {
      if (plain.compare(i, 2, ", ") == 0) {
        out += ", c.";
        ++i;
      } else {
        out += plain[i];
      }
    }
    return out;
  }();
  return columns;
}

std::string param(int number) { return "?" + std::to_string(number); }

// The filter lines every path shares. `col` is the prefix of the capture
// columns ("c." or ""), `owner_id` names the capture id seen from the tag
// sub-query.
std::string filter_lines(std::string_view col, std::string_view owner_id, int app, int since, int until, int tag,
                         int favorite) {
  const std::string c(col);
  return "AND (" + param(app) + " IS NULL OR " + c + "app_name = " + param(app) + ")\n" +  //
         "AND (" + param(since) + " IS NULL OR " + c + "created_at >= " + param(since) + ")\n" + "AND (" +
         param(until) + " IS NULL OR " + c + "created_at <= " + param(until) + ")\n" + "AND (" + param(tag) +
         " IS NULL OR EXISTS (\n" + "SELECT 1 FROM capture_tags ct JOIN tags t ON t.id = ct.tag_id\n" +
         "WHERE ct.capture_id = " + std::string(owner_id) + " AND t.name = " + param(tag) + "))\n" + "AND (" +
         param(favorite) + " = 0 OR " + c + "favorite = 1)\n";
}

// Captures with equal times come in one fixed order: ascending id in a
// newest-first list, descending id in an oldest-first one. That is the order
// in which the index on created_at holds them (its entries end with the row
// id), so every path, the walk of search_captures included, gets it without
// a sort of its own.
std::string order_by(std::string_view col, bool descending) {
  const std::string c(col);
  return "ORDER BY " + c + "created_at " + (descending ? "DESC, " : "ASC, ") + c + "id " +
         (descending ? "ASC" : "DESC");
}

std::string order_line(std::string_view col, bool descending, int limit, int offset) {
  return order_by(col, descending) + " LIMIT " + param(limit) + " OFFSET " + param(offset);
}

SqlValue opt_value(const std::optional<std::string>& v) {
  if (!v) return nullptr;
  return *v;
}
SqlValue opt_value(const std::optional<int64_t>& v) {
  if (!v) return nullptr;
  return *v;
}
SqlValue favorite_value(const SearchFilters& f) { return int64_t{f.favorite.value_or(false) ? 1 : 0}; }

std::optional<std::string> normalized(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return normalize_text(*text);
}

namespace {

// One term's substring test: the title, the application, the source URL or
// any single OCR line contains it.
std::string like_condition(int k) {
  const std::string like = " LIKE '%'||" + param(k) + "||'%' ESCAPE '\\'";
  return "(COALESCE(c.window_title, '')" + like +   //
         " OR COALESCE(c.app_name, '')" + like +    //
         " OR COALESCE(c.source_url, '')" + like +  //
         " OR EXISTS (SELECT 1 FROM ocr_lines l WHERE l.capture_id = c.id AND l.text" + like + "))";
}

SearchPlan plan_full_text(const ParsedQuery& q, const std::optional<std::string>& app, const SearchFilters& f,
                          int64_t limit, int64_t offset, bool descending) {
  std::string match;
  for (const auto& term : q.include) {
    if (!match.empty()) match += ' ';
    match += quote_fts_term(term);
  }
  for (const auto& term : q.exclude) match += " NOT " + quote_fts_term(term);

  SearchPlan plan;
  plan.path = SearchPlan::Path::kFullText;
  plan.sql = "SELECT " + prefixed_columns() + " FROM captures_fts f\n" + "JOIN captures c ON c.id = f.rowid\n" +
             "WHERE f.captures_fts MATCH ?1 AND c.deleted_at IS NULL\n" + filter_lines("c.", "c.id", 2, 3, 4, 5, 6) +
             order_line("c.", descending, 7, 8);
  plan.params = {std::move(match),
                 opt_value(app),
                 opt_value(f.since),
                 opt_value(f.until),
                 opt_value(f.tag),
                 favorite_value(f),
                 limit,
                 offset};
  return plan;
}

}  // namespace

// `narrow`, when given, is a MATCH expression that every row the LIKE tests
// accept also matches; it becomes one more condition (the last parameter).
// `filters_first` writes the filter lines before the LIKE tests: the same
// conjunction, so the same rows, but SQLite then evaluates the cheap filters
// first and runs the LIKE tests (every line of a capture) only on captures
// that pass them.
// `narrow_ids`, when given, lists ids that hold every row the LIKE tests
// accept; it also becomes one more condition (the last parameter).
SearchPlan plan_substring(const ParsedQuery& q, const std::optional<std::string>& app, const SearchFilters& f,
                          int64_t limit, int64_t offset, bool descending, const std::optional<std::string>& narrow,
                          bool filters_first, const std::optional<std::string>& narrow_ids) {
  SearchPlan plan;
  plan.path = SearchPlan::Path::kSubstring;
  int k = 0;
  std::string include_part;
  for (const auto& term : q.include) {
    plan.params.emplace_back(escape_like(term));
    if (!include_part.empty()) include_part += " AND ";
    include_part += like_condition(++k);
  }
  std::string exclude_part;
  for (const auto& term : q.exclude) {
    plan.params.emplace_back(escape_like(term));
    if (!exclude_part.empty()) exclude_part += " AND ";
    exclude_part += "NOT " + like_condition(++k);
  }
  std::string condition;
  if (!include_part.empty() && !exclude_part.empty()) {
    condition = include_part + " AND " + exclude_part;
  } else if (!include_part.empty()) {
    condition = include_part;
  } else if (!exclude_part.empty()) {
    condition = exclude_part;
  } else {
    condition = "1 = 1";
  }
  const int n = k;
  if (narrow)
    condition += "\nAND c.id IN (SELECT rowid FROM captures_fts WHERE captures_fts MATCH " + param(n + 8) + ")";
  if (narrow_ids) condition += "\nAND c.id IN (SELECT value FROM json_each(" + param(n + 8) + "))";
  const std::string filters = filter_lines("c.", "c.id", n + 1, n + 2, n + 3, n + 6, n + 7);
  plan.sql = "SELECT DISTINCT " + prefixed_columns() + " FROM captures c\n" +
             (filters_first ? "WHERE c.deleted_at IS NULL\n" + filters + "AND " + condition + "\n"
                            : "WHERE c.deleted_at IS NULL AND " + condition + "\n" + filters) +
             order_line("c.", descending, n + 4, n + 5);
  plan.params.push_back(opt_value(app));
  plan.params.push_back(opt_value(f.since));
  plan.params.push_back(opt_value(f.until));
  plan.params.emplace_back(limit);
  plan.params.emplace_back(offset);
  plan.params.push_back(opt_value(f.tag));
  plan.params.push_back(favorite_value(f));
  if (narrow) plan.params.emplace_back(*narrow);
  if (narrow_ids) plan.params.emplace_back(*narrow_ids);
  return plan;
}

Status bind_value(Statement& stmt, int index, const SqlValue& value) {
  return std::visit([&](const auto& v) { return stmt.bind(index, v); }, value);
}

std::optional<std::string> app_value(const ParsedQuery& q, const SearchFilters& filters) {
  return normalized(q.app_override ? q.app_override : filters.app_name);
}

SearchPlan plan_parsed(const ParsedQuery& q, const SearchFilters& filters, int64_t limit, int64_t offset,
                       bool descending) {
  if (q.include.empty() && q.exclude.empty() && !q.app_override) {
    return plan_listing(filters, limit, offset, descending);
  }
  const std::optional<std::string> app = app_value(q, filters);
  if (!q.include.empty() && !has_short_word(q.include) && !has_short_word(q.exclude)) {
    return plan_full_text(q, app, filters, limit, offset, descending);
  }
  return plan_substring(q, app, filters, limit, offset, descending);
}

Status check_limits(Database& db, const ParsedQuery& q, SearchPlan::Path path) {
  VELMORA_TRY(check_term_count(q.include.size() + q.exclude.size()));
  if (path != SearchPlan::Path::kSubstring) return ok();
  // LIKE refuses a pattern longer than its limit; the pattern is the escaped
  // term between two "%".
  const int max_pattern = sqlite3_limit(db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
  for (const auto* terms_of : {&q.include, &q.exclude}) {
    for (const auto& term : *terms_of) {
      const size_t pattern = escape_like(term).size() + 2;
      if (pattern > static_cast<size_t>(max_pattern)) {
        return fail("a search word is too long: " + std::to_string(term.size()) + " bytes, at most " +
                    std::to_string(max_pattern - 2) + " (\"%\", \"_\" and \"\\\" count twice) when the query " +
                    "has a word of one or two characters");
      }
    }
  }
  return ok();
}

SearchPlan plan_matching_ids(const SearchPlan& full_text, const std::vector<int64_t>& ids, bool descending) {
  SearchPlan plan;
  plan.path = SearchPlan::Path::kFullText;
  plan.sql = "SELECT " + prefixed_columns() + " FROM captures c\n" +
             "WHERE c.id IN (SELECT value FROM json_each(?1)) AND c.deleted_at IS NULL\n" +
             filter_lines("c.", "c.id", 2, 3, 4, 5, 6) + order_line("c.", descending, 7, 8);
  plan.params = full_text.params;
  plan.params[0] = dump_compact(Json(ids));
  return plan;
}

}  // namespace search_detail

using namespace search_detail;

SearchPlan plan_listing(const SearchFilters& f, int64_t limit, int64_t offset, bool descending) {
  SearchPlan plan;
  plan.path = SearchPlan::Path::kListing;
  plan.sql = std::string("SELECT ") + kCaptureColumns + " FROM captures\n" + "WHERE deleted_at IS NULL\n" +
             filter_lines("", "captures.id", 1, 2, 3, 4, 5) + order_line("", descending, 6, 7);
  plan.params = {opt_value(normalized(f.app_name)),
                 opt_value(f.since),
                 opt_value(f.until),
                 opt_value(f.tag),
                 favorite_value(f),
                 limit,
                 offset};
  return plan;
}

SearchPlan plan_search(std::string_view query, const SearchFilters& filters, int64_t limit, int64_t offset,
                       bool descending) {
  return plan_parsed(parse_query(query), filters, limit, offset, descending);
}

Result<std::vector<CaptureRow>> run_search_plan(Database& db, const std::string& data_dir, const SearchPlan& plan) {
  VELMORA_ASSIGN(Statement stmt, db.cached(plan.sql));
  for (size_t i = 0; i < plan.params.size(); ++i) {
    VELMORA_TRY(bind_value(stmt, static_cast<int>(i + 1), plan.params[i]));
  }
  return collect_captures(data_dir, stmt);
}

}  // namespace velmora

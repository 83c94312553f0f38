// The reference statements of the search: for a parsed query and the
// filters, the one SQL statement whose rows a search returns (the full-text
// path through the FTS5 trigram index when every word has at least three
// characters, the substring path with LIKE tests otherwise, the plain listing
// when the query has no term), and the pieces the faster ways reuse so that
// they filter, order and page exactly as it does. Every term reaches SQLite
// as a bound value, never as SQL text, so quotes, "%", "_" and "\" in a term
// match only themselves.
//
// Thread contract: the plan builders are pure and safe for concurrent use;
// run_search_plan and check_limits run on the caller's connection (REQUIRES:
// the caller holds it exclusively, e.g. inside SharedDatabase::with).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "library/result.h"
#include "library/search_filter.h"
#include "library/search_query.h"

namespace velmora {

// A value bound to a statement parameter.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

// The statement a search runs and its parameter values, ?1 first.
struct SearchPlan {
  enum class Path { kFullText, kSubstring, kListing };
  Path path = Path::kListing;
  std::string sql;
  std::vector<SqlValue> params;
};

// Builds the plain listing by filters alone, newest first when descending.
SearchPlan plan_listing(const SearchFilters& filters, int64_t limit, int64_t offset, bool descending);

// Parses the query and builds the statement that answers it: the full-text
// path, the substring path, or the plain listing when the query has no
// include term, no exclude term and no "app:" value.
SearchPlan plan_search(std::string_view query, const SearchFilters& filters, int64_t limit, int64_t offset,
                       bool descending);

// Runs a plan on the connection and maps every row. Returns the records in
// the statement's order, or the database error (a failing row fails all).
Result<std::vector<CaptureRow>> run_search_plan(Database& db, const std::string& data_dir, const SearchPlan& plan);

// The pieces of the statements, for the search engine's own files.
namespace search_detail {

// The capture column list with "c." before every column.
const std::string& prefixed_columns();

// "?N".
std::string param(int number);

// The filter lines every path shares. `col` is the prefix of the capture
// columns ("c." or ""), `owner_id` names the capture id seen from the tag
// sub-query; the numbers are the parameters of each filter.
std::string filter_lines(std::string_view col, std::string_view owner_id, int app, int since, int until, int tag,
                         int favorite);

// The statements' order: created_at, equal times by ascending id when
// descending and by descending id otherwise; with LIMIT ?limit OFFSET
// ?offset in order_line.
std::string order_by(std::string_view col, bool descending);
std::string order_line(std::string_view col, bool descending, int limit, int offset);

// The bound values of the filters (an absent text or number is NULL; the
// favourite filter is 1 when true and 0 otherwise).
SqlValue opt_value(const std::optional<std::string>& v);
SqlValue opt_value(const std::optional<int64_t>& v);
SqlValue favorite_value(const SearchFilters& f);

// The text NFKC-normalised; nothing stays nothing.
std::optional<std::string> normalized(const std::optional<std::string>& text);

// The application value of a query: the override when one was typed, the
// filter otherwise (never both), normalised.
std::optional<std::string> app_value(const ParsedQuery& q, const SearchFilters& filters);

// The reference statement of a parsed query (plan_search after parsing).
SearchPlan plan_parsed(const ParsedQuery& q, const SearchFilters& filters, int64_t limit, int64_t offset,
                       bool descending);

// The substring statement. `narrow`, when given, is a MATCH expression that
// every row the LIKE tests accept also matches; it becomes one more
// condition (the last parameter). `filters_first` writes the filter lines
// before the LIKE tests: the same conjunction, so the same rows, but SQLite
// then evaluates the cheap filters first and runs the LIKE tests (every line
// of a capture) only on captures that pass them. `narrow_ids`, when given,
// is a JSON array of ids that holds every row the LIKE tests accept; it
// becomes one more condition (the last parameter).
SearchPlan plan_substring(const ParsedQuery& q, const std::optional<std::string>& app, const SearchFilters& f,
                          int64_t limit, int64_t offset, bool descending,
                          const std::optional<std::string>& narrow = std::nullopt, bool filters_first = false,
                          const std::optional<std::string>& narrow_ids = std::nullopt);

// The full-text reference statement with its full-text condition replaced
// by the known set of matching ids: the same filters, order and page.
// REQUIRES: `full_text` is a plan of the full-text path.
SearchPlan plan_matching_ids(const SearchPlan& full_text, const std::vector<int64_t>& ids, bool descending);

// Binds one value to parameter `index` (1-based).
Status bind_value(Statement& stmt, int index, const SqlValue& value);

// Refuses a query the statement of `path` could not run: more than
// kMaxQueryTerms terms (check_term_count's text), or on the substring path
// a term whose LIKE pattern exceeds SQLite's pattern length limit:
//   "a search word is too long: N bytes, at most M ("%", "_" and "\" count
//    twice) when the query has a word of one or two characters"
Status check_limits(Database& db, const ParsedQuery& q, SearchPlan::Path path);

}  // namespace search_detail

}  // namespace velmora

/*
 * Every search passes through the same fixed order of steps: bound checks, tokenizing, a count of
 * the terms, normalising, planning and a limits check. The plan then goes to the full-text or
 * substring runner, or is run as it stands for a plain listing. list_captures builds a listing
 * plan straight from the filters, without any parsing.
 */
#include "library/search.h"

#include "library/search_fast.h"

namespace velmora {

using namespace search_detail;

Result<std::vector<CaptureRow>> search_captures(Database& db, const std::string& data_dir, std::string_view query,
                                                const SearchFilters& filters, int64_t limit, int64_t offset,
                                                bool descending) {
  // Everything after the bounds grows with the query: they come first, then
  // the count of terms, before a term is normalised.
  VELMORA_TRY(check_query_bounds(query));
  RawQuery raw = tokenize_query(query);
  VELMORA_TRY(check_term_count(raw.terms()));
  const ParsedQuery q = normalize_query(std::move(raw));
  const SearchPlan plan = plan_parsed(q, filters, limit, offset, descending);
  // check_limits takes the planned path, so it can only run after planning; it still runs before
  // any search statement.
  VELMORA_TRY(check_limits(db, q, plan.path));
  switch (plan.path) {
    case SearchPlan::Path::kFullText:
      return run_full_text(db, data_dir, q, plan, filters, limit, offset, descending);
    case SearchPlan::Path::kSubstring:
      return run_substring(db, data_dir, q, plan, filters, limit, offset, descending);
    case SearchPlan::Path::kListing:
      // A query with no terms leaves the switch and runs its plan directly.
      break;
  }
  return run_search_plan(db, data_dir, plan);
}

Result<std::vector<CaptureRow>> list_captures(Database& db, const std::string& data_dir, int64_t limit, int64_t offset,
                                              const SearchFilters& filters, bool descending) {
  return run_search_plan(db, data_dir, plan_listing(filters, limit, offset, descending));
}

Result<std::vector<std::string>> list_app_names(Database& db) {
  // The schema's index on (app_name, deleted_at) serves this count.
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT app_name, COUNT(*) c FROM captures\n"
                                           "WHERE deleted_at IS NULL AND app_name IS NOT NULL AND app_name <> ''\n"
                                           "GROUP BY app_name ORDER BY c DESC LIMIT 20"));
  return stmt.collect_texts();
}

}  // namespace velmora

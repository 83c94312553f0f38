// The faster ways of answering a search with exactly the rows, in exactly
// the order, of its reference statement (search_plan.h), where that
// statement would sort a great many matches or test every line.
//
// Thread contract: runs on the caller's connection (REQUIRES: the caller
// holds it exclusively, e.g. inside SharedDatabase::with).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "library/result.h"
#include "library/search_filter.h"
#include "library/search_plan.h"
#include "library/search_query.h"

namespace velmora::search_detail {

// The processor time the reference statement is given, before the faster
// ways are tried, to answer on its own: a few milliseconds, little beside
// what those ways save where they are needed (hundreds of milliseconds and
// more on large libraries), grown up to four times around ten thousand
// captures, where the costliest statements (a phrase, a common word sorted)
// cost that much and the faster ways save little.
// Processor time, not time on the clock: on a busy machine the statement
// gets as much work done before the cut as on a quiet one.
inline constexpr std::chrono::microseconds kDefaultStatementBudget{4000};

// Sets that time for every connection of the process (a full-text query
// whose statement is estimated within it after the cut still takes the
// statement); zero leaves every
// query to the faster ways (which is how the tests that hold them to the
// statement's rows reach them on small libraries). Safe for concurrent use.
void set_statement_budget(std::chrono::microseconds budget);

// The page of a query on the full-text path. REQUIRES: `plan` is
// plan_parsed(q, filters, limit, offset, descending) and of that path.
// Returns the rows of `plan`, or the database error.
Result<std::vector<CaptureRow>> run_full_text(Database& db, const std::string& data_dir, const ParsedQuery& q,
                                              const SearchPlan& plan, const SearchFilters& filters, int64_t limit,
                                              int64_t offset, bool descending);

// The page of a query on the substring path. REQUIRES: `plan` is
// plan_parsed(q, filters, limit, offset, descending) and of that path.
// Returns the rows of `plan`, or the database error.
Result<std::vector<CaptureRow>> run_substring(Database& db, const std::string& data_dir, const ParsedQuery& q,
                                              const SearchPlan& plan, const SearchFilters& filters, int64_t limit,
                                              int64_t offset, bool descending);

}  // namespace velmora::search_detail

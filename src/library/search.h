// The search engine: turns the text typed into the search box into one SQL
// query over the live captures and returns a page of capture records.
//
// Its parts, each in a header of its own and all reachable from this one:
// the filters and their JSON forms (search_filter.h), the query language
// and its bounds (search_query.h), the reference statement of a query
// (search_plan.h); the faster ways that give the same rows live in
// search_fast.cpp, search_short.cpp and search_index.h.
//
// The query language has plain words, double-quoted phrases, exclusions with
// a leading "-" and an "app:" token that replaces the application filter.
// Text is matched through the FTS5 trigram index when every word has at least
// three characters (the index cannot answer shorter ones) and by LIKE
// substring tests otherwise; a query without any term is the plain listing.
// Every term reaches SQLite as a bound value, never as SQL text, so quotes,
// "%", "_" and "\" in a term match only themselves.
//
// Thread contract: the engine keeps no state. The query functions run on the
// caller's connection (REQUIRES: the caller holds it exclusively, e.g. inside
// SharedDatabase::with); the pure helpers are safe for concurrent use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "library/result.h"
#include "library/search_filter.h"
#include "library/search_plan.h"
#include "library/search_query.h"

namespace velmora {

// Returns up to `limit` live captures that match the query and the filters,
// ordered by created_at (descending when asked; equal times by ascending id
// when descending, by descending id otherwise) after skipping `offset`, or
// the database error. The rows are exactly those of the plan_search
// statement in its order; where that statement would sort a great many
// matches or test every line, the same rows are found a faster way (see
// search_fast.cpp). There is no fallback from one path to another.
//
// Queries beyond what SQLite accepts fail with an error of their own before
// any statement runs, in this order: check_query_bounds, more than
// kMaxQueryTerms terms (counted before the terms are normalised or a
// statement is built), or, on the substring path, a term whose LIKE pattern
// exceeds SQLite's pattern length limit.
Result<std::vector<CaptureRow>> search_captures(Database& db, const std::string& data_dir, std::string_view query,
                                                const SearchFilters& filters, int64_t limit, int64_t offset,
                                                bool descending);

// Returns up to `limit` live captures by filters alone, ordered and paged as
// search_captures does, or the database error.
Result<std::vector<CaptureRow>> list_captures(Database& db, const std::string& data_dir, int64_t limit, int64_t offset,
                                              const SearchFilters& filters, bool descending);

// The application names for the filter chips: at most 20, the one with the
// most live captures first (equal counts in no defined order), counting only
// captures outside the trash whose name is neither absent nor empty.
// Returns the names, or the database error.
Result<std::vector<std::string>> list_app_names(Database& db);

}  // namespace velmora

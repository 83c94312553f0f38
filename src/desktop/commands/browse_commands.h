// The commands with which the main page browses and searches the library:
// the paged listing while the search box is empty, the search itself, the
// application names of the filter chips, and the recognised lines that hold
// the searched text, which the viewer outlines on the image, and the whole
// recognised text, which the viewer offers to be read. None of them
// changes anything.
//
// Thread contract: the bodies run on the dispatcher's thread and take the
// database lock of the state once for their whole query; the pure helpers
// are safe for concurrent use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/captures.h"
#include "library/json.h"
#include "library/ocr_store.h"
#include "library/result.h"
#include "library/search.h"

namespace velmora {

// A search answers at most this many captures; the page asks for the next
// ones by offset. The number is the library page's own page size
// (web/main/paging.js), which the build hands in.
#ifndef VELMORA_PAGE_SIZE
#error "VELMORA_PAGE_SIZE comes from web/main/paging.js through src/CMakeLists.txt"
#endif
inline constexpr int64_t kSearchPageSize = VELMORA_PAGE_SIZE;

// True (newest first) unless `order` is exactly "asc".
bool order_is_descending(const std::optional<std::string>& order);

// The live captures that match the query and the filters, at most
// kSearchPageSize from `offset`, ordered by the order rule. Fails with a
// database error's text.
Result<std::vector<CaptureRow>> search(const AppState& state, std::string_view query, const SearchFilters& filters,
                                       int64_t offset, const std::optional<std::string>& order);

// A page of live captures by the filters alone, ordered by the order rule.
// Fails with a database error's text.
Result<std::vector<CaptureRow>> list_recent(const AppState& state, int64_t limit, int64_t offset,
                                            const SearchFilters& filters, const std::optional<std::string>& order);

// list_app_names under the database lock.
Result<std::vector<std::string>> app_names(const AppState& state);

// The recognised lines of the capture that contain the hit term (the word
// choose_hit_term picks from the query) as a plain substring (ASCII letters
// without case), in the database's order. A blank
// query answers no lines without reading the database; an unknown id or a
// capture without lines answers none either. Fails with the refusal of
// check_query_bounds (before any other work) or a database error's text.
Result<std::vector<TextLine>> hit_lines(const AppState& state, int64_t id, std::string_view query);

// {"text", "confidence", "x", "y", "w", "h"}: the confidence as the
// shortest decimal that reads back as the same 32-bit float, numbers that
// are not finite as null.
Json text_line_json(const TextLine& line);

// Adds search, list_recent, app_names and hit_lines.
void register_browse_commands(CommandTable& table);

}  // namespace velmora

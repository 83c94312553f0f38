// The filters of the browse view and their two JSON forms (an object by
// name, an array by position), as the page commands and velmora-mcp's tools
// send them.
//
// Thread contract: pure functions, safe for concurrent use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/json.h"
#include "library/result.h"

namespace velmora {

// The filters of the browse view. Field order is the order of the array form.
struct SearchFilters {
  std::optional<std::string> app_name;  // equality after NFKC of the filter
  std::optional<int64_t> since;         // created_at >= since (Unix seconds)
  std::optional<int64_t> until;         // created_at <= until (Unix seconds)
  std::optional<std::string> tag;       // exact, case-sensitive tag name
  std::optional<bool> favorite;         // filters only when true

  bool operator==(const SearchFilters&) const = default;
};

// Reads the filters from their JSON form: an object whose keys may be
// missing or null (both mean absent; unknown keys are ignored), or an array
// of exactly five values in declared order (each may be null). Returns the
// filters, or an error naming the field and the type expected when a value
// has the wrong type, or when the value is neither such an object nor such an
// array. A key given twice cannot be seen in a parsed Json value; callers
// that read text use parse_search_filters_text. The error texts:
//   "invalid type for `FIELD`: expected a string|a signed 64-bit integer|a boolean, found KIND"
//   "invalid value for `FIELD`: N does not fit a signed 64-bit integer"
//   "invalid length N, expected an array of 5 values (app_name, since, until, tag, favorite)"
//   "invalid type: expected an object or an array of 5 values, found KIND"
// where KIND is string, boolean, integer, floating point number, array,
// object or null.
Result<SearchFilters> parse_search_filters(const Json& value);

// As parse_search_filters, reading the JSON text strictly: a key given
// twice, trailing characters or malformed JSON are errors (the texts of
// parse_json_strict).
// Stays for tests: a table of JSON texts, duplicate keys included, drives the reader.
Result<SearchFilters> parse_search_filters_text(std::string_view json_text);

}  // namespace velmora

// JSON reading and writing with the rules every module shares: strict reading
// (a key given twice, trailing characters or invalid UTF-8 are errors) and
// writing that never throws (invalid UTF-8 becomes U+FFFD).
#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>

#include "library/result.h"

namespace velmora {

using Json = nlohmann::ordered_json;

// Parses one JSON value followed only by white space. Fails with the reader's
// message, or "duplicate field `KEY`" when an object names a key twice.
Result<Json> parse_json_strict(std::string_view text);

// Parses a record's JSON text the way a typed reader does: a field name of
// `fields` given twice in the top-level object is "duplicate field `KEY`";
// other members are skipped, so a key repeated among them is no fault.
// Trailing characters and invalid UTF-8 are errors, as above.
Result<Json> parse_json_record(std::string_view text, std::span<const std::string_view> fields);

// Compact form: no white space between tokens, non-ASCII written as UTF-8.
std::string dump_compact(const Json& value);

// Indented form: two spaces per level, ": " between key and value, no line
// break after the last brace.
std::string dump_pretty(const Json& value);

}  // namespace velmora

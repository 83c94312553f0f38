// JSON reading and writing with the rules every module shares: strict reading
// (a key given twice, trailing characters or invalid UTF-8 are errors) and
// writing that never throws (invalid UTF-8 becomes U+FFFD).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "library/result.h"

namespace velmora {

using Json = nlohmann::ordered_json;

// Parses one JSON value followed only by white space. Fails with the reader's
// message, or "duplicate field `KEY`" when an object names a key twice.
Result<Json> parse_json_strict(std::string_view text);

// Compact form: no white space between tokens, non-ASCII written as UTF-8.
std::string dump_compact(const Json& value);

// Indented form: two spaces per level, ": " between key and value, no line
// break after the last brace.
std::string dump_pretty(const Json& value);

}  // namespace velmora

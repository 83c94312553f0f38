// JSON reading and writing with the rules every module shares: strict reading
// (a key given twice, trailing characters or invalid UTF-8 are errors, and so
// is nesting deeper than kMaxJsonDepth) and writing that never throws
// (invalid UTF-8 becomes U+FFFD).
#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>

#include "library/result.h"

namespace velmora {

using Json = nlohmann::ordered_json;

// The most arrays and objects open at once that any reader of outside data
// accepts (sidecars, settings files, backup manifests, page requests, MCP
// lines); the top-level value counts as one. The reader itself does not
// recurse, but copying, comparing and writing a value do, one stack frame per
// level, so a sidecar nested 200,000 deep would end the program there. Every
// document the program writes or its pages send is at most four levels deep;
// 127 is the bound the MCP protocol reader has always had, so one number
// holds everywhere.
inline constexpr int kMaxJsonDepth = 127;

// The refusal of a document nested deeper than kMaxJsonDepth:
// "JSON の入れ子が深すぎます（127 段まで）".
std::string json_too_deep_message();

// Parses one JSON value followed only by white space. Fails with the reader's
// message, "duplicate field `KEY`" when an object names a key twice, or
// json_too_deep_message() for nesting deeper than kMaxJsonDepth.
Result<Json> parse_json_strict(std::string_view text);

// Parses a record's JSON text the way a typed reader does: a field name of
// `fields` given twice in the top-level object is "duplicate field `KEY`";
// other members are skipped, so a key repeated among them is no fault (the
// last one is kept). Trailing characters, invalid UTF-8 and nesting deeper
// than kMaxJsonDepth (inside skipped members too) are errors, as above.
Result<Json> parse_json_record(std::string_view text, std::span<const std::string_view> fields);

// Compact form: no white space between tokens, non-ASCII written as UTF-8.
std::string dump_compact(const Json& value);

// Indented form: two spaces per level, ": " between key and value, no line
// break after the last brace.
std::string dump_pretty(const Json& value);

}  // namespace velmora

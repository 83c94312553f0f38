// JSON reading and writing with the rules every module shares: strict reading
// (a key given twice, trailing characters or invalid UTF-8 are errors, and so
// is nesting deeper than kMaxJsonDepth) on the one reader of outside JSON
// (library/json_reader.h), writing that never throws (invalid UTF-8 becomes
// U+FFFD), and the words for a value of the wrong type.
#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>

#include "library/json_reader.h"
#include "library/result.h"

namespace velmora {

using Json = nlohmann::ordered_json;

// The refusal of a document nested deeper than kMaxJsonDepth:
// text::json_too_deep (the JSON is nested too deep, with the limit).
std::string json_too_deep_message();

// Runs the one reader over `text` as every reader of files and page data
// does (a byte-order mark skipped, UTF-8 checked), handing the values to
// `handler` (see library/json_reader.h), which keeps the reason it stopped
// the reader in a member `std::optional<std::string> error`. The error is
// that reason, json_too_deep_message() for nesting deeper than
// kMaxJsonDepth, or the reader's "{fault} at line {line} column {column}".
template <class Handler>
Status read_json(std::string_view text, Handler& handler) {
  JsonReader reader(text, JsonReadOptions{.skip_bom = true, .check_utf8 = true});
  if (reader.read(handler)) return ok();
  switch (reader.fault()) {
    case JsonFault::kStopped:
      return fail(handler.error.value_or("invalid JSON"));
    case JsonFault::kTooDeep:
      return fail(json_too_deep_message());
    default:
      return fail(reader.fault_message());
  }
}

// Parses one JSON value followed only by white space (a UTF-8 byte-order
// mark before it is skipped). Fails with the reader's message ("{fault} at
// line {line} column {column}", e.g. "EOF while parsing an object at line 1
// column 7"), "duplicate field `KEY`" when an object names a key twice, or
// json_too_deep_message() for nesting deeper than kMaxJsonDepth.
Result<Json> parse_json_strict(std::string_view text);

// Parses a record's JSON text the way a typed reader does: a field name of
// `fields` given twice in the top-level object is "duplicate field `KEY`";
// other members are skipped, so a key repeated among them is no fault (the
// last one is kept). Trailing characters, invalid UTF-8 and nesting deeper
// than kMaxJsonDepth (inside skipped members too) are errors, as above.
Result<Json> parse_json_record(std::string_view text, std::span<const std::string_view> fields);

// The words for a value that is not of the kind a reader expects; the
// callers and their tests rely on both forms exactly.
// A value on its own (a command argument, a whole document):
// "invalid type: {found}, expected {expected}", where {found} describes the
// value: null, boolean `true`, integer `5`, floating point `5.0`,
// string "5", sequence, map.
std::string json_type_error(const Json& value, std::string_view expected);
// A named field of a record: "invalid type for `{field}`: expected
// {expected}, found {kind}", where {kind} is json_kind(value).
std::string json_field_type_error(std::string_view field, const Json& value, std::string_view expected);
// The kind of a value in one word or two: null, boolean, integer, floating
// point number, string, array, object.
std::string json_kind(const Json& value);

// Compact form: no white space between tokens, non-ASCII written as UTF-8.
std::string dump_compact(const Json& value);

// Indented form: two spaces per level, ": " between key and value, no line
// break after the last brace.
std::string dump_pretty(const Json& value);

}  // namespace velmora

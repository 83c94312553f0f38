// JSON as velmora-mcp reads and writes it on the wire. The reader (the one
// reader of outside JSON, library/json_reader.h) takes one JSON value per
// input line with the rules MCP clients expect of this server:
// integers kept exactly (unsigned or signed 64-bit), an object that names a
// key twice refused, at most 127 levels of nesting, and fault messages
// of the form "{fault} at line {line} column {column}" that point at the byte
// where the fault was found. The writer is compact and deterministic: object
// members in ascending byte order of their keys, only the characters JSON
// requires escaped, every number in its shortest exact form.
//
// Thread contract: pure functions, safe for concurrent use.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "library/json.h"
#include "library/result.h"

namespace velmora::mcp {

// nlohmann::json keeps object members in a std::map ordered by
// std::less<std::string>, whose comparison is that of char_traits<char>:
// unsigned bytes. So iteration order is the wire order.
using WireJson = nlohmann::json;

// The most arrays and objects open at once: the bound every reader of
// outside data keeps. A deeper line is "recursion limit exceeded".
inline constexpr int kMaxNesting = kMaxJsonDepth;

// Parses `text` as exactly one JSON value with optional white space (space,
// tab, CR, LF) around it. A number without fraction or exponent that fits is
// an unsigned (non-negative) or signed (negative) 64-bit integer; any other
// number, and "-0", is a 64-bit float. REQUIRES: `text` is valid UTF-8.
// Returns the value, or an error whose message is the fault with its
// position, e.g. "expected `,` or `]` at line 1 column 5" ("EOF while parsing
// a value at line 1 column 0" for empty text, "duplicate field `id` at line 1
// column 30" for a key named twice in one object).
Result<WireJson> parse_wire_json(std::string_view text);

// The compact text of a value: no white space, object members in ascending
// byte order of their keys, in strings only '"', '\' and characters below
// U+0020 escaped (as \b \t \n \f \r or \u00xx), other characters as UTF-8
// (invalid UTF-8 is replaced by U+FFFD), integers in decimal, floats as
// format_wire_double writes them, and null for a float that is not finite.
std::string write_wire_json(const WireJson& value);

// True when `text` is well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate code point, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The shortest decimal text that reads back as `value`, always with a
// fraction or an exponent: 1.0, 0.001, 1e21, 1.5e-7, -0.0.
// REQUIRES: `value` is finite.
std::string format_wire_double(double value);

}  // namespace velmora::mcp

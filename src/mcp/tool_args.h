// How every velmora-mcp tool reads its arguments. Only a JSON object supplies
// arguments: for any other value (null, an array, a string, a number) every
// argument counts as absent. Keys a tool does not read are ignored. Each
// reader either returns the value or the error text the tool fails with.
//
// Thread contract: pure functions, safe for concurrent use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/result.h"
#include "mcp/wire_json.h"

namespace velmora::mcp {

// The limit when a tool is given none.
inline constexpr int64_t kDefaultLimit = 20;

// True for a JSON number written without fraction or exponent whose value
// lies in the signed 64-bit range (5.0, 5e0 and 2^63 are not).
bool is_i64(const WireJson& value);

// The member `name` of `arguments`, or nullptr when `arguments` is not an
// object or has no such member.
const WireJson* find_arg(const WireJson& arguments, std::string_view name);

// `id`, required: the integer, else "Argument 'id' must be an integer".
Result<int64_t> arg_id(const WireJson& arguments);

// A required string: the text, else "Argument '{name}' must be a string".
Result<std::string> arg_str(const WireJson& arguments, std::string_view name);

// An optional string: nothing when absent, the text for a string, else
// "Argument '{name}' must be a string" (also for null).
Result<std::optional<std::string>> arg_opt_str(const WireJson& arguments, std::string_view name);

// `limit`: kDefaultLimit when absent; "Argument 'limit' must be an integer"
// for a value that is not an integer (null included); "Argument 'limit' must
// be at least 1" below 1. There is no upper bound.
Result<int64_t> arg_limit(const WireJson& arguments);

// An optional integer: nothing when absent, the value for an integer, else
// "Argument '{name}' must be an integer" (also for null).
Result<std::optional<int64_t>> arg_opt_i64(const WireJson& arguments, std::string_view name);

}  // namespace velmora::mcp

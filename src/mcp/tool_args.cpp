/*
 * Turns the members of a tool's arguments into typed values or into the error text the tool fails
 * with. Every reader looks its member up through find_arg, so a non-object arguments value leaves
 * every member absent. Every integer reader checks is_i64 before get<int64_t>, so an unsigned
 * value too large for a signed 64-bit integer is refused rather than converted.
 */
#include "mcp/tool_args.h"

#include <limits>

namespace velmora::mcp {

namespace {

std::unexpected<Error> must_be_integer(std::string_view name) {
  return fail("Argument '" + std::string(name) + "' must be an integer");
}

std::unexpected<Error> must_be_string(std::string_view name) {
  return fail("Argument '" + std::string(name) + "' must be a string");
}

}  // namespace

bool is_i64(const WireJson& value) {
  // An unsigned number is accepted only up to the signed maximum: 2^63 = 9223372036854775808 fails
  // this comparison. A float never passes the integer test below.
  if (value.is_number_unsigned())
    return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  return value.is_number_integer();
}

const WireJson* find_arg(const WireJson& arguments, std::string_view name) {
  if (!arguments.is_object()) return nullptr;
  const auto it = arguments.find(name);
  return it == arguments.end() ? nullptr : &*it;
}

Result<int64_t> arg_id(const WireJson& arguments) {
  const WireJson* v = find_arg(arguments, "id");
  if (!v || !is_i64(*v)) return must_be_integer("id");
  return v->get<int64_t>();
}

Result<std::string> arg_str(const WireJson& arguments, std::string_view name) {
  const WireJson* v = find_arg(arguments, name);
  if (!v || !v->is_string()) return must_be_string(name);
  return v->get<std::string>();
}

Result<std::optional<std::string>> arg_opt_str(const WireJson& arguments, std::string_view name) {
  const WireJson* v = find_arg(arguments, name);
  if (!v) return std::optional<std::string>();
  if (!v->is_string()) return must_be_string(name);
  return std::optional<std::string>(v->get<std::string>());
}

Result<int64_t> arg_limit(const WireJson& arguments) {
  const WireJson* v = find_arg(arguments, "limit");
  if (!v) return kDefaultLimit;
  if (!is_i64(*v)) return must_be_integer("limit");
  const int64_t limit = v->get<int64_t>();
  // Zero and negative values fail here; any larger value, however big, comes back unchanged.
  if (limit < 1) return fail("Argument 'limit' must be at least 1");
  return limit;
}

Result<std::optional<int64_t>> arg_opt_i64(const WireJson& arguments, std::string_view name) {
  const WireJson* v = find_arg(arguments, name);
  if (!v) return std::optional<int64_t>();
  if (!is_i64(*v)) return must_be_integer(name);
  return std::optional<int64_t>(v->get<int64_t>());
}

}  // namespace velmora::mcp

/*
 * Checks the readers that tools use on their JSON arguments; each returns a Result holding either
 * a value or an error message. The outcome helper writes every result as "=value" or "!error", so
 * each test is a table of argument text and expected outcome. The tables fix the type rules.
 * Integers must be written as integers within signed 64-bit range, and limit defaults to 20 with
 * no upper bound. Required and optional strings differ only when the key is absent.
 */
#include "mcp/tool_args.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::mcp {
namespace {

// Parses the test text; if the text is not JSON, it marks the test failed and returns a null
// value.
WireJson json(const std::string& text) {
  auto parsed = parse_wire_json(text);
  EXPECT_TRUE(parsed) << text;
  return parsed ? *parsed : WireJson();
}

// Renders an outcome as "=value" or "!error" so one table covers both.
template <class T>
std::string outcome(const Result<T>& r) {
  if (!r) return "!" + r.error().message;
  // The optional kinds print "=none" when absent. The branch is chosen at compile time, so each
  // instantiation only compiles the form that fits its type.
  if constexpr (std::is_same_v<T, std::optional<int64_t>>)
    return *r ? "=" + std::to_string(**r) : "=none";
  else if constexpr (std::is_same_v<T, std::optional<std::string>>)
    return *r ? "=" + **r : "=none";
  else if constexpr (std::is_same_v<T, std::string>)
    return "=" + *r;
  else
    return "=" + std::to_string(*r);
}

// The range runs from -9223372036854775808 to 9223372036854775807. One past the top, whole floats
// such as 7.0 or 7e0, strings, booleans, null, a missing key and arguments that are not an object
// all give the same message.
TEST(ToolArgs, IdMustBeAWholeNumberWrittenAsAnIntegerInSigned64BitRange) {
  const struct {
    const char* arguments;
    const char* expected;
  } cases[] = {
      {R"({"id":7})", "=7"},
      {R"({"id":-3})", "=-3"},
      {R"({"id":9223372036854775807})", "=9223372036854775807"},
      {R"({"id":-9223372036854775808})", "=-9223372036854775808"},
      {R"({"id":9223372036854775808})", "!Argument 'id' must be an integer"},
      {R"({"id":7.0})", "!Argument 'id' must be an integer"},
      {R"({"id":7e0})", "!Argument 'id' must be an integer"},
      {R"({"id":"7"})", "!Argument 'id' must be an integer"},
      {R"({"id":true})", "!Argument 'id' must be an integer"},
      {R"({"id":null})", "!Argument 'id' must be an integer"},
      {R"({})", "!Argument 'id' must be an integer"},
      {R"(null)", "!Argument 'id' must be an integer"},
      {R"([7])", "!Argument 'id' must be an integer"},
      {R"("id")", "!Argument 'id' must be an integer"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(arg_id(json(c.arguments))), c.expected) << c.arguments;
}

// A missing limit gives 20, and so do arguments that are not an object. A limit that is present
// must be an integer of at least 1, up to the signed 64-bit maximum.
TEST(ToolArgs, LimitDefaultsTo20AndMustBeAtLeast1WithoutUpperBound) {
  const struct {
    const char* arguments;
    const char* expected;
  } cases[] = {
      {R"({})", "=20"},
      {R"(null)", "=20"},
      {R"({"limit":1})", "=1"},
      {R"({"limit":100000})", "=100000"},
      {R"({"limit":9223372036854775807})", "=9223372036854775807"},
      {R"({"limit":0})", "!Argument 'limit' must be at least 1"},
      {R"({"limit":-5})", "!Argument 'limit' must be at least 1"},
      {R"({"limit":null})", "!Argument 'limit' must be an integer"},
      {R"({"limit":"10"})", "!Argument 'limit' must be an integer"},
      {R"({"limit":2.5})", "!Argument 'limit' must be an integer"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(arg_limit(json(c.arguments))), c.expected) << c.arguments;
}

// For both readers JSON null is a wrong type, not an absent key. The optional reader treats
// arguments that are not an object as absent.
TEST(ToolArgs, StringsAreRequiredOrOptionalByTool) {
  const struct {
    const char* arguments;
    const char* required;  // arg_str("query")
    const char* optional;  // arg_opt_str("query")
  } cases[] = {
      {R"({"query":"abc"})", "=abc", "=abc"},
      {R"({"query":""})", "=", "="},
      {R"({})", "!Argument 'query' must be a string", "=none"},
      {R"({"query":null})", "!Argument 'query' must be a string", "!Argument 'query' must be a string"},
      {R"({"query":5})", "!Argument 'query' must be a string", "!Argument 'query' must be a string"},
      {R"({"query":["a"]})", "!Argument 'query' must be a string", "!Argument 'query' must be a string"},
      {R"("abc")", "!Argument 'query' must be a string", "=none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(arg_str(json(c.arguments), "query")), c.required) << c.arguments;
    EXPECT_EQ(outcome(arg_opt_str(json(c.arguments), "query")), c.optional) << c.arguments;
  }
}

// since may be zero or negative; null, a string and 1.7e9 are refused, the last because it is
// written as a float.
TEST(ToolArgs, OptionalIntegersAreAbsentOrIntegers) {
  const struct {
    const char* arguments;
    const char* expected;
  } cases[] = {
      {R"({})", "=none"},
      {R"({"since":0})", "=0"},
      {R"({"since":-86400})", "=-86400"},
      {R"({"since":null})", "!Argument 'since' must be an integer"},
      {R"({"since":"1700000000"})", "!Argument 'since' must be an integer"},
      {R"({"since":1.7e9})", "!Argument 'since' must be an integer"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(arg_opt_i64(json(c.arguments), "since")), c.expected) << c.arguments;
}

}  // namespace
}  // namespace velmora::mcp

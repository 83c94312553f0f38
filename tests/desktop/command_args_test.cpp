/*
 * Tests CommandArgs, which reads typed arguments by key from a command's payload. Every failure
 * reads "invalid args `key` for command `name`: " followed by the reason. The tests cover integer
 * limits per width, nulls and defaults for optional keys, byte and integer arrays, raw byte
 * payloads, malformed JSON, a nesting-depth bound, and structured filters and settings.
 */
#include "desktop/command_args.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Wraps JSON text as the payload for the named command.
CommandArgs args(const char* command, const char* json) { return CommandArgs(command, CommandPayload::json(json)); }

// INT64_MIN is accepted and one past INT64_MAX is refused by value. Strings, floats and null are
// refused by type, and a top-level array counts as a missing key.
TEST(CommandArgs, RequiredIntegerTable) {
  struct Case {
    const char* payload;
    std::optional<int64_t> value;
    const char* error;
  } cases[] = {
      {R"({"id":5})", 5, nullptr},
      {R"({"id":-9223372036854775808})", INT64_MIN, nullptr},
      {R"({})", std::nullopt,
       "invalid args `id` for command `purge_capture`: command purge_capture missing required key id"},
      {R"({"id":"5"})", std::nullopt,
       "invalid args `id` for command `purge_capture`: invalid type: string \"5\", expected i64"},
      {R"({"id":5.0})", std::nullopt,
       "invalid args `id` for command `purge_capture`: invalid type: floating point `5.0`, expected i64"},
      {R"({"id":null})", std::nullopt,
       "invalid args `id` for command `purge_capture`: invalid type: null, expected i64"},
      {R"({"id":9223372036854775808})", std::nullopt,
       "invalid args `id` for command `purge_capture`: invalid value: integer `9223372036854775808`, expected i64"},
      {R"([5])", std::nullopt,
       "invalid args `id` for command `purge_capture`: command purge_capture missing required key id"},
  };
  // Each case expects either the value or this exact message.
  for (const auto& c : cases) {
    auto v = args("purge_capture", c.payload).integer("id");
    if (c.value) {
      ASSERT_TRUE(v) << c.payload << ": " << v.error().message;
      EXPECT_EQ(*v, *c.value);
    } else {
      ASSERT_FALSE(v) << c.payload;
      EXPECT_EQ(v.error().message, c.error);
    }
  }
}

TEST(CommandArgs, RangesOfTheSmallerKinds) {
  // u32 takes 0 through 4294967295 and refuses -1 and 2^32. u64 takes its maximum but no
  // negatives. i32 refuses 2^31 with a value message and takes INT32_MIN.
  EXPECT_FALSE(args("capture_fullscreen_delayed", R"({"seconds":-1})").u32("seconds"));
  EXPECT_FALSE(args("capture_fullscreen_delayed", R"({"seconds":4294967296})").u32("seconds"));
  EXPECT_EQ(args("capture_fullscreen_delayed", R"({"seconds":0})").u32("seconds").value(), 0u);
  EXPECT_EQ(args("capture_fullscreen_delayed", R"({"seconds":4294967295})").u32("seconds").value(), 4294967295u);
  EXPECT_FALSE(args("capture_region", R"({"monitor":-1})").u64("monitor"));
  EXPECT_EQ(args("capture_region", R"({"monitor":18446744073709551615})").u64("monitor").value(), UINT64_MAX);
  auto x = args("capture_region", R"({"x":2147483648})").i32("x");
  ASSERT_FALSE(x);
  EXPECT_EQ(x.error().message,
            "invalid args `x` for command `capture_region`: invalid value: integer `2147483648`, expected i32");
  EXPECT_EQ(args("capture_region", R"({"x":-2147483648})").i32("x").value(), INT32_MIN);
}

TEST(CommandArgs, OptionalArgumentsTakeTheirDefault) {
  // For the _or and opt_ readers, null counts as absent and takes the default, and unknown keys
  // are ignored. A present value of the wrong type is still an error.
  auto a = args("list_trash", R"({"limit":null,"offset":null,"unknown":[1,2]})");
  EXPECT_EQ(a.integer_or("limit", 200).value(), 200);
  EXPECT_EQ(a.integer_or("offset", 0).value(), 0);
  EXPECT_FALSE(args("list_trash", R"({"limit":"x"})").integer_or("limit", 200));
  EXPECT_EQ(args("save_annotated", R"({})").opt_text("title").value(), std::nullopt);
  EXPECT_EQ(args("save_annotated", R"({"title":"t"})").opt_text("title").value(), "t");
}

TEST(CommandArgs, BytesPayloadRefusesEveryKey) {
  // On a raw bytes payload every read fails, even an optional one that has a default.
  CommandArgs a("purge_capture", CommandPayload::raw("\x01\x02"));
  auto id = a.integer("id");
  ASSERT_FALSE(id);
  EXPECT_EQ(id.error().message,
            "invalid args `id` for command `purge_capture`: command purge_capture expected a value for key id but the "
            "IPC call used a bytes payload");
  EXPECT_FALSE(a.integer_or("limit", 3));
}

TEST(CommandArgs, ByteArraysStayCompactAndSpillWhenNeeded) {
  // One array reads both as bytes and as integers. 300 fails the byte read at that element, mixed
  // types fail, a text read of an array fails, and [] gives an empty vector.
  auto a = args("copy_png", R"({"png":[137,80,78,71,0,255],"ids":[1,300,2],"mixed":[1,"x"],"nested":{"a":[1,2]}})");
  EXPECT_EQ(a.bytes("png").value(), (std::vector<uint8_t>{137, 80, 78, 71, 0, 255}));
  EXPECT_EQ(a.integers("png").value(), (std::vector<int64_t>{137, 80, 78, 71, 0, 255}));
  EXPECT_EQ(a.integers("ids").value(), (std::vector<int64_t>{1, 300, 2}));
  auto too_big = a.bytes("ids");
  ASSERT_FALSE(too_big);
  EXPECT_EQ(too_big.error().message,
            "invalid args `ids` for command `copy_png`: invalid value: integer `300`, expected u8");
  EXPECT_FALSE(a.texts("png"));
  EXPECT_FALSE(a.bytes("mixed"));
  EXPECT_FALSE(a.text("png"));
  EXPECT_EQ(args("copy_png", R"({"png":[]})").bytes("png").value(), std::vector<uint8_t>{});
  EXPECT_EQ(args("x", R"({"paths":["/a","/b"]})").texts("paths").value(), (std::vector<std::string>{"/a", "/b"}));
}

TEST(CommandArgs, MalformedPayloadIsReportedOnEveryRead) {
  // Truncated JSON, a duplicated key and trailing text each fail with the key's prefix, whichever
  // key is read.
  for (const char* bad : {R"({"id":)", R"({"id":1,"id":2})", "{\"id\":1} x"}) {
    auto id = args("delete_capture", bad).integer("id");
    ASSERT_FALSE(id) << bad;
    EXPECT_EQ(id.error().message.rfind("invalid args `id` for command `delete_capture`: ", 0), 0u) << bad;
  }
}

TEST(CommandArgs, PayloadsNestedDeeperThanTheBoundAreRefused) {
  // nested(n) is n opening brackets then n closing ones; objects(n) nests n {"a": levels around 1.
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  auto objects = [](int levels) {
    std::string t;
    for (int i = 0; i < levels; ++i) t += R"({"a":)";
    return t + "1" + std::string(levels, '}');
  };
  // The payload's outer object counts as a level, so it plus kMaxJsonDepth - 1 arrays passes while
  // one more array fails. Objects count like arrays, and deep nesting before the read key is
  // refused too.
  struct Case {
    const char* name;
    std::string payload;
    bool accepted;
  } cases[] = {
      {"127 levels with the payload's object", R"({"id":5,"x":)" + nested(kMaxJsonDepth - 1) + "}", true},
      {"128 levels", R"({"id":5,"x":)" + nested(kMaxJsonDepth) + "}", false},
      {"objects count like arrays", R"({"id":5,"x":)" + objects(kMaxJsonDepth) + "}", false},
      {"200,000 levels before the key read", R"({"x":)" + nested(200000) + R"(,"id":5})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto id = args("delete_capture", c.payload.c_str()).integer("id");
    EXPECT_EQ(id.has_value(), c.accepted) << (id ? "" : id.error().message);
    // Only refused cases check the message, which must be json_too_deep_message() after the
    // prefix.
    if (!c.accepted && !id) {
      EXPECT_EQ(id.error().message, "invalid args `id` for command `delete_capture`: " + json_too_deep_message());
    }
  }
}

TEST(CommandArgs, FiltersAndSettings) {
  // Unknown filter keys are ignored and fullwidth text is accepted. A missing filters key fails,
  // and so does a since value of the wrong type.
  auto a = args("search", R"({"filters":{"app_name":"Ｃｈｒｏｍｅ","favorite":true,"other":1}})");
  auto f = a.filters("filters");
  ASSERT_TRUE(f) << f.error().message;
  EXPECT_EQ(f->favorite, true);
  EXPECT_FALSE(args("search", R"({})").filters("filters"));
  EXPECT_FALSE(args("search", R"({"filters":{"since":"x"}})").filters("filters"));
  auto s = args("save_settings", R"({"s":{"language":"ja"}})").settings("s");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->language, "ja");
}

}  // namespace
}  // namespace velmora

/*
 * Tests the shared JSON reader and the readers built on it. parse_json_strict accepts any value
 * and refuses a repeated key anywhere. parse_json_record takes the wanted field names, drops
 * unknown top-level members and keeps the last of a repeated key inside values. The sidecar and
 * settings parsers rest on the record reader. Every reader must stop at the same nesting depth
 * with the same message, report faults with line and column, and describe wrong types in fixed
 * wording.
 */
#include "library/json.h"

#include <gtest/gtest.h>

#include <functional>

#include "library/settings.h"
#include "library/sidecar.h"

namespace velmora {
namespace {

// `levels` arrays, each inside the one before.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// A sidecar that reads as valid, with `member` as the value of a member the
// record does not know, written before the fields.
std::string sidecar_with_unknown(const std::string& member) {
  // The sha256 value is 64 'a' characters and the other fields are minimal, so only the unknown
  // member "x" can cause a refusal.
  return "{\"x\": " + member + ", \"sha256\": \"" + std::string(64, 'a') +
         "\", \"rel_path\": \"data/x.webp\", \"width\": 1, \"height\": 1, \"bytes\": 1, \"format\": \"webp\", "
         "\"created_at\": 0}";
}

// Every reader of outside data built on the shared reader, as the reader's
// callers use it: the outcome is success or the error text.
struct Reader {
  const char* name;
  std::function<Status(const std::string&)> read;
};

// Only the error is kept, so readers with different result types fit in one table.
Status as_status(auto result) {
  if (!result) return fail(result.error());
  return ok();
}

const std::vector<Reader>& readers() {
  // The array is static, so the field list the record reader receives stays valid for every call
  // made through the table.
  static constexpr std::string_view kFields[] = {"sha256"};
  static const std::vector<Reader> all = {
      {"strict", [](const std::string& t) { return as_status(parse_json_strict(t)); }},
      {"record", [](const std::string& t) { return as_status(parse_json_record(t, kFields)); }},
  };
  return all;
}

TEST(JsonNesting, EveryReaderStopsAtTheSameDepthWithTheSameText) {
  // The message states the limit of 127 levels, the same number as kMaxJsonDepth in the cases
  // below.
  EXPECT_EQ(json_too_deep_message(), "JSON の入れ子が深すぎます（127 段まで）");
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"127 levels, the most there may be", nested(kMaxJsonDepth), true},
      {"128 levels", nested(kMaxJsonDepth + 1), false},
      {"127 levels of objects and arrays",
       [] {
         std::string t;
         // Even levels open an object with key "k" and odd levels open an array; they close in
         // reverse order. Levels 0 to 126 make exactly 127 levels, with a 1 at the centre.
         for (int i = 0; i < kMaxJsonDepth; ++i) t += i % 2 ? "[" : "{\"k\":";
         t += "1";
         for (int i = kMaxJsonDepth - 1; i >= 0; --i) t += i % 2 ? "]" : "}";
         return t;
       }(),
       true},
      {"a member 126 deep inside the top object", "{\"x\":" + nested(kMaxJsonDepth - 1) + ",\"sha256\":\"00\"}", true},
      {"a member 127 deep inside the top object", "{\"x\":" + nested(kMaxJsonDepth) + ",\"sha256\":\"00\"}", false},
      {"200,000 levels in a member followed by another member", "{\"x\":" + nested(200000) + ",\"sha256\":\"00\"}",
       false},
      {"200,000 levels", nested(200000), false},
      {"200,000 levels never closed", std::string(200000, '['), false},
  };
  // A member nested 127 deep inside the top object makes 128 levels. It is refused even by the
  // record reader, which would otherwise drop it, and an unclosed 200,000-level input gets the
  // depth message rather than an end-of-input error.
  for (const auto& reader : readers()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + ": " + c.name);
      const Status outcome = reader.read(c.text);
      EXPECT_EQ(outcome.has_value(), c.accepted) << (outcome ? "" : outcome.error().message);
      // Only refusals need the depth message. The check is skipped when a case was wrongly
      // accepted, because the first expectation has already failed.
      if (!c.accepted && !outcome) {
        EXPECT_EQ(outcome.error().message, json_too_deep_message());
      }
    }
  }
}

TEST(JsonNesting, RecordReadersRefuseDeepUnknownMembersAndKeepTheirFields) {
  // An unknown member 126 levels deep, plus the top object, makes 127 levels, the most allowed.
  // Both parsers still fill their known fields.
  auto sidecar = parse_sidecar(sidecar_with_unknown(nested(kMaxJsonDepth - 1)));
  ASSERT_TRUE(sidecar) << sidecar.error().message;
  EXPECT_EQ(sidecar->rel_path, "data/x.webp");
  auto settings = parse_settings_json("{\"x\":" + nested(kMaxJsonDepth - 1) + ",\"language\":\"ja\"}");
  ASSERT_TRUE(settings) << settings.error().message;
  EXPECT_EQ(settings->language, "ja");

  // 127 levels plus the top object makes 128, one too many. The 200,000-level member must end in
  // the same message.
  const std::string too_deep[] = {nested(kMaxJsonDepth), nested(200000)};
  for (const auto& member : too_deep) {
    SCOPED_TRACE(member.size());
    auto s = parse_sidecar(sidecar_with_unknown(member));
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, json_too_deep_message());
    auto t = parse_settings_json("{\"x\":" + member + ",\"autostart\":true}");
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error().message, json_too_deep_message());
  }
}

TEST(JsonReading, RecordSkipsUnknownMembersAndStrictRefusesAnyRepeatedKey) {
  static constexpr std::string_view kFields[] = {"a", "b"};
  struct Case {
    const char* name;
    const char* text;
    const char* strict;  // the value, or the error text
    const char* record;
  } cases[] = {
      {"unknown members are not kept by the record reader", R"({"x":{"y":[1,2]},"a":1})", R"({"x":{"y":[1,2]},"a":1})",
       R"({"a":1})"},
      {"a field given twice", R"({"a":1,"a":2})", "duplicate field `a`", "duplicate field `a`"},
      {"an unknown key given twice", R"({"x":1,"x":2,"b":3})", "duplicate field `x`", R"({"b":3})"},
      {"a key given twice inside a field's value keeps the last", R"({"a":{"k":1,"k":2}})", "duplicate field `k`",
       R"({"a":{"k":2}})"},
      {"the array form is kept whole", R"([1,{"a":2},[3]])", R"([1,{"a":2},[3]])", R"([1,{"a":2},[3]])"},
      {"members keep their order", R"({"b":1,"a":2})", R"({"b":1,"a":2})", R"({"b":1,"a":2})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto strict = parse_json_strict(c.text);
    // On success the compact dump is compared, so the expected text also fixes member order and
    // spacing. On failure the error message is compared against the same column.
    EXPECT_EQ(strict ? dump_compact(*strict) : strict.error().message, c.strict);
    auto record = parse_json_record(c.text, kFields);
    EXPECT_EQ(record ? dump_compact(*record) : record.error().message, c.record);
  }
  // Trailing text, an unclosed object, a trailing comma and an invalid byte in a string fail in
  // both readers.
  for (const char* bad : {"{\"a\":1} x", "{\"a\":1", "[1,]", "\"\xff\""}) {
    EXPECT_FALSE(parse_json_strict(bad)) << bad;
    EXPECT_FALSE(parse_json_record(bad, kFields)) << bad;
  }
}

// The library's readers answer a fault of the text in the reader's own
// words, with the place where it was found, as the MCP wire reader does.
TEST(JsonReading, FaultsNameThePlaceAndTheReaderReadsFilesOfOtherPrograms) {
  struct Case {
    const char* name;
    std::string text;
    const char* outcome;  // the compact value, or the error text
  } cases[] = {
      {"open object", "{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"trailing comma on the second line", "[1,\n2,]", "trailing comma at line 2 column 3"},
      {"text after the value", "{\"a\":1} x", "trailing characters at line 1 column 9"},
      {"invalid UTF-8 in a string", "[\"ab\xff\"]", "invalid UTF-8 at line 1 column 4"},
      {"a byte-order mark before the value", "\xEF\xBB\xBF{\"a\":1}", R"({"a":1})"},
      {"a byte-order mark inside",
       "[\xEF\xBB\xBF"
       "1]",
       "expected value at line 1 column 2"},
      {"-0 is the integer zero", "[-0,-0.0,-1,18446744073709551615]", "[0,-0.0,-1,18446744073709551615]"},
      {"escapes and a surrogate pair", R"(["\u00e9\ud83d\ude00\n"])", "[\"\xC3\xA9\xF0\x9F\x98\x80\\n\"]"},
      {"1.5 keeps its decimal point", "[1.5,2e3]", "[1.5,2000.0]"},
  };
  // Columns count from 1 and point at the offending character. A leading byte-order mark is
  // skipped but one inside the value is not. Numbers keep the form they were written in: -0
  // becomes 0, and 2e3 prints as 2000.0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_json_strict(c.text);
    EXPECT_EQ(parsed ? dump_compact(*parsed) : parsed.error().message, c.outcome);
  }
}

TEST(JsonReading, TheWordsForAValueOfTheWrongType) {
  struct Case {
    Json value;
    const char* alone;  // json_type_error(value, "i64")
    const char* field;  // json_field_type_error("id", value, "a string")
  } cases[] = {
      {Json(nullptr), "invalid type: null, expected i64", "invalid type for `id`: expected a string, found null"},
      {Json(true), "invalid type: boolean `true`, expected i64",
       "invalid type for `id`: expected a string, found boolean"},
      {Json(5), "invalid type: integer `5`, expected i64", "invalid type for `id`: expected a string, found integer"},
      {Json(-5), "invalid type: integer `-5`, expected i64", "invalid type for `id`: expected a string, found integer"},
      {Json(5.0), "invalid type: floating point `5.0`, expected i64",
       "invalid type for `id`: expected a string, found floating point number"},
      {Json("5"), "invalid type: string \"5\", expected i64", "invalid type for `id`: expected a string, found string"},
      {Json::array(), "invalid type: sequence, expected i64", "invalid type for `id`: expected a string, found array"},
      {Json::object(), "invalid type: map, expected i64", "invalid type for `id`: expected a string, found object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(dump_compact(c.value));
    // json_type_error names the kind of value and quotes booleans, numbers and strings themselves.
    // json_field_type_error names only the kind, calling a float a floating point number.
    EXPECT_EQ(json_type_error(c.value, "i64"), c.alone);
    EXPECT_EQ(json_field_type_error("id", c.value, "a string"), c.field);
  }
}

}  // namespace
}  // namespace velmora

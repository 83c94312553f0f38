/*
 * Checks the JSON reader and writer used on the wire, and the UTF-8 check. The reader tests fix
 * exact error messages with line and column, a nesting limit, the refusal of repeated keys,
 * integer and float typing, and escape decoding. The writer tests fix byte-sorted member order,
 * minimal escaping, replacement of invalid UTF-8, null for numbers that are not finite, and a
 * shortest float form that reads back exactly. One test passes text through the reader and then
 * the writer and expects the same bytes back.
 */
#include "mcp/wire_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velmora::mcp {
namespace {

// One table row: a label for failure output, the input text and the exact message expected.
struct FaultCase {
  const char* name;
  std::string input;
  std::string message;
};

// Each fault names the byte where the reader met it: "ahead" faults the byte
// it looked at, "here" faults the position after the byte it took.
TEST(WireJsonReader, ReportsTheFirstFaultWithItsColumn) {
  // Worked columns: in {"a" 1} the unexpected 1 is the sixth byte, so column 6. An empty line
  // reports column 0 because no byte was read.
  const FaultCase cases[] = {
      {"empty line", "", "EOF while parsing a value at line 1 column 0"},
      {"blank line", "   ", "EOF while parsing a value at line 1 column 3"},
      {"open array", "[", "EOF while parsing a list at line 1 column 1"},
      {"open object", "{", "EOF while parsing an object at line 1 column 1"},
      {"key without colon", "{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"member without value", "{\"a\":", "EOF while parsing a value at line 1 column 5"},
      {"comma then end", "[1,", "EOF while parsing a value at line 1 column 3"},
      {"open string", "\"abc", "EOF while parsing a string at line 1 column 4"},
      {"escape at end", "\"\\", "EOF while parsing a string at line 1 column 2"},
      {"short hex escape", "\"\\u12\"", "EOF while parsing a string at line 1 column 6"},
      {"no colon", "{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"array without comma", "[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"object without comma", "{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"bad literal", "nul", "EOF while parsing a value at line 1 column 3"},
      {"misspelt literal", "trne", "expected ident at line 1 column 3"},
      {"not a value", "x", "expected value at line 1 column 1"},
      {"leading comma", "[,1]", "expected value at line 1 column 2"},
      {"number key", "{1:2}", "key must be a string at line 1 column 2"},
      {"comma as key", "{,}", "key must be a string at line 1 column 2"},
      {"bad escape", "\"\\x\"", "invalid escape at line 1 column 3"},
      {"bad hex digit", "\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"leading zero", "01", "invalid number at line 1 column 2"},
      {"minus alone", "-", "EOF while parsing a value at line 1 column 1"},
      {"minus letter", "-a", "invalid number at line 1 column 2"},
      {"point without digits", "1.e5", "invalid number at line 1 column 3"},
      {"point at end", "1.", "EOF while parsing a value at line 1 column 2"},
      {"exponent without digits", "1ex", "invalid number at line 1 column 3"},
      {"huge exponent", "1e400", "number out of range at line 1 column 5"},
      {"exponent beyond 32 bits", "1e99999999999", "number out of range at line 1 column 12"},
      {"tab in string", "\"a\tb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"trailing surrogate first", "\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"leading surrogate alone", "\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
      {"surrogate then other escape", "\"\\uD800\\n\"", "unexpected end of hex escape at line 1 column 9"},
      {"surrogate pair broken", "\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"array trailing comma", "[1,]", "trailing comma at line 1 column 4"},
      {"object trailing comma", "{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"two values", "{} {}", "trailing characters at line 1 column 4"},
      {"number then letter", "1a", "trailing characters at line 1 column 2"},
      {"a key twice", "{\"a\":1,\"a\":1}", "duplicate field `a` at line 1 column 11"},
      {"a key twice, once escaped", "{\"a\":1,\"\\u0061\":2}", "duplicate field `a` at line 1 column 16"},
      {"a key twice in a nested object", "[{\"b\":{},\"c\":[{\"k\":0,\"k\":[]}]}]",
       "duplicate field `k` at line 1 column 25"},
  };
  // Each input must fail, and the message must be exactly the one expected for its first fault.
  for (const auto& c : cases) {
    auto parsed = parse_wire_json(c.input);
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.error().message, c.message) << c.name;
  }
}

// Builds depth nested empty arrays; for example, nested(2) is "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(WireJsonReader, ReadsAtMost127LevelsOfNesting) {
  // Exactly kMaxNesting levels are read. One level more fails at column 128, the bracket that
  // opens the extra level.
  EXPECT_TRUE(parse_wire_json(nested(kMaxNesting)));
  auto too_deep = parse_wire_json(nested(kMaxNesting + 1));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message, "recursion limit exceeded at line 1 column 128");
  // Depth is counted along one path, not over the whole document.
  std::string wide = "[";
  // 300 siblings, each 100 levels deep, stay within the limit because depth falls back at each
  // closing bracket.
  for (int i = 0; i < 300; ++i) wide += (i ? "," : "") + nested(100);
  EXPECT_TRUE(parse_wire_json(wide + "]"));
  // Objects count like arrays.
  std::string objects;
  for (int i = 0; i < kMaxNesting + 1; ++i) objects += "{\"a\":";
  objects += "1" + std::string(kMaxNesting + 1, '}');
  EXPECT_FALSE(parse_wire_json(objects));
  // Very deep inputs all fail with the recursion message, whether the nesting sits in an object,
  // is balanced or is never closed.
  const std::vector<std::string> deep_lines = {"{\"x\":" + nested(200000) + ",\"id\":1}", nested(200000),
                                               std::string(200000, '[')};
  for (const std::string& deep : deep_lines) {
    auto refused = parse_wire_json(deep);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message.starts_with("recursion limit exceeded at line 1 column "))
        << refused.error().message;
  }
}

// Integers that fit unsigned 64 bits are read as unsigned, and negative ones that fit signed 64
// bits as signed. Values past either range, any fraction or exponent, and -0 become floats;
// writing the value back shows which type was kept.
TEST(WireJsonReader, KeepsIntegersExactAndTellsThemFromFloats) {
  struct Case {
    const char* text;
    WireJson::value_t type;
    std::string written;
  } cases[] = {
      {"7", WireJson::value_t::number_unsigned, "7"},
      {"18446744073709551615", WireJson::value_t::number_unsigned, "18446744073709551615"},
      {"18446744073709551616", WireJson::value_t::number_float, "1.8446744073709552e19"},
      {"-9223372036854775808", WireJson::value_t::number_integer, "-9223372036854775808"},
      {"-9223372036854775809", WireJson::value_t::number_float, "-9.223372036854776e18"},
      {"-3", WireJson::value_t::number_integer, "-3"},
      {"-0", WireJson::value_t::number_float, "-0.0"},
      {"5.0", WireJson::value_t::number_float, "5.0"},
      {"5e0", WireJson::value_t::number_float, "5.0"},
      {"1E2", WireJson::value_t::number_float, "100.0"},
      {"0.1", WireJson::value_t::number_float, "0.1"},
      {"1e-400", WireJson::value_t::number_float, "0.0"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_wire_json(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
    EXPECT_EQ(parsed->type(), c.type) << c.text;
    EXPECT_EQ(write_wire_json(*parsed), c.written) << c.text;
  }
}

TEST(WireJsonReader, AKeyGivenTwiceIsRefusedNotReplaced) {
  // Which of the two a client's own library would keep is not known here.
  auto parsed = parse_wire_json(R"({"id":1,"x":true,"id":"second"})");
  ASSERT_FALSE(parsed);
  // Column 22 is the colon that follows the repeated key.
  EXPECT_EQ(parsed.error().message, "duplicate field `id` at line 1 column 22");
}

TEST(WireJsonReader, DecodesEscapesAndSurrogatePairs) {
  // Covers every short escape, code points below U+10000, a surrogate pair that decodes to one
  // four-byte UTF-8 character, and an escaped NUL kept inside the string.
  auto parsed = parse_wire_json(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u3042", "\ud83d\ude00", "\u0000"])");
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)[0], "\"\\/\b\f\n\r\t");
  EXPECT_EQ((*parsed)[1], "é\xE3\x81\x82");
  EXPECT_EQ((*parsed)[2], "\xF0\x9F\x98\x80");
  // Comparing two std::string values checks every byte, so the embedded NUL is really compared.
  EXPECT_EQ((*parsed)[3].get<std::string>(), std::string(1, '\0'));
}

TEST(WireJsonReader, AllowsJsonWhiteSpaceAroundTheValue) {
  EXPECT_TRUE(parse_wire_json(" \t\r\n{ \"a\" : [ 1 , 2 ] }\r\n\t "));
  // A form feed is not JSON white space.
  EXPECT_FALSE(parse_wire_json("\f1"));
}

// Keys sort by raw bytes: uppercase before lowercase, a prefix before its longer keys, and the
// two-byte é after every ASCII key.
TEST(WireJsonWriter, SortsMembersByBytesAndEscapesOnlyWhatJsonRequires) {
  WireJson v = WireJson::object();
  v["b"] = 1;
  v["a"] = 2;
  v["B"] = 3;
  v["\xC3\xA9"] = 4;  // é sorts after every ASCII key
  v["aa"] = 5;
  EXPECT_EQ(write_wire_json(v), "{\"B\":3,\"a\":2,\"aa\":5,\"b\":1,\"\xC3\xA9\":4}");

  // Only the quote, the backslash and control characters below 0x20 are escaped, the common ones
  // in short form; the slash, DEL and non-ASCII text pass through unchanged.
  EXPECT_EQ(write_wire_json(WireJson("q\"b\\s/\x01\x1f\x7f\b\t\n\f\r日本")),
            "\"q\\\"b\\\\s/\\u0001\\u001f\x7f\\b\\t\\n\\f\\r日本\"");
  // Escapes first and last and back to back, and an empty text.
  EXPECT_EQ(write_wire_json(WireJson("\"\n")), "\"\\\"\\n\"");
  EXPECT_EQ(write_wire_json(WireJson("\\x\\")), "\"\\\\x\\\\\"");
  EXPECT_EQ(write_wire_json(WireJson("")), "\"\"");
  // Text that is not UTF-8 (from a damaged database row) is written with
  // U+FFFD in place of the bad bytes instead of breaking the answer.
  EXPECT_EQ(write_wire_json(WireJson("a\xFF"
                                     "b")),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

// Infinities and NaN become null wherever they sit, in an array or as an object member.
TEST(WireJsonWriter, WritesNullForEveryNumberThatIsNotFinite) {
  WireJson v = WireJson::array(
      {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan(""), 1.5});
  EXPECT_EQ(write_wire_json(v), "[null,null,null,1.5]");
  WireJson box{{"x", std::nan("")}, {"confidence", std::numeric_limits<double>::infinity()}};
  EXPECT_EQ(write_wire_json(box), R"({"confidence":null,"x":null})");
}

// Whole values keep a trailing .0 up to 1e15 and switch to exponent form at 1e16. Small values are
// written as decimals down to 0.00001 and as exponents from 1e-6. Every text must read back as the
// identical double.
TEST(WireJsonWriter, WritesFloatsInTheirShortestExactFormWithAFractionOrExponent) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {123.456, "123.456"},
      {-2.5, "-2.5"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e16, "1.5e16"},
      {1234567890123456.7, "1234567890123456.8"},
      {1e21, "1e21"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {0.30000000000000004, "0.30000000000000004"},
      {100.0, "100.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_wire_double(c.value), c.text);
    EXPECT_EQ(std::strtod(c.text, nullptr), c.value) << c.text << " must read back as the same value";
  }
}

// Each input is already in written form: sorted keys, no spaces, floats with a fraction, -0.0 kept
// as a float, and the unsigned 64-bit maximum.
TEST(WireJsonWriter, WritesWhatTheReaderReadsUnchanged) {
  const std::string texts[] = {
      R"({"a":[1,-2,3.25,true,false,null,"x"],"b":{}})",
      R"([[],{},"",0,-0.0,18446744073709551615])",
      R"({"id":{"nested":[1,{"k":"v"}]}})",
  };
  for (const auto& text : texts) {
    auto parsed = parse_wire_json(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(write_wire_json(*parsed), text);
  }
}

// Rejects stray continuation bytes, overlong forms, surrogates, code points above U+10FFFF,
// cut-short sequences and a byte never used in UTF-8. An embedded NUL counts as valid.
TEST(Utf8Validation, AcceptsWellFormedTextOnly) {
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii", true},
      {"日本語 é 😀", true},
      {"\x80", false},              // stray continuation byte
      {"\xC0\xAF", false},          // overlong slash
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE3\x81", false},          // cut short
      {"\xFF", false},
      {std::string("a\0b", 3), true},  // NUL is a character
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace velmora::mcp

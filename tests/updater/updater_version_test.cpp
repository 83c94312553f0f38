/*
 * Checks the semantic-version parser and its comparisons. Pairs of texts are parsed and must order
 * by version precedence, compare equal when only build metadata differs, split into their numeric,
 * pre-release and build parts and print back unchanged, or be refused with an error whose message
 * contains "invalid version".
 */
#include "platform/updater_version.h"

#include <gtest/gtest.h>

#include <compare>

namespace velmora {
namespace {

// A pair of version texts in which the first must rank strictly below the second; the equality
// test reuses it for pairs that must rank the same.
struct Order {
  const char* lower;
  const char* higher;
};

TEST(SemanticVersion, OrdersByPrecedenceNotByText) {
  const Order cases[] = {
      {"0.3.0", "0.3.1"},
      {"0.9.9", "0.10.0"},  // text order would put 0.10.0 first
      {"0.3.0", "1.0.0-beta"},
      {"0.3.0", "0.4.0"},
      {"1.9.0", "1.10.0"},
      {"1.0.0-beta", "1.0.0"},  // a release outranks its pre-releases
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta"},  // numeric identifiers rank below alphanumeric ones
      {"1.0.0-alpha.beta", "1.0.0-beta"},
      {"1.0.0-beta.2", "1.0.0-beta.11"},  // numeric identifiers compare as numbers
      {"1.0.0-rc.1", "1.0.0"},
      {"0.3.0", "0.3.1-rc.1"},
  };
  for (const auto& c : cases) {
    auto lower = parse_semantic_version(c.lower);
    auto higher = parse_semantic_version(c.higher);
    ASSERT_TRUE(lower && higher) << c.lower << " / " << c.higher;
    // Both operators are checked, so a slip in either direction shows on its own.
    EXPECT_TRUE(*lower < *higher) << c.lower << " < " << c.higher;
    EXPECT_TRUE(*higher > *lower) << c.higher << " > " << c.lower;
  }
}

TEST(SemanticVersion, EqualPrecedenceIgnoresBuildMetadata) {
  // Everything after '+' is left out of equality, so "0.3.0" equals "0.3.0+build.7".
  const Order cases[] = {{"0.3.0", "0.3.0"}, {"1.0.0+a", "1.0.0+b"}, {"0.3.0", "0.3.0+build.7"}};
  for (const auto& c : cases) {
    auto a = parse_semantic_version(c.lower);
    auto b = parse_semantic_version(c.higher);
    ASSERT_TRUE(a && b) << c.lower << " / " << c.higher;
    EXPECT_TRUE(*a == *b) << c.lower << " == " << c.higher;
  }
}

TEST(SemanticVersion, ReadsPartsAndWritesCanonicalText) {
  auto v = parse_semantic_version("12.0.345-rc.1.x-y+build.5");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 12u);
  EXPECT_EQ(v->minor, 0u);
  EXPECT_EQ(v->patch, 345u);
  // The pre-release part splits on dots only, so the hyphen in "x-y" stays inside one identifier.
  EXPECT_EQ(v->pre_release, (std::vector<std::string>{"rc", "1", "x-y"}));
  EXPECT_EQ(v->build, "build.5");
  EXPECT_EQ(v->text(), "12.0.345-rc.1.x-y+build.5");
}

TEST(SemanticVersion, RefusesTextsThatAreNotVersions) {
  // The cases cover leading zeros, empty identifiers, surrounding spaces, a "v" prefix, a
  // non-numeric part and a major too large for any 64-bit unsigned value.
  const char* cases[] = {
      "0.3",    "",         "garbage",     "1.0.0.0", "01.0.0", "1.00.0",
      "1.0.0-", "1.0.0-01", "1.0.0-a..b",  "1.0.0+",  "v1.0.0", " 1.0.0",
      "1.0.0 ", "1..0",     "1.0.0-be$ta", "-1.0.0",  "1.0",    "99999999999999999999.0.0",
      "1.0.x",
  };
  for (const char* text : cases) {
    auto v = parse_semantic_version(text);
    // The streamed message is built only when the assertion fails, which is when v holds a value,
    // so v->text() is reached only then.
    ASSERT_FALSE(v) << "\"" << text << "\" was read as " << v->text();
    EXPECT_NE(v.error().message.find("invalid version"), std::string::npos) << v.error().message;
  }
}

}  // namespace
}  // namespace velmora

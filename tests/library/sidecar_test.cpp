/*
 * Tests the sidecar JSON for one stored image record. serialize_sidecar writes a fixed
 * two-space-indented object with ten fields in order, putting null for absent optional fields.
 * parse_sidecar reads that object, or an array of exactly ten values in the same order, and
 * refuses wrong types, duplicate keys, missing fields and trailing values. write_sidecar creates
 * missing folders and does not replace a file that already exists.
 */
#include "library/sidecar.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace velmora {
namespace {

// source_url is left empty so it serializes as null. The quote and newline in window_title test
// escaping, and the non-ASCII app_name tests raw UTF-8 output.
SidecarData sample() {
  SidecarData r;
  r.sha256 = std::string(64, 'a');
  r.rel_path = "data/2024/01/aa/" + r.sha256 + ".webp";
  r.width = 1920;
  r.height = 1080;
  r.bytes = 12345;
  r.format = "webp";
  r.app_name = "ターミナル";
  r.window_title = "say \"hi\"\n";
  r.created_at = 1704067200;
  return r;
}

TEST(Sidecar, ExactIndentedFormWithNullsInPlace) {
  const std::string expected =
      "{\n"
      "  \"sha256\": \"" +
      std::string(64, 'a') +
      "\",\n"
      "  \"rel_path\": \"data/2024/01/aa/" +
      std::string(64, 'a') +
      ".webp\",\n"
      "  \"width\": 1920,\n"
      "  \"height\": 1080,\n"
      "  \"bytes\": 12345,\n"
      "  \"format\": \"webp\",\n"
      "  \"app_name\": \"ターミナル\",\n"
      "  \"window_title\": \"say \\\"hi\\\"\\n\",\n"
      "  \"source_url\": null,\n"
      "  \"created_at\": 1704067200\n"
      "}";
  // An absent source_url is written as null in its place rather than left out, so the field order
  // stays fixed.
  EXPECT_EQ(serialize_sidecar(sample()), expected);
}

TEST(Sidecar, RoundTripsAndRefusesMalformedFiles) {
  auto parsed = parse_sidecar(serialize_sidecar(sample()));
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->window_title, sample().window_title);
  EXPECT_FALSE(parsed->source_url);

  // The cases are an empty array, missing required fields, a number where text is required, a
  // repeated key and a fractional width.
  const char* bad[] = {
      "[]",
      "{\"sha256\": \"a\"}",
      "{\"sha256\": 1, \"rel_path\": \"data/x\", \"width\": 1, \"height\": 1, \"bytes\": 1, \"format\": \"webp\","
      " \"created_at\": 0}",
      "{\"sha256\": \"a\", \"sha256\": \"b\", \"rel_path\": \"data/x\", \"width\": 1, \"height\": 1, \"bytes\": 1,"
      " \"format\": \"webp\", \"created_at\": 0}",
      "{\"sha256\": \"a\", \"rel_path\": \"data/x\", \"width\": 1.5, \"height\": 1, \"bytes\": 1, \"format\":"
      " \"webp\", \"created_at\": 0}",
  };
  for (const char* text : bad) EXPECT_FALSE(parse_sidecar(text)) << text;
}

// Nulls at the app_name and source_url positions are accepted, since those fields are optional.
TEST(Sidecar, ArrayOfTheTenValuesInFieldOrder) {
  const std::string sha(64, 'b');
  auto parsed = parse_sidecar(R"([")" + sha + R"(", "data/x.webp", 3, 4, 5, "webp", null, "t", null, 7])");
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->sha256, sha);
  EXPECT_EQ(parsed->rel_path, "data/x.webp");
  EXPECT_EQ(parsed->bytes, 5);
  EXPECT_FALSE(parsed->app_name);
  EXPECT_EQ(parsed->window_title, "t");
  EXPECT_EQ(parsed->created_at, 7);

  const char* bad[] = {
      R"(["a", "data/x.webp", 3, 4, 5, "webp", null, "t", null])",        // nine
      R"(["a", "data/x.webp", 3, 4, 5, "webp", null, "t", null, 7, 8])",  // eleven
      R"(["a", "data/x.webp", "3", 4, 5, "webp", null, "t", null, 7])",   // width as text
      R"(["a", "data/x.webp", 3, 4, 5, "webp", null, "t", null, 7] [])",  // trailing value
  };
  for (const char* text : bad) EXPECT_FALSE(parse_sidecar(text)) << text;
}

// The second write reports success but must leave the first file's content in place.
TEST(Sidecar, WriteCreatesFoldersAndKeepsExistingFile) {
  testing::TempDir dir;
  const std::string rel = "data/2024/01/aa/x.json";
  ASSERT_TRUE(write_sidecar(dir.path(), rel, sample()));
  const std::string first = testing::read_text_file(dir.file(rel));
  SidecarData other = sample();
  other.width = 1;
  ASSERT_TRUE(write_sidecar(dir.path(), rel, other));
  EXPECT_EQ(testing::read_text_file(dir.file(rel)), first);
}

}  // namespace
}  // namespace velmora

/*
 * Checks the path helpers: where a capture and its thumbnail sit below the library root, how a
 * sidecar path is formed, which relative paths count as safe, and how paths are joined. Each case
 * compares a whole expected string.
 */
#include "library/paths.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmora {
namespace {

// A 64-character digest whose first two characters, "ab", become the shard folder in every
// expected path.
const std::string kSha = "ab" + std::string(62, 'c');

TEST(CaptureRelPath, FolderComesFromUtcDate) {
  struct Case {
    const char* name;
    int64_t created_at;
    const char* folder;
  } cases[] = {
      {"epoch", 0, "data/1970/01/"},
      {"last second of 2023", 1704067199, "data/2023/12/"},
      {"first second of 2024", 1704067200, "data/2024/01/"},
      {"leap day 2000", 951782400, "data/2000/02/"},
      {"day after leap day 2000", 951868800, "data/2000/03/"},
      {"1900-rule does not apply to 2100 (Feb 28 -> Mar 1)", 4107542400, "data/2100/03/"},
  };
  for (const auto& c : cases) {
    // The expected path is folder, shard, digest, then .webp; for the epoch that is
    // data/1970/01/ab/ followed by kSha and .webp.
    EXPECT_EQ(capture_rel_path(kSha, c.created_at), std::string(c.folder) + "ab/" + kSha + ".webp") << c.name;
  }
}

TEST(CaptureRelPath, TimesBeyondFourDigitYearsClampToTheLastDay) {
  // The folder is worked out in constant time: the largest time a file
  // system can hold answers at once instead of counting years one by one.
  struct Case {
    const char* name;
    int64_t created_at;
    const char* folder;
  } cases[] = {
      {"last second of 9999", 253402300799, "data/9999/12/"},
      {"first second of 10000", 253402300800, "data/9999/12/"},
      {"largest file time", INT64_MAX, "data/9999/12/"},
      {"early 2531", 17706312000, "data/2531/02/"},
  };
  for (const auto& c : cases) {
    // Every time from the first second of 10000 up to INT64_MAX lands in the same data/9999/12/
    // folder instead of a five-digit year.
    EXPECT_EQ(capture_rel_path(kSha, c.created_at), std::string(c.folder) + "ab/" + kSha + ".webp") << c.name;
  }
}

TEST(ThumbAndSidecarPaths, Table) {
  EXPECT_EQ(thumb_rel_path(kSha), "data/thumbs/ab/" + kSha + ".webp");
  // A digest of one character shards on the one character it has.
  EXPECT_EQ(thumb_rel_path("a"), "data/thumbs/a/a.webp");
  EXPECT_EQ(sidecar_rel_path("data/2024/01/ab/abcd.webp"), "data/2024/01/ab/abcd.json");
  // A path without a dot gets .json appended.
  EXPECT_EQ(sidecar_rel_path("data/x"), "data/x.json");
  EXPECT_EQ(sidecar_rel_path("data/a.b/c"), "data/a.json");
}

TEST(IsSafeRelPath, OnlyPlainNamesBelowData) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"data", true},         {"data/2024/01/ab/x.webp", true},
      {"data\\x", true},      {"data//x", true},
      {"data/./x", true},     {"", false},
      {"/data/x", false},     {"C:data/x", false},
      {"./data/x", false},    {"Data/x", false},
      {"data/a/../b", false}, {"../data/x", false},
      {"data\\..\\x", false}, {"\\data\\x", false},
      {"thumbs/x", false},    {"data/..", false},
  };
  // Only paths below a first segment spelled exactly data pass, with either separator; an empty
  // path, a .. segment, a leading separator, a drive prefix or a leading ./ is refused.
  for (const auto& c : cases) EXPECT_EQ(is_safe_rel_path(c.path), c.safe) << '"' << c.path << '"';
}

TEST(JoinPath, OneSeparatorBetween) {
  EXPECT_EQ(join_path("/lib", "data/x"), "/lib/data/x");
  // A trailing separator on the base is not doubled; sibling_path replaces only the last
  // component.
  EXPECT_EQ(join_path("/lib/", "data/x"), "/lib/data/x");
  EXPECT_EQ(sibling_path("/lib/db.sqlite", "db.sqlite.corrupt-5"), "/lib/db.sqlite.corrupt-5");
}

}  // namespace
}  // namespace velmora

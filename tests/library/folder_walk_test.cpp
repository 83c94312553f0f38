/*
 * Tests walk_folder, which hands each entry under a root to a FolderVisitor according to its kind.
 * Recorder logs every callback as a kind word plus a path, so one sorted list shows everything
 * reported: regular files, special files, links (never followed), folders beyond the depth limit,
 * and a root that cannot be opened.
 */
#include "library/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace velmora {
namespace {

// The string_view arguments and the error number are ignored, so only the kind and the path are
// compared.
struct Recorder final : FolderVisitor {
  std::vector<std::string> seen;
  void file(const std::string& path, std::string_view) override { seen.push_back("file " + path); }
  void special_file(const std::string& path, std::string_view) override { seen.push_back("special " + path); }
  void link(const std::string& path) override { seen.push_back("link " + path); }
  void too_deep(const std::string& path) override { seen.push_back("deep " + path); }
  void unreadable_folder(const std::string& path, int) override { seen.push_back("unreadable " + path); }
};

TEST(WalkFolder, EveryKindOfEntryIsHandedOverAndNothingIsFollowed) {
  testing::TempDir dir;
  const std::string root = dir.path();
  testing::write_text_file(root + "/a.png", "x");
  testing::write_text_file(root + "/sub/b.png", "x");
  std::string deep = root;
  // This builds root/d1/d2/d3. With depth 2, d1 and d2 are entered, and d3 is reported as too deep
  // instead of being read.
  for (int level = 1; level <= 3; ++level) deep += "/d" + std::to_string(level);
  testing::write_text_file(deep + "/too-deep.png", "x");
  ASSERT_EQ(::mkfifo((root + "/pipe.png").c_str(), 0600), 0);
  // Following the link back to sub would visit b.png again. Instead it appears once as a link, and
  // b.png appears once as a file.
  ASSERT_EQ(::symlink((root + "/sub").c_str(), (root + "/loop").c_str()), 0);

  Recorder r;
  walk_folder(root, 2, r);
  std::sort(r.seen.begin(), r.seen.end());
  EXPECT_EQ(r.seen, (std::vector<std::string>{
                        "deep " + root + "/d1/d2/d3",
                        "file " + root + "/a.png",
                        "file " + root + "/sub/b.png",
                        "link " + root + "/loop",
                        "special " + root + "/pipe.png",
                    }));

  Recorder missing;
  // A missing root is reported through unreadable_folder rather than as a return value.
  walk_folder(root + "/nope", 2, missing);
  EXPECT_EQ(missing.seen, std::vector<std::string>{"unreadable " + root + "/nope"});
}

}  // namespace
}  // namespace velmora

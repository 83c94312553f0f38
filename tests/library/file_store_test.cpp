#include "library/file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;
using testing::file_exists;
using testing::read_text_file;
using testing::write_text_file;

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileIfAbsent, WritesNewFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir.file("a.webp");
  ASSERT_TRUE(write_file_if_absent(target, "hello"));
  EXPECT_EQ(read_text_file(target), "hello");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.webp"});
}

TEST(WriteFileIfAbsent, ExistingTargetIsNeverOverwritten) {
  TempDir dir;
  const std::string target = dir.file("a.json");
  write_text_file(target, "original");
  ASSERT_TRUE(write_file_if_absent(target, "different bytes"));
  EXPECT_EQ(read_text_file(target), "original");
}

TEST(WriteFileIfAbsent, ExistingSymlinkCountsAsPresentAndIsNotFollowed) {
  TempDir dir;
  const std::string outside = dir.file("outside.txt");
  write_text_file(outside, "keep");
  const std::string target = dir.file("link.webp");
  ASSERT_EQ(::symlink(outside.c_str(), target.c_str()), 0);
  ASSERT_TRUE(write_file_if_absent(target, "new"));
  EXPECT_EQ(read_text_file(outside), "keep");
}

TEST(WriteFileIfAbsent, DanglingSymlinkIsReplacedByTheFile) {
  // A link whose target is missing is no file: the bytes are written and the
  // rename puts the file in the link's place, nothing is written through it.
  TempDir dir;
  const std::string missing = dir.file("gone/elsewhere.webp");
  const std::string target = dir.file("a.webp");
  ASSERT_EQ(::symlink(missing.c_str(), target.c_str()), 0);
  ASSERT_TRUE(write_file_if_absent(target, "bytes"));
  struct stat st {};
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(read_text_file(target), "bytes");
  EXPECT_FALSE(file_exists(missing));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.webp"});
}

TEST(WriteFileIfAbsent, MissingParentFailsWithoutLeavingFiles) {
  TempDir dir;
  const std::string target = dir.file("missing/a.webp");
  auto status = write_file_if_absent(target, "x");
  ASSERT_FALSE(status);
  EXPECT_NE(status.error().message.find("No such file or directory"), std::string::npos) << status.error().message;
  EXPECT_FALSE(file_exists(target));
  EXPECT_TRUE(entries(dir.path()).empty());
}

TEST(WriteFileIfAbsent, ConcurrentWritersOfOneTargetAllSucceed) {
  TempDir dir;
  const std::string target = dir.file("same.webp");
  const std::string bytes(1 << 16, 'z');
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      if (!write_file_if_absent(target, bytes)) ++failures;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(read_text_file(target), bytes);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"same.webp"});
}

TEST(CreateDirAll, CreatesParentsAndAcceptsExisting) {
  TempDir dir;
  const std::string deep = dir.file("a/b/c");
  ASSERT_TRUE(create_dir_all(deep));
  ASSERT_TRUE(create_dir_all(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_EQ(parent_path("/x/y/z.json"), "/x/y");
}

}  // namespace
}  // namespace velmora

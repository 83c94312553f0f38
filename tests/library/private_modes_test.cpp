#include "library/private_modes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_modes.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::mode_of;
using testing::octal;
using testing::TempDir;
using testing::write_text_file;

namespace fs = std::filesystem;

// A library as an earlier version left it with umask 022: folders 0755,
// files 0644, with the user's own things beside it and links inside it.
struct OpenLibrary {
  TempDir tmp;
  std::string lib = tmp.file("lib");
  std::string outside = tmp.file("outside.txt");

  OpenLibrary() {
    for (const char* file :
         {"data/2024/01/ab/abcd.webp", "data/2024/01/ab/abcd.json", "data/thumbs/ab/abcd.webp",
          "exports/1700000000/shot_1.png", "data.restore-old/x/old.webp", "db.sqlite", "db.sqlite-wal", "db.sqlite-shm",
          "db.sqlite.corrupt-17", ".pending_restore", ".temp-sweep", "notes.txt", "photos/holiday.jpg"})
      write_text_file(lib + "/" + file, "x");
    write_text_file(outside, "x");
    fs::create_directory_symlink(tmp.path(), lib + "/data/2024/linked-folder");
    fs::create_symlink(outside, lib + "/data/2024/01/ab/linked-file.webp");
    for (auto it = fs::recursive_directory_iterator(tmp.path()); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_symlink()) continue;
      ::chmod(it->path().c_str(), it->is_directory() ? 0755 : 0644);
    }
    ::chmod(lib.c_str(), 0755);
    ::chmod(tmp.path().c_str(), 0755);  // the folder a link inside leads to
  }
};

TEST(TightenLibrary, TheProgramsEntriesLoseGroupAndOtherAccessAndNothingElseChanges) {
  OpenLibrary l;
  const uint64_t top = tighten_library_entries(l.lib);
  const uint64_t tree = tighten_library_tree(l.lib);

  struct Case {
    const char* entry;
    int mode;
  } cases[] = {
      {"", 0700},
      {"data", 0700},
      {"data/2024/01/ab", 0700},
      {"data/2024/01/ab/abcd.webp", 0600},
      {"data/2024/01/ab/abcd.json", 0600},
      {"data/thumbs/ab/abcd.webp", 0600},
      {"exports", 0700},
      {"exports/1700000000/shot_1.png", 0600},
      {"data.restore-old/x/old.webp", 0600},
      {"db.sqlite", 0600},
      {"db.sqlite-wal", 0600},
      {"db.sqlite-shm", 0600},
      {"db.sqlite.corrupt-17", 0600},
      {".pending_restore", 0600},
      {".temp-sweep", 0600},
      // The user's own things beside the library stay as they are.
      {"notes.txt", 0644},
      {"photos", 0755},
      {"photos/holiday.jpg", 0644},
  };
  for (const auto& c : cases) {
    const std::string path = l.lib + (*c.entry ? "/" + std::string(c.entry) : "");
    EXPECT_EQ(octal(mode_of(path)), octal(c.mode)) << (*c.entry ? c.entry : "the data directory");
  }
  // Links are neither followed nor changed.
  EXPECT_EQ(octal(mode_of(l.outside)), "0644");
  EXPECT_EQ(octal(mode_of(l.tmp.path())), "0755");
  EXPECT_EQ(top, 10u);   // the data directory, 3 folders and 6 files of its own
  EXPECT_EQ(tree, 12u);  // the folders and files below data/, exports/ and data.restore-old/

  // A second pass finds nothing left to change.
  EXPECT_EQ(tighten_library_entries(l.lib) + tighten_library_tree(l.lib), 0u);
}

TEST(TightenLibrary, KeepsWhatTheOwnerMayDo) {
  TempDir tmp;
  write_text_file(tmp.file("data/run.sh"), "x");
  write_text_file(tmp.file("data/read-only.webp"), "x");
  ::chmod(tmp.file("data/run.sh").c_str(), 0755);
  ::chmod(tmp.file("data/read-only.webp").c_str(), 0444);
  ::chmod(tmp.file("data").c_str(), 0750);
  tighten_library_entries(tmp.path());
  tighten_library_tree(tmp.path());
  EXPECT_EQ(octal(mode_of(tmp.file("data"))), "0700");
  EXPECT_EQ(octal(mode_of(tmp.file("data/run.sh"))), "0700");
  EXPECT_EQ(octal(mode_of(tmp.file("data/read-only.webp"))), "0400");
}

TEST(TightenLibrary, AMissingLibraryIsNoError) {
  TempDir tmp;
  EXPECT_EQ(tighten_library_entries(tmp.file("none")), 0u);
  EXPECT_EQ(tighten_library_tree(tmp.file("none")), 0u);
}

}  // namespace
}  // namespace velmora

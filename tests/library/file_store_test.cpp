/*
 * Tests the library's file store: writing a file only when it is absent or by replacing it,
 * creating folders, the modes of new entries, resolving stored relative paths without leaving the
 * data folder, and sweeping temporaries left by ended processes. The tests work on real temporary
 * directories and check results by listing folders, reading files and calling lstat and realpath.
 * entries() gives a sorted listing, so comparisons do not depend on directory order. Several tests
 * fork children to get process ids known to be dead or alive, because the sweep judges a temporary
 * by the writer id in its name.
 */
#include "library/file_store.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <atomic>
#include <filesystem>
#include <thread>

#include "support/file_modes.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::file_exists;
using testing::read_text_file;
using testing::TempDir;
using testing::write_text_file;

// directory_iterator yields no set order, so the names are sorted to let expected lists be
// compared with ==. The iterator throws if dir does not exist.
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
  // The listing holds only the target, which shows the write left no temporary beside it.
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.webp"});
}

TEST(WriteFileIfAbsent, ExistingTargetIsNeverOverwritten) {
  TempDir dir;
  const std::string target = dir.file("a.json");
  write_text_file(target, "original");
  // Success is reported although nothing was written: an existing target counts as done, not as an
  // error.
  ASSERT_TRUE(write_file_if_absent(target, "different bytes"));
  EXPECT_EQ(read_text_file(target), "original");
}

TEST(WriteFileIfAbsent, ExistingSymlinkCountsAsPresentAndIsNotFollowed) {
  TempDir dir;
  const std::string outside = dir.file("outside.txt");
  write_text_file(outside, "keep");
  const std::string target = dir.file("link.webp");
  ASSERT_EQ(::symlink(outside.c_str(), target.c_str()), 0);
  // The link already occupies the name, so the call succeeds without touching the file it points
  // at.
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
  // lstat looks at the entry itself. A regular file shows that the link was replaced, and the
  // link's missing target folder is never created.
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
  // The error carries the system's text for a missing path. It is matched as a substring, so
  // surrounding context is allowed.
  EXPECT_NE(status.error().message.find("No such file or directory"), std::string::npos) << status.error().message;
  EXPECT_FALSE(file_exists(target));
  EXPECT_TRUE(entries(dir.path()).empty());
}

TEST(WriteFileIfAbsent, ConcurrentWritersOfOneTargetAllSucceed) {
  TempDir dir;
  const std::string target = dir.file("same.webp");
  // A 64 KiB payload makes each write long enough for the eight threads to overlap. Every thread
  // must report success, and exactly one file holding the full bytes must remain.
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
  // A second call on a tree that already exists must also succeed.
  ASSERT_TRUE(create_dir_all(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  // parent_path strips the last component: "/x/y/z.json" gives "/x/y".
  EXPECT_EQ(parent_path("/x/y/z.json"), "/x/y");
}

TEST(PrivateFiles, EveryWriterMakesOwnerOnlyEntriesWhateverTheUmask) {
  // 022 is the usual one; 0277 would leave the owner unable to write and
  // 0 would open everything to everyone.
  for (const mode_t mask : {mode_t{022}, mode_t{0}, mode_t{0277}}) {
    TempDir dir;
    testing::ScopedUmask umask(mask);
    ASSERT_TRUE(create_dir_all(dir.file("a/b/c")));
    ASSERT_TRUE(write_file_if_absent(dir.file("a/b/c/image.webp"), "pixels"));
    ASSERT_TRUE(write_file_replacing(dir.file("a/settings.json"), "{}"));
    write_text_file(dir.file("a/old.txt"), "replaced");
    ::chmod(dir.file("a/old.txt").c_str(), 0644);
    ASSERT_TRUE(write_file_replacing(dir.file("a/old.txt"), "new"));
    // not_private lists every entry under the folder that is not owner-only. An empty list means
    // every created entry passed, and the umask printed in the message tells the three rounds
    // apart.
    EXPECT_EQ(testing::not_private(dir.path()), std::vector<std::string>{}) << "umask " << testing::octal(mask);
    EXPECT_EQ(read_text_file(dir.file("a/b/c/image.webp")), "pixels");
  }
  // An existing folder keeps its mode: it may be one the user named.
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  ASSERT_TRUE(create_dir_all(dir.file("new")));
  // The folder that already existed keeps 0755, while the one created below it gets 0700.
  EXPECT_EQ(testing::mode_of(dir.path()), 0755);
  EXPECT_EQ(testing::mode_of(dir.file("new")), 0700);
}

TEST(ResolveStoredFile, StaysInsideTheResolvedDataFolder) {
  TempDir dir;
  TempDir outside;
  const std::string library = dir.file("lib");
  write_text_file(library + "/data/2024/01/ab/inside.webp", "mine");
  write_text_file(outside.file("secret.txt"), "not mine");
  ::mkdir(outside.file("year").c_str(), 0755);
  // The data directory itself may be reached through a link (a Pictures
  // folder that is one, say): only links inside it are judged.
  ASSERT_EQ(::symlink(library.c_str(), dir.file("via-link").c_str()), 0);
  // These links sit inside the data folder: one leads to a file outside, one to a file inside, a
  // 2025 year folder leads outside, and one points at a file that does not exist.
  ASSERT_EQ(::symlink(outside.file("secret.txt").c_str(), (library + "/data/2024/01/ab/to-outside.webp").c_str()), 0);
  ASSERT_EQ(::symlink((library + "/data/2024/01/ab/inside.webp").c_str(),
                      (library + "/data/2024/01/ab/to-inside.webp").c_str()),
            0);
  ASSERT_EQ(::symlink(outside.file("year").c_str(), (library + "/data/2025").c_str()), 0);
  ASSERT_EQ(::symlink(outside.file("gone.webp").c_str(), (library + "/data/2024/01/ab/dangling.webp").c_str()), 0);

  // Expected paths use the library's real path, because results are resolved through links,
  // including one that leads to the library itself.
  char* real = ::realpath(library.c_str(), nullptr);
  const std::string lib_real = real;
  std::free(real);
  struct Case {
    const char* rel;
    std::string resolved;  // empty when refused
    const char* error;
  } cases[] = {
      {"data/2024/01/ab/inside.webp", lib_real + "/data/2024/01/ab/inside.webp", ""},
      {"data/2024/01/ab/to-inside.webp", lib_real + "/data/2024/01/ab/inside.webp", ""},
      {"data/2024/02/cd/not-yet.webp", lib_real + "/data/2024/02/cd/not-yet.webp", ""},
      {"data/2024/01/ab/dangling.webp", lib_real + "/data/2024/01/ab/dangling.webp", ""},
      {"data/2024/01/ab/to-outside.webp", "", "stored file lies outside the library: data/2024/01/ab/to-outside.webp"},
      {"data/2025/01/ab/new.webp", "", "stored file lies outside the library: data/2025/01/ab/new.webp"},
      {"data/../../secret.txt", "", "unsafe relative path: data/../../secret.txt"},
      {"/etc/passwd", "", "unsafe relative path: /etc/passwd"},
  };
  // Each case runs once with the plain library path and once through via-link. Both must give the
  // same answers, so a link above the data folder is accepted.
  for (const std::string& data_dir : {library, dir.file("via-link")}) {
    for (const Case& c : cases) {
      auto resolved = resolve_stored_file(data_dir, c.rel);
      if (c.resolved.empty()) {
        // The streamed *resolved is evaluated only when the assertion fails, that is, only when a
        // value is present.
        ASSERT_FALSE(resolved) << c.rel << " -> " << *resolved;
        EXPECT_EQ(resolved.error().message, c.error);
      } else {
        ASSERT_TRUE(resolved) << c.rel << ": " << resolved.error().message;
        EXPECT_EQ(*resolved, c.resolved) << c.rel;
      }
    }
  }
  // The entry to remove is the link itself, in its resolved folder.
  auto entry = stored_file_entry(library, "data/2024/01/ab/to-outside.webp");
  ASSERT_TRUE(entry) << entry.error().message;
  // resolve_stored_file refused this name, but stored_file_entry gives the path of the link itself
  // inside the real library folder, not the place it points to.
  EXPECT_EQ(*entry, lib_real + "/data/2024/01/ab/to-outside.webp");
  // A path whose folder leads outside through the 2025 link is still refused.
  EXPECT_FALSE(stored_file_entry(library, "data/2025/01/ab/x.webp"));
}

// The id of a process that has ended and been reaped.
int64_t dead_pid() {
  // The child exits at once and waitpid reaps it, so no zombie of that id remains when the id is
  // returned.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(RemoveStaleStoreTemporaries, OnlyOursAndOnlyOfProcessesThatAreGone) {
  TempDir dir;
  const std::string dead = std::to_string(dead_pid());
  const std::string self = std::to_string(::getpid());
  const std::string folder = dir.file("data/2024/01/ab");
  // The names are a dead writer's well-formed temporary, this process's own, one owned by pid 1, a
  // plain file, one whose counter is not a number, and one without the leading dot.
  for (const std::string& name :
       std::vector<std::string>{"." + std::string("x.webp.tmp-") + dead + "-0", ".x.json.tmp-" + self + "-1",
                                ".x.webp.tmp-1-2", "x.webp", ".x.webp.tmp-" + dead + "-z", "x.webp.tmp-" + dead + "-3"})
    write_text_file(folder + "/" + name, "bytes");
  write_text_file(dir.file("data/thumbs/ab/.t.webp.tmp-" + dead + "-4"), "thumb");
  ASSERT_EQ(::symlink((folder + "/x.webp").c_str(), (folder + "/.l.webp.tmp-" + dead + "-5").c_str()), 0);

  // Two are removed: the dead writer's well-formed temporary and the one under thumbs. The link
  // that carries a dead id is kept, and a missing library sweeps nothing.
  EXPECT_EQ(remove_stale_store_temporaries(dir.path()), 2u);
  std::vector<std::string> kept = {".l.webp.tmp-" + dead + "-5",
                                   ".x.json.tmp-" + self + "-1",
                                   ".x.webp.tmp-" + dead + "-z",
                                   ".x.webp.tmp-1-2",
                                   "x.webp",
                                   "x.webp.tmp-" + dead + "-3"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(entries(folder), kept);
  EXPECT_TRUE(entries(dir.file("data/thumbs/ab")).empty());
  EXPECT_EQ(remove_stale_store_temporaries(dir.file("missing")), 0u);
}

TEST(RemoveStaleStoreTemporaries, ALinkedDataFolderIsSweptButNoLinkBelowIt) {
  TempDir library, elsewhere;
  const std::string dead = std::to_string(dead_pid());
  const std::string inside = elsewhere.file("data/2024/01/ab/.x.webp.tmp-" + dead + "-0");
  const std::string outside = elsewhere.file("other/01/ab/.y.webp.tmp-" + dead + "-1");
  write_text_file(inside, "bytes");
  write_text_file(outside, "bytes");
  // The data folder itself is a link to another tree, and inside that tree the 2025 entry links to
  // a folder outside it.
  ASSERT_EQ(::symlink(elsewhere.file("data").c_str(), library.file("data").c_str()), 0);
  ASSERT_EQ(::symlink(elsewhere.file("other").c_str(), elsewhere.file("data/2025").c_str()), 0);

  // Only the temporary reached through data is removed; the one behind the 2025 link stays. The
  // sweep follows the top link but no link below it.
  EXPECT_EQ(remove_stale_store_temporaries(library.path()), 1u);
  EXPECT_FALSE(std::filesystem::exists(inside));
  EXPECT_TRUE(std::filesystem::exists(outside));
}

// Sets a folder's time as if nothing had changed in it for an hour.
void age_folder(const std::string& folder) {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  // The time is moved one hour back, and both access and modification times are set to it. Flags 0
  // mean a link would be followed.
  t.tv_sec -= 3600;
  const timespec times[2] = {t, t};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
}

TEST(RemoveStaleStoreTemporaries, LaterSweepsSkipOnlyFoldersThatCannotHoldALeftover) {
  TempDir dir;
  const std::string quiet = dir.file("data/2024/01/ab");
  const std::string busy = dir.file("data/2024/02/cd");
  write_text_file(quiet + "/x.webp", "bytes");
  write_text_file(busy + "/y.webp", "bytes");
  // This first sweep reads every folder and leaves the .temp-sweep mark that later sweeps compare
  // folder times against.
  EXPECT_EQ(remove_stale_store_temporaries(dir.path()), 0u);

  // A leftover made the usual way changes its folder's time and is found.
  write_text_file(busy + "/.y.webp.tmp-" + std::to_string(dead_pid()) + "-0", "bytes");
  EXPECT_EQ(remove_stale_store_temporaries(dir.path()), 1u);

  // A folder unchanged since the last complete sweep is not read again...
  const std::string hidden = quiet + "/.x.webp.tmp-" + std::to_string(dead_pid()) + "-1";
  write_text_file(hidden, "bytes");
  age_folder(quiet);
  // The quiet folder's time now lies before the mark, so the sweep skips it and the hidden file
  // survives.
  EXPECT_EQ(remove_stale_store_temporaries(dir.path()), 0u);
  EXPECT_TRUE(std::filesystem::exists(hidden));

  // ...but a sweep that meets a writer still at work leaves the mark of the
  // last complete sweep as it was, so the writer's folder is read again and
  // its file removed once the process is gone.
  const pid_t writer = ::fork();
  // The child waits in pause until it is killed, which gives a live process id for the pending
  // temporary.
  if (writer == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string pending = busy + "/.z.webp.tmp-" + std::to_string(writer) + "-2";
  write_text_file(pending, "bytes");
  const auto marked = std::filesystem::last_write_time(dir.file(".temp-sweep"));
  // The short sleep lets any rewrite of the mark show as a newer time, so the unchanged time
  // checked below proves the mark was kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(remove_stale_store_temporaries(dir.path()), 0u);
  EXPECT_TRUE(std::filesystem::exists(pending));
  EXPECT_EQ(std::filesystem::last_write_time(dir.file(".temp-sweep")), marked);
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  // Once the writer is killed and reaped, the next sweep reads busy again, removes the file and
  // moves the mark forward.
  EXPECT_EQ(remove_stale_store_temporaries(dir.path()), 1u);
  EXPECT_FALSE(std::filesystem::exists(pending));
  EXPECT_GT(std::filesystem::last_write_time(dir.file(".temp-sweep")), marked);
}

}  // namespace
}  // namespace velmora

/*
 * Checks the process-launching helpers against real throwaway shell scripts written into temporary
 * folders. find_executable is given colon-separated search paths and is expected to return the
 * full path of the first match that is an executable file in an absolute directory. spawn_detached
 * and spawn_watched run scripts that report back by creating files, so the test sees their effects
 * without being their parent. After each spawn, a waitpid on any child must fail with ECHILD,
 * which shows that the launched program is not a child of the test process. Scripts that must
 * outlive the spawn poll for a "go" file, so the test decides when they finish.
 */
#include "platform/detached_process.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::file_exists;
using testing::read_text_file;
using testing::TempDir;
using testing::write_text_file;

// Writes the script and makes it rwxr-xr-x; the default body is a bare shebang, so the program
// runs and exits 0. ASSERT_EQ in a void helper returns only from the helper, so a failed chmod is
// recorded but the calling test carries on.
void executable(const std::string& path, const std::string& script = "#!/bin/sh\n") {
  write_text_file(path, script);
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

// Polls every 5 ms for up to 30 seconds and returns false on timeout, so a script that never
// reports turns into a failed EXPECT rather than a hang.
bool wait_for_file(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!file_exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(FindExecutable, SearchesOnlyAbsoluteDirectoriesInOrder) {
  TempDir a, b;
  executable(a.file("tool"));
  executable(b.file("tool"));
  write_text_file(a.file("plain"), "not executable");
  executable(b.file("plain"));
  ASSERT_EQ(::mkdir(a.file("folder").c_str(), 0755), 0);
  // found is the full path expected, or nullopt. A trailing slash on a directory still yields
  // dir/tool, empty and relative entries are skipped, a directory is not a match, and a name with
  // a path component is not resolved even though a/folder/../tool is executable.
  struct Case {
    const char* name;
    std::string search_path;
    std::optional<std::string> found;
  } cases[] = {
      {"tool", a.path() + ":" + b.path(), a.file("tool")},
      {"tool", b.path() + "/:" + a.path(), b.file("tool")},
      {"plain", a.path() + ":" + b.path(), b.file("plain")},  // not executable in a
      {"folder", a.path(), std::nullopt},
      {"tool", "::relative:" + b.path(), b.file("tool")},
      {"tool", "", std::nullopt},
      {"missing", a.path(), std::nullopt},
      {"../tool", a.path() + "/folder", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_executable(c.name, c.search_path), c.found) << c.name << " in " << c.search_path;
  }
}

TEST(SpawnDetached, RunsTheProgramWithItsArgumentsUntouchedByAShell) {
  TempDir dir;
  const std::string out = dir.file("out");
  // Output goes to a .tmp file and is then renamed, so wait_for_file never sees a half-written
  // result. Quoting "$@" keeps each argument whole, and the expected [$(id)][*] shows that nothing
  // expanded them on the way in.
  executable(dir.file("echo-args"), "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " + out +
                                        ".tmp\n/bin/mv " + out + ".tmp " + out + "\n");
  ASSERT_TRUE(spawn_detached(dir.file("echo-args"), {"two words", "$(id)", "*", ""}));
  ASSERT_TRUE(wait_for_file(out));
  EXPECT_EQ(read_text_file(out), "[two words][$(id)][*][]");
}

TEST(SpawnDetached, ReturnsWhileTheProgramRunsAndLeavesNoChildBehind) {
  TempDir dir;
  const std::string go = dir.file("go");
  const std::string done = dir.file("done");
  // Waits (boundedly) for the test's signal, so a spawn that waited for its
  // program would be seen as the missing "done" below.
  executable(dir.file("waiter"), "#!/bin/sh\ni=0\nwhile [ ! -e " + go +
                                     " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\n: > " + done + "\n");
  ASSERT_TRUE(spawn_detached(dir.file("waiter"), {}));
  // Checked straight after the spawn returns, while the script is still polling for go (up to 3000
  // × 10 ms). done can only exist here if spawn_detached waited for the program.
  EXPECT_FALSE(file_exists(done));
  errno = 0;
  // waitpid(-1, ..., WNOHANG) fails with ECHILD only when this process has no children at all.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the program is not our child";
  EXPECT_EQ(errno, ECHILD);
  write_text_file(go, "");
  EXPECT_TRUE(wait_for_file(done));
}

TEST(SpawnWatched, ReportsHowAProgramThatEndsAtOnceEnded) {
  TempDir dir;
  executable(dir.file("exits"), "#!/bin/sh\nexit \"$1\"\n");
  executable(dir.file("counts-args"), "#!/bin/sh\nexit $#\n");
  executable(dir.file("killed"), "#!/bin/sh\nkill -TERM $$\nsleep 5\n");
  // status is what spawn_watched reports for a program that ended within the watch. It is the exit
  // code, 128 plus the signal number when a signal ended it (as shells report it), or 127 when the
  // program could not be run. The killed script's sleep runs only if its own kill had no effect.
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"success", dir.file("exits"), {"0"}, 0},
      {"xdg-open's 'no method available'", dir.file("exits"), {"3"}, 3},
      {"arguments reach it untouched", dir.file("counts-args"), {"two words", "", "*"}, 3},
      {"ended by a signal", dir.file("killed"), {}, 128 + SIGTERM},
      {"not there to run", dir.file("missing"), {}, 127},
  };
  for (const auto& c : cases) {
    // A generous watch: each of these ends on its own long before it.
    const auto ended = spawn_watched(c.program, c.args, 30000);
    ASSERT_TRUE(ended) << c.what << ": " << ended.error().message;
    EXPECT_EQ(*ended, std::optional<int>(c.status)) << c.what;
  }
}

TEST(SpawnWatched, LeavesAProgramStillRunningAfterTheWatchToItselfWithoutAZombie) {
  TempDir dir;
  const std::string go = dir.file("go");
  const std::string done = dir.file("done");
  executable(dir.file("waiter"), "#!/bin/sh\ni=0\nwhile [ ! -e " + go +
                                     " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\n: > " + done + "\n");
  // A 50 ms watch ends long before the script stops waiting for go, so the answer must be nullopt
  // rather than a status.
  const auto ended = spawn_watched(dir.file("waiter"), {}, 50);
  ASSERT_TRUE(ended) << ended.error().message;
  EXPECT_EQ(*ended, std::nullopt);
  EXPECT_FALSE(file_exists(done));
  errno = 0;
  // The same ECHILD check as for spawn_detached: once the watch gives up, the still-running
  // program must not remain as this process's child.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the program is not our child";
  EXPECT_EQ(errno, ECHILD);
  write_text_file(go, "");
  EXPECT_TRUE(wait_for_file(done));
}

}  // namespace
}  // namespace velmora

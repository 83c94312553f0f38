/*
 * Exercises the child-process helpers against real forked children. child_processes lists every
 * child, including unreaped zombies, and end_and_reap stops and reaps a given set within a grace
 * period, returning how many ended. note_inherited_children marks existing children so
 * own_child_processes leaves them out, and reap_ended_children reaps finished children while
 * running ones stay. Helper children either exit at once or pause until signalled.
 */
#include "platform/child_processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;

bool listed(pid_t pid) {
  const auto children = child_processes();
  return std::find(children.begin(), children.end(), pid) != children.end();
}

// A child that is gone from the process table: reaped, not a zombie.
bool gone(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD; }

pid_t sleeping_child() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (;;) ::pause();
  }
  return pid;
}

// Ignores SIGTERM, as a process stuck in its own shutdown would.
pid_t stubborn_child() {
  // The pipe makes the parent wait until the child ignores SIGTERM. Without it, an early SIGTERM
  // would still kill the child by default, and the kill-after-grace path would go untested.
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGTERM, SIG_IGN);
    (void)::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  char c;
  (void)::read(ready[0], &c, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  return pid;
}

// Exits at once, leaving a zombie until someone reaps it.
pid_t ended_child() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  return pid;
}

TEST(ChildProcesses, ListsRunningAndEndedChildren) {
  const pid_t running = sleeping_child();
  const pid_t ended = ended_child();
  ASSERT_GT(running, 0);
  ASSERT_GT(ended, 0);
  // The ended one stays listed as a zombie until it is reaped.
  EXPECT_TRUE(listed(running));
  EXPECT_TRUE(listed(ended));
  end_and_reap({running, ended}, 5s);
  EXPECT_FALSE(listed(running));
  EXPECT_FALSE(listed(ended));
}

TEST(ChildProcesses, EndsAndReapsEveryChildLeavingNoZombie) {
  const pid_t polite = sleeping_child();
  const pid_t stubborn = stubborn_child();
  const pid_t ended = ended_child();
  ASSERT_GT(polite, 0);
  ASSERT_GT(stubborn, 0);
  ASSERT_GT(ended, 0);
  // The stubborn child is killed once the grace has passed.
  EXPECT_EQ(end_and_reap({polite, stubborn, ended}, 100ms), 3u);
  EXPECT_TRUE(gone(polite));
  EXPECT_TRUE(gone(stubborn));
  EXPECT_TRUE(gone(ended));
  EXPECT_TRUE(child_processes().empty());
}

TEST(ChildProcesses, ChildrenHandedOverAtStartAreNotTheProgramsOwn) {
  const pid_t handed_over = sleeping_child();
  ASSERT_GT(handed_over, 0);
  note_inherited_children();
  const pid_t own = sleeping_child();
  ASSERT_GT(own, 0);
  EXPECT_EQ(own_child_processes(), std::vector<pid_t>{own});
  end_and_reap({handed_over, own}, 5s);
}

TEST(ChildProcesses, AChildReapedByAnotherWaiterCountsAsEnded) {
  const pid_t pid = ended_child();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  // end_and_reap still counts a child that waitpid already reaped as ended.
  EXPECT_EQ(end_and_reap({pid}, 5s), 1u);
}

TEST(ChildProcesses, ReapsEndedChildrenWithoutWaitingForRunningOnes) {
  const pid_t running = sleeping_child();
  const pid_t first = ended_child();
  const pid_t second = ended_child();
  ASSERT_GT(running, 0);
  // Both ended children become zombies; poll for that outcome.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  size_t reaped = 0;
  // The ended children may not have exited yet when reap_ended_children first runs, so it is
  // called repeatedly until both are counted or 30 s pass.
  while (reaped < 2 && std::chrono::steady_clock::now() < deadline) {
    reaped += reap_ended_children();
    if (reaped < 2) std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(reaped, 2u);
  EXPECT_TRUE(gone(first));
  EXPECT_TRUE(gone(second));
  EXPECT_TRUE(listed(running));
  end_and_reap({running}, 5s);
}

}  // namespace
}  // namespace velmora

/*
 * Finds this process's children by scanning /proc for numeric entries whose parent field equals
 * our own pid, and ends and reaps them. The inherited list is shared state under a mutex;
 * note_inherited_children must run first, since before it the list is empty and
 * own_child_processes counts every child as ours. end_and_reap sends SIGTERM, polls without
 * blocking until the grace runs out, then kills and waits for the rest.
 */
#include "platform/child_processes.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace velmora {

namespace {

// The parent process id in /proc/<pid>/stat: the fourth field, after the
// command name in parentheses (which may itself hold spaces and parentheses,
// hence the last one).
pid_t parent_of(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  if (!in) return -1;
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 1));
  std::string state;
  long parent = -1;
  // A line without a state and a number gives -1, which never equals our pid.
  if (!(rest >> state >> parent)) return -1;
  return static_cast<pid_t>(parent);
}

bool all_digits(const char* s) {
  if (!*s) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

// True when `pid` has ended and is reaped now (or was reaped by another
// waiter, or is no child of ours at all).
bool reaped(pid_t pid) {
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return true;
    if (got == 0) return false;
    if (errno == EINTR) continue;
    return true;  // ECHILD: gone already
  }
}

std::mutex inherited_mu;
std::vector<pid_t>& inherited() {
  static std::vector<pid_t> pids;
  return pids;
}

}  // namespace

void note_inherited_children() {
  std::vector<pid_t> now = child_processes();
  std::lock_guard lock(inherited_mu);
  inherited() = std::move(now);
}

std::vector<pid_t> own_child_processes() {
  std::vector<pid_t> children = child_processes();
  std::lock_guard lock(inherited_mu);
  std::erase_if(children,
                [](pid_t pid) { return std::find(inherited().begin(), inherited().end(), pid) != inherited().end(); });
  return children;
}

std::vector<pid_t> child_processes() {
  std::vector<pid_t> children;
  DIR* proc = ::opendir("/proc");
  if (!proc) return children;
  const pid_t self = ::getpid();
  while (dirent* entry = ::readdir(proc)) {
    if (!all_digits(entry->d_name)) continue;
    if (parent_of(entry->d_name) == self) children.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
  }
  ::closedir(proc);
  return children;
}

size_t end_and_reap(const std::vector<pid_t>& children, std::chrono::milliseconds grace) {
  std::vector<pid_t> left;
  for (pid_t pid : children) {
    // A pid of 0 or below would make kill signal a whole process group or every process, so such
    // entries are skipped.
    if (pid <= 0 || pid == ::getpid()) continue;
    ::kill(pid, SIGTERM);
    left.push_back(pid);
  }
  // Counts every child signalled, including those another waiter reaps meanwhile.
  const size_t asked = left.size();
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!left.empty()) {
    std::erase_if(left, reaped);
    if (left.empty() || std::chrono::steady_clock::now() >= deadline) break;
    // Polls every 2 ms, so a grace of 100 ms allows about 50 rounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (pid_t pid : left) {
    ::kill(pid, SIGKILL);
    // Blocks until the killed child is reaped; ECHILD (reaped elsewhere) also ends the loop.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return asked;
}

size_t reap_ended_children() {
  size_t count = 0;
  for (;;) {
    // -1 reaps any ended child, including inherited ones.
    const pid_t got = ::waitpid(-1, nullptr, WNOHANG);
    if (got > 0) {
      ++count;
      continue;
    }
    // A result of 0 (children still running) or ECHILD (no children left) ends the loop.
    if (got < 0 && errno == EINTR) continue;
    return count;
  }
}

}  // namespace velmora

#include "platform/detached_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

Error system_error(int err) {
  return Error(std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")");
}

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> command_line(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  return owned;
}

std::vector<char*> argv_of(std::vector<std::string>& owned) {
  std::vector<char*> argv;
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

int64_t monotonic_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// What the middle process of spawn_watched reports through its pipe.
constexpr int kStillRunning = -1;

}  // namespace

std::optional<std::string> find_executable(std::string_view name, std::string_view search_path) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  size_t start = 0;
  while (start <= search_path.size()) {
    size_t end = search_path.find(':', start);
    if (end == std::string_view::npos) end = search_path.size();
    const std::string_view dir = search_path.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') {
      std::string candidate(dir);
      if (candidate.back() != '/') candidate.push_back('/');
      candidate.append(name);
      if (is_executable_file(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

Status spawn_detached(const std::string& program, const std::vector<std::string>& args) {
  // Everything the children need is made before fork: between fork and exec
  // a child of a threaded process may only make async-signal-safe calls.
  std::vector<std::string> owned = command_line(program, args);
  std::vector<char*> argv = argv_of(owned);

  // Two forks: the middle process ends at once and is reaped here, so the
  // program is adopted by init and never lingers as our zombie.
  const pid_t middle = ::fork();
  if (middle < 0) return std::unexpected(system_error(errno));
  if (middle == 0) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::_exit(child < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(system_error(errno));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("could not start " + program);
  return ok();
}

Result<std::optional<int>> spawn_watched(const std::string& program, const std::vector<std::string>& args, int watch) {
  std::vector<std::string> owned = command_line(program, args);
  std::vector<char*> argv = argv_of(owned);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::unexpected(system_error(errno));

  // As in spawn_detached, the program is the child of a middle process; here
  // the middle one waits for it (polling, with async-signal-safe calls only)
  // for the time given, writes what it saw into the pipe and ends. A program
  // still running then is adopted by init like a detached one.
  const pid_t middle = ::fork();
  if (middle < 0) {
    const int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return std::unexpected(system_error(err));
  }
  if (middle == 0) {
    ::close(report[0]);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (child < 0) ::_exit(1);
    int outcome = kStillRunning;
    const int64_t until = monotonic_ms() + watch;
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(child, &status, WNOHANG);
      if (done == child) {
        outcome = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        break;
      }
      if ((done < 0 && errno != EINTR) || monotonic_ms() >= until) break;
      const timespec pause{0, 10 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
    ssize_t written;
    do {
      written = ::write(report[1], &outcome, sizeof outcome);
    } while (written < 0 && errno == EINTR);
    ::_exit(written == static_cast<ssize_t>(sizeof outcome) ? 0 : 1);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0) {
    if (errno != EINTR) {
      const int err = errno;
      ::close(report[0]);
      return std::unexpected(system_error(err));
    }
  }
  int outcome = kStillRunning;
  ssize_t got;
  do {
    got = ::read(report[0], &outcome, sizeof outcome);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != static_cast<ssize_t>(sizeof outcome))
    return fail("could not start " + program);
  if (outcome == kStillRunning) return std::optional<int>{};
  return std::optional<int>{outcome};
}

}  // namespace velmora

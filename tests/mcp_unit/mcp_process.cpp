/*
 * Runs the program under test as a child process wired to pipes and collects what it writes.
 * `run_mcp` builds spawn file actions that place a pipe end, a closed descriptor or an opened
 * directory at descriptors 0 to 2. It resets SIGPIPE to its default action in the child and passes
 * on the test's environment, with VELMORA_DATA_DIR and every name given in `extra_env` replaced.
 * After spawning, one poll loop writes the input without blocking while it drains output and
 * error, so neither side stalls on a full pipe. At the deadline it kills the child, then reaps it
 * and records the exit code or signal.
 */
#include "mcp_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>

// The inherited environment is copied entry by entry from here, so the child sees the test's
// variables except the replaced ones.
extern char** environ;

namespace velmora::mcp::testing {

const char* mcp_binary() { return VELMORA_MCP_BINARY; }

namespace {

// With O_NONBLOCK, a write into a full input pipe returns EAGAIN instead of blocking, so the loop
// can keep draining output in the meantime.
void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

// If a pipe or the spawn fails, gtest records a failure and the returned McpRun keeps its
// defaults, with exit_code -1 and empty output.
McpRun run_mcp(const std::string& input, const McpRunOptions& options) {
  ::signal(SIGPIPE, SIG_IGN);  // our writes to a child that has ended
  McpRun run;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // O_CLOEXEC keeps our ends out of the child; dup2 onto 0, 1 or 2 makes copies without that flag,
  // so the child keeps only those.
  EXPECT_EQ(::pipe2(in_pipe, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(out_pipe, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(err_pipe, O_CLOEXEC), 0);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Any kind that is not recognised, including "", falls through to the pipe end. "write-only"
  // puts the input pipe's write end at descriptor 0, so each read the child makes fails.
  auto place = [&](const std::string& kind, int pipe_end, int target) {
    if (kind == "closed") {
      posix_spawn_file_actions_addclose(&actions, target);
    } else if (kind.rfind("dir:", 0) == 0) {
      posix_spawn_file_actions_addopen(&actions, target, kind.substr(4).c_str(), O_RDONLY | O_DIRECTORY, 0);
    } else if (kind == "write-only") {
      posix_spawn_file_actions_adddup2(&actions, in_pipe[1], target);
    } else {
      posix_spawn_file_actions_adddup2(&actions, pipe_end, target);
    }
  };
  place(options.stdin_kind, in_pipe[0], 0);
  place(options.stdout_kind, out_pipe[1], 1);
  place(options.stderr_kind, err_pipe[1], 2);

  // Ignored signals stay ignored across exec, and the parent ignores SIGPIPE above, so the child
  // must have it reset explicitly to show how the program itself reacts to a broken pipe.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> env;
  auto overridden = [&](const std::string& entry) {
    // The name keeps its '=', so "HOME=/x" gives "HOME=", and the prefix test below does not match
    // a longer name such as "HOMEDIR=".
    const std::string name = entry.substr(0, entry.find('=') + 1);
    // The inherited value is always dropped, so with set_data_dir false the child has no
    // VELMORA_DATA_DIR at all.
    if (name == "VELMORA_DATA_DIR=") return true;
    for (const auto& extra : options.extra_env)
      if (extra.rfind(name, 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!overridden(entry)) env.push_back(entry);
  }
  if (options.set_data_dir) env.push_back("VELMORA_DATA_DIR=" + options.data_dir);
  for (const auto& extra : options.extra_env) env.push_back(extra);
  std::vector<char*> envp;
  // The pointers stay valid because `env` is complete and is not resized after this point.
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(mcp_binary()), nullptr};

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, mcp_binary(), &actions, &attr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  EXPECT_EQ(spawned, 0) << std::strerror(spawned);
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) return run;

  // From here on, -1 marks one of our ends as closed; the loop runs only while some end is still
  // open.
  int in_fd = in_pipe[1], out_fd = out_pipe[0], err_fd = err_pipe[0];
  // With our read end closed, the child's first write to standard output fails with EPIPE.
  if (options.close_stdout_early) {
    ::close(out_fd);
    out_fd = -1;
  }
  if (options.stdin_kind == "write-only") {
    // The child holds the write end as its input; ours is not needed.
    ::close(in_fd);
    in_fd = -1;
  }
  if (in_fd >= 0) set_nonblocking(in_fd);
  size_t written = 0;
  // Empty input is closed at once, so the child reads EOF without waiting for a poll round.
  if (in_fd >= 0 && input.empty()) {
    ::close(in_fd);
    in_fd = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  while (in_fd >= 0 || out_fd >= 0 || err_fd >= 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      run.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3];
    int n = 0;
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
    // The 100 ms timeout makes the deadline get checked at least that often; EINTR just starts
    // another round.
    if (::poll(fds, n, 100) < 0 && errno != EINTR) break;
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      const int fd = fds[i].fd;
      if (fd == in_fd) {
        // Writes resume at `written`, so a partial write continues where it stopped. A hard error
        // such as EPIPE from an exited child counts the input as sent, so its end gets closed.
        const ssize_t w = ::write(in_fd, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
        if (written == input.size()) {
          ::close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      char buf[65536];
      // r == 0 is EOF; any error other than EAGAIN or EINTR also closes the end, while EAGAIN
      // keeps it for the next poll.
      const ssize_t r = ::read(fd, buf, sizeof buf);
      if (r > 0) {
        (fd == out_fd ? run.out : run.err).append(buf, static_cast<size_t>(r));
      } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
        ::close(fd);
        (fd == out_fd ? out_fd : err_fd) = -1;
      }
    }
  }
  // Ends left open by a timeout or a failed poll are closed here.
  for (int fd : {in_fd, out_fd, err_fd})
    if (fd >= 0) ::close(fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // exit_code keeps -1 when the child died by a signal, and signal keeps 0 when it exited.
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace velmora::mcp::testing

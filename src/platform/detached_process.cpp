#include "platform/detached_process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

Error system_error(int err) { return Error(std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"); }

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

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
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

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

}  // namespace velmora

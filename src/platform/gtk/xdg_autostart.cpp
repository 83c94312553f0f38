/*
 * Writes or removes the session's autostart entry for the program. entry_path picks the
 * configuration folder from the environment, and set_enabled either removes the file or writes the
 * text from the EntryText callback to a temporary file and renames it over the entry.
 */
#include "platform/gtk/xdg_autostart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "library/file_store.h"

namespace velmora::gtk {

namespace {

std::string running_executable() {
  char buffer[PATH_MAX];
  // readlink adds no terminating NUL, so the length it returns builds the string; a failure gives
  // an empty name, which set_enabled reports.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

XdgAutostart::XdgAutostart(EntryText entry, EnvReader env, std::string executable)
    : entry_(std::move(entry)), env_(std::move(env)), executable_(std::move(executable)) {}

Result<std::string> XdgAutostart::entry_path() const {
  std::string config;
  // A relative value is ignored, as the XDG base directory rules require, and HOME is tried
  // instead.
  if (auto xdg = env_("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    config = *xdg;
  } else if (auto home = env_("HOME"); home && !home->empty() && home->front() == '/') {
    config = *home + "/.config";
  } else {
    return fail("cannot find the user's configuration folder (XDG_CONFIG_HOME and HOME are unset)");
  }
  return config + "/autostart/velmora.desktop";
}

Status XdgAutostart::set_enabled(bool enabled) {
  VELMORA_ASSIGN(const std::string path, entry_path());
  if (!enabled) {
    // A missing file already means disabled, so ENOENT counts as success.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::unexpected(os_error(errno));
    return ok();
  }
  const std::string executable = executable_.empty() ? running_executable() : executable_;
  if (executable.empty()) return fail("cannot find the running program's file");
  VELMORA_TRY(create_dir_all(parent_path(path)));
  // A new entry replaces the old one in one step, so the session never
  // reads half a file.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  VELMORA_TRY(write_file_replacing(temp, entry_(executable)));
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    // errno is saved first, because the unlink below may change it.
    const int err = errno;
    ::unlink(temp.c_str());
    return std::unexpected(os_error(err));
  }
  return ok();
}

}  // namespace velmora::gtk

#include "platform/gtk/process_control.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "library/file_store.h"
#include "platform/detached_process.h"
#include "platform/updater.h"

namespace velmora::gtk {

namespace {

std::string search_path() {
  const char* path = std::getenv("PATH");
  return path ? path : "/usr/local/bin:/usr/bin:/bin";
}

Status xdg_open(const std::string& target) {
  const auto program = find_executable("xdg-open", search_path());
  if (!program) return fail("xdg-open is not installed");
  return spawn_detached(*program, {target});
}

}  // namespace

void exit_now(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ::_exit(code);
}

LinuxProcessControl::LinuxProcessControl(std::vector<std::string> argv) : argv_(std::move(argv)) {}

void LinuxProcessControl::exit(int code) { exit_now(code); }

Status LinuxProcessControl::restart() {
  std::vector<char*> argv;
  std::vector<std::string> copy = argv_;
  if (copy.empty()) copy.push_back("velmora");
  for (auto& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // The program file by its path, so that a program replaced by an update
  // since it started runs in its new version (/proc/self/exe would still
  // name the old, deleted file). exec replaces this process, every thread
  // with it, by a fresh start with the same arguments and environment;
  // descriptors are opened close-on-exec.
  if (auto path = running_program_path()) ::execv(path->c_str(), argv.data());
  ::execv("/proc/self/exe", argv.data());
  return std::unexpected(os_error(errno));
}

Status LinuxProcessControl::open(std::string_view target) { return xdg_open(std::string(target)); }

Status LinuxProcessControl::reveal(std::string_view path) {
  const std::string file(path);
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
  if (uri) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus) {
      const gchar* uris[] = {uri, nullptr};
      GVariant* reply = g_dbus_connection_call_sync(
          bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
          "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      g_object_unref(bus);
      if (reply) {
        g_variant_unref(reply);
        g_free(uri);
        return ok();
      }
    }
    g_free(uri);
  } else {
    g_clear_error(&error);
  }
  // No file manager on the bus: open the folder, without the selection.
  std::string folder = parent_path(file);
  if (folder.empty()) folder = "/";
  return xdg_open(folder);
}

}  // namespace velmora::gtk

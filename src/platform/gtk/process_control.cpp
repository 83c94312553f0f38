#include "platform/gtk/process_control.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "library/file_store.h"
#include "platform/child_processes.h"
#include "platform/detached_process.h"
#include "platform/gtk/main_thread.h"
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

// xdg-open gives up within moments when no program takes the target (no file
// manager, no browser); one that found a program may run as long as that
// program does. Whatever still runs after this long has found one.
constexpr int kHandOverWatchMs = 3000;

// WebKit's processes end within moments of SIGTERM; one that has not after
// this long is killed.
constexpr std::chrono::milliseconds kChildrenGrace{1500};

// xdg-open, watched: its failure to find a program for the folder is the
// caller's error, not a silent nothing. Where no program at all is registered
// for folders, xdg-open would only try one web browser after the other (for
// many seconds, when they refuse to run), so that is said at once.
Status xdg_open_folder_watched(const std::string& folder) {
  GAppInfo* handler = g_app_info_get_default_for_type("inode/directory", FALSE);
  if (!handler) return fail("no file manager is installed to open " + folder);
  g_object_unref(handler);
  const auto program = find_executable("xdg-open", search_path());
  if (!program) return fail("xdg-open is not installed");
  VELMORA_ASSIGN(const std::optional<int> ended, spawn_watched(*program, {folder}, kHandOverWatchMs));
  if (!ended || *ended == 0) return ok();
  return fail("no file manager could open " + folder + " (xdg-open exit status " + std::to_string(*ended) + ")");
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
  std::vector<std::string> copy = argv_;
  if (copy.empty()) copy.push_back("velmora");
  // Runs on the main thread, so that the main loop stays still until exec:
  // WebKit, told that its processes ended, would start new ones for the
  // pages, and the new program image knows nothing of either.
  auto exec_in_place = [&copy]() -> int {
    std::vector<char*> argv;
    for (auto& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // exec keeps the process id and so its children: the old run's web and
    // network processes would end once their connections close and stay
    // zombies of the new run. They are ended and reaped first.
    end_and_reap(own_child_processes(), kChildrenGrace);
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
    return errno;
  };
  const int error = call_on_main(exec_in_place);
  return std::unexpected(os_error(error));
}

Status LinuxProcessControl::open(std::string_view target) {
  const std::string text(target);
  // A folder goes through the same check as showing a file: where no file
  // manager is registered, xdg-open would start web browsers instead.
  if (text.starts_with("file://")) {
    if (gchar* path = g_filename_from_uri(text.c_str(), nullptr, nullptr)) {
      const std::string local(path);
      g_free(path);
      if (g_file_test(local.c_str(), G_FILE_TEST_IS_DIR)) return xdg_open_folder_watched(local);
    }
  }
  return xdg_open(text);
}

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
  // No file manager on the bus: open the folder, without the selection. Its
  // failure is reported: a button that does nothing, silently, is worse.
  std::string folder = parent_path(file);
  if (folder.empty()) folder = "/";
  return xdg_open_folder_watched(folder);
}

}  // namespace velmora::gtk

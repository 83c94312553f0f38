#include "platform/gtk/web_sandbox.h"

#include <glib.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <iostream>

namespace velmora::gtk {

namespace {

// Where Debian's WebKitGTK looks for them (it does not search PATH).
constexpr const char* kBwrap = "/usr/bin/bwrap";
constexpr const char* kDbusProxy = "/usr/bin/xdg-dbus-proxy";

// The reason bubblewrap gives, cut to a line that fits a log.
std::string first_line(const char* text) {
  std::string line = text ? text : "";
  if (const size_t end = line.find('\n'); end != std::string::npos) line.resize(end);
  if (line.size() > 300) line.resize(300);
  return line;
}

}  // namespace

std::optional<std::string> web_sandbox_unavailable(const std::string& bwrap, const std::string& dbus_proxy) {
  if (::access(bwrap.c_str(), X_OK) != 0) return "bubblewrap (" + bwrap + ") is not installed";
  if (::access(dbus_proxy.c_str(), X_OK) != 0) return "xdg-dbus-proxy (" + dbus_proxy + ") is not installed";
  // The namespaces WebKit asks for its web processes; a machine that
  // refuses one of them would leave every page blank.
  const gchar* argv[] = {bwrap.c_str(),
                         "--ro-bind",
                         "/",
                         "/",
                         "--unshare-user-try",
                         "--unshare-pid",
                         "--unshare-ipc",
                         "--unshare-uts",
                         "--unshare-net",
                         "--unshare-cgroup-try",
                         "--die-with-parent",
                         "/bin/true",
                         nullptr};
  gchar* error_text = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const gboolean ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr,
                                    nullptr, nullptr, &error_text, &status, &error);
  std::optional<std::string> reason;
  if (!ran) {
    reason = "bubblewrap does not start: " + first_line(error ? error->message : "");
  } else if (!g_spawn_check_wait_status(status, nullptr)) {
    reason = "bubblewrap cannot make its namespaces here: " + first_line(error_text);
  }
  if (error) g_error_free(error);
  g_free(error_text);
  return reason;
}

bool enable_web_sandbox(WebKitWebContext* context) {
  if (const auto reason = web_sandbox_unavailable(kBwrap, kDbusProxy)) {
    std::cerr << "velmora: the pages run without WebKit's sandbox: " << *reason << std::endl;
    return false;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  return true;
}

}  // namespace velmora::gtk

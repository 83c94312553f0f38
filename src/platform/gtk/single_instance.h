// One running program per user and library. A second start of velmora on
// the same data directory asks the running one to bring its library window
// to the front and ends: two processes would show two tray icons, and the
// second could register no hotkey (the first holds them). Programs on other
// data directories run side by side.
//
// The running program listens on a Unix socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, or GLib's per-user fallback where it is unset) when
// that folder is private to the user, else in a private folder of its own;
// the socket is made 0600 and named after the data directory. Peers are read
// as their bytes come, never waited for on the main loop, and each may send
// one request line within a deadline. Its descriptor is
// closed on exec, so a restart of the program (exec of itself) finds the
// socket unanswered and takes it over.
//
// Thread contract: claim() once, on the main thread, before the main loop
// runs; the activation handler runs on the main loop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/result.h"

namespace velmora::gtk {

// The folder the socket is made in: `runtime_dir` when it is the user's own
// and private (a folder, not a link, owned by the user, closed to others),
// else `fallback`, the program's own, made 0700 (its parent must exist).
// Says once on stderr when the fallback is taken. An error when the fallback
// is a link, another user's, or cannot be made.
Result<std::string> instance_socket_folder(const std::string& runtime_dir, const std::string& fallback);

// "<runtime_dir>/velmora-<16 hex digits of the SHA-256 of data_dir>.sock":
// short enough for a socket address whatever the data directory's length.
std::string instance_socket_path(std::string_view runtime_dir, std::string_view data_dir);

enum class InstanceRole {
  kFirst,   // this process runs the library; it listens from now on
  kSecond,  // another process runs it and was asked to come forward
};

// Claims the socket at `path`. kSecond once the running program has
// confirmed the request; kFirst when none answers (a socket left by an
// ended run is replaced). `on_activate` runs on the main loop for each later
// start. An error when the socket can be neither reached nor made; the
// caller then runs on without the guard.
Result<InstanceRole> claim_instance(const std::string& path, std::function<void()> on_activate);

}  // namespace velmora::gtk

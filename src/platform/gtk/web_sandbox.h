// WebKit's web processes (the ones that parse pages and decode pictures)
// run inside bubblewrap's namespaces where the machine can make them. The
// sandbox is asked for before the first view exists; where bubblewrap is
// missing or cannot make its namespaces (a container without them, say),
// WebKit would start no page at all, so the program says why once and runs
// its pages as before.
//
// Thread contract: main thread, before the first web view is made.
#pragma once

#include <optional>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace velmora::gtk {

// Why the sandbox cannot run with `bwrap` and `dbus_proxy` (the programs
// WebKit starts for it), or none when a trial run of `bwrap` with the
// namespaces WebKit asks for succeeds.
std::optional<std::string> web_sandbox_unavailable(const std::string& bwrap, const std::string& dbus_proxy);

// Turns the sandbox on for `context`, or logs once why it stays off.
// Returns whether it is on.
bool enable_web_sandbox(WebKitWebContext* context);

}  // namespace velmora::gtk

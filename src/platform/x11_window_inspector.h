// The window-inspection service on X11, read from the window manager's EWMH
// and ICCCM properties: _NET_ACTIVE_WINDOW for the window in front,
// _NET_WM_NAME (else WM_NAME) for the title, _NET_WM_PID for the owner,
// WM_STATE, _NET_WM_STATE and _NET_WM_DESKTOP for what is on screen,
// WM_CLASS, _NET_WM_WINDOW_TYPE, and the geometry with _NET_FRAME_EXTENTS.
//
// Without a window manager that publishes these properties there is no
// window in front (kNoWindow) and no frame; the other queries still work.
//
// Thread contract: safe for concurrent use (one private display connection,
// used by one caller at a time).
#pragma once

#include <optional>
#include <string>

#include "platform/window_inspector.h"
#include "platform/x11_connection.h"

namespace velmora {

class X11WindowInspector final : public WindowInspector {
 public:
  // Connects to `display_name` (as for XOpenDisplay; nullopt: the DISPLAY
  // variable) on first use. Without a reachable display every query gives
  // its absent value, and the queries that return errors fail with "cannot
  // open X display ..."; a later call tries again.
  explicit X11WindowInspector(std::optional<std::string> display_name = std::nullopt);

  WindowId foreground_window() override;
  std::optional<std::string> title(WindowId window) override;
  // _NET_WM_PID; 0 also when WM_CLIENT_MACHINE names another host, whose
  // process ids mean nothing here.
  uint32_t process_id(WindowId window) override;
  // The target of /proc/PID/exe; the kernel's " (deleted)" mark of an
  // executable replaced while it runs is not part of the path.
  Result<std::string> executable_path(uint32_t pid) override;
  uint32_t current_process_id() override;
  bool is_visible(WindowId window) override;
  bool is_minimized(WindowId window) override;
  // _NET_WM_STATE_HIDDEN, or a _NET_WM_DESKTOP other than the current one
  // (not "all desktops").
  Result<bool> is_hidden(WindowId window) override;
  // The class part of WM_CLASS (e.g. "Firefox"); the instance part when it
  // is the only one.
  std::optional<std::string> class_name(WindowId window) override;
  // _NET_WM_WINDOW_TYPE_DESKTOP or _NET_WM_WINDOW_TYPE_DOCK.
  bool is_desktop_or_dock(WindowId window) override;
  // window_rect widened by _NET_FRAME_EXTENTS.
  Result<WindowBounds> frame_bounds(WindowId window) override;
  // The window's geometry with its X border, in root coordinates.
  Result<WindowBounds> window_rect(WindowId window) override;

 private:
  x11::Connection connection_;
};

}  // namespace velmora

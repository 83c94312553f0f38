// Window-inspection service of the OS layer: which top-level window is in
// front, and what a capture needs to know of a window (title, owning
// process and its executable, whether it is on screen, its kind and its
// rectangle).
//
// Windows belong to other programs and can vanish at any moment, also in the
// middle of a sequence of queries. Every query therefore stands alone: a
// window that is gone (or an id that never named a window) gives the absent
// value or the error that the query documents, never a crash.
//
// Thread contract: safe for concurrent use from any thread; calls may block
// while another thread's call runs. No call needs set-up of the calling
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "library/result.h"

namespace velmora {

// An opaque name of a top-level window, valid while that window exists; 0
// names no window.
using WindowId = uint64_t;
inline constexpr WindowId kNoWindow = 0;

// A rectangle in physical pixels of the virtual screen; right and bottom are
// exclusive.
struct WindowBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const WindowBounds&) const = default;
};

class WindowInspector {
 public:
  WindowInspector() = default;
  WindowInspector(const WindowInspector&) = delete;
  WindowInspector& operator=(const WindowInspector&) = delete;
  virtual ~WindowInspector() = default;

  // The top-level window that has the user's attention now, or kNoWindow
  // when there is none or it cannot be told.
  virtual WindowId foreground_window() = 0;

  // The window's title as the system gives it, as UTF-8 (invalid sequences
  // replaced by U+FFFD), not trimmed. nullopt when the window has no title,
  // an empty one, or cannot be asked.
  virtual std::optional<std::string> title(WindowId window) = 0;

  // The id of the process that owns the window, or 0 when it cannot be told
  // (no such window, the owner did not say, or it runs on another machine).
  virtual uint32_t process_id(WindowId window) = 0;

  // The full path of the executable that the process runs. Returns the path,
  // or an error with the system's text when it cannot be read (no such
  // process, no permission). REQUIRES: pid != 0.
  virtual Result<std::string> executable_path(uint32_t pid) = 0;

  // The id of the calling program's own process.
  virtual uint32_t current_process_id() = 0;

  // Whether the window is shown on screen (mapped, with its ancestors); false
  // for a window that is gone.
  virtual bool is_visible(WindowId window) = 0;

  // Whether the window is minimised (iconified); false for a window that is
  // gone.
  virtual bool is_minimized(WindowId window) = 0;

  // Whether the system keeps the window off screen although it counts as
  // shown: on another virtual desktop than the current one, or hidden by the
  // window manager. Returns the answer, or an error when the window cannot
  // be asked (it is gone).
  virtual Result<bool> is_hidden(WindowId window) = 0;

  // The window's class name, as UTF-8; nullopt when it has none or cannot
  // be asked.
  virtual std::optional<std::string> class_name(WindowId window) = 0;

  // Whether the window is part of the desktop shell rather than an
  // application: the desktop background or a dock (panel, taskbar). False
  // when it cannot be asked.
  virtual bool is_desktop_or_dock(WindowId window) = 0;

  // The window's visible frame: its rectangle together with the decorations
  // the window manager draws around it (title bar, borders). Returns the
  // rectangle, or an error when the window is gone or the window manager
  // does not publish its frame.
  virtual Result<WindowBounds> frame_bounds(WindowId window) = 0;

  // The window's own rectangle, without the window manager's decorations.
  // Returns the rectangle, or an error with the system's text when the
  // window cannot be asked (it is gone).
  virtual Result<WindowBounds> window_rect(WindowId window) = 0;
};

}  // namespace velmora

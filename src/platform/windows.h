// The program's native windows, each showing one embedded page, and the
// monitors they can cover. Windows are named by a label that is unique among
// the open windows ("main", "settings", "help", "overlay-0", ...); every
// operation names its window by label, so a caller never holds a handle that
// a closed window could leave dangling.
//
// Thread contract: accessed by one thread at a time, the program's command
// thread; an implementation bound to a UI thread runs each call there and
// returns its result. A close handler runs on the thread that asked for the
// close (a close the user asks for through the window system reaches the
// command thread first), one at a time; a handler may call back into the
// service (a close handler hides its own window).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"
#include "platform/screen.h"  // PixelImage

namespace velmora {

// Device-independent pixels; physical pixels = logical x the monitor's scale
// factor.
struct LogicalSize {
  double width = 0;
  double height = 0;
  bool operator==(const LogicalSize&) const = default;
};
struct LogicalPosition {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPosition&) const = default;
};

// Pixels of the virtual screen, origin at its top-left corner.
struct PhysicalSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PhysicalSize&) const = default;
};
struct PhysicalPosition {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PhysicalPosition&) const = default;
};

// Everything a window is created with. The defaults are those of an ordinary
// application window.
struct WindowSpec {
  std::string label;
  std::string page;  // an embedded page, e.g. "settings.html"
  std::string title;
  LogicalSize size;
  std::optional<LogicalSize> min_size;      // nullopt: no minimum
  std::optional<LogicalPosition> position;  // nullopt: placed by the system
  bool visible = true;                      // shown at creation
  bool resizable = true;
  bool decorations = true;   // the system's title bar and frame
  bool transparent = false;  // window and page background see-through
  bool always_on_top = false;
  bool skip_taskbar = false;  // true: not listed in the taskbar
  bool shadow = true;
  // Files dragged from other programs may be dropped on the page (they
  // reach it as drop events with their paths); elsewhere a drop is refused.
  bool accepts_file_drops = false;
};

// A window as its page may ask about it.
struct WindowState {
  bool visible = false;  // minimised counts as visible
  bool minimized = false;
  bool maximized = false;
  bool focused = false;
  std::string title;
  double scale_factor = 1.0;
  PhysicalSize inner_size;          // the content area
  PhysicalPosition outer_position;  // the frame's top-left corner
  // Where the window was the last time it was neither maximised nor
  // minimised: what it returns to when it is unmaximised. Nothing when the
  // shell does not know.
  std::optional<PhysicalSize> normal_size;
  std::optional<PhysicalPosition> normal_position;
};

struct Monitor {
  PhysicalPosition position;
  PhysicalSize size;
  double scale_factor = 1.0;
  bool operator==(const Monitor&) const = default;
};

enum class WindowEventKind {
  // The user, the system or the page asked to close the window. The
  // handler's verdict decides whether it closes.
  kCloseRequested,
  // The window is gone; the last event its handler receives.
  kDestroyed,
  kFocused,
  kUnfocused,
  kMoved,
  kResized,
};

struct WindowEvent {
  std::string label;
  WindowEventKind kind = WindowEventKind::kCloseRequested;
};

// What a handler answers; only a kCloseRequested event heeds it.
enum class CloseVerdict { kClose, kKeepOpen };

using WindowEventHandler = std::function<CloseVerdict(const WindowEvent& event)>;

class Windows {
 public:
  Windows() = default;
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;
  virtual ~Windows() = default;

  // Creates the window and starts loading its page. Returns success, or an
  // error when the label is in use by an open window or the window cannot be
  // made. REQUIRES: spec.label and spec.page are not empty.
  virtual Status create(const WindowSpec& spec) = 0;

  // True while a window with this label is open (shown or hidden).
  virtual bool exists(std::string_view label) = 0;

  // The labels of the open windows, in no particular order; callers that
  // need an order sort them themselves.
  virtual std::vector<std::string> labels() = 0;

  // Each of the following returns success, or an error when no window has
  // the label or the window system refuses; the window is then unchanged.
  // Requests that change what is on screen have been sent to the display
  // server when the call returns, so a caller that hides a window and waits
  // a moment before reading the screen's pixels no longer sees it.

  // Makes the window visible (a visible one stays so). Does not focus it.
  virtual Status show(std::string_view label) = 0;
  // Hides the window; it stays open with its page state and can be shown
  // again.
  virtual Status hide(std::string_view label) = 0;
  // Restores the window from the minimised state (no change otherwise).
  virtual Status unminimize(std::string_view label) = 0;
  // Gives the window the keyboard focus and raises it.
  virtual Status focus(std::string_view label) = 0;
  // Sets the size of the window's content area in physical pixels, also on
  // a window that is not resizable. REQUIRES: width > 0, height > 0.
  virtual Status set_physical_size(std::string_view label, PhysicalSize size) = 0;
  // Moves the window's top-left corner to the physical position.
  virtual Status set_physical_position(std::string_view label, PhysicalPosition position) = 0;

  // Puts `picture` under the window's page: where the page is transparent or
  // translucent the picture shows through it, blended as the page's colours
  // say, as the screen behind a see-through window would; this holds also
  // where the display cannot make windows see-through (no compositing
  // manager) and on every frame, so nothing of an earlier frame remains
  // under a translucent part. The picture's pixels are physical pixels of
  // the content area from its top-left corner; the picture is kept (shared,
  // never changed) until it is replaced. A null picture takes it away, and
  // the window's own background shows again. Returns success, or an error
  // when no window has the label.
  virtual Status set_backdrop(std::string_view label, std::shared_ptr<const PixelImage> picture) = 0;

  // Whether the window is shown now (minimised counts as shown). Returns an
  // error when no window has the label or the query fails.
  virtual Result<bool> is_visible(std::string_view label) = 0;

  // Attaches the handler for the window's events, replacing one attached
  // before. Without a handler a close request closes the window. Returns
  // success, or an error when no window has the label.
  virtual Status set_event_handler(std::string_view label, WindowEventHandler handler) = 0;

  // The monitors with their physical position, size and scale factor, in an
  // order that stays the same while the monitor set does not change. Returns
  // the list (empty when the display reports none), or an error when the
  // display cannot be asked.
  virtual Result<std::vector<Monitor>> monitors() = 0;

  // ---- What the pages' own title bar and window commands ask of a window.
  // Each returns success, or an error when no window has the label.

  // Minimises, maximises or restores from maximised (no change when the
  // window is in that state already).
  virtual Status minimize(std::string_view label) = 0;
  virtual Status maximize(std::string_view label) = 0;
  virtual Status unmaximize(std::string_view label) = 0;
  // Lets the window follow the pointer until the primary button that is
  // down now is released (a press on a page's drag region).
  virtual Status start_dragging(std::string_view label) = 0;
  // The window's close request, as its frame's close button raises it: the
  // handler's verdict decides. Returns whether the window closed.
  virtual Result<bool> request_close(std::string_view label) = 0;
  // The window's state now, and the WindowSpec it was created with.
  virtual Result<WindowState> state(std::string_view label) = 0;
  virtual Result<WindowSpec> spec(std::string_view label) = 0;

  // ---- The screen as the display server holds it.

  // What a page draws reaches the screen a moment after the page has drawn
  // it (and after the messages the page sends next): its window puts it
  // there on a later turn of the UI loop. Returns once the shown windows
  // have drawn nothing new for a short while since the call began and the
  // display server holds what they drew, so that the screen read next shows
  // what their pages last drew; success, or an error when `limit` passed
  // first (a page that keeps drawing, an animation).
  virtual Status wait_until_painted(std::chrono::milliseconds limit) = 0;
};

}  // namespace velmora

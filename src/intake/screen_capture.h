// Screen captures and where they come from: the context of a window
// (application name and title stored with a capture), the whole primary
// monitor (also after a delay), one window, and the pixels of a region (the
// region capture's desktop half, which hides the overlays and picks the
// monitor, is desktop/region_capture.h), each ending in save_capture.
//
// Thread contract: every function may run on any thread; the services keep
// their own contracts. The pauses block the calling thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "intake/app_state.h"
#include "intake/image.h"
#include "intake/window_context.h"
#include "library/captures.h"
#include "library/result.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/window_inspector.h"

namespace velmora {

// Blocks the calling thread for the duration; tests pass one that records.
using SleepFunction = std::function<void(std::chrono::milliseconds)>;
// std::this_thread::sleep_for.
void real_sleep(std::chrono::milliseconds duration);

// The window search: this many looks at the window in front, this far apart.
inline constexpr int kTargetWindowPolls = 20;
inline constexpr std::chrono::milliseconds kTargetWindowPollPause{50};

// The file stem of an executable's path: its last component without the part
// from its last dot on; a name whose only dot is its first character
// (".bashrc") and ".." are kept whole. nullopt when the path has no last
// component (empty, "/").
std::optional<std::string> executable_stem(std::string_view path);

// The application name (executable stem of the owning process) and title of
// the window. Both are absent for kNoWindow and for the program's own
// windows; a title that is only white space is absent, any other is kept as
// the system gives it. Never fails: what cannot be read is absent.
WindowContext window_context(WindowInspector& inspector, WindowId window);

// The part of a rectangle inside an image.
struct ClipRect {
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const ClipRect&) const = default;
};

// The part of (x, y, w, h) that lies inside an image of image_width by
// image_height pixels, or the error text::kOutsideMonitor when no pixel of
// it does. 64-bit arithmetic throughout, so no input overflows.
Result<ClipRect> clip_region(uint32_t image_width, uint32_t image_height, int64_t x, int64_t y, int64_t w, int64_t h);

// The primary monitor (else the first) with the context of the window in
// front, stored through save_capture. Returns the stored capture, or one
// error text: text::monitor_list_failed, text::kNoMonitorMessage,
// text::capture_failed or save_capture's.
Result<CaptureRow> capture_fullscreen(const ShellServices& shell, const AppState& state, ScreenCapture& screen,
                                      WindowInspector& inspector);

// Told to the pages when a delayed capture's sleep is over (payload: the
// shot's ticket, a number); a page that counted the seconds down takes its
// notice off the screen and answers with the command
// "delayed_capture_ready" and that ticket.
inline constexpr std::string_view kDelayedCaptureDueEvent = "velmora://delayed-capture-due";
// How long a shot waits for that answer at most: long enough for a page on a
// busy machine, short enough that a capture nobody counts down for (the main
// window's page not loaded) still comes.
inline constexpr std::chrono::milliseconds kCountdownClearLimit{5000};

// The body of a delayed capture's thread: sleeps `seconds` whole seconds,
// then capture_fullscreen; a failure is written to standard error as
// text::delayed_capture_failed with the error text. A stored capture is announced
// by save_capture's broadcast only. With a `countdown_wait` above zero a page
// counts the delay down: before the shot the thread broadcasts
// kDelayedCaptureDueEvent with a ticket of state.shot_clearance and waits
// until that ticket is cleared or `countdown_wait` has passed.
void delayed_capture(const ShellServices& shell, const AppState& state, ScreenCapture& screen,
                     WindowInspector& inspector, uint32_t seconds, const SleepFunction& sleep = real_sleep,
                     std::chrono::milliseconds countdown_wait = std::chrono::milliseconds(0));

// delayed_capture on a new thread, returned joinable (for tests).
// REQUIRES: state, screen, inspector and the services outlive the thread.
std::thread start_delayed_capture(ShellServices shell, const AppState& state, ScreenCapture& screen,
                                  WindowInspector& inspector, uint32_t seconds, SleepFunction sleep = real_sleep,
                                  std::chrono::milliseconds countdown_wait = std::chrono::milliseconds(0));
// delayed_capture on a detached thread, which nobody waits for.
// REQUIRES: state, screen, inspector and the services live until the
// process ends (the program's own ones do).
void spawn_delayed_capture(ShellServices shell, const AppState& state, ScreenCapture& screen,
                           WindowInspector& inspector, uint32_t seconds,
                           std::chrono::milliseconds countdown_wait = std::chrono::milliseconds(0));

// The monitors, or text::monitor_list_failed with the service's text.
Result<std::vector<MonitorInfo>> list_monitors(ScreenCapture& screen);

// The part of (x, y, w, h) that lies inside the picture of a monitor, as an
// image, or text::kOutsideMonitor when no pixel of it does.
Result<RgbaImage> cut_region(const PixelImage& picture, int32_t x, int32_t y, int32_t w, int32_t h);

// The part of (x, y, w, h), relative to the monitor's top-left corner, that
// lies inside the monitor, as the screen shows it now; only that part is
// read. Returns the image, or text::kOutsideMonitor or text::capture_failed.
// REQUIRES: `monitor` is an entry of a list that screen.monitors() returned.
Result<RgbaImage> capture_monitor_region(ScreenCapture& screen, const MonitorInfo& monitor, int32_t x, int32_t y,
                                         int32_t w, int32_t h);

// Waits for a window of another program to stay in front: up to
// kTargetWindowPolls looks, kTargetWindowPollPause after each one that does
// not answer. A window counts when it is visible, not minimised, not
// hidden, owned by a known process other than `own_pid`, of none of the
// classes "Button", "Shell_TrayWnd", "Progman", "WorkerW", and neither the
// desktop nor a dock. Returns the window found in front on two looks in a
// row, or nullopt.
std::optional<WindowId> find_target_window(WindowInspector& inspector, uint32_t own_pid,
                                           const SleepFunction& sleep = real_sleep);

// The pixels at the window's place on the monitor that holds its centre
// (else the primary, else the first), cut to that monitor. Returns the
// image, or one error text: text::window_position_failed,
// text::kEmptyWindow, text::monitor_list_failed, text::kNoMonitorMessage,
// text::capture_failed or text::kOutsideMonitor.
Result<RgbaImage> capture_window_rect(WindowInspector& inspector, ScreenCapture& screen, WindowId window);

}  // namespace velmora

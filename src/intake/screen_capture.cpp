/*
 * Turns the screen services' pixels into stored captures. The whole-monitor and window shots are
 * checked for the byte count their size needs, clipped with 64-bit arithmetic and handed with the
 * front window's context to save_capture; capture_monitor_region applies the same checks to the
 * part it reads. clip_region cuts every rectangle to an image, for cut_region,
 * capture_monitor_region and capture_window_rect alike. A delayed capture sleeps and then, when a
 * countdown wait is given, trades a ticket through state.shot_clearance with the pages before it
 * shoots. find_target_window polls the window in front until the same eligible window of another
 * process is seen twice in a row.
 */
#include "intake/screen_capture.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <utility>
#include <vector>

#include "intake/image_resize.h"
#include "intake/store_pipeline.h"
#include "intake/texts.h"
#include "library/text.h"

namespace velmora {
namespace {

// Window classes another system's desktop shell gives its own windows (a
// button, the taskbar, the desktop and its worker). No application uses them,
// so they are excluded here too; X11's desktop and panels are told apart by
// their window type instead.
constexpr std::array<std::string_view, 4> kShellClasses = {"Button", "Shell_TrayWnd", "Progman", "WorkerW"};

// The capture as the library's image type. A service that hands over fewer
// or more bytes than its size needs has failed to capture.
Result<RgbaImage> capture_monitor(ScreenCapture& screen, const MonitorInfo& monitor) {
  auto captured = screen.capture(monitor);
  if (!captured) return fail(intake::text::capture_failed(captured.error().message));
  // The product is taken in size_t, so width times height times 4 cannot wrap in 32 bits; a 1920
  // by 1080 capture must hold exactly 8,294,400 bytes.
  if (captured->rgba.size() != static_cast<size_t>(captured->width) * captured->height * 4)
    return fail(intake::text::capture_failed("the captured image of " + std::to_string(captured->width) + "x" +
                                             std::to_string(captured->height) + " pixels holds " +
                                             std::to_string(captured->rgba.size()) + " bytes"));
  return RgbaImage{captured->width, captured->height, std::move(captured->rgba)};
}

// A window passes only when every check below holds, and the first check that fails ends the test.
bool is_eligible_target(WindowInspector& inspector, WindowId window, uint32_t own_pid) {
  if (window == kNoWindow) return false;
  if (!inspector.is_visible(window) || inspector.is_minimized(window)) return false;
  auto hidden = inspector.is_hidden(window);
  // An is_hidden that cannot answer counts as hidden, so the window is refused rather than guessed
  // at.
  if (!hidden || *hidden) return false;
  const uint32_t pid = inspector.process_id(window);
  // Process id 0 means no owner could be read; the program's own windows are never a target.
  if (pid == 0 || pid == own_pid) return false;
  // A class that cannot be read becomes the empty string, which matches none of kShellClasses.
  const std::string class_name = inspector.class_name(window).value_or("");
  if (std::find(kShellClasses.begin(), kShellClasses.end(), class_name) != kShellClasses.end()) return false;
  return !inspector.is_desktop_or_dock(window);
}

}  // namespace

void real_sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

// Example: "/usr/lib/tool.bin/" loses its trailing slash, its last component is "tool.bin" and the
// stem returned is "tool"; "/home/u/.bashrc" stays ".bashrc" because its only dot is its first
// character.
std::optional<std::string> executable_stem(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  if (end == 0) return std::nullopt;
  // Searching from end - 1 finds the slash before the last component; with no slash the component
  // starts at 0, so "app.exe" gives "app".
  const size_t slash = path.rfind('/', end - 1);
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view name = path.substr(start, end - start);
  // Without this case ".." would lose its last dot and become ".".
  if (name == "..") return std::string(name);
  // rfind drops only the last extension: "a.tar.gz" gives "a.tar".
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(name);
  return std::string(name.substr(0, dot));
}

WindowContext window_context(WindowInspector& inspector, WindowId window) {
  if (window == kNoWindow) return {};
  WindowContext context;
  if (auto title = inspector.title(window); title && has_non_whitespace(*title)) context.window_title = *title;
  const uint32_t pid = inspector.process_id(window);
  // A window of this program yields an empty context, dropping the title that was already read
  // above.
  if (pid == inspector.current_process_id()) return {};
  // With pid 0 no owner is known, so only the title is kept; an empty executable path also leaves
  // app_name absent.
  if (pid != 0) {
    auto path = inspector.executable_path(pid);
    if (path && !path->empty()) context.app_name = executable_stem(*path);
  }
  return context;
}

// Example: in a 1920 by 1080 image, x = -100, w = 300, y = 1000, h = 500 gives left 0, right 200,
// top 1000 and bottom 1080, so ClipRect{0, 1000, 200, 80}.
Result<ClipRect> clip_region(uint32_t image_width, uint32_t image_height, int64_t x, int64_t y, int64_t w, int64_t h) {
  // x + w saturates instead of overflowing; any value beyond the image
  // clamps to its edge anyway.
  const auto end = [](int64_t start, int64_t length) {
    int64_t sum = 0;
    // On overflow the sum sticks to the end the length points to: INT64_MAX plus a positive length
    // stays INT64_MAX, which the clamp then turns into the image's edge.
    if (__builtin_add_overflow(start, length, &sum)) return length > 0 ? INT64_MAX : INT64_MIN;
    return sum;
  };
  const int64_t iw = image_width;
  const int64_t ih = image_height;
  const int64_t left = std::clamp<int64_t>(x, 0, iw);
  const int64_t right = std::clamp<int64_t>(end(x, w), 0, iw);
  // A zero or negative width, or a rectangle wholly to the left or right of the image, leaves
  // right at or before left and is refused.
  if (right <= left) return fail(intake::text::kOutsideMonitor);
  const int64_t top = std::clamp<int64_t>(y, 0, ih);
  const int64_t bottom = std::clamp<int64_t>(end(y, h), 0, ih);
  if (bottom <= top) return fail(intake::text::kOutsideMonitor);
  // All four values were clamped into 0..image size, so each fits in uint32_t.
  return ClipRect{static_cast<uint32_t>(left), static_cast<uint32_t>(top), static_cast<uint32_t>(right - left),
                  static_cast<uint32_t>(bottom - top)};
}

Result<std::vector<MonitorInfo>> list_monitors(ScreenCapture& screen) {
  auto monitors = screen.monitors();
  if (!monitors) return fail(intake::text::monitor_list_failed(monitors.error().message));
  return monitors;
}

// Rows are read from picture.rgba at width * 4 bytes per row; in a picture 100 pixels wide, a clip
// at left 10, top 5 copies its first row from byte (5 * 100 + 10) * 4 = 2040.
Result<RgbaImage> cut_region(const PixelImage& picture, int32_t x, int32_t y, int32_t w, int32_t h) {
  VELMORA_ASSIGN(ClipRect clip, clip_region(picture.width, picture.height, x, y, w, h));
  RgbaImage region{clip.width, clip.height, std::vector<uint8_t>(size_t{clip.width} * clip.height * 4)};
  const size_t row_bytes = size_t{clip.width} * 4;
  for (uint32_t row = 0; row < clip.height; ++row) {
    const uint8_t* from = picture.rgba.data() + (size_t{clip.top + row} * picture.width + clip.left) * 4;
    std::copy_n(from, row_bytes, region.pixels.data() + row * row_bytes);
  }
  return region;
}

Result<RgbaImage> capture_monitor_region(ScreenCapture& screen, const MonitorInfo& monitor, int32_t x, int32_t y,
                                         int32_t w, int32_t h) {
  // Only the clipped rectangle is read: the same pixels as the monitor's
  // capture cropped, without reading (and copying) the rest of the screen.
  VELMORA_ASSIGN(ClipRect clip, clip_region(monitor.width, monitor.height, x, y, w, h));
  // The service is asked for the clipped rectangle only, and its answer must match that size and
  // byte count exactly, else the capture counts as failed.
  auto captured = screen.capture_part(monitor, clip.left, clip.top, clip.width, clip.height);
  if (!captured) return fail(intake::text::capture_failed(captured.error().message));
  if (captured->width != clip.width || captured->height != clip.height ||
      captured->rgba.size() != static_cast<size_t>(clip.width) * clip.height * 4)
    return fail(intake::text::capture_failed("the captured part of " + std::to_string(clip.width) + "x" +
                                             std::to_string(clip.height) + " pixels came back as " +
                                             std::to_string(captured->width) + "x" + std::to_string(captured->height) +
                                             " with " + std::to_string(captured->rgba.size()) + " bytes"));
  return RgbaImage{clip.width, clip.height, std::move(captured->rgba)};
}

Result<CaptureRow> capture_fullscreen(const ShellServices& shell, const AppState& state, ScreenCapture& screen,
                                      WindowInspector& inspector) {
  // The context is read before the monitors are listed and captured, so it names the window that
  // was in front when the call started.
  const WindowContext context = window_context(inspector, inspector.foreground_window());
  VELMORA_ASSIGN(auto monitors, list_monitors(screen));
  // An empty monitor list leaves nothing to choose and ends in kNoMonitorMessage.
  const MonitorInfo* chosen = primary_or_first_monitor(monitors);
  if (chosen == nullptr) return fail(intake::text::kNoMonitorMessage);
  VELMORA_ASSIGN(RgbaImage image, capture_monitor(screen, *chosen));
  return save_capture(shell, state, image, context);
}

void delayed_capture(const ShellServices& shell, const AppState& state, ScreenCapture& screen,
                     WindowInspector& inspector, uint32_t seconds, const SleepFunction& sleep,
                     std::chrono::milliseconds countdown_wait) {
  sleep(std::chrono::seconds(seconds));
  // The countdown runs on the page's clock, which may lag behind this one:
  // the shot waits for the page to say its notice is gone instead of
  // trusting that the two clocks agree.
  if (countdown_wait.count() > 0 && state.shot_clearance) {
    // The ticket is taken before the event goes out, so a page's answer always names a ticket that
    // already exists; the results of emit and wait are ignored, and the shot is taken whether the
    // wait was cleared or ran out.
    const uint64_t ticket = state.shot_clearance->announce();
    (void)shell.broadcaster->emit(kDelayedCaptureDueEvent, Json(ticket));
    (void)state.shot_clearance->wait(ticket, countdown_wait);
  }
  // On this thread a failure has no caller to return to, so it is only written to standard error.
  auto stored = capture_fullscreen(shell, state, screen, inspector);
  if (!stored) std::cerr << intake::text::delayed_capture_failed(stored.error().message) << std::endl;
}

std::thread start_delayed_capture(ShellServices shell, const AppState& state, ScreenCapture& screen,
                                  WindowInspector& inspector, uint32_t seconds, SleepFunction sleep,
                                  std::chrono::milliseconds countdown_wait) {
  // shell is copied into the thread while state, screen and inspector are captured by reference,
  // which is why they must outlive it; the sleep function is moved in.
  return std::thread([shell, &state, &screen, &inspector, seconds, sleep = std::move(sleep), countdown_wait] {
    delayed_capture(shell, state, screen, inspector, seconds, sleep, countdown_wait);
  });
}

void spawn_delayed_capture(ShellServices shell, const AppState& state, ScreenCapture& screen,
                           WindowInspector& inspector, uint32_t seconds, std::chrono::milliseconds countdown_wait) {
  // The thread is detached at once, so nothing joins it or sees its outcome.
  start_delayed_capture(shell, state, screen, inspector, seconds, real_sleep, countdown_wait).detach();
}

// Example: looks that see A, then B, then B return B on the third look; an ineligible window
// resets the candidate, so the looks A, desktop, A still need one more look at A.
std::optional<WindowId> find_target_window(WindowInspector& inspector, uint32_t own_pid, const SleepFunction& sleep) {
  // kNoWindow is never eligible, so it stands for "no candidate".
  WindowId candidate = kNoWindow;
  for (int poll = 0; poll < kTargetWindowPolls; ++poll) {
    const WindowId front = inspector.foreground_window();
    if (is_eligible_target(inspector, front, own_pid)) {
      if (candidate == front) return front;
      candidate = front;
    } else {
      candidate = kNoWindow;
    }
    // A pause follows every look that does not return, so a search that finds nothing takes 20
    // pauses of 50 ms, about one second.
    sleep(kTargetWindowPollPause);
  }
  return std::nullopt;
}

Result<RgbaImage> capture_window_rect(WindowInspector& inspector, ScreenCapture& screen, WindowId window) {
  // frame_bounds is tried first and window_rect only when it fails; the error reported is the one
  // from window_rect.
  auto bounds = inspector.frame_bounds(window);
  if (!bounds) {
    bounds = inspector.window_rect(window);
    if (!bounds) return fail(intake::text::window_position_failed(bounds.error().message));
  }
  const int64_t left = bounds->left;
  const int64_t top = bounds->top;
  // The edges are widened to 64 bits before subtracting, so right - left cannot overflow.
  const int64_t width = int64_t{bounds->right} - left;
  const int64_t height = int64_t{bounds->bottom} - top;
  if (width <= 0 || height <= 0) return fail(intake::text::kEmptyWindow);

  VELMORA_ASSIGN(auto monitors, list_monitors(screen));
  // The window's centre picks the monitor: a window at left 100 that is 800 wide has its centre at
  // x = 500.
  const MonitorInfo* chosen = monitor_containing(monitors, left + width / 2, top + height / 2);
  if (chosen == nullptr) chosen = primary_or_first_monitor(monitors);
  if (chosen == nullptr) return fail(intake::text::kNoMonitorMessage);

  VELMORA_ASSIGN(RgbaImage image, capture_monitor(screen, *chosen));
  VELMORA_ASSIGN(ClipRect clip,
                 clip_region(image.width, image.height, left - chosen->x, top - chosen->y, width, height));
  return crop(image, clip.left, clip.top, clip.width, clip.height);
}

}  // namespace velmora

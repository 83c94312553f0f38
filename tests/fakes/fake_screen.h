// Fakes of the screen-capture and window-inspection services: monitors that
// show prepared pictures, and windows whose answers a test writes down,
// including the sequence of windows that come to the front one poll after
// another. Both can be told to fail.
//
// Thread contract: both fakes are safe for concurrent use.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "library/result.h"
#include "platform/screen.h"
#include "platform/window_inspector.h"

namespace velmora::testing {

// ------------------------------------------------------------------ screen

class FakeScreenCapture final : public ScreenCapture {
 public:
  // The pixel at (x, y) of the picture pattern(w, h, seed): every pixel of a
  // picture up to 251 pixels wide and high differs, and pictures of
  // different seeds differ everywhere.
  static std::array<uint8_t, 4> pattern_pixel(uint32_t x, uint32_t y, uint8_t seed) {
    return {static_cast<uint8_t>(x % 251), static_cast<uint8_t>(y % 251), seed, 255};
  }
  static PixelImage pattern(uint32_t width, uint32_t height, uint8_t seed) {
    PixelImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    uint8_t* out = image.rgba.data();
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x, out += 4) {
        auto p = pattern_pixel(x, y, seed);
        std::copy(p.begin(), p.end(), out);
      }
    return image;
  }

  // The monitors listed from now on. Monitor i shows pattern(width, height,
  // i + 1) unless set_image gave it another picture.
  void set_monitors(std::vector<MonitorInfo> monitors) {
    std::lock_guard<std::mutex> lock(mu_);
    monitors_ = std::move(monitors);
  }
  // The picture a capture of monitor `index` gives (of any size).
  void set_image(size_t index, PixelImage image) {
    std::lock_guard<std::mutex> lock(mu_);
    images_[index] = std::move(image);
  }
  void fail_monitors(std::string message) {
    std::lock_guard<std::mutex> lock(mu_);
    monitors_failure_ = std::move(message);
  }
  void fail_capture(std::string message) {
    std::lock_guard<std::mutex> lock(mu_);
    capture_failure_ = std::move(message);
  }
  void heal() {
    std::lock_guard<std::mutex> lock(mu_);
    monitors_failure_.reset();
    capture_failure_.reset();
  }
  // Called (without the fake's lock) at the start of every capture, so a
  // test can look at the rest of the world at that moment.
  void on_capture(std::function<void(const MonitorInfo&)> hook) {
    std::lock_guard<std::mutex> lock(mu_);
    hook_ = std::move(hook);
  }

  Result<std::vector<MonitorInfo>> monitors() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++monitor_calls_;
    if (monitors_failure_) return fail(*monitors_failure_);
    return monitors_;
  }

  Result<PixelImage> capture(const MonitorInfo& monitor) override {
    std::function<void(const MonitorInfo&)> hook;
    {
      std::lock_guard<std::mutex> lock(mu_);
      hook = hook_;
    }
    if (hook) hook(monitor);
    std::lock_guard<std::mutex> lock(mu_);
    captured_.push_back(monitor);
    if (capture_failure_) return fail(*capture_failure_);
    auto it = std::find(monitors_.begin(), monitors_.end(), monitor);
    EXPECT_NE(it, monitors_.end()) << "ScreenCapture::capture REQUIRES a monitor that monitors() listed";
    if (it == monitors_.end()) return fail("no such monitor");
    const size_t index = static_cast<size_t>(it - monitors_.begin());
    if (auto image = images_.find(index); image != images_.end()) return image->second;
    return pattern(monitor.width, monitor.height, static_cast<uint8_t>(index + 1));
  }

  // The monitors captured so far, in order (also failed captures).
  std::vector<MonitorInfo> captured() const {
    std::lock_guard<std::mutex> lock(mu_);
    return captured_;
  }
  int monitor_calls() const {
    std::lock_guard<std::mutex> lock(mu_);
    return monitor_calls_;
  }

 private:
  mutable std::mutex mu_;
  std::vector<MonitorInfo> monitors_;
  std::map<size_t, PixelImage> images_;
  std::optional<std::string> monitors_failure_;
  std::optional<std::string> capture_failure_;
  std::function<void(const MonitorInfo&)> hook_;
  std::vector<MonitorInfo> captured_;
  int monitor_calls_ = 0;
};

// ------------------------------------------------------------------ windows

// What the fake answers about one window. The defaults describe an ordinary
// application window on screen that the window manager frames.
struct FakeInspectedWindow {
  std::optional<std::string> title;
  uint32_t pid = 0;
  std::optional<std::string> class_name;
  bool visible = true;
  bool minimized = false;
  Result<bool> hidden = false;
  bool desktop_or_dock = false;
  Result<WindowBounds> frame = fail("no frame");
  Result<WindowBounds> rect = fail("BadWindow (invalid Window parameter)");
};

class FakeWindowInspector final : public WindowInspector {
 public:
  static constexpr uint32_t kDefaultOwnPid = 4242;

  // A window the fake knows; any other id answers as a window that is gone.
  void add_window(WindowId id, FakeInspectedWindow window) {
    std::lock_guard<std::mutex> lock(mu_);
    windows_[id] = std::move(window);
  }
  void remove_window(WindowId id) {
    std::lock_guard<std::mutex> lock(mu_);
    windows_.erase(id);
  }
  // The window in front for every later query.
  void set_front(WindowId id) {
    std::lock_guard<std::mutex> lock(mu_);
    script_.clear();
    front_ = id;
  }
  // The windows in front for the next queries, one per query; after the
  // last one that window stays in front.
  void script_front(std::vector<WindowId> ids) {
    std::lock_guard<std::mutex> lock(mu_);
    script_.assign(ids.begin(), ids.end());
  }
  void set_executable(uint32_t pid, Result<std::string> path) {
    std::lock_guard<std::mutex> lock(mu_);
    executables_.insert_or_assign(pid, std::move(path));
  }
  void set_own_pid(uint32_t pid) {
    std::lock_guard<std::mutex> lock(mu_);
    own_pid_ = pid;
  }
  int front_queries() const {
    std::lock_guard<std::mutex> lock(mu_);
    return front_queries_;
  }

  WindowId foreground_window() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++front_queries_;
    if (!script_.empty()) {
      front_ = script_.front();
      script_.pop_front();
    }
    return front_;
  }
  std::optional<std::string> title(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    return w ? w->title : std::nullopt;
  }
  uint32_t process_id(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    return w ? w->pid : 0;
  }
  Result<std::string> executable_path(uint32_t pid) override {
    EXPECT_NE(pid, 0u) << "WindowInspector::executable_path REQUIRES pid != 0";
    std::lock_guard<std::mutex> lock(mu_);
    auto it = executables_.find(pid);
    if (it == executables_.end()) return fail("No such file or directory");
    return it->second;
  }
  uint32_t current_process_id() override {
    std::lock_guard<std::mutex> lock(mu_);
    return own_pid_;
  }
  bool is_visible(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    return w && w->visible;
  }
  bool is_minimized(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    return w && w->minimized;
  }
  Result<bool> is_hidden(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    if (!w) return fail("BadWindow (invalid Window parameter)");
    return w->hidden;
  }
  std::optional<std::string> class_name(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    return w ? w->class_name : std::nullopt;
  }
  bool is_desktop_or_dock(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    return w && w->desktop_or_dock;
  }
  Result<WindowBounds> frame_bounds(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    if (!w) return fail("BadWindow (invalid Window parameter)");
    return w->frame;
  }
  Result<WindowBounds> window_rect(WindowId id) override {
    std::lock_guard<std::mutex> lock(mu_);
    const auto* w = find(id);
    if (!w) return fail("BadWindow (invalid Window parameter)");
    return w->rect;
  }

 private:
  const FakeInspectedWindow* find(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  mutable std::mutex mu_;
  std::map<WindowId, FakeInspectedWindow> windows_;
  std::deque<WindowId> script_;
  WindowId front_ = kNoWindow;
  std::map<uint32_t, Result<std::string>> executables_;
  uint32_t own_pid_ = kDefaultOwnPid;
  int front_queries_ = 0;
};

}  // namespace velmora::testing

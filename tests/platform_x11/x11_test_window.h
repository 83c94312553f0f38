// Windows with a known picture and known properties on the test display,
// made with Xlib on a connection of their own, so that the services under
// test see them as another client's windows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

namespace velmora::testing {

// Skips the test when no X display is configured.
#define VELMORA_REQUIRE_DISPLAY()                                                       \
  do {                                                                                  \
    const char* display_ = std::getenv("DISPLAY");                                      \
    if (display_ == nullptr || *display_ == '\0') GTEST_SKIP() << "DISPLAY is not set"; \
  } while (0)

// The picture every test window shows: distinct neighbours in every
// channel, so that an offset by one pixel shows.
inline std::array<uint8_t, 4> window_pixel(uint32_t x, uint32_t y) {
  return {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 13 + 5), static_cast<uint8_t>((x ^ y) * 3), 255};
}

inline PixelImage window_picture(uint32_t width, uint32_t height) {
  PixelImage image{width, height, {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      auto p = window_pixel(x, y);
      image.rgba.insert(image.rgba.end(), p.begin(), p.end());
    }
  return image;
}

// Polls `done` until it holds, handling the window's events in between,
// for at most about five seconds (a bound for a broken setup, not a time
// that a test checks).
inline bool eventually(const std::function<bool()>& done, const std::function<void()>& between = {}) {
  for (int i = 0; i < 100; ++i) {
    if (done()) return true;
    if (between) between();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

class TestWindow {
 public:
  // An unmapped top-level window of width x height at (x, y). With
  // `unmanaged` the window manager leaves it alone (no frame, no focus,
  // kept where it is put, above the managed windows).
  TestWindow(int x, int y, unsigned width, unsigned height, bool unmanaged = false) : width_(width), height_(height) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
      ADD_FAILURE() << "cannot open the test display";
      return;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = unmanaged ? True : False;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
    // Ask the window manager to keep the position given.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(display_, window_, &hints);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XSync(display_, False);
  }
  ~TestWindow() {
    if (display_ == nullptr) return;
    if (window_ != 0) XDestroyWindow(display_, window_);
    XFreeGC(display_, gc_);
    XCloseDisplay(display_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Display* display() const { return display_; }
  Window id() const { return window_; }

  Atom atom(const char* name) { return XInternAtom(display_, name, False); }

  void set_text(const char* property, const char* type, const std::string& bytes) {
    XChangeProperty(display_, window_, atom(property), atom(type), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    XSync(display_, False);
  }
  void set_cardinals(const char* property, Atom type, std::vector<long> values) {
    XChangeProperty(display_, window_, atom(property), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    XSync(display_, False);
  }
  void set_atoms(const char* property, const std::vector<const char*>& names) {
    std::vector<long> atoms;
    for (const char* name : names) atoms.push_back(static_cast<long>(atom(name)));
    set_cardinals(property, XA_ATOM, atoms);
  }
  void set_class(const std::string& instance, const std::string& cls) {
    set_text("WM_CLASS", "STRING", instance + std::string(1, '\0') + cls + std::string(1, '\0'));
  }
  void set_pid(long pid) { set_cardinals("_NET_WM_PID", XA_CARDINAL, {pid}); }

  // Maps the window and waits until it is viewable and painted.
  void show() {
    XMapRaised(display_, window_);
    XSync(display_, False);
    eventually(
        [&] {
          XWindowAttributes a;
          return XGetWindowAttributes(display_, window_, &a) && a.map_state == IsViewable;
        },
        [&] { pump(); });
    paint();
  }

  // Handles pending events, painting again when the server lost the
  // picture (an exposure after the window manager framed the window).
  void pump() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == Expose) paint();
    }
  }

  void paint() {
    Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    const int depth = DefaultDepth(display_, DefaultScreen(display_));
    XImage* image = XCreateImage(display_, visual, depth, ZPixmap, 0, nullptr, width_, height_, 32, 0);
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height_));
    const auto place = [](unsigned long mask, uint8_t v) {
      const int bits = std::popcount(mask);
      return (static_cast<unsigned long>(v) >> (8 - bits)) << std::countr_zero(mask);
    };
    for (unsigned y = 0; y < height_; ++y)
      for (unsigned x = 0; x < width_; ++x) {
        auto p = window_pixel(x, y);
        XPutPixel(image, x, y,
                  place(visual->red_mask, p[0]) | place(visual->green_mask, p[1]) | place(visual->blue_mask, p[2]));
      }
    XPutImage(display_, window_, gc_, image, 0, 0, 0, 0, width_, height_);
    XDestroyImage(image);
    XSync(display_, False);
  }

  void destroy() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_{};
  unsigned width_;
  unsigned height_;
};

// Whether a window manager that publishes EWMH runs on the test display.
inline bool window_manager_running() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                        &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  XCloseDisplay(d);
  return found;
}

}  // namespace velmora::testing

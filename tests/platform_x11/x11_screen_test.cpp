/*
 * Tests X11ScreenCapture against a real display: the error messages when no display can be opened,
 * monitor geometry that lies on the screen in a stable order, captures compared pixel for pixel
 * with an unmanaged TestWindow's known picture, parts that must equal the same cut of a whole
 * capture, and refusal of parts and monitors off the screen. cut extracts sub-rectangles from
 * captured RGBA rows, and ScopedEnv changes DISPLAY for one test and restores it afterwards.
 */
#include "platform/x11_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "platform_x11/x11_test_window.h"

namespace velmora {
namespace {

using testing::eventually;
using testing::TestWindow;
using testing::window_picture;

// Copies height rows of width*4 bytes from the rectangle's top-left; in a 100-pixel-wide image,
// left 2 and top 3 start at byte (3*100+2)*4 = 1208. The caller keeps the rectangle inside the
// image.
PixelImage cut(const PixelImage& image, uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
  PixelImage out{width, height, {}};
  for (uint32_t y = top; y < top + height; ++y) {
    const auto* row = image.rgba.data() + (static_cast<size_t>(y) * image.width + left) * 4;
    out.rgba.insert(out.rgba.end(), row, row + static_cast<size_t>(width) * 4);
  }
  return out;
}

// Sets or removes an environment variable for one test.
class ScopedEnv {
 public:
  // Remembers the previous value before changing it; a null value removes the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts the old value back, or removes the variable if it was not set before.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // The pointer is kept, not copied, so the name must outlive the object.
  const char* name_;
  // Empty when the variable was not set before.
  std::optional<std::string> old_;
};

TEST(X11ScreenCapture, WithoutADisplayEveryCallFailsClearly) {
  // A display name that cannot be opened here; every call names it in its error.
  X11ScreenCapture unreachable(":7391");
  auto listed = unreachable.monitors();
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().message, "cannot open X display \":7391\"");
  auto captured = unreachable.capture(MonitorInfo{0, 0, 10, 10, true});
  ASSERT_FALSE(captured);
  EXPECT_EQ(captured.error().message, "cannot open X display \":7391\"");

  // With DISPLAY removed, the default display gives a message of its own.
  ScopedEnv no_display("DISPLAY", nullptr);
  X11ScreenCapture unset;
  auto none = unset.monitors();
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message, "cannot open X display (DISPLAY is not set)");
}

TEST(X11ScreenCapture, MonitorsLieOnTheScreen) {
  VELMORA_REQUIRE_DISPLAY();
  // Used only for its connection to read the size of the default screen.
  TestWindow probe(0, 0, 1, 1, true);
  const int screen_width = DisplayWidth(probe.display(), DefaultScreen(probe.display()));
  const int screen_height = DisplayHeight(probe.display(), DefaultScreen(probe.display()));

  X11ScreenCapture screen;
  auto monitors = screen.monitors();
  ASSERT_TRUE(monitors) << monitors.error().message;
  ASSERT_FALSE(monitors->empty());
  for (const auto& m : *monitors) {
    EXPECT_GE(m.x, 0);
    EXPECT_GE(m.y, 0);
    EXPECT_GT(m.width, 0u);
    EXPECT_GT(m.height, 0u);
    // Widened to 64 bits so that x plus width cannot overflow before the comparison.
    EXPECT_LE(int64_t{m.x} + m.width, screen_width);
    EXPECT_LE(int64_t{m.y} + m.height, screen_height);
  }
  // The order is stable.
  auto again = screen.monitors();
  ASSERT_TRUE(again);
  // A second listing must give the same monitors in the same order.
  EXPECT_EQ(*again, *monitors);
}

TEST(X11ScreenCapture, CapturesWhatTheScreenShowsPixelForPixel) {
  VELMORA_REQUIRE_DISPLAY();
  X11ScreenCapture screen;
  auto monitors = screen.monitors();
  ASSERT_TRUE(monitors) << monitors.error().message;
  const MonitorInfo m = monitors->front();
  // Offsets 37,21 keep the window inside the first monitor and away from its edges.
  const int left = m.x + 37;
  const int top = m.y + 21;
  TestWindow window(left, top, 64, 48, /*unmanaged=*/true);
  window.show();

  const PixelImage expected = window_picture(64, 48);
  PixelImage last;
  const bool matched = eventually(
      [&] {
        auto image = screen.capture(m);
        if (!image) {
          ADD_FAILURE() << image.error().message;
          return true;
        }
        EXPECT_EQ(image->width, m.width);
        EXPECT_EQ(image->height, m.height);
        EXPECT_EQ(image->rgba.size(), static_cast<size_t>(m.width) * m.height * 4);
        // Captures are monitor-relative, so the window is cut at 37,21, not at its root
        // coordinates.
        last = cut(*image, left - m.x, top - m.y, 64, 48);
        return last == expected;
      },
      [&] { window.pump(); });
  EXPECT_TRUE(matched) << "the captured window differs from its picture";
}

TEST(X11ScreenCapture, APartIsThePartOfTheWholeCaptureAndNothingOutsideTheMonitor) {
  VELMORA_REQUIRE_DISPLAY();
  X11ScreenCapture screen;
  auto monitors = screen.monitors();
  ASSERT_TRUE(monitors) << monitors.error().message;
  const MonitorInfo m = monitors->front();
  TestWindow window(m.x + 101, m.y + 57, 64, 48, /*unmanaged=*/true);
  window.show();
  const PixelImage expected = window_picture(64, 48);
  // The window's own rectangle read as a part, and a part around it that
  // must equal the same cut of the whole monitor's capture.
  const bool matched = eventually(
      [&] {
        // Part coordinates are relative to the monitor, where the window is placed at 101,57.
        auto part = screen.capture_part(m, 101, 57, 64, 48);
        return part && *part == expected;
      },
      [&] { window.pump(); });
  EXPECT_TRUE(matched) << "the part differs from the window's picture";
  auto whole = screen.capture(m);
  // This part covers the window and some of the screen around it, so it is compared with the whole
  // capture instead of the picture.
  auto around = screen.capture_part(m, 90, 50, 200, 70);
  ASSERT_TRUE(whole && around);
  EXPECT_EQ(*around, cut(*whole, 90, 50, 200, 70));
  // The bottom-right pixel is the last part that still lies on the monitor.
  auto corner = screen.capture_part(m, m.width - 1, m.height - 1, 1, 1);
  ASSERT_TRUE(corner) << corner.error().message;
  EXPECT_EQ(*corner, cut(*whole, m.width - 1, m.height - 1, 1, 1));

  for (auto [left, top, width, height] :
       {std::tuple{m.width - 10, 0u, 11u, 10u}, std::tuple{0u, m.height, 1u, 1u}, std::tuple{0u, 0u, 0u, 5u}}) {
    auto refused = screen.capture_part(m, left, top, width, height);
    ASSERT_FALSE(refused) << left << "," << top << " " << width << "x" << height;
    EXPECT_EQ(refused.error().message, "the part lies outside the monitor");
  }
}

TEST(X11ScreenCapture, AMonitorThatIsNotOnTheScreenIsAnError) {
  VELMORA_REQUIRE_DISPLAY();
  X11ScreenCapture screen;
  // A monitor at x 60000 lies off the screen.
  auto captured = screen.capture(MonitorInfo{60000, 0, 100, 100, false});
  ASSERT_FALSE(captured);
  EXPECT_FALSE(captured.error().message.empty());
  // The connection is still good afterwards.
  EXPECT_TRUE(screen.monitors());
}

}  // namespace
}  // namespace velmora

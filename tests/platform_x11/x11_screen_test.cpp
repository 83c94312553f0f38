#include "platform/x11_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform_x11/x11_test_window.h"

namespace velmora {
namespace {

using testing::TestWindow;
using testing::eventually;
using testing::window_picture;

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
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }
 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(X11ScreenCapture, WithoutADisplayEveryCallFailsClearly) {
  X11ScreenCapture unreachable(":7391");
  auto listed = unreachable.monitors();
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().message, "cannot open X display \":7391\"");
  auto captured = unreachable.capture(MonitorInfo{0, 0, 10, 10, true});
  ASSERT_FALSE(captured);
  EXPECT_EQ(captured.error().message, "cannot open X display \":7391\"");

  ScopedEnv no_display("DISPLAY", nullptr);
  X11ScreenCapture unset;
  auto none = unset.monitors();
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message, "cannot open X display (DISPLAY is not set)");
}

TEST(X11ScreenCapture, MonitorsLieOnTheScreen) {
  VELMORA_REQUIRE_DISPLAY();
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
    EXPECT_LE(int64_t{m.x} + m.width, screen_width);
    EXPECT_LE(int64_t{m.y} + m.height, screen_height);
  }
  // The order is stable.
  auto again = screen.monitors();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *monitors);
}

TEST(X11ScreenCapture, CapturesWhatTheScreenShowsPixelForPixel) {
  VELMORA_REQUIRE_DISPLAY();
  X11ScreenCapture screen;
  auto monitors = screen.monitors();
  ASSERT_TRUE(monitors) << monitors.error().message;
  const MonitorInfo m = monitors->front();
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
        last = cut(*image, left - m.x, top - m.y, 64, 48);
        return last == expected;
      },
      [&] { window.pump(); });
  EXPECT_TRUE(matched) << "the captured window differs from its picture";
}

TEST(X11ScreenCapture, AMonitorThatIsNotOnTheScreenIsAnError) {
  VELMORA_REQUIRE_DISPLAY();
  X11ScreenCapture screen;
  auto captured = screen.capture(MonitorInfo{60000, 0, 100, 100, false});
  ASSERT_FALSE(captured);
  EXPECT_FALSE(captured.error().message.empty());
  // The connection is still good afterwards.
  EXPECT_TRUE(screen.monitors());
}

}  // namespace
}  // namespace velmora

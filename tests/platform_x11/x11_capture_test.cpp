// The captures over the real X11 services: what the screen shows at a
// window's place, the window search and the context of a real window, and
// what happens when the X server goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <string>

#include "desktop/region_capture.h"
#include "intake/image_decode.h"
#include "intake/screen_capture.h"
#include "intake/image_resize.h"
#include "platform/x11_screen.h"
#include "platform/x11_window_inspector.h"
#include "support/app_fixture.h"
#include "platform_x11/x11_test_window.h"

// posix_spawnp needs an environment to hand to the child, so the private Xvfb below gets this
// process's environment.
extern char** environ;

namespace velmora {
namespace {

using testing::eventually;
using testing::TestWindow;
using testing::window_picture;

// The real inspector as another program would see it: the test's own
// windows then belong to a process other than the caller's.
class SeenFromAnotherProgram final : public WindowInspector {
 public:
  // Holds a reference to the wrapped inspector, which must outlive this object.
  explicit SeenFromAnotherProgram(WindowInspector& inner) : inner_(inner) {}
  WindowId foreground_window() override { return inner_.foreground_window(); }
  std::optional<std::string> title(WindowId w) override { return inner_.title(w); }
  uint32_t process_id(WindowId w) override { return inner_.process_id(w); }
  Result<std::string> executable_path(uint32_t pid) override { return inner_.executable_path(pid); }
  // Every query except this one is forwarded unchanged, so a process id different from the test's
  // own makes the test's windows count as another program's.
  uint32_t current_process_id() override { return 1; }
  bool is_visible(WindowId w) override { return inner_.is_visible(w); }
  bool is_minimized(WindowId w) override { return inner_.is_minimized(w); }
  Result<bool> is_hidden(WindowId w) override { return inner_.is_hidden(w); }
  std::optional<std::string> class_name(WindowId w) override { return inner_.class_name(w); }
  bool is_desktop_or_dock(WindowId w) override { return inner_.is_desktop_or_dock(w); }
  Result<WindowBounds> frame_bounds(WindowId w) override { return inner_.frame_bounds(w); }
  Result<WindowBounds> window_rect(WindowId w) override { return inner_.window_rect(w); }

 private:
  // Not owned.
  WindowInspector& inner_;
};

// Copies the size and RGBA bytes so that captures, which come back as RgbaImage, compare directly
// with window_picture.
RgbaImage as_rgba(const PixelImage& image) { return RgbaImage{image.width, image.height, image.rgba}; }

// An unmanaged window has no window-manager frame, so its cut-out must be exactly its 70x45
// picture with nothing around it.
TEST(X11Capture, AnUnframedWindowIsCutOutPixelForPixel) {
  VELMORA_REQUIRE_DISPLAY();
  X11WindowInspector inspector;
  X11ScreenCapture screen;
  TestWindow window(51, 33, 70, 45, /*unmanaged=*/true);
  window.show();
  const RgbaImage expected = as_rgba(window_picture(70, 45));
  RgbaImage last;
  EXPECT_TRUE(eventually(
      [&] {
        // Polling repeats until the window is painted and on screen, since mapping and painting
        // finish asynchronously.
        auto image = capture_window_rect(inspector, screen, window.id());
        if (!image) {
          ADD_FAILURE() << image.error().message;
          // Returning true ends the polling at once; the failure is already recorded.
          return true;
        }
        last = *image;
        // Whole-image equality checks size and offset together: a cut-out one pixel off or one
        // pixel larger fails.
        return last == expected;
      },
      [&] { window.pump(); }))
      << "got " << last.width << "x" << last.height;
}

TEST(X11Capture, ARegionDraggedOnTheOverlayIsStoredAsTheScreenShowsIt) {
  VELMORA_REQUIRE_DISPLAY();
  X11ScreenCapture screen;
  auto monitors = screen.monitors();
  ASSERT_TRUE(monitors) << monitors.error().message;
  // The window sits 300,200 into the first monitor, the same place the region below is dragged
  // over.
  const MonitorInfo m = monitors->front();
  TestWindow window(m.x + 300, m.y + 200, 40, 30, /*unmanaged=*/true);
  window.show();

  testing::AppFixture app;
  std::vector<MonitorRect> overlays;
  // The overlay covers every monitor, one rectangle each.
  for (const auto& each : *monitors) overlays.push_back(MonitorRect{each.x, each.y, each.width, each.height});
  app.state.overlay_monitors.set(overlays);
  // The row stored for the region takes its application name from this context, checked as "xterm"
  // below.
  app.state.region_context.set(WindowContext{"xterm", "shell"});
  const RgbaImage expected = as_rgba(window_picture(40, 30));
  EXPECT_TRUE(eventually(
      [&] {
        // The arguments 0, 300, 200, 40, 30 match the window's place relative to the first monitor
        // and its size, so the stored region is exactly the window's picture.
        auto row = capture_region(app.shell(), app.state, screen, 0, 300, 200, 40, 30);
        if (!row) {
          ADD_FAILURE() << row.error().message;
          return true;
        }
        // Decoding the written file checks what was stored, not an in-memory copy.
        auto stored = decode_image_file(row->abs_path);
        return stored && *stored == expected && row->app_name == "xterm";
      },
      [&] { window.pump(); }));
}

TEST(X11Capture, FindsTheWindowInFrontWithItsContextAndFrame) {
  VELMORA_REQUIRE_DISPLAY();
  // Without a window manager no window becomes active and no frame is added.
  if (!testing::window_manager_running()) GTEST_SKIP() << "the window in front needs a window manager";
  X11WindowInspector real;
  SeenFromAnotherProgram inspector(real);
  X11ScreenCapture screen;

  // A managed window, so the window manager frames it and may make it active.
  TestWindow window(200, 150, 120, 90);
  window.set_text("_NET_WM_NAME", "UTF8_STRING", "Velmora テスト window");
  window.set_class("velmora-test", "VelmoraTest");
  // The window claims this test process as its owner; only the wrapper makes that owner look
  // foreign.
  window.set_pid(getpid());
  window.show();
  // Activation is asynchronous; until the window is in front, find_target_window has nothing to
  // find.
  ASSERT_TRUE(eventually([&] { return real.foreground_window() == window.id(); }, [&] { window.pump(); }))
      << "the window manager did not make the new window active";

  // Through the wrapper the caller's pid differs from the window's, so the active window is the
  // target.
  EXPECT_EQ(find_target_window(inspector, inspector.current_process_id()), std::optional<WindowId>(window.id()));
  // The application name is the stem of this test binary's executable path, looked up from the
  // window's pid, and the title is the window's UTF-8 name.
  EXPECT_EQ(window_context(inspector, window.id()), (WindowContext{"platform_x11_tests", "Velmora テスト window"}));
  // Seen from the program itself it is its own window, which has no context.
  EXPECT_EQ(window_context(real, window.id()), WindowContext{});
  // With the real inspector the caller's pid equals the window's pid, so there is no target.
  EXPECT_EQ(find_target_window(real, real.current_process_id(), [](std::chrono::milliseconds) {}), std::nullopt);

  // The frame holds the window manager's decorations around the window's own
  // rectangle; the cut-out is the whole frame, the window's picture inside.
  auto frame = real.frame_bounds(window.id());
  // frame_bounds may fail when nothing frames the window; window_rect must still succeed.
  auto rect = real.window_rect(window.id());
  ASSERT_TRUE(rect) << rect.error().message;
  EXPECT_EQ(rect->right - rect->left, 120);
  EXPECT_EQ(rect->bottom - rect->top, 90);
  // Without a frame the window's own rectangle is the outer bound.
  const WindowBounds outer = frame ? *frame : *rect;
  // The frame can only add decorations, so it starts at or before the window's own corner.
  EXPECT_LE(outer.left, rect->left);
  EXPECT_LE(outer.top, rect->top);
  const RgbaImage expected = as_rgba(window_picture(120, 90));
  RgbaImage inside;
  EXPECT_TRUE(eventually(
      [&] {
        auto image = capture_window_rect(inspector, screen, window.id());
        if (!image) {
          ADD_FAILURE() << image.error().message;
          return true;
        }
        // The cut-out has the frame's size, not the window's 120x90.
        EXPECT_EQ(image->width, static_cast<uint32_t>(outer.right - outer.left));
        EXPECT_EQ(image->height, static_cast<uint32_t>(outer.bottom - outer.top));
        // The window's picture lies at its offset inside the frame: with a frame left of 198 and a
        // window left of 200 it starts 2 pixels in.
        inside = crop(*image, rect->left - outer.left, rect->top - outer.top, 120, 90);
        return inside == expected;
      },
      [&] { window.pump(); }));

  // Minimised, it no longer counts.
  XIconifyWindow(window.display(), window.id(), DefaultScreen(window.display()));
  // Flushes the iconify request so the window manager sees it before polling starts.
  XSync(window.display(), False);
  // The window manager records the minimised state asynchronously.
  EXPECT_TRUE(eventually([&] { return real.is_minimized(window.id()); }, [&] { window.pump(); }));
  // The same foreign pid as above now finds nothing, because a minimised window is skipped.
  EXPECT_EQ(find_target_window(inspector, 1, [](std::chrono::milliseconds) {}), std::nullopt);
}

TEST(X11Capture, ServicesAreSafeForConcurrentUse) {
  VELMORA_REQUIRE_DISPLAY();
  X11WindowInspector inspector;
  X11ScreenCapture screen;
  // A small unmanaged window that every thread queries at the same time.
  TestWindow window(5, 5, 16, 16, /*unmanaged=*/true);
  window.set_text("_NET_WM_NAME", "UTF8_STRING", "shared");
  window.show();
  auto monitors = screen.monitors();
  ASSERT_TRUE(monitors) << monitors.error().message;
  const MonitorInfo m = monitors->front();
  // Atomic because all four threads count failures into it concurrently.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // Four threads of 25 rounds each share one inspector and one screen capture.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        if (inspector.title(window.id()) != "shared") ++wrong;
        if (!inspector.window_rect(window.id())) ++wrong;
        // A window id that does not exist makes this call fail; mixing that failure with the other
        // calls checks it leaves the other threads' answers intact.
        if (inspector.title(0x1FFFFFFF)) ++wrong;  // an error in between
        if (!screen.monitors()) ++wrong;
        // Full captures are slower, so only rounds 0, 10 and 20 capture, three per thread.
        if (i % 10 == 0 && !screen.capture(m)) ++wrong;
      }
    });
  }
  // All threads must finish before the counter is read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A private X server that the test can stop.
class PrivateXServer {
 public:
  // Starts Xvfb and waits until a client can connect; on any failure ready_ stays false and the
  // test skips.
  PrivateXServer() {
    // Takes the first display number from 700 to 799 with no lock file in /tmp; if all are taken,
    // name_ stays empty.
    for (int n = 700; n < 800; ++n) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      name_ = ":" + std::to_string(n);
      break;
    }
    // -noreset: the server must not restart when the readiness probe disconnects.
    std::vector<std::string> args = {"Xvfb", name_, "-screen", "0", "320x240x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings in args, which therefore must outlive the spawn call.
    for (auto& a : args) argv.push_back(a.data());
    // posix_spawnp expects a null-terminated argument list.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's stdout and stderr go to /dev/null so its output does not mix with the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A failed spawn leaves pid_ at 0, which skips the readiness wait and makes stop a no-op.
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ == 0) return;
    // Ready once a connection opens; each probe connection closes at once, which -noreset
    // tolerates.
    ready_ = eventually([&] {
      Display* d = XOpenDisplay(name_.c_str());
      if (d) XCloseDisplay(d);
      return d != nullptr;
    });
  }
  // Stopping again here is harmless after an explicit stop, since pid_ is then 0.
  ~PrivateXServer() { stop(); }

  bool ready() const { return ready_; }
  const std::string& name() const { return name_; }
  // Sends SIGTERM and reaps the child with waitpid so no zombie stays behind; clearing pid_ makes
  // repeated calls do nothing.
  void stop() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  std::string name_;
  pid_t pid_ = 0;
  bool ready_ = false;
};

// Both services must report the lost server through their results instead of ending the process.
TEST(X11Capture, AServerThatGoesAwayGivesErrorsNotAnExit) {
  PrivateXServer server;
  if (!server.ready()) GTEST_SKIP() << "cannot start a private Xvfb";
  // Both services are aimed at the private server instead of DISPLAY.
  X11ScreenCapture screen(server.name());
  X11WindowInspector inspector(server.name());
  auto monitors = screen.monitors();
  ASSERT_TRUE(monitors) << monitors.error().message;
  ASSERT_EQ(monitors->size(), 1u);
  // 320x240 is the screen size given to Xvfb with -screen.
  EXPECT_EQ(monitors->front().width, 320u);
  EXPECT_EQ(monitors->front().height, 240u);
  // Any error answer will do; the call only makes the inspector open its connection before the
  // server stops.
  ASSERT_TRUE(inspector.window_rect(WindowId{0x200}).error().message.size() > 0);  // opens the connection

  // Terminates the server while both services may hold connections to it.
  server.stop();

  auto after = screen.monitors();
  ASSERT_FALSE(after);
  // The first call after the loss reports the lost connection.
  EXPECT_EQ(after.error().message, "connection to the X server was lost");
  EXPECT_EQ(inspector.title(0x200), std::nullopt);
  // A later capture reports that the display cannot be opened, since the server is no longer
  // there.
  auto captured = screen.capture(monitors->front());
  ASSERT_FALSE(captured);
  EXPECT_EQ(captured.error().message, "cannot open X display \"" + server.name() + "\"");
  // The inspector answers with its empty values instead of failing.
  EXPECT_EQ(inspector.foreground_window(), kNoWindow);
}

}  // namespace
}  // namespace velmora

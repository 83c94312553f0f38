/*
 * Tests X11WindowInspector against TestWindows whose properties are set directly: what it answers
 * when no display can be opened, how titles, classes, owner pid and executable are read from
 * properties in several encodings, how window type, state and desktop decide dock, minimised and
 * hidden, what destroyed or impossible window ids give, and a mapped window's rectangle in root
 * coordinates. hidden_state turns is_hidden's result into one word so that a failure and both
 * answers compare in a single check.
 */
#include "platform/x11_window_inspector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "intake/screen_capture.h"
#include "platform_x11/x11_test_window.h"

namespace velmora {
namespace {

using testing::eventually;
using testing::TestWindow;

// "shown", "hidden", or "error" when the window could not be asked.
std::string hidden_state(const Result<bool>& hidden) { return hidden ? (*hidden ? "hidden" : "shown") : "error"; }

// readlink does not add a terminating null, so the returned length bounds the string; a failure
// gives an empty string.
std::string own_executable() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer));
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Every window query gives its empty answer or an error instead of failing the process.
TEST(X11WindowInspector, WithoutADisplayQueriesGiveNothing) {
  X11WindowInspector inspector(":7391");
  EXPECT_EQ(inspector.foreground_window(), kNoWindow);
  EXPECT_EQ(inspector.title(42), std::nullopt);
  EXPECT_EQ(inspector.process_id(42), 0u);
  EXPECT_FALSE(inspector.is_visible(42));
  EXPECT_EQ(hidden_state(inspector.is_hidden(42)), "error");
  auto rect = inspector.window_rect(42);
  ASSERT_FALSE(rect);
  EXPECT_EQ(rect.error().message, "cannot open X display \":7391\"");
  // The process is not the display's: this still answers.
  EXPECT_EQ(inspector.current_process_id(), static_cast<uint32_t>(getpid()));
  auto path = inspector.executable_path(static_cast<uint32_t>(getpid()));
  ASSERT_TRUE(path) << path.error().message;
  EXPECT_EQ(*path, own_executable());
}

TEST(X11WindowInspector, ReadsTheWindowsProperties) {
  VELMORA_REQUIRE_DISPLAY();
  // Managed but never shown, so it is not visible.
  TestWindow window(10, 10, 40, 30);
  window.set_text("_NET_WM_NAME", "UTF8_STRING", "Velmora テスト ✓");
  // Set so the test shows that _NET_WM_NAME wins over WM_NAME.
  window.set_text("WM_NAME", "STRING", "ignored when _NET_WM_NAME is there");
  // class_name returns the second part of WM_CLASS.
  window.set_class("velmora-test", "VelmoraTest");
  window.set_pid(getpid());

  X11WindowInspector inspector;
  const WindowId id = window.id();
  EXPECT_EQ(inspector.title(id), "Velmora テスト ✓");
  EXPECT_EQ(inspector.class_name(id), "VelmoraTest");
  // With no WM_CLIENT_MACHINE set, the pid is taken as local.
  EXPECT_EQ(inspector.process_id(id), static_cast<uint32_t>(getpid()));
  auto path = inspector.executable_path(inspector.process_id(id));
  ASSERT_TRUE(path) << path.error().message;
  // Resolves the pid to this test binary through its executable path.
  EXPECT_EQ(executable_stem(*path), "platform_x11_tests");
  EXPECT_FALSE(inspector.is_visible(id));  // not mapped yet
  EXPECT_FALSE(inspector.is_minimized(id));
  EXPECT_EQ(hidden_state(inspector.is_hidden(id)), "shown");
  EXPECT_FALSE(inspector.is_desktop_or_dock(id));
}

TEST(X11WindowInspector, TitleAndClassInOlderEncodings) {
  VELMORA_REQUIRE_DISPLAY();
  X11WindowInspector inspector;
  struct Case {
    const char* name;
    const char* property;
    const char* type;
    std::string bytes;
    std::optional<std::string> title;
  };
  // Latin-1 STRING becomes UTF-8, a UTF-8 WM_NAME is accepted, invalid UTF-8 bytes become the
  // replacement character, and an empty title or one of an unknown type gives no title.
  const Case cases[] = {
      {"a Latin-1 WM_NAME", "WM_NAME", "STRING", "Caf\xe9 cr\xe8me", "Café crème"},
      {"a UTF-8 WM_NAME", "WM_NAME", "UTF8_STRING", "日本語", "日本語"},
      {"invalid UTF-8 is replaced", "_NET_WM_NAME", "UTF8_STRING", "ok \xff end", "ok \xef\xbf\xbd end"},
      {"an empty title", "_NET_WM_NAME", "UTF8_STRING", "", std::nullopt},
      {"a title of unknown type", "WM_NAME", "INTEGER", "abc", std::nullopt},
  };
  for (const auto& c : cases) {
    // A fresh window per case, so no property carries over from the case before.
    TestWindow window(0, 0, 10, 10);
    window.set_text(c.property, c.type, c.bytes);
    EXPECT_EQ(inspector.title(window.id()), c.title) << c.name;
  }
  TestWindow single(0, 0, 10, 10);
  // A WM_CLASS with only one null-terminated part yields that part as the class name.
  single.set_text("WM_CLASS", "STRING", std::string("only\0", 5));
  EXPECT_EQ(inspector.class_name(single.id()), "only");
}

TEST(X11WindowInspector, StateKindAndOwnerMachine) {
  VELMORA_REQUIRE_DISPLAY();
  X11WindowInspector inspector;

  TestWindow dock(0, 0, 10, 10);
  dock.set_atoms("_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
  EXPECT_TRUE(inspector.is_desktop_or_dock(dock.id()));
  TestWindow desktop(0, 0, 10, 10);
  // The desktop type counts even when it is not the first type listed.
  desktop.set_atoms("_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DESKTOP"});
  EXPECT_TRUE(inspector.is_desktop_or_dock(desktop.id()));
  TestWindow dialog(0, 0, 10, 10);
  dialog.set_atoms("_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
  EXPECT_FALSE(inspector.is_desktop_or_dock(dialog.id()));

  TestWindow hidden(0, 0, 10, 10);
  // The hidden state counts among other states.
  hidden.set_atoms("_NET_WM_STATE", {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN"});
  EXPECT_EQ(hidden_state(inspector.is_hidden(hidden.id())), "hidden");
  TestWindow sticky(0, 0, 10, 10);
  // EWMH uses 0xFFFFFFFF for a window on all desktops, which therefore is never hidden by its
  // desktop.
  sticky.set_cardinals("_NET_WM_DESKTOP", XA_CARDINAL, {0xFFFFFFFFL});
  EXPECT_EQ(hidden_state(inspector.is_hidden(sticky.id())), "shown");

  TestWindow iconic(0, 0, 10, 10);
  // WM_STATE has its own atom as type, holding the state and an icon window.
  iconic.set_cardinals("WM_STATE", iconic.atom("WM_STATE"), {IconicState, 0});
  EXPECT_TRUE(inspector.is_minimized(iconic.id()));

  TestWindow remote(0, 0, 10, 10);
  remote.set_pid(getpid());
  // A pid from another machine is reported as 0 even though it equals this process's pid.
  remote.set_text("WM_CLIENT_MACHINE", "STRING", "another-machine.example");
  EXPECT_EQ(inspector.process_id(remote.id()), 0u) << "a process id of another machine means nothing here";
  // One byte is left for the terminating null that gethostname may not write.
  char host[HOST_NAME_MAX + 1] = {0};
  ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);
  // With this machine's own name the pid is reported again.
  remote.set_text("WM_CLIENT_MACHINE", "STRING", host);
  EXPECT_EQ(inspector.process_id(remote.id()), static_cast<uint32_t>(getpid()));
}

TEST(X11WindowInspector, AWindowOnAnotherDesktopIsHidden) {
  VELMORA_REQUIRE_DISPLAY();
  if (!testing::window_manager_running()) GTEST_SKIP() << "needs a window manager that publishes the desktops";
  X11WindowInspector inspector;
  TestWindow probe(0, 0, 10, 10);
  // The current desktop, as the window manager publishes it on the root.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(probe.display(), DefaultRootWindow(probe.display()), probe.atom("_NET_CURRENT_DESKTOP"),
                               0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data),
            Success);
  ASSERT_EQ(count, 1u);
  // The current desktop index read from the root window; the next index is therefore another
  // desktop.
  const long current = *reinterpret_cast<long*>(data);
  XFree(data);
  probe.set_cardinals("_NET_WM_DESKTOP", XA_CARDINAL, {current + 1});
  EXPECT_EQ(hidden_state(inspector.is_hidden(probe.id())), "hidden");
  probe.set_cardinals("_NET_WM_DESKTOP", XA_CARDINAL, {current});
  EXPECT_EQ(hidden_state(inspector.is_hidden(probe.id())), "shown");
}

TEST(X11WindowInspector, AWindowThatIsGoneGivesAbsentValuesAndErrors) {
  VELMORA_REQUIRE_DISPLAY();
  X11WindowInspector inspector;
  TestWindow window(0, 0, 10, 10);
  window.set_text("_NET_WM_NAME", "UTF8_STRING", "short-lived");
  const WindowId id = window.id();
  ASSERT_EQ(inspector.title(id), "short-lived");
  window.destroy();

  // A destroyed window, an id that names no window, and an id wider than 32 bits.
  for (WindowId gone : {id, WindowId{0x1FFFFFFF}, WindowId{0x1234567890}}) {
    EXPECT_EQ(inspector.title(gone), std::nullopt);
    EXPECT_EQ(inspector.class_name(gone), std::nullopt);
    EXPECT_EQ(inspector.process_id(gone), 0u);
    EXPECT_FALSE(inspector.is_visible(gone));
    EXPECT_FALSE(inspector.is_minimized(gone));
    EXPECT_EQ(hidden_state(inspector.is_hidden(gone)), "error");
    EXPECT_FALSE(inspector.is_desktop_or_dock(gone));
    EXPECT_FALSE(inspector.frame_bounds(gone));
    auto rect = inspector.window_rect(gone);
    ASSERT_FALSE(rect);
    // Only ids that fit in 32 bits reach the server and carry the X error's own text.
    if (gone <= 0xFFFFFFFF) {
      // The X error's own text.
      EXPECT_TRUE(rect.error().message.starts_with("Bad")) << rect.error().message;
    }
  }
  // The connection survived the errors.
  TestWindow next(0, 0, 10, 10);
  next.set_text("_NET_WM_NAME", "UTF8_STRING", "next");
  EXPECT_EQ(inspector.title(next.id()), "next");
}

TEST(X11WindowInspector, RectangleOfAMappedWindowInRootCoordinates) {
  VELMORA_REQUIRE_DISPLAY();
  X11WindowInspector inspector;
  TestWindow window(123, 77, 50, 40, /*unmanaged=*/true);
  window.show();
  EXPECT_TRUE(inspector.is_visible(window.id()));
  auto rect = inspector.window_rect(window.id());
  ASSERT_TRUE(rect) << rect.error().message;
  // The rectangle is left, top, right, bottom: 123 + 50 = 173 and 77 + 40 = 117.
  EXPECT_EQ(*rect, (WindowBounds{123, 77, 173, 117}));
  // Nobody frames an unmanaged window.
  EXPECT_FALSE(inspector.frame_bounds(window.id()));
}

}  // namespace
}  // namespace velmora

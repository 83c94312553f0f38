/*
 * Tests the desktop code around windows and the tray against the fake shell in AppFixture. It
 * covers the specs each window is made with, how the library window shows and closes, the settings
 * and help side windows, the per-monitor overlay windows used for region selection, and the tray
 * icon with its menu and click events. Most checks read the fake's ordered call log ("create x",
 * "show x", …), so they fix the order of shell calls as well as the end state.
 * begin_region_capture links several parts: it records the front window's context in app.state and
 * freezes a picture per overlay. It then sets the backdrops, shows every overlay and focuses the
 * first.
 */
#include "desktop/windows_tray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/region_capture.h"
#include "intake/screen_capture.h"
#include "library/settings.h"
#include "support/app_fixture.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::WindowOp;

// A 2x2 RGBA icon needs 2 × 2 × 4 = 16 bytes, all set to 200.
WindowIcon small_icon() { return WindowIcon{2, 2, std::vector<uint8_t>(16, 200)}; }

// ---- What each window is made with ---------------------------------------

TEST(WindowSpecs, SettingsAndHelpAreHiddenDecoratedWindows) {
  struct Case {
    WindowSpec spec;
    const char* label;
    const char* page;
    const char* title;
    LogicalSize size;
    LogicalSize min_size;
  } cases[] = {
      {settings_window_spec(), "settings", "settings.html", "velmora 設定", {560, 580}, {460, 460}},
      {help_window_spec(), "help", "help.html", "velmora ヘルプ", {860, 640}, {600, 460}},
  };
  // Both side windows start hidden with no position, so they are placed only when first shown.
  for (const auto& c : cases) {
    EXPECT_EQ(c.spec.label, c.label);
    EXPECT_EQ(c.spec.page, c.page);
    EXPECT_EQ(c.spec.title, c.title);
    EXPECT_EQ(c.spec.size, c.size);
    EXPECT_EQ(c.spec.min_size, c.min_size);
    EXPECT_EQ(c.spec.position, std::nullopt) << "placed by the system";
    EXPECT_FALSE(c.spec.visible);
    EXPECT_TRUE(c.spec.resizable);
    EXPECT_TRUE(c.spec.decorations);
    EXPECT_FALSE(c.spec.skip_taskbar);
    EXPECT_FALSE(c.spec.transparent);
    EXPECT_FALSE(c.spec.always_on_top);
  }
}

TEST(WindowSpecs, TheLibraryWindowDrawsItsOwnTitleBar) {
  const WindowSpec spec = main_window_spec();
  EXPECT_EQ(spec.label, "main");
  EXPECT_EQ(spec.page, "index.html");
  EXPECT_EQ(spec.title, "velmora");
  EXPECT_EQ(spec.size, (LogicalSize{1100, 760}));
  EXPECT_EQ(spec.min_size, (LogicalSize{720, 480}));
  EXPECT_TRUE(spec.visible);
  // The library window has no system decorations but keeps its shadow, since the page draws its
  // own title bar.
  EXPECT_FALSE(spec.decorations);
  EXPECT_TRUE(spec.shadow);
  EXPECT_FALSE(spec.skip_taskbar);
}

TEST(WindowSpecs, AnOverlayCoversItsMonitorInLogicalPixels) {
  struct Case {
    Monitor monitor;
    LogicalPosition position;
    LogicalSize size;
  } cases[] = {
      {{{0, 0}, {1920, 1080}, 1.0}, {0, 0}, {1920, 1080}},
      {{{1920, -200}, {2560, 1440}, 2.0}, {960, -100}, {1280, 720}},
      {{{-1280, 0}, {1280, 1024}, 0.0}, {-1280, 0}, {1280, 1024}},  // unusable scale: 1
  };
  // Position and size are the monitor's physical rectangle divided by its scale: (1920,−200)
  // 2560x1440 at scale 2 gives (960,−100) 1280x720. A scale of 0 is treated as 1, leaving the
  // numbers unchanged.
  for (const auto& c : cases) {
    // The index 3 becomes the label suffix, "overlay-3".
    const WindowSpec spec = overlay_window_spec(3, c.monitor);
    EXPECT_EQ(spec.label, "overlay-3");
    EXPECT_EQ(spec.page, "overlay.html");
    EXPECT_EQ(spec.title, "velmora — 範囲選択");
    EXPECT_EQ(spec.position, c.position);
    EXPECT_EQ(spec.size, c.size);
    EXPECT_EQ(spec.min_size, std::nullopt);
    EXPECT_FALSE(spec.visible);
    EXPECT_FALSE(spec.resizable);
    EXPECT_FALSE(spec.decorations);
    EXPECT_TRUE(spec.transparent);
    EXPECT_TRUE(spec.always_on_top);
    EXPECT_TRUE(spec.skip_taskbar);
    EXPECT_FALSE(spec.shadow);
  }
}

// ---- The library window ----------------------------------------------------

TEST(LibraryWindow, ShowAsksShowRestoreAndFocusEvenWhenOneFails) {
  AppFixture app;
  ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
  ASSERT_TRUE(app.fake.windows.hide("main"));
  app.fake.windows.minimize("main");
  // Unminimize is made to fail, yet show and focus must still be asked, in that order.
  app.fake.windows.fail_op(WindowOp::kUnminimize, "main", "no");
  app.fake.windows.clear_calls();
  show_library_window(app.shell());
  EXPECT_EQ(app.fake.windows.calls(), (std::vector<std::string>{"show main", "unminimize main", "focus main"}));
  EXPECT_TRUE(app.fake.windows.visible("main"));
  EXPECT_EQ(app.fake.windows.focused(), "main");
}

TEST(LibraryWindow, ShowWithoutTheWindowDoesNothing) {
  AppFixture app;
  // With no "main" window, no shell call is made at all.
  show_library_window(app.shell());
  EXPECT_TRUE(app.fake.windows.calls().empty());
}

TEST(LibraryWindow, ClosingHidesToTrayOrExitsByTheStoredSettingAndTheTray) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // nullopt: no row
    bool unreadable;
    bool icon_shown;  // a tray host shows the icon
    bool exits;
  } cases[] = {
      {"never saved", std::nullopt, false, true, false},
      {"true", "true", false, true, false},
      {"false", "false", false, true, true},
      {"letter case differs", "True", false, true, true},
      {"empty", "", false, true, true},
      {"unreadable setting", std::nullopt, true, true, false},
      // Hidden, the window could be reached by no control.
      {"true, but no tray host shows the icon", "true", false, false, true},
      {"never saved, no tray host", std::nullopt, false, false, true},
      {"false, no tray host", "false", false, false, true},
  };
  // Only an exact "true" or no stored row keeps the window in the tray; any other text, including
  // "True" and "", exits. An unreadable setting also hides. Without a tray host showing the icon,
  // every case exits, since a hidden window could then not be reached.
  for (const auto& c : cases) {
    AppFixture app;
    ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
    TraySpec icon;
    icon.id = std::string(kTrayId);
    icon.icon_width = icon.icon_height = 1;
    icon.icon_rgba = {0, 0, 0, 255};
    ASSERT_TRUE(app.fake.tray.create(icon));
    app.fake.tray.set_tray_host(c.icon_shown);
    if (c.stored) {
      ASSERT_TRUE(set_setting(app.lib.db(), "close_to_tray", *c.stored));
    }
    if (c.unreadable) {
      ASSERT_TRUE(app.lib.db().exec("DROP TABLE settings"));
    }
    // What the close button's tooltip is told beforehand is what closing does.
    EXPECT_EQ(closing_hides_library_window(app.shell(), app.state), !c.exits) << c.name;
    attach_main_window_handler(app.shell(), app.state);
    // The handler refuses every close request. It then either hides the window or asks the process
    // to exit with code 0, leaving the window visible.
    EXPECT_FALSE(app.fake.windows.request_close("main").value_or(true)) << c.name << ": the shell never closes it";
    EXPECT_TRUE(app.fake.windows.window("main").has_value()) << c.name;
    if (c.exits) {
      EXPECT_EQ(app.fake.process.exit_codes(), std::vector<int>{0}) << c.name;
      EXPECT_TRUE(app.fake.windows.visible("main")) << c.name;
    } else {
      EXPECT_TRUE(app.fake.process.exit_codes().empty()) << c.name;
      EXPECT_FALSE(app.fake.windows.visible("main")) << c.name;
    }
  }
}

TEST(LibraryWindow, OtherEventsAreIgnored) {
  AppFixture app;
  ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
  attach_main_window_handler(app.shell(), app.state);
  app.fake.windows.clear_calls();
  // Focused, moved and resized events cause no window call and no exit.
  for (auto kind : {WindowEventKind::kFocused, WindowEventKind::kMoved, WindowEventKind::kResized}) {
    EXPECT_TRUE(app.fake.windows.deliver("main", kind));
  }
  EXPECT_TRUE(app.fake.windows.calls().empty());
  EXPECT_TRUE(app.fake.process.exit_codes().empty());
}

TEST(LibraryWindow, NoHandlerIsAttachedWithoutTheWindow) {
  AppFixture app;
  attach_main_window_handler(app.shell(), app.state);
  // Without a "main" window, no window is created here.
  EXPECT_TRUE(app.fake.windows.labels().empty());
}

// ---- Settings and help windows ---------------------------------------------

struct SideWindow {
  const char* label;
  // build makes the window hidden; open shows it, building it first when it is missing.
  Status (*build)(const ShellServices&);
  Status (*open)(const ShellServices&);
};
const SideWindow kSideWindows[] = {
    {"settings", build_settings_window, open_settings_window},
    {"help", build_help_window, open_help_window},
};

TEST(SideWindows, AreBuiltHiddenAndOnlyHiddenWhenClosed) {
  for (const auto& w : kSideWindows) {
    AppFixture app;
    ASSERT_TRUE(w.build(app.shell())) << w.label;
    auto made = app.fake.windows.window(w.label);
    ASSERT_TRUE(made) << w.label;
    EXPECT_FALSE(made->visible);
    // The window carries a close handler from the moment it is built.
    EXPECT_TRUE(made->has_handler);

    ASSERT_TRUE(w.open(app.shell()));
    EXPECT_TRUE(app.fake.windows.visible(w.label));
    EXPECT_FALSE(app.fake.windows.request_close(w.label).value_or(true)) << w.label;
    EXPECT_FALSE(app.fake.windows.visible(w.label)) << w.label;

    // Opened again it is the same window: nothing is made anew.
    app.fake.windows.clear_calls();
    ASSERT_TRUE(w.open(app.shell()));
    const std::string label = w.label;
    // The second open reuses the window: no "create", just show, unminimize and focus.
    EXPECT_EQ(app.fake.windows.calls(),
              (std::vector<std::string>{"show " + label, "unminimize " + label, "focus " + label}));
    EXPECT_EQ(app.fake.windows.focused(), label);
  }
}

TEST(SideWindows, OpeningAMissingWindowBuildsItFirst) {
  for (const auto& w : kSideWindows) {
    AppFixture app;
    ASSERT_TRUE(w.open(app.shell())) << w.label;
    const std::string label = w.label;
    EXPECT_EQ(app.fake.windows.calls(),
              (std::vector<std::string>{"create " + label, "show " + label, "unminimize " + label, "focus " + label}));
    EXPECT_TRUE(app.fake.windows.visible(w.label));
    EXPECT_TRUE(app.fake.windows.window(w.label)->has_handler);
  }
}

TEST(SideWindows, OpenFailsOnMakingShowingOrFocusingButNotOnRestoring) {
  struct Case {
    WindowOp op;
    bool fails;
  } cases[] = {
      {WindowOp::kCreate, true},
      {WindowOp::kShow, true},
      {WindowOp::kFocus, true},
      {WindowOp::kUnminimize, false},
  };
  for (const auto& w : kSideWindows) {
    for (const auto& c : cases) {
      AppFixture app;
      // For every op but kCreate, the window is built first, so the fault hits an existing window.
      if (c.op != WindowOp::kCreate) {
        ASSERT_TRUE(w.build(app.shell()));
      }
      app.fake.windows.fail_op(c.op, w.label, "the display said no");
      auto opened = w.open(app.shell());
      // A failed unminimize still opens the window; a failed create, show or focus returns the
      // shell's message.
      EXPECT_EQ(opened.has_value(), !c.fails) << w.label << " op " << static_cast<int>(c.op);
      if (!opened) {
        EXPECT_EQ(opened.error().message, "the display said no");
      }
    }
  }
}

// ---- Overlay windows ---------------------------------------------------------

TEST(OverlayWindows, OnePerMonitorPinnedToItsPhysicalRectangle) {
  AppFixture app;
  const std::vector<Monitor> monitors = {{{0, 0}, {1920, 1080}, 1.0}, {{1920, -200}, {2560, 1440}, 2.0}};
  ASSERT_TRUE(build_overlay_windows(app.shell(), app.state, monitors));
  // Per monitor, in monitor order: create, then physical size, then physical position, before the
  // next monitor starts.
  EXPECT_EQ(
      app.fake.windows.calls(),
      (std::vector<std::string>{"create overlay-0", "set_physical_size overlay-0 1920x1080",
                                "set_physical_position overlay-0 0,0", "create overlay-1",
                                "set_physical_size overlay-1 2560x1440", "set_physical_position overlay-1 1920,-200"}));
  auto second = app.fake.windows.window("overlay-1");
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->visible);
  // The spec holds the logical position, 1920/2 and −200/2; the physical one is set by the later
  // call.
  EXPECT_EQ(second->spec.position, (LogicalPosition{960, -100}));
  // overlay_monitors keeps each monitor's physical x, y, width and height, in overlay order.
  EXPECT_EQ(app.state.overlay_monitors.get(), (std::vector<MonitorRect>{{0, 0, 1920, 1080}, {1920, -200, 2560, 1440}}));
}

TEST(OverlayWindows, TheFirstFailureEndsTheBuildAndRecordsNothing) {
  for (WindowOp op : {WindowOp::kCreate, WindowOp::kSetPhysicalSize, WindowOp::kSetPhysicalPosition}) {
    AppFixture app;
    const std::vector<Monitor> monitors(3, Monitor{{0, 0}, {800, 600}, 1.0});
    // overlay-1 fails, so overlay-0 exists but overlay-2 is never made.
    app.fake.windows.fail_op(op, "overlay-1", "out of windows");
    auto built = build_overlay_windows(app.shell(), app.state, monitors);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().message, "out of windows");
    EXPECT_FALSE(app.fake.windows.window("overlay-2").has_value());
    // The monitor list is recorded only once every overlay is built.
    EXPECT_TRUE(app.state.overlay_monitors.get().empty());
  }
}

TEST(OverlayWindows, NoMonitorsNoOverlays) {
  AppFixture app;
  // A stale entry is placed first to show that an empty build clears it.
  app.state.overlay_monitors.set({{1, 2, 3, 4}});
  ASSERT_TRUE(build_overlay_windows(app.shell(), app.state, {}));
  EXPECT_TRUE(app.fake.windows.labels().empty());
  EXPECT_TRUE(app.state.overlay_monitors.get().empty());
}

TEST(OverlayWindows, ListedInByteOrderOfTheirLabels) {
  AppFixture app;
  ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
  ASSERT_TRUE(build_overlay_windows(app.shell(), app.state, std::vector<Monitor>(12, Monitor{{0, 0}, {10, 10}, 1.0})));
  ASSERT_TRUE(build_settings_window(app.shell()));
  const std::vector<std::string> expected = {"overlay-0", "overlay-1", "overlay-10", "overlay-11",
                                             "overlay-2", "overlay-3", "overlay-4",  "overlay-5",
                                             "overlay-6", "overlay-7", "overlay-8",  "overlay-9"};
  // Labels sort as bytes, so "overlay-10" and "overlay-11" come before "overlay-2". "main" and
  // "settings" are not overlays and are left out.
  EXPECT_EQ(overlay_windows(app.shell()), expected);

  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  // The first overlay in that order gets focus.
  EXPECT_EQ(app.fake.windows.focused(), "overlay-0");
  for (const auto& label : expected) EXPECT_TRUE(app.fake.windows.visible(label)) << label;

  app.fake.windows.fail_op(WindowOp::kHide, "overlay-1", "stuck");
  // Hiding carries on past a failure, so only overlay-1 stays visible.
  hide_overlay_windows(app.shell());
  for (const auto& label : expected) EXPECT_EQ(app.fake.windows.visible(label), label == "overlay-1") << label;
}

// ---- Beginning a region selection ---------------------------------------------

class RegionBegin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three overlays on the same 800x600 monitor. Windows 7 and 9 belong to other processes with
    // known executables; window 8 belongs to this process.
    ASSERT_TRUE(
        build_overlay_windows(app.shell(), app.state, std::vector<Monitor>(3, Monitor{{0, 0}, {800, 600}, 1.0})));
    auto& inspector = app.fake.window_inspector;
    inspector.add_window(7, {.title = "Quarterly report", .pid = 77});
    inspector.set_executable(77, std::string("/usr/lib/libreoffice/program/soffice.bin"));
    inspector.add_window(8, {.title = "velmora", .pid = testing::FakeWindowInspector::kDefaultOwnPid});
    inspector.add_window(9, {.title = "Terminal", .pid = 99});
    inspector.set_executable(99, std::string("/usr/bin/xterm"));
  }
  AppFixture app;
};

TEST_F(RegionBegin, RecordsTheWindowInFrontAndShowsEveryOverlay) {
  app.fake.window_inspector.set_front(7);
  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  // The context's app is the executable's file name with its folder and its ".bin" ending dropped;
  // its title is the window's title.
  EXPECT_EQ(app.state.region_context.get(), (WindowContext{"soffice", "Quarterly report"}));
  for (const char* label : {"overlay-0", "overlay-1", "overlay-2"}) EXPECT_TRUE(app.fake.windows.visible(label));
  EXPECT_EQ(app.fake.windows.focused(), "overlay-0");
}

TEST_F(RegionBegin, ASecondBeginReplacesTheContextAndTheOwnWindowGivesNone) {
  app.fake.window_inspector.set_front(7);
  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  app.fake.window_inspector.set_front(9);
  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  EXPECT_EQ(app.state.region_context.get(), (WindowContext{"xterm", "Terminal"}));
  app.fake.window_inspector.set_front(8);
  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  // When this process's own window is in front, the context is emptied rather than kept from the
  // previous begin.
  EXPECT_EQ(app.state.region_context.get(), WindowContext{});
}

TEST_F(RegionBegin, TheFirstOverlayThatWillNotShowEndsIt) {
  app.fake.window_inspector.set_front(7);
  app.fake.windows.fail_op(WindowOp::kShow, "overlay-1", "cannot map window");
  auto begun = begin_region_capture(app.shell(), app.state);
  ASSERT_FALSE(begun);
  EXPECT_EQ(begun.error().message, "cannot map window");
  // overlay-0 was shown before overlay-1 failed; overlay-2 was never shown and nothing got focus.
  EXPECT_TRUE(app.fake.windows.visible("overlay-0"));
  EXPECT_FALSE(app.fake.windows.visible("overlay-2"));
  EXPECT_EQ(app.fake.windows.focused(), std::nullopt);
  // The context is recorded before any overlay is shown, so it stays set after the failure.
  EXPECT_EQ(app.state.region_context.get(), (WindowContext{"soffice", "Quarterly report"}));
}

TEST(RegionBeginPictures, EachOverlayShowsThePictureOfItsMonitorTakenBeforeItIsShown) {
  AppFixture app;
  // Three overlays; the screen lists the monitors of the first two only.
  ASSERT_TRUE(build_overlay_windows(
      app.shell(), app.state,
      {Monitor{{0, 0}, {64, 48}, 1.0}, Monitor{{64, 0}, {40, 30}, 1.0}, Monitor{{104, 0}, {20, 20}, 1.0}}));
  // The screen lists its monitors in a different order from the overlays and leaves out the third.
  // The picture sizes show they are matched by rectangle, not by list position, so overlay-0 gets
  // the 64x48 picture.
  app.fake.screen.set_monitors({MonitorInfo{64, 0, 40, 30, false}, MonitorInfo{0, 0, 64, 48, true}});
  std::vector<bool> overlay_shown_at_capture;
  // At each capture, records whether any overlay was already visible.
  app.fake.screen.on_capture([&](const MonitorInfo&) {
    overlay_shown_at_capture.push_back(app.fake.windows.visible("overlay-0") || app.fake.windows.visible("overlay-1") ||
                                       app.fake.windows.visible("overlay-2"));
  });
  app.fake.windows.clear_calls();

  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));

  // Two captures, both taken while every overlay was still hidden, so no picture contains an
  // overlay.
  EXPECT_EQ(overlay_shown_at_capture, (std::vector<bool>{false, false}));
  const auto pictures = app.state.frozen_screens->get();
  ASSERT_EQ(pictures.size(), 3u);
  ASSERT_NE(pictures[0], nullptr);
  ASSERT_NE(pictures[1], nullptr);
  EXPECT_EQ(pictures[2], nullptr) << "its monitor is gone";
  EXPECT_EQ(*pictures[0], testing::FakeScreenCapture::pattern(64, 48, 2));
  EXPECT_EQ(*pictures[1], testing::FakeScreenCapture::pattern(40, 30, 1));
  for (size_t n = 0; n < 3; ++n) EXPECT_EQ(app.fake.windows.window(overlay_label(n))->backdrop, pictures[n]) << n;
  // Every backdrop is set before any overlay is shown; a missing picture is set as "none".
  EXPECT_EQ(app.fake.windows.calls(),
            (std::vector<std::string>{"set_backdrop overlay-0 64x48", "set_backdrop overlay-1 40x30",
                                      "set_backdrop overlay-2 none", "show overlay-0", "show overlay-1",
                                      "show overlay-2", "focus overlay-0"}));

  // A second start while the overlays are up takes no picture of them.
  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  // Still two captures: a second begin while the overlays are shown takes none and keeps the same
  // pictures.
  EXPECT_EQ(overlay_shown_at_capture.size(), 2u);
  EXPECT_EQ(app.state.frozen_screens->get(), pictures);

  // Ended without a region: the pictures are let go.
  hide_overlay_windows(app.shell());
  // Releasing after hiding empties frozen_screens and clears every backdrop.
  release_frozen_screens(app.shell(), app.state);
  EXPECT_TRUE(app.state.frozen_screens->get().empty());
  for (size_t n = 0; n < 3; ++n) EXPECT_EQ(app.fake.windows.window(overlay_label(n))->backdrop, nullptr) << n;
}

TEST(RegionBeginPictures, AnOverlayThatTakesNoPictureShowsTheLiveScreenAndIsReadFromIt) {
  AppFixture app;
  ASSERT_TRUE(
      build_overlay_windows(app.shell(), app.state, {Monitor{{0, 0}, {64, 48}, 1.0}, Monitor{{64, 0}, {40, 30}, 1.0}}));
  app.fake.screen.set_monitors({MonitorInfo{0, 0, 64, 48, true}, MonitorInfo{64, 0, 40, 30, false}});
  // Setting overlay-1's backdrop fails, so its picture is dropped to null; begin still succeeds
  // and shows that overlay.
  app.fake.windows.fail_op(WindowOp::kSetBackdrop, "overlay-1", "out of memory");
  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  const auto pictures = app.state.frozen_screens->get();
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_NE(pictures[0], nullptr);
  EXPECT_EQ(pictures[1], nullptr);
  EXPECT_TRUE(app.fake.windows.visible("overlay-1"));
}

TEST(RegionBeginWithoutOverlays, RecordsTheContextAndSucceeds) {
  AppFixture app;
  app.fake.window_inspector.add_window(9, {.title = "Terminal", .pid = 99});
  app.fake.window_inspector.set_executable(99, std::string("/usr/bin/xterm"));
  app.fake.window_inspector.set_front(9);
  ASSERT_TRUE(begin_region_capture(app.shell(), app.state));
  EXPECT_EQ(app.state.region_context.get(), (WindowContext{"xterm", "Terminal"}));
  // With no overlays built, begin makes no window call and still succeeds.
  EXPECT_TRUE(app.fake.windows.calls().empty());
}

// ---- Tray ------------------------------------------------------------------

TEST(Tray, ShowsTheIconWithItsMenu) {
  AppFixture app;
  ASSERT_TRUE(build_tray(app.shell(), app.state, small_icon()));
  // The icon is registered under the id "velmora-tray".
  auto spec = app.fake.tray.icon("velmora-tray");
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->tooltip, "velmora — 撮ったスクショが後から必ず見つかる");
  // A left click does not open the menu; it arrives as an icon event, which the last test covers.
  EXPECT_FALSE(spec->menu_on_left_click);
  EXPECT_EQ(spec->icon_width, 2u);
  EXPECT_EQ(spec->icon_rgba, small_icon().rgba);
  // Only the region item has an accelerator; every other entry has none.
  const std::vector<TrayMenuEntry> expected = {
      TrayMenuItem{"region", "範囲キャプチャ", "CmdOrCtrl+Shift+2"},
      TrayMenuItem{"full", "全画面キャプチャ", std::nullopt},
      TrayMenuItem{"library", "ライブラリを開く", std::nullopt},
      TrayMenuItem{"settings", "設定…", std::nullopt},
      TrayMenuSeparator{},
      TrayMenuItem{"quit", "終了", std::nullopt},
  };
  EXPECT_EQ(spec->menu, expected);
}

TEST(Tray, TheRegionItemShowsTheDefaultWhateverHotkeyIsConfigured) {
  AppFixture app;
  ASSERT_TRUE(set_setting(app.lib.db(), "region_hotkey", "Alt+F9"));
  ASSERT_TRUE(build_tray(app.shell(), app.state, small_icon()));
  const auto spec = app.fake.tray.icon("velmora-tray");
  ASSERT_TRUE(spec);
  // The region item is the first menu entry. Its accelerator stays the default even though
  // region_hotkey is set to "Alt+F9".
  const auto region = std::get<TrayMenuItem>(spec->menu.front());
  EXPECT_EQ(region.accelerator, "CmdOrCtrl+Shift+2");
}

TEST(Tray, TheShellsRefusalIsReturned) {
  AppFixture app;
  app.fake.tray.fail_create("no notification area");
  auto built = build_tray(app.shell(), app.state, small_icon());
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error().message, "no notification area");
}

TEST(TrayDeathTest, AMissingIconIsAnInternalFault) {
  // The threadsafe style runs the death statement in a newly started copy of the test binary,
  // which suits a process that has threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Given no icon, build_tray must end the process with this message rather than return an error.
  EXPECT_DEATH(
      {
        AppFixture app;
        (void)build_tray(app.shell(), app.state, std::nullopt);
      },
      "既定ウィンドウアイコンがありません");
}

class TrayActions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Main starts hidden, with one overlay and the tray built. The call log is then cleared so
    // each test sees only what its menu choice does.
    ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
    ASSERT_TRUE(app.fake.windows.hide("main"));
    ASSERT_TRUE(build_overlay_windows(app.shell(), app.state, {Monitor{{0, 0}, {64, 48}, 1.0}}));
    ASSERT_TRUE(build_tray(app.shell(), app.state, small_icon()));
    app.fake.windows.clear_calls();
  }
  bool choose(std::string_view id) { return app.fake.tray.choose("velmora-tray", id); }
  AppFixture app;
};

TEST_F(TrayActions, LibraryShowsTheLibraryWindow) {
  ASSERT_TRUE(choose("library"));
  EXPECT_TRUE(app.fake.windows.visible("main"));
  EXPECT_EQ(app.fake.windows.focused(), "main");
}

TEST_F(TrayActions, QuitExitsWithCodeZero) {
  ASSERT_TRUE(choose("quit"));
  EXPECT_EQ(app.fake.process.exit_codes(), std::vector<int>{0});
}

TEST_F(TrayActions, SettingsOpensTheSettingsWindowAndDropsItsError) {
  ASSERT_TRUE(choose("settings"));
  EXPECT_TRUE(app.fake.windows.visible("settings"));
  ASSERT_TRUE(app.fake.windows.hide("settings"));
  // Show is made to fail for the second choice; the error is dropped and nothing is written to
  // stderr.
  app.fake.windows.fail_op(WindowOp::kShow, "settings", "no");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(choose("settings"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TrayActions, RegionBeginsARegionSelectionAndDropsItsError) {
  ASSERT_TRUE(choose("region"));
  EXPECT_TRUE(app.fake.windows.visible("overlay-0"));
  EXPECT_EQ(app.state.region_context.get(), WindowContext{});  // nothing in front
  ASSERT_TRUE(app.fake.windows.hide("overlay-0"));
  // The same path for region: overlay-0 refuses to show and nothing reaches stderr.
  app.fake.windows.fail_op(WindowOp::kShow, "overlay-0", "no");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(choose("region"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TrayActions, FullCapturesThePrimaryMonitor) {
  app.fake.screen.set_monitors({MonitorInfo{0, 0, 32, 24, true}});
  ASSERT_TRUE(choose("full"));
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures WHERE width = 32 AND height = 24"), 1);
  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 1u);
}

TEST_F(TrayActions, AFailedFullCaptureWritesOneLine) {
  ::testing::internal::CaptureStderr();
  // This fixture sets no screen monitor, so the capture fails. The failure is reported as one
  // stderr line and no row is stored.
  ASSERT_TRUE(choose("full"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "全画面キャプチャ失敗: モニタが見つかりません\n");
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 0);
}

TEST_F(TrayActions, AnUnknownItemDoesNothing) {
  // An id that no menu item has goes straight to on_tray_menu_event; it must make no window call
  // and no exit.
  on_tray_menu_event(app.shell(), app.state, "bogus");
  EXPECT_TRUE(app.fake.windows.calls().empty());
  EXPECT_TRUE(app.fake.process.exit_codes().empty());
}

TEST_F(TrayActions, OnlyALeftClickReleasedShowsTheLibraryWindow) {
  using Kind = TrayIconEvent::Kind;
  struct Case {
    TrayIconEvent event;
    bool shows;
  } cases[] = {
      {{Kind::kClick, MouseButton::kLeft, ButtonState::kUp}, true},
      {{Kind::kClick, MouseButton::kLeft, ButtonState::kDown}, false},
      {{Kind::kClick, MouseButton::kRight, ButtonState::kUp}, false},
      {{Kind::kClick, MouseButton::kMiddle, ButtonState::kUp}, false},
      {{Kind::kDoubleClick, MouseButton::kLeft, ButtonState::kUp}, false},
      {{Kind::kEnter, MouseButton::kLeft, ButtonState::kUp}, false},
      {{Kind::kMove, MouseButton::kLeft, ButtonState::kUp}, false},
      {{Kind::kLeave, MouseButton::kLeft, ButtonState::kUp}, false},
  };
  // Each case first hides and minimises main so that a show can be seen. Only a released left
  // click shows main and undoes the minimise.
  for (const auto& c : cases) {
    ASSERT_TRUE(app.fake.windows.hide("main"));
    app.fake.windows.minimize("main");
    ASSERT_TRUE(app.fake.tray.icon_event("velmora-tray", c.event));
    EXPECT_EQ(app.fake.windows.visible("main"), c.shows) << static_cast<int>(c.event.kind);
    if (c.shows) {
      EXPECT_FALSE(app.fake.windows.window("main")->minimized);
    }
  }
}

}  // namespace
}  // namespace velmora

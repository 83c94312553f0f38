/*
 * Covers the saved place of the library window. clamp_window_place pulls a stored box onto a
 * current monitor, serialize/parse_window_place write and strictly read the JSON text, and
 * store/load_window_place keep it in the config folder. config_folder picks that folder from the
 * environment. The last two tests drive the fake shell's main window to check that closing it, or
 * remember_main_window_place, writes where it is, keeping a maximised window's normal box apart.
 */
#include "desktop/window_place.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/main_window.h"
#include "desktop/windows_tray.h"
#include "support/app_fixture.h"
#include "support/file_modes.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::kFakeMaximizedSize;
using testing::mode_of;
using testing::read_text_file;
using testing::TempDir;
using testing::write_text_file;

// A 1920x1080 monitor at the origin and a 1280x1024 one to its right, both at scale 1.
const std::vector<Monitor> kTwoMonitors = {
    Monitor{{0, 0}, {1920, 1080}, 1.0},
    Monitor{{1920, 0}, {1280, 1024}, 1.0},
};
// The same least size as main_window_spec's min_size.
constexpr PhysicalSize kLeast{720, 480};

WindowPlace place(int32_t x, int32_t y, uint32_t w, uint32_t h, bool maximized = false) {
  return WindowPlace{{x, y}, {w, h}, maximized};
}

TEST(WindowPlace, IsPulledInsideTheMonitorItLiesOnMost) {
  struct Case {
    const char* name;
    WindowPlace stored;
    std::optional<WindowPlace> placed;
  } cases[] = {
      {"inside", place(100, 50, 1250, 810), place(100, 50, 1250, 810)},
      {"mostly on the second", place(1800, 100, 1000, 700), place(1920, 100, 1000, 700)},
      {"hanging off the bottom right", place(1700, 900, 1100, 760), place(1920, 264, 1100, 760)},
      {"a monitor since unplugged", place(5000, 3000, 1100, 760), place(820, 320, 1100, 760)},
      {"larger than the monitor", place(-50, -50, 4000, 3000), place(0, 0, 1920, 1080)},
      {"smaller than the least size", place(10, 10, 200, 100), place(10, 10, 720, 480)},
  };
  // The monitor with the larger overlap wins. "hanging off the bottom right" overlaps the first
  // monitor by 120x180 and the second by 880x124, so it moves onto the second: x goes to its left
  // edge, 1920, and y to 1024 − 760 = 264. A box on no monitor lands on the first: 1920 − 1100 =
  // 820 and 1080 − 760 = 320.
  for (const auto& c : cases) EXPECT_EQ(clamp_window_place(c.stored, kTwoMonitors, kLeast), c.placed) << c.name;
  // With no monitors there is nothing to clamp to, so there is no place at all.
  EXPECT_EQ(clamp_window_place(place(0, 0, 800, 600), {}, kLeast), std::nullopt);
  // A maximised window's normal place is pulled in on its own, not to the
  // monitor of the maximised box.
  WindowPlace maximized = place(1920, 0, 1280, 1024, true);
  // This normal box lies off every monitor, so it goes to the first: 1920 − 900 = 1020 and 1080 −
  // 600 = 480. The maximised box on the second monitor stays as it is.
  maximized.normal = WindowBox{{4000, 2000}, {900, 600}};
  WindowPlace pulled = maximized;
  pulled.normal = WindowBox{{1020, 480}, {900, 600}};
  EXPECT_EQ(clamp_window_place(maximized, kTwoMonitors, kLeast), pulled);
  // A monitor smaller than the least size: the window fits the monitor.
  EXPECT_EQ(clamp_window_place(place(0, 0, 800, 600), {Monitor{{0, 0}, {640, 400}, 1.0}}, kLeast),
            place(0, 0, 640, 400));
}

TEST(WindowPlace, TheFileReadsBackAndAnythingElseIsNoPlace) {
  WindowPlace kept = place(-1280, 24, 1250, 810, true);
  // A round trip keeps negative coordinates and the maximized flag; the second round trip also
  // keeps a normal box.
  EXPECT_EQ(parse_window_place(serialize_window_place(kept)).value(), kept);
  kept.normal = WindowBox{{-1200, 60}, {1000, 700}};
  EXPECT_EQ(parse_window_place(serialize_window_place(kept)).value(), kept);
  // As earlier versions wrote it: no normal place, or not even "maximized".
  EXPECT_EQ(parse_window_place(R"({"x":5,"y":6,"width":700,"height":500})").value(), place(5, 6, 700, 500));
  // Rejected: non-objects, missing keys, zero or too-large sizes, and an x that is a string, a
  // fraction or written as 1e9. Also rejected: a non-boolean maximized, a repeated key, and a
  // normal box that is not a full valid object or is given while maximized is false.
  for (const char* text :
       {"", "[]", "{}", R"({"x":0,"y":0,"width":0,"height":10})", R"({"x":0,"y":0,"width":10,"height":70000})",
        R"({"x":1e9,"y":0,"width":10,"height":10})", R"({"x":"0","y":0,"width":10,"height":10})",
        R"({"x":0.5,"y":0,"width":10,"height":10})", R"({"x":0,"y":0,"width":10,"height":10,"maximized":1})",
        R"({"x":0,"x":1,"y":0,"width":10,"height":10})",
        R"({"x":0,"y":0,"width":10,"height":10,"maximized":true,"normal":[]})",
        R"({"x":0,"y":0,"width":10,"height":10,"maximized":true,"normal":{"x":0,"y":0,"width":0,"height":10}})",
        R"({"x":0,"y":0,"width":10,"height":10,"maximized":true,"normal":{"x":0,"y":0,"width":10}})",
        R"({"x":0,"y":0,"width":10,"height":10,"maximized":false,"normal":{"x":0,"y":0,"width":10,"height":10}})"}) {
    EXPECT_FALSE(parse_window_place(text)) << text;
  }
}

TEST(WindowPlace, LoadingClampsAndAMissingOrBrokenFileGivesNothing) {
  TempDir dir;
  // A missing folder or file gives nullopt rather than an error.
  EXPECT_EQ(load_window_place(dir.file("none"), kTwoMonitors, kLeast), std::nullopt);
  ASSERT_TRUE(store_window_place(dir.file("config"), place(5000, 3000, 1100, 760)));
  // The store creates the folder with mode 0700 and writes window-place.json with mode 0600.
  EXPECT_EQ(mode_of(dir.file("config")), 0700u);
  EXPECT_EQ(mode_of(dir.file("config/window-place.json")), 0600u);
  // Loading clamps what it reads: the stored (5000,3000) comes back as (820,320), as in the first
  // test.
  EXPECT_EQ(load_window_place(dir.file("config"), kTwoMonitors, kLeast), place(820, 320, 1100, 760));
  // A broken file also gives nullopt.
  write_text_file(dir.file("config/window-place.json"), std::string(8192, ' ') + "{}");
  EXPECT_EQ(load_window_place(dir.file("config"), kTwoMonitors, kLeast), std::nullopt);
}

TEST(WindowPlace, TheConfigFolderFollowsXdgAndHome) {
  // Builds a lookup function over a fixed map, so config_folder reads no real environment.
  const auto reader = [](std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  };
  EXPECT_EQ(config_folder(reader({{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/home/u"}})), "/x/cfg/com.velmora.app");
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME/.config; with neither variable set
  // there is no folder.
  EXPECT_EQ(config_folder(reader({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/home/u"}})),
            "/home/u/.config/com.velmora.app");
  EXPECT_EQ(config_folder(reader({})), std::nullopt);
}

TEST(WindowPlace, ClosingTheLibraryWindowKeepsWhereItIs) {
  AppFixture app;
  TempDir dir;
  app.state.config_dir = dir.file("cfg");
  ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
  ASSERT_TRUE(app.fake.windows.set_physical_size("main", {1250, 810}));
  ASSERT_TRUE(app.fake.windows.set_physical_position("main", {300, 140}));
  attach_main_window_handler(app.shell(), app.state);
  (void)app.fake.windows.request_close("main");
  EXPECT_EQ(parse_window_place(read_text_file(dir.file("cfg/window-place.json"))).value(), place(300, 140, 1250, 810));
  // Hidden in the tray, it has no place to keep: the last one stays.
  ASSERT_TRUE(app.fake.windows.hide("main"));
  // Remembering a hidden window still returns true but leaves the file as it was written before.
  EXPECT_TRUE(remember_main_window_place(app.shell(), dir.file("cfg")));
  EXPECT_EQ(parse_window_place(read_text_file(dir.file("cfg/window-place.json"))).value(), place(300, 140, 1250, 810));
}

TEST(WindowPlace, AMaximisedWindowKeepsItsNormalPlaceApart) {
  AppFixture app;
  TempDir dir;
  ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
  ASSERT_TRUE(app.fake.windows.set_physical_size("main", {1250, 810}));
  ASSERT_TRUE(app.fake.windows.set_physical_position("main", {300, 140}));
  ASSERT_TRUE(app.fake.windows.maximize("main"));
  ASSERT_TRUE(remember_main_window_place(app.shell(), dir.file("cfg")));
  // The maximised place is the fake's maximised size at the origin, with the box from before
  // maximising kept as normal. After unmaximize, the normal box is dropped.
  WindowPlace expected{{0, 0}, kFakeMaximizedSize, true};
  expected.normal = WindowBox{{300, 140}, {1250, 810}};
  EXPECT_EQ(parse_window_place(read_text_file(dir.file("cfg/window-place.json"))).value(), expected);
  ASSERT_TRUE(app.fake.windows.unmaximize("main"));
  ASSERT_TRUE(remember_main_window_place(app.shell(), dir.file("cfg")));
  EXPECT_EQ(parse_window_place(read_text_file(dir.file("cfg/window-place.json"))).value(), place(300, 140, 1250, 810));
}

}  // namespace
}  // namespace velmora

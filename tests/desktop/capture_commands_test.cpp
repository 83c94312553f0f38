/*
 * Tests the capture commands that register_capture_commands adds: full-screen, delayed, window and
 * region capture, and opening the language settings. The fixture passes CaptureCommandOptions
 * whose sleep records each pause instead of waiting. Its start_delayed records the clamped seconds
 * and, only when run_delayed is set, starts the real delayed capture on a thread that the test or
 * TearDown joins. SetUp gives the fake screen a primary 64x48 monitor at the origin and a 40x30
 * one at x 64, and gives the inspector an editor window owned by kEditorPid whose executable is
 * /usr/bin/gedit. Tests then check answer rows, the fake window call log, broadcasts and the
 * number of stored captures.
 */
#include "desktop/commands/capture_commands.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command_harness.h"
#include "desktop/region_capture.h"
#include "desktop/windows_tray.h"
#include "intake/image_decode.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::FakeInspectedWindow;
using testing::FakeScreenCapture;
using testing::missing_key;
using testing::TempDir;
using testing::WindowOp;

// These link the editor window to its process, and the process to its executable, in SetUp.
constexpr WindowId kEditor = 7;
constexpr uint32_t kEditorPid = 77;

// Pauses that pass at once and are written down.
struct RecordedSleeps {
  // Guards pauses, because a delayed capture calls the sleep from its own thread.
  std::mutex mu;
  std::vector<std::chrono::milliseconds> pauses;
  // The returned function captures this, so the recorder must outlive every thread that calls it.
  SleepFunction function() {
    return [this](std::chrono::milliseconds d) {
      std::lock_guard<std::mutex> lock(mu);
      pauses.push_back(d);
    };
  }
};

class CaptureCommands : public ::testing::Test {
 protected:
  // The registration lambda captures this and uses sleeps, started, run_delayed and threads. They
  // are declared before h, so they are built first even if h runs the lambda while it is being
  // constructed.
  CaptureCommands()
      : h(std::function<void(CommandTable&)>([this](CommandTable& t) {
          CaptureCommandOptions options;
          options.sleep = sleeps.function();
          // Stands in for scheduling: records the seconds it was given and starts the real delayed
          // capture only if the test asked for it.
          options.start_delayed = [this](const ShellServices& app, const AppState& state, uint32_t seconds) {
            started.push_back(seconds);
            if (run_delayed)
              threads.push_back(
                  start_delayed_capture(app, state, *app.screen, *app.window_inspector, seconds, sleeps.function()));
          };
          register_capture_commands(t, std::move(options));
        })) {}

  void SetUp() override {
    h.app.fake.screen.set_monitors({MonitorInfo{0, 0, 64, 48, true}, MonitorInfo{64, 0, 40, 30, false}});
    auto& inspector = h.app.fake.window_inspector;
    FakeInspectedWindow editor;
    editor.title = "notes.txt";
    editor.pid = kEditorPid;
    editor.frame = WindowBounds{10, 5, 30, 25};
    inspector.add_window(kEditor, editor);
    // The answers expect app_name "gedit" for this window, taken from this executable path.
    inspector.set_executable(kEditorPid, std::string("/usr/bin/gedit"));
  }
  void TearDown() override {
    // A std::thread still joinable when destroyed calls std::terminate, so every started capture
    // is joined here.
    for (auto& t : threads) t.join();
  }

  void make_main_window(bool visible) {
    ASSERT_TRUE(h.app.fake.windows.create(main_window_spec()));
    if (!visible) {
      ASSERT_TRUE(h.app.fake.windows.hide("main"));
    }
    // Clearing the call log leaves only the calls made by the command under test.
    h.app.fake.windows.clear_calls();
  }
  int64_t captures() { return h.app.lib.scalar("SELECT COUNT(*) FROM captures"); }

  RecordedSleeps sleeps;
  std::vector<uint32_t> started;
  bool run_delayed = false;
  std::vector<std::thread> threads;
  CommandHarness h;
};

// ---- capture_fullscreen -------------------------------------------------------

TEST_F(CaptureCommands, FullscreenStoresThePrimaryMonitorWithTheWindowInFront) {
  // The row carries the primary monitor's 64x48 size and the front window's app and title, and its
  // id is broadcast once as captured.
  h.app.fake.window_inspector.set_front(kEditor);
  const Json row = h.ok("capture_fullscreen");
  EXPECT_EQ(row.at("width"), 64);
  EXPECT_EQ(row.at("height"), 48);
  EXPECT_EQ(row.at("app_name"), "gedit");
  EXPECT_EQ(row.at("window_title"), "notes.txt");
  EXPECT_EQ(h.app.fake.broadcaster.payloads("velmora://captured"), std::vector<Json>{row.at("id")});
}

TEST_F(CaptureCommands, FullscreenAnswersTheCaptureErrors) {
  h.app.fake.screen.set_monitors({});
  EXPECT_EQ(h.error("capture_fullscreen"), "モニタが見つかりません");
  // A monitor enumeration failure appends the underlying message to the error text.
  h.app.fake.screen.fail_monitors("no display");
  EXPECT_EQ(h.error("capture_fullscreen"), "モニタ列挙に失敗: no display");
  h.app.fake.screen.heal();
  h.app.fake.screen.set_monitors({MonitorInfo{0, 0, 8, 8, true}});
  // "GEdit" still excludes the gedit executable, so the app match ignores case, and no row is
  // stored.
  ASSERT_TRUE(set_setting(h.app.lib.db(), "excluded_apps", "GEdit"));
  h.app.fake.window_inspector.set_front(kEditor);
  EXPECT_EQ(h.error("capture_fullscreen"), "除外アプリのため保存しませんでした");
  EXPECT_EQ(captures(), 0);
}

// ---- capture_fullscreen_delayed ---------------------------------------------------

TEST_F(CaptureCommands, DelayedAnswersAtOnceWithTheDelayClamped) {
  struct Case {
    const char* seconds;
    uint32_t delay;
  } cases[] = {{"0", 1}, {"1", 1}, {"5", 5}, {"30", 30}, {"31", 30}, {"1000", 30}, {"4294967295", 30}};
  for (const auto& c : cases) {
    started.clear();
    EXPECT_EQ(h.ok("capture_fullscreen_delayed", std::string(R"({"seconds":)") + c.seconds + "}"), Json(nullptr));
    EXPECT_EQ(started, std::vector<uint32_t>{c.delay}) << c.seconds;
  }
  EXPECT_EQ(captures(), 0) << "nothing is captured before the delay";
}

// Values below 0 or above 4294967295 are refused as u32, as are strings and null, and
// start_delayed is never called.
TEST_F(CaptureCommands, DelayedRefusesSecondsOutsideTheUnsigned32BitRange) {
  const std::string prefix = "invalid args `seconds` for command `capture_fullscreen_delayed`: ";
  struct Case {
    const char* payload;
    std::string error;
  } cases[] = {
      {"{}", missing_key("capture_fullscreen_delayed", "seconds")},
      {R"({"seconds":-1})", prefix + "invalid value: integer `-1`, expected u32"},
      {R"({"seconds":4294967296})", prefix + "invalid value: integer `4294967296`, expected u32"},
      {R"({"seconds":"5"})", prefix + "invalid type: string \"5\", expected u32"},
      {R"({"seconds":null})", prefix + "invalid type: null, expected u32"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error("capture_fullscreen_delayed", c.payload), c.error) << c.payload;
  EXPECT_TRUE(started.empty());
}

TEST_F(CaptureCommands, DelayedCapturesAfterItsPauseOnAThreadOfItsOwn) {
  run_delayed = true;
  // Zero seconds is clamped to one, so the thread records one pause of one second before
  // capturing.
  EXPECT_EQ(h.ok("capture_fullscreen_delayed", R"({"seconds":0})"), Json(nullptr));
  ASSERT_TRUE(h.app.fake.broadcaster.wait_for("velmora://captured"));
  // Joining before reading pauses ensures the thread has finished writing it.
  for (auto& t : threads) t.join();
  threads.clear();
  EXPECT_EQ(sleeps.pauses, std::vector<std::chrono::milliseconds>{std::chrono::seconds(1)});
  EXPECT_EQ(captures(), 1);
}

// The command has already answered null, so the thread's failure reaches only stderr, prefixed to
// the capture error text.
TEST_F(CaptureCommands, AFailedDelayedCaptureIsOnlyLogged) {
  run_delayed = true;
  h.app.fake.screen.set_monitors({});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(h.ok("capture_fullscreen_delayed", R"({"seconds":3})"), Json(nullptr));
  for (auto& t : threads) t.join();
  threads.clear();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "遅延キャプチャ失敗: モニタが見つかりません\n");
}

TEST_F(CaptureCommands, DelayedCaptureReadyLetsTheWaitingShotGoOnceTheWindowsHavePainted) {
  // A ticket announced on shot_clearance is held: a zero-length wait reports it not released.
  const uint64_t ticket = h.app.state.shot_clearance->announce();
  EXPECT_FALSE(h.app.state.shot_clearance->wait(ticket, std::chrono::milliseconds(0)));
  h.app.fake.windows.clear_calls();
  // The shot is still held while the windows paint.
  std::optional<bool> gone_while_painting;
  h.app.fake.windows.while_painting(
      [&] { gone_while_painting = h.app.state.shot_clearance->wait(ticket, std::chrono::milliseconds(0)); });
  // The command waits for the windows to paint, with kCountdownPaintLimit as the bound, before
  // releasing the ticket; the hook shows the ticket is still held during that wait.
  EXPECT_EQ(h.ok("delayed_capture_ready", R"({"ticket":)" + std::to_string(ticket) + "}"), Json(nullptr));
  EXPECT_EQ(gone_while_painting, std::optional<bool>(false));
  EXPECT_TRUE(h.app.state.shot_clearance->wait(ticket, std::chrono::milliseconds(0)));
  EXPECT_EQ(h.app.fake.windows.calls(),
            std::vector<std::string>{"wait_until_painted " + std::to_string(kCountdownPaintLimit.count())});
  // Without a ticket the command answers the missing-key error.
  EXPECT_EQ(h.error("delayed_capture_ready", "{}"), missing_key("delayed_capture_ready", "ticket"));
}

TEST(DelayedCaptureSeconds, ClampsToOneToThirty) {
  EXPECT_EQ(delayed_capture_seconds(0), 1u);
  EXPECT_EQ(delayed_capture_seconds(29), 29u);
  EXPECT_EQ(delayed_capture_seconds(30), 30u);
  EXPECT_EQ(delayed_capture_seconds(UINT32_MAX), 30u);
}

// ---- capture_window ----------------------------------------------------------------

TEST_F(CaptureCommands, WindowCapturesTheWindowThatCameToTheFront) {
  make_main_window(true);
  // The program's own window first, then the editor stays in front.
  h.app.fake.window_inspector.add_window(
      8, FakeInspectedWindow{.title = "velmora", .pid = testing::FakeWindowInspector::kDefaultOwnPid});
  // The inspector reports the program's own window first and then the editor, so the capture must
  // skip past its own window to reach the editor.
  h.app.fake.window_inspector.script_front({8, kEditor, kEditor});
  const Json row = h.ok("capture_window");
  EXPECT_EQ(row.at("width"), 20);
  EXPECT_EQ(row.at("height"), 20);
  EXPECT_EQ(row.at("app_name"), "gedit");
  EXPECT_EQ(row.at("window_title"), "notes.txt");
  // The visible library window is hidden during the grab, then shown and focused again.
  EXPECT_EQ(h.app.fake.windows.calls(), (std::vector<std::string>{"hide main", "show main", "focus main"}));
  EXPECT_EQ(h.app.fake.windows.focused(), "main");
  EXPECT_EQ(h.app.fake.screen.captured().size(), 1u);
}

TEST_F(CaptureCommands, WindowWithoutATargetAnswersAndBringsTheLibraryBack) {
  make_main_window(true);
  // No front window: the command polls kTargetWindowPolls times with one recorded pause each, then
  // answers an error.
  h.app.fake.window_inspector.set_front(kNoWindow);
  EXPECT_EQ(h.error("capture_window"), "対象ウィンドウが見つかりませんでした");
  EXPECT_TRUE(h.app.fake.windows.visible("main"));
  EXPECT_EQ(h.app.fake.windows.focused(), "main");
  EXPECT_EQ(sleeps.pauses.size(), static_cast<size_t>(kTargetWindowPolls));
  EXPECT_EQ(captures(), 0);
}

TEST_F(CaptureCommands, WindowLeavesAHiddenLibraryHidden) {
  make_main_window(false);
  h.app.fake.window_inspector.set_front(kEditor);
  EXPECT_TRUE(h.ok("capture_window").is_object());
  EXPECT_FALSE(h.app.fake.windows.visible("main"));
  // A library window that was hidden is only hidden again, never shown.
  EXPECT_EQ(h.app.fake.windows.calls(), std::vector<std::string>{"hide main"});
}

TEST_F(CaptureCommands, WindowGrabFailuresAreAnsweredWithTheLibraryBack) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string error;
  } cases[] = {
      {"no monitors", [&] { h.app.fake.screen.set_monitors({}); }, "モニタが見つかりません"},
      {"capture fails", [&] { h.app.fake.screen.fail_capture("XGetImage failed"); },
       "キャプチャに失敗: XGetImage failed"},
      {"excluded", [&] { ASSERT_TRUE(set_setting(h.app.lib.db(), "excluded_apps", "gedit")); },
       "除外アプリのため保存しませんでした"},
  };
  make_main_window(true);
  h.app.fake.window_inspector.set_front(kEditor);
  for (const auto& c : cases) {
    // The screen is reset each round because an earlier case may have broken it; the excluded-app
    // setting is set last, so it affects no other case.
    h.app.fake.screen.heal();
    h.app.fake.screen.set_monitors({MonitorInfo{0, 0, 64, 48, true}});
    c.arrange();
    EXPECT_EQ(h.error("capture_window"), c.error) << c.name;
    // Whatever the failure, the library window is visible again.
    EXPECT_TRUE(h.app.fake.windows.visible("main")) << c.name;
  }
  EXPECT_EQ(captures(), 0);
}

TEST_F(CaptureCommands, WindowWorksWithoutALibraryWindow) {
  h.app.fake.window_inspector.set_front(kEditor);
  EXPECT_TRUE(h.ok("capture_window").is_object());
  // With no library window the capture still works and makes no window calls.
  EXPECT_TRUE(h.app.fake.windows.calls().empty());
}

// ---- Region selection ---------------------------------------------------------------

class RegionCommands : public CaptureCommands {
 protected:
  void SetUp() override {
    CaptureCommands::SetUp();
    // Builds one overlay window per monitor, named overlay-0 and overlay-1, to match the fake
    // screen's monitors.
    ASSERT_TRUE(build_overlay_windows(h.app.shell(), h.app.state,
                                      {Monitor{{0, 0}, {64, 48}, 1.0}, Monitor{{64, 0}, {40, 30}, 1.0}}));
    h.app.fake.window_inspector.set_front(kEditor);
  }
  // h_ avoids shadowing the fixture's harness member h.
  std::string region(uint64_t monitor, int x, int y, int w, int h_) {
    return Json{{"monitor", monitor}, {"x", x}, {"y", y}, {"w", w}, {"h", h_}}.dump();
  }
};

TEST_F(RegionCommands, BeginShowsTheOverlaysAndCaptureStoresTheRegionOfTheirPicture) {
  EXPECT_EQ(h.ok("begin_region_capture"), Json(nullptr));
  EXPECT_TRUE(h.app.fake.windows.visible("overlay-0"));
  EXPECT_TRUE(h.app.fake.windows.visible("overlay-1"));
  EXPECT_EQ(h.app.fake.windows.focused(), "overlay-0");
  // Beginning a selection grabs every monitor once, so the region is later cut from those frozen
  // pictures.
  ASSERT_EQ(h.app.fake.screen.captured().size(), 2u) << "each monitor, as the selection began";
  // What monitor 1 shows from now on is not what its overlay showed.
  h.app.fake.screen.set_image(1, testing::FakeScreenCapture::pattern(40, 30, 77));

  h.app.fake.window_inspector.set_front(kNoWindow);  // the overlay has the focus now
  // The region is 20x50 at 10,5 on a 40x30 monitor: the width fits and the height is cut to 30 - 5
  // = 25.
  const Json row = h.ok("capture_region", region(1, 10, 5, 20, 50));
  EXPECT_EQ(row.at("width"), 20);
  EXPECT_EQ(row.at("height"), 25) << "cut to the monitor";
  EXPECT_EQ(row.at("app_name"), "gedit") << "the context recorded when the selection began";
  EXPECT_FALSE(h.app.fake.windows.visible("overlay-0"));
  EXPECT_FALSE(h.app.fake.windows.visible("overlay-1"));
  // No pause and no third grab: the stored pixels come from the picture taken at begin, not the
  // changed live image.
  EXPECT_TRUE(sleeps.pauses.empty()) << "the picture needs no wait for the overlays to leave the screen";
  EXPECT_EQ(h.app.fake.screen.captured().size(), 2u);
  auto stored = decode_image_file(row.at("abs_path").get<std::string>());
  ASSERT_TRUE(stored) << stored.error().message;
  const auto first = testing::FakeScreenCapture::pattern_pixel(10, 5, 2);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), stored->pixels.begin())) << "monitor 1 as it was";
}

TEST_F(RegionCommands, ARegionAfterACancelReadsTheLiveScreen) {
  ASSERT_TRUE(h.ok("begin_region_capture").is_null());
  ASSERT_TRUE(h.ok("cancel_region_capture").is_null());
  // Cancelling empties the frozen pictures, so the next region grab must read the live screen.
  EXPECT_TRUE(h.app.state.frozen_screens->get().empty());
  const Json row = h.ok("capture_region", region(1, 10, 5, 20, 50));
  EXPECT_EQ(row.at("height"), 25);
  // Without frozen pictures the command pauses for kOverlayHidePause, then grabs monitor 1 at x 64
  // as a third capture.
  EXPECT_EQ(sleeps.pauses, std::vector<std::chrono::milliseconds>{kOverlayHidePause});
  ASSERT_EQ(h.app.fake.screen.captured().size(), 3u);
  EXPECT_EQ(h.app.fake.screen.captured()[2].x, 64);
}

TEST_F(RegionCommands, CaptureAnswersTheRegionErrors) {
  struct Case {
    std::string payload;
    std::string error;
  } cases[] = {
      {region(5, 0, 0, 10, 10), "モニタが見つかりません: 5"},
      {region(0, 0, 0, 0, 10), "範囲が空です"},
      {region(0, 64, 0, 10, 10), "範囲がモニタ外です"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error("capture_region", c.payload), c.error) << c.payload;
  EXPECT_EQ(captures(), 0);
}

TEST_F(RegionCommands, CaptureReadsItsArgumentsInOrder) {
  const std::string prefix = "invalid args `";
  struct Case {
    const char* payload;
    std::string error;
  } cases[] = {
      {R"({"x":1,"y":1,"w":1,"h":1})", missing_key("capture_region", "monitor")},
      {R"({"monitor":-1,"x":"bad"})",
       "invalid args `monitor` for command `capture_region`: invalid value: integer `-1`, expected u64"},
      {R"({"monitor":0,"x":2147483648,"y":0,"w":1,"h":1})",
       "invalid args `x` for command `capture_region`: invalid value: integer `2147483648`, expected i32"},
      {R"({"monitor":0,"x":0,"y":0.5,"w":1,"h":1})",
       "invalid args `y` for command `capture_region`: invalid type: floating point `0.5`, expected i32"},
      {R"({"monitor":0,"x":0,"y":0,"h":1})", missing_key("capture_region", "w")},
      {R"({"monitor":0,"x":0,"y":0,"w":1,"h":null})",
       "invalid args `h` for command `capture_region`: invalid type: null, expected i32"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error("capture_region", c.payload), c.error) << c.payload;
  EXPECT_TRUE(sleeps.pauses.empty()) << "nothing ran";
}

TEST_F(RegionCommands, BeginAnswersTheFirstOverlayThatWillNotShow) {
  // Overlay-1 fails to show: its error is the answer, overlay-0 stays shown and nothing is given
  // focus.
  h.app.fake.windows.fail_op(WindowOp::kShow, "overlay-1", "cannot map");
  EXPECT_EQ(h.error("begin_region_capture"), "cannot map");
  EXPECT_TRUE(h.app.fake.windows.visible("overlay-0"));
  EXPECT_EQ(h.app.fake.windows.focused(), std::nullopt);
}

TEST_F(RegionCommands, CancelHidesEveryOverlayAndNeverFails) {
  ASSERT_TRUE(h.ok("begin_region_capture").is_null());
  // A hide failure on overlay-0 still lets overlay-1 be hidden, and the command still answers
  // null.
  h.app.fake.windows.fail_op(WindowOp::kHide, "overlay-0", "stuck");
  EXPECT_EQ(h.ok("cancel_region_capture"), Json(nullptr));
  EXPECT_FALSE(h.app.fake.windows.visible("overlay-1"));
  EXPECT_EQ(captures(), 0);
}

// With no overlay windows and an empty ManagedState, cancel still answers null.
TEST(CancelRegionCapture, AnswersNullWithoutOverlaysOrState) {
  testing::AppFixture app;
  CommandTable table;
  register_capture_commands(table);
  const ManagedState nothing_placed;
  auto answer = testing::page_form(
      invoke_handler(table, app.shell(), nothing_placed, "cancel_region_capture", CommandPayload::json("{}")));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  EXPECT_EQ(answer->json, "null");
}

// ---- open_language_settings -------------------------------------------------------------

// No Linux settings panel installs Tesseract data: the command shows the help
// window on the section that names the packages, and answers success.
TEST(LanguageSettings, OpensTheHelpWindowOnTheSectionThatNamesThePackages) {
  testing::AppFixture app;
  CommandTable table;
  register_capture_commands(table);
  // The help window is built here, so the command only has to show it, focus it and broadcast the
  // "faq" section.
  ASSERT_TRUE(build_help_window(app.shell()));
  auto answer = testing::page_form(
      invoke_handler(table, app.shell(), ManagedState{}, "open_language_settings", CommandPayload::json("{}")));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->json;
  EXPECT_EQ(answer->json, "null");
  EXPECT_TRUE(app.fake.windows.visible("help"));
  EXPECT_EQ(app.fake.windows.focused(), std::optional<std::string>("help"));
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://show-help-section"), std::vector<Json>{Json("faq")});
  EXPECT_TRUE(app.fake.process.opened().empty()) << "no settings panel is started";
}

// Without build_help_window first, the command creates the help window itself before showing it.
TEST(LanguageSettings, BuildsAMissingHelpWindowFirst) {
  testing::AppFixture app;
  CommandTable table;
  register_capture_commands(table);
  auto answer = testing::page_form(
      invoke_handler(table, app.shell(), ManagedState{}, "open_language_settings", CommandPayload::json("{}")));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->json;
  EXPECT_TRUE(app.fake.windows.visible("help"));
}

TEST(LanguageSettings, AWindowErrorIsTheAnswerAndNoSectionIsAskedFor) {
  testing::AppFixture app;
  CommandTable table;
  register_capture_commands(table);
  ASSERT_TRUE(build_help_window(app.shell()));
  // When the help window cannot be shown, the window error text is the answer and no section
  // broadcast follows.
  app.fake.windows.fail_op(testing::WindowOp::kShow, "help", "cannot map");
  auto answer = testing::page_form(
      invoke_handler(table, app.shell(), ManagedState{}, "open_language_settings", CommandPayload::json("{}")));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(Json::parse(answer->json), Json("cannot map"));
  EXPECT_EQ(app.fake.broadcaster.count("velmora://show-help-section"), 0u);
}

}  // namespace
}  // namespace velmora

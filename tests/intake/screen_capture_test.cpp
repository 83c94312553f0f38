/*
 * Pins down the capture intake through fakes. It covers how a window's owner and title become a
 * context, how a region is clipped to an image, which monitor a full-screen shot takes, and how
 * delayed shots sleep, hand off to a thread and wait for a clearance. It also covers how a target
 * window is chosen by polling and how a window's rectangle is cut from the monitor under its
 * centre. The full-screen and delayed cases run against an AppFixture whose shell, state, database
 * and broadcaster record what a capture stored and announced. Errors are compared by exact text: a
 * fixed prefix for the failing step, followed by the service's own message.
 */
#include "intake/screen_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_screen.h"
#include "intake/image_decode.h"
#include "intake/store_pipeline.h"
#include "support/app_fixture.h"
#include "support/capture_checks.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::expected_cut;
using testing::FakeInspectedWindow;
using testing::FakeScreenCapture;
using testing::FakeWindowInspector;
using testing::RecordingSleep;
using testing::stored_image;

using std::chrono::milliseconds;

// ------------------------------------------------------------ window context

TEST(ExecutableStem, LastComponentWithoutItsLastExtension) {
  // Each path is paired with the stem executable_stem should return; nullopt marks paths with no
  // last component, the root and the empty string.
  struct Case {
    const char* path;
    std::optional<std::string> stem;
  };
  const Case cases[] = {
      {"/usr/bin/firefox", "firefox"},
      {"/opt/Notepad.exe", "Notepad"},         // letter case kept
      {"/opt/archive.tar.gz", "archive.tar"},  // only the last extension goes
      {"/home/u/.hidden", ".hidden"},          // the only dot is the first character
      {"/home/u/.config.bak", ".config"},      // a first dot is not the only one
      {"/usr/lib/..", ".."},
      {"/usr/bin/trailing.", "trailing"},
      {"/usr/bin/code/", "code"},
      {"relative-name", "relative-name"},
      {"/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(executable_stem(c.path), c.stem) << c.path;
}

// window_context names the app by the stem of the owner's executable and keeps the title as given.
// A title of only white space, ideographic space included, becomes empty. A window owned by the
// program's own pid yields an entirely empty context, even with a title.
TEST(WindowContextOf, NameAndTitleFromTheWindowAndItsOwner) {
  constexpr WindowId kWindow = 7;
  struct Case {
    const char* name;
    std::optional<std::string> title;
    uint32_t pid;
    std::optional<Result<std::string>> executable;  // nullopt: no such process
    // Compared as {app name, title}, so {{}, "A window"} means no app name but a title.
    WindowContext expected;
  };
  const Case cases[] = {
      {"an ordinary window",
       "notes.txt - Editor",
       100,
       Result<std::string>("/usr/bin/gedit"),
       {"gedit", "notes.txt - Editor"}},
      {"a title of only white space", " \t\u3000 ", 100, Result<std::string>("/usr/bin/gedit"), {"gedit", {}}},
      {"a title is kept untrimmed", "  padded  ", 100, Result<std::string>("/usr/bin/gedit"), {"gedit", "  padded  "}},
      {"no title", std::nullopt, 100, Result<std::string>("/usr/bin/gedit"), {"gedit", {}}},
      {"the program's own window",
       "velmora",
       FakeWindowInspector::kDefaultOwnPid,
       Result<std::string>("/usr/bin/velmora"),
       {}},
      {"an owner that did not say", "A window", 0, std::nullopt, {{}, "A window"}},
      {"an owner whose executable cannot be read",
       "A window",
       100,
       Result<std::string>(fail("Permission denied")),
       {{}, "A window"}},
      {"an empty executable path", "A window", 100, Result<std::string>(""), {{}, "A window"}},
      {"an owner that is gone", "A window", 100, std::nullopt, {{}, "A window"}},
  };
  // A new inspector per case keeps one case's windows and executables out of the next.
  for (const auto& c : cases) {
    FakeWindowInspector inspector;
    inspector.add_window(kWindow, FakeInspectedWindow{.title = c.title, .pid = c.pid});
    // Leaving the executable unset makes the process look absent, so pid 0 and a vanished pid both
    // end with no app name, like a failed or empty executable path.
    if (c.executable) inspector.set_executable(c.pid, *c.executable);
    EXPECT_EQ(window_context(inspector, kWindow), c.expected) << c.name;
  }
}

// kNoWindow and an id never added, 99, both give the empty context rather than an error.
TEST(WindowContextOf, NoWindowAndAWindowThatIsGoneGiveNothing) {
  FakeWindowInspector inspector;
  EXPECT_EQ(window_context(inspector, kNoWindow), WindowContext{});
  EXPECT_EQ(window_context(inspector, 99), WindowContext{});
}

// ------------------------------------------------------------------ clipping

TEST(ClipRegion, KeepsThePartInsideTheImage) {
  struct Case {
    const char* name;
    // int64 fields let the cases reach the type's limits.
    int64_t x, y, w, h;
    std::optional<ClipRect> expected;  // nullopt: refused
  };
  // Against a 200×100 image, x=-20 with w=100 keeps columns 0..80, giving {0,0,80,10}. A start at
  // (150,90) with 100×100 keeps 50 columns and 10 rows. A region that only touches an edge,
  // starting at x=200 or ending at x=0, is refused.
  const Case cases[] = {
      {"inside", 10, 10, 100, 50, ClipRect{10, 10, 100, 50}},
      {"sticking out left", -20, 0, 100, 10, ClipRect{0, 0, 80, 10}},
      {"sticking out right and bottom", 150, 90, 100, 100, ClipRect{150, 90, 50, 10}},
      {"covering the whole image", -5, -5, 1000, 1000, ClipRect{0, 0, 200, 100}},
      {"starting at the right edge", 200, 0, 10, 10, std::nullopt},
      {"ending at the left edge", -10, 0, 10, 10, std::nullopt},
      {"below the image", 0, 100, 10, 10, std::nullopt},
      {"no width", 10, 10, 0, 10, std::nullopt},
      {"negative width", 10, 10, -5, 10, std::nullopt},
      {"extreme values do not overflow", INT64_MAX, 0, INT64_MAX, 10, std::nullopt},
      {"extreme negative start", INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, std::nullopt},
      {"huge span", -(int64_t{1} << 62), 0, INT64_MAX, 10, ClipRect{0, 0, 200, 10}},
  };
  for (const auto& c : cases) {
    // In "huge span" the end is INT64_MAX - 2^62, far past 200, so the full width survives.
    // INT64_MAX + INT64_MAX cannot be represented, and that case must still come back refused.
    auto clipped = clip_region(200, 100, c.x, c.y, c.w, c.h);
    if (c.expected) {
      ASSERT_TRUE(clipped) << c.name << ": " << clipped.error().message;
      EXPECT_EQ(*clipped, *c.expected) << c.name;
    } else {
      ASSERT_FALSE(clipped) << c.name;
      // Every refusal, whatever made it, carries the same fixed message.
      EXPECT_EQ(clipped.error().message, "範囲がモニタ外です") << c.name;
    }
  }
  // A zero-sized image refuses even a 1×1 region at its origin.
  EXPECT_FALSE(clip_region(0, 0, 0, 0, 1, 1));
}

// ---------------------------------------------------------------- fullscreen

TEST(CaptureFullscreen, PrimaryMonitorElseFirstWithTheContextInFront) {
  struct Case {
    const char* name;
    std::vector<MonitorInfo> monitors;
    // Index into monitors of the one expected to be captured.
    std::optional<size_t> captured;  // index; nullopt: error
    std::string error;
  };
  // The first monitor marked primary wins over a later one. With none marked, index 0 is taken. An
  // empty list fails before anything is stored.
  const Case cases[] = {
      {"the primary monitor", {{0, 0, 64, 40, false}, {64, 0, 48, 30, true}}, 1, ""},
      {"the first of two marked primary",
       {{-48, 0, 48, 30, false}, {0, 0, 64, 40, true}, {64, 0, 32, 32, true}},
       1,
       ""},
      {"no primary: the first", {{0, 0, 64, 40, false}, {64, 0, 48, 30, false}}, 0, ""},
      {"no monitor", {}, std::nullopt, "モニタが見つかりません"},
  };
  for (const auto& c : cases) {
    // Fresh app and fakes per case, so the captures count and the fake's capture log hold only
    // this case's work.
    AppFixture app;
    FakeScreenCapture screen;
    screen.set_monitors(c.monitors);
    FakeWindowInspector inspector;
    // Window 5 of pid 300 is put in front, so the stored row's app name and title trace to it:
    // /usr/bin/evince gives the stem evince.
    inspector.add_window(5, FakeInspectedWindow{.title = "Report - Viewer", .pid = 300});
    inspector.set_executable(300, std::string("/usr/bin/evince"));
    inspector.set_front(5);

    auto row = capture_fullscreen(app.shell(), app.state, screen, inspector);
    if (!c.captured) {
      ASSERT_FALSE(row) << c.name;
      EXPECT_EQ(row.error().message, c.error) << c.name;
      // A failed capture must leave the captures table empty.
      EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 0) << c.name;
      continue;
    }
    ASSERT_TRUE(row) << c.name << ": " << row.error().message;
    const MonitorInfo& m = c.monitors[*c.captured];
    // Only the chosen monitor is grabbed, exactly once.
    EXPECT_EQ(screen.captured(), std::vector<MonitorInfo>{m}) << c.name;
    // expected_cut gets the monitor's 1-based position and a cut spanning its whole area, so the
    // stored image must be that monitor's full picture.
    EXPECT_EQ(stored_image(*row), expected_cut(static_cast<uint8_t>(*c.captured + 1), {0, 0, m.width, m.height}))
        << c.name;
    EXPECT_EQ(row->app_name, "evince") << c.name;
    EXPECT_EQ(row->window_title, "Report - Viewer") << c.name;
  }
}

// Each failing step reports its own fixed prefix followed by the service's text, so a message says
// whether enumeration or capture broke.
TEST(CaptureFullscreen, ServiceFailuresCarryTheirStep) {
  AppFixture app;
  FakeWindowInspector inspector;
  FakeScreenCapture screen;
  screen.fail_monitors("cannot open X display \":9\"");
  auto listed = capture_fullscreen(app.shell(), app.state, screen, inspector);
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().message, "モニタ列挙に失敗: cannot open X display \":9\"");

  // heal drops the injected failure. A monitor is set so the next run gets past enumeration and
  // fails at the capture step.
  screen.heal();
  screen.set_monitors({{0, 0, 32, 32, true}});
  screen.fail_capture("BadMatch (invalid parameter attributes)");
  auto captured = capture_fullscreen(app.shell(), app.state, screen, inspector);
  ASSERT_FALSE(captured);
  EXPECT_EQ(captured.error().message, "キャプチャに失敗: BadMatch (invalid parameter attributes)");

  // A service that hands over fewer bytes than its picture's size has failed.
  screen.heal();
  // 32×32 is 1024 pixels, so 100 bytes is short whatever the bytes per pixel; this is reported
  // under the capture-step prefix.
  screen.set_image(0, PixelImage{32, 32, std::vector<uint8_t>(100, 0)});
  auto short_image = capture_fullscreen(app.shell(), app.state, screen, inspector);
  ASSERT_FALSE(short_image);
  EXPECT_TRUE(short_image.error().message.starts_with("キャプチャに失敗: ")) << short_image.error().message;
  // None of the three failures stored a row.
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 0);
}

// delayed_capture runs on the calling thread. It sleeps through the injected function, so 7
// seconds becomes one 7000 ms pause, then captures, stores and broadcasts once. A failure goes to
// stderr as a prefix plus the error text, and nothing is broadcast.
TEST(DelayedCapture, SleepsThenCapturesAndOnlyLogsAFailure) {
  AppFixture app;
  FakeScreenCapture screen;
  screen.set_monitors({{0, 0, 40, 30, true}});
  FakeWindowInspector inspector;
  RecordingSleep sleep;
  delayed_capture(app.shell(), app.state, screen, inspector, 7, sleep.fn());
  EXPECT_EQ(sleep.pauses, std::vector<milliseconds>{milliseconds(7000)});
  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 1u);
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 1);

  // An empty monitor list makes the second shot fail at monitor lookup; the broadcast count stays
  // at the first shot's 1.
  screen.set_monitors({});
  ::testing::internal::CaptureStderr();
  delayed_capture(app.shell(), app.state, screen, inspector, 1, sleep.fn());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "遅延キャプチャ失敗: モニタが見つかりません\n");
  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 1u);
}

// start_delayed_capture returns an already running thread. The sleep here blocks on a shared
// future, so the screen can be checked while the thread is inside its delay, then released and
// joined.
TEST(DelayedCapture, RunsOnItsOwnThreadAfterTheCallerHasGoneOn) {
  AppFixture app;
  FakeScreenCapture screen;
  screen.set_monitors({{0, 0, 40, 30, true}});
  FakeWindowInspector inspector;
  std::promise<milliseconds> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread thread =
      start_delayed_capture(app.shell(), app.state, screen, inspector, 3, [&entered, released](milliseconds d) {
        // Hands the requested pause, 3 seconds as 3000 ms, back to the waiting test thread.
        entered.set_value(d);
        released.wait();
      });
  // The caller is back while the thread waits out its delay.
  EXPECT_EQ(entered.get_future().get(), milliseconds(3000));
  EXPECT_TRUE(screen.captured().empty());
  release.set_value();
  thread.join();
  EXPECT_EQ(screen.captured().size(), 1u);
  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 1u);
}

// Given a limit, the thread broadcasts a due event whose payload is an unsigned ticket and waits
// on state.shot_clearance. It captures only once that ticket is cleared or the limit passes. The
// thumbnail event then precedes the captured event.
TEST(DelayedCapture, WithACountdownTheShotWaitsUntilThePageHasClearedIt) {
  AppFixture app;
  FakeScreenCapture screen;
  screen.set_monitors({{0, 0, 40, 30, true}});
  FakeWindowInspector inspector;
  RecordingSleep sleep;
  // A limit no passing run reaches: only the page's answer lets the shot go.
  std::thread thread =
      start_delayed_capture(app.shell(), app.state, screen, inspector, 3, sleep.fn(), std::chrono::minutes(1));
  // Blocks until the due event has been broadcast, so the thread has reached its wait for
  // clearance.
  const std::optional<Json> due = app.fake.broadcaster.wait_for("velmora://delayed-capture-due");
  EXPECT_TRUE(due.has_value() && due->is_number_unsigned()) << "the pages are told the shot is due, with its ticket";
  const uint64_t ticket = due && due->is_number_unsigned() ? due->get<uint64_t>() : 0;
  // The thread is waiting for the answer now; the screen is untouched.
  EXPECT_TRUE(screen.captured().empty());
  // Clearing the announced ticket releases the thread; without it, join would last until the
  // one-minute limit.
  app.state.shot_clearance->clear(ticket);
  thread.join();
  EXPECT_EQ(sleep.pauses, std::vector<milliseconds>{milliseconds(3000)});
  EXPECT_EQ(screen.captured().size(), 1u);
  const auto events = app.fake.broadcaster.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "velmora://delayed-capture-due");
  EXPECT_EQ(events[1].name, kCaptureThumbnailEvent);
  EXPECT_EQ(events[2].name, "velmora://captured");
}

// With a 1 ms limit and no clear, the shot is still announced and then taken. The call is
// synchronous, so both events exist when it returns.
TEST(DelayedCapture, WithACountdownNobodyAnswersTheShotStillComesAfterTheLimit) {
  AppFixture app;
  FakeScreenCapture screen;
  screen.set_monitors({{0, 0, 40, 30, true}});
  FakeWindowInspector inspector;
  RecordingSleep sleep;
  delayed_capture(app.shell(), app.state, screen, inspector, 1, sleep.fn(), milliseconds(1));
  EXPECT_EQ(app.fake.broadcaster.count("velmora://delayed-capture-due"), 1u);
  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 1u);
}

// announce hands out tickets 1, 2, … in order. clear(k) releases every ticket up to k that has
// already been announced. wait(t, limit) tells whether t was released before the limit ran out.
TEST(ShotClearance, ATicketGoesOnlyOnceAClearReachesIt) {
  struct Case {
    const char* name;
    int announced;     // tickets given, 1..n
    uint64_t cleared;  // the page's answer (0: none)
    uint64_t waited_for;
    bool goes;
  } cases[] = {
      {"its own ticket", 1, 1, 1, true},
      {"a later ticket clears the earlier ones", 3, 3, 2, true},
      {"an earlier ticket does not clear a later one", 2, 1, 2, false},
      {"a ticket not given yet clears no later shot", 1, 5, 2, false},
      {"no answer", 1, 0, 1, false},
  };
  // In the fourth case clear(5) arrives while only ticket 1 exists, so ticket 2, announced
  // afterwards, stays held: a clear never reaches tickets given after it.
  for (const auto& c : cases) {
    ShotClearance clearance;
    for (int i = 0; i < c.announced; ++i) clearance.announce();
    if (c.cleared > 0) clearance.clear(c.cleared);
    // The second of these tickets is given only now, after the early answer.
    if (c.waited_for > static_cast<uint64_t>(c.announced)) clearance.announce();
    // A 1 ms limit keeps the cases that must not go from waiting long.
    EXPECT_EQ(clearance.wait(c.waited_for, milliseconds(1)), c.goes) << c.name;
  }
}

// ------------------------------------------------------------ target window

TEST(FindTargetWindow, WaitsForAnEligibleWindowToStayInFront) {
  constexpr uint32_t kOwn = FakeWindowInspector::kDefaultOwnPid;
  // Ids start at 1, and Gone is never added to the inspector, so it stands for a window that no
  // longer exists.
  enum : WindowId {
    A = 1,
    B,
    Own,
    Progman,
    WorkerW,
    Taskbar,
    Button,
    LowerProgman,
    X11Desktop,
    X11Dock,
    Minimised,
    Invisible,
    Hidden,
    HiddenUnknown,
    NoOwner,
    Gone,
    Untitled,
  };
  // Every window gets a title and a class, so only the field a case changes decides whether it is
  // eligible.
  auto app_window = [](uint32_t pid, const char* cls) {
    return FakeInspectedWindow{.title = "w", .pid = pid, .class_name = std::string(cls)};
  };
  FakeWindowInspector inspector;
  inspector.add_window(A, app_window(100, "Firefox"));
  inspector.add_window(B, app_window(101, "Gedit"));
  inspector.add_window(Own, app_window(kOwn, "Velmora"));
  inspector.add_window(Progman, app_window(102, "Progman"));
  inspector.add_window(WorkerW, app_window(102, "WorkerW"));
  inspector.add_window(Taskbar, app_window(103, "Shell_TrayWnd"));
  inspector.add_window(Button, app_window(103, "Button"));
  inspector.add_window(LowerProgman, app_window(104, "progman"));
  auto desktop = app_window(105, "Xfdesktop");
  desktop.desktop_or_dock = true;
  inspector.add_window(X11Desktop, desktop);
  auto dock = app_window(106, "Tint2");
  dock.desktop_or_dock = true;
  inspector.add_window(X11Dock, dock);
  auto minimised = app_window(107, "Gedit");
  minimised.minimized = true;
  inspector.add_window(Minimised, minimised);
  auto invisible = app_window(108, "Gedit");
  invisible.visible = false;
  inspector.add_window(Invisible, invisible);
  auto hidden = app_window(109, "Gedit");
  hidden.hidden = true;
  inspector.add_window(Hidden, hidden);
  auto unknown = app_window(110, "Gedit");
  // A hidden state that cannot be read counts as ineligible, just as a hidden window does.
  unknown.hidden = fail("BadWindow");
  inspector.add_window(HiddenUnknown, unknown);
  inspector.add_window(NoOwner, app_window(0, "Gedit"));
  inspector.add_window(Untitled, FakeInspectedWindow{.pid = 111});  // no title, no class

  // A and B alternate for 20 polls, so no window is ever in front twice in a row.
  std::vector<WindowId> flipping;
  for (int i = 0; i < 20; ++i) flipping.push_back(i % 2 ? B : A);
  // Eighteen empty polls then A twice: A settles on the 20th poll, the last one allowed.
  std::vector<WindowId> late(18, kNoWindow);
  late.insert(late.end(), {A, A});

  // A window is taken once it is eligible and in front on two consecutive polls; after 20 polls
  // without that, nothing is found.
  struct Case {
    const char* name;
    std::vector<WindowId> fronts;  // one per poll; the last one stays
    std::optional<WindowId> found;
    int polls;
  };
  // {A, kNoWindow, A, A} takes 4 polls, not 3, because the empty poll drops the candidate. The
  // excluded class names Progman, WorkerW, Shell_TrayWnd and Button match only with exact case, so
  // "progman" is taken.
  const Case cases[] = {
      {"a window that stays in front", {A}, A, 2},
      {"a window without title or class", {Untitled}, Untitled, 2},
      {"the second of two", {A, B, B}, B, 3},
      {"a window flipping every poll", flipping, std::nullopt, 20},
      {"a poll without an eligible window forgets the candidate", {A, kNoWindow, A, A}, A, 4},
      {"after the program's own window", {Own, Own, A}, A, 4},
      {"in front only for the last two polls", late, A, 20},
      {"the program's own window", {Own}, std::nullopt, 20},
      {"the desktop", {Progman}, std::nullopt, 20},
      {"the desktop's worker", {WorkerW}, std::nullopt, 20},
      {"the taskbar", {Taskbar}, std::nullopt, 20},
      {"a button", {Button}, std::nullopt, 20},
      {"class names compare with case", {LowerProgman}, LowerProgman, 2},
      {"the X desktop", {X11Desktop}, std::nullopt, 20},
      {"a dock", {X11Dock}, std::nullopt, 20},
      {"a minimised window", {Minimised}, std::nullopt, 20},
      {"an invisible window", {Invisible}, std::nullopt, 20},
      {"a window on another desktop", {Hidden}, std::nullopt, 20},
      {"a window whose state cannot be read", {HiddenUnknown}, std::nullopt, 20},
      {"a window of no known process", {NoOwner}, std::nullopt, 20},
      {"a window that is gone", {Gone}, std::nullopt, 20},
      {"no window in front", {kNoWindow}, std::nullopt, 20},
  };
  for (const auto& c : cases) {
    // One inspector serves every case. script_front replaces the front sequence, and polls are
    // counted as the growth in front queries.
    inspector.script_front(c.fronts);
    const int before = inspector.front_queries();
    RecordingSleep sleep;
    EXPECT_EQ(find_target_window(inspector, kOwn, sleep.fn()), c.found) << c.name;
    const int polls = inspector.front_queries() - before;
    EXPECT_EQ(polls, c.polls) << c.name;
    // A pause after every poll that does not answer.
    EXPECT_EQ(sleep.pauses, std::vector<milliseconds>(c.found ? polls - 1 : polls, milliseconds(50))) << c.name;
  }
}

// --------------------------------------------------------------- window rect

TEST(CaptureWindowRect, CutsTheWindowOutOfTheMonitorHoldingItsCentre) {
  // Two 320×200 monitors side by side, the primary at x 0 and the second at x 320.
  const std::vector<MonitorInfo> monitors = {{0, 0, 320, 200, true}, {320, 0, 320, 200, false}};
  const std::string gone = "BadWindow (invalid Window parameter)";
  struct Case {
    const char* name;
    std::vector<MonitorInfo> monitors;
    // WindowBounds read as left, top, right, bottom, so left equal to right, or top below bottom,
    // is empty. frame is used when it succeeds, and rect only when it fails.
    Result<WindowBounds> frame;
    Result<WindowBounds> rect;
    std::optional<size_t> captured;
    std::optional<ClipRect> cut;
    std::string error;
  };
  // Frame 400..500 × 50..120 has centre (450,85) on the second monitor, and shifting by -320 gives
  // {80,50,100,70}. Frame 300..360 has centre 330, also on the second, and clipping its -20 start
  // gives {0,10,40,20}. Centre (-40,275) lies on no monitor, so the primary is cut to
  // {0,150,20,50}.
  const Case cases[] = {
      {"the frame on the second monitor", monitors, WindowBounds{400, 50, 500, 120}, WindowBounds{404, 70, 496, 116}, 1,
       ClipRect{80, 50, 100, 70}, ""},
      {"no frame: the window's own rectangle", monitors, fail("no frame"), WindowBounds{10, 10, 60, 40}, 0,
       ClipRect{10, 10, 50, 30}, ""},
      {"spanning two monitors: the part on the centre's one", monitors, WindowBounds{300, 10, 360, 30}, fail(gone), 1,
       ClipRect{0, 10, 40, 20}, ""},
      {"a centre on no monitor takes the primary", monitors, WindowBounds{-100, 150, 20, 400}, fail(gone), 0,
       ClipRect{0, 150, 20, 50}, ""},
      {"wholly outside the monitor it falls to", monitors, WindowBounds{1000, 1000, 1100, 1100}, fail(gone), 0,
       std::nullopt, "範囲がモニタ外です"},
      {"no position", monitors, fail("no frame"), fail(gone), std::nullopt, std::nullopt,
       "ウィンドウ位置の取得に失敗: " + gone},
      {"an empty rectangle", monitors, WindowBounds{10, 10, 10, 40}, fail(gone), std::nullopt, std::nullopt,
       "ウィンドウの範囲が空です"},
      {"an inverted rectangle", monitors, WindowBounds{10, 40, 50, 20}, fail(gone), std::nullopt, std::nullopt,
       "ウィンドウの範囲が空です"},
      {"no monitor",
       {},
       WindowBounds{10, 10, 50, 50},
       fail(gone),
       std::nullopt,
       std::nullopt,
       "モニタが見つかりません"},
  };
  for (const auto& c : cases) {
    FakeWindowInspector inspector;
    inspector.add_window(9, FakeInspectedWindow{.pid = 100, .frame = c.frame, .rect = c.rect});
    FakeScreenCapture screen;
    screen.set_monitors(c.monitors);
    // A fresh screen per case makes captured() list only this call's grabs. Failures found before
    // capture, such as an empty rectangle or no position, grab nothing.
    auto image = capture_window_rect(inspector, screen, 9);
    if (c.captured) {
      EXPECT_EQ(screen.captured(), std::vector<MonitorInfo>{c.monitors[*c.captured]}) << c.name;
    } else {
      EXPECT_TRUE(screen.captured().empty()) << c.name;
    }
    if (!c.cut) {
      ASSERT_FALSE(image) << c.name;
      // For "no position" the message carries the rect's failure text, not the frame's.
      EXPECT_EQ(image.error().message, c.error) << c.name;
      continue;
    }
    ASSERT_TRUE(image) << c.name << ": " << image.error().message;
    // expected_cut gets the 1-based position of the monitor under the centre and the cut relative
    // to that monitor.
    EXPECT_EQ(*image, expected_cut(static_cast<uint8_t>(*c.captured + 1), *c.cut)) << c.name;
  }
}

// Enumeration failure and capture failure each keep their own prefix; heal clears the capture
// failure before the enumeration one is injected.
TEST(CaptureWindowRect, CaptureFailureCarriesItsStep) {
  FakeWindowInspector inspector;
  inspector.add_window(9, FakeInspectedWindow{.pid = 100, .frame = WindowBounds{0, 0, 10, 10}});
  FakeScreenCapture screen;
  screen.set_monitors({{0, 0, 100, 100, true}});
  screen.fail_capture("connection to the X server was lost");
  auto image = capture_window_rect(inspector, screen, 9);
  ASSERT_FALSE(image);
  EXPECT_EQ(image.error().message, "キャプチャに失敗: connection to the X server was lost");
  screen.heal();
  screen.fail_monitors("cannot open X display \":3\"");
  image = capture_window_rect(inspector, screen, 9);
  ASSERT_FALSE(image);
  EXPECT_EQ(image.error().message, "モニタ列挙に失敗: cannot open X display \":3\"");
}

}  // namespace
}  // namespace velmora

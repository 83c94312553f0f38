/*
 * Exercises capture_region and capture_overlay_monitors against FakeScreenCapture and an
 * AppFixture. Each test records overlay rectangles in app.state.overlay_monitors and creates
 * matching "overlay-<i>" windows. It then sets the fake's live monitors and checks which monitor
 * was read, which windows were hidden, the pauses taken, the stored pixels and the broadcast
 * events. Table-driven tests build a fresh fixture per case, so recorded state, window visibility
 * and frozen pictures never carry over. Expected pixels come from expected_cut, seeded with the
 * captured monitor's index plus one or with a frozen picture's seed.
 */
#include "desktop/region_capture.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_screen.h"
#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "intake/thumbnail.h"
#include "library/settings.h"
#include "support/app_fixture.h"
#include "support/capture_checks.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::expected_cut;
using testing::FakeScreenCapture;
using testing::RecordingSleep;
using testing::stored_image;

using std::chrono::milliseconds;

// Copies each monitor's position and size in order, dropping the primary flag, so overlay i
// records exactly the rectangle of monitor i.
std::vector<MonitorRect> rects_of(const std::vector<MonitorInfo>& monitors) {
  std::vector<MonitorRect> rects;
  for (const auto& m : monitors) rects.push_back(MonitorRect{m.x, m.y, m.width, m.height});
  return rects;
}

TEST(CaptureRegion, ChoosesTheMonitorAndCutsTheRegion) {
  // In moved the second monitor starts at 2000, so overlay 1's recorded rectangle at 1920 matches
  // no live monitor. In second_primary index 1 is primary, so falling back to the primary differs
  // from taking the first.
  const std::vector<MonitorInfo> two = {{0, 0, 1920, 1080, true}, {1920, 0, 1280, 1024, false}};
  const std::vector<MonitorInfo> moved = {{0, 0, 1920, 1080, true}, {2000, 0, 1280, 1024, false}};
  const std::vector<MonitorInfo> no_primary = {{0, 0, 640, 480, false}, {640, 0, 640, 480, false}};
  const std::vector<MonitorInfo> second_primary = {{0, 0, 640, 480, false}, {640, 0, 640, 480, true}};
  struct Case {
    const char* name;
    std::vector<MonitorRect> overlays;
    std::vector<MonitorInfo> monitors;
    uint64_t monitor;
    int32_t x, y, w, h;
    std::optional<size_t> captured;  // the monitor captured, if any
    std::optional<ClipRect> cut;     // nullopt: the error below
    std::string error;
  };
  // With two, a region at x 1900, width 100 on overlay 0 has its centre at 1950, inside the second
  // monitor. Overlay 0's rectangle still matches monitor 0, so that monitor is read and the cut
  // ends at its edge, width 1920-1900=20. With moved, overlay 1's origin 1920 plus 100 plus half
  // of 40 puts the centre at 2040, within 2000..3280. A region at x -20, width 100 keeps 0..80,
  // while one at x 1920 overlaps nothing.
  const Case cases[] = {
      {"the second of two monitors", rects_of(two), two, 1, 10, 10, 100, 50, 1, ClipRect{10, 10, 100, 50}, ""},
      {"the recorded origin wins over the region's centre", rects_of(two), two, 0, 1900, 0, 100, 10, 0,
       ClipRect{1900, 0, 20, 10}, ""},
      {"a moved monitor is found by the region's centre", rects_of(two), moved, 1, 100, 10, 40, 20, 1,
       ClipRect{100, 10, 40, 20}, ""},
      {"a centre on no monitor takes the primary",
       {{5000, 5000, 10, 10}},
       second_primary,
       0,
       0,
       0,
       10,
       10,
       1,
       ClipRect{0, 0, 10, 10},
       ""},
      {"no primary: the first", {{5000, 5000, 10, 10}}, no_primary, 0, 3, 4, 10, 10, 0, ClipRect{3, 4, 10, 10}, ""},
      // A region outside the monitor is refused before any pixel is read.
      {"a centre beyond 32 bits does not wrap",
       {{INT32_MAX - 10, 0, 10, 10}},
       second_primary,
       0,
       2000000000,
       0,
       2000000000,
       10,
       std::nullopt,
       std::nullopt,
       "範囲がモニタ外です"},
      {"a region sticking out is cut to the monitor", rects_of(two), two, 0, -20, 5, 100, 30, 0, ClipRect{0, 5, 80, 30},
       ""},
      {"a region starting at the monitor's width", rects_of(two), two, 0, 1920, 5, 100, 30, std::nullopt, std::nullopt,
       "範囲がモニタ外です"},
      {"no width", rects_of(two), two, 0, 10, 10, 0, 30, std::nullopt, std::nullopt, "範囲が空です"},
      {"negative height", rects_of(two), two, 0, 10, 10, 10, -3, std::nullopt, std::nullopt, "範囲が空です"},
      {"an index beyond the overlays", rects_of(no_primary), no_primary, 5, 0, 0, 10, 10, std::nullopt, std::nullopt,
       "モニタが見つかりません: 5"},
      {"no monitor listed", rects_of(two), {}, 0, 0, 0, 10, 10, std::nullopt, std::nullopt, "モニタが見つかりません"},
  };
  // The centre of {5000,5000,10,10} lies on no monitor, so second_primary yields index 1 and
  // no_primary index 0. In the 32-bit case, INT32_MAX-10 plus 2000000000 plus half the width
  // exceeds INT32_MAX, and the case expects the out-of-monitor refusal with nothing read.
  for (const auto& c : cases) {
    AppFixture app;
    app.state.overlay_monitors.set(c.overlays);
    // One window per recorded rectangle, labelled the way the capture hides them, so the
    // visibility check afterwards covers every overlay.
    for (size_t i = 0; i < c.overlays.size(); ++i)
      ASSERT_TRUE(app.fake.windows.create(WindowSpec{.label = "overlay-" + std::to_string(i), .page = "overlay.html"}));
    FakeScreenCapture screen;
    screen.set_monitors(c.monitors);
    RecordingSleep sleep;

    auto row = capture_region(app.shell(), app.state, screen, c.monitor, c.x, c.y, c.w, c.h, sleep.fn());

    // Checked whatever the outcome: refused regions must leave every overlay hidden too.
    for (size_t i = 0; i < c.overlays.size(); ++i)
      EXPECT_FALSE(app.fake.windows.visible("overlay-" + std::to_string(i))) << c.name << ": overlays stay hidden";
    if (c.captured) {
      // Exactly one capture, of the listed monitor; a second read or a read of another monitor
      // fails here.
      EXPECT_EQ(screen.captured(), std::vector<MonitorInfo>{c.monitors[*c.captured]}) << c.name;
    } else {
      EXPECT_TRUE(screen.captured().empty()) << c.name;
    }
    if (!c.cut) {
      ASSERT_FALSE(row) << c.name;
      EXPECT_EQ(row.error().message, c.error) << c.name;
      // Only the empty-region cases and the out-of-range index are held to this. The other
      // refusals depend on the live monitor list, so reading it is allowed there.
      if (c.error == "範囲が空です" || c.error.starts_with("モニタが見つかりません: ")) {
        EXPECT_EQ(screen.monitor_calls(), 0) << c.name << ": refused before any monitor is read";
      }
      continue;
    }
    ASSERT_TRUE(row) << c.name << ": " << row.error().message;
    // The fake paints monitor i with seed i+1, so seed 2 means the second monitor's pixels, cut to
    // c.cut.
    EXPECT_EQ(stored_image(*row), expected_cut(static_cast<uint8_t>(*c.captured + 1), *c.cut)) << c.name;
  }
}

TEST(CaptureRegion, HidesOnlyTheOverlaysAndPausesBeforeReadingTheScreen) {
  AppFixture app;
  // The main window sits beside three overlays to show that only overlay labels are hidden.
  for (const char* label : {"main", "overlay-0", "overlay-1", "overlay-2"})
    ASSERT_TRUE(app.fake.windows.create(WindowSpec{.label = label, .page = "index.html"}));
  // Hiding overlay-1 fails; the capture still reads the screen with that window showing rather
  // than giving up.
  app.fake.windows.fail_op(testing::WindowOp::kHide, "overlay-1", "refused");
  const std::vector<MonitorInfo> monitors = {
      {0, 0, 320, 200, true}, {320, 0, 320, 200, false}, {640, 0, 320, 200, false}};
  app.state.overlay_monitors.set(rects_of(monitors));
  const WindowContext recorded{"gimp", "Untitled - GIMP"};
  app.state.region_context.set(recorded);

  FakeScreenCapture screen;
  screen.set_monitors(monitors);
  std::vector<std::string> order;
  // Pauses and captures append to one shared list, so the expected list fixes their order as well
  // as their content.
  SleepFunction sleep = [&](milliseconds d) { order.push_back("pause " + std::to_string(d.count()) + " ms"); };
  // Runs at the moment of capture and records which of the four windows were visible then.
  screen.on_capture([&](const MonitorInfo&) {
    std::string seen = "capture with";
    for (const char* label : {"main", "overlay-0", "overlay-1", "overlay-2"})
      if (app.fake.windows.visible(label)) seen += std::string(" ") + label;
    seen += " visible";
    order.push_back(seen);
  });

  // Overlay 2 matches the third monitor, whose pixels carry seed 3; region 5,6,30,20 lies wholly
  // inside its 320x200.
  auto row = capture_region(app.shell(), app.state, screen, 2, 5, 6, 30, 20, sleep);
  ASSERT_TRUE(row) << row.error().message;
  // The window that refused to hide is passed over; the main window is left
  // alone.
  EXPECT_EQ(order, (std::vector<std::string>{"pause 120 ms", "capture with main overlay-1 visible"}));
  // The call log shows main was never asked to hide and overlay-2 exactly once.
  auto calls = app.fake.windows.calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "hide main"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "hide overlay-2"), 1);

  // Application and title come from state.region_context, not from the screen.
  EXPECT_EQ(row->app_name, "gimp");
  EXPECT_EQ(row->window_title, "Untitled - GIMP");
  EXPECT_EQ(stored_image(*row), expected_cut(3, {5, 6, 30, 20}));
  // The recorded context stays for the next region capture.
  EXPECT_EQ(app.state.region_context.get(), recorded);
}

TEST(CaptureRegion, CutsFromThePictureTheSelectionBeganWith) {
  const std::vector<MonitorInfo> monitors = {{0, 0, 320, 200, true}, {320, 0, 320, 200, false}};
  // What overlay-1 showed: not what its monitor shows by now.
  const auto shown = std::make_shared<const PixelImage>(FakeScreenCapture::pattern(320, 200, 9));
  struct Case {
    const char* name;
    uint64_t monitor;
    int32_t x, y, w, h;
    std::optional<uint8_t> seed;  // whose pixels are stored: 9 the picture, 1 the live monitor 0
    std::optional<ClipRect> cut;  // nullopt: the error below
    std::string error;
  };
  // Overlay 1 has a frozen picture and overlay 0 only a null slot. Region -10,5,50,20 on overlay 1
  // keeps 0..40 of the picture, width 50-10=40, while overlay 0 falls back to a live read of
  // monitor 0, seed 1.
  const Case cases[] = {
      {"the region of the picture, cut to it", 1, -10, 5, 50, 20, 9, ClipRect{0, 5, 40, 20}, ""},
      {"an overlay without a picture reads the live screen", 0, 2, 3, 10, 10, 1, ClipRect{2, 3, 10, 10}, ""},
      {"a region beside the picture", 1, 320, 0, 10, 10, std::nullopt, std::nullopt, "範囲がモニタ外です"},
      {"an empty region", 1, 10, 10, 0, 10, std::nullopt, std::nullopt, "範囲が空です"},
      {"an index beyond the overlays", 2, 0, 0, 10, 10, std::nullopt, std::nullopt, "モニタが見つかりません: 2"},
  };
  for (const auto& c : cases) {
    AppFixture app;
    app.state.overlay_monitors.set(rects_of(monitors));
    for (const char* label : {"overlay-0", "overlay-1"}) {
      ASSERT_TRUE(app.fake.windows.create(WindowSpec{.label = label, .page = "overlay.html"}));
      ASSERT_TRUE(app.fake.windows.show(label));
    }
    // overlay-1 shows the frozen picture as its backdrop, as a selection over a frozen screen
    // leaves it.
    ASSERT_TRUE(app.fake.windows.set_backdrop("overlay-1", shown));
    // Indexed by overlay: slot 0 has no picture, slot 1 the one overlay-1 shows.
    app.state.frozen_screens->set({nullptr, shown});
    FakeScreenCapture screen;
    screen.set_monitors(monitors);
    RecordingSleep sleep;

    auto row = capture_region(app.shell(), app.state, screen, c.monitor, c.x, c.y, c.w, c.h, sleep.fn());

    // Used once, whatever the outcome: the next selection takes new ones.
    EXPECT_TRUE(app.state.frozen_screens->get().empty()) << c.name;
    for (const char* label : {"overlay-0", "overlay-1"}) {
      EXPECT_FALSE(app.fake.windows.visible(label)) << c.name;
      EXPECT_EQ(app.fake.windows.window(label)->backdrop, nullptr) << c.name;
    }
    const auto calls = app.fake.windows.calls();
    // std::find gives end for an absent call, so a missing hide compares after the backdrop clear
    // and fails.
    EXPECT_LT(std::find(calls.begin(), calls.end(), "hide overlay-1"),
              std::find(calls.begin(), calls.end(), "set_backdrop overlay-1 none"))
        << c.name << ": the picture goes only once the window is off the screen";
    const bool pictured = c.monitor == 1;
    // Only overlay 0 reads the live screen; the picture case and the out-of-range index read
    // nothing.
    EXPECT_EQ(screen.captured().size(), c.monitor == 0 ? 1u : 0u) << c.name;
    // The out-of-range index on overlay 2 expects the pause too, while the empty region on overlay
    // 1 expects none. Only overlay 1, the one with a picture, skips it.
    EXPECT_EQ(sleep.pauses, pictured ? std::vector<milliseconds>{} : std::vector<milliseconds>{kOverlayHidePause})
        << c.name << ": only the live screen waits for the overlays to leave it";
    if (!c.cut) {
      ASSERT_FALSE(row) << c.name;
      EXPECT_EQ(row.error().message, c.error) << c.name;
      continue;
    }
    ASSERT_TRUE(row) << c.name << ": " << row.error().message;
    EXPECT_EQ(stored_image(*row), expected_cut(*c.seed, *c.cut)) << c.name;
  }
}

// The new card is shown from the cut pixels' thumbnail before the image is
// stored, and settled by the outcome once the capture has ended.
TEST(CaptureRegion, AnnouncesThePendingCardFromTheCutAndSettlesIt) {
  const std::vector<MonitorInfo> monitors = {{0, 0, 320, 200, true}};
  // One monitor frozen as seed-4 pixels, so the stored image is expected_cut(4, region).
  const auto shown = std::make_shared<const PixelImage>(FakeScreenCapture::pattern(320, 200, 4));
  const ClipRect region{10, 20, 120, 80};
  struct Case {
    const char* name;
    std::optional<std::string> excluded;  // the setting "excluded_apps"
    bool broken_store;                    // the image's folder cannot be made
    std::string error;                    // empty: stored
    // Whether the pending and settled events are expected at all.
    bool pending;
  };
  const Case cases[] = {
      {"stored: the card becomes the stored capture", std::nullopt, false, "", true},
      {"a store that fails takes the card back with its reason", std::nullopt, true, "", true},
      {"an excluded application shows no card at all", "Editor", false, "除外アプリのため保存しませんでした", false},
  };
  for (const auto& c : cases) {
    AppFixture app;
    app.state.overlay_monitors.set(rects_of(monitors));
    ASSERT_TRUE(app.fake.windows.create(WindowSpec{.label = "overlay-0", .page = "overlay.html"}));
    app.state.frozen_screens->set({shown});
    app.state.region_context.set(WindowContext{std::string("editor"), std::string("notes.txt")});
    // The setting "Editor" must exclude the recorded application "editor", so the match here
    // ignores letter case.
    if (c.excluded)
      ASSERT_TRUE(app.state.db->with([&](Database& db) { return set_setting(db, "excluded_apps", *c.excluded); }));
    if (c.broken_store) {
      // A plain file in place of the data folder makes creating the image folder beneath it fail.
      std::filesystem::remove_all(app.state.data_dir + "/data");
      testing::write_text_file(app.state.data_dir + "/data", "not a folder");
    }
    FakeScreenCapture screen;
    screen.set_monitors(monitors);
    RecordingSleep sleep;

    auto row = capture_region(app.shell(), app.state, screen, 0, region.left, region.top, region.width, region.height,
                              sleep.fn());

    const auto events = app.fake.broadcaster.events();
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    // Index of the first event with that name, or names.size() when none was sent.
    const auto at = [&](std::string_view name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // An excluded application is refused before anything is announced, so neither event appears.
    if (!c.pending) {
      ASSERT_FALSE(row) << c.name;
      EXPECT_EQ(row.error().message, c.error) << c.name;
      EXPECT_EQ(app.fake.broadcaster.count(kCapturePendingEvent), 0u) << c.name;
      EXPECT_EQ(app.fake.broadcaster.count(kCaptureSettledEvent), 0u) << c.name;
      continue;
    }
    ASSERT_EQ(app.fake.broadcaster.count(kCapturePendingEvent), 1u) << c.name;
    ASSERT_EQ(app.fake.broadcaster.count(kCaptureSettledEvent), 1u) << c.name;
    EXPECT_EQ(names.back(), kCaptureSettledEvent) << c.name << ": settled once the capture has ended";
    const Json pending = events[at(kCapturePendingEvent)].payload;
    const Json settled = events[at(kCaptureSettledEvent)].payload;
    // The token ties the settled event to the card the pending event opened.
    EXPECT_EQ(settled.at("token"), pending.at("token")) << c.name;
    EXPECT_EQ(pending.at("width"), Json(region.width)) << c.name;
    EXPECT_EQ(pending.at("height"), Json(region.height)) << c.name;
    EXPECT_EQ(pending.at("app_name"), Json("editor")) << c.name;
    EXPECT_EQ(pending.at("window_title"), Json("notes.txt")) << c.name;
    // The quick picture of the very pixels that are stored, at the thumbnail's
    // size, showing what the stored thumbnail shows.
    const RgbaImage cut = expected_cut(4, region);
    // Rebuilds the pending thumbnail from the same cut pixels, encoded as WebP.
    auto picture = encode_preview_webp(make_preview_pixels(cut));
    ASSERT_TRUE(picture);
    const std::string url = pending.at("thumbnail").get<std::string>();
    const std::string prefix = "data:image/webp;base64,";
    ASSERT_TRUE(url.starts_with(prefix)) << c.name;
    // EVP_EncodeBlock writes 4 characters per 3 bytes, rounding up, plus a terminating NUL. For 10
    // bytes the buffer holds 4*4+1=17, and resizing to the returned 16 drops the NUL.
    std::string base64(4 * ((picture->size() + 2) / 3) + 1, '\0');
    base64.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                  reinterpret_cast<const unsigned char*>(picture->data()),
                                  static_cast<int>(picture->size())));
    EXPECT_EQ(url.substr(prefix.size()), base64) << c.name;
    auto shown_picture = decode_image(*picture);
    ASSERT_TRUE(shown_picture) << c.name;
    // A region that fits the thumbnail's box shows the stored thumbnail's very pixels.
    EXPECT_EQ(*shown_picture, make_thumbnail_pixels(cut)) << c.name;
    // A failed store still settles the card, carrying the failure message and no id, and nothing
    // is announced as captured.
    if (c.broken_store) {
      ASSERT_FALSE(row) << c.name;
      EXPECT_EQ(settled.at("error"), Json(row.error().message)) << c.name;
      EXPECT_FALSE(settled.contains("id")) << c.name;
      EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 0u) << c.name;
      continue;
    }
    ASSERT_TRUE(row) << c.name << ": " << row.error().message;
    EXPECT_EQ(settled.at("id"), Json(row->id)) << c.name;
    EXPECT_EQ(pending.at("created_at"), Json(row->created_at)) << c.name;
    EXPECT_LT(at(kCapturePendingEvent), at("velmora://captured")) << c.name;
    EXPECT_LT(at("velmora://captured"), at(kCaptureSettledEvent)) << c.name;
    // The stored capture is the one the pixels always gave.
    auto alone = encode_webp(cut);
    ASSERT_TRUE(alone);
    EXPECT_EQ(row->sha256, alone->sha256) << c.name;
    EXPECT_EQ(testing::read_text_file(row->abs_path), alone->bytes) << c.name;
  }
}

TEST(CaptureOverlayMonitors, APictureOfEachOverlaysOwnMonitor) {
  const std::vector<MonitorInfo> monitors = {{0, 0, 64, 48, true}, {64, 0, 40, 30, false}};
  {
    FakeScreenCapture screen;
    screen.set_monitors(monitors);
    // overlay 0 covers the second monitor, overlay 1 one that is gone, and
    // overlay 2 a monitor whose size has changed since.
    auto pictures = capture_overlay_monitors(screen, {{64, 0, 40, 30}, {200, 0, 10, 10}, {0, 0, 32, 48}});
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_NE(pictures[0], nullptr);
    EXPECT_EQ(*pictures[0], FakeScreenCapture::pattern(40, 30, 2));
    EXPECT_EQ(pictures[1], nullptr);
    EXPECT_EQ(pictures[2], nullptr);
    EXPECT_EQ(screen.captured(), std::vector<MonitorInfo>{monitors[1]});
  }
  {
    FakeScreenCapture screen;
    screen.set_monitors(monitors);
    screen.set_image(0, FakeScreenCapture::pattern(10, 10, 5));  // not the monitor's size: no picture of it
    // Every capture now fails; the call still answers one null per overlay rather than an error.
    screen.fail_capture("BadMatch");
    auto failed = capture_overlay_monitors(screen, rects_of(monitors));
    EXPECT_EQ(failed, (std::vector<std::shared_ptr<const PixelImage>>{nullptr, nullptr}));
    // With captures working again, monitor 0 still returns the 10x10 image and stays null, while
    // monitor 1 gets a picture.
    screen.heal();
    auto short_one = capture_overlay_monitors(screen, rects_of(monitors));
    EXPECT_EQ(short_one[0], nullptr);
    EXPECT_NE(short_one[1], nullptr);
    screen.fail_monitors("cannot open display");
    EXPECT_EQ(capture_overlay_monitors(screen, rects_of(monitors)),
              (std::vector<std::shared_ptr<const PixelImage>>{nullptr, nullptr}));
  }
}

// The enumeration error is passed on after a fixed prefix and ": ", with the fake's message
// intact.
TEST(CaptureRegion, MonitorListFailure) {
  AppFixture app;
  app.state.overlay_monitors.set({{0, 0, 100, 100}});
  FakeScreenCapture screen;
  screen.fail_monitors("cannot open X display (DISPLAY is not set)");
  RecordingSleep sleep;
  auto row = capture_region(app.shell(), app.state, screen, 0, 0, 0, 10, 10, sleep.fn());
  ASSERT_FALSE(row);
  EXPECT_EQ(row.error().message, "モニタ列挙に失敗: cannot open X display (DISPLAY is not set)");
}

}  // namespace
}  // namespace velmora

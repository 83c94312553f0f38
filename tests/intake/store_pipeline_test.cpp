/*
 * Tests for the capture intake path, run against an app fixture with fake broadcaster, clipboard
 * and job queue. save_capture is checked end to end: duplicate and trashed pixels, the
 * excluded-app setting, clipboard failure, and the thumbnail event sent just before the captured
 * event. Lower-level tests cover the two-encode helper, the thumbnail size rule, thumbnail
 * backfill, and store_bytes. store_bytes refuses any path that leaves the library's data folder,
 * whether by "..", an absolute path or a symbolic link.
 */
#include "intake/store_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include <openssl/evp.h>

#include "intake/image_decode.h"
#include "intake/thumbnail.h"
#include "library/paths.h"
#include "library/settings.h"
#include "library/sidecar.h"
#include "support/app_fixture.h"
#include "support/stored_image.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::file_exists;
using testing::pattern_image;

// Builds the window context for a capture from an application name and an optional title.
WindowContext from_app(std::string app, std::string title = "a window") { return WindowContext{app, title}; }

// The second save brings a different context, yet the test expects the first row back unchanged.
// There is one row, one queued job, and a captured event and clipboard write for each call.
TEST(SaveCapture, SamePixelsTwiceIsOneCaptureWithEventAndCopyEachTime) {
  AppFixture app;
  const RgbaImage img = pattern_image(64, 32, 1);
  // The full-width title is kept as given in the sidecar, but the row holds its NFKC form "Term".
  auto first = save_capture(app.shell(), app.state, img, from_app("Terminal", "Ｔｅｒｍ"));
  ASSERT_TRUE(first) << first.error().message;
  auto second = save_capture(app.shell(), app.state, img, from_app("Other", "other"));
  ASSERT_TRUE(second) << second.error().message;

  EXPECT_EQ(second->id, first->id);
  EXPECT_EQ(second->created_at, first->created_at);
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 1);
  // The payloads are the capture id both times, so a repeated save still notifies the pages.
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://captured"), (std::vector<Json>{first->id, first->id}));
  EXPECT_EQ(app.fake.clipboard.image_writes(), 2);
  auto jobs = app.queued_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].capture_id, first->id);
  EXPECT_EQ(jobs[0].image_path, first->abs_path);

  // Files: image, sidecar with the context as given, thumbnail.
  EXPECT_TRUE(file_exists(first->abs_path));
  EXPECT_TRUE(file_exists(first->thumb_abs));
  // The sidecar sits beside the image under a path derived from its relative path, and is read
  // back from disk.
  auto sidecar = parse_sidecar(testing::read_text_file(app.lib.file(sidecar_rel_path(first->rel_path))));
  ASSERT_TRUE(sidecar);
  EXPECT_EQ(sidecar->window_title, "Ｔｅｒｍ");
  EXPECT_EQ(first->window_title, "Term");
  EXPECT_EQ(sidecar->sha256, first->sha256);
  EXPECT_EQ(sidecar->bytes, first->bytes);
  auto stored = decode_image_file(first->abs_path);
  ASSERT_TRUE(stored);
  // The decoded file equals the source pixels exactly, so the stored encoding must be lossless.
  EXPECT_EQ(*stored, img);
}

// A save whose pixels match a trashed capture brings back the old row, with its id and creation
// time, instead of making a new one.
TEST(SaveCapture, PixelsOfATrashedCaptureRestoreIt) {
  AppFixture app;
  const RgbaImage img = pattern_image(40, 40, 2);
  auto first = save_capture(app.shell(), app.state, img, {});
  ASSERT_TRUE(first);
  app.lib.trash(first->id, 5);
  (void)app.queued_jobs();
  auto again = save_capture(app.shell(), app.state, img, {});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, first->id);
  EXPECT_EQ(again->created_at, first->created_at);
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures WHERE deleted_at IS NULL"), 1);
  EXPECT_TRUE(app.queued_jobs().empty());
}

// The setting is split, trimmed and lower-cased, then compared in full with the application name,
// ignoring case. "chrome.exe" and " chrome" are not trimmed to a match, a missing application is
// never refused, and the title is never consulted.
TEST(SaveCapture, ExcludedApplications) {
  struct Case {
    std::optional<std::string> app;
    std::string title;
    bool refused;
  } cases[] = {
      {"notepad", "x", true},        {"Chrome", "x", true},   {"NOTEPAD", "x", true},
      {"chrome.exe", "x", false},    {" chrome", "x", false}, {std::nullopt, "notepad", false},
      {"terminal", "chrome", false},
  };
  uint8_t seed = 10;
  for (const auto& c : cases) {
    AppFixture app;
    // Each case gets a fresh fixture, so the setting and the refusal counts never leak between
    // cases.
    app.state.db->with([](Database& db) { return set_setting(db, "excluded_apps", " Notepad ,\r\nCHROME"); });
    // The seed changes each case so every case saves different pixels.
    auto saved = save_capture(app.shell(), app.state, pattern_image(8, 8, seed++), WindowContext{c.app, c.title});
    EXPECT_EQ(!saved, c.refused) << c.app.value_or("(none)");
    if (c.refused) {
      EXPECT_EQ(saved.error().message, "除外アプリのため保存しませんでした");
      EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 0);
      EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 0u);
      EXPECT_EQ(app.fake.clipboard.image_writes(), 0);
    }
  }
}

// A failed clipboard write is logged to stderr with the clipboard's message, and the capture is
// still stored and announced.
TEST(SaveCapture, ClipboardFailureDoesNotStopTheSave) {
  AppFixture app;
  app.fake.clipboard.fail_writes("clipboard busy");
  ::testing::internal::CaptureStderr();
  auto saved = save_capture(app.shell(), app.state, pattern_image(16, 16, 3), {});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "クリップボードへのコピーに失敗 (保存は継続): clipboard busy\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 1u);
}

// The thumbnail event carries the capture id and the thumbnail file's bytes as a WebP data URL,
// and it comes before the captured event.
TEST(SaveCapture, HandsTheThumbnailToThePagesJustBeforeTheCapture) {
  // Sizes whose base64 ends in each of its three ways.
  for (const auto& [w, h] : {std::pair{600u, 400u}, std::pair{7u, 5u}, std::pair{9u, 3u}}) {
    AppFixture app;
    auto saved = save_capture(app.shell(), app.state, pattern_image(w, h, 5), {});
    ASSERT_TRUE(saved) << saved.error().message;
    const auto events = app.fake.broadcaster.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, kCaptureThumbnailEvent);
    EXPECT_EQ(events[1], (testing::BroadcastEvent{"velmora://captured", Json(saved->id)}));
    EXPECT_EQ(events[0].payload.at("id"), Json(saved->id));
    // The file's own bytes, in OpenSSL's base64.
    const std::string file = testing::read_text_file(saved->thumb_abs);
    // EVP_EncodeBlock writes 4 output bytes per started 3-byte group plus a terminating NUL, so
    // the buffer gets one extra byte. The returned length, without the NUL, trims it.
    std::string base64(4 * ((file.size() + 2) / 3) + 1, '\0');
    base64.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                  reinterpret_cast<const unsigned char*>(file.data()), static_cast<int>(file.size())));
    EXPECT_EQ(events[0].payload.at("thumbnail"), Json("data:image/webp;base64," + base64)) << w << "x" << h;
  }
}

TEST(EncodeCapture, TheBytesOfTheTwoEncodesOneAfterTheOther) {
  // The thumbnail is made on another thread: the bytes, which name a
  // capture, must not depend on it.
  for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{300u, 2000u}, std::pair{40u, 30u}}) {
    const RgbaImage image = pattern_image(w, h, 6);
    // encode_capture returns the full image and its thumbnail together; each must be
    // byte-identical to encoding it alone.
    auto both = encode_capture(image);
    ASSERT_TRUE(both) << both.error().message;
    auto alone = encode_webp(image);
    auto thumbnail = encode_webp(make_thumbnail_pixels(image));
    ASSERT_TRUE(alone && thumbnail && both->thumbnail);
    EXPECT_EQ(both->image.bytes, alone->bytes) << w << "x" << h;
    EXPECT_EQ(both->image.sha256, alone->sha256) << w << "x" << h;
    EXPECT_EQ(both->thumbnail->bytes, thumbnail->bytes) << w << "x" << h;
  }
  // A 2x2 image with no pixel data fails, and the combined encode passes on the same message as
  // encode_webp.
  EXPECT_EQ(encode_capture(RgbaImage{2, 2, {}}).error().message, encode_webp(RgbaImage{2, 2, {}}).error().message);
}

TEST(SplitExcludedApps, CutTrimmedLowerCased) {
  // Splits at commas and line breaks, trims spaces and CR, lower-cases, drops empty pieces and
  // keeps duplicates. The lower-casing also covers non-ASCII letters.
  EXPECT_EQ(split_excluded_apps(" Notepad ,\r\nCHROME"), (std::vector<std::string>{"notepad", "chrome"}));
  EXPECT_EQ(split_excluded_apps(",,\n\n"), std::vector<std::string>{});
  EXPECT_EQ(split_excluded_apps("Éditeur,a,a"), (std::vector<std::string>{"éditeur", "a", "a"}));
}

// The longer side is capped at 480 and the other is scaled to match, rounded down but never below
// 1. For 1920x1080, 1080*480/1920 = 270. For 300x2000, 300*480/2000 = 72. Images within the cap
// keep their size.
TEST(Thumbnails, SizeTableAndNeverReplaced) {
  struct Case {
    uint32_t w, h, tw, th;
  } cases[] = {
      {480, 100, 480, 100},   {481, 100, 480, 100}, {10000, 1, 480, 1},
      {1920, 1080, 480, 270}, {300, 2000, 72, 480}, {20, 10, 20, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(thumbnail_size(c.w, c.h), (ImageSize{c.tw, c.th})) << c.w << "x" << c.h;

  testing::TempDir dir;
  const std::string sha = std::string(64, 'b');
  // The thumbnail path comes only from the hash, under the directory given.
  ASSERT_TRUE(make_thumbnail(dir.path(), sha, pattern_image(1920, 1080, 4)));
  const std::string path = dir.file(thumb_rel_path(sha));
  auto thumb = decode_image_file(path);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->width, 480u);
  EXPECT_EQ(thumb->height, 270u);
  const std::string before = testing::read_text_file(path);
  // A second call for the same hash with other pixels leaves the existing file byte for byte.
  ASSERT_TRUE(make_thumbnail(dir.path(), sha, pattern_image(100, 100, 5)));
  EXPECT_EQ(testing::read_text_file(path), before);
}

// a's image is gone, so its thumbnail can't be made. Only that failure is reported, on one line
// with the capture id, and b's thumbnail is still rebuilt.
TEST(Backfill, MissingImageIsReportedAndTheNextOneMade) {
  AppFixture app;
  auto a = save_capture(app.shell(), app.state, pattern_image(30, 30, 6), {});
  auto b = save_capture(app.shell(), app.state, pattern_image(30, 30, 7), {});
  ASSERT_TRUE(a && b);
  std::filesystem::remove(a->abs_path);
  std::filesystem::remove(a->thumb_abs);
  std::filesystem::remove(b->thumb_abs);
  ::testing::internal::CaptureStderr();
  backfill_thumbnails({*a, *b}, app.state.data_dir);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // rfind at position 0 checks that the log starts with the prefix.
  EXPECT_EQ(err.rfind("サムネイル生成に失敗 (capture " + std::to_string(a->id) + "): ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_TRUE(file_exists(b->thumb_abs));
}

// Relative paths climbing out with "..", absolute paths, and a path outside data/ are all refused.
// Missing parent folders under data/ are created.
TEST(StoreBytes, RefusesPathsLeavingTheDataFolder) {
  testing::TempDir dir;
  for (const char* rel : {"../x.webp", "data/../../x.webp", "/etc/x", "thumbs/x"}) {
    EXPECT_FALSE(store_bytes(dir.path(), rel, "x")) << rel;
  }
  EXPECT_TRUE(store_bytes(dir.path(), "data/a/b/c.webp", "x"));
  EXPECT_TRUE(file_exists(dir.file("data/a/b/c.webp")));
}

// The image is moved out of the library and a symbolic link is left in its place. Backfill must
// refuse to follow it, report the stored-file error, and make no thumbnail.
TEST(Backfill, AnImageLinkedOutsideTheLibraryIsNotRead) {
  AppFixture app;
  testing::TempDir outside;
  auto a = save_capture(app.shell(), app.state, pattern_image(30, 30, 8), {});
  ASSERT_TRUE(a);
  std::filesystem::rename(a->abs_path, outside.file("picture.webp"));
  std::filesystem::create_symlink(outside.file("picture.webp"), a->abs_path);
  std::filesystem::remove(a->thumb_abs);
  ::testing::internal::CaptureStderr();
  backfill_thumbnails({*a}, app.state.data_dir);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "サムネイル生成に失敗 (capture " + std::to_string(a->id) +
                     "): stored file lies outside the library: " + a->rel_path + "\n");
  EXPECT_FALSE(file_exists(a->thumb_abs));
}

// A linked folder on the way to the target makes the write fail with the stored-file message, and
// nothing lands in the folder it points at.
TEST(StoreBytes, NeverWritesThroughALinkedFolderOrFile) {
  testing::TempDir dir;
  testing::TempDir outside;
  std::filesystem::create_directories(dir.file("data/2024/01/ab"));
  std::filesystem::create_directory_symlink(outside.path(), dir.file("data/2031"));
  auto refused = store_bytes(dir.path(), "data/2031/01/ab/x.webp", "x");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "stored file lies outside the library: data/2031/01/ab/x.webp");
  EXPECT_TRUE(std::filesystem::is_empty(outside.path()));

  // A file that is a link to one outside is no stored file either.
  testing::write_text_file(outside.file("victim"), "keep");
  // The target name already exists as a link to a file outside; the write must fail without
  // touching that file.
  std::filesystem::create_symlink(outside.file("victim"), dir.file("data/2024/01/ab/y.webp"));
  EXPECT_FALSE(store_bytes(dir.path(), "data/2024/01/ab/y.webp", "x"));
  EXPECT_EQ(testing::read_text_file(outside.file("victim")), "keep");
}

}  // namespace
}  // namespace velmora

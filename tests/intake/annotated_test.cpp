/*
 * Tests save_annotated, which turns encoded image bytes and an optional title into a library
 * capture stored as lossless WebP. Each test builds a fresh AppFixture, feeds it bytes made by the
 * helpers below, and checks the returned record against the decoded input, the sidecar file, the
 * queued jobs and the broadcast events. Together they require that undecodable bytes leave nothing
 * behind, that the same pixels saved again resolve to one capture with one job, and that thumbnail
 * and broadcast failures do not fail the save.
 */
#include "intake/annotated.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdlib>
#include <functional>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/sidecar.h"
#include "support/app_fixture.h"
#include "support/jpeg_fixture.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::file_exists;

// Distinct pixels; every fourth one fully transparent with a colour under it,
// which a lossless store must keep.
RgbaImage drawing(uint32_t w, uint32_t h, uint8_t seed) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  // The count is taken in size_t before multiplying, so w * h * 4 is not computed in 32 bits.
  img.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    // Red follows the index and the seed, green steps once every seven pixels and blue is the seed
    // itself, so drawings with different seeds differ in every pixel and hash differently.
    img.pixels[i * 4 + 0] = static_cast<uint8_t>(i * 3 + seed);
    img.pixels[i * 4 + 1] = static_cast<uint8_t>(i / 7);
    img.pixels[i * 4 + 2] = seed;
    // Pixels 0, 4, 8, ... get alpha 0 while their red, green and blue stay set; comparing the
    // stored file with decode_image of the input then shows whether those hidden colours survived.
    img.pixels[i * 4 + 3] = i % 4 == 0 ? 0 : 255;
  }
  return img;
}

std::string jpeg_bytes(uint32_t w, uint32_t h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // Each sample is its index times five, truncated to a byte, which gives a repeating ramp across
  // the interleaved R, G, B samples.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 5);
  // The JPEG is lossy, so tests compare against what the decoder makes of these bytes, never
  // against the samples themselves.
  return testing::jpeg_of(w, h, 3, JCS_RGB, rgb);
}

std::span<const uint8_t> as_bytes(const std::string& s) {
  // A view over the string's bytes with no copy; it is valid only while `s` lives, which is why
  // callers keep the bytes in a named variable.
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

RgbaImage decoded(const std::string& path) {
  auto img = decode_image_file(path);
  // The streamed message is evaluated only when the expectation fails; an empty image is returned
  // then, so the caller's comparison fails instead of dereferencing an empty Result.
  EXPECT_TRUE(img) << img.error().message;
  return img ? *img : RgbaImage{};
}

TEST(SaveAnnotated, ImageBytesOfEachFormatBecomeANewCapture) {
  struct Case {
    const char* name;
    // Produced lazily, so each format is encoded inside its own loop iteration after the fixture
    // exists.
    std::function<std::string()> bytes;
    // The three forms a title can take: a text, no title, and an empty text; each must come back
    // unchanged in the row and the sidecar.
    std::optional<std::string> title;
  };
  const Case cases[] = {
      {"PNG with transparent pixels", [] { return *encode_png(drawing(30, 20, 1)); }, "arrows"},
      {"JPEG", [] { return jpeg_bytes(33, 17); }, std::nullopt},
      {"lossless WebP", [] { return encode_webp(drawing(16, 40, 2))->bytes; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case, so the captures, jobs and broadcasts of one format cannot be counted
    // for the next.
    AppFixture app;
    const std::string bytes = c.bytes();
    auto saved = save_annotated(app.shell(), app.state, as_bytes(bytes), c.title);
    ASSERT_TRUE(saved) << saved.error().message;

    // Exactly the decoded pixels, alpha included.
    EXPECT_EQ(decoded(saved->abs_path), *decode_image(bytes));
    EXPECT_EQ(saved->app_name, "annotated");
    EXPECT_EQ(saved->window_title, c.title);
    // Whatever the input format, the stored file is WebP.
    EXPECT_EQ(saved->format, "webp");
    EXPECT_EQ(saved->source_url, std::nullopt);
    EXPECT_TRUE(file_exists(saved->thumb_abs));
    // The sidecar sits at a path derived from the capture's relative path and repeats the row's
    // app name, title and creation time.
    auto sidecar = parse_sidecar(testing::read_text_file(app.lib.file(sidecar_rel_path(saved->rel_path))));
    ASSERT_TRUE(sidecar);
    EXPECT_EQ(sidecar->app_name, "annotated");
    EXPECT_EQ(sidecar->window_title, c.title);
    EXPECT_EQ(sidecar->created_at, saved->created_at);

    // One job per new capture, pointing at the stored file's absolute path.
    auto jobs = app.queued_jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].capture_id, saved->id);
    EXPECT_EQ(jobs[0].image_path, saved->abs_path);
    // One event on the captured channel whose payload is the capture id, and no image is written
    // to the clipboard.
    EXPECT_EQ(app.fake.broadcaster.payloads("velmora://captured"), std::vector<Json>{saved->id});
    EXPECT_EQ(app.fake.clipboard.image_writes(), 0);
  }
}

TEST(SaveAnnotated, TitleIsNormalisedInTheRowAndKeptInTheSidecar) {
  AppFixture app;
  const std::string png = *encode_png(drawing(8, 8, 3));
  // A title of full-width letters, an ideographic space and a circled digit.
  auto saved = save_annotated(app.shell(), app.state, as_bytes(png), "Ｎｏｔｅ　①");
  ASSERT_TRUE(saved) << saved.error().message;
  // The row keeps the plain form while the sidecar, read below, keeps the title exactly as given.
  EXPECT_EQ(saved->window_title, "Note 1");
  auto sidecar = parse_sidecar(testing::read_text_file(app.lib.file(sidecar_rel_path(saved->rel_path))));
  ASSERT_TRUE(sidecar);
  EXPECT_EQ(sidecar->window_title, "Ｎｏｔｅ　①");
}

TEST(SaveAnnotated, BytesThatAreNoImageAreRefusedWithTheDecodersMessage) {
  const std::string png = *encode_png(drawing(20, 20, 4));
  // The PNG is made once and cut in two ways; the other cases are plain bytes.
  const std::pair<const char*, std::string> cases[] = {
      {"text file", "hello, this is a text file\n"},
      {"empty", ""},
      {"truncated PNG", png.substr(0, png.size() / 2)},
      {"PNG signature only", png.substr(0, 8)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    AppFixture app;
    auto saved = save_annotated(app.shell(), app.state, as_bytes(bytes), "t");
    ASSERT_FALSE(saved);
    // The decoder is asked for the same bytes so the test needs no copy of each message:
    // save_annotated must pass the decoder's message through unchanged.
    auto expected = decode_image(bytes);
    ASSERT_FALSE(expected);
    EXPECT_EQ(saved.error().message, expected.error().message);
    // A refused save leaves no row, no data folder, no job and no event.
    EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 0);
    EXPECT_FALSE(file_exists(app.lib.file("data")));
    EXPECT_TRUE(app.queued_jobs().empty());
    EXPECT_TRUE(app.fake.broadcaster.events().empty());
  }
}

TEST(SaveAnnotated, TheSamePictureAgainAnswersTheFirstCaptureWithoutAnotherJob) {
  AppFixture app;
  const std::string png = *encode_png(drawing(24, 24, 5));
  auto first = save_annotated(app.shell(), app.state, as_bytes(png), "first");
  ASSERT_TRUE(first) << first.error().message;
  auto second = save_annotated(app.shell(), app.state, as_bytes(png), "second");
  ASSERT_TRUE(second) << second.error().message;
  // The second save answers the first capture: same id, the first title and the first timestamp;
  // the title "second" is dropped.
  EXPECT_EQ(second->id, first->id);
  EXPECT_EQ(second->window_title, "first");
  EXPECT_EQ(second->created_at, first->created_at);

  // Moves the capture to the trash; the 9 is passed through as given.
  app.lib.trash(first->id, 9);
  auto third = save_annotated(app.shell(), app.state, as_bytes(png), std::nullopt);
  ASSERT_TRUE(third) << third.error().message;
  EXPECT_EQ(third->id, first->id);
  // The third save of the same pixels still answers the first id and exactly one row is not
  // deleted, so the trashed capture is brought back rather than a new one made.
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures WHERE deleted_at IS NULL"), 1);

  auto jobs = app.queued_jobs();
  // Three saves, one job: only the first created work.
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].capture_id, first->id);
  // Every save, including the two that found an existing capture, broadcasts the id.
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://captured"), (std::vector<Json>{first->id, first->id, first->id}));
}

TEST(SaveAnnotated, AThumbnailThatCannotBeMadeIsOnlyLogged) {
  AppFixture app;
  const RgbaImage img = drawing(12, 12, 6);
  const std::string png = *encode_png(img);
  // The expected hash is encode_webp of the same pixels, so the stored file must be the WebP
  // encoding of the decoded PNG.
  const std::string sha = encode_webp(img)->sha256;
  // A file where the thumbnail's folder must go.
  testing::write_text_file(app.lib.file(parent_path(thumb_rel_path(sha))), "x");

  auto saved = save_annotated(app.shell(), app.state, as_bytes(png), "t");
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(saved->sha256, sha);
  // No thumbnail exists, yet the save succeeded with its hash, job and single broadcast.
  EXPECT_FALSE(file_exists(saved->thumb_abs));
  EXPECT_EQ(app.queued_jobs().size(), 1u);
  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 1u);
}

TEST(SaveAnnotated, ABroadcastFailureDoesNotFailTheSave) {
  AppFixture app;
  // Every broadcast from here on fails with this message.
  app.fake.broadcaster.fail_with("no windows");
  const std::string png = *encode_png(drawing(10, 10, 7));
  auto saved = save_annotated(app.shell(), app.state, as_bytes(png), std::nullopt);
  ASSERT_TRUE(saved) << saved.error().message;
  // The save still succeeds and its job is still queued.
  EXPECT_EQ(app.queued_jobs().size(), 1u);
}

}  // namespace
}  // namespace velmora

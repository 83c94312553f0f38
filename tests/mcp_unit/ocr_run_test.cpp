/*
 * Tests `reocr_capture_now` and `load_ocr_langs` against a fake recognition service and the
 * fixture's database. Each test stores a capture row plus a PNG on disk and installs a canned
 * answer under ja-JP on the fake. It then runs recognition with ja-JP and en-US and checks the
 * returned lines, the ocr_lines and captures rows, and the search tool. The fixture points TMPDIR
 * at a folder of its own for its lifetime, so scratch files left by recognition can be detected.
 */
#include "mcp/ocr_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>

#include "intake/image_encode.h"
#include "library/settings.h"
#include "tool_fixture.h"

namespace velmora::mcp::testing {
namespace {

class OcrRunTest : public ToolTest {
 protected:
  // setenv overwrites any current value; the old one is kept so the destructor can put it back.
  OcrRunTest() {
    // The enlarged copy goes to the temporary folder; a private one shows
    // that nothing is left behind.
    const char* old = std::getenv("TMPDIR");
    // getenv gives null when TMPDIR is unset, and then the destructor unsets it rather than
    // setting it to an empty string.
    if (old) old_tmpdir_ = old;
    ::setenv("TMPDIR", tmp_.path().c_str(), 1);
  }
  // Restoring matters because later tests in the same process would otherwise write into a folder
  // that `tmp_` has already removed.
  ~OcrRunTest() override {
    if (old_tmpdir_)
      ::setenv("TMPDIR", old_tmpdir_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

  // A stored capture with an image file of the given size.
  // With `blank`, the image is white: no text of any height is seen in it.
  std::pair<int64_t, std::string> stored(uint32_t width, uint32_t height, int n = 1,
                                         std::optional<std::string> title = std::nullopt, bool blank = false) {
    const CaptureRow row = add(n, 1000 + n, std::nullopt, std::move(title));
    RgbaImage image = test_image(width, height, static_cast<uint8_t>(n));
    // Every byte becomes 255, alpha included, so the image is opaque white.
    if (blank) std::fill(image.pixels.begin(), image.pixels.end(), uint8_t{255});
    auto png = encode_png(image);
    EXPECT_TRUE(png);
    // The file name carries `n`, so several captures in one test do not overwrite each other's
    // image.
    const std::string path = dir_.file("img" + std::to_string(n) + ".png");
    velmora::testing::write_text_file(path, *png);
    return {row.id, path};
  }
  Result<RecognizedText> run(int64_t id, const std::string& path) {
    return reocr_capture_now(*ctx_.db, id, path, {"ja-JP", "en-US"}, ocr_);
  }

  TempDir tmp_;
  std::optional<std::string> old_tmpdir_;
};

// The cases pair each limit with its neighbour: height 799 is enlarged and 800 is not, and width
// 4096 is enlarged while 4097, which doubles to 8194, is not.
TEST_F(OcrRunTest, SmallImagesAreReadAtTwiceTheirSizeWithBoxesScaledBack) {
  const struct {
    uint32_t width, height;
    bool enlarged;
  } cases[] = {
      {1000, 799, true},
      {1000, 800, false},
      {4096, 100, true},  // 2 x width is exactly 8192
      {4097, 100, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    auto [id, path] = stored(c.width, c.height, ++n, std::nullopt, /*blank=*/true);
    ocr_.install("ja-JP", std::vector<RecognizedLine>{engine_line("box", 40, 60, 200, 20)});
    // The count before the run lets each case check that exactly one more recognition reached the
    // fake.
    const size_t before = ocr_.recognitions().size();
    auto result = run(id, path);
    ASSERT_TRUE(result) << result.error().message;
    ASSERT_EQ(ocr_.recognitions().size(), before + 1);
    const auto seen = ocr_.recognitions().back();
    // Boxes come back in enlarged coordinates and are halved: x 40 becomes 20 and w 200 becomes
    // 100 when enlarged.
    const double scale = c.enlarged ? 0.5 : 1.0;
    EXPECT_EQ(seen.width, c.enlarged ? 2 * c.width : c.width) << c.width << "x" << c.height;
    EXPECT_EQ(seen.height, c.enlarged ? 2 * c.height : c.height);
    EXPECT_EQ(result->width, c.width);
    EXPECT_EQ(result->height, c.height);
    ASSERT_EQ(result->lines.size(), 1u);
    EXPECT_EQ(result->lines[0].x, 40 * scale);
    EXPECT_EQ(result->lines[0].w, 200 * scale);
    // SQLite concatenates the stored REAL values with a ".0", so the row reads
    // "20.0,30.0,100.0,10.0" for an enlarged image.
    EXPECT_EQ(
        text_of("SELECT x || ',' || y || ',' || w || ',' || h FROM ocr_lines WHERE capture_id = " + std::to_string(id)),
        c.enlarged ? "20.0,30.0,100.0,10.0" : "40.0,60.0,200.0,20.0");
  }
  // After all four cases, including the enlarged ones, nothing is left in the private TMPDIR.
  EXPECT_TRUE(std::filesystem::is_empty(tmp_.path()));
}

// The title "   " holds only spaces and counts as empty, so recognised text fills it.
TEST_F(OcrRunTest, StoresNormalisedLinesFillsAnEmptyTitleAndMarksDone) {
  auto [id, path] = stored(40, 30, 1, "   ");
  ocr_.install("ja-JP", std::vector<RecognizedLine>{engine_line("  "), engine_line(" 日本 語 ｘ "),
                                                    engine_line("日本\u3000語"), engine_line("日本  語")});
  auto result = run(id, path);
  ASSERT_TRUE(result) << result.error().message;
  // The blank line is not a line at all; the others come back as recognised.
  ASSERT_EQ(result->lines.size(), 3u);
  EXPECT_EQ(result->lines[0].text, " 日本 語 ｘ ");
  // Stored text differs from what is returned. The space between the CJK characters goes, as does
  // the ideographic space, and the full-width letter becomes an ASCII x. The double ASCII space in
  // the last line stays.
  EXPECT_EQ(text_of("SELECT GROUP_CONCAT(text, '|') FROM (SELECT text FROM ocr_lines ORDER BY id)"),
            " 日本語 x |日本語|日本  語");
  EXPECT_EQ(text_of("SELECT window_title FROM captures WHERE id = " + std::to_string(id)), "日本語 x");
  // ocr_state 1 marks the capture as done, and the NULL ocr_error shows as "none".
  EXPECT_EQ(text_of("SELECT ocr_state || '/' || IFNULL(ocr_error, 'none') FROM captures"), "1/none");
  EXPECT_EQ(value("search_screenshots", R"({"query":"日本語"})").size(), 1u);

  // Running again leaves the same rows and one full-text row.
  ASSERT_TRUE(run(id, path));
  // A second run replaces the lines rather than appending, so the count stays 3.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ocr_lines"), 3);
  EXPECT_EQ(value("search_screenshots", R"({"query":"日本語"})").size(), 1u);
}

TEST_F(OcrRunTest, NoLinesClearsTheOldTextAndStillMarksDone) {
  auto [id, path] = stored(40, 30, 1, "kept");
  set_lines(id, {"old words"});
  ocr_.install("ja-JP", std::vector<RecognizedLine>{});
  auto result = run(id, path);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->lines.empty());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ocr_lines"), 0);
  // A non-empty title is left alone, and state 1 holds even with no lines.
  EXPECT_EQ(text_of("SELECT window_title || ocr_state FROM captures"), "kept1");
  EXPECT_EQ(value("search_screenshots", R"({"query":"old words"})").size(), 0u);
}

TEST_F(OcrRunTest, AFailureMarksTheCaptureFailedWithTheTextItReturns) {
  auto [id, path] = stored(40, 30);
  set_lines(id, {"earlier"});
  const struct {
    const char* name;
    std::string path;
    FakeTextRecognitionService::Answer answer;
    std::string error;
  } cases[] = {
      {"missing image", dir_.file("nope.png"), std::vector<RecognizedLine>{}, ""},
      {"engine error", path, fail("engine crashed"), "engine crashed"},
  };
  for (const auto& c : cases) {
    ocr_.install("ja-JP", c.answer);
    auto result = run(id, c.path);
    ASSERT_FALSE(result) << c.name;
    if (!c.error.empty()) {
      EXPECT_EQ(result.error().message, c.error);
    }
    // Each failure sets ocr_state 2 and stores the returned message as ocr_error.
    EXPECT_EQ(text_of("SELECT ocr_state || ':' || ocr_error FROM captures"), "2:" + result.error().message);
    // The lines of the earlier recognition stay.
    EXPECT_EQ(text_of("SELECT text FROM ocr_lines"), "earlier");
  }
  // A fake with nothing installed, asked for an unknown tag, shows the error for having no usable
  // language.
  FakeTextRecognitionService none;
  auto no_language = reocr_capture_now(*ctx_.db, id, path, {"xx-YY"}, none);
  ASSERT_FALSE(no_language);
  EXPECT_EQ(no_language.error().message,
            "no OCR language pack installed (install the Tesseract language packages, e.g. tesseract-ocr-jpn and "
            "tesseract-ocr-eng)");
}

TEST_F(OcrRunTest, LanguagesComeFromTheSettingWithTheDefaultWhenNoneIsLeft) {
  using Tags = std::vector<std::string>;
  EXPECT_EQ(load_ocr_langs(*ctx_.db), (Tags{"ja-JP", "en-US"}));
  const struct {
    const char* value;
    Tags tags;
  } cases[] = {
      {" en-US , ,ja-JP ", Tags{"en-US", "ja-JP"}},
      {"en-US,en-US", Tags{"en-US", "en-US"}},
      {"", Tags{"ja-JP", "en-US"}},
      {" , ,\u3000", Tags{"ja-JP", "en-US"}},
      {"en-US;ja-JP", Tags{"en-US;ja-JP"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(db([&](Database& d) { return set_setting(d, "ocr_langs", c.value); }));
    EXPECT_EQ(load_ocr_langs(*ctx_.db), c.tags) << c.value;
  }
}

}  // namespace
}  // namespace velmora::mcp::testing

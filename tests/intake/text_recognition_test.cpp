/*
 * Tests for recognize_file and recognize_image, mostly against a fake recognition service that
 * records which tags it was asked about, the profile requests it got, and each recognition with
 * its engine tag and image size. The fake cases pin down several rules: how tags become one
 * combined engine or fall back to the profile languages, the size limit checked before any
 * language, how line boxes are made, which blank lines are dropped, and how failures pass through.
 * The last tests use the process-wide Tesseract service, on fixture PNGs and on text drawn with
 * cairo.
 */
#include "intake/text_recognition.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_text_recognition.h"
#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::FakeTextRecognitionService;
using Tags = std::vector<std::string>;

// Fixture images live in a directory fixed at build time.
const std::string kFixtures = VELMORA_FIXTURES_DIR;

// Writes an opaque white PNG of the given size and returns its path.
std::string write_png(const testing::TempDir& dir, const std::string& name, uint32_t width, uint32_t height) {
  // Every byte is 255, so the image is all white and fully opaque.
  RgbaImage image{width, height, std::vector<uint8_t>(size_t{4} * width * height, 255)};
  auto png = encode_png(image);
  EXPECT_TRUE(png) << png.error().message;
  const std::string path = dir.file(name);
  // If encoding failed, an empty file is written so the caller still gets a path. The failure is
  // already recorded above.
  testing::write_text_file(path, png ? *png : std::string());
  return path;
}

RecognizedLine line(std::string text, std::vector<RecognizedWord> words) {
  return RecognizedLine{std::move(text), std::move(words)};
}
// Word boxes are x, y, width and height; the word text doesn't matter to these tests.
RecognizedWord word(float x, float y, float w, float h) { return RecognizedWord{"w", x, y, w, h}; }

// One line with one word, installed for any engine that only needs to succeed.
const std::vector<RecognizedLine> kOneLine = {line("text", {word(1, 2, 3, 4)})};

// Dark lines of text on white, as a screen shows them: `size` pixel DejaVu
// Sans, one line per entry.
RgbaImage rendered_text(const std::vector<std::string>& lines, double size = 20) {
  // The width is fixed, and each line gets 1.8 times the font size, plus 40 pixels of margin. At
  // size 20 with three lines that gives 3*36+40 = 148 rows.
  const int width = 1100;
  const int line_height = static_cast<int>(size * 1.8);
  const int height = line_height * static_cast<int>(lines.size()) + 40;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Places each baseline three quarters of the way into its line band, below a 20-pixel top
    // margin.
    cairo_move_to(cr, 30, 20 + line_height * (static_cast<double>(i) + 0.75));
    cairo_show_text(cr, lines[i].c_str());
  }
  cairo_destroy(cr);
  // Flushes cairo's drawing before its pixel memory is read directly.
  cairo_surface_flush(surface);
  RgbaImage image{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                  std::vector<uint8_t>(size_t{4} * width * height)};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // An RGB24 pixel is a native 32-bit word with red in bits 16-23, green in 8-15 and blue in
    // 0-7, and the top byte unused. The shifts pull the channels out, and alpha is set opaque.
    // Rows are stride bytes apart, which can be more than 4*width.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      uint8_t* out = &image.pixels[(size_t{static_cast<size_t>(width)} * y + x) * 4];
      out[0] = static_cast<uint8_t>(row[x] >> 16);
      out[1] = static_cast<uint8_t>(row[x] >> 8);
      out[2] = static_cast<uint8_t>(row[x]);
      out[3] = 255;
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

// The words of all lines, split at white space.
std::vector<std::string> words_of(const RecognizedText& text) {
  std::vector<std::string> words;
  for (const auto& l : text.lines) {
    // Splits at any white space, so words_of ignores how the engine spaced them.
    std::istringstream in(l.text);
    for (std::string w; in >> w;) words.push_back(w);
  }
  return words;
}

std::string without_spaces(std::string s) {
  // Removes only ASCII spaces.
  std::erase(s, ' ');
  return s;
}

// The service is asked about every given tag in order, duplicates and malformed ones included, and
// requested_tags records that. The installed ones, without repeats, are joined with '+' into one
// engine led by the first. With none installed, the first installed profile language is used.
// Without that, the call fails with the language-pack message before any recognition.
TEST(RecognizeFile, ReadsEveryLanguageWithAnEngineInOnePass) {
  struct Case {
    const char* name;
    Tags tags;
    Tags installed;
    Tags profile;
    const char* engine;  // nullptr: the call fails for want of a language
    Tags requested;
  } cases[] = {
      {"a malformed tag is skipped", {"xx-INVALID", "en-US"}, {"en-US"}, {}, "en-US", {"xx-INVALID", "en-US"}},
      {"every installed tag joins one engine, in the order given, the first as the main one",
       {"ja-JP", "en-US"},
       {"ja-JP", "en-US"},
       {},
       "ja-JP+en-US",
       {"ja-JP", "en-US"}},
      {"uninstalled tags are skipped",
       {"fr-FR", "de-DE", "en-US"},
       {"en-US", "de-DE"},
       {},
       "de-DE+en-US",
       {"fr-FR", "de-DE", "en-US"}},
      {"a tag given twice counts once",
       {"en-US", "de-DE", "en-US"},
       {"en-US", "de-DE"},
       {},
       "en-US+de-DE",
       {"en-US", "de-DE", "en-US"}},
      {"one installed tag among others is an engine of its own",
       {"ja-JP", "fr-FR"},
       {"ja-JP"},
       {"en-US"},
       "ja-JP",
       {"ja-JP", "fr-FR"}},
      {"no installed tag falls back to the profile", {"fr-FR"}, {"de-DE"}, {"es-ES", "de-DE"}, "de-DE", {"fr-FR"}},
      {"an empty list uses the profile", {}, {"en-GB"}, {"en-GB"}, "en-GB", {}},
      {"neither tags nor profile have an engine", {"ja-JP"}, {}, {"en-US"}, nullptr, {"ja-JP"}},
      {"an empty list and no profile engine", {}, {"en-US"}, {"ko-KR"}, nullptr, {}},
  };
  testing::TempDir dir;
  const std::string path = write_png(dir, "a.png", 20, 10);
  for (const auto& c : cases) {
    FakeTextRecognitionService service;
    for (const auto& tag : c.installed) service.install(tag, kOneLine);
    service.set_profile_languages(c.profile);

    // Each case gets a fresh service, so the requests and recognitions are only those of this
    // call.
    auto result = recognize_file(path, c.tags, service);

    EXPECT_EQ(service.requested_tags(), c.requested) << c.name;
    if (c.engine == nullptr) {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error().message,
                "no OCR language pack installed (install the Tesseract language packages, e.g. tesseract-ocr-jpn and "
                "tesseract-ocr-eng)")
          << c.name;
      EXPECT_TRUE(service.recognitions().empty()) << c.name;
      continue;
    }
    ASSERT_TRUE(result) << c.name << ": " << result.error().message;
    ASSERT_EQ(service.recognitions().size(), 1u) << c.name;
    EXPECT_EQ(service.recognitions()[0].engine_tag, c.engine) << c.name;
  }
}

// The width and the height are each checked against the service's limit, 16 here, and both equal
// to the limit are accepted. The size check comes first, so an oversized image is refused even
// when no language is installed.
TEST(RecognizeFile, RefusesImagesLargerThanTheEngineAccepts) {
  struct Case {
    const char* name;
    uint32_t width, height;
    bool installed;
    const char* error;  // nullptr: recognised
  } cases[] = {
      {"one pixel too wide", 17, 8, true, "image 17x8 exceeds OcrEngine limit 16"},
      {"one pixel too tall", 8, 17, true, "image 8x17 exceeds OcrEngine limit 16"},
      {"exactly the limit", 16, 16, true, nullptr},
      {"size is checked before the language", 17, 17, false, "image 17x17 exceeds OcrEngine limit 16"},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    FakeTextRecognitionService service;
    service.set_max_image_dimension(16);
    if (c.installed) service.install("en-US", kOneLine);
    const std::string path =
        write_png(dir, std::to_string(c.width) + "x" + std::to_string(c.height) + ".png", c.width, c.height);

    auto result = recognize_file(path, {"en-US"}, service);

    if (c.error != nullptr) {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error().message, c.error) << c.name;
      EXPECT_TRUE(service.recognitions().empty()) << c.name;
    } else {
      ASSERT_TRUE(result) << c.name << ": " << result.error().message;
      ASSERT_EQ(service.recognitions().size(), 1u);
      // The recognition is given the decoded image at its own size.
      EXPECT_EQ(service.recognitions()[0].width, c.width);
      EXPECT_EQ(service.recognitions()[0].height, c.height);
    }
  }
}

// Each line gets the union of its word boxes. For "Total 120", the words span x 10 to 70 and y 18
// to 32, so the box is 10, 18, 60, 14. Lines with no words, and lines of only spaces, tabs or the
// ideographic space, are dropped. Other text is kept untrimmed, and every line's confidence is
// 1.0.
TEST(RecognizeFile, LinesGetTheBoxOfTheirWordsAndBlankLinesAreDropped) {
  testing::TempDir dir;
  const std::string path = write_png(dir, "a.png", 40, 30);
  FakeTextRecognitionService service;
  service.install("en", std::vector<RecognizedLine>{
                            line("Total 120", {word(10, 20, 30, 10), word(50, 18, 20, 14)}),
                            line("   ", {word(0, 0, 5, 5)}),
                            line("\u3000\t", {word(0, 0, 5, 5)}),
                            line("no words", {}),
                            line("", {}),
                            line(" padded ", {word(1.5f, 2.25f, 3, 4)}),
                            line("caf\xC3", {word(7, 8, 9, 10)}),
                        });

  auto result = recognize_file(path, {"en"}, service);

  ASSERT_TRUE(result) << result.error().message;
  // The result carries the decoded image's size.
  EXPECT_EQ(result->width, 40);
  EXPECT_EQ(result->height, 30);
  struct Expected {
    std::string text;
    double x, y, w, h;
  } expected[] = {
      {"Total 120", 10, 18, 60, 14},
      {" padded ", 1.5, 2.25, 3, 4},     // kept untrimmed
      {"caf\xEF\xBF\xBD", 7, 8, 9, 10},  // invalid UTF-8 becomes U+FFFD
  };
  // Three of the seven engine lines survive, in their original order.
  ASSERT_EQ(result->lines.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TextLine& got = result->lines[i];
    EXPECT_EQ(got.text, expected[i].text) << i;
    EXPECT_EQ(got.confidence, 1.0f) << i;
    EXPECT_DOUBLE_EQ(got.x, expected[i].x) << i;
    EXPECT_DOUBLE_EQ(got.y, expected[i].y) << i;
    EXPECT_DOUBLE_EQ(got.w, expected[i].w) << i;
    EXPECT_DOUBLE_EQ(got.h, expected[i].h) << i;
  }
}

TEST(RecognizeFile, FailuresEndTheCallWithTheirText) {
  testing::TempDir dir;
  const std::string image = write_png(dir, "a.png", 8, 8);
  testing::write_text_file(dir.file("broken.png"), "this is not an image");

  {  // A missing file fails before any engine is asked for.
    FakeTextRecognitionService service;
    service.install("en", kOneLine);
    auto result = recognize_file(dir.file("missing.webp"), {"en"}, service);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "No such file or directory");
    EXPECT_TRUE(service.requested_tags().empty());
    EXPECT_EQ(service.profile_requests(), 0);
  }
  {  // So does a file that is not an image, with the decoder's text.
    FakeTextRecognitionService service;
    service.install("en", kOneLine);
    auto result = recognize_file(dir.file("broken.png"), {"en"}, service);
    ASSERT_FALSE(result);
    // The message is the one decode_image_file gives for the same file.
    EXPECT_EQ(result.error().message, decode_image_file(dir.file("broken.png")).error().message);
    EXPECT_TRUE(service.requested_tags().empty());
  }
  {  // An engine's failure is the call's failure.
    FakeTextRecognitionService service;
    // An engine installed to fail; its message is returned unchanged.
    service.install("en", fail("engine broke"));
    auto result = recognize_file(image, {"en"}, service);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "engine broke");
  }
}

// A path with ".." and a path through a symbolic link both reach the same 12x7 image.
TEST(RecognizeFile, ResolvesDotDotAndLinks) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.file("sub"));
  write_png(dir, "a.png", 12, 7);
  std::filesystem::create_symlink(dir.file("a.png"), dir.file("link.png"));
  for (const std::string& path : {dir.file("sub/../a.png"), dir.file("./link.png")}) {
    FakeTextRecognitionService service;
    service.install("en", kOneLine);
    auto result = recognize_file(path, {"en"}, service);
    ASSERT_TRUE(result) << path << ": " << result.error().message;
    EXPECT_EQ(result->width, 12) << path;
    EXPECT_EQ(result->height, 7) << path;
  }
}

// The real engines, through the process-wide service.

TEST(RecognizeFileWithTesseract, EnglishLines) {
  // The malformed tag is passed over and English is still read.
  auto result =
      recognize_file(kFixtures + "/ocr_english_lines.png", {"xx-INVALID", "en-US"}, default_text_recognition_service());
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(result->width, 560);
  EXPECT_EQ(result->height, 96);
  ASSERT_EQ(result->lines.size(), 2u);
  EXPECT_EQ(result->lines[0].text, "Invoice 2024 total due");
  EXPECT_EQ(result->lines[1].text, "The quick brown fox jumps over 12 lazy dogs");
  for (const auto& l : result->lines) {
    EXPECT_GE(l.x, 0);
    EXPECT_GE(l.y, 0);
    EXPECT_LE(l.x + l.w, 560);
    EXPECT_LE(l.y + l.h, 96);
    EXPECT_EQ(l.confidence, 1.0f);
  }
  // The long line is wider than the short one and lies below it.
  EXPECT_GT(result->lines[1].w, result->lines[0].w);
  // The second line's top is at or below the first line's bottom, with one pixel of slack.
  EXPECT_GE(result->lines[1].y, result->lines[0].y + result->lines[0].h - 1);
}

TEST(RecognizeFileWithTesseract, EnglishWordsAndSymbolsWithTheDefaultLanguages) {
  // The default languages put Japanese first; English is read along in the
  // same pass, so Latin letters, digits and symbols keep their shapes (the
  // Japanese data alone reads "5096" and "bob.jones@⑥example.org" here).
  const RgbaImage image = rendered_text({
      "The quokka smiled at the camera",
      "Save 50% today with discount_code SPRING",
      "Write to bob.jones@example.org about the report",
  });
  // recognize_image takes the pixels straight away, with no file to read.
  auto result = recognize_image(image, {"ja-JP", "en-US"}, default_text_recognition_service());
  ASSERT_TRUE(result) << result.error().message;
  const std::vector<std::string> words = words_of(*result);
  std::string all;
  for (const auto& l : result->lines) all += l.text + " | ";
  // Words are matched whole after white-space splitting, so each expected token must come out in
  // one piece.
  for (const char* expected : {"quokka", "50%", "discount_code", "bob.jones@example.org", "camera", "report"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << expected << " in: " << all;
  }
}

TEST(RecognizeFileWithTesseract, JapaneseLine) {
  auto result =
      recognize_file(kFixtures + "/ocr_japanese_line.png", {"ja-JP", "en-US"}, default_text_recognition_service());
  ASSERT_TRUE(result) << result.error().message;
  ASSERT_EQ(result->lines.size(), 1u);
  // Spaces are removed before comparing, so the engine's spacing between the characters doesn't
  // matter.
  EXPECT_EQ(without_spaces(result->lines[0].text), "日本語の文章を認識します");
  // A single horizontal line of text has a box wider than it is tall.
  EXPECT_GT(result->lines[0].w, result->lines[0].h);
}

}  // namespace
}  // namespace velmora

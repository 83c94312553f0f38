#include "intake/masking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/file_store.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/sidecar.h"
#include "support/app_fixture.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::file_exists;

// Every pixel differs from every other, so a pixel's colour tells where in
// the source it came from.
RgbaImage gradient(uint32_t w, uint32_t h, uint8_t blue = 0x80) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 2);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = blue;
      p[3] = 255;
    }
  }
  return img;
}

uint32_t pixel(const RgbaImage& img, uint32_t x, uint32_t y) {
  const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

TextLine box(double x, double y, double w, double h, std::string text = "") {
  TextLine line;
  line.text = std::move(text);
  line.x = x;
  line.y = y;
  line.w = w;
  line.h = h;
  return line;
}

// ------------------------------------------------------------ text rules

TEST(IsSensitiveText, Table) {
  const std::string kBearer20 = "abcdefghijklmnopqrst";  // 20 bytes, letters only
  const std::string kBearer19 = "abcdefghijklmnopqrs";
  const std::string k32 = "a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6";  // letters and digits
  ASSERT_EQ(k32.size(), 32u);
  struct Case {
    const char* name;
    std::string text;
    bool sensitive;
  };
  const Case cases[] = {
      {"label, space and e-mail address", "Contact: alice@example.com", true},
      {"address in parentheses", "(bob@example.org)", true},
      {"address in angle brackets and a comma", "To: <carol@mail.example.co.jp>,", true},
      {"address followed by a full stop", "write to dave@example.com.", true},
      {"address in quotes and semicolon", "\"eve@example.net\";", true},
      {"ideographic space separates the address", "連絡先\u3000frank@example.com", true},
      {"the local part is not examined", "!#$%@example.com", true},
      {"domain ending of one letter", "x@example.c", false},
      {"domain ending with a digit", "x@example.c0m", false},
      {"at sign first", "@example.com", false},
      {"at sign last", "alice@", false},
      {"two at signs", "a@b@example.com", false},
      {"full stop first in the domain", "alice@.com", false},
      {"domain without a full stop", "alice@examplecom", false},
      {"path after the domain ending", "alice@example.com/path", false},
      {"letters of another script glued to the ending", "メールalice@example.comまで", false},
      {"full-width at sign", "alice\uFF20example.com", false},

      {"AI secret key prefix, short rest", "key sk-abc", true},
      {"prefix alone", "sk-", true},
      {"payment live secret", "sk_live_x", true},
      {"payment publishable", "pk_live_1", true},
      {"code host personal token", "ghp_x", true},
      {"code host fine-grained token", "github_pat_1", true},
      {"team chat bot token", "xoxb-1", true},
      {"cloud access key id", "AKIAIOSFODNN7EXAMPLE", true},
      {"API key", "AIzaSy", true},
      {"OAuth access token with a full stop", "ya29.a0Af", true},
      {"second code host token", "glpat-xyz", true},
      {"prefix inside punctuation", "(ghs_abc)", true},
      {"prefix in another case", "SK-abc Ghp_abc akiaXYZ", false},
      {"prefix not at the token's start", "xsk-abc mygho_token", false},

      {"32-character token of letters and digits", "token " + k32, true},
      {"32 characters with underscore and hyphen", "ab_cd-ef12345678901234567890abcd", true},
      {"long token followed by a full stop", k32 + ".", true},
      {"31-character token", k32.substr(0, 31), false},
      {"40 letters without a digit", std::string(40, 'q'), false},
      {"40 digits without a letter", std::string(40, '7'), false},
      {"40 characters with a full stop inside", std::string(20, 'a') + "." + std::string(19, '1'), false},
      {"40 characters with a slash inside", std::string(20, 'a') + "/" + std::string(19, '1'), false},

      {"Bearer and a 20-byte token", "Authorization: Bearer " + kBearer20, true},
      {"Bearer and a 19-byte token", "Authorization: Bearer " + kBearer19, false},
      {"bearer in lower case", "bearer " + kBearer20, false},
      {"Bearer as the last token", "use Bearer", false},
      {"Bearer with a colon is trimmed to Bearer", "Bearer: " + kBearer20, true},
      {"token length counts bytes, not characters", "Bearer あいうえおかき", true},
      {"an emptied token between breaks the pair", "Bearer , " + kBearer20, false},
      {"a tab between is white space too", "Bearer\t" + kBearer20, true},
      {"token before Bearer does not count", kBearer20 + " Bearer", false},

      {"empty text", "", false},
      {"only white space", " \t\u3000 ", false},
      {"plain words", "hello world, see you at 10:30.", false},
      {"only punctuation", "(.) [;] <:>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_sensitive_text(c.text), c.sensitive) << c.name << ": " << c.text;
}

TEST(TrimTokenPunctuation, BothEndsAnyNumberOfTimesInsideKept) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"(<a@b.cc>),", "a@b.cc"}, {"\"'[x.y]'\"", "x.y"}, {"a;b", "a;b"}, {":;.,", ""}, {"-x-", "-x-"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(trim_token_punctuation(in), out) << in;
}

TEST(IsSensitiveText, HostileLinesAreScannedWithoutTrouble) {
  // A damaged or hostile OCR row: megabytes in one token, a million tokens,
  // bytes that are no UTF-8. None of them may crash the scan.
  EXPECT_FALSE(is_sensitive_text(std::string(8 << 20, '@')));
  std::string many;
  for (int i = 0; i < 1'000'000; ++i) many += "x ";
  EXPECT_FALSE(is_sensitive_text(many));
  EXPECT_TRUE(is_sensitive_text(many + "a@example.com"));
  // 0xC2 0xA0 is a no-break space; a lone 0xA0 or an overlong space is not.
  EXPECT_TRUE(is_sensitive_text("x\xC2\xA0sk-1"));
  EXPECT_FALSE(is_sensitive_text("x\xA0sk-1"));
  EXPECT_FALSE(is_sensitive_text("x\xC0\xA0sk-1"));
  EXPECT_FALSE(is_sensitive_text("\xF0\x9F"));
}

TEST(FindSensitiveLines, KeepsTheSensitiveOnesInOrder) {
  const std::vector<TextLine> lines = {box(0, 0, 1, 1, "hello"), box(1, 0, 1, 1, "ghp_1"), box(2, 0, 1, 1, "world"),
                                       box(3, 0, 1, 1, "a@b.cd")};
  const auto found = find_sensitive_lines(lines);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].text, "ghp_1");
  EXPECT_EQ(found[1].text, "a@b.cd");
  EXPECT_EQ(found[1].x, 3);
}

// ------------------------------------------------------------ pixels

TEST(PixelateRegion, BoxesBecomeMosaicsAndNothingOutsideChanges) {
  struct Case {
    const char* name;
    TextLine box;
    bool changes;
    uint32_t x0, y0, x1, y1;  // the area expected to change
    uint32_t cells;           // distinct colours inside it
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"24x24 inside: 2 by 2 cells", box(12, 12, 24, 24), true, 12, 12, 36, 36, 4},
      {"cut at the right and bottom edges", box(50, 40, 30, 30), true, 50, 40, 64, 48, 1},
      {"11 pixels wide: one cell across", box(5, 5, 11, 24), true, 5, 5, 16, 29, 2},
      {"23 pixels wide: still one cell, 36: three", box(0, 0, 23, 36), true, 0, 0, 23, 36, 3},
      {"fractional values rounded, 2.5 to 3", box(2.5, 2.5, 24.4, 12.5), true, 3, 3, 27, 16, 2},
      {"negative origin counts as 0", box(-5, -5, 30, 30), true, 0, 0, 30, 30, 4},
      {"huge box saturates to the whole image", box(0, 0, 1e12, 1e300), true, 0, 0, 64, 48, 20},
      {"not a number counts as 0", box(kNaN, 0, 24, 12), true, 0, 0, 24, 12, 2},
      {"wholly right of the image", box(70, 0, 10, 10), false, 0, 0, 0, 0, 0},
      {"wholly below the image", box(0, 48, 10, 10), false, 0, 0, 0, 0, 0},
      {"zero width", box(10, 10, 0, 20), false, 0, 0, 0, 0, 0},
      {"width rounds to zero", box(10, 10, 0.4, 20), false, 0, 0, 0, 0, 0},
      {"negative height", box(10, 10, 20, -20), false, 0, 0, 0, 0, 0},
  };
  const RgbaImage original = gradient(64, 48);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaImage img = original;
    pixelate_region(img, c.box);
    ASSERT_EQ(img.width, original.width);
    ASSERT_EQ(img.pixels.size(), original.pixels.size());
    if (!c.changes) {
      EXPECT_EQ(img, original);
      continue;
    }
    std::set<uint32_t> source_colours;
    std::set<uint32_t> colours;
    for (uint32_t y = 0; y < img.height; ++y) {
      for (uint32_t x = 0; x < img.width; ++x) {
        const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        if (!inside) {
          ASSERT_EQ(pixel(img, x, y), pixel(original, x, y)) << "outside pixel " << x << "," << y;
        } else {
          colours.insert(pixel(img, x, y));
          source_colours.insert(pixel(original, x, y));
        }
      }
    }
    EXPECT_EQ(colours.size(), c.cells);
    for (uint32_t colour : colours) EXPECT_TRUE(source_colours.count(colour)) << "a colour from outside the box";
  }
}

TEST(PixelateRegion, CellsAreTwelvePixelsOfOneColourTakenFromTheCell) {
  const RgbaImage original = gradient(64, 48);
  RgbaImage img = original;
  pixelate_region(img, box(12, 12, 24, 24));
  for (uint32_t cy = 0; cy < 2; ++cy) {
    for (uint32_t cx = 0; cx < 2; ++cx) {
      const uint32_t left = 12 + cx * 12, top = 12 + cy * 12;
      const uint32_t colour = pixel(img, left, top);
      bool from_cell = false;
      for (uint32_t y = top; y < top + 12; ++y) {
        for (uint32_t x = left; x < left + 12; ++x) {
          EXPECT_EQ(pixel(img, x, y), colour) << x << "," << y;
          from_cell |= pixel(original, x, y) == colour;
        }
      }
      EXPECT_TRUE(from_cell) << "cell " << cx << "," << cy;
    }
  }
}

TEST(PasteImage, ReplacesPixelsAlphaIncludedAndClipsAtTheEdges) {
  RgbaImage dest = gradient(8, 6);
  RgbaImage src;
  src.width = 4;
  src.height = 4;
  src.pixels.assign(4 * 4 * 4, 0);  // transparent black: replaces, no blending
  const RgbaImage before = dest;
  paste_image(dest, src, 6, 4);
  for (uint32_t y = 0; y < 6; ++y)
    for (uint32_t x = 0; x < 8; ++x)
      EXPECT_EQ(pixel(dest, x, y), (x >= 6 && y >= 4) ? 0u : pixel(before, x, y)) << x << "," << y;
  RgbaImage untouched = before;
  paste_image(untouched, src, 8, 0);
  paste_image(untouched, src, 0, 6);
  EXPECT_EQ(untouched, before);
}

// ------------------------------------------------------------ the command

class MaskCaptureTest : public ::testing::Test {
 protected:
  // A capture stored the way every path stores one, without OCR lines.
  CaptureRow add_source(const RgbaImage& img, std::optional<std::string> app_name, std::optional<std::string> title) {
    auto encoded = encode_webp(img);
    EXPECT_TRUE(encoded);
    auto stored = store_image(app.state.library(), *encoded, NewCaptureValues{{}, app_name, title, true});
    EXPECT_TRUE(stored) << stored.error().message;
    return stored->row;
  }
  void add_line(int64_t id, const TextLine& line) {
    auto stmt = app.lib.db().prepare(
        "INSERT INTO ocr_lines(capture_id, text, confidence, x, y, w, h) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    ASSERT_TRUE(stmt);
    ASSERT_TRUE(stmt->bind_all(id, line.text, static_cast<double>(line.confidence), line.x, line.y, line.w, line.h));
    ASSERT_TRUE(stmt->run());
  }
  int64_t count(const std::string& sql) { return app.lib.scalar(sql); }
  RgbaImage stored_image(const CaptureRow& row) {
    auto img = decode_image_file(row.abs_path);
    EXPECT_TRUE(img) << img.error().message;
    return img ? *img : RgbaImage{};
  }

  AppFixture app;
};

TEST_F(MaskCaptureTest, PixelatesTheSensitiveLinesIntoANewCapture) {
  const RgbaImage original = gradient(96, 48);
  const CaptureRow source = add_source(original, "Mail", "Chat");
  const TextLine email = box(0, 0, 48, 24, "Contact: alice@example.com");
  const TextLine harmless = box(48, 0, 48, 24, "hello world");
  const TextLine bearer = box(10.4, 24, 60, 24, "Authorization: Bearer abcdefghijklmnopqrstu");
  add_line(source.id, email);
  add_line(source.id, harmless);
  add_line(source.id, bearer);

  auto masked = mask_capture(app.shell(), app.state, source.id);
  ASSERT_TRUE(masked) << masked.error().message;

  EXPECT_NE(masked->id, source.id);
  EXPECT_EQ(masked->app_name, "Mail");
  EXPECT_EQ(masked->window_title, "Chat (マスク)");
  EXPECT_EQ(masked->format, "webp");
  EXPECT_EQ(masked->width, 96);
  EXPECT_EQ(masked->height, 48);
  EXPECT_EQ(masked->ocr_state, 0);

  RgbaImage expected = original;
  pixelate_region(expected, email);
  pixelate_region(expected, bearer);
  const RgbaImage stored = stored_image(*masked);
  EXPECT_EQ(stored, expected);
  EXPECT_NE(stored, original);
  // The harmless line's area above the bearer line is left as it was.
  for (uint32_t y = 0; y < 24; ++y)
    for (uint32_t x = 48; x < 96; ++x) ASSERT_EQ(pixel(stored, x, y), pixel(original, x, y));
  // The source capture is not changed.
  EXPECT_EQ(stored_image(source), original);

  auto sidecar = parse_sidecar(testing::read_text_file(app.lib.file(sidecar_rel_path(masked->rel_path))));
  ASSERT_TRUE(sidecar);
  EXPECT_EQ(sidecar->sha256, masked->sha256);
  EXPECT_EQ(sidecar->app_name, "Mail");
  EXPECT_EQ(sidecar->window_title, "Chat (マスク)");
  EXPECT_EQ(sidecar->created_at, masked->created_at);
  EXPECT_TRUE(file_exists(masked->thumb_abs));

  auto jobs = app.queued_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].capture_id, masked->id);
  EXPECT_EQ(jobs[0].image_path, masked->abs_path);
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://captured"), std::vector<Json>{masked->id});
  EXPECT_EQ(app.fake.broadcaster.events().size(), 1u);
  EXPECT_EQ(app.fake.clipboard.image_writes(), 0);
}

TEST_F(MaskCaptureTest, TitleOfTheMaskedCapture) {
  struct Case {
    const char* name;
    std::optional<std::string> source_title;
    std::optional<std::string> app_name;
    std::string title;
  };
  const Case cases[] = {
      {"titled source", "Chat", "Slack", "Chat (マスク)"},
      {"source without a title", std::nullopt, std::nullopt, "マスク"},
      {"source with an empty title", "", "Term", "マスク"},
      {"an address in the title is hidden, the rest stays", "Contact: alice.smith@example.com", "Mail",
       "Contact: *** (マスク)"},
      {"punctuation around a value stays", "To <bob@example.org>, cc", "Mail", "To <***>, cc (マスク)"},
      {"each kind of value", "Bearer abcdefghijklmnopqrstu key ghp_x AKIA1 " + std::string(32, 'a') + "1 end", "Term",
       "Bearer *** key *** *** *** end (マスク)"},
      {"a short bearer token is no value", "Bearer abc", "Term", "Bearer abc (マスク)"},
  };
  uint8_t blue = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaptureRow source = add_source(gradient(40, 30, blue++), c.app_name, c.source_title);
    add_line(source.id, box(0, 0, 30, 20, "ghp_secret"));
    auto masked = mask_capture(app.shell(), app.state, source.id);
    ASSERT_TRUE(masked) << masked.error().message;
    EXPECT_EQ(masked->window_title, c.title);
    EXPECT_EQ(masked->app_name, c.app_name);
  }
}

TEST_F(MaskCaptureTest, NoTextOfTheMaskedCopyHoldsAMaskedValue) {
  // A picture without a window title is titled from its first line, which
  // is the line that gets masked.
  const std::string line = "Contact: alice.smith@example.com / token sk-proj-4f9a";
  const CaptureRow source = add_source(gradient(60, 30, 7), "alice.smith@example.com", std::nullopt);
  RecognizedText text{{box(0, 0, 60, 20, line)}, 60, 30};
  ASSERT_TRUE(store_ocr_result(app.lib.db(), source.id, text));

  auto masked = mask_capture(app.shell(), app.state, source.id);
  ASSERT_TRUE(masked) << masked.error().message;
  EXPECT_EQ(masked->window_title, "Contact: *** / token *** (マスク)");
  EXPECT_EQ(masked->app_name, "***");
  auto sidecar = parse_sidecar(testing::read_text_file(app.lib.file(sidecar_rel_path(masked->rel_path))));
  ASSERT_TRUE(sidecar);
  EXPECT_EQ(sidecar->window_title, masked->window_title);
  EXPECT_EQ(sidecar->app_name, masked->app_name);
  for (const char* term : {"\"alice.smith\"", "\"example.com\"", "\"sk-proj-4f9a\""}) {
    EXPECT_EQ(app.lib.fts_match(term), std::vector<int64_t>{source.id}) << term;
  }
}

TEST_F(MaskCaptureTest, NothingToMaskOrNoCaptureWritesNothing) {
  const CaptureRow without_lines = add_source(gradient(40, 30, 1), "Mail", "a");
  const CaptureRow harmless = add_source(gradient(40, 30, 2), "Mail", "b");
  add_line(harmless.id, box(0, 0, 30, 20, "hello world"));
  add_line(harmless.id, box(0, 0, 30, 20, "bearer abcdefghijklmnopqrstuvwxyz"));
  struct Case {
    const char* name;
    int64_t id;
    std::string error;
  };
  const Case cases[] = {
      {"no capture with that id", 9999, "画像が見つかりませんでした"},
      {"capture without text lines", without_lines.id, "マスク対象（メール/APIキー）が見つかりませんでした"},
      {"capture with harmless lines only", harmless.id, "マスク対象（メール/APIキー）が見つかりませんでした"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto masked = mask_capture(app.shell(), app.state, c.id);
    ASSERT_FALSE(masked);
    EXPECT_EQ(masked.error().message, c.error);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM captures"), 2);
  EXPECT_TRUE(app.queued_jobs().empty());
  EXPECT_TRUE(app.fake.broadcaster.events().empty());
}

TEST_F(MaskCaptureTest, MissingOrDamagedImageFileIsTheFilesError) {
  const CaptureRow missing = add_source(gradient(40, 30, 1), std::nullopt, std::nullopt);
  add_line(missing.id, box(0, 0, 30, 20, "a@example.com"));
  ASSERT_EQ(std::remove(missing.abs_path.c_str()), 0);
  auto masked = mask_capture(app.shell(), app.state, missing.id);
  ASSERT_FALSE(masked);
  EXPECT_EQ(masked.error().message, decode_image_file(missing.abs_path).error().message);

  const CaptureRow damaged = add_source(gradient(40, 30, 2), std::nullopt, std::nullopt);
  add_line(damaged.id, box(0, 0, 30, 20, "a@example.com"));
  testing::write_text_file(damaged.abs_path + ".new", "not an image at all");
  ASSERT_EQ(std::rename((damaged.abs_path + ".new").c_str(), damaged.abs_path.c_str()), 0);
  masked = mask_capture(app.shell(), app.state, damaged.id);
  ASSERT_FALSE(masked);
  EXPECT_EQ(masked.error().message, decode_image_file(damaged.abs_path).error().message);

  EXPECT_EQ(count("SELECT COUNT(*) FROM captures"), 2);
  EXPECT_TRUE(app.queued_jobs().empty());
  EXPECT_TRUE(app.fake.broadcaster.events().empty());
}

TEST_F(MaskCaptureTest, StoredPathOutsideTheLibraryIsRefused) {
  const CaptureRow source = add_source(gradient(40, 30), std::nullopt, std::nullopt);
  add_line(source.id, box(0, 0, 30, 20, "a@example.com"));
  testing::write_text_file(app.lib.file("outside.webp"), encode_webp(gradient(40, 30, 9))->bytes);
  auto stmt = app.lib.db().prepare("UPDATE captures SET rel_path = 'data/../outside.webp' WHERE id = ?1");
  ASSERT_TRUE(stmt->bind(1, source.id));
  ASSERT_TRUE(stmt->run());
  auto masked = mask_capture(app.shell(), app.state, source.id);
  ASSERT_FALSE(masked);
  EXPECT_EQ(masked.error().message, "unsafe relative path: data/../outside.webp");
  EXPECT_EQ(count("SELECT COUNT(*) FROM captures"), 1);
}

TEST_F(MaskCaptureTest, MaskingAgainAnswersTheFirstMaskedCaptureAndRequeuesIt) {
  const CaptureRow source = add_source(gradient(48, 24), "Mail", "Inbox");
  add_line(source.id, box(0, 0, 24, 24, "alice@example.com"));
  auto first = mask_capture(app.shell(), app.state, source.id);
  ASSERT_TRUE(first) << first.error().message;
  auto second = mask_capture(app.shell(), app.state, source.id);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_EQ(second->id, first->id);
  EXPECT_EQ(second->created_at, first->created_at);
  EXPECT_EQ(count("SELECT COUNT(*) FROM captures"), 2);

  // Trashed in between: it comes back out.
  app.lib.trash(first->id, 7);
  auto third = mask_capture(app.shell(), app.state, source.id);
  ASSERT_TRUE(third) << third.error().message;
  EXPECT_EQ(third->id, first->id);
  EXPECT_EQ(count("SELECT COUNT(*) FROM captures WHERE deleted_at IS NULL"), 2);

  auto jobs = app.queued_jobs();
  ASSERT_EQ(jobs.size(), 3u);
  for (const OcrJob& job : jobs) {
    EXPECT_EQ(job.capture_id, first->id);
    EXPECT_EQ(job.image_path, first->abs_path);
  }
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://captured"), (std::vector<Json>{first->id, first->id, first->id}));
}

TEST_F(MaskCaptureTest, ATrashedSourceIsMaskedAndStaysInTheTrash) {
  const CaptureRow source = add_source(gradient(48, 24), std::nullopt, "t");
  add_line(source.id, box(0, 0, 24, 24, "AKIAIOSFODNN7EXAMPLE"));
  app.lib.trash(source.id, 7);
  auto masked = mask_capture(app.shell(), app.state, source.id);
  ASSERT_TRUE(masked) << masked.error().message;
  EXPECT_NE(masked->id, source.id);
  EXPECT_EQ(count("SELECT deleted_at FROM captures WHERE id = " + std::to_string(source.id)), 7);
  EXPECT_EQ(count("SELECT COUNT(*) FROM captures WHERE deleted_at IS NULL"), 1);
}

TEST_F(MaskCaptureTest, ThumbnailFailureFailsTheCommandAfterTheCaptureIsStored) {
  const RgbaImage original = gradient(48, 24);
  const CaptureRow source = add_source(original, std::nullopt, "t");
  const TextLine line = box(0, 0, 24, 24, "sk-abc");
  add_line(source.id, line);
  // A file where the thumbnail's folder must go.
  RgbaImage expected = original;
  pixelate_region(expected, line);
  const std::string sha = encode_webp(expected)->sha256;
  testing::write_text_file(app.lib.file(parent_path(thumb_rel_path(sha))), "x");

  auto masked = mask_capture(app.shell(), app.state, source.id);
  ASSERT_FALSE(masked);
  EXPECT_FALSE(masked.error().message.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM captures WHERE sha256 = '" + sha + "'"), 1);
  EXPECT_TRUE(app.queued_jobs().empty());
  EXPECT_TRUE(app.fake.broadcaster.events().empty());
}

TEST(ReadOcrLines, StoredOrderWithFractionalBoxes) {
  AppFixture app;
  const CaptureRow row = app.lib.add(1, 100);
  const CaptureRow other = app.lib.add(2, 100);
  auto insert = [&](int64_t id, const std::string& text, double conf, double x) {
    auto stmt = app.lib.db().prepare(
        "INSERT INTO ocr_lines(capture_id, text, confidence, x, y, w, h) VALUES (?1, ?2, ?3, ?4, 2.25, 30.5, 8)");
    ASSERT_TRUE(stmt->bind_all(id, text, conf, x));
    ASSERT_TRUE(stmt->run());
  };
  insert(row.id, "zeta", 0.5, 1.5);
  insert(other.id, "other", 1, 0);
  insert(row.id, "alpha", 0.25, 100.75);
  auto lines = app.state.db->with([&](Database& db) { return read_ocr_lines(db, row.id); });
  ASSERT_TRUE(lines) << lines.error().message;
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].text, "zeta");
  EXPECT_EQ((*lines)[0].confidence, 0.5f);
  EXPECT_EQ((*lines)[0].x, 1.5);
  EXPECT_EQ((*lines)[0].y, 2.25);
  EXPECT_EQ((*lines)[0].w, 30.5);
  EXPECT_EQ((*lines)[0].h, 8);
  EXPECT_EQ((*lines)[1].text, "alpha");
  EXPECT_EQ((*lines)[1].x, 100.75);
  auto none = app.state.db->with([&](Database& db) { return read_ocr_lines(db, 4242); });
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace velmora

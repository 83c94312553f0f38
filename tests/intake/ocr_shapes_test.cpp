// Stored pictures of the shapes users keep, drawn here, read through the OCR
// worker's recognition with the real engine and the default languages:
// every line drawn must come back, with its box in the stored picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "intake/image_encode.h"
#include "intake/ocr_worker.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

struct Colour {
  double r, g, b;
};

struct DrawnLine {
  std::string text;
  double x, baseline, size;
  bool japanese = false;
  bool bold = false;
  std::optional<Colour> ink;  // the drawing's when not given
};

struct Panel {
  double x, y, w, h;
  Colour fill;
};

struct Drawing {
  uint32_t width, height;
  Colour background, ink;
  std::vector<DrawnLine> lines;
  std::vector<Panel> panels;  // drawn under the lines
};

RgbaImage draw(const Drawing& d) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(d.width), static_cast<int>(d.height));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, d.background.r, d.background.g, d.background.b);
  cairo_paint(cr);
  for (const Panel& panel : d.panels) {
    cairo_set_source_rgb(cr, panel.fill.r, panel.fill.g, panel.fill.b);
    cairo_rectangle(cr, panel.x, panel.y, panel.w, panel.h);
    cairo_fill(cr);
  }
  for (const DrawnLine& line : d.lines) {
    const Colour ink = line.ink.value_or(d.ink);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_select_font_face(cr, line.japanese ? "Noto Sans CJK JP" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           line.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, line.size);
    cairo_move_to(cr, line.x, line.baseline);
    cairo_show_text(cr, line.text.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  RgbaImage out{d.width, d.height, std::vector<uint8_t>(size_t{4} * d.width * d.height)};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (uint32_t y = 0; y < d.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (uint32_t x = 0; x < d.width; ++x) {
      uint8_t* p = &out.pixels[(size_t{y} * d.width + x) * 4];
      p[0] = static_cast<uint8_t>(row[x] >> 16);
      p[1] = static_cast<uint8_t>(row[x] >> 8);
      p[2] = static_cast<uint8_t>(row[x]);
      p[3] = 255;
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

constexpr Colour kPaper{1, 1, 1}, kInk{0.1, 0.1, 0.12}, kDark{0.12, 0.13, 0.15}, kLight{0.86, 0.87, 0.9};

std::string without_spaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Stores the drawing as the program stores captures (lossless WebP) and
// reads it back the OCR worker's way; every drawn line must be found, as
// words for English and whole (spaces aside) for Japanese.
void expect_every_line_read(const Drawing& drawing) {
  testing::TempDir dir;
  auto webp = encode_webp(draw(drawing));
  ASSERT_TRUE(webp) << webp.error().message;
  const std::string path = dir.file("capture.webp");
  testing::write_text_file(path, webp->bytes);

  auto result = recognize_stored_image(path, {"ja-JP", "en-US"}, default_text_recognition_service());
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(result->width, drawing.width);
  EXPECT_EQ(result->height, drawing.height);

  std::vector<std::string> words;
  std::string joined, shown;
  for (const auto& line : result->lines) {
    std::istringstream in(line.text);
    for (std::string w; in >> w;) words.push_back(w);
    joined += without_spaces(line.text) + "\n";
    shown += line.text + " | ";
    EXPECT_GE(line.x, 0);
    EXPECT_GE(line.y, 0);
    EXPECT_LE(line.x + line.w, drawing.width + 0.5);
    EXPECT_LE(line.y + line.h, drawing.height + 0.5);
  }
  for (const DrawnLine& drawn : drawing.lines) {
    if (drawn.japanese) {
      EXPECT_NE(joined.find(without_spaces(drawn.text)), std::string::npos) << drawn.text << " in: " << shown;
      continue;
    }
    std::istringstream in(drawn.text);
    for (std::string w; in >> w;) {
      EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << w << " in: " << shown;
    }
  }
  // The boxes are in the stored picture's pixels: the first line's box
  // holds the first line's baseline.
  ASSERT_FALSE(result->lines.empty());
  const auto& top = result->lines.front();
  const DrawnLine& first = drawing.lines.front();
  EXPECT_LE(top.y, first.baseline);
  EXPECT_GE(top.y + top.h, first.baseline - 1);
}

TEST(RecognizeStoredShapes, ClipWithLargeEnglishAndJapaneseLines) {
  expect_every_line_read(
      {860, 260, kPaper, kInk, {{"Lagoon tundra 110", 40, 95, 40, false, true}, {"見積書 会議室", 40, 190, 36, true}}});
}

TEST(RecognizeStoredShapes, ClipWithSmallText) {
  expect_every_line_read({560,
                          120,
                          kPaper,
                          kInk,
                          {{"Open the quarterly budget before Friday", 10, 22, 12},
                           {"Shipping label printed for order 5821", 10, 48, 12},
                           {"請求書を送信しました", 10, 78, 13, true},
                           {"Reply to the thread about the new office", 10, 104, 12}}});
}

Drawing screen_of(uint32_t width, uint32_t height, Colour background, Colour ink) {
  Drawing d{width, height, background, ink, {}};
  const char* english[] = {
      "Project overview and milestones for the second quarter",
      "Review the pull request before the release branch is cut",
      "Backup completed with 1284 files copied to the archive",
      "Invite the design team to the planning session on Tuesday",
      "Storage usage reached 73 percent of the available quota",
      "Notifications are paused until tomorrow morning",
  };
  const char* japanese[] = {"会議の議事録を共有します", "来週の予定表を確認してください"};
  const double sizes[] = {14, 15, 16, 18};
  double y = 60;
  for (int row = 0; y < height - 30 && row < 14; ++row, y += 44) {
    if (row % 4 == 3) {
      d.lines.push_back({japanese[(row / 4) % 2], 40, y, 16, true});
    } else {
      d.lines.push_back({english[row % 6], 40, y, sizes[row % 4]});
    }
  }
  return d;
}

// A screen with a sidebar of short entries beside the main lines, their
// baselines off the main lines' ones: each entry is read as a line of its
// own, whichever way the screen is cut to be read.
Drawing screen_with_sidebar(uint32_t width, uint32_t height) {
  Drawing d{width,
            height,
            kPaper,
            kInk,
            {},
            {{0, 0, static_cast<double>(width), 44, {0.13, 0.14, 0.17}},
             {0, 44, 240, static_cast<double>(height) - 44, {0.95, 0.95, 0.97}}}};
  const char* entries[] = {"Settings copper", "account quarry", "Archive",       "Shared files",
                           "Recent",          "Starred",        "Projects 2024", "Trash"};
  const char* english[] = {
      "Quarterly revenue grew by twelve percent across all regions this year and the team plans more hires",
      "The migration finished without errors and every account was moved to the new servers last night",
      "Remember to renew the certificate before the end of the month or the shop stops taking orders",
      "Customer feedback asks for a darker theme and larger buttons on the settings page of the app",
  };
  d.lines.push_back({"Inbox quarterly planning notes", 20, 29, 16, false, false, kLight});
  int i = 0;
  for (double y = 84; y < height - 16; y += 32, ++i) d.lines.push_back({entries[i % 8], 18, y, 14});
  const double sizes[] = {14, 15, 16, 18};
  i = 0;
  for (double y = 90; y < height - 20; y += 34, ++i) {
    if (i % 4 == 3) {
      d.lines.push_back({"来週の予定表を確認してください", 270, y, 16, true});
    } else {
      d.lines.push_back({english[i % 4], 270, y, sizes[i % 4]});
    }
  }
  return d;
}

TEST(RecognizeStoredShapes, ScreenWithSidebar) {
  for (auto [w, h] : {std::pair{1600u, 900u}, std::pair{1280u, 720u}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    expect_every_line_read(screen_with_sidebar(w, h));
  }
}

TEST(RecognizeStoredShapes, FullScreen) { expect_every_line_read(screen_of(1280, 720, kPaper, kInk)); }

TEST(RecognizeStoredShapes, DarkThemeScreen) { expect_every_line_read(screen_of(1280, 720, kDark, kLight)); }

TEST(RecognizeStoredShapes, TallScrollingCapture) {
  Drawing d = screen_of(1000, 2000, kPaper, kInk);
  // Further down the page, past the enlargement's height limit.
  d.lines.push_back({"Comments are closed for this article", 40, 1500, 15});
  d.lines.push_back({"お問い合わせはこちら", 40, 1700, 16, true});
  d.lines.push_back({"Copyright 2026 the authors", 40, 1900, 14});
  expect_every_line_read(d);
}

}  // namespace
}  // namespace velmora

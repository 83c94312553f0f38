// A desktop-like screenshot for benchmarks: title bar, side panel, toolbar
// buttons, paragraphs of text-like glyphs and one photo-like area, so that
// codecs see the runs, edges and noise of real screen content.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "intake/image.h"

namespace velmora::bench {

// A 64-bit linear congruential generator that returns the state's top 31 bits. It is seeded from
// the image size, so a given size always yields the same image.
struct Rng {
  uint64_t state;
  uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  }
  // Reduces next() modulo n, giving 0..n-1. n must not be zero.
  uint32_t below(uint32_t n) { return next() % n; }
};

// Clips to the right and bottom edges. rgb is 0xRRGGBB, and alpha is always 255.
inline void fill_rect(RgbaImage& img, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t rgb) {
  for (uint32_t y = y0; y < std::min(img.height, y0 + h); ++y) {
    for (uint32_t x = x0; x < std::min(img.width, x0 + w); ++x) {
      uint8_t* p = img.pixels.data() + (static_cast<size_t>(y) * img.width + x) * 4;
      p[0] = rgb >> 16, p[1] = (rgb >> 8) & 255, p[2] = rgb & 255, p[3] = 255;
    }
  }
}

// A set of 7x11 glyph masks with stems, bars and anti-aliased edges, so that
// lines of them compress like rendered text rather than like noise.
inline std::vector<std::vector<uint8_t>> make_glyphs(Rng& rng) {
  // Holds 80 glyphs, each a row-major 7x11 coverage mask with values 0 to 255.
  std::vector<std::vector<uint8_t>> glyphs(80, std::vector<uint8_t>(7 * 11, 0));
  for (auto& g : glyphs) {
    const int stems = 1 + rng.below(2);
    for (int s = 0; s < stems; ++s) {
      // Each stem sits in column 1 to 5 and starts in row 0 to 3. The column to its right gets at
      // least 110 as a soft edge, and min(6, ...) keeps that column inside the row.
      const int x = 1 + rng.below(5), top = rng.below(4);
      for (int y = top; y < 11; ++y)
        g[y * 7 + x] = 255, g[y * 7 + std::min(6, x + 1)] = std::max<uint8_t>(g[y * 7 + std::min(6, x + 1)], 110);
    }
    const int bars = rng.below(3);
    for (int b = 0; b < bars; ++b) {
      // A bar lies in a row from 3 to 10 and keeps the stronger of its own 200 and any stem's
      // coverage.
      const int y = 3 + rng.below(8);
      for (int x = 1; x < 6; ++x) g[y * 7 + x] = std::max<uint8_t>(g[y * 7 + x], 200);
    }
  }
  return glyphs;
}

// Draws words of 2 to 9 glyphs on an 8-pixel pitch and stops before a cell would reach x_end.
// Coverage blends ink with paper, not with the pixels underneath. For a=110, ink 0x33 and paper
// 0xF1, a channel is (51*110 + 241*145)/255 = 159.
inline void draw_text_line(RgbaImage& img, Rng& rng, const std::vector<std::vector<uint8_t>>& glyphs, uint32_t x0,
                           uint32_t y0, uint32_t x_end, uint32_t ink, uint32_t paper) {
  uint32_t x = x0;
  while (x + 8 < x_end) {
    const uint32_t word = 2 + rng.below(8);
    for (uint32_t i = 0; i < word && x + 8 < x_end; ++i, x += 8) {
      const auto& g = glyphs[rng.below(static_cast<uint32_t>(glyphs.size()))];
      for (uint32_t gy = 0; gy < 11 && y0 + gy < img.height; ++gy) {
        for (uint32_t gx = 0; gx < 7; ++gx) {
          const uint32_t a = g[gy * 7 + gx];
          if (a == 0) continue;
          uint8_t* p = img.pixels.data() + (static_cast<size_t>(y0 + gy) * img.width + x + gx) * 4;
          for (int c = 0; c < 3; ++c) {
            // c=0 takes bits 16 to 23 (red), c=1 bits 8 to 15, c=2 bits 0 to 7.
            const uint32_t i_c = (ink >> (16 - 8 * c)) & 255, p_c = (paper >> (16 - 8 * c)) & 255;
            p[c] = static_cast<uint8_t>((i_c * a + p_c * (255 - a)) / 255);
          }
        }
      }
    }
    // This gap adds to the 1-pixel spacing already inside each 8-pixel cell.
    x += 6;  // word gap
  }
}

inline RgbaImage make_screenshot(uint32_t width, uint32_t height) {
  RgbaImage img;
  img.width = width;
  img.height = height;
  img.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
  Rng rng{static_cast<uint64_t>(width) * 7919 + height};
  const auto glyphs = make_glyphs(rng);
  // Integer scale: 1 for widths below 3840, 2 from 3840 to 5759.
  const uint32_t scale = width / 1920 == 0 ? 1 : width / 1920;
  fill_rect(img, 0, 0, width, 32 * scale, 0x1F3A5F);
  draw_text_line(img, rng, glyphs, 12, 10 * scale, width / 3, 0xFFFFFF, 0x1F3A5F);
  const uint32_t side = 260 * scale;
  fill_rect(img, 0, 32 * scale, side, height, 0xF1F3F5);
  // The side panel's line pitch of 26 is not scaled.
  for (uint32_t y = 48 * scale; y + 12 < height; y += 26) {
    draw_text_line(img, rng, glyphs, 16, y, side - 16, 0x333333, 0xF1F3F5);
  }
  for (uint32_t i = 0; i < 8; ++i) {
    // Eight buttons spaced 110*scale apart, even ones blue and odd ones grey.
    fill_rect(img, side + 16 + i * 110 * scale, 44 * scale, 96 * scale, 28 * scale, i % 2 ? 0xE0E7EF : 0x2D7FF9);
  }
  // Photo-like area.
  const uint32_t px = width - 520 * scale, py = 100 * scale, pw = 480 * scale, ph = 320 * scale;
  // Horizontal red ramp 0 to 199 and vertical green ramp 0 to 179 over blue 120. The same noise of
  // 0 to 23 is added to all three channels.
  for (uint32_t y = py; y < std::min(height, py + ph); ++y) {
    for (uint32_t x = px; x < std::min(width, px + pw); ++x) {
      uint8_t* p = img.pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
      const uint32_t n = rng.below(24);
      p[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (x - px) * 200 / pw + n));
      p[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (y - py) * 180 / ph + n));
      p[2] = static_cast<uint8_t>(std::min<uint32_t>(255, 120 + n));
    }
  }
  for (uint32_t y = 96 * scale; y + 12 < height; y += 20) {
    // Lines that start before the photo's bottom plus 10 stop 24 pixels short of it. Later lines
    // run to 24 pixels from the right edge.
    draw_text_line(img, rng, glyphs, side + 24, y, y < py + ph + 10 ? px - 24 : width - 24, 0x202124, 0xFFFFFF);
  }
  return img;
}

}  // namespace velmora::bench

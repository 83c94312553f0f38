#include "intake/image_resize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace velmora {
namespace {

double lanczos3(double x) {
  if (x == 0.0) return 1.0;
  if (x <= -3.0 || x >= 3.0) return 0.0;
  const double px = std::numbers::pi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// For each output index, the run of source indices it reads and their
// normalised weights.
struct Contributions {
  std::vector<uint32_t> first;
  std::vector<uint32_t> count;
  std::vector<size_t> offset;
  std::vector<float> weights;
  uint32_t max_count = 0;
};

Contributions lanczos3_contributions(uint32_t src, uint32_t dst) {
  Contributions c;
  c.first.resize(dst), c.count.resize(dst), c.offset.resize(dst);
  const double scale = static_cast<double>(src) / dst;
  // Shrinking widens the kernel by the reduction factor, so that every
  // source pixel contributes (no aliasing); enlarging keeps radius 3.
  const double filter_scale = std::max(1.0, scale);
  const double support = 3.0 * filter_scale;
  std::vector<double> raw;
  for (uint32_t i = 0; i < dst; ++i) {
    // Pixel centres: output i at i + 0.5, source j at j + 0.5.
    const double center = (i + 0.5) * scale;
    const int64_t lo = static_cast<int64_t>(std::floor(center - support - 0.5));
    const int64_t hi = static_cast<int64_t>(std::ceil(center + support - 0.5));
    const int64_t first = std::max<int64_t>(lo, 0);
    const int64_t last = std::min<int64_t>(hi, int64_t{src} - 1);
    raw.assign(static_cast<size_t>(last - first + 1), 0.0);
    double sum = 0.0;
    for (int64_t j = lo; j <= hi; ++j) {
      const double w = lanczos3((j + 0.5 - center) / filter_scale);
      if (w == 0.0) continue;
      // Beyond the border the edge pixel repeats: its weight gathers there.
      const int64_t clamped = std::clamp<int64_t>(j, first, last);
      raw[static_cast<size_t>(clamped - first)] += w;
      sum += w;
    }
    c.first[i] = static_cast<uint32_t>(first);
    c.count[i] = static_cast<uint32_t>(raw.size());
    c.offset[i] = c.weights.size();
    // The taps near the centre always outweigh the negative lobes, so the
    // sum is positive; dividing by it keeps a flat area exactly flat.
    for (double w : raw) c.weights.push_back(static_cast<float>(w / sum));
    c.max_count = std::max(c.max_count, c.count[i]);
  }
  return c;
}

uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

// Lanczos3 on premultiplied alpha: a transparent pixel has no colour worth
// spreading (its RGB is often garbage or, with exact WebP, whatever was
// under it), so each colour is weighted by its alpha and the sum divided by
// the resulting alpha. For opaque images, like most screenshots, this equals
// filtering straight RGB.
//
// The horizontal pass runs row by row into a ring of as many rows as the
// vertical kernel needs, so memory stays a few output rows even for 4K
// sources.
RgbaImage resize_lanczos3(const RgbaImage& image, uint32_t width, uint32_t height) {
  if (!is_well_formed(image) || image.width == 0 || image.height == 0 || width == 0 || height == 0) return {};
  if (width == image.width && height == image.height) return image;
  const Contributions horizontal = lanczos3_contributions(image.width, width);
  const Contributions vertical = lanczos3_contributions(image.height, height);

  const size_t row_floats = static_cast<size_t>(width) * 4;
  const uint32_t ring_rows = std::min(vertical.max_count, image.height);
  std::vector<float> ring(row_floats * ring_rows);
  auto filter_row = [&](uint32_t y) {
    const uint8_t* src = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
    float* out = ring.data() + static_cast<size_t>(y % ring_rows) * row_floats;
    for (uint32_t x = 0; x < width; ++x) {
      const float* w = horizontal.weights.data() + horizontal.offset[x];
      const uint8_t* p = src + static_cast<size_t>(horizontal.first[x]) * 4;
      float r = 0, g = 0, b = 0, a = 0;
      for (uint32_t k = 0; k < horizontal.count[x]; ++k, p += 4) {
        const float wa = w[k] * p[3];
        r += wa * p[0], g += wa * p[1], b += wa * p[2], a += wa;
      }
      out[x * 4] = r, out[x * 4 + 1] = g, out[x * 4 + 2] = b, out[x * 4 + 3] = a;
    }
  };

  RgbaImage result;
  result.width = width;
  result.height = height;
  result.pixels.resize(static_cast<size_t>(width) * height * 4);
  std::vector<float> acc(row_floats);
  uint32_t next_row = 0;  // the first source row not yet filtered horizontally
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t first = vertical.first[y];
    const uint32_t end = first + vertical.count[y];
    // Runs only move forward, and none is longer than the ring, so the rows
    // still needed are never overwritten.
    next_row = std::max(next_row, first);
    for (; next_row < end; ++next_row) filter_row(next_row);
    std::fill(acc.begin(), acc.end(), 0.0f);
    const float* w = vertical.weights.data() + vertical.offset[y];
    for (uint32_t k = 0; k < vertical.count[y]; ++k) {
      const float* row = ring.data() + static_cast<size_t>((first + k) % ring_rows) * row_floats;
      const float wk = w[k];
      for (size_t i = 0; i < row_floats; ++i) acc[i] += wk * row[i];
    }
    uint8_t* out = result.pixels.data() + static_cast<size_t>(y) * row_floats;
    for (uint32_t x = 0; x < width; ++x) {
      const float a = acc[x * 4 + 3];  // 0..255
      const uint8_t alpha = to_byte(a);
      uint8_t* p = out + x * 4;
      if (alpha == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      p[0] = to_byte(acc[x * 4] / a);
      p[1] = to_byte(acc[x * 4 + 1] / a);
      p[2] = to_byte(acc[x * 4 + 2] / a);
      p[3] = alpha;
    }
  }
  return result;
}

RgbaImage resize_nearest(const RgbaImage& image, uint32_t width, uint32_t height) {
  if (!is_well_formed(image) || image.width == 0 || image.height == 0 || width == 0 || height == 0) return {};
  RgbaImage result;
  result.width = width;
  result.height = height;
  result.pixels.resize(static_cast<size_t>(width) * height * 4);
  // Source column of each output column: the one under the output pixel's
  // centre, floor((x + 0.5) * src / dst), in exact integer arithmetic.
  std::vector<uint32_t> columns(width);
  for (uint32_t x = 0; x < width; ++x) {
    columns[x] = static_cast<uint32_t>((uint64_t{2} * x + 1) * image.width / (uint64_t{2} * width));
  }
  for (uint32_t y = 0; y < height; ++y) {
    const uint64_t sy = (uint64_t{2} * y + 1) * image.height / (uint64_t{2} * height);
    const uint8_t* src = image.pixels.data() + sy * image.width * 4;
    uint8_t* out = result.pixels.data() + static_cast<size_t>(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x) std::memcpy(out + x * 4, src + static_cast<size_t>(columns[x]) * 4, 4);
  }
  return result;
}

RgbaImage resize_area(const RgbaImage& image, uint32_t width, uint32_t height) {
  if (!is_well_formed(image) || image.width == 0 || image.height == 0 || width == 0 || height == 0) return {};
  RgbaImage result;
  result.width = width;
  result.height = height;
  result.pixels.resize(static_cast<size_t>(width) * height * 4);
  // Box edges in exact integer arithmetic; a box covers at least one pixel
  // (an enlargement repeats source pixels).
  const auto edges = [](uint32_t src, uint32_t dst) {
    std::vector<uint32_t> at(size_t{dst} + 1);
    for (uint32_t i = 0; i <= dst; ++i) at[i] = static_cast<uint32_t>(uint64_t{i} * src / dst);
    return at;
  };
  const std::vector<uint32_t> xs = edges(image.width, width);
  const std::vector<uint32_t> ys = edges(image.height, height);
  // Sums of one output row's boxes: premultiplied colour and alpha.
  std::vector<uint64_t> sums(static_cast<size_t>(width) * 4);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t y0 = std::min(ys[y], image.height - 1);
    const uint32_t y1 = std::max(ys[y + 1], y0 + 1);
    std::fill(sums.begin(), sums.end(), 0);
    for (uint32_t sy = y0; sy < y1; ++sy) {
      const uint8_t* row = image.pixels.data() + static_cast<size_t>(sy) * image.width * 4;
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t x0 = std::min(xs[x], image.width - 1);
        const uint32_t x1 = std::max(xs[x + 1], x0 + 1);
        uint64_t r = 0, g = 0, b = 0, a = 0;
        for (const uint8_t* p = row + size_t{x0} * 4; p < row + size_t{x1} * 4; p += 4) {
          r += uint32_t{p[0]} * p[3];
          g += uint32_t{p[1]} * p[3];
          b += uint32_t{p[2]} * p[3];
          a += p[3];
        }
        uint64_t* s = sums.data() + size_t{x} * 4;
        s[0] += r, s[1] += g, s[2] += b, s[3] += a;
      }
    }
    uint8_t* out = result.pixels.data() + static_cast<size_t>(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x) {
      const uint64_t* s = sums.data() + size_t{x} * 4;
      const uint32_t x0 = std::min(xs[x], image.width - 1);
      const uint64_t count = uint64_t{std::max(xs[x + 1], x0 + 1) - x0} * (y1 - y0);
      uint8_t* o = out + size_t{x} * 4;
      if (s[3] == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((s[c] + s[3] / 2) / s[3]);
      o[3] = static_cast<uint8_t>((s[3] + count / 2) / count);
    }
  }
  return result;
}

RgbaImage crop(const RgbaImage& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  if (!is_well_formed(image) || x >= image.width || y >= image.height) return {};
  const uint32_t w = static_cast<uint32_t>(std::min<uint64_t>(width, image.width - x));
  const uint32_t h = static_cast<uint32_t>(std::min<uint64_t>(height, image.height - y));
  if (w == 0 || h == 0) return {};
  RgbaImage result;
  result.width = w;
  result.height = h;
  result.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (uint32_t row = 0; row < h; ++row) {
    std::memcpy(result.pixels.data() + static_cast<size_t>(row) * w * 4,
                image.pixels.data() + ((static_cast<size_t>(y) + row) * image.width + x) * 4,
                static_cast<size_t>(w) * 4);
  }
  return result;
}

}  // namespace velmora

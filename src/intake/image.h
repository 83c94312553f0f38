// The image as every part of the library holds it in memory, its size limits
// and the checks that every decoder, encoder and resizer shares.
//
// Thread contract: every function is pure and safe for concurrent use from
// any number of threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/result.h"

namespace velmora {

// An image of 8 bits per channel, in the order red, green, blue, alpha, rows
// from top to bottom, no padding between rows, alpha not premultiplied.
// Well formed when pixels.size() == width * height * 4.
struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;

  bool operator==(const RgbaImage&) const = default;
};

// The largest side any image may have: the limit of the WebP format, in which
// every capture is stored. Decoders refuse larger images from their header,
// before any pixel memory is taken, so a hostile file cannot exhaust memory.
inline constexpr uint32_t kMaxImageSide = 16383;

// The most pixels any image may have, checked with kMaxImageSide and in the
// same places. A file of a few kilobytes can declare 16383 by 16383 pixels;
// storing that takes minutes and gigabytes while its import holds up the
// program. At this limit such a file decodes and stores (WebP and thumbnail)
// in about 4 seconds and under 400 MB; desktop-like content costs about
// 10 seconds and 700 MB, most of it the lossless WebP encoder, whose settings
// are frozen. An 8K screen (7680x4320, nearly as costly) and a scrolling
// capture 1920 pixels wide and as tall as WebP allows stay inside (figures:
// bench/large_image_bench).
inline constexpr uint64_t kMaxImagePixels = 40'000'000;

// "WxH", the way every error text names an image's size.
std::string image_size_text(uint64_t width, uint64_t height);

// Whether an image of width by height pixels may exist in the library.
// Every decoder calls this as soon as it knows the declared size and before
// it allocates anything in proportion to it.
// Returns ok, or "image is empty: WxH", "image is too large: WxH (limit 16383
// per side)" or "image is too large: WxH (limit 40000000 pixels)".
Status check_image_size(uint64_t width, uint64_t height);

// Whether pixels.size() == width * height * 4.
bool is_well_formed(const RgbaImage& image);

}  // namespace velmora

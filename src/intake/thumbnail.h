// The size and pixels of a capture's thumbnail.
//
// Thread contract: every function is pure and safe for concurrent use from
// any number of threads.
#pragma once

#include <cstdint>

#include "intake/image.h"

namespace velmora {

struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;

  bool operator==(const ImageSize&) const = default;
};

// A thumbnail fits in this many pixels on each side.
inline constexpr uint32_t kThumbnailBox = 480;

// The size of the thumbnail of a width by height image: the size itself when
// neither side exceeds kThumbnailBox (never enlarged); otherwise scaled by
// min(480 / width, 480 / height), each side rounded to the nearest integer
// and at least 1. 1920x1080 gives 480x270, 300x2000 gives 72x480.
ImageSize thumbnail_size(uint32_t width, uint32_t height);

// The pixels of an image's thumbnail: the image resized to thumbnail_size
// with resize_lanczos3, or a copy of it when it already fits.
// REQUIRES: `image` is well formed and not empty.
RgbaImage make_thumbnail_pixels(const RgbaImage& image);

// A picture of the thumbnail's size for the screen only, never stored: the
// image resized to thumbnail_size with resize_area (a copy when it already
// fits). A 1920x1080 screen takes a few milliseconds, against tens for
// make_thumbnail_pixels.
// REQUIRES: `image` is well formed and not empty.
RgbaImage make_preview_pixels(const RgbaImage& image);

}  // namespace velmora

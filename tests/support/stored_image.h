// Real captures for tests that need image files on disk: a pixel pattern
// that differs by seed (so each image has its own hash) stored through the
// save pipeline's shared steps, which write the image, its sidecar and the
// row.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "intake/app_state.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/captures.h"

namespace velmora::testing {

inline RgbaImage pattern_image(uint32_t width, uint32_t height, uint8_t seed) {
  RgbaImage image{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    const size_t p = i / 4;
    image.pixels[i] = static_cast<uint8_t>(p * 7 + seed);
    image.pixels[i + 1] = static_cast<uint8_t>(p * 13 + seed * 3);
    image.pixels[i + 2] = seed;
    image.pixels[i + 3] = 255;
  }
  return image;
}

// Stores the image as a new capture; the row, or a test failure.
inline CaptureRow store_pattern(const LibraryHandle& library, const RgbaImage& image,
                                std::optional<std::string> title = std::nullopt, int64_t created_at = 1700000000) {
  auto encoded = encode_webp(image);
  EXPECT_TRUE(encoded) << encoded.error().message;
  NewCaptureValues values;
  values.created_at = [created_at] { return created_at; };
  values.window_title = std::move(title);
  auto stored = store_image(library, *encoded, values);
  EXPECT_TRUE(stored) << stored.error().message;
  return stored ? stored->row : CaptureRow{};
}

}  // namespace velmora::testing

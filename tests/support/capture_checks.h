// What the screen-capture tests check a stored capture against: the part of
// a FakeScreenCapture picture that a region should hold, the stored pixels,
// and a pause that is recorded instead of waited.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "fakes/fake_screen.h"
#include "intake/image_decode.h"
#include "intake/screen_capture.h"
#include "library/captures.h"

namespace velmora::testing {

// The cut-out (left, top, width, height) of the picture FakeScreenCapture
// shows on the monitor with the given seed (its index + 1).
inline RgbaImage expected_cut(uint8_t seed, ClipRect r) {
  RgbaImage image{r.width, r.height, {}};
  for (uint32_t y = 0; y < r.height; ++y)
    for (uint32_t x = 0; x < r.width; ++x) {
      auto p = FakeScreenCapture::pattern_pixel(r.left + x, r.top + y, seed);
      image.pixels.insert(image.pixels.end(), p.begin(), p.end());
    }
  return image;
}

inline RgbaImage stored_image(const CaptureRow& row) {
  auto image = decode_image_file(row.abs_path);
  EXPECT_TRUE(image) << image.error().message;
  return image ? *image : RgbaImage{};
}

// Records every pause instead of waiting.
struct RecordingSleep {
  std::vector<std::chrono::milliseconds> pauses;
  SleepFunction fn() {
    return [this](std::chrono::milliseconds d) { pauses.push_back(d); };
  }
};

}  // namespace velmora::testing

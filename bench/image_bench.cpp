// Prints how long the image codec takes on screenshot-like content: lossless
// WebP against PNG (time and size), decoding, the Lanczos3 thumbnail and the
// 2x enlargement made for text recognition.
//
// Usage: image_bench [repetitions]   (default 5; the median is printed)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "intake/store_pipeline.h"
#include "intake/thumbnail.h"
#include "synthetic_screenshot.h"

namespace {

using velmora::RgbaImage;
using velmora::bench::make_screenshot;

double median_ms(int reps, const std::function<void()>& fn) {
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void row(const char* image, const char* op, double ms, size_t bytes) {
  if (bytes != 0) {
    std::printf("%-10s %-34s %9.1f ms %11zu bytes\n", image, op, ms, bytes);
  } else {
    std::printf("%-10s %-34s %9.1f ms\n", image, op, ms);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("median of %d runs, one thread unless said\n", reps);
  const std::pair<uint32_t, uint32_t> sizes[] = {{1920, 1080}, {3840, 2160}};
  for (const auto& [w, h] : sizes) {
    const RgbaImage shot = make_screenshot(w, h);
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    const size_t raw = shot.pixels.size();
    std::printf("%-10s %-34s %23zu bytes\n", name.c_str(), "raw RGBA", raw);

    velmora::EncodedImage webp;
    const double webp_ms = median_ms(reps, [&] { webp = velmora::encode_webp(shot).value(); });
    row(name.c_str(), "encode_webp (lossless, exact)", webp_ms, webp.bytes.size());
    std::string png;
    const double png_ms = median_ms(reps, [&] { png = velmora::encode_png(shot).value(); });
    row(name.c_str(), "encode_png", png_ms, png.size());

    RgbaImage back;
    row(name.c_str(), "decode_image (WebP)", median_ms(reps, [&] { back = velmora::decode_image(webp.bytes).value(); }),
        0);
    if (back != shot) std::printf("  !! WebP round trip differs\n");
    row(name.c_str(), "decode_image (PNG)", median_ms(reps, [&] { back = velmora::decode_image(png).value(); }), 0);
    if (back != shot) std::printf("  !! PNG round trip differs\n");

    RgbaImage thumb;
    const double thumb_ms = median_ms(reps, [&] { thumb = velmora::make_thumbnail_pixels(shot); });
    const std::string thumb_op =
        "Lanczos3 thumbnail -> " + std::to_string(thumb.width) + "x" + std::to_string(thumb.height);
    row(name.c_str(), thumb_op.c_str(), thumb_ms, 0);
    velmora::EncodedImage thumb_webp;
    const double thumb_webp_ms = median_ms(reps, [&] { thumb_webp = velmora::encode_webp(thumb).value(); });
    row(name.c_str(), "encode_webp of the thumbnail", thumb_webp_ms, thumb_webp.bytes.size());
    // A screen capture's encode: the image and its thumbnail one after the
    // other (as before), and with the thumbnail on a second core beside it
    // (encode_capture, the same bytes).
    const double serial_ms = median_ms(reps, [&] {
      (void)velmora::encode_webp(shot);
      (void)velmora::encode_webp(velmora::make_thumbnail_pixels(shot));
    });
    row(name.c_str(), "capture: image, then thumbnail", serial_ms, 0);
    const double beside_ms = median_ms(reps, [&] { (void)velmora::encode_capture(shot); });
    row(name.c_str(), "capture: thumbnail beside (2 cores)", beside_ms, 0);
  }
  // Text recognition enlarges images of at most 799 rows to twice their size.
  const RgbaImage small = make_screenshot(1280, 720);
  RgbaImage big;
  row("1280x720", "Lanczos3 2x -> 2560x1440 (OCR)",
      median_ms(reps, [&] { big = velmora::resize_lanczos3(small, 2560, 1440); }), 0);
  std::string big_png;
  const double big_png_ms = median_ms(reps, [&] { big_png = velmora::encode_png(big).value(); });
  row("2560x1440", "encode_png (OCR temporary file)", big_png_ms, big_png.size());
  return 0;
}

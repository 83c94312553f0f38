/*
 * Sizes thumbnails to fit inside the kThumbnailBox square while keeping the aspect ratio, then
 * produces the stored thumbnail's pixels with Lanczos-3 and the quick preview's pixels with area
 * resampling. Both return the source unchanged when it already fits.
 */
#include "intake/thumbnail.h"

#include <algorithm>
#include <cmath>

#include "intake/image_resize.h"

namespace velmora {

ImageSize thumbnail_size(uint32_t width, uint32_t height) {
  // Zero-sized images and images already within the box keep their size, so nothing is ever
  // enlarged.
  if (width == 0 || height == 0 || std::max(width, height) <= kThumbnailBox) return {width, height};
  const double ratio =
      std::min(static_cast<double>(kThumbnailBox) / width, static_cast<double>(kThumbnailBox) / height);
  // Example with a 480 box: 1920x1080 gives a ratio of 0.25 and a size of 480x270; the floor of 1
  // keeps a thin side from vanishing, so 4000x2 becomes 480x1.
  auto side = [&](uint32_t v) { return static_cast<uint32_t>(std::max(1.0, std::round(v * ratio))); };
  return {side(width), side(height)};
}

RgbaImage make_thumbnail_pixels(const RgbaImage& image) {
  const ImageSize size = thumbnail_size(image.width, image.height);
  // An image that already fits is returned as a copy of the source, not resampled.
  if (size.width == image.width && size.height == image.height) return image;
  return resize_lanczos3(image, size.width, size.height);
}

RgbaImage make_preview_pixels(const RgbaImage& image) {
  const ImageSize size = thumbnail_size(image.width, image.height);
  if (size.width == image.width && size.height == image.height) return image;
  return resize_area(image, size.width, size.height);
}

}  // namespace velmora

#include "intake/image.h"

#include <string>

namespace velmora {

std::string image_size_text(uint64_t width, uint64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Every decoder calls this as soon as it knows the declared size and before
// it allocates anything in proportion to it.
Status check_image_size(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return fail("image is empty: " + image_size_text(width, height));
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return fail("image is too large: " + image_size_text(width, height) + " (limit " + std::to_string(kMaxImageSide) +
                " per side)");
  }
  if (width * height > kMaxImagePixels) {
    return fail("image is too large: " + image_size_text(width, height) + " (limit " + std::to_string(kMaxImagePixels) +
                " pixels)");
  }
  return ok();
}

bool is_well_formed(const RgbaImage& image) {
  return image.pixels.size() == static_cast<uint64_t>(image.width) * image.height * 4;
}

}  // namespace velmora

#include "platform/screen.h"

#include <algorithm>

namespace velmora {

Result<PixelImage> ScreenCapture::capture_part(const MonitorInfo& monitor, uint32_t left, uint32_t top,
                                               uint32_t width, uint32_t height) {
  VELMORA_ASSIGN(PixelImage whole, capture(monitor));
  if (uint64_t{left} + width > whole.width || uint64_t{top} + height > whole.height)
    return fail("the part lies outside the monitor");
  PixelImage part;
  part.width = width;
  part.height = height;
  part.rgba.resize(size_t{width} * height * 4);
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* from = whole.rgba.data() + ((size_t{top} + row) * whole.width + left) * 4;
    std::copy(from, from + size_t{width} * 4, part.rgba.data() + size_t{row} * width * 4);
  }
  return part;
}

}  // namespace velmora

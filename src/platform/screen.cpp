/*
 * Picks a monitor by a point it holds or by its primary flag, and gives the default capture_part:
 * one whole-monitor capture, cut down row by row.
 */
#include "platform/screen.h"

#include <algorithm>

namespace velmora {

const MonitorInfo* monitor_containing(const std::vector<MonitorInfo>& monitors, int64_t px, int64_t py) {
  for (const auto& m : monitors)
    if (m.x <= px && px < int64_t{m.x} + m.width && m.y <= py && py < int64_t{m.y} + m.height) return &m;
  return nullptr;
}

const MonitorInfo* primary_or_first_monitor(const std::vector<MonitorInfo>& monitors) {
  for (const auto& m : monitors)
    if (m.primary) return &m;
  return monitors.empty() ? nullptr : &monitors.front();
}

Result<PixelImage> ScreenCapture::capture_part(const MonitorInfo& monitor, uint32_t left, uint32_t top, uint32_t width,
                                               uint32_t height) {
  VELMORA_ASSIGN(PixelImage whole, capture(monitor));
  // Checked against the captured image in 64 bits, so left + width cannot wrap: left 100 and width
  // 50 on a 120-wide image give 150 > 120, an error.
  if (uint64_t{left} + width > whole.width || uint64_t{top} + height > whole.height)
    return fail("the part lies outside the monitor");
  PixelImage part;
  part.width = width;
  part.height = height;
  part.rgba.resize(size_t{width} * height * 4);
  for (uint32_t row = 0; row < height; ++row) {
    // Rows have no padding, so row r of the part starts ((top + r) * whole.width + left) * 4 bytes
    // in.
    const uint8_t* from = whole.rgba.data() + ((size_t{top} + row) * whole.width + left) * 4;
    std::copy(from, from + size_t{width} * 4, part.rgba.data() + size_t{row} * width * 4);
  }
  return part;
}

}  // namespace velmora

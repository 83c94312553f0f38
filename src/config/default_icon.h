// The program's default window icon as built into the program: the 32x32
// image of the program icon (data/icons/32x32.png) as raw pixels, so that the
// windows and the tray can show it without decoding a file at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr uint32_t kDefaultIconSize = 32;  // width and height
inline constexpr size_t kDefaultIconBytes = size_t{kDefaultIconSize} * kDefaultIconSize * 4;

// 8-bit RGBA, straight (not premultiplied) alpha, rows from top to bottom,
// no padding.
extern const std::array<uint8_t, kDefaultIconBytes> kDefaultIconRgba;

}  // namespace velmora

// The six decoders behind decode_image, one file each, and the pieces they
// share. Only the image decode module includes this; everything else calls
// decode_image.
//
// Thread contract: every function is pure and safe for concurrent use from
// any number of threads.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "intake/image.h"
#include "library/result.h"

namespace velmora::image_decoders {

// Each decodes data of its format (the leading bytes were already checked),
// with decode_image's contract: the image, or the error that names what is
// wrong with the data.
Result<RgbaImage> decode_png(std::string_view data);
Result<RgbaImage> decode_jpeg(std::string_view data);
Result<RgbaImage> decode_gif(std::string_view data);
// `name` is the file name that libtiff's texts show (its last component).
Result<RgbaImage> decode_tiff(std::string_view data, std::string_view name);
Result<RgbaImage> decode_webp(std::string_view data);
Result<RgbaImage> decode_bmp(std::string_view bytes);

inline std::string too_short_text(uint64_t width, uint64_t height) {
  return "the data is too short for an image of " + image_size_text(width, height);
}

// The C decoders call back into this to get the pixel buffer once they know
// the size; it never throws into C code.
struct PixelSink {
  RgbaImage image;
  std::string error;

  uint8_t* allocate(uint32_t width, uint32_t height) {
    if (auto status = check_image_size(width, height); !status) {
      error = status.error().message;
      return nullptr;
    }
    try {
      image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
      error = "not enough memory for an image of " + image_size_text(width, height);
      return nullptr;
    }
    image.width = width;
    image.height = height;
    return image.pixels.data();
  }
};

inline uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline const uint8_t* bytes_of(std::string_view data) { return reinterpret_cast<const uint8_t*>(data.data()); }

}  // namespace velmora::image_decoders

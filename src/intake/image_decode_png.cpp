#include "intake/image_decoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <png.h>

namespace velmora::image_decoders {
namespace {

// ---------------------------------------------------------------------------
// PNG (libpng). libpng reports errors by longjmp, so the functions that call
// it keep only trivially destructible locals and reach C++ objects through
// pointers.

struct PngRead {
  const uint8_t* data;
  size_t size;
  size_t pos;
  PixelSink* sink;
  char error[256];
};

void png_on_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  png_longjmp(png, 1);
}
void png_on_warning(png_structp, png_const_charp) {}

void png_read_from_memory(png_structp png, png_bytep out, size_t count) {
  auto* state = static_cast<PngRead*>(png_get_io_ptr(png));
  if (state->size - state->pos < count) png_error(png, "unexpected end of data (the file is truncated)");
  std::memcpy(out, state->data + state->pos, count);
  state->pos += count;
}

bool png_decode_into(png_structp png, png_infop info, PngRead* state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, state, png_read_from_memory);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, &interlace, nullptr, nullptr);
  uint8_t* pixels = state->sink->allocate(width, height);
  if (pixels == nullptr) return false;

  const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (has_trns) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_scale_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((color_type & PNG_COLOR_MASK_ALPHA) == 0 && !has_trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_error(png, "unexpected pixel layout after conversion to RGBA");
  }
  // Rows one at a time (each pass for interlaced files) straight into the
  // output, so no second full-size buffer is needed.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, pixels + static_cast<size_t>(y) * width * 4, nullptr);
    }
  }
  // The tail after the last image data (text chunks, IEND) is not needed.
  return true;
}

}  // namespace

Result<RgbaImage> decode_png(std::string_view data) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) {
    return fail("cannot decode PNG image: not a PNG file (wrong signature)");
  }
  // The size is checked from the header chunk before libpng sees the file.
  if (data.size() >= 24 && std::memcmp(data.data() + 12, "IHDR", 4) == 0) {
    const uint32_t width = be32(bytes_of(data) + 16), height = be32(bytes_of(data) + 20);
    VELMORA_TRY(check_image_size(width, height));
    // Deflate packs at most 1032 bytes into one (two bits for a match of 258
    // bytes): a header whose rows the data cannot hold is refused before any
    // pixel memory is taken for it.
    if (data.size() >= 29) {
      const uint8_t depth = bytes_of(data)[24], colour = bytes_of(data)[25];
      const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
      const uint64_t pixel_bytes = (uint64_t{width} * height * channels * depth + 7) / 8;
      if (static_cast<uint64_t>(data.size()) * 1032 < pixel_bytes)
        return fail("cannot decode PNG image: " + too_short_text(width, height));
    }
  }
  PixelSink sink;
  PngRead state{bytes_of(data), data.size(), 0, &sink, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, png_on_error, png_on_warning);
  if (png == nullptr) return fail("cannot decode PNG image: out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("cannot decode PNG image: out of memory");
  }
  const bool decoded = png_decode_into(png, info, &state);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!decoded) {
    if (!sink.error.empty()) return fail(sink.error);
    return fail(std::string("cannot decode PNG image: ") + state.error);
  }
  return std::move(sink.image);
}

}  // namespace velmora::image_decoders

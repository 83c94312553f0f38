#include "intake/image_encode.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <png.h>
#include <webp/encode.h>

#include "library/sha256.h"

namespace velmora {
namespace {

void png_on_warning(png_structp, png_const_charp) {}

struct PngWrite {
  std::string* out;
  char error[256];
};

void png_write_to_string(png_structp png, png_bytep data, size_t count) {
  auto* state = static_cast<PngWrite*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    state->out->append(reinterpret_cast<const char*>(data), count);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}
void png_flush_nothing(png_structp) {}

void png_on_write_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngWrite*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  png_longjmp(png, 1);
}

// zlib level 3: on screenshots nearly the size of level 6 (libpng's default)
// at the speed of level 1. The temporary file read by text recognition wants
// speed; an exported PNG a fair size.
constexpr int kPngCompressionLevel = 3;

bool png_encode_into(png_structp png, png_infop info, const RgbaImage* image, bool opaque, PngWrite* state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, state, png_write_to_string, png_flush_nothing);
  png_set_IHDR(png, info, image->width, image->height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngCompressionLevel);
  png_write_info(png, info);
  // An opaque image is written as RGB: the fourth byte of each pixel is
  // dropped by the writer.
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t stride = static_cast<size_t>(image->width) * 4;
  for (uint32_t y = 0; y < image->height; ++y) {
    png_write_row(png, image->pixels.data() + y * stride);
  }
  png_write_end(png, nullptr);
  return true;
}

// THE encoder settings of the library. The SHA-256 of the bytes they produce
// is every capture's identity: it names the capture's files and recognises a
// second capture of the same screen content. The same pixels must therefore
// give the same bytes on every run, on every thread and in both programs, so:
// lossless (nothing dropped), exact (the colour under alpha 0 is kept, not
// "cleaned"), one thread, fixed effort. Changing any value here — or moving to
// a libwebp whose lossless encoder emits other bytes — makes an unchanged
// screen hash differently from the captures already stored.
//
// Effort: method 1 with quality 20 (libwebp's lossless level 1) encodes a
// 4K screenshot in well under half the time of cwebp's default (method 4,
// quality 75) and a 480-pixel thumbnail six times faster, for files about a
// tenth larger; captures are saved while the user waits and thumbnails are
// made by the thousand, so speed wins (figures: bench/image_bench).
bool configure_identity_encoder(WebPConfig* config) {
  if (!WebPConfigInit(config)) return false;
  config->lossless = 1;
  config->exact = 1;
  config->method = 1;
  config->quality = 20.0f;
  config->thread_level = 0;
  config->near_lossless = 100;  // off
  config->use_sharp_yuv = 0;
  config->low_memory = 0;
  config->image_hint = WEBP_HINT_DEFAULT;
  return WebPValidateConfig(config) != 0;
}

const char* webp_encode_error_text(WebPEncodingError error) {
  switch (error) {
    case VP8_ENC_OK:
      return "no error";
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
      return "out of memory";
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
      return "out of memory while writing the bitstream";
    case VP8_ENC_ERROR_NULL_PARAMETER:
      return "missing parameter";
    case VP8_ENC_ERROR_INVALID_CONFIGURATION:
      return "invalid configuration";
    case VP8_ENC_ERROR_BAD_DIMENSION:
      return "invalid image size";
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
      return "partition 0 overflow";
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
      return "partition overflow";
    case VP8_ENC_ERROR_BAD_WRITE:
      return "cannot write the output";
    case VP8_ENC_ERROR_FILE_TOO_BIG:
      return "the file would exceed 4 GB";
    case VP8_ENC_ERROR_USER_ABORT:
      return "encoding aborted";
    case VP8_ENC_ERROR_LAST:
      break;
  }
  return "unknown error";
}

Status check_encodable(const RgbaImage& image) {
  if (!is_well_formed(image)) {
    return fail("cannot encode image: " + std::to_string(image.pixels.size()) + " bytes of pixels for " +
                image_size_text(image.width, image.height));
  }
  return check_image_size(image.width, image.height);
}

}  // namespace

namespace {

// The picture in WebP with the given settings.
Result<std::string> webp_bytes(const RgbaImage& image, const WebPConfig& config) {
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return fail("cannot encode WebP image: library version mismatch");
  picture.use_argb = 1;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  struct Cleanup {
    WebPPicture* picture;
    WebPMemoryWriter* writer;
    ~Cleanup() {
      WebPPictureFree(picture);
      WebPMemoryWriterClear(writer);
    }
  } cleanup{&picture, &writer};
  if (!WebPPictureImportRGBA(&picture, image.pixels.data(), static_cast<int>(image.width * 4))) {
    return fail(std::string("cannot encode WebP image: ") + webp_encode_error_text(picture.error_code));
  }
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  if (!WebPEncode(&config, &picture)) {
    return fail(std::string("cannot encode WebP image: ") + webp_encode_error_text(picture.error_code));
  }
  try {
    return std::string(reinterpret_cast<const char*>(writer.mem), writer.size);
  } catch (const std::bad_alloc&) {
    return fail("cannot encode WebP image: out of memory");
  }
}

}  // namespace

Result<EncodedImage> encode_webp(const RgbaImage& image) {
  VELMORA_TRY(check_encodable(image));
  WebPConfig config;
  if (!configure_identity_encoder(&config)) return fail("cannot encode WebP image: invalid configuration");
  VELMORA_ASSIGN(std::string bytes, webp_bytes(image, config));
  try {
    EncodedImage encoded;
    encoded.bytes = std::move(bytes);
    encoded.sha256 = sha256_hex(encoded.bytes);
    encoded.width = image.width;
    encoded.height = image.height;
    return encoded;
  } catch (const std::bad_alloc&) {
    return fail("cannot encode WebP image: out of memory");
  }
}

Result<std::string> encode_preview_webp(const RgbaImage& image) {
  VELMORA_TRY(check_encodable(image));
  // Lossless at the least effort: about as fast as the lossy encoder on a
  // picture of this size, and a screen's flat colours stay what they are.
  WebPConfig config;
  if (!WebPConfigInit(&config)) return fail("cannot encode WebP image: invalid configuration");
  config.lossless = 1;
  config.method = 0;
  config.quality = 0;
  if (!WebPValidateConfig(&config)) return fail("cannot encode WebP image: invalid configuration");
  return webp_bytes(image, config);
}

Result<std::string> encode_png(const RgbaImage& image) {
  VELMORA_TRY(check_encodable(image));
  bool opaque = true;
  for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
  std::string out;
  PngWrite state{&out, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, png_on_write_error, png_on_warning);
  if (png == nullptr) return fail("cannot encode PNG image: out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return fail("cannot encode PNG image: out of memory");
  }
  const bool encoded = png_encode_into(png, info, &image, opaque, &state);
  png_destroy_write_struct(&png, &info);
  if (!encoded) return fail(std::string("cannot encode PNG image: ") + state.error);
  return out;
}

}  // namespace velmora

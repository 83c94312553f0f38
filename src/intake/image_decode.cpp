/*
 * Decodes images by picking a format from the leading bytes, falling back to the extension of the
 * given name, and handing the bytes to the per-format decoder. Files are read whole, up to
 * kMaxImageFileBytes, before decoding. Memory exhaustion during reading or decoding becomes an
 * error result instead of an exception.
 */
#include "intake/image_decode.h"

#include <new>

#include "intake/image_decoders.h"
#include "library/file_store.h"
#include "library/text.h"

namespace velmora {
namespace {

Result<std::string> read_image_file(const std::string& path) { return read_regular_file(path, kMaxImageFileBytes); }

}  // namespace

ImageFormat sniff_image_format(std::string_view b) {
  auto starts = [&](std::string_view prefix) { return b.substr(0, prefix.size()) == prefix; };
  if (starts("\x89PNG\r\n\x1a\n")) return ImageFormat::kPng;
  if (starts("\xFF\xD8\xFF")) return ImageFormat::kJpeg;
  if (starts("GIF87a") || starts("GIF89a")) return ImageFormat::kGif;
  // The four-byte views keep the embedded NUL, which a plain literal would cut off; these are
  // classic TIFF and BigTIFF in both byte orders.
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)) ||
      starts(std::string_view("II+\0", 4)) || starts(std::string_view("MM\0+", 4))) {
    return ImageFormat::kTiff;
  }
  // The length check keeps substr(8, 4) from reading past the end, or throwing when the data is
  // shorter than 8 bytes.
  if (b.size() >= 12 && starts("RIFF") && b.substr(8, 4) == "WEBP") return ImageFormat::kWebp;
  // "BM" alone is a weak signature, so shorter data falls through to the extension guess.
  if (b.size() >= 18 && starts("BM")) return ImageFormat::kBmp;
  return ImageFormat::kUnknown;
}

const ImageExtension* find_image_extension(std::string_view extension) {
  const std::string lower = ascii_lower(extension);
  for (const ImageExtension& known : kImageExtensions)
    if (known.extension == lower) return &known;
  return nullptr;
}

ImageFormat image_format_from_extension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A leading dot is no extension: ".png" gives kUnknown, while "dir/shot.PNG" gives kPng.
  if (dot == std::string_view::npos || dot == 0) return ImageFormat::kUnknown;
  const ImageExtension* known = find_image_extension(name.substr(dot + 1));
  return known ? known->format : ImageFormat::kUnknown;
}

Result<RgbaImage> decode_image(std::string_view bytes, std::string_view name) {
  if (bytes.empty()) return fail("not an image: the data is empty");
  ImageFormat format = sniff_image_format(bytes);
  // The extension only chooses which decoder tries; that decoder still rejects data that is not
  // its format.
  if (format == ImageFormat::kUnknown) format = image_format_from_extension(name);
  try {
    switch (format) {
      case ImageFormat::kPng:
        return image_decoders::decode_png(bytes);
      case ImageFormat::kJpeg:
        return image_decoders::decode_jpeg(bytes);
      case ImageFormat::kBmp:
        return image_decoders::decode_bmp(bytes);
      case ImageFormat::kGif:
        return image_decoders::decode_gif(bytes);
      case ImageFormat::kTiff:
        return image_decoders::decode_tiff(bytes, name);
      case ImageFormat::kWebp:
        return image_decoders::decode_webp(bytes);
      case ImageFormat::kUnknown:
        break;
    }
  } catch (const std::bad_alloc&) {
    return fail("not enough memory to decode the image");
  }
  return fail("unrecognised image format: the data is not PNG, JPEG, BMP, GIF, TIFF or WebP");
}

Result<RgbaImage> decode_image_file(const std::string& path) {
  Result<std::string> data;
  try {
    data = read_image_file(path);
  } catch (const std::bad_alloc&) {
    return fail("not enough memory to read the image file");
  }
  if (!data) return fail(data.error());
  return decode_image(*data, path);
}

}  // namespace velmora

// Decoding: every image that enters the library from outside comes through
// here. PNG, JPEG, BMP, GIF, TIFF and WebP (file or bytes) to 8-bit RGBA.
//
// Thread contract: every function is pure (no shared state, no files touched
// except the one decode_image_file reads) and safe for concurrent use from any
// number of threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "intake/image.h"
#include "library/result.h"

namespace velmora {

// Image files larger than this are not read into memory. It admits every
// supported uncompressed layout of kMaxImagePixels pixels (16-bit RGBA TIFF:
// 320 MB).
inline constexpr uint64_t kMaxImageFileBytes = uint64_t{1} << 30;

enum class ImageFormat { kUnknown, kPng, kJpeg, kBmp, kGif, kTiff, kWebp };

// The format that the leading bytes show; kUnknown when none matches.
ImageFormat sniff_image_format(std::string_view bytes);

// The file-name extensions (lower case) that name an image format: the one
// list behind both the decoder's guess and the folder import. An import
// takes the usual spellings only (`imported`); the rarer ones still name the
// format of a file whose leading bytes show none.
struct ImageExtension {
  std::string_view extension;
  ImageFormat format;
  bool imported;
};
inline constexpr ImageExtension kImageExtensions[] = {
    {"png", ImageFormat::kPng, true},   {"jpg", ImageFormat::kJpeg, true},   {"jpeg", ImageFormat::kJpeg, true},
    {"jpe", ImageFormat::kJpeg, false}, {"jfif", ImageFormat::kJpeg, false}, {"bmp", ImageFormat::kBmp, true},
    {"dib", ImageFormat::kBmp, false},  {"gif", ImageFormat::kGif, true},    {"tif", ImageFormat::kTiff, true},
    {"tiff", ImageFormat::kTiff, true}, {"webp", ImageFormat::kWebp, true},
};

// The entry of kImageExtensions for an extension (without its dot; ASCII
// letters compared without case); nullptr for none.
const ImageExtension* find_image_extension(std::string_view extension);

// The format that the extension of a path's last component names (ASCII
// letters compared without case); kUnknown for none or another.
ImageFormat image_format_from_extension(std::string_view path);

// Decodes an image whose format is taken from its leading bytes, else from
// the extension of `name` (a file name or path; may be empty). Only the first
// frame of an animated GIF or WebP and the first page of a TIFF are read. No
// EXIF or TIFF orientation and no colour profile or gamma is applied: the
// pixels are those stored, in storage order. Larger channels are reduced to
// 8 bits.
// Any error the decoding library reports fails the image, also when the
// library would go on and hand out pixels.
// Returns the image, of at least 1 by 1, at most kMaxImageSide pixels per
// side and at most kMaxImagePixels pixels, or an error saying what is wrong
// (the caller names the file): an unrecognised format, damaged or truncated
// data, an unsupported variant, an empty image, or an image that is too large
// ("image is too large: WxH (limit 16383 per side)", "image is too large: WxH
// (limit 40000000 pixels)"). Texts of libtiff that name the image name it by
// the last component of `name`.
Result<RgbaImage> decode_image(std::string_view bytes, std::string_view name = {});

// Reads the file at `path` and decodes it as decode_image(contents, path) does.
// Returns the image, or the system's error text when the file cannot be read,
// or the decoder's error.
Result<RgbaImage> decode_image_file(const std::string& path);

}  // namespace velmora

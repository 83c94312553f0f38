// The image codec: every image that enters or leaves the library goes through
// here. It decodes PNG, JPEG, BMP, GIF, TIFF and WebP (file or bytes) to 8-bit
// RGBA, encodes the lossless WebP that gives a capture its identity, writes
// PNG, resizes (Lanczos3 and nearest neighbour), crops and sizes thumbnails.
//
// Thread contract: every function is pure (no shared state, no files touched
// except the one decode_image_file reads) and safe for concurrent use from any
// number of threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"

namespace velmora {

// An image of 8 bits per channel, in the order red, green, blue, alpha, rows
// from top to bottom, no padding between rows, alpha not premultiplied.
// Well formed when pixels.size() == width * height * 4.
struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;

  bool operator==(const RgbaImage&) const = default;
};

// The largest side any image may have: the limit of the WebP format, in which
// every capture is stored. Decoders refuse larger images from their header,
// before any pixel memory is taken, so a hostile file cannot exhaust memory.
inline constexpr uint32_t kMaxImageSide = 16383;

// The most pixels any image may have, checked with kMaxImageSide and in the
// same places. A file of a few kilobytes can declare 16383 by 16383 pixels;
// storing that takes minutes and gigabytes while its import holds up the
// program. At this limit such a file decodes and stores (WebP and thumbnail)
// in about 4 seconds and under 400 MB; desktop-like content costs about
// 10 seconds and 700 MB, most of it the lossless WebP encoder, whose settings
// are frozen. An 8K screen (7680x4320, nearly as costly) and a scrolling
// capture 1920 pixels wide and as tall as WebP allows stay inside (figures:
// bench/large_image_bench).
inline constexpr uint64_t kMaxImagePixels = 40'000'000;

// Image files larger than this are not read into memory. It admits every
// supported uncompressed layout of kMaxImagePixels pixels (16-bit RGBA TIFF:
// 320 MB).
inline constexpr uint64_t kMaxImageFileBytes = uint64_t{1} << 30;

enum class ImageFormat { kUnknown, kPng, kJpeg, kBmp, kGif, kTiff, kWebp };

// The format that the leading bytes show; kUnknown when none matches.
ImageFormat sniff_image_format(std::string_view bytes);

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

// A complete lossless WebP file and its identity.
struct EncodedImage {
  std::string bytes;
  std::string sha256;  // 64 lower-case hex digits of SHA-256(bytes)
  uint32_t width = 0;
  uint32_t height = 0;
};

// Encodes the pixels as lossless WebP that keeps every channel exactly (also
// the colour under fully transparent pixels), with frozen settings: the same
// pixels give the same bytes on every call, which is what makes the hash a
// capture's identity.
// REQUIRES: `image` is well formed (otherwise an error is returned).
// Returns the encoded image, or an error for an empty, too large or
// ill-formed image or with the encoder's text.
Result<EncodedImage> encode_webp(const RgbaImage& image);

// Encodes the pixels as PNG (8 bits per channel; without an alpha channel
// when every pixel is opaque). Decoding the result gives the image back
// exactly.
// REQUIRES: `image` is well formed (otherwise an error is returned).
// Returns the PNG file's bytes, or an error for an empty or ill-formed image
// or with the encoder's text.
Result<std::string> encode_png(const RgbaImage& image);

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// Resamples to exactly `width` by `height` pixels with the Lanczos filter of
// radius 3, separable, widened by the reduction factor when shrinking, edge
// pixels repeated beyond the borders. Filtering is done on premultiplied
// alpha, so the colour of transparent pixels never bleeds into visible ones.
// REQUIRES: `image` is well formed and not empty; width and height >= 1.
// Returns the resized image; an empty (0 by 0) image when a requirement is
// not met. The same size gives a copy.
RgbaImage resize_lanczos3(const RgbaImage& image, uint32_t width, uint32_t height);

// Resamples to exactly `width` by `height` pixels by nearest neighbour: each
// output pixel takes the source pixel under its centre, so every value is a
// copy of a source pixel.
// REQUIRES and returns as resize_lanczos3.
RgbaImage resize_nearest(const RgbaImage& image, uint32_t width, uint32_t height);

// The part of the rectangle (x, y, width, height) that lies inside the image,
// as an image of its own; an empty (0 by 0) image when no pixel of it does.
// REQUIRES: `image` is well formed.
RgbaImage crop(const RgbaImage& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;

  bool operator==(const ImageSize&) const = default;
};

// A thumbnail fits in this many pixels on each side.
inline constexpr uint32_t kThumbnailBox = 480;

// The size of the thumbnail of a width by height image: the size itself when
// neither side exceeds kThumbnailBox (never enlarged); otherwise scaled by
// min(480 / width, 480 / height), each side rounded to the nearest integer
// and at least 1. 1920x1080 gives 480x270, 300x2000 gives 72x480.
ImageSize thumbnail_size(uint32_t width, uint32_t height);

// The pixels of an image's thumbnail: the image resized to thumbnail_size
// with resize_lanczos3, or a copy of it when it already fits.
// REQUIRES: `image` is well formed and not empty.
RgbaImage make_thumbnail_pixels(const RgbaImage& image);

}  // namespace velmora

// Encoding: the lossless WebP that gives a capture its identity, and PNG for
// exports, the clipboard and text recognition.
//
// Thread contract: every function is pure (no shared state, no files
// touched) and safe for concurrent use from any number of threads.
#pragma once

#include <cstdint>
#include <string>

#include "intake/image.h"
#include "library/result.h"

namespace velmora {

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

// Encodes the pixels as WebP for a picture shown once and dropped (never
// stored, so nothing depends on its bytes): lossless with the encoder's
// least effort, a few milliseconds for a thumbnail-sized picture.
// REQUIRES: `image` is well formed (otherwise an error is returned).
// Returns the WebP file's bytes, or an error as encode_webp.
Result<std::string> encode_preview_webp(const RgbaImage& image);

// Encodes the pixels as PNG (8 bits per channel; without an alpha channel
// when every pixel is opaque). Decoding the result gives the image back
// exactly.
// REQUIRES: `image` is well formed (otherwise an error is returned).
// Returns the PNG file's bytes, or an error for an empty or ill-formed image
// or with the encoder's text.
Result<std::string> encode_png(const RgbaImage& image);

}  // namespace velmora

// The system clipboard: images go on it as RGBA bitmaps (new captures, a
// capture copied from the viewer, the annotation editor's canvas), text goes
// on it (a capture's recognised text), and an image is read from it to be
// stored as a capture.
//
// Thread contract: safe for concurrent use from any thread. Screen captures
// copy their image from whichever thread stored them (a delayed capture runs
// on a thread of its own), so an implementation bound to its main thread
// takes the data over and performs the write there. Writes are applied in the
// order they were made; the last one wins.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "library/result.h"

namespace velmora {

// An image as read from the clipboard: 8 bits per channel in the order red,
// green, blue, alpha (not premultiplied), rows from top to bottom without
// padding. The reader converts whatever format the clipboard offered.
// Well formed when rgba.size() == width * height * 4.
struct ClipboardImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;

  bool operator==(const ClipboardImage&) const = default;
};

class Clipboard {
 public:
  Clipboard() = default;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
  virtual ~Clipboard() = default;

  // Replaces the clipboard's content by the bitmap. The pixels are copied
  // before the call returns. Returns success, or an error with the clipboard
  // service's own text (for example when it could not be set up).
  // REQUIRES: width > 0, height > 0, rgba.size() == width * height * 4;
  // layout as in ClipboardImage.
  virtual Status write_image(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) = 0;

  // Replaces the clipboard's content by the UTF-8 text, exactly as given (no
  // line ends added or converted). Returns success or the service's error.
  virtual Status write_text(std::string_view utf8) = 0;

  // The image the clipboard holds now, converted to RGBA. Returns an error
  // when the clipboard holds no image (only text, or nothing) and when the
  // image cannot be read or converted; callers treat every error alike.
  // A returned image is always well formed and at least 1 by 1.
  virtual Result<ClipboardImage> read_image() = 0;
};

}  // namespace velmora

// The system clipboard through GtkClipboard (the CLIPBOARD selection).
//
// Writes may come from any thread (a delayed capture copies its image from
// its own thread): the data is copied at once and the write is performed on
// the main thread, in call order, soon after the call returns. Reading an image waits for the owning program's
// answer (a nested main loop), so it is done on the main thread; a call from
// another thread hands the read to the main thread and waits for it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/clipboard.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace velmora::gtk {

class GtkClipboardService final : public Clipboard {
 public:
  Status write_image(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) override;
  Status write_text(std::string_view utf8) override;
  Result<ClipboardImage> read_image() override;
};

// The pixels of a pixbuf as tightly packed RGBA: rows read with the
// pixbuf's rowstride (which pads rows), 3-channel images given an opaque
// alpha. Returns an error for a layout other than 8-bit RGB or RGBA.
Result<ClipboardImage> rgba_from_pixels(const uint8_t* pixels, int width, int height, int rowstride, int channels,
                                        int bits_per_sample);

}  // namespace velmora::gtk

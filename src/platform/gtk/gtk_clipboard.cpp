/*
 * Moves images and text between the program and the CLIPBOARD selection. Writes copy their data at
 * once, post the GTK call to the main thread and return success before that call has run. Image
 * reads always run on the main thread: either inline, or by posting the read and blocking on a
 * shared slot until the main thread fills it. rgba_from_pixels turns any pixbuf the clipboard
 * yields into packed RGBA.
 */
#include "platform/gtk/gtk_clipboard.h"

#include <gtk/gtk.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/gtk/main_thread.h"

namespace velmora::gtk {

namespace {

GtkClipboard* system_clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

void set_image_now(uint32_t width, uint32_t height, std::vector<uint8_t> rgba) {
  // The pixbuf owns the copied pixels and frees them with itself.
  auto* owned = new std::vector<uint8_t>(std::move(rgba));
  // The destroy callback deletes the vector when the pixbuf is freed, which happens at the unref
  // below or later if the clipboard keeps its own reference; the pixels therefore outlive this
  // call.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(
      owned->data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(width), static_cast<int>(height),
      static_cast<int>(width) * 4, [](guchar*, gpointer data) { delete static_cast<std::vector<uint8_t>*>(data); },
      owned);
  gtk_clipboard_set_image(system_clipboard(), pixbuf);
  g_object_unref(pixbuf);
}

Result<ClipboardImage> read_image_now() {
  GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(system_clipboard());
  if (!pixbuf) return fail("the clipboard holds no image");
  auto image = rgba_from_pixels(gdk_pixbuf_read_pixels(pixbuf), gdk_pixbuf_get_width(pixbuf),
                                gdk_pixbuf_get_height(pixbuf), gdk_pixbuf_get_rowstride(pixbuf),
                                gdk_pixbuf_get_n_channels(pixbuf), gdk_pixbuf_get_bits_per_sample(pixbuf));
  g_object_unref(pixbuf);
  return image;
}

}  // namespace

Result<ClipboardImage> rgba_from_pixels(const uint8_t* pixels, int width, int height, int rowstride, int channels,
                                        int bits_per_sample) {
  if (!pixels || width <= 0 || height <= 0) return fail("the clipboard image is empty");
  if (bits_per_sample != 8 || (channels != 3 && channels != 4))
    return fail("unsupported clipboard image layout (" + std::to_string(channels) + " channels, " +
                std::to_string(bits_per_sample) + " bits)");
  // A rowstride may exceed width times channels because of padding, but it must not be less; e.g.
  // an RGB image 10 pixels wide needs at least 30 bytes per row.
  if (rowstride < width * channels) return fail("the clipboard image's rows are too short");
  ClipboardImage image;
  image.width = static_cast<uint32_t>(width);
  image.height = static_cast<uint32_t>(height);
  // Output rows are packed with no padding, e.g. 10x2 pixels give 80 bytes; 3-channel pixels gain
  // an alpha of 255.
  image.rgba.resize(size_t{image.width} * image.height * 4);
  uint8_t* out = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * rowstride;
    if (channels == 4) {
      std::memcpy(out, row, size_t(width) * 4);
      out += size_t(width) * 4;
    } else {
      for (int x = 0; x < width; ++x) {
        *out++ = row[x * 3];
        *out++ = row[x * 3 + 1];
        *out++ = row[x * 3 + 2];
        *out++ = 255;
      }
    }
  }
  return image;
}

Status GtkClipboardService::write_image(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
  // The buffer must be exactly width*height*4 bytes, e.g. 2x3 pixels need 24; anything else is
  // refused before anything is posted.
  if (width == 0 || height == 0 || rgba.size() != size_t{width} * height * 4)
    return fail("invalid image for the clipboard");
  std::vector<uint8_t> copy(rgba.begin(), rgba.end());
  // Always through the main thread's queue, so writes from all threads keep
  // their order. Never waits: the main thread may be waiting for a lock the
  // calling thread holds (the database during a store).
  post_to_main(
      [width, height, pixels = std::move(copy)]() mutable { set_image_now(width, height, std::move(pixels)); });
  return ok();
}

Status GtkClipboardService::write_text(std::string_view utf8) {
  // The text is copied because the view may not outlive the posted call.
  std::string copy(utf8);
  auto set = [text = std::move(copy)] {
    gtk_clipboard_set_text(system_clipboard(), text.data(), static_cast<gint>(text.size()));
  };
  post_to_main(std::move(set));
  return ok();
}

Result<ClipboardImage> GtkClipboardService::read_image() {
  // On the main thread the read runs inline; posting it and then waiting there would block the
  // very loop that has to run the post.
  if (on_main_thread()) return read_image_now();
  struct Slot {
    std::mutex mu;
    std::condition_variable cv;
    std::optional<Result<ClipboardImage>> result;
  };
  // Shared ownership keeps the slot valid for whichever side, the waiting caller or the posted
  // lambda, finishes last.
  auto slot = std::make_shared<Slot>();
  post_to_main([slot] {
    auto image = read_image_now();
    std::lock_guard<std::mutex> lock(slot->mu);
    slot->result = std::move(image);
    slot->cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(slot->mu);
  // The predicate covers spurious wakeups and a notify that arrives before the wait begins.
  slot->cv.wait(lock, [&] { return slot->result.has_value(); });
  return std::move(*slot->result);
}

}  // namespace velmora::gtk

/*
 * Turns the root window's pixels into RGBA images and lists the monitors they belong to. Every X
 * call runs inside connection_.with(), so one caller at a time uses the display, and X errors are
 * recorded in the session instead of ending the process. monitors() asks XRandR 1.5 for the active
 * monitors and falls back to the whole screen. capture() and capture_part() check the rectangle
 * against the monitor and the current screen size. They then try read_shared() and fall back to
 * XGetImage, and both paths end in to_rgba().
 */
#include "platform/x11_screen.h"

#include <bit>
#include <memory>
#include <optional>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <sys/ipc.h>
#include <sys/shm.h>
// Xlib's macro would rename the project's own Status type.
#undef Status

namespace velmora {
namespace {

// Converts one channel of a pixel to 8 bits: the mask's bits shifted down,
// then widened (by repeating the top bits) or narrowed to eight.
struct Channel {
  unsigned long mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(unsigned long m) : mask(m) {
    if (mask != 0) {
      shift = std::countr_zero(mask);
      bits = std::popcount(mask);
    }
  }
  // Worked example for a 5-bit mask 0xF800: shift is 11, bits is 5 and max is 31, so v = 31 gives
  // (7905 + 15) / 31 = 255 and v = 16 gives 4095 / 31 = 132.
  uint8_t operator()(unsigned long pixel) const {
    unsigned long v = (pixel & mask) >> shift;
    // Channels of 8 bits or more keep their top eight bits; a 10-bit channel is shifted right by
    // 2.
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    const unsigned long max = (1UL << bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

Result<PixelImage> to_rgba(XImage* image) {
  const uint32_t width = static_cast<uint32_t>(image->width);
  const uint32_t height = static_cast<uint32_t>(image->height);
  PixelImage out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  uint8_t* dst = out.rgba.data();

  // The usual 24- and 32-bit TrueColor layout, read bytewise without XGetPixel.
  if (image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
      image->blue_mask == 0xff) {
    // LSBFirst stores the pixel 0x00RRGGBB low byte first, so memory holds B G R X; the other
    // order holds X R G B.
    const bool lsb = image->byte_order == LSBFirst;
    for (uint32_t y = 0; y < height; ++y) {
      // Rows start bytes_per_line apart, which can be more than width * 4 when the server pads its
      // rows.
      const auto* src = reinterpret_cast<const uint8_t*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
      for (uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
        if (lsb) {  // B G R X
          dst[0] = src[2];
          dst[1] = src[1];
          dst[2] = src[0];
        } else {  // X R G B
          dst[0] = src[1];
          dst[1] = src[2];
          dst[2] = src[3];
        }
        // The screen has no alpha, so every pixel is opaque.
        dst[3] = 255;
      }
    }
    return out;
  }

  // A zero mask would give Channel zero bits, making max 0 and the scaling divide by zero.
  if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0)
    return fail("unsupported screen format: no colour masks (depth " + std::to_string(image->depth) + ")");
  const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x, dst += 4) {
      // XGetPixel handles any depth, bit layout and byte order, at the cost of one call per pixel.
      const unsigned long pixel = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
      dst[0] = red(pixel);
      dst[1] = green(pixel);
      dst[2] = blue(pixel);
      dst[3] = 255;
    }
  }
  return out;
}

// The rectangle read through a shared memory segment: the server writes the
// pixels straight into our memory instead of sending them over the socket
// (for a full 1080p screen a third of the time). nullopt when the server
// cannot share memory with us (no extension, a remote display, a refused
// segment); the caller then reads over the connection.
std::optional<Result<PixelImage>> read_shared(x11::Session& s, int x, int y, unsigned width, unsigned height) {
  Display* d = s.display();
  if (!XShmQueryExtension(d)) return std::nullopt;
  const int screen = DefaultScreen(d);
  XShmSegmentInfo info{};
  // The image is created without data; its data pointer is set once the segment is attached below.
  XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                                  nullptr, &info, width, height);
  if (!image) return std::nullopt;
  // Because of the deleter, every return after this point releases the XImage but leaves the
  // segment for shmdt.
  auto destroy = [](XImage* i) {
    i->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(i);
  };
  std::unique_ptr<XImage, decltype(destroy)> owned(image, destroy);
  // The segment holds exactly one image, bytes_per_line times height, and only this user may
  // access it (0600).
  info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
  if (info.shmid < 0) return std::nullopt;
  void* memory = shmat(info.shmid, nullptr, 0);
  // Marked for removal at once: the segment goes when both sides have
  // detached, also if this process ends in between.
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return std::nullopt;
  info.shmaddr = image->data = static_cast<char*>(memory);
  info.readOnly = False;
  // XShmAttach only queues the request. The XSync lets the server's answer, and any error, reach
  // the handler before has_error() is checked.
  s.clear_error();
  bool attached = XShmAttach(d, &info) != 0;
  XSync(d, False);
  attached = attached && !s.has_error();
  // A failed read returns nullopt, and the caller then tries XGetImage. A successful read whose
  // conversion fails returns that error with no fallback.
  bool read = attached && XShmGetImage(d, s.root(), image, x, y, AllPlanes) != 0;
  XSync(d, False);
  read = read && !s.has_error();
  std::optional<Result<PixelImage>> out;
  if (read) out = to_rgba(image);
  // The detach is only sent for a segment the server attached. The sync makes sure the server has
  // let go before this process detaches with shmdt.
  if (attached) XShmDetach(d, &info);
  XSync(d, False);
  // Errors raised by the detach are cleared so the caller's next check does not see them.
  s.clear_error();
  shmdt(memory);
  return out;
}

}  // namespace

X11ScreenCapture::X11ScreenCapture(std::optional<std::string> display_name) : connection_(std::move(display_name)) {}

Result<std::vector<MonitorInfo>> X11ScreenCapture::monitors() {
  return connection_.with([](x11::Session& s) -> Result<std::vector<MonitorInfo>> {
    Display* d = s.display();
    std::vector<MonitorInfo> list;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    // XRRGetMonitors exists from RandR 1.5 on; older servers take the whole-screen fallback below.
    if (XRRQueryExtension(d, &event_base, &error_base) && XRRQueryVersion(d, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
      s.clear_error();
      int count = 0;
      // True asks for the active monitors only.
      XRRMonitorInfo* found = XRRGetMonitors(d, s.root(), True, &count);
      if (found == nullptr && count < 0) return fail(s.error_text("XRRGetMonitors failed"));
      for (int i = 0; i < count; ++i) {
        // Monitors without any area are skipped, so the unsigned casts below only see positive
        // sizes.
        if (found[i].width <= 0 || found[i].height <= 0) continue;
        list.push_back(MonitorInfo{found[i].x, found[i].y, static_cast<uint32_t>(found[i].width),
                                   static_cast<uint32_t>(found[i].height), found[i].primary != 0});
      }
      if (found) XRRFreeMonitors(found);
    }
    // With no RandR or no usable monitor, a 1920x1080 screen gives the one monitor {0, 0, 1920,
    // 1080, false}.
    if (list.empty()) {
      const int screen = DefaultScreen(d);
      list.push_back(MonitorInfo{0, 0, static_cast<uint32_t>(DisplayWidth(d, screen)),
                                 static_cast<uint32_t>(DisplayHeight(d, screen)), false});
    }
    return list;
  });
}

Result<PixelImage> X11ScreenCapture::capture(const MonitorInfo& monitor) {
  if (monitor.width == 0 || monitor.height == 0) return fail("the monitor has no pixels");
  return capture_part(monitor, 0, 0, monitor.width, monitor.height);
}

Result<PixelImage> X11ScreenCapture::capture_part(const MonitorInfo& monitor, uint32_t left, uint32_t top,
                                                  uint32_t width, uint32_t height) {
  return connection_.with([&](x11::Session& s) -> Result<PixelImage> {
    // Repeated from capture() because capture_part() is also called directly.
    if (monitor.width == 0 || monitor.height == 0) return fail("the monitor has no pixels");
    // The sums are taken in 64 bits; for example, left 4,000,000,000 plus width 400,000,000 would
    // wrap in 32 bits and pass the check.
    if (width == 0 || height == 0 || uint64_t{left} + width > monitor.width || uint64_t{top} + height > monitor.height)
      return fail("the part lies outside the monitor");
    Display* d = s.display();
    const int screen = DefaultScreen(d);
    const int64_t right = int64_t{monitor.x} + monitor.width;
    const int64_t bottom = int64_t{monitor.y} + monitor.height;
    // The monitor may come from an earlier monitors() call and may no longer fit a screen that has
    // shrunk since; XGetImage would fail on such a rectangle.
    if (monitor.x < 0 || monitor.y < 0 || right > DisplayWidth(d, screen) || bottom > DisplayHeight(d, screen))
      return fail("the monitor lies outside the screen");
    // After the checks above, the position lies within the screen and fits in an int.
    const int x = static_cast<int>(monitor.x + int64_t{left});
    const int y = static_cast<int>(monitor.y + int64_t{top});
    if (auto shared = read_shared(s, x, y, width, height)) return std::move(*shared);
    // Clears anything read_shared() left, so error_text() below reports XGetImage's own error.
    s.clear_error();
    auto destroy = [](XImage* image) { XDestroyImage(image); };
    std::unique_ptr<XImage, decltype(destroy)> image(XGetImage(d, s.root(), x, y, width, height, AllPlanes, ZPixmap),
                                                     destroy);
    if (!image) return fail(s.error_text("XGetImage failed"));
    // Guards the byte count that to_rgba() writes against the size that was asked for.
    if (image->width != static_cast<int>(width) || image->height != static_cast<int>(height))
      return fail("XGetImage returned an image of another size");
    return to_rgba(image.get());
  });
}

}  // namespace velmora

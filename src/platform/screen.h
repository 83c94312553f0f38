// Screen-capture service of the OS layer: the monitors of the virtual screen
// and the current pixels of one of them.
//
// The code above this layer reads the screen only through this interface, so
// tests replace it by a fake that serves prepared pictures.
//
// Thread contract: safe for concurrent use from any thread; calls may block
// while another thread's call runs. Every call blocks until it is done and
// needs no set-up of the calling thread.
#pragma once

#include <cstdint>
#include <vector>

#include "library/result.h"

namespace velmora {

// One monitor's rectangle in physical pixels of the virtual screen (origin at
// the virtual screen's top-left corner; a monitor left of or above the
// primary one has negative coordinates).
struct MonitorInfo {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // Marked as the primary monitor by the system. Some systems mark none
  // (a virtual framebuffer, for one); callers then take the first monitor.
  bool primary = false;

  bool operator==(const MonitorInfo&) const = default;
};

// Pixels as the screen showed them: 8 bits per channel in the order red,
// green, blue, alpha (always 255), rows from the top, no padding between
// rows. Well formed when rgba.size() == width * height * 4.
//
// The OS layer keeps its own small type so that it depends on nothing above
// it; the capture code turns it into the library's image type.
struct PixelImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;

  bool operator==(const PixelImage&) const = default;
};

// The first monitor of the list that holds the point (x <= px < x + width,
// the same vertically; in 64 bits, so no point or edge near the limits of
// 32 bits overflows), or null.
const MonitorInfo* monitor_containing(const std::vector<MonitorInfo>& monitors, int64_t px, int64_t py);

// The monitor marked primary, else the first; null for an empty list.
const MonitorInfo* primary_or_first_monitor(const std::vector<MonitorInfo>& monitors);

class ScreenCapture {
 public:
  ScreenCapture() = default;
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;
  virtual ~ScreenCapture() = default;

  // The monitors in the system's order, which stays the same while the set
  // of monitors and their arrangement do not change. Returns the list (it
  // may be empty), or an error with the system's text when the screen
  // cannot be asked (no display, for one).
  virtual Result<std::vector<MonitorInfo>> monitors() = 0;

  // The current pixels of the monitor's whole rectangle at full physical
  // size: an image of monitor.width by monitor.height pixels. Windows in
  // front show as they are on screen.
  // REQUIRES: `monitor` is an entry of a list that monitors() returned.
  // Returns the image, or an error with the system's text when the pixels
  // cannot be read (the monitor is gone, no display).
  virtual Result<PixelImage> capture(const MonitorInfo& monitor) = 0;

  // The current pixels of the part of the monitor that starts `left`,
  // `top` pixels from its top-left corner and is `width` by `height` pixels:
  // the same pixels as that part of capture(monitor). This default captures
  // the whole monitor and cuts the part out; an implementation that can read
  // the part alone does so (a small region of a large screen is then a small
  // read).
  // REQUIRES: as capture(); the part lies inside the monitor and is not
  // empty. Returns the image, or capture()'s errors.
  virtual Result<PixelImage> capture_part(const MonitorInfo& monitor, uint32_t left, uint32_t top, uint32_t width,
                                          uint32_t height);
};

}  // namespace velmora

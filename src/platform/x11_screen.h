// The screen-capture service on X11: the monitors from XRandR and the pixels
// of the root window read back with XGetImage.
//
// Thread contract: safe for concurrent use (one private display connection,
// used by one caller at a time).
#pragma once

#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/x11_connection.h"

namespace velmora {

class X11ScreenCapture final : public ScreenCapture {
 public:
  // Connects to `display_name` (as for XOpenDisplay; nullopt: the DISPLAY
  // variable) on first use. Without a reachable display every call fails
  // with "cannot open X display ..." and a later call tries again.
  explicit X11ScreenCapture(std::optional<std::string> display_name = std::nullopt);

  // The active monitors in XRandR's order with XRandR's primary flag. When
  // the server has no XRandR or reports no monitor, the whole screen is the
  // one monitor (not marked primary).
  Result<std::vector<MonitorInfo>> monitors() override;

  // The monitor's rectangle of the root window as the screen shows it, with
  // alpha 255. Fails when the rectangle is not inside the screen any more.
  Result<PixelImage> capture(const MonitorInfo& monitor) override;

  // Reads only the part, through shared memory where the server offers it
  // (a local display), else over the connection.
  Result<PixelImage> capture_part(const MonitorInfo& monitor, uint32_t left, uint32_t top, uint32_t width,
                                  uint32_t height) override;

 private:
  x11::Connection connection_;
};

}  // namespace velmora

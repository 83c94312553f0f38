// Where a capture comes from, and the monitors the overlay windows cover.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// app_name is the file stem of the owning process's executable; both are
// absent for the program's own windows.
struct WindowContext {
  std::optional<std::string> app_name;
  std::optional<std::string> window_title;
  bool operator==(const WindowContext&) const = default;
};

// One monitor in physical pixels; entry n belongs to window "overlay-" + n.
struct MonitorRect {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const MonitorRect&) const = default;
};

}  // namespace velmora

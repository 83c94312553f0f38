// Where the library window was when the user last left it: its content
// size, its frame's top-left corner and whether it was maximised, kept in
// "window-place.json" in the program's configuration folder, so that a
// restart opens it where the user had put it.
//
// The file is outside data: it is read bounded and strictly, and a place
// that no monitor present now can show is pulled inside the monitors (or
// dropped), never trusted as given.
//
// Thread contract: pure functions, and file reads and writes that hold no
// lock; the window code calls them from the thread that owns the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/data_dir.h"
#include "library/result.h"
#include "platform/windows.h"

namespace velmora {

inline constexpr const char* kWindowPlaceFileName = "window-place.json";

// Physical pixels of the virtual screen.
struct WindowBox {
  PhysicalPosition position;  // the frame's top-left corner
  PhysicalSize size;          // the content area
  bool operator==(const WindowBox&) const = default;
};

struct WindowPlace {
  PhysicalPosition position;  // the frame's top-left corner
  PhysicalSize size;          // the content area
  bool maximized = false;
  // A maximised window's normal place, the one unmaximising returns it to;
  // nothing when it is not maximised or that place is not known.
  std::optional<WindowBox> normal;
  bool operator==(const WindowPlace&) const = default;
};

// The folder of the program's own configuration files:
// $XDG_CONFIG_HOME (when absolute, else ~/.config) joined with the
// application identifier. Nothing without either variable.
std::optional<std::string> config_folder(const EnvReader& env = read_process_env);

// {"x":..,"y":..,"width":..,"height":..,"maximized":..}, with
// "normal":{"x":..,"y":..,"width":..,"height":..} when that is known.
std::string serialize_window_place(const WindowPlace& place);
// The place of such a text (also of one without "maximized" or "normal",
// as earlier versions wrote), or an error for anything else (another
// shape, a size of 0 or larger than 65535, a coordinate outside
// ±1,000,000, a "normal" of a window that is not maximised).
Result<WindowPlace> parse_window_place(std::string_view text);

// The place moved and shrunk so that it lies on the monitor it overlaps
// most (at least `min_size` where the monitor is that large); nothing when
// there are no monitors. A place that overlaps none goes to the first one,
// keeping its size as far as that fits. The normal place is pulled in the
// same way, on its own.
std::optional<WindowPlace> clamp_window_place(const WindowPlace& place, const std::vector<Monitor>& monitors,
                                              PhysicalSize min_size);

// The stored place of `folder`, clamped to `monitors`; nothing when there
// is no file, it cannot be read or does not hold a place.
std::optional<WindowPlace> load_window_place(const std::string& folder, const std::vector<Monitor>& monitors,
                                             PhysicalSize min_size);
// Writes the place (the folder made 0700 when missing, the file 0600).
Status store_window_place(const std::string& folder, const WindowPlace& place);

}  // namespace velmora

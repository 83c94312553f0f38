// The program's icon in the notification area with its menu: the way to
// capture, open the library or the settings and quit while every window is
// hidden.
//
// Thread contract: accessed by one thread at a time, the program's command
// thread. The handlers are called on that thread, one event at a time (an
// implementation hands its icon events to the command queue).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/result.h"

namespace velmora {

struct TrayMenuItem {
  std::string id;    // handed to the menu handler when the item is chosen
  std::string text;  // the label shown
  // Shortcut text shown beside the label (e.g. "CmdOrCtrl+Shift+2"); purely
  // informative, it registers nothing. A text the shell cannot show is left
  // out; the item stays.
  std::optional<std::string> accelerator;
  bool operator==(const TrayMenuItem&) const = default;
};

struct TrayMenuSeparator {
  bool operator==(const TrayMenuSeparator&) const = default;
};

using TrayMenuEntry = std::variant<TrayMenuItem, TrayMenuSeparator>;

enum class MouseButton { kLeft, kRight, kMiddle };
enum class ButtonState { kUp, kDown };

struct TrayIconEvent {
  enum class Kind { kClick, kDoubleClick, kEnter, kMove, kLeave };
  Kind kind = Kind::kClick;
  MouseButton button = MouseButton::kLeft;  // kClick, kDoubleClick only
  ButtonState state = ButtonState::kUp;     // kClick only
  bool operator==(const TrayIconEvent&) const = default;
};

using TrayMenuHandler = std::function<void(std::string_view item_id)>;
using TrayIconHandler = std::function<void(const TrayIconEvent& event)>;

struct TraySpec {
  std::string id;
  // The icon: 8-bit RGBA, not premultiplied, rows top to bottom, no padding.
  uint32_t icon_width = 0;
  uint32_t icon_height = 0;
  std::vector<uint8_t> icon_rgba;
  std::string tooltip;
  std::vector<TrayMenuEntry> menu;  // in display order
  // false: a left click goes to the icon handler only and the menu opens
  // with the right button.
  bool menu_on_left_click = false;
  TrayMenuHandler on_menu;  // may be empty
  TrayIconHandler on_icon;  // may be empty
};

class Tray {
 public:
  Tray() = default;
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;
  virtual ~Tray() = default;

  // Shows the icon with its menu; it stays until the process ends. Returns
  // success, or an error when an icon with this id exists already or the
  // notification area cannot take it.
  // REQUIRES: spec.id is not empty; icon_width > 0, icon_height > 0 and
  // icon_rgba.size() == icon_width * icon_height * 4; the ids of the menu
  // items are distinct.
  virtual Status create(TraySpec spec) = 0;

  // Whether the icon made with `id` is shown in a notification area now.
  // False for an icon no tray host has taken (none runs, or none yet: the
  // user has no icon to click) and for an id without an icon.
  virtual bool shown(std::string_view id) = 0;

  // Tells the user `text` (plain text) outside the program's windows: as a
  // desktop notification where the session has a notification server, the
  // previous one of this program replaced; else, while the icon made with
  // `id` sits in a system tray, in its tooltip for a while. Returns success
  // when either was done, else an error that says neither is there.
  // REQUIRES: text is not empty.
  virtual Status notify(std::string_view id, std::string_view text) = 0;
};

}  // namespace velmora

// The tray icon. Where a StatusNotifier host runs on the session bus (KDE,
// GNOME with the AppIndicator extension, most panels today) the icon is an
// AppIndicator, whose menu opens on any click. Elsewhere it is an XEmbed
// status icon in the X system tray, with the left click going to the icon
// handler and the right button opening the menu. Where no tray host runs at
// all (some desktops, Xvfb), the program goes on without an icon: the
// absence is written once to standard error, and the status icon appears by
// itself if a system tray starts later.
//
// Thread contract: create() is safe from any thread (the icon is made on the
// main thread, the caller waiting); everything else is main thread only.
// Menu and icon events go through the dispatch function (the program's
// command queue) with the X time of the click set as the current user time
// (user_time.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tray.h"

namespace velmora::gtk {

class GtkTray final : public Tray {
 public:
  using Dispatch = std::function<void(std::function<void()> run, uint32_t x_time)>;

  GtkTray();
  ~GtkTray() override;

  void set_dispatch(Dispatch dispatch) { dispatch_ = std::move(dispatch); }
  // Hands one icon or menu event to the dispatch function.
  void dispatch(std::function<void()> run, uint32_t x_time) { dispatch_(std::move(run), x_time); }

  Status create(TraySpec spec) override;
  // An indicator counts as shown: a StatusNotifier host was there when it was
  // made. A status icon is shown while a system tray embeds it.
  bool shown(std::string_view id) override;
  // The notification is sent on the caller's thread (the command worker), so
  // that a slow session bus never holds the main loop.
  Status notify(std::string_view id, std::string_view text) override;

  // Which kind of icon was made for the id (for diagnostics and tests):
  // "indicator", "status-icon", or "" when there is none.
  std::string kind(std::string_view id) const;
  // True when the status icon of the id is embedded in a system tray now.
  bool embedded(std::string_view id) const;

  struct Icon;

 private:
  static std::string write_indicator_picture(const TraySpec& spec);
  Status create_icon(TraySpec spec, const std::string& indicator_dir);

  Status show_in_tooltip(std::string_view id, std::string_view text);

  Dispatch dispatch_;
  std::vector<std::unique_ptr<Icon>> icons_;
  // The id the notification server gave our last notification, replaced by
  // the next one (caller's thread only).
  uint32_t notification_id_ = 0;
};

// The key and modifiers of an accelerator text such as "CmdOrCtrl+Shift+2"
// as GTK's accelerator label shows them; nullopt for a text it cannot show.
struct AcceleratorKey {
  unsigned int keyval = 0;
  unsigned int modifiers = 0;  // GdkModifierType bits
};
std::optional<AcceleratorKey> parse_accelerator(std::string_view text);

}  // namespace velmora::gtk

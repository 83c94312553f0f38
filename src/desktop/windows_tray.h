// The desktop program's windows and its tray icon: which windows exist and
// how each is made, what closing them does, how the library window is
// brought forward, how the settings and help windows are opened, how a
// region selection begins, and what the tray menu and icon do.
//
// The library window "main" is made by the shell from the built-in
// configuration; the set-up makes the others (all hidden) and the tray once.
// The settings, help and overlay windows are never closed by the program,
// only hidden, so a page keeps its state between two showings.
//
// Thread contract: every function here runs on the program's command thread
// (the window and tray services are used from it). The handlers that these
// functions attach are called there too. No function holds two AppState
// locks at once; the close handler of the library window takes the database
// lock and waits for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/main_window.h"
#include "desktop/hotkeys.h"
#include "desktop/texts.h"
#include "desktop/window_place.h"
#include "intake/app_state.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kSettingsWindowLabel = "settings";
inline constexpr std::string_view kHelpWindowLabel = "help";
// Overlay windows are labelled this prefix followed by the monitor's index.
inline constexpr std::string_view kOverlayLabelPrefix = "overlay-";
inline constexpr std::string_view kTrayId = "velmora-tray";
using desktop::text::kTrayTooltip;
// Shown beside the tray's region item whatever region hotkey is configured:
// it only tells the user the default, it registers nothing.
inline constexpr std::string_view kTrayRegionAccelerator = kDefaultRegionHotkey;

// ---- What each window is made with ---------------------------------------

// The settings and help windows: hidden, resizable, decorated, in the
// taskbar, placed by the system.
WindowSpec settings_window_spec();
WindowSpec help_window_spec();
// "overlay-" + n in decimal.
std::string overlay_label(size_t n);
// The overlay of monitor n: hidden, transparent, undecorated, not
// resizable, always on top, out of the taskbar, without shadow, at the
// monitor's rectangle in logical pixels of its scale factor (a scale factor
// that is not a positive finite number counts as 1).
WindowSpec overlay_window_spec(size_t n, const Monitor& monitor);

// ---- The library window ----------------------------------------------------

// Shows, restores and focuses window "main", in that order; a failure of
// one step does not keep the next from being asked. Does nothing when the
// window does not exist.
void show_library_window(const ShellServices& app);

// Whether closing window "main" now hides it (true) or ends the program,
// read as on_main_window_event reads it.
bool closing_hides_library_window(const ShellServices& app, AppState& state);

// The verdict on one event of window "main". On a close request it reads
// close_to_tray under the database lock: no row, an unreadable setting or
// exactly "true" hide the window (the program goes on in the tray) while
// the tray icon is shown in a notification area; any other text, or no icon
// shown, asks the process to exit with code 0. The window is never closed
// by the shell itself. Other events are ignored.
CloseVerdict on_main_window_event(const ShellServices& app, AppState& state, const WindowEvent& event);

// Keeps the place of window "main" as it is now (window_place.h) in
// `folder`: success, also when the window is hidden or minimised and
// nothing is written; the window's or the file's error otherwise.
// on_main_window_event and the tray's quit keep it in the state's
// config_dir (when set) before the window goes, writing a failure to
// standard error.
Status remember_main_window_place(const ShellServices& app, const std::string& folder);

// Attaches on_main_window_event to window "main" when it exists; a failure
// is ignored. REQUIRES: `state` outlives the window (it lives until exit).
void attach_main_window_handler(const ShellServices& app, AppState& state);

// ---- Settings and help windows ---------------------------------------------

// The close handler of the settings and help windows: a close request hides
// the window instead (a failed hide is ignored); other events are ignored.
WindowEventHandler hide_on_close(const ShellServices& app);

// Each makes its window (hidden) and attaches hide_on_close once it exists.
// Returns success, or the shell's error when the window cannot be made.
Status build_settings_window(const ShellServices& app);
Status build_help_window(const ShellServices& app);

// Shows the window, making it first when it does not exist, restores it
// (a failure is ignored) and focuses it. Returns success, or the shell's
// error from making, showing or focusing it. A window that is still missing
// after being made counts as success.
Status open_settings_window(const ShellServices& app);
Status open_help_window(const ShellServices& app);

// ---- Region selection --------------------------------------------------------

// Makes window "overlay-" + n for monitor n of the list, then sets its size
// and position in physical pixels, so that it covers its monitor even when
// it was laid out at another monitor's scale factor. The first failure is
// returned at once. After the last monitor, replaces overlay_monitors with
// one rectangle per monitor (entry n for window n). No monitors: no window
// and an empty list.
Status build_overlay_windows(const ShellServices& app, AppState& state, const std::vector<Monitor>& monitors);

// The selection itself (begin_region_capture, capture_region) is
// desktop/region_capture.h.

// ---- Tray ------------------------------------------------------------------

// The application's default window icon, from the built-in configuration.
struct WindowIcon {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // 8-bit RGBA, rows top to bottom, no padding
};

// The tray menu in display order: "region", "full", "library", "settings",
// a separator, "quit".
std::vector<TrayMenuEntry> tray_menu();

// Shows the tray icon "velmora-tray" with the icon, the tooltip and the
// menu, the menu opening with the right button only. Returns success, or
// the shell's error. A missing icon (the configuration always has one) is an
// internal fault: text::kNoDefaultWindowIcon ("there is no default window
// icon") on standard error and the process aborts.
// REQUIRES: `state` lives until the process ends (the handlers keep it).
Status build_tray(const ShellServices& app, AppState& state, const std::optional<WindowIcon>& icon);

// Tells the user `text` outside the windows (Tray::notify of the program's
// icon). Refuses an empty text and one longer than 1,000 bytes; otherwise
// answers the tray's error when nothing could show it.
Status notify_user(const ShellServices& app, std::string_view text);

// The action of one menu item; an unknown id does nothing. "full" writes
// text::fullscreen_capture_failed (the full-screen capture failed, with the
// error) as one standard-error line when the capture fails; the errors of "region" and "settings" are dropped.
void on_tray_menu_event(const ShellServices& app, AppState& state, std::string_view item_id);

// A left click released on the icon shows the library window; every other
// event does nothing.
void on_tray_icon_event(const ShellServices& app, const TrayIconEvent& event);

}  // namespace velmora

/*
 * Describes and builds the program's windows and tray icon and decides what their events do. The
 * spec functions describe each window; the build and open functions create them through
 * app.windows and attach close handlers that hide rather than close. A close of the library window
 * first stores its place, then hides it or exits the process, depending on the close_to_tray
 * setting and whether the tray icon is shown. The tray's menu ids are dispatched by
 * on_tray_menu_event. The handlers keep a raw pointer to AppState, so the state must live as long
 * as they do.
 */
#include "desktop/windows_tray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "desktop/region_capture.h"
#include "intake/screen_capture.h"
#include "library/settings.h"

namespace velmora {

namespace {

// Sets only the label, page, title, size, minimum size and visibility; every other field keeps
// WindowSpec's defaults.
WindowSpec side_window_spec(std::string_view label, std::string page, std::string title, LogicalSize size,
                            LogicalSize min_size) {
  WindowSpec spec;
  spec.label = std::string(label);
  spec.page = std::move(page);
  spec.title = std::move(title);
  spec.size = size;
  spec.min_size = min_size;
  spec.visible = false;
  return spec;
}

Status build_side_window(const ShellServices& app, const WindowSpec& spec) {
  // Only the creation error is returned; a failure to attach the handler is dropped.
  VELMORA_TRY(app.windows->create(spec));
  // The page could have closed the window already; then there is nothing to
  // attach to, and the next open builds it again.
  if (app.windows->exists(spec.label)) (void)app.windows->set_event_handler(spec.label, hide_on_close(app));
  return ok();
}

// The second exists check covers a window that was built and then closed at once: that counts as
// success and nothing is shown. An unminimize failure is ignored, while errors from show and focus
// are returned.
Status open_side_window(const ShellServices& app, std::string_view label, Status (*build)(const ShellServices&)) {
  if (!app.windows->exists(label)) VELMORA_TRY(build(app));
  if (!app.windows->exists(label)) return ok();
  VELMORA_TRY(app.windows->show(label));
  (void)app.windows->unminimize(label);
  return app.windows->focus(label);
}

// NaN, infinity, 0 and negative scales become 1.0, so the divisions in overlay_window_spec never
// divide by zero or yield non-finite sizes.
double usable_scale(double s) { return std::isfinite(s) && s > 0 ? s : 1.0; }

}  // namespace

WindowSpec settings_window_spec() {
  return side_window_spec(kSettingsWindowLabel, "settings.html", desktop::text::kSettingsWindowTitle, {560, 580},
                          {460, 460});
}

WindowSpec help_window_spec() {
  return side_window_spec(kHelpWindowLabel, "help.html", desktop::text::kHelpWindowTitle, {860, 640}, {600, 460});
}

// overlay_label(2) gives "overlay-2".
std::string overlay_label(size_t n) { return std::string(kOverlayLabelPrefix) + std::to_string(n); }

WindowSpec overlay_window_spec(size_t n, const Monitor& monitor) {
  const double s = usable_scale(monitor.scale_factor);
  WindowSpec spec;
  spec.label = overlay_label(n);
  spec.page = "overlay.html";
  spec.title = desktop::text::kOverlayWindowTitle;
  // A monitor at (2560,0) sized 2560x1440 with scale 2 gives a logical position of (1280,0) and a
  // size of 1280x720.
  spec.position = LogicalPosition{monitor.position.x / s, monitor.position.y / s};
  spec.size = LogicalSize{monitor.size.width / s, monitor.size.height / s};
  spec.min_size = std::nullopt;
  spec.visible = false;
  spec.resizable = false;
  spec.decorations = false;
  spec.transparent = true;
  spec.always_on_top = true;
  spec.skip_taskbar = true;
  spec.shadow = false;
  return spec;
}

// ---- The library window ----------------------------------------------------

void show_library_window(const ShellServices& app) {
  if (!app.windows->exists(kMainWindowLabel)) return;
  (void)app.windows->show(kMainWindowLabel);
  (void)app.windows->unminimize(kMainWindowLabel);
  (void)app.windows->focus(kMainWindowLabel);
}

Status remember_main_window_place(const ShellServices& app, const std::string& folder) {
  VELMORA_ASSIGN(const WindowState shown, app.windows->state(kMainWindowLabel));
  // A minimised or hidden window reports no place worth opening at.
  if (!shown.visible || shown.minimized || shown.inner_size.width == 0 || shown.inner_size.height == 0) return ok();
  // The normal box is set only when it is maximised, and both normal fields are known and
  // non-zero; this matches parse_window_place, which refuses a normal box on a window that is not
  // maximised.
  WindowPlace place{shown.outer_position, shown.inner_size, shown.maximized};
  // Kept apart, so that a restart opens it maximised and unmaximising it
  // then gives back the size and place the user had chosen.
  if (shown.maximized && shown.normal_size && shown.normal_position && shown.normal_size->width > 0 &&
      shown.normal_size->height > 0)
    place.normal = WindowBox{*shown.normal_position, *shown.normal_size};
  return store_window_place(folder, place);
}

namespace {

// Failures are only logged, so a close or quit goes ahead whether the place was stored or not.
void remember_main_window_place(const ShellServices& app, const AppState& state) {
  if (state.config_dir.empty()) return;
  if (auto kept = remember_main_window_place(app, state.config_dir); !kept)
    std::cerr << desktop::text::window_place_not_kept(kept.error().message) << std::endl;
}

}  // namespace

bool closing_hides_library_window(const ShellServices& app, AppState& state) {
  auto stored = state.db->with([](Database& db) { return get_setting(db, "close_to_tray"); });
  // Hiding is the safe reading: a setting that cannot be read must not end
  // the program the user only meant to put away. But with no icon in a
  // notification area (no tray host runs) a hidden window could be reached
  // by no control: the program ends instead.
  const bool to_tray = !stored || !*stored || **stored == "true";
  return to_tray && app.tray->shown(kTrayId);
}

CloseVerdict on_main_window_event(const ShellServices& app, AppState& state, const WindowEvent& event) {
  // Only a close request is handled; every other event gets kClose.
  if (event.kind != WindowEventKind::kCloseRequested) return CloseVerdict::kClose;
  // The place is stored before the window is either hidden or the process ended.
  remember_main_window_place(app, state);
  if (closing_hides_library_window(app, state)) {
    (void)app.windows->hide(kMainWindowLabel);
  } else {
    app.process->exit(0);
  }
  // A close request always gets kKeepOpen: ending goes through process->exit, never through the
  // shell closing the window.
  return CloseVerdict::kKeepOpen;
}

void attach_main_window_handler(const ShellServices& app, AppState& state) {
  if (!app.windows->exists(kMainWindowLabel)) return;
  // The handler keeps a raw pointer to the state together with a copy of app.
  AppState* shared = &state;
  (void)app.windows->set_event_handler(
      kMainWindowLabel, [app, shared](const WindowEvent& event) { return on_main_window_event(app, *shared, event); });
}

// ---- Settings and help windows ---------------------------------------------

WindowEventHandler hide_on_close(const ShellServices& app) {
  return [app](const WindowEvent& event) {
    if (event.kind != WindowEventKind::kCloseRequested) return CloseVerdict::kClose;
    (void)app.windows->hide(event.label);
    return CloseVerdict::kKeepOpen;
  };
}

Status build_settings_window(const ShellServices& app) { return build_side_window(app, settings_window_spec()); }

Status build_help_window(const ShellServices& app) { return build_side_window(app, help_window_spec()); }

Status open_settings_window(const ShellServices& app) {
  return open_side_window(app, kSettingsWindowLabel, &build_settings_window);
}

Status open_help_window(const ShellServices& app) {
  return open_side_window(app, kHelpWindowLabel, &build_help_window);
}

// ---- Region selection --------------------------------------------------------

Status build_overlay_windows(const ShellServices& app, AppState& state, const std::vector<Monitor>& monitors) {
  std::vector<MonitorRect> rects;
  rects.reserve(monitors.size());
  // Index n is the same for the monitor, the overlay label and its entry in rects.
  for (size_t n = 0; n < monitors.size(); ++n) {
    const Monitor& m = monitors[n];
    rects.push_back(MonitorRect{m.position.x, m.position.y, m.size.width, m.size.height});
    const WindowSpec spec = overlay_window_spec(n, m);
    VELMORA_TRY(app.windows->create(spec));
    // The logical layout used the scale factor of whichever monitor the
    // window manager placed it on first; the physical calls pin it down.
    if (m.size.width > 0 && m.size.height > 0) VELMORA_TRY(app.windows->set_physical_size(spec.label, m.size));
    VELMORA_TRY(app.windows->set_physical_position(spec.label, m.position));
  }
  // overlay_monitors is replaced only when every overlay was made; an error returned earlier
  // leaves it as it was, even though some overlays already exist.
  state.overlay_monitors.set(std::move(rects));
  return ok();
}

// ---- Tray ------------------------------------------------------------------

std::vector<TrayMenuEntry> tray_menu() {
  // The ids here are the strings that on_tray_menu_event compares against.
  return {
      TrayMenuItem{"region", desktop::text::kTrayRegionItem, std::string(kTrayRegionAccelerator)},
      TrayMenuItem{"full", desktop::text::kTrayFullScreenItem, std::nullopt},
      TrayMenuItem{"library", desktop::text::kTrayLibraryItem, std::nullopt},
      TrayMenuItem{"settings", desktop::text::kTraySettingsItem, std::nullopt},
      TrayMenuSeparator{},
      TrayMenuItem{"quit", desktop::text::kTrayQuitItem, std::nullopt},
  };
}

Status build_tray(const ShellServices& app, AppState& state, const std::optional<WindowIcon>& icon) {
  if (!icon) {
    std::cerr << desktop::text::kNoDefaultWindowIcon << std::endl;
    std::abort();
  }
  AppState* shared = &state;
  TraySpec spec;
  spec.id = std::string(kTrayId);
  spec.icon_width = icon->width;
  spec.icon_height = icon->height;
  spec.icon_rgba = icon->rgba;
  spec.tooltip = std::string(kTrayTooltip);
  spec.menu = tray_menu();
  spec.menu_on_left_click = false;
  // The menu handler needs the shared state; the icon handler needs only app.
  spec.on_menu = [app, shared](std::string_view id) { on_tray_menu_event(app, *shared, id); };
  spec.on_icon = [app](const TrayIconEvent& event) { on_tray_icon_event(app, event); };
  return app.tray->create(std::move(spec));
}

Status notify_user(const ShellServices& app, std::string_view text) {
  // A notice is a sentence; the bound keeps a page's mistake off the bus.
  constexpr size_t kMaxNoticeBytes = 1000;
  // Both limits are inclusive: 1 byte and 1000 bytes pass, 0 and 1001 are refused.
  if (text.empty() || text.size() > kMaxNoticeBytes) return fail("a notice is a text of 1 to 1000 bytes");
  return app.tray->notify(kTrayId, text);
}

void on_tray_menu_event(const ShellServices& app, AppState& state, std::string_view item_id) {
  if (item_id == "region") {
    (void)begin_region_capture(app, state);
  } else if (item_id == "full") {
    if (auto captured = capture_fullscreen(app, state, *app.screen, *app.window_inspector); !captured)
      std::cerr << desktop::text::fullscreen_capture_failed(captured.error().message) << std::endl;
  } else if (item_id == "library") {
    show_library_window(app);
  } else if (item_id == "settings") {
    (void)open_settings_window(app);
  } else if (item_id == "quit") {
    // The place is stored only while the main window exists, then the process exits with 0.
    if (app.windows->exists(kMainWindowLabel)) remember_main_window_place(app, state);
    app.process->exit(0);
  }
}

void on_tray_icon_event(const ShellServices& app, const TrayIconEvent& event) {
  // Only a left-button click, on its release, brings the library window forward.
  if (event.kind == TrayIconEvent::Kind::kClick && event.button == MouseButton::kLeft &&
      event.state == ButtonState::kUp)
    show_library_window(app);
}

}  // namespace velmora

#include "desktop/commands/capture_commands.h"

#include <cstdlib>
#include <memory>

#include "desktop/region_capture.h"
#include "desktop/texts.h"
#include "desktop/windows_tray.h"
#include "intake/store_pipeline.h"

namespace velmora {

uint32_t delayed_capture_seconds(uint32_t requested) {
  if (requested == 0) return 1;
  return requested > 30 ? 30 : requested;
}

Result<CaptureRow> capture_window(const ShellServices& app, AppState& state, const SleepFunction& sleep) {
  WindowInspector& inspector = *app.window_inspector;
  const bool main_exists = app.windows->exists(kMainWindowLabel);
  bool main_was_visible = false;
  if (main_exists) {
    main_was_visible = app.windows->is_visible(kMainWindowLabel).value_or(false);
    // Out of the way, so that the window behind it can come to the front.
    (void)app.windows->hide(kMainWindowLabel);
  }

  Result<RgbaImage> image = fail(desktop::text::kTargetWindowNotFound);
  WindowContext context;
  if (auto target = find_target_window(inspector, inspector.current_process_id(), sleep)) {
    context = window_context(inspector, *target);
    image = capture_window_rect(inspector, *app.screen, *target);
  }

  if (main_was_visible) {
    (void)app.windows->show(kMainWindowLabel);
    (void)app.windows->focus(kMainWindowLabel);
  }
  if (!image) return fail(image.error());
  return save_capture(app, state, *image, context);
}

Status open_language_help(const ShellServices& app) {
  VELMORA_TRY(open_help_window(app));
  // The help page shows the section that names the packages; an event that
  // does not arrive leaves the help window open where it was.
  (void)app.broadcaster->emit(kShowHelpSectionEvent, Json(std::string(kOcrLanguageHelpSection)));
  return ok();
}

void register_capture_commands(CommandTable& table, CaptureCommandOptions options) {
  auto shared = std::make_shared<const CaptureCommandOptions>(std::move(options));

  table.add("capture_fullscreen", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(CaptureRow row, capture_fullscreen(c.app, *c.state, *c.app.screen, *c.app.window_inspector));
    return capture_row_json(row);
  });
  table.add("capture_fullscreen_delayed", true, [shared](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(uint32_t seconds, args.u32("seconds"));
    const uint32_t delay = delayed_capture_seconds(seconds);
    if (shared->start_delayed) {
      shared->start_delayed(c.app, *c.state, delay);
    } else {
      // The page that asked counts the delay down: the shot waits for it.
      spawn_delayed_capture(c.app, *c.state, *c.app.screen, *c.app.window_inspector, delay, kCountdownClearLimit);
    }
    return Json(nullptr);
  });
  table.add("delayed_capture_ready", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(uint64_t ticket, args.u64("ticket"));
    // The page has drawn its frame without the countdown; its window puts
    // that frame on the screen only on a later turn of the main loop, and a
    // shot taken before then still shows the notice. A window that does not
    // paint in time holds the shot back no longer.
    (void)c.app.windows->wait_until_painted(kCountdownPaintLimit);
    c.state->shot_clearance->clear(ticket);
    return Json(nullptr);
  });
  table.add("capture_window", true, [shared](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(CaptureRow row, capture_window(c.app, *c.state, shared->sleep));
    return capture_row_json(row);
  });
  table.add("capture_region", true, [shared](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(uint64_t monitor, args.u64("monitor"));
    VELMORA_ASSIGN(int32_t x, args.i32("x"));
    VELMORA_ASSIGN(int32_t y, args.i32("y"));
    VELMORA_ASSIGN(int32_t w, args.i32("w"));
    VELMORA_ASSIGN(int32_t h, args.i32("h"));
    VELMORA_ASSIGN(CaptureRow row, capture_region(c.app, *c.state, *c.app.screen, monitor, x, y, w, h, shared->sleep));
    return capture_row_json(row);
  });
  table.add("begin_region_capture", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_TRY(begin_region_capture(c.app, *c.state));
    return Json(nullptr);
  });
  table.add("cancel_region_capture", false, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    hide_overlay_windows(c.app);
    if (c.state != nullptr) release_frozen_screens(c.app, *c.state);
    return Json(nullptr);
  });
  table.add("open_language_settings", false, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_TRY(open_language_help(c.app));
    return Json(nullptr);
  });
}

}  // namespace velmora

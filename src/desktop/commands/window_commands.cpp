#include "desktop/commands/window_commands.h"

#include "desktop/windows_tray.h"

namespace velmora {

void register_window_commands(CommandTable& table) {
  table.add("open_settings", false, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_TRY(open_settings_window(c.app));
    return Json(nullptr);
  });
  table.add("open_help", false, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_TRY(open_help_window(c.app));
    return Json(nullptr);
  });
  // A page tells the user something that happened while its window may be
  // out of sight (a region capture refused while the user works in another
  // program), in the page's own language.
  table.add("notify_user", false, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(const std::string text, args.text("text"));
    VELMORA_TRY(notify_user(c.app, text));
    return Json(nullptr);
  });
  table.add("close_action", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    return Json(closing_hides_library_window(c.app, *c.state) ? "tray" : "quit");
  });
}

}  // namespace velmora

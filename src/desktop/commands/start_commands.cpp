/*
 * Builds the start_state answer by running get_theme, get_language and app_locked one after
 * another, each under its own lock, then reading the close action; a failed part becomes JSON
 * null, so the answer is always an object with all four keys.
 */
#include "desktop/commands/start_commands.h"

#include "desktop/commands/pin_commands.h"
#include "desktop/commands/settings_commands.h"
#include "desktop/windows_tray.h"

namespace velmora {

namespace {

// Gives the converted value of a part that succeeded, or JSON null for one that failed; the failed
// part's error text is dropped.
template <typename T, typename Convert>
Json part_or_null(const Result<T>& part, Convert convert) {
  return part ? convert(*part) : Json(nullptr);
}

}  // namespace

void register_start_commands(CommandTable& table) {
  table.add("start_state", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    const Result<std::string> theme = get_theme(*c.state);
    const Result<std::string> language = get_language(*c.state);
    const Result<bool> locked = app_locked(*c.state);
    Json out = Json::object();
    out["theme"] = part_or_null(theme, [](const std::string& t) { return Json(t); });
    out["language"] = part_or_null(language, [](const std::string& l) { return Json(l); });
    out["locked"] = part_or_null(locked, [](bool on) { return Json(on); });
    out["close_action"] = Json(closing_hides_library_window(c.app, *c.state) ? "tray" : "quit");
    return out;
  });
}

}  // namespace velmora

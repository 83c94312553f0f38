// Page commands that carry the user settings between the pages and the
// settings table: read them, save them with their immediate effects (the two
// global hotkeys, the OCR language list, start at login), export them to a
// settings file and import one through the native file dialogs, mark the
// first-run introduction as done, and the pages' colour theme.
//
// Thread contract: the commands run on the command thread inside the
// dispatcher. They take the database lock only for their table work and
// never while they register hotkeys, show a dialog, replace the OCR
// language list or switch start at login; no two locks are held at once.
#pragma once

#include <string>
#include <string_view>

#include "desktop/dispatcher.h"
#include "desktop/texts.h"
#include "intake/app_state.h"
#include "library/json.h"
#include "library/result.h"
#include "library/settings.h"
#include "platform/shell.h"

namespace velmora {

// get_settings, get_language, save_settings, export_settings,
// import_settings, set_onboarded, set_theme, get_theme.
void register_settings_commands(CommandTable& table);

// Switches the current user's start-at-login entry on or off. Returns
// success or the service's error.
Status set_autostart(const ShellServices& app, bool on);

// Applies a record the user saved or imported, in this order: the region
// hotkey, the search hotkey, the nine rows of the settings table (one
// transaction), the OCR language list, start at login. Returns the record
// exactly as given (not read back), or the first error:
// - a hotkey error of register_region_hotkey / register_search_hotkey;
//   when the search hotkey fails, the region hotkey registered before the
//   call is registered again (whatever the table says), nothing is written;
// - the database error of the transaction, rolled back (the new hotkeys
//   stay registered).
// A failure to switch start at login only writes
// "自動起動の設定に失敗 (保存は継続): " + the error to standard error.
Result<Settings> apply_settings(const ShellServices& app, AppState& state, const Settings& settings);

using desktop::text::kNotASettingsFileMessage;

// The command bodies.
Result<Settings> get_settings(AppState& state);
Result<std::string> get_language(AppState& state);
Result<Settings> save_settings_command(const ShellServices& app, AppState& state, const Settings& settings);
// Both file dialogs belong to the window labelled `owner` (dialogs.h).
// The path of the file written; "キャンセルしました" when the dialog was
// cancelled; the load, dialog or write error's text otherwise.
Result<std::string> export_settings(const ShellServices& app, AppState& state, std::string_view owner = {});
// The applied record; "キャンセルしました" when the dialog was cancelled;
// "設定ファイルの形式が不正です" when the file holds no valid settings
// record; kNotASettingsFileMessage, with nothing changed, when it is valid
// and not empty but names none of the nine settings (an empty object or
// array still applies the defaults);
// the dialog's or the file's error (unreadable, not UTF-8) otherwise;
// apply_settings' errors.
Result<Settings> import_settings(const ShellServices& app, AppState& state, std::string_view owner = {});
Status set_onboarded(AppState& state);
// Stores "dark" or "light" under `theme` and broadcasts
// velmora://theme-changed; any other text is refused with
// theme must be "dark" or "light".
Status set_theme(const ShellServices& app, AppState& state, const std::string& theme);
// "light" for a stored "light", else "dark".
Result<std::string> get_theme(AppState& state);

// The stored theme read before the set-up opens the library, so the first
// windows paint in it: the database file at `db_path` is opened read-only
// (never created, never repaired) for this one reading and closed again.
// "light" for a stored "light", else "dark", also when it cannot be read.
std::string peek_theme(const std::string& db_path);

// The language stored in the database at `db_path`, read without the shared
// connection (the default one when it cannot be read): a restore at start
// speaks it before the restored library, and its settings, are in place.
std::string peek_language(const std::string& db_path);

}  // namespace velmora

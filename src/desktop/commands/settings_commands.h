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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/commands/ocr_commands.h"
#include "desktop/dispatcher.h"
#include "desktop/texts.h"
#include "intake/app_state.h"
#include "library/json.h"
#include "library/result.h"
#include "library/settings.h"
#include "platform/global_shortcuts.h"
#include "platform/shell.h"

namespace velmora {

// get_settings, get_language, save_settings, settings_notes,
// export_settings, import_settings, set_onboarded, set_theme, get_theme.
// The OCR languages of the answers are checked against the system's
// recognition data, or against `installed` in the second form.
void register_settings_commands(CommandTable& table);
void register_settings_commands(CommandTable& table, InstalledLanguages installed);

// Switches the current user's start-at-login entry on or off. Returns
// success or the service's error.
Status set_autostart(const ShellServices& app, bool on);

// A hotkey field that a save could not apply: the field's name
// ("region_hotkey" or "search_hotkey"), the text given, whether that text
// is no hotkey at all (else it could not be registered), and the error of
// register_region_hotkey / register_search_hotkey.
struct RefusedHotkey {
  std::string field;
  std::string given;
  bool unparsable = false;
  std::string error;
};

// The record as stored by apply_settings, and the hotkey fields it refused.
struct AppliedSettings {
  Settings settings;
  std::vector<RefusedHotkey> refused;
};

// Applies a record the user saved or imported, in this order: the region
// hotkey, the search hotkey, the nine rows of the settings table (one
// transaction), the OCR language list, start at login. A hotkey that cannot
// be read or registered leaves its role's registration as it was and its
// row at the stored text (the record answered carries that text), and is
// named in `refused`; every other field is applied. Fails only with the
// database error of reading the stored record or of the transaction, rolled
// back (hotkeys registered stay registered).
// A failure to switch start at login only writes
// text::autostart_switch_failed (switching failed, the settings are still
// saved, with the error) to standard error.
Result<AppliedSettings> apply_settings(const ShellServices& app, AppState& state, const Settings& settings);

// The tags of `ocr_langs` (split as the OCR list is) whose recognition data
// is not among the `installed` language tags, each once, in their order.
std::vector<std::string> missing_ocr_languages(std::string_view ocr_langs, const std::vector<std::string>& installed);

// A hotkey in the settings notation the parser reads back to it:
// "Ctrl+Shift+2", "Alt+F9", "Super+ArrowUp".
std::string hotkey_setting_text(const Hotkey& hotkey);

// A role whose stored text is not the combination registered for it: the
// stored text and what is active instead (nullopt when nothing is).
struct HotkeyNote {
  std::string stored;
  std::optional<std::string> active;
};

// What the settings page tells beside the stored record.
struct SettingsNotes {
  std::optional<HotkeyNote> region_hotkey;
  std::optional<HotkeyNote> search_hotkey;
  std::vector<std::string> ocr_langs_missing;
};
Result<SettingsNotes> settings_notes(AppState& state, const std::vector<std::string>& installed);

using desktop::text::kNotASettingsFileMessage;

// The command bodies.
Result<Settings> get_settings(AppState& state);
Result<std::string> get_language(AppState& state);
Result<AppliedSettings> save_settings_command(const ShellServices& app, AppState& state, const Settings& settings);
// Both file dialogs belong to the window labelled `owner` (dialogs.h).
// The path of the file written; text::kDialogCancelledMessage when the
// dialog was cancelled; the load, dialog or write error's text otherwise.
Result<std::string> export_settings(const ShellServices& app, AppState& state, std::string_view owner = {});
// The applied record; text::kDialogCancelledMessage when the dialog was
// cancelled; text::kSettingsFileInvalid (the settings file is not in the
// right form) when the file holds no valid settings
// record; kNotASettingsFileMessage, with nothing changed, when it is valid
// and not empty but names none of the nine settings (an empty object or
// array still applies the defaults);
// the dialog's or the file's error (unreadable, not UTF-8) otherwise;
// apply_settings' errors.
Result<AppliedSettings> import_settings(const ShellServices& app, AppState& state, std::string_view owner = {});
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

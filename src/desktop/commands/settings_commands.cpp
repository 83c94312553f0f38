/*
 * Reads, saves, imports and exports the user's settings and reports where stored settings and
 * running state disagree. apply_settings is the one path that changes them. It tries both hotkeys,
 * keeps the stored text for any refused one, saves the record under the database lock, then pushes
 * the OCR languages into the running state and switches autostart. settings_notes compares the
 * stored hotkeys with those actually held, and the OCR languages with the installed Tesseract
 * data. peek_theme and peek_language open the database file read-only on their own and fall back
 * to defaults.
 */
#include "desktop/commands/settings_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <map>

#include "desktop/hotkeys.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"
#include "platform/dialogs.h"
#include "platform/tesseract_recognition.h"

namespace velmora {

namespace {

// A function-local static, so the filter is built once and both dialogs get the same object.
const FileFilter& settings_file_filter() {
  static const FileFilter filter{"JSON", {"json"}};
  return filter;
}

// A path with an embedded NUL fails as ENOENT instead of opening a shorter path. Reads in 64 KiB
// chunks to end of file, retrying on EINTR, and closes the descriptor on every way out.
Result<std::string> read_whole_file(const std::string& path) {
  if (holds_nul(path)) return fail(os_error(ENOENT));  // the system would cut it short
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(os_error(errno));
  std::string out;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(os_error(err));
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

Result<std::string> read_utf8_file(const std::string& path) {
  VELMORA_ASSIGN(std::string text, read_whole_file(path));
  // Accepted only when sanitize_utf8 leaves the text unchanged; any repair means the bytes were
  // not valid UTF-8.
  if (sanitize_utf8(text) != text) return fail("stream did not contain valid UTF-8");
  return text;
}

}  // namespace

Status set_autostart(const ShellServices& app, bool on) { return app.autostart->set_enabled(on); }

Result<AppliedSettings> apply_settings(const ShellServices& app, AppState& state, const Settings& settings) {
  AppliedSettings applied{settings, {}};
  // A combination that cannot be taken is refused for its own field: the
  // table keeps the text it had, so it is tried again at the next start,
  // and the other fields are stored all the same.
  std::optional<Settings> stored;
  const auto refuse = [&](std::string_view field, std::string Settings::*member, const std::string& error) -> Status {
    // Stored settings are loaded at most once, and only when a hotkey is refused. A load error
    // ends apply_settings before anything is saved.
    if (!stored) {
      VELMORA_ASSIGN(Settings loaded, load_settings(*state.db));
      stored = std::move(loaded);
    }
    // Tells the page whether the text itself failed to parse or it parsed but could not be
    // registered.
    const bool unparsable = !parse_hotkey(settings.*member);
    applied.refused.push_back({std::string(field), settings.*member, unparsable, error});
    applied.settings.*member = (*stored).*member;
    return ok();
  };
  if (auto region = register_region_hotkey(app, state, settings.region_hotkey); !region)
    VELMORA_TRY(refuse("region_hotkey", &Settings::region_hotkey, region.error().message));
  if (auto search = register_search_hotkey(app, state, settings.search_hotkey); !search)
    VELMORA_TRY(refuse("search_hotkey", &Settings::search_hotkey, search.error().message));
  // The record is saved even when both hotkeys were refused. A save error returns before the OCR
  // languages or autostart change.
  VELMORA_TRY(state.db->with([&](Database& db) { return save_settings(db, applied.settings); }));
  state.ocr_languages->set(parse_ocr_langs(applied.settings.ocr_langs));
  // An autostart failure is only logged; the settings stay saved and the applied record is still
  // returned.
  if (auto switched = set_autostart(app, applied.settings.autostart); !switched)
    std::cerr << desktop::text::autostart_switch_failed(switched.error().message) << std::endl;
  return applied;
}

// Compares by Tesseract data name, not by tag, so a tag is present when any installed tag maps to
// the same data. A tag with no data name is always missing, and a repeated tag is reported once,
// in ocr_langs order.
std::vector<std::string> missing_ocr_languages(std::string_view ocr_langs, const std::vector<std::string>& installed) {
  std::vector<std::string> data_files;
  for (const std::string& tag : installed) {
    if (auto name = tessdata_language_for_tag(tag)) data_files.push_back(std::move(*name));
  }
  std::vector<std::string> missing;
  for (const std::string& tag : parse_ocr_langs(ocr_langs)) {
    const auto name = tessdata_language_for_tag(tag);
    const bool present = name && std::find(data_files.begin(), data_files.end(), *name) != data_files.end();
    if (!present && std::find(missing.begin(), missing.end(), tag) == missing.end()) missing.push_back(tag);
  }
  return missing;
}

// Modifiers come in the fixed order Ctrl, Alt, Shift, Super, each followed by '+'. "KeyX" shortens
// to "X" and "DigitN" to "N"; other key names stay. For example, Control and Shift with "KeyS"
// give "Ctrl+Shift+S".
std::string hotkey_setting_text(const Hotkey& hotkey) {
  std::string text;
  const auto add = [&](uint32_t bit, const char* name) {
    if (hotkey.modifiers & bit) {
      text += name;
      text += '+';
    }
  };
  add(Hotkey::kControl, "Ctrl");
  add(Hotkey::kAlt, "Alt");
  add(Hotkey::kShift, "Shift");
  add(Hotkey::kSuper, "Super");
  const std::string& key = hotkey.key;
  if (key.size() == 4 && key.starts_with("Key"))
    text += key.substr(3);
  else if (key.size() == 6 && key.starts_with("Digit"))
    text += key.substr(5);
  else
    text += key;
  return text;
}

Result<SettingsNotes> settings_notes(AppState& state, const std::vector<std::string>& installed) {
  VELMORA_ASSIGN(Settings settings, load_settings(*state.db));
  SettingsNotes notes;
  // No note when the stored text parses to exactly the hotkey held. Otherwise the note carries the
  // stored text and the held hotkey's text, or no text when nothing is held.
  const auto note = [](const std::string& stored, const std::optional<Hotkey>& held) -> std::optional<HotkeyNote> {
    const auto parsed = parse_hotkey(stored);
    if (parsed && held && *parsed == *held) return std::nullopt;
    return HotkeyNote{stored, held ? std::optional<std::string>(hotkey_setting_text(*held)) : std::nullopt};
  };
  notes.region_hotkey = note(settings.region_hotkey, state.registered_region_hotkey.get());
  notes.search_hotkey = note(settings.search_hotkey, state.registered_search_hotkey.get());
  notes.ocr_langs_missing = missing_ocr_languages(settings.ocr_langs, installed);
  return notes;
}

namespace {

// Keyed by field name; the reason comes from the unparsable flag set in apply_settings.
Json refused_json(const std::vector<RefusedHotkey>& refused) {
  Json out = Json::object();
  for (const RefusedHotkey& r : refused) {
    Json entry = Json::object();
    entry["hotkey"] = r.given;
    entry["reason"] = r.unparsable ? "unparsable" : "unavailable";
    entry["error"] = r.error;
    out[r.field] = std::move(entry);
  }
  return out;
}

// Null means the stored and held hotkeys agree.
Json hotkey_note_json(const std::optional<HotkeyNote>& note) {
  if (!note) return Json(nullptr);
  Json out = Json::object();
  out["stored"] = note->stored;
  out["active"] = note->active ? Json(*note->active) : Json(nullptr);
  return out;
}

// The applied record as the pages get it: the nine fields, and beside them
// what was refused and which OCR languages have no data, when there is any.
Json applied_json(const AppliedSettings& applied, const std::vector<std::string>& installed) {
  Json out = settings_to_json(applied.settings);
  if (!applied.refused.empty()) out["refused"] = refused_json(applied.refused);
  const auto missing = missing_ocr_languages(applied.settings.ocr_langs, installed);
  if (!missing.empty()) out["ocr_langs_missing"] = strings_json(missing);
  return out;
}

}  // namespace

Result<Settings> get_settings(AppState& state) { return load_settings(*state.db); }

Result<std::string> get_language(AppState& state) {
  VELMORA_ASSIGN(Settings settings, load_settings(*state.db));
  return settings.language;
}

Result<AppliedSettings> save_settings_command(const ShellServices& app, AppState& state, const Settings& settings) {
  return apply_settings(app, state, settings);
}

// A cancelled dialog fails with kDialogCancelledMessage. Otherwise the pretty JSON replaces the
// chosen file and that path is the result.
Result<std::string> export_settings(const ShellServices& app, AppState& state, std::string_view owner) {
  VELMORA_ASSIGN(Settings settings, load_settings(*state.db));
  VELMORA_ASSIGN(auto chosen, app.dialogs->pick_save_path(owner, "velmora-settings.json", settings_file_filter()));
  if (!chosen) return fail(desktop::text::kDialogCancelledMessage);
  VELMORA_TRY(write_file_replacing(*chosen, serialize_settings_pretty(settings)));
  return *chosen;
}

Result<AppliedSettings> import_settings(const ShellServices& app, AppState& state, std::string_view owner) {
  VELMORA_ASSIGN(auto chosen, app.dialogs->pick_file_to_open(owner, settings_file_filter()));
  if (!chosen) return fail(desktop::text::kDialogCancelledMessage);
  // The file is read whole and checked as UTF-8 before parsing. Any parse failure becomes
  // kSettingsFileInvalid.
  VELMORA_ASSIGN(std::string text, read_utf8_file(*chosen));
  auto parsed = parse_settings_file(text);
  if (!parsed) return fail(desktop::text::kSettingsFileInvalid);
  // Another program's JSON file reads as a record of defaults: applying it
  // would reset every setting, the first-run mark included. An empty object
  // or array stays the way to ask for the defaults.
  if (parsed->fields_given == 0 && !parsed->empty) return fail(kNotASettingsFileMessage);
  // Goes through apply_settings like save_settings, so hotkey refusals and the autostart switch
  // apply the same way.
  return apply_settings(app, state, parsed->settings);
}

Status set_onboarded(AppState& state) {
  return state.db->with([](Database& db) { return set_setting(db, "onboarded", "1"); });
}

Status set_theme(const ShellServices& app, AppState& state, const std::string& theme) {
  // Only these two values are stored. The theme-changed broadcast follows the save, and its result
  // is ignored.
  if (theme != "dark" && theme != "light") return fail(R"(theme must be "dark" or "light")");
  VELMORA_TRY(state.db->with([&](Database& db) { return set_setting(db, "theme", theme); }));
  (void)app.broadcaster->emit("velmora://theme-changed", Json(theme));
  return ok();
}

Result<std::string> get_theme(AppState& state) {
  VELMORA_ASSIGN(auto stored, state.db->with([](Database& db) { return get_setting(db, "theme"); }));
  // Anything but "light", including a missing row, reads as dark.
  if (stored && *stored == "light") return std::string("light");
  return std::string("dark");
}

std::string peek_theme(const std::string& db_path) {
  // Opens its own read-only connection, apart from AppState. A failed open, a failed read or a
  // missing row gives "dark".
  auto db = Database::open(db_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  if (!db) return "dark";
  auto stored = get_setting(**db, "theme");
  return stored && *stored && **stored == "light" ? "light" : "dark";
}

std::string peek_language(const std::string& db_path) {
  auto db = Database::open(db_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  std::map<std::string, std::string> rows;
  // A failed open or read leaves the map empty, so settings_from_map gives the default language.
  if (db) {
    if (auto read = read_setting_rows(**db)) rows = std::move(*read);
  }
  return settings_from_map(rows).language;
}

void register_settings_commands(CommandTable& table) {
  // `installed` is called inside the lambdas, so the system's languages are asked afresh at each
  // save, notes and import call.
  register_settings_commands(table, system_recognition_languages);
}

void register_settings_commands(CommandTable& table, InstalledLanguages installed) {
  table.add("get_settings", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(Settings s, get_settings(*c.state));
    return settings_to_json(s);
  });
  table.add("get_language", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(std::string language, get_language(*c.state));
    return Json(language);
  });
  table.add("save_settings", true, [installed](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    // args.settings parses the "s" payload; a bad payload fails before any hotkey is touched.
    VELMORA_ASSIGN(Settings s, args.settings("s"));
    VELMORA_ASSIGN(AppliedSettings applied, save_settings_command(c.app, *c.state, s));
    return applied_json(applied, installed());
  });
  table.add("settings_notes", true, [installed](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(SettingsNotes notes, settings_notes(*c.state, installed()));
    Json out = Json::object();
    out["region_hotkey"] = hotkey_note_json(notes.region_hotkey);
    out["search_hotkey"] = hotkey_note_json(notes.search_hotkey);
    out["ocr_langs_missing"] = strings_json(notes.ocr_langs_missing);
    return out;
  });
  table.add("export_settings", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(std::string path, export_settings(c.app, *c.state, c.window));
    return Json(path);
  });
  table.add("import_settings", true, [installed](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(AppliedSettings applied, import_settings(c.app, *c.state, c.window));
    return applied_json(applied, installed());
  });
  table.add("set_onboarded", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_TRY(set_onboarded(*c.state));
    return Json(nullptr);
  });
  table.add("set_theme", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string theme, args.text("theme"));
    VELMORA_TRY(set_theme(c.app, *c.state, theme));
    return Json(nullptr);
  });
  table.add("get_theme", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(std::string theme, get_theme(*c.state));
    return Json(theme);
  });
}

}  // namespace velmora

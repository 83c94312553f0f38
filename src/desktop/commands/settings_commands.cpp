#include "desktop/commands/settings_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <map>

#include "desktop/hotkeys.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"
#include "platform/dialogs.h"

namespace velmora {

namespace {

const FileFilter& settings_file_filter() {
  static const FileFilter filter{"JSON", {"json"}};
  return filter;
}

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
  if (sanitize_utf8(text) != text) return fail("stream did not contain valid UTF-8");
  return text;
}

}  // namespace

Status set_autostart(const ShellServices& app, bool on) { return app.autostart->set_enabled(on); }

Result<Settings> apply_settings(const ShellServices& app, AppState& state, const Settings& settings) {
  // What is registered now, not what the table says: the table may hold a
  // text that never registered (the set-up then fell back to the default),
  // and putting that back would leave the region role without a hotkey.
  const std::optional<Hotkey> previous_region = state.registered_region_hotkey.get();
  VELMORA_TRY(register_region_hotkey(app, state, settings.region_hotkey));
  if (auto search = register_search_hotkey(app, state, settings.search_hotkey); !search) {
    (void)restore_region_hotkey(app, state, previous_region);
    return fail(search.error());
  }
  VELMORA_TRY(state.db->with([&](Database& db) { return save_settings(db, settings); }));
  state.ocr_languages->set(parse_ocr_langs(settings.ocr_langs));
  if (auto switched = set_autostart(app, settings.autostart); !switched)
    std::cerr << desktop::text::autostart_switch_failed(switched.error().message) << std::endl;
  return settings;
}

Result<Settings> get_settings(AppState& state) { return load_settings(*state.db); }

Result<std::string> get_language(AppState& state) {
  VELMORA_ASSIGN(Settings settings, load_settings(*state.db));
  return settings.language;
}

Result<Settings> save_settings_command(const ShellServices& app, AppState& state, const Settings& settings) {
  return apply_settings(app, state, settings);
}

Result<std::string> export_settings(const ShellServices& app, AppState& state, std::string_view owner) {
  VELMORA_ASSIGN(Settings settings, load_settings(*state.db));
  VELMORA_ASSIGN(auto chosen, app.dialogs->pick_save_path(owner, "velmora-settings.json", settings_file_filter()));
  if (!chosen) return fail(desktop::text::kDialogCancelledMessage);
  VELMORA_TRY(write_file_replacing(*chosen, serialize_settings_pretty(settings)));
  return *chosen;
}

Result<Settings> import_settings(const ShellServices& app, AppState& state, std::string_view owner) {
  VELMORA_ASSIGN(auto chosen, app.dialogs->pick_file_to_open(owner, settings_file_filter()));
  if (!chosen) return fail(desktop::text::kDialogCancelledMessage);
  VELMORA_ASSIGN(std::string text, read_utf8_file(*chosen));
  auto parsed = parse_settings_file(text);
  if (!parsed) return fail(desktop::text::kSettingsFileInvalid);
  // Another program's JSON file reads as a record of defaults: applying it
  // would reset every setting, the first-run mark included. An empty object
  // or array stays the way to ask for the defaults.
  if (parsed->fields_given == 0 && !parsed->empty) return fail(kNotASettingsFileMessage);
  return apply_settings(app, state, parsed->settings);
}

Status set_onboarded(AppState& state) {
  return state.db->with([](Database& db) { return set_setting(db, "onboarded", "1"); });
}

Status set_theme(const ShellServices& app, AppState& state, const std::string& theme) {
  if (theme != "dark" && theme != "light") return fail(R"(theme must be "dark" or "light")");
  VELMORA_TRY(state.db->with([&](Database& db) { return set_setting(db, "theme", theme); }));
  (void)app.broadcaster->emit("velmora://theme-changed", Json(theme));
  return ok();
}

Result<std::string> get_theme(AppState& state) {
  VELMORA_ASSIGN(auto stored, state.db->with([](Database& db) { return get_setting(db, "theme"); }));
  if (stored && *stored == "light") return std::string("light");
  return std::string("dark");
}

std::string peek_theme(const std::string& db_path) {
  auto db = Database::open(db_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  if (!db) return "dark";
  auto stored = get_setting(**db, "theme");
  return stored && *stored && **stored == "light" ? "light" : "dark";
}

std::string peek_language(const std::string& db_path) {
  auto db = Database::open(db_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  std::map<std::string, std::string> rows;
  if (db) {
    if (auto read = read_setting_rows(**db)) rows = std::move(*read);
  }
  return settings_from_map(rows).language;
}

void register_settings_commands(CommandTable& table) {
  table.add("get_settings", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(Settings s, get_settings(*c.state));
    return settings_to_json(s);
  });
  table.add("get_language", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(std::string language, get_language(*c.state));
    return Json(language);
  });
  table.add("save_settings", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(Settings s, args.settings("s"));
    VELMORA_ASSIGN(Settings applied, save_settings_command(c.app, *c.state, s));
    return settings_to_json(applied);
  });
  table.add("export_settings", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(std::string path, export_settings(c.app, *c.state, c.window));
    return Json(path);
  });
  table.add("import_settings", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(Settings applied, import_settings(c.app, *c.state, c.window));
    return settings_to_json(applied);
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

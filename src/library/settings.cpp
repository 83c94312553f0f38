#include "library/settings.h"

#include <array>
#include <limits>

#include "library/text.h"

namespace velmora {

namespace {

constexpr const char* kSelectValueSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2)\n"
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAllSql = "SELECT key, value FROM settings";

constexpr const char* kCloseToTray = "close_to_tray";
constexpr const char* kRegionHotkey = "region_hotkey";
constexpr const char* kSearchHotkey = "search_hotkey";
constexpr const char* kOnboarded = "onboarded";
constexpr const char* kOcrLangs = "ocr_langs";
constexpr const char* kAutostart = "autostart";
constexpr const char* kTrashRetentionDays = "trash_retention_days";
constexpr const char* kExcludedApps = "excluded_apps";
constexpr const char* kLanguage = "language";

// Field order of the record: the array form's element order.
constexpr std::array<const char*, 9> kFieldOrder = {
    kCloseToTray, kRegionHotkey,       kSearchHotkey, kOnboarded, kOcrLangs,
    kAutostart,   kTrashRetentionDays, kExcludedApps, kLanguage,
};
constexpr std::array<std::string_view, 9> kFieldNames = {
    kCloseToTray, kRegionHotkey,       kSearchHotkey, kOnboarded, kOcrLangs,
    kAutostart,   kTrashRetentionDays, kExcludedApps, kLanguage,
};

// A text field whose stored text is blank would leave the program without a
// hotkey, OCR language or UI language, so reading falls back to the default.
std::string text_or_default(const std::string& stored, const std::string& fallback) {
  return has_non_whitespace(stored) ? stored : fallback;
}

std::string type_error(const Json& value, const char* expected, std::string_view field) {
  return json_field_type_error(field, value, expected);
}

// Sets the field at `index` (in field order) from `value` with the strict JSON
// types: no coercion, since a settings file or page that sends the wrong type
// is malformed rather than something to guess at.
Status set_field(Settings& s, size_t index, const Json& value) {
  const std::string_view field = kFieldOrder[index];
  auto take_bool = [&](bool& out) -> Status {
    if (!value.is_boolean()) return fail(type_error(value, "a boolean", field));
    out = value.get<bool>();
    return ok();
  };
  auto take_string = [&](std::string& out) -> Status {
    if (!value.is_string()) return fail(type_error(value, "a string", field));
    out = value.get_ref<const std::string&>();
    return ok();
  };
  switch (index) {
    case 0:
      return take_bool(s.close_to_tray);
    case 1:
      return take_string(s.region_hotkey);
    case 2:
      return take_string(s.search_hotkey);
    case 3:
      return take_bool(s.onboarded);
    case 4:
      return take_string(s.ocr_langs);
    case 5:
      return take_bool(s.autostart);
    case 6: {
      // The reader keeps non-negative literals unsigned and turns anything with
      // a fraction or exponent (7.0, 1e2) into a float; only integers count.
      if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
          return fail("invalid value: integer " + std::to_string(u) + " out of range for `" + std::string(field) + "`");
        }
        s.trash_retention_days = static_cast<int64_t>(u);
        return ok();
      }
      if (value.is_number_integer()) {
        s.trash_retention_days = value.get<int64_t>();
        return ok();
      }
      return fail(type_error(value, "an integer", field));
    }
    case 7:
      return take_string(s.excluded_apps);
    case 8:
      return take_string(s.language);
  }
  return fail("invalid field index");
}

int field_index(std::string_view key) {
  for (size_t i = 0; i < kFieldOrder.size(); ++i) {
    if (key == kFieldOrder[i]) return static_cast<int>(i);
  }
  return -1;
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

Settings default_settings() { return Settings{}; }

Result<std::optional<std::string>> get_setting(Database& db, std::string_view key) {
  VELMORA_ASSIGN(Statement stmt, db.cached(kSelectValueSql));
  VELMORA_TRY(stmt.bind(1, key));
  VELMORA_ASSIGN(bool row, stmt.step());
  if (!row) return std::optional<std::string>();
  return std::optional<std::string>(stmt.column_text(0));
}

Status set_setting(Database& db, std::string_view key, std::string_view value) {
  VELMORA_ASSIGN(Statement stmt, db.cached(kUpsertSql));
  VELMORA_TRY(stmt.bind_all(key, value));
  VELMORA_TRY(stmt.run());
  return ok();
}

Result<std::map<std::string, std::string>> read_setting_rows(Database& db) {
  VELMORA_ASSIGN(Statement stmt, db.cached(kSelectAllSql));
  std::map<std::string, std::string> rows;
  while (true) {
    VELMORA_ASSIGN(bool row, stmt.step());
    if (!row) break;
    rows[stmt.column_text(0)] = stmt.column_text(1);
  }
  return rows;
}

Settings settings_from_map(const std::map<std::string, std::string>& rows) {
  const Settings defaults = default_settings();
  Settings s = defaults;
  auto find = [&](const char* key) -> const std::string* {
    auto it = rows.find(key);
    return it == rows.end() ? nullptr : &it->second;
  };
  if (auto* v = find(kCloseToTray)) s.close_to_tray = *v == "true";
  if (auto* v = find(kRegionHotkey)) s.region_hotkey = text_or_default(*v, defaults.region_hotkey);
  if (auto* v = find(kSearchHotkey)) s.search_hotkey = text_or_default(*v, defaults.search_hotkey);
  if (auto* v = find(kOnboarded)) s.onboarded = *v == "1";
  if (auto* v = find(kOcrLangs)) s.ocr_langs = text_or_default(*v, defaults.ocr_langs);
  if (auto* v = find(kAutostart)) s.autostart = *v == "true";
  if (auto* v = find(kTrashRetentionDays)) {
    int64_t days = 0;
    if (!parse_i64_strict(*v, days) || days < 1) days = 0;
    s.trash_retention_days = days;
  }
  // An empty exclusion list is a real value (nothing excluded), not a blank.
  if (auto* v = find(kExcludedApps)) s.excluded_apps = *v;
  if (auto* v = find(kLanguage)) s.language = text_or_default(*v, defaults.language);
  return s;
}

Result<Settings> load_settings(SharedDatabase& db) {
  return db.with([](Database& conn) -> Result<Settings> {
    VELMORA_ASSIGN(auto rows, read_setting_rows(conn));
    return settings_from_map(rows);
  });
}

Status save_settings(Database& db, const Settings& s) {
  VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
  VELMORA_TRY(set_setting(db, kCloseToTray, s.close_to_tray ? "true" : "false"));
  VELMORA_TRY(set_setting(db, kRegionHotkey, s.region_hotkey));
  VELMORA_TRY(set_setting(db, kSearchHotkey, s.search_hotkey));
  VELMORA_TRY(set_setting(db, kOnboarded, s.onboarded ? "1" : "0"));
  VELMORA_TRY(set_setting(db, kOcrLangs, s.ocr_langs));
  VELMORA_TRY(set_setting(db, kAutostart, s.autostart ? "true" : "false"));
  VELMORA_TRY(set_setting(db, kExcludedApps, s.excluded_apps));
  VELMORA_TRY(set_setting(db, kLanguage, s.language));
  VELMORA_TRY(set_setting(db, kTrashRetentionDays, std::to_string(s.trash_retention_days)));
  return tx.commit();
}

Result<Settings> settings_from_json(const Json& value) {
  Settings s = default_settings();
  if (value.is_array()) {
    if (value.size() > kFieldOrder.size()) {
      return fail("invalid length " + std::to_string(value.size()) + ", expected at most " +
                  std::to_string(kFieldOrder.size()) + " elements");
    }
    for (size_t i = 0; i < value.size(); ++i) VELMORA_TRY(set_field(s, i, value[i]));
    return s;
  }
  if (value.is_object()) {
    // Keys of a parsed value are unique already; unknown keys are skipped.
    for (const auto& [key, member] : value.items()) {
      const int index = field_index(key);
      if (index >= 0) VELMORA_TRY(set_field(s, static_cast<size_t>(index), member));
    }
    return s;
  }
  return fail(json_type_error(value, "a settings object or array"));
}

Result<Settings> parse_settings_json(std::string_view text) {
  VELMORA_ASSIGN(SettingsFile file, parse_settings_file(text));
  return file.settings;
}

Result<SettingsFile> parse_settings_file(std::string_view text) {
  // Decide the form before handing the text to the JSON reader: the reader
  // would skip a byte-order mark, which a settings file may not carry, and a
  // scalar at the top is refused here with a clearer message.
  size_t i = 0;
  while (i < text.size() && is_json_space(text[i])) ++i;
  if (i == text.size()) return fail("EOF while parsing a value");
  if (text[i] != '{' && text[i] != '[') return fail("expected a settings object or array");
  // Only a field name given twice in the settings object is an error: any
  // other member is skipped unread, so a key repeated there (or inside its
  // value) is no more a fault than the member itself.
  VELMORA_ASSIGN(Json value, parse_json_record(text, kFieldNames));
  SettingsFile file;
  VELMORA_ASSIGN(file.settings, settings_from_json(value));
  // The record reader keeps only field members of an object.
  file.fields_given = value.size();
  size_t inside = i + 1;
  while (inside < text.size() && is_json_space(text[inside])) ++inside;
  file.empty = inside < text.size() && (text[inside] == '}' || text[inside] == ']');
  return file;
}

Json settings_to_json(const Settings& s) {
  Json j = Json::object();
  j[kCloseToTray] = s.close_to_tray;
  j[kRegionHotkey] = s.region_hotkey;
  j[kSearchHotkey] = s.search_hotkey;
  j[kOnboarded] = s.onboarded;
  j[kOcrLangs] = s.ocr_langs;
  j[kAutostart] = s.autostart;
  j[kTrashRetentionDays] = s.trash_retention_days;
  j[kExcludedApps] = s.excluded_apps;
  j[kLanguage] = s.language;
  return j;
}

std::string serialize_settings_compact(const Settings& s) { return dump_compact(settings_to_json(s)); }

std::string serialize_settings_pretty(const Settings& s) { return dump_pretty(settings_to_json(s)); }

std::vector<std::string> parse_ocr_langs(std::string_view text) {
  std::vector<std::string> tags;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::string tag = trim_unicode(piece);
    if (!tag.empty()) tags.push_back(std::move(tag));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return tags;
}

}  // namespace velmora

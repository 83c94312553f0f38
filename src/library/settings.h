// The nine user settings: the record, its rows in the settings table and its
// JSON forms (the settings commands' object and the settings file).
//
// There is no copy of the settings in memory: every reader queries the table
// when it needs a value, so a value written by one program is seen by the
// other at its next read.
//
// Thread contract: the functions taking a Database& require the caller to be
// the connection's only user for the duration (in the desktop program: to hold
// the database lock); load_settings takes that lock itself. Everything else is
// pure and safe for concurrent use.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/db.h"
#include "library/json.h"
#include "library/result.h"

namespace velmora {

// The hotkeys a new library starts with, and that the desktop program falls
// back to when a stored one cannot be registered.
inline constexpr std::string_view kDefaultRegionHotkey = "CmdOrCtrl+Shift+2";
inline constexpr std::string_view kDefaultSearchHotkey = "CommandOrControl+Shift+F";

// Field order is significant: it is the order of the JSON object form, of the
// array form and of the settings file.
struct Settings {
  bool close_to_tray = true;
  std::string region_hotkey{kDefaultRegionHotkey};
  std::string search_hotkey{kDefaultSearchHotkey};
  bool onboarded = false;
  std::string ocr_langs = "ja-JP,en-US";
  bool autostart = false;
  int64_t trash_retention_days = 0;  // 0: never purge automatically
  std::string excluded_apps;
  std::string language = "en";

  bool operator==(const Settings&) const = default;
};

// The record of the defaults.
Settings default_settings();

// ---- The settings table -------------------------------------------------

// Returns the stored value of `key`, nullopt when the key has no row, or the
// database error unchanged.
Result<std::optional<std::string>> get_setting(Database& db, std::string_view key);

// Inserts the row of `key` or replaces its value. Runs on the plain connection
// or inside a transaction the caller has open. Returns the database error
// unchanged on failure.
Status set_setting(Database& db, std::string_view key, std::string_view value);

// Every row of the table, key to value; the first failing row read ends the
// whole read with that error.
Result<std::map<std::string, std::string>> read_setting_rows(Database& db);

// The defaults overridden by the rows present, each read back leniently: a
// boolean is true only for its exact "true" text ("1" for onboarded), a blank
// hotkey, ocr_langs or language reads as its default, an unreadable or
// non-positive retention reads as 0. Keys that are not field names (theme,
// app_lock_hash, ...) are ignored. Never fails.
Settings settings_from_map(const std::map<std::string, std::string>& rows);

// Takes the database lock, reads the table and builds the record. Fails only
// when the table cannot be read, with the database error.
Result<Settings> load_settings(SharedDatabase& db);

// Writes all nine rows in one BEGIN IMMEDIATE transaction, so the table holds
// either every new value or every old one: booleans as "true"/"false",
// onboarded as "1"/"0", the retention in decimal (negative values included),
// the texts unchanged. Returns the first failing write's or the commit's
// error. REQUIRES: no transaction is open on `db`.
Status save_settings(Database& db, const Settings& settings);

// ---- JSON forms ----------------------------------------------------------

// Reads a settings file: after optional JSON white space, either an object
// (field members by name, other members skipped but well-formed, a field
// named twice is an error, missing fields take their defaults)
// or an array of at most nine values in field order. Types are strict: a
// boolean, a string (not null) or an integer within the signed 64-bit range
// (not 7.0, not "7"). Only white space may follow the value. Values are taken
// unchanged, with no fallback for blank texts. Fails with the reader's message.
Result<Settings> parse_settings_json(std::string_view text);

// A settings file as read: the record, how many of the nine fields the file
// itself gave (members named after a field, or array elements; the others
// hold their defaults), and whether its object or array is empty.
struct SettingsFile {
  Settings settings;
  size_t fields_given = 0;
  bool empty = false;
};

// parse_settings_json, telling also what the file gave: a JSON file of
// another program reads as the defaults with no field given although it is
// not empty.
Result<SettingsFile> parse_settings_file(std::string_view text);

// The same type rules for a value that has already been parsed (the settings
// object inside a command's arguments). Duplicate keys are the business of
// whoever parsed `value`.
Result<Settings> settings_from_json(const Json& value);

// The object form: the nine members in field order, nothing else.
Json settings_to_json(const Settings& settings);

// The object form with no white space between tokens (the commands' answer).
// Stays for tests: they print a record with it and pin the answer's compact form.
std::string serialize_settings_compact(const Settings& settings);

// The settings file: "{" on the first line, one member per line indented by
// two spaces as "key": value, "}" alone on the last line with no line break
// after it; non-ASCII written as UTF-8.
std::string serialize_settings_pretty(const Settings& settings);

// ---- ocr_langs ------------------------------------------------------------

// Splits at every comma, trims Unicode white space from each piece and drops
// the empty ones; no other change. A blank text gives an empty list (no
// fallback to the default: the recognition step falls back to the user's own
// languages).
std::vector<std::string> parse_ocr_langs(std::string_view text);

}  // namespace velmora

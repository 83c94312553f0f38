/*
 * Tests the settings record along three paths: its default values, the key/value rows of the
 * library's settings table, and its JSON text forms. The row path is written by set_setting and
 * save_settings and read by get_setting, read_setting_rows, load_settings and the pure
 * settings_from_map. Reading rows is lenient, with each field falling back to its default on text
 * it cannot use. JSON parsing is strict and refuses wrong types, duplicate fields and malformed
 * text. Each database test opens a fresh library, writes through the bare Database, then wraps it
 * in SharedDatabase before loading.
 */
#include "library/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "library/schema.h"
#include "support/temp_dir.h"

namespace velmora {

// Found by argument-dependent lookup, so failures print the record as JSON.
static void PrintTo(const Settings& s, std::ostream* os) { *os << serialize_settings_compact(s); }

namespace {

using velmora::testing::TempDir;

// Opens a new library database inside the temporary directory. It uses EXPECT rather than ASSERT
// because gtest's ASSERT macros only work in functions returning void, and it attaches the open
// error's message to the failure.
std::unique_ptr<Database> open_library(const TempDir& dir) {
  auto db = open_database(dir.file("db.sqlite"));
  EXPECT_TRUE(db.has_value()) << (db ? "" : db.error().message);
  return std::move(*db);
}

// Builds an expected record that differs from the defaults only in what the lambda changes, so
// each table case names just the fields it touches.
Settings defaults_with(const std::function<void(Settings&)>& change) {
  Settings s = default_settings();
  change(s);
  return s;
}

// Pins all nine fields. The serialize tests below expect these same values in the same field
// order.
TEST(DefaultSettings, AreTheDocumentedValues) {
  const Settings s = default_settings();
  EXPECT_TRUE(s.close_to_tray);
  EXPECT_EQ(s.region_hotkey, "CmdOrCtrl+Shift+2");
  EXPECT_EQ(s.search_hotkey, "CommandOrControl+Shift+F");
  EXPECT_FALSE(s.onboarded);
  EXPECT_EQ(s.ocr_langs, "ja-JP,en-US");
  EXPECT_FALSE(s.autostart);
  EXPECT_EQ(s.trash_retention_days, 0);
  EXPECT_EQ(s.excluded_apps, "");
  EXPECT_EQ(s.language, "en");
}

// No row is written before loading, so every field must take its default.
TEST(LoadSettings, NewLibraryLoadsTheDefaults) {
  TempDir dir;
  SharedDatabase db(open_library(dir));
  auto loaded = load_settings(db);
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(*loaded, default_settings());
}

// Each case stores only its own rows and expects the default in every other field. The rules
// shown: onboarded is true only for "1", while close_to_tray and autostart are true only for
// exactly "true". Retention accepts decimal digits with an optional '+' that fit in int64, and
// anything else reads as 0. Hotkeys and ocr_langs fall back when blank, but otherwise stay
// verbatim. excluded_apps is kept as stored, language falls back to "en" when empty, and unknown
// keys are ignored.
TEST(LoadSettings, StoredRowsReadBackLeniently) {
  // U+3000 is a Unicode white-space character outside ASCII, so the blank check must be
  // Unicode-aware, not just spaces and tabs.
  const std::string ideographic_space = "\u3000";
  struct Case {
    const char* name;
    std::map<std::string, std::string> rows;
    Settings expected;
  } cases[] = {
      {"onboarded true only for \"1\"", {{"onboarded", "1"}}, defaults_with([](Settings& s) { s.onboarded = true; })},
      {"onboarded \"true\" is false", {{"onboarded", "true"}}, default_settings()},
      {"close_to_tray \"1\" is false", {{"close_to_tray", "1"}}, defaults_with([](Settings& s) {
         // close_to_tray defaults to true, so any text other than exactly "true", "1" included,
         // turns it off.
         s.close_to_tray = false;
       })},
      {"close_to_tray \"True\" is false", {{"close_to_tray", "True"}}, defaults_with([](Settings& s) {
         s.close_to_tray = false;
       })},
      {"close_to_tray \"true\" is true", {{"close_to_tray", "true"}}, default_settings()},
      {"autostart \"true\" is true", {{"autostart", "true"}}, defaults_with([](Settings& s) { s.autostart = true; })},
      {"autostart \"1\" is false", {{"autostart", "1"}}, default_settings()},
      {"retention 30", {{"trash_retention_days", "30"}}, defaults_with([](Settings& s) {
         // An ordinary value replaces the default of 0.
         s.trash_retention_days = 30;
       })},
      {"retention with plus sign", {{"trash_retention_days", "+7"}}, defaults_with([](Settings& s) {
         // A leading '+' is accepted, unlike a leading '-'.
         s.trash_retention_days = 7;
       })},
      {"retention with leading zeros", {{"trash_retention_days", "007"}}, defaults_with([](Settings& s) {
         // Leading zeros are accepted, so "007" reads as 7 and not as an error.
         s.trash_retention_days = 7;
       })},
      {"retention largest i64", {{"trash_retention_days", "9223372036854775807"}}, defaults_with([](Settings& s) {
         // 9223372036854775807 is the int64 maximum and still fits, while the twenty-digit case
         // below overflows and reads as 0.
         s.trash_retention_days = std::numeric_limits<int64_t>::max();
       })},
      {"negative retention is 0", {{"trash_retention_days", "-5"}}, default_settings()},
      {"retention with fraction is 0", {{"trash_retention_days", "7.5"}}, default_settings()},
      {"retention of letters is 0", {{"trash_retention_days", "abc"}}, default_settings()},
      {"retention with leading blank is 0", {{"trash_retention_days", " 7"}}, default_settings()},
      {"retention with trailing blank is 0", {{"trash_retention_days", "7 "}}, default_settings()},
      {"retention of twenty digits is 0", {{"trash_retention_days", "12345678901234567890"}}, default_settings()},
      {"retention empty is 0", {{"trash_retention_days", ""}}, default_settings()},
      {"retention sign alone is 0", {{"trash_retention_days", "+"}}, default_settings()},
      {"blank region hotkey reads as default", {{"region_hotkey", "   "}}, default_settings()},
      {"empty search hotkey reads as default", {{"search_hotkey", ""}}, default_settings()},
      {"ideographic space counts as blank", {{"region_hotkey", ideographic_space}}, default_settings()},
      {"hotkey keeps its surrounding blanks", {{"region_hotkey", " Alt+X "}}, defaults_with([](Settings& s) {
         // The value is not blank, so it is kept with its surrounding spaces and is not trimmed.
         s.region_hotkey = " Alt+X ";
       })},
      {"blank ocr_langs reads as default", {{"ocr_langs", " \t"}}, default_settings()},
      {"ocr_langs kept unchanged", {{"ocr_langs", "en-US, fr"}}, defaults_with([](Settings& s) {
         // The comma list is stored and read verbatim; splitting and trimming happen only in
         // parse_ocr_langs.
         s.ocr_langs = "en-US, fr";
       })},
      {"empty excluded_apps stays empty", {{"excluded_apps", ""}}, default_settings()},
      {"blank excluded_apps stays blank", {{"excluded_apps", "  "}}, defaults_with([](Settings& s) {
         // excluded_apps has no fallback, so even an all-blank value survives the read.
         s.excluded_apps = "  ";
       })},
      {"empty language reads as en", {{"language", ""}}, default_settings()},
      {"language kept", {{"language", "ja"}}, defaults_with([](Settings& s) { s.language = "ja"; })},
      {"other keys are ignored", {{"theme", "light"}, {"app_lock_hash", "x"}, {"unknown", "1"}}, default_settings()},
  };
  // Each case gets its own directory and database so rows from an earlier case cannot leak into a
  // later one.
  for (const auto& c : cases) {
    TempDir dir;
    auto conn = open_library(dir);
    // Rows go in through the bare connection, since set_setting takes a Database&, before
    // ownership moves into SharedDatabase.
    for (const auto& [key, value] : c.rows) ASSERT_TRUE(set_setting(*conn, key, value)) << c.name;
    // conn is moved-from after this line; only db is used from here on.
    SharedDatabase db(std::move(conn));
    auto loaded = load_settings(db);
    ASSERT_TRUE(loaded) << c.name << ": " << loaded.error().message;
    EXPECT_EQ(*loaded, c.expected) << c.name;
    // The pure path gives the same record as the one through the table.
    EXPECT_EQ(settings_from_map(c.rows), c.expected) << c.name;
  }
}

// Dropping the table makes the read itself fail. load_settings must report SQLite's error rather
// than quietly returning the defaults.
TEST(LoadSettings, UnreadableTableIsAnError) {
  TempDir dir;
  auto conn = open_library(dir);
  ASSERT_TRUE(conn->exec("DROP TABLE settings"));
  SharedDatabase db(std::move(conn));
  auto loaded = load_settings(db);
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().message.find("no such table: settings"), std::string::npos) << loaded.error().message;
}

// get_setting returns an expected holding an optional: the outer value reports success, and the
// inner one is empty only when no row exists.
TEST(SettingRows, SetReplacesAndGetReadsBack) {
  TempDir dir;
  auto db = open_library(dir);
  // "theme" was never written, so the call succeeds and holds an empty optional.
  auto missing = get_setting(*db, "theme");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->has_value());

  ASSERT_TRUE(set_setting(*db, "theme", "light"));
  // The second write replaces the first rather than adding a row, so only "dark" remains.
  ASSERT_TRUE(set_setting(*db, "theme", "dark"));
  ASSERT_TRUE(set_setting(*db, "language", ""));
  auto theme = get_setting(*db, "theme");
  ASSERT_TRUE(theme);
  EXPECT_EQ(*theme, std::optional<std::string>("dark"));
  auto language = get_setting(*db, "language");
  ASSERT_TRUE(language);
  EXPECT_EQ(*language, std::optional<std::string>(""));  // an empty row is not a missing one

  // read_setting_rows returns every stored key, including ones such as "theme" that load_settings
  // ignores.
  auto rows = read_setting_rows(*db);
  ASSERT_TRUE(rows);
  // std::map orders keys, so the comparison does not depend on the table's row order.
  EXPECT_EQ(*rows, (std::map<std::string, std::string>{{"language", ""}, {"theme", "dark"}}));
}

// save_settings writes all nine fields as rows and leaves unrelated keys such as "theme"
// untouched. onboarded is stored as "1", while the other booleans are stored as "true" or "false",
// matching what the reader expects for each.
TEST(SaveSettings, WritesEveryRowInItsStoredForm) {
  TempDir dir;
  auto conn = open_library(dir);
  ASSERT_TRUE(set_setting(*conn, "theme", "light"));
  Settings s;
  s.close_to_tray = false;
  s.region_hotkey = " Alt+1 ";
  s.search_hotkey = "Ctrl+K";
  s.onboarded = true;
  s.ocr_langs = "en-US";
  s.autostart = true;
  // Stored as "-3" unchanged, though the reader will turn it back into 0.
  s.trash_retention_days = -3;
  s.excluded_apps = "KeePass\nBank";
  s.language = "";
  ASSERT_TRUE(save_settings(*conn, s));

  auto rows = read_setting_rows(*conn);
  ASSERT_TRUE(rows);
  EXPECT_EQ(*rows, (std::map<std::string, std::string>{
                       {"autostart", "true"},
                       {"close_to_tray", "false"},
                       {"excluded_apps", "KeePass\nBank"},
                       {"language", ""},
                       {"ocr_langs", "en-US"},
                       {"onboarded", "1"},
                       {"region_hotkey", " Alt+1 "},
                       {"search_hotkey", "Ctrl+K"},
                       {"theme", "light"},
                       {"trash_retention_days", "-3"},
                   }));

  // Reading applies its fallbacks to what saving stored unchanged.
  SharedDatabase db(std::move(conn));
  auto loaded = load_settings(db);
  ASSERT_TRUE(loaded);
  // Only the two values that the reader rejects differ from the saved record.
  Settings expected = s;
  // "-3" has a sign other than '+', so the lenient read gives 0.
  expected.trash_retention_days = 0;
  // An empty language row falls back to "en" on read.
  expected.language = "en";
  EXPECT_EQ(*loaded, expected);
}

// A record saved and then loaded compares equal field by field. A second save of the defaults must
// then bring back exactly the defaults.
TEST(SaveSettings, RoundTripsThroughTheTable) {
  TempDir dir;
  auto conn = open_library(dir);
  Settings s;
  s.close_to_tray = false;
  s.onboarded = true;
  s.autostart = true;
  s.trash_retention_days = 30;
  s.region_hotkey = "Alt+Shift+S";
  s.excluded_apps = "";
  s.language = "ja";
  ASSERT_TRUE(save_settings(*conn, s));
  // A second save with the defaults overwrites every row, the booleans included.
  SharedDatabase db(std::move(conn));
  auto first = load_settings(db);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, s);
  // db.with hands the shared connection's Database to the lambda, and the lambda's status becomes
  // the assertion's subject.
  ASSERT_TRUE(db.with([](Database& c) { return save_settings(c, default_settings()); }));
  auto second = load_settings(db);
  ASSERT_TRUE(second);
  // Equality with the defaults shows the values written by the first save did not survive,
  // booleans included.
  EXPECT_EQ(*second, default_settings());
}

// The trigger aborts only the write of "language", so earlier writes in the same save must be
// rolled back as well. The test checks that the stored rows still decode to old_values.
TEST(SaveSettings, FailedWriteKeepsEveryOldValue) {
  TempDir dir;
  auto db = open_library(dir);
  Settings old_values;
  old_values.close_to_tray = false;
  old_values.language = "ja";
  // The rows exist before the trigger is created, so the refused save is updating existing rows.
  ASSERT_TRUE(save_settings(*db, old_values));
  // Refuse a write of one key that comes after others in the transaction.
  ASSERT_TRUE(
      db->exec("CREATE TRIGGER refuse_language BEFORE UPDATE ON settings WHEN NEW.key = 'language' "
               "BEGIN SELECT RAISE(ABORT, 'language refused'); END;"));

  Settings new_values;
  new_values.language = "fr";
  // Retention is also changed so that a leftover partial write would show up in the final
  // comparison.
  new_values.trash_retention_days = 9;
  auto status = save_settings(*db, new_values);
  ASSERT_FALSE(status);
  EXPECT_NE(status.error().message.find("language refused"), std::string::npos) << status.error().message;
  // autocommit being true means the failed save left no transaction open on the connection.
  EXPECT_TRUE(db->autocommit());  // nothing left open

  auto rows = read_setting_rows(*db);
  ASSERT_TRUE(rows);
  // Decoding the raw rows with settings_from_map checks exactly what is stored, without going
  // through SharedDatabase.
  EXPECT_EQ(settings_from_map(*rows), old_values);
}

// Accepts either an object keyed by field name or an array of at most nine values in field order,
// with missing fields taking defaults. Unlike the row reader, values are taken as given, so an
// empty hotkey, a blank language or a negative retention stay as they are. A repeated known field,
// a wrong JSON type, a non-integer or out-of-range retention, ten or more array elements, trailing
// text, a BOM, comments or invalid UTF-8 all make it fail. Unknown members are skipped even when
// repeated, but they must still be well-formed JSON.
TEST(ParseSettingsJson, Table) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    Settings expected;
  } cases[] = {
      {"empty object", "{}", true, default_settings()},
      {"empty array", "[]", true, default_settings()},
      {"surrounding JSON white space", " \r\n\t{}\n ", true, default_settings()},
      {"only language", R"({"language":"ja"})", true, defaults_with([](Settings& s) { s.language = "ja"; })},
      {"members in any order", R"({"language":"de","close_to_tray":false,"trash_retention_days":14})", true,
       defaults_with([](Settings& s) {
         s.language = "de";
         s.close_to_tray = false;
         s.trash_retention_days = 14;
       })},
      {"unknown member holding an array is skipped", R"({"theme":[1,{"a":null},"x"],"autostart":true})", true,
       defaults_with([](Settings& s) { s.autostart = true; })},
      {"empty region hotkey kept as given", R"({"region_hotkey":""})", true,
       defaults_with([](Settings& s) { s.region_hotkey = ""; })},
      {"blank language kept as given", R"({"language":"  "})", true,
       defaults_with([](Settings& s) { s.language = "  "; })},
      {"negative retention accepted", R"({"trash_retention_days":-3})", true,
       defaults_with([](Settings& s) { s.trash_retention_days = -3; })},
      {"largest i64 retention", R"({"trash_retention_days":9223372036854775807})", true,
       defaults_with([](Settings& s) { s.trash_retention_days = std::numeric_limits<int64_t>::max(); })},
      {"smallest i64 retention", R"({"trash_retention_days":-9223372036854775808})", true,
       defaults_with([](Settings& s) { s.trash_retention_days = std::numeric_limits<int64_t>::min(); })},
      {"two-element array", R"([true,"Alt+Shift+R"])", true,
       defaults_with([](Settings& s) { s.region_hotkey = "Alt+Shift+R"; })},
      {"nine-element array sets every field in order", R"([false,"a","b",true,"c",true,5,"d","e"])", true,
       Settings{false, "a", "b", true, "c", true, 5, "d", "e"}},
      {"duplicate field", R"({"language":"ja","language":"en"})", false, {}},
      {"unknown key given twice is skipped both times", R"({"x":1,"autostart":true,"x":[2]})", true,
       defaults_with([](Settings& s) { s.autostart = true; })},
      {"repeated key inside a skipped value", R"({"theme":{"a":1,"a":2},"language":"ja"})", true,
       defaults_with([](Settings& s) { s.language = "ja"; })},
      {"duplicate field after an unknown one", R"({"x":1,"autostart":true,"x":2,"autostart":false})", false, {}},
      {"field name repeated inside an unknown member is no field", R"({"x":{"language":"a","language":"b"}})", true,
       default_settings()},
      {"ten-element array", R"([true,"a","b",false,"c",false,0,"d","e",1])", false, {}},
      {"retention with fraction", R"({"trash_retention_days":7.0})", false, {}},
      {"retention with exponent", R"({"trash_retention_days":1e2})", false, {}},
      {"retention beyond i64", R"({"trash_retention_days":9223372036854775808})", false, {}},
      {"quoted retention", R"({"trash_retention_days":"7"})", false, {}},
      {"null retention", R"({"trash_retention_days":null})", false, {}},
      {"null string", R"({"language":null})", false, {}},
      {"number for a string", R"({"region_hotkey":2})", false, {}},
      {"number for a boolean", R"({"close_to_tray":1})", false, {}},
      {"quoted boolean", R"({"autostart":"true"})", false, {}},
      {"wrong type inside the array form", R"([true,null])", false, {}},
      {"malformed unknown member", R"({"x":[1,],"autostart":true})", false, {}},
      {"second object after the first", "{}\n{}", false, {}},
      {"trailing comma", R"({"language":"ja",})", false, {}},
      {"trailing garbage", "[] x", false, {}},
      {"empty text", "", false, {}},
      {"white space only", " \n ", false, {}},
      {"top-level string", R"("settings")", false, {}},
      {"top-level null", "null", false, {}},
      {"byte-order mark", "\xEF\xBB\xBF{}", false, {}},
      {"comment", "{/* c */}", false, {}},
      {"leading ideographic space is not JSON white space", "\u3000{}", false, {}},
      {"invalid UTF-8 in a string", "{\"language\":\"\xFF\"}", false, {}},
  };
  for (const auto& c : cases) {
    auto parsed = parse_settings_json(c.text);
    // The parse result must match the expected outcome, and the parser's message is printed when
    // it fails.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.name << (parsed ? "" : ": " + parsed.error().message);
    if (c.ok) {
      EXPECT_EQ(*parsed, c.expected) << c.name;
    } else {
      // Every rejection must carry a non-empty message for the caller to show.
      EXPECT_FALSE(parsed.error().message.empty()) << c.name;
    }
  }
}

// settings_from_json takes an already parsed Json value. An object or array is read with the same
// type rules as the text parser, and a string or a default-constructed Json is refused.
TEST(SettingsFromJson, AppliesTheSameTypeRulesToParsedValues) {
  EXPECT_EQ(settings_from_json(Json::parse(R"({"onboarded":true,"other":null})")).value(),
            defaults_with([](Settings& s) { s.onboarded = true; }));
  EXPECT_EQ(settings_from_json(Json::array()).value(), default_settings());
  EXPECT_FALSE(settings_from_json(Json::parse(R"({"onboarded":1})")));
  EXPECT_FALSE(settings_from_json(Json::parse(R"({"trash_retention_days":1.5})")));
  EXPECT_FALSE(settings_from_json(Json(std::string("{}"))));
  EXPECT_FALSE(settings_from_json(Json()));
}

// Pins the exact text of both forms. Pretty output uses a two-space indent, ": " after each key,
// fields in declaration order and no trailing newline, while compact output has no white space at
// all.
TEST(SerializeSettings, DefaultsHaveTheExactFileAndAnswerText) {
  EXPECT_EQ(serialize_settings_pretty(default_settings()),
            "{\n"
            "  \"close_to_tray\": true,\n"
            "  \"region_hotkey\": \"CmdOrCtrl+Shift+2\",\n"
            "  \"search_hotkey\": \"CommandOrControl+Shift+F\",\n"
            "  \"onboarded\": false,\n"
            "  \"ocr_langs\": \"ja-JP,en-US\",\n"
            "  \"autostart\": false,\n"
            "  \"trash_retention_days\": 0,\n"
            "  \"excluded_apps\": \"\",\n"
            "  \"language\": \"en\"\n"
            "}");
  EXPECT_EQ(serialize_settings_compact(default_settings()),
            R"({"close_to_tray":true,"region_hotkey":"CmdOrCtrl+Shift+2","search_hotkey":"CommandOrControl+Shift+F",)"
            R"("onboarded":false,"ocr_langs":"ja-JP,en-US","autostart":false,"trash_retention_days":0,)"
            R"("excluded_apps":"","language":"en"})");
}

TEST(SerializeSettings, StringsEscapeOnlyWhatJsonRequires) {
  Settings s;
  s.excluded_apps = "a\"b\\c\nd\x01";
  s.language = "日本語\u3000";
  const std::string pretty = serialize_settings_pretty(s);
  EXPECT_NE(pretty.find(R"("excluded_apps": "a\"b\\c\nd\u0001",)"), std::string::npos) << pretty;
  EXPECT_NE(pretty.find("\"language\": \"日本語\u3000\"\n}"), std::string::npos) << pretty;
}

// Both text forms must parse back to an identical record. The cases cover the int64 extremes,
// empty strings, escapes and non-ASCII text.
TEST(SerializeSettings, FileReadsBackAsTheSameRecord) {
  const Settings cases[] = {
      default_settings(),
      Settings{false, "", " Alt+X ", true, "", true, -3, "a\"b\\c\n\tÜ", "日本語\u3000"},
      Settings{true, "Ctrl+1", "Ctrl+2", false, "en-US", false, std::numeric_limits<int64_t>::min(), "x", ""},
      Settings{true, "Ctrl+1", "Ctrl+2", false, "en-US", false, std::numeric_limits<int64_t>::max(), "", "de"},
  };
  for (const auto& s : cases) {
    auto pretty = parse_settings_json(serialize_settings_pretty(s));
    ASSERT_TRUE(pretty) << pretty.error().message;
    EXPECT_EQ(*pretty, s);
    auto compact = parse_settings_json(serialize_settings_compact(s));
    ASSERT_TRUE(compact) << compact.error().message;
    EXPECT_EQ(*compact, s);
  }
}

// Splits on commas, trims Unicode white space around each piece and drops empty pieces. Inner
// blanks, letter case, duplicates and order are kept.
TEST(ParseOcrLangs, Table) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> tags;
  } cases[] = {
      {"empty text", "", {}},
      {"blank comma blank", " , ", {}},
      {"only commas", ",,,", {}},
      {"one tag", "en-US", {"en-US"}},
      {"blanks and empty pieces dropped", " ja-JP , , en-US,", {"ja-JP", "en-US"}},
      {"Unicode white space trimmed", "\u3000ja-JP\t,\u00A0en-US\n", {"ja-JP", "en-US"}},
      {"inner blank and case kept, duplicates kept", "zh Hant,EN-us,EN-us", {"zh Hant", "EN-us", "EN-us"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_ocr_langs(c.text), c.tags) << c.name;
}

}  // namespace
}  // namespace velmora

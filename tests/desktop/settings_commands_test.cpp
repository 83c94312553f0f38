/*
 * Drives the settings commands through CommandHarness. It checks each answer, the rows in the
 * settings table, the hotkeys held, the OCR language list in state, and the fake autostart,
 * dialogs and broadcaster. The fixture starts as after a launch with nothing stored: both default
 * hotkeys are registered and the shortcut log is cleared, so a test sees only its own calls.
 * save_settings takes its record under the key "s", either as an object or as a positional array.
 * refuse_writes makes every settings write fail to reach error paths; plain tests cover
 * missing_ocr_languages, hotkey_setting_text and peek_theme.
 */
#include "desktop/commands/settings_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command_harness.h"
#include "desktop/hotkeys.h"
#include "library/schema.h"
#include "library/settings.h"
#include "support/file_modes.h"

namespace velmora {
namespace {

using testing::CommandAnswer;
using testing::CommandHarness;
using testing::DialogKind;
using testing::DialogRequest;
using testing::missing_key;
using testing::read_text_file;
using testing::TempDir;
using testing::write_text_file;

// Compared as exact text, so field order and spelling matter; the two default hotkeys are spelled
// differently and are answered as stored, not normalised.
constexpr const char* kDefaultsJson =
    R"({"close_to_tray":true,"region_hotkey":"CmdOrCtrl+Shift+2","search_hotkey":"CommandOrControl+Shift+F",)"
    R"("onboarded":false,"ocr_langs":"ja-JP,en-US","autostart":false,"trash_retention_days":0,)"
    R"("excluded_apps":"","language":"en"})";

// Only for texts known to parse.
Hotkey hotkey(const char* text) { return parse_hotkey(text).value(); }

class SettingsCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // As after a start with nothing stored: the defaults are registered.
    ASSERT_TRUE(register_region_hotkey(h.app.shell(), h.app.state, kDefaultRegionHotkey));
    ASSERT_TRUE(register_search_hotkey(h.app.shell(), h.app.state, kDefaultSearchHotkey));
    // Without this, the set-up registrations would show in calls() and break every test expecting
    // no shortcut calls.
    h.app.fake.shortcuts.clear_calls();
  }

  // Every stored row as raw text, keyed by setting name.
  std::map<std::string, std::string> rows() { return read_setting_rows(h.app.lib.db()).value(); }
  // Wraps the record under "s", the argument save_settings reads.
  std::string save(const Json& s) { return Json{{"s", s}}.dump(); }
  // Every write to the settings table fails from now on.
  void refuse_writes() {
    // Both inserts and updates abort, so new and existing keys fail alike, with a message the
    // tests search for.
    ASSERT_TRUE(h.app.lib.db().exec(
        "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'settings are frozen'); END;"
        "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'settings are frozen'); END;"));
  }
  std::vector<std::string> languages() { return h.app.state.ocr_languages->get(); }

  // The recognition data the answers are checked against.
  CommandHarness h{std::function<void(CommandTable&)>([](CommandTable& table) {
    register_settings_commands(table, [] { return std::vector<std::string>{"ja", "en", "fr"}; });
  })};
  // Scratch folder for exported and imported files.
  TempDir files;
};

TEST_F(SettingsCommands, GetAnswersTheDefaultsOfAnEmptyTable) {
  const CommandAnswer answer = h.call("get_settings");
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.json, kDefaultsJson);
  EXPECT_EQ(h.ok("get_language"), Json("en"));
}

TEST_F(SettingsCommands, SavingTheRecordUnchangedRegistersNothingAgainAndRenewsTheRest) {
  // A list unlike the defaults, so renewal from the stored ocr_langs becomes visible.
  h.app.state.ocr_languages->set({"de-DE"});
  const Json current = h.ok("get_settings");
  const CommandAnswer answer = h.call("save_settings", save(current));
  ASSERT_TRUE(answer.ok) << answer.json;
  EXPECT_EQ(answer.json, kDefaultsJson);
  // Unchanged hotkeys are not registered again.
  EXPECT_TRUE(h.app.fake.shortcuts.calls().empty());
  // All nine fields are written although none changed, and autostart is applied once with its
  // value.
  EXPECT_EQ(rows().size(), 9u);
  EXPECT_EQ(rows().at("trash_retention_days"), "0");
  EXPECT_EQ(languages(), (std::vector<std::string>{"ja-JP", "en-US"}));
  EXPECT_EQ(h.app.fake.autostart.calls(), std::vector<bool>{false});
}

TEST_F(SettingsCommands, SavingAppliesEveryFieldAndAnswersTheRecordAsSent) {
  // Negative days and an empty language, which the lenient reading changes, are stored and
  // answered as sent.
  const Json sent = {{"close_to_tray", false},
                     {"region_hotkey", "Alt+F9"},
                     {"search_hotkey", "Ctrl+Shift+K"},
                     {"onboarded", true},
                     {"ocr_langs", " en-US , fr-FR ,"},
                     {"autostart", true},
                     {"trash_retention_days", -3},
                     {"excluded_apps", "KeePassXC\nfirefox"},
                     {"language", ""}};
  EXPECT_EQ(h.ok("save_settings", save(sent)), sent);
  // Rows are text: onboarded is stored as "1" while the other booleans are "true" or "false".
  EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"close_to_tray", "false"},
                                                        {"region_hotkey", "Alt+F9"},
                                                        {"search_hotkey", "Ctrl+Shift+K"},
                                                        {"onboarded", "1"},
                                                        {"ocr_langs", " en-US , fr-FR ,"},
                                                        {"autostart", "true"},
                                                        {"trash_retention_days", "-3"},
                                                        {"excluded_apps", "KeePassXC\nfirefox"},
                                                        {"language", ""}}));
  EXPECT_EQ(h.app.state.registered_region_hotkey.get(), hotkey("Alt+F9"));
  EXPECT_EQ(h.app.state.registered_search_hotkey.get(), hotkey("Ctrl+Shift+K"));
  EXPECT_EQ(h.app.fake.shortcuts.registered(), (std::vector<Hotkey>{hotkey("Alt+F9"), hotkey("Ctrl+Shift+K")}));
  // Split on commas and trimmed, with empty entries dropped: " en-US , fr-FR ," gives two tags.
  EXPECT_EQ(languages(), (std::vector<std::string>{"en-US", "fr-FR"}));
  EXPECT_TRUE(h.app.fake.autostart.enabled());
  // Read back, the lenient reading applies.
  const Json read = h.ok("get_settings");
  // -3 reads back as 0 and the empty language as "en".
  EXPECT_EQ(read.at("trash_retention_days"), 0);
  EXPECT_EQ(read.at("language"), "en");
  EXPECT_EQ(h.ok("get_language"), Json("en"));
}

TEST_F(SettingsCommands, AnObjectWithOneFieldResetsTheOthersToTheirDefaults) {
  h.ok("save_settings", save({{"region_hotkey", "Alt+F9"}, {"onboarded", true}, {"autostart", true}}));
  // The unknown key is ignored, and each absent field takes its default, not its previous value.
  const Json answer = h.ok("save_settings", save({{"language", "fr"}, {"unknown", 1}}));
  Json expected = Json::parse(kDefaultsJson);
  expected["language"] = "fr";
  EXPECT_EQ(answer, expected);
  EXPECT_EQ(h.app.state.registered_region_hotkey.get(), hotkey(kDefaultRegionHotkey.data()));
  EXPECT_EQ(rows().at("onboarded"), "0");
  EXPECT_FALSE(h.app.fake.autostart.enabled());
}

TEST_F(SettingsCommands, TheArrayFormFillsFieldsInOrder) {
  // Positional: the first element fills close_to_tray and the second region_hotkey, in
  // kDefaultsJson's order; the rest default.
  const Json answer = h.ok("save_settings", R"({"s":[false,"Alt+F9"]})");
  EXPECT_EQ(answer.at("close_to_tray"), false);
  EXPECT_EQ(answer.at("region_hotkey"), "Alt+F9");
  EXPECT_EQ(answer.at("search_hotkey"), "CommandOrControl+Shift+F");
}

TEST_F(SettingsCommands, TheArgumentIsReadBeforeAnythingRuns) {
  const std::string prefix = "invalid args `s` for command `save_settings`: ";
  EXPECT_EQ(h.error("save_settings", "{}"), missing_key("save_settings", "s"));
  // Null, a string, a boolean as text, 7.0 in fractional form, a number as text, and ten elements
  // for nine fields.
  struct Case {
    const char* payload;
  } cases[] = {
      {R"({"s":null})"},
      {R"({"s":"defaults"})"},
      {R"({"s":{"close_to_tray":"yes"}})"},
      {R"({"s":{"trash_retention_days":7.0}})"},
      {R"({"s":{"trash_retention_days":"7"}})"},
      {R"({"s":[true,"a","b",false,"c",false,0,"d","e","tenth"]})"},
  };
  for (const auto& c : cases) {
    const std::string error = h.error("save_settings", c.payload);
    EXPECT_TRUE(error.starts_with(prefix)) << c.payload << ": " << error;
  }
  // No row and no shortcut call: the argument is refused before any step runs.
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(h.app.fake.shortcuts.calls().empty());
}

TEST_F(SettingsCommands, ARefusedHotkeyKeepsItsStoredTextWhileEveryOtherFieldIsSaved) {
  // Each case refuses exactly one of the two hotkeys, because its text does not parse or because
  // registering it fails.
  struct Case {
    const char* region;
    const char* search;
    const char* field;  // the one refused
    const char* reason;
    std::string error;
  } cases[] = {
      {"Ctrl+Foo", "Alt+F7", "region_hotkey", "unparsable", "ホットキーを解釈できません (Ctrl+Foo): unknown key `Foo`"},
      // It would take the key away from every program.
      {"S", "Alt+F7", "region_hotkey", "unparsable",
       "ホットキーを解釈できません (S): " + std::string(kNeedsModifierMessage)},
      // Held by another program.
      {"Ctrl+Alt+K", "Alt+F7", "region_hotkey", "unavailable",
       "ホットキーの登録に失敗: Control+Alt+KeyK is already taken by another program"},
      {"Alt+F8", "Ctrl+Bogus", "search_hotkey", "unparsable",
       "検索ホットキーを解釈できません (Ctrl+Bogus): unknown key `Bogus`"},
      // The region role holds it now, and one combination is never held twice.
      {"Alt+F8", "Alt+F8", "search_hotkey", "unavailable",
       "検索ホットキーの登録に失敗: hotkey already registered: Alt+F8"},
  };
  // The fake refuses this combination as if another program held it.
  h.app.fake.shortcuts.refuse(hotkey("Ctrl+Alt+K"), "Control+Alt+KeyK is already taken by another program");
  for (const auto& c : cases) {
    // What an earlier save stored, taken at start.
    ASSERT_TRUE(save_settings(h.app.lib.db(), Settings{}));
    // Both defaults are held again before each case, whatever the previous case registered.
    ASSERT_TRUE(register_region_hotkey(h.app.shell(), h.app.state, kDefaultRegionHotkey));
    ASSERT_TRUE(register_search_hotkey(h.app.shell(), h.app.state, kDefaultSearchHotkey));
    const Json answer = h.ok("save_settings", save({{"region_hotkey", c.region},
                                                    {"search_hotkey", c.search},
                                                    {"autostart", true},
                                                    {"excluded_apps", "KeePassXC"}}));
    // The last case shows the order: region takes Alt+F8 first, so search's identical text is
    // refused as already registered.
    const bool region_refused = std::string(c.field) == "region_hotkey";
    EXPECT_EQ(
        answer.at("refused"),
        (Json{{c.field, {{"hotkey", region_refused ? c.region : c.search}, {"reason", c.reason}, {"error", c.error}}}}))
        << c.region << " " << c.search;
    // The refused field answers and keeps the stored text; the other one and
    // the rest of the record are applied.
    EXPECT_EQ(answer.at("region_hotkey"), region_refused ? std::string(kDefaultRegionHotkey) : c.region);
    EXPECT_EQ(answer.at("search_hotkey"), region_refused ? c.search : std::string(kDefaultSearchHotkey));
    // Rows mirror the answer, so the refused field keeps the default text stored before.
    EXPECT_EQ(rows().at("region_hotkey"), answer.at("region_hotkey").get<std::string>());
    EXPECT_EQ(rows().at("search_hotkey"), answer.at("search_hotkey").get<std::string>());
    EXPECT_EQ(rows().at("autostart"), "true");
    EXPECT_EQ(rows().at("excluded_apps"), "KeePassXC");
    EXPECT_EQ(h.app.state.registered_region_hotkey.get(),
              hotkey(region_refused ? kDefaultRegionHotkey.data() : c.region));
    EXPECT_EQ(h.app.state.registered_search_hotkey.get(),
              hotkey(region_refused ? c.search : kDefaultSearchHotkey.data()));
    EXPECT_TRUE(h.app.fake.autostart.enabled());
    // Restores the defaults, since a case may leave its accepted hotkey held.
    ASSERT_TRUE(register_region_hotkey(h.app.shell(), h.app.state, kDefaultRegionHotkey));
    ASSERT_TRUE(register_search_hotkey(h.app.shell(), h.app.state, kDefaultSearchHotkey));
  }
}

TEST_F(SettingsCommands, AStoredHotkeyHeldElsewhereIsKeptWhenTheUserChangesSomethingElse) {
  // At start the stored combination was held by another program, so the
  // set-up registered the default instead; the table still says Ctrl+Alt+K.
  h.app.fake.shortcuts.refuse(hotkey("Ctrl+Alt+K"), "Control+Alt+KeyK is already taken by another program");
  Settings stored;
  stored.region_hotkey = "Ctrl+Alt+K";
  // Stored directly, not through save_settings, so the table names a combination the fixture never
  // registered.
  ASSERT_TRUE(save_settings(h.app.lib.db(), stored));
  Json form = h.ok("get_settings");
  form["autostart"] = true;
  // Only autostart changed, yet the stored combination is tried again and refused.
  const Json answer = h.ok("save_settings", save(form));
  EXPECT_EQ(answer.at("refused").at("region_hotkey").at("reason"), "unavailable");
  EXPECT_EQ(rows().at("region_hotkey"), "Ctrl+Alt+K");
  EXPECT_EQ(rows().at("autostart"), "true");
  EXPECT_EQ(h.app.state.registered_region_hotkey.get(), hotkey(kDefaultRegionHotkey.data()));
  // The page tells which one works instead.
  const Json notes = h.ok("settings_notes");
  // stored is the table's text. active is the held default, written Ctrl+Shift+2 although the
  // default text reads CmdOrCtrl+Shift+2.
  EXPECT_EQ(notes.at("region_hotkey"), (Json{{"stored", "Ctrl+Alt+K"}, {"active", "Ctrl+Shift+2"}}));
  // A role whose stored and held hotkeys agree answers null.
  EXPECT_EQ(notes.at("search_hotkey"), Json(nullptr));
  // Once it can be taken, a save takes it and the note is gone.
  h.app.fake.shortcuts.heal(hotkey("Ctrl+Alt+K"));
  EXPECT_FALSE(h.ok("save_settings", save(form)).contains("refused"));
  EXPECT_EQ(h.ok("settings_notes").at("region_hotkey"), Json(nullptr));
}

TEST_F(SettingsCommands, NotesNameARoleWithoutAnyHotkeyAndOcrLanguagesWithoutData) {
  ASSERT_TRUE(set_setting(h.app.lib.db(), "search_hotkey", "Alt+F9"));
  ASSERT_TRUE(set_setting(h.app.lib.db(), "ocr_langs", "de-DE, ja-JP,en,de-DE,zh-TW"));
  // Releases the search hotkey directly and clears the held slot, so no hotkey is active for that
  // role.
  ASSERT_TRUE(h.app.state.registered_search_hotkey.with([&](std::optional<Hotkey>& held) {
    (void)h.app.fake.shortcuts.unregister_hotkey(*held);
    held.reset();
    return ok();
  }));
  const Json notes = h.ok("settings_notes");
  EXPECT_EQ(notes.at("search_hotkey"), (Json{{"stored", "Alt+F9"}, {"active", nullptr}}));
  EXPECT_EQ(notes.at("region_hotkey"), Json(nullptr));
  // Against installed ja, en and fr: ja-JP and en are found, de-DE is reported once despite
  // appearing twice, and zh-TW is missing.
  EXPECT_EQ(notes.at("ocr_langs_missing"), (Json{"de-DE", "zh-TW"}));
  // A save names them too, and stores them as given.
  const Json answer = h.ok("save_settings", save({{"ocr_langs", "fr-FR,xx-bogus"}}));
  // xx-bogus is reported missing, yet still stored and applied as given.
  EXPECT_EQ(answer.at("ocr_langs_missing"), Json{"xx-bogus"});
  EXPECT_EQ(languages(), (std::vector<std::string>{"fr-FR", "xx-bogus"}));
}

TEST(MissingOcrLanguages, MatchesTagsByTheirDataFileNotTheirSpelling) {
  const std::vector<std::string> installed = {"ja", "en", "zh-Hant", "sr-Latn"};
  // Case and region are ignored where a plain file exists (ja-JP, EN-us); zh-TW takes zh-Hant, and
  // sr-Latn-RS takes sr-Latn.
  EXPECT_TRUE(missing_ocr_languages("ja-JP, EN-us,zh-TW,sr-Latn-RS", installed).empty());
  // zh-CN does not take zh-Hant and bare sr does not take sr-Latn; empty and blank entries are
  // skipped.
  EXPECT_EQ(missing_ocr_languages("zh-CN,sr,de-DE,,  ", installed), (std::vector<std::string>{"zh-CN", "sr", "de-DE"}));
  EXPECT_TRUE(missing_ocr_languages("", installed).empty());
}

TEST(HotkeySettingText, ReadsBackToTheSameHotkey) {
  for (const char* text : {"Ctrl+Shift+2", "Alt+F9", "Super+ArrowUp", "Ctrl+Alt+Shift+Super+K", "F5", "Shift+Minus",
                           "Ctrl+Numpad3", "Alt+PrintScreen"}) {
    const Hotkey parsed = hotkey(text);
    EXPECT_EQ(hotkey_setting_text(parsed), text);
    // Parsing the written text gives back an equal Hotkey, so the stored text round-trips.
    EXPECT_EQ(hotkey(hotkey_setting_text(parsed).c_str()), parsed);
  }
}

TEST_F(SettingsCommands, AFailedTransactionKeepsTheOldRowsButTheNewHotkeys) {
  // A row that must survive the failed save.
  ASSERT_TRUE(set_setting(h.app.lib.db(), "language", "ja"));
  refuse_writes();
  const std::string error = h.error("save_settings", save({{"region_hotkey", "Alt+F9"}, {"autostart", true}}));
  EXPECT_NE(error.find("settings are frozen"), std::string::npos) << error;
  EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"language", "ja"}}));
  // Hotkeys are registered before the rows are written, so the failed write still leaves Alt+F9
  // held.
  EXPECT_EQ(h.app.state.registered_region_hotkey.get(), hotkey("Alt+F9"));
  // OCR languages and autostart are not applied: the list is still ja-JP,en-US and autostart saw
  // no call.
  EXPECT_EQ(languages(), (std::vector<std::string>{"ja-JP", "en-US"}));
  EXPECT_TRUE(h.app.fake.autostart.calls().empty());
}

TEST_F(SettingsCommands, BlankOcrLanguagesEmptyTheList) {
  // Whitespace alone gives an empty list, not one blank tag.
  h.ok("save_settings", save({{"ocr_langs", "  "}}));
  EXPECT_TRUE(languages().empty());
}

TEST_F(SettingsCommands, AutostartThatCannotBeSwitchedOnlyWritesALine) {
  // A failed autostart switch is logged to stderr and the save goes on.
  h.app.fake.autostart.fail_with("read-only home");
  ::testing::internal::CaptureStderr();
  const CommandAnswer answer = h.call("save_settings", save({{"autostart", false}}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "自動起動の設定に失敗 (保存は継続): read-only home\n");
  EXPECT_TRUE(answer.ok) << answer.json;
  EXPECT_EQ(rows().at("autostart"), "false");
}

// ---- Export and import ----------------------------------------------------------

TEST_F(SettingsCommands, ExportWritesThePrettyFileWhereTheUserChose) {
  // Only language differs from the defaults, so the file shows the export reads stored rows.
  ASSERT_TRUE(set_setting(h.app.lib.db(), "language", "ja"));
  const std::string path = files.file("out.json");
  write_text_file(path, std::string(5000, 'x'));  // replaced, not appended to
  h.app.fake.dialogs.answer_path(DialogKind::kSavePath, path);
  EXPECT_EQ(h.ok("export_settings"), Json(path));
  Settings expected;
  expected.language = "ja";
  EXPECT_EQ(read_text_file(path), serialize_settings_pretty(expected));
  // One save dialog, suggesting the settings file name with a JSON filter.
  EXPECT_EQ(
      h.app.fake.dialogs.requests(),
      (std::vector<DialogRequest>{{DialogKind::kSavePath, "velmora-settings.json", FileFilter{"JSON", {"json"}}}}));
}

TEST_F(SettingsCommands, TheExportedFileIsTheOwnersOnly) {
  // Under umask 022 a new file would be 0644, and the existing one is 0644 too; both must end
  // 0600, so the mode is set rather than inherited.
  testing::ScopedUmask umask(022);
  for (const char* name : {"new.json", "existing.json"}) {
    const std::string path = files.file(name);
    if (std::string(name) == "existing.json") {
      write_text_file(path, "{}");
      ::chmod(path.c_str(), 0644);
    }
    h.app.fake.dialogs.answer_path(DialogKind::kSavePath, path);
    EXPECT_EQ(h.ok("export_settings"), Json(path));
    EXPECT_EQ(testing::mode_of(path), 0600) << name;
  }
}

TEST_F(SettingsCommands, ExportFailures) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string error;
  } cases[] = {
      {"cancelled", [&] { h.app.fake.dialogs.answer_cancel(DialogKind::kSavePath); }, "キャンセルしました"},
      {"no file path", [&] { h.app.fake.dialogs.answer_error(DialogKind::kSavePath, "not a local file"); },
       "not a local file"},
      {"folder missing", [&] { h.app.fake.dialogs.answer_path(DialogKind::kSavePath, files.file("gone/out.json")); },
       "No such file or directory (os error 2)"},
  };
  // All cases share one fixture, each arranging the dialog's next answer.
  for (const auto& c : cases) {
    c.arrange();
    EXPECT_EQ(h.error("export_settings"), c.error) << c.name;
  }
}

TEST_F(SettingsCommands, AnExportedFileImportsToTheSameRecord) {
  // Values off the defaults, including a non-ASCII language, so defaults alone cannot pass the
  // round trip.
  const Json sent = {{"close_to_tray", false},
                     {"region_hotkey", "Alt+F9"},
                     {"language", "日本語"},
                     {"trash_retention_days", 14},
                     {"excluded_apps", "a,b"}};
  const Json saved = h.ok("save_settings", save(sent));
  const std::string path = files.file("round.json");
  h.app.fake.dialogs.answer_path(DialogKind::kSavePath, path);
  ASSERT_EQ(h.ok("export_settings"), Json(path));
  // Resets every field so the import has something to change.
  h.ok("save_settings", save(Json::object()));
  h.app.fake.dialogs.answer_path(DialogKind::kOpenFile, path);
  // Import answers the record save answered and registers the imported hotkey again.
  EXPECT_EQ(h.ok("import_settings"), saved);
  EXPECT_EQ(h.ok("get_settings"), saved);
  EXPECT_EQ(h.app.state.registered_region_hotkey.get(), hotkey("Alt+F9"));
  // The open dialog suggests no file name.
  EXPECT_EQ(h.app.fake.dialogs.requests().back(),
            (DialogRequest{DialogKind::kOpenFile, "", FileFilter{"JSON", {"json"}}}));
}

TEST_F(SettingsCommands, ImportingAnEmptyObjectAppliesTheDefaults) {
  h.ok("save_settings", save({{"language", "fr"}, {"autostart", true}}));
  const std::string path = files.file("empty.json");
  // Whitespace around the object is allowed.
  write_text_file(path, " {}\n");
  h.app.fake.dialogs.answer_path(DialogKind::kOpenFile, path);
  EXPECT_EQ(h.call("import_settings").json, kDefaultsJson);
  EXPECT_EQ(rows().at("language"), "en");
  EXPECT_FALSE(h.app.fake.autostart.enabled());
}

TEST_F(SettingsCommands, ImportRefusesWhatIsNoSettingsFileAndChangesNothing) {
  struct Case {
    const char* name;
    std::string content;  // empty: the file does not exist
    std::string error;
  } cases[] = {
      {"missing file", "", "No such file or directory (os error 2)"},
      {"not UTF-8", "{\"language\":\"\xff\"}", "stream did not contain valid UTF-8"},
      {"byte-order mark", "\xEF\xBB\xBF{}", "設定ファイルの形式が不正です"},
      {"comment", "{} // mine", "設定ファイルの形式が不正です"},
      {"key twice", R"({"language":"en","language":"fr"})", "設定ファイルの形式が不正です"},
      {"number as text", R"({"trash_retention_days":"7"})", "設定ファイルの形式が不正です"},
      {"not JSON", "close_to_tray=true", "設定ファイルの形式が不正です"},
      {"another program's JSON object", R"({"editor.fontSize": 14, "theme": "dark", "onboarded_at": 1})",
       kNotASettingsFileMessage},
      {"a key differing in case", R"({"Language": "fr"})", kNotASettingsFileMessage},
      {"nested 200,000 deep", "{\"x\":" + std::string(200000, '[') + std::string(200000, ']') + ",\"language\":\"fr\"}",
       "設定ファイルの形式が不正です"},
  };
  // Each case gets its own file, so the first really is missing.
  int n = 0;
  // Malformed text of any kind gets one format message: a byte-order mark, a comment, a repeated
  // key, a number as text, or nesting 200,000 deep. Well-formed JSON naming no known field,
  // matched by exact case, gets kNotASettingsFileMessage, and file errors pass on the system text.
  for (const auto& c : cases) {
    const std::string path = files.file("in" + std::to_string(n++) + ".json");
    if (!c.content.empty()) write_text_file(path, c.content);
    h.app.fake.dialogs.answer_path(DialogKind::kOpenFile, path);
    EXPECT_EQ(h.error("import_settings"), c.error) << c.name;
  }
  h.app.fake.dialogs.answer_cancel(DialogKind::kOpenFile);
  EXPECT_EQ(h.error("import_settings"), "キャンセルしました");
  h.app.fake.dialogs.answer_error(DialogKind::kOpenFile, "not a local file");
  EXPECT_EQ(h.error("import_settings"), "not a local file");
  // Across every refusal nothing was stored, registered or switched.
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(h.app.fake.shortcuts.calls().empty());
  EXPECT_TRUE(h.app.fake.autostart.calls().empty());
}

// ---- Onboarding and theme ---------------------------------------------------------

TEST_F(SettingsCommands, OnboardedIsMarkedOnce) {
  // Idempotent: the second call also answers null and leaves one row, "1".
  EXPECT_EQ(h.ok("set_onboarded"), Json(nullptr));
  EXPECT_EQ(h.ok("set_onboarded"), Json(nullptr));
  EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"onboarded", "1"}}));
  EXPECT_EQ(h.ok("get_settings").at("onboarded"), true);
}

TEST_F(SettingsCommands, ThemeIsDarkOrLightAndAnnounced) {
  EXPECT_EQ(h.ok("get_theme"), Json("dark"));
  // Only the exact lower-case words pass; other case, surrounding space and blanks are refused.
  for (const char* refused : {"Dark", "LIGHT", "", "blue", " dark"}) {
    EXPECT_EQ(h.error("set_theme", Json{{"theme", refused}}.dump()), R"(theme must be "dark" or "light")");
  }
  // Refusals neither store nor announce.
  EXPECT_TRUE(h.app.fake.broadcaster.events().empty());
  EXPECT_TRUE(rows().empty());

  EXPECT_EQ(h.ok("set_theme", R"({"theme":"light"})"), Json(nullptr));
  EXPECT_EQ(rows().at("theme"), "light");
  // The new theme is announced once, with the word as payload.
  EXPECT_EQ(h.app.fake.broadcaster.payloads("velmora://theme-changed"), std::vector<Json>{Json("light")});
  EXPECT_EQ(h.ok("get_theme"), Json("light"));
  EXPECT_EQ(h.ok("set_theme", R"({"theme":"dark"})"), Json(nullptr));
  EXPECT_EQ(h.ok("get_theme"), Json("dark"));
}

TEST_F(SettingsCommands, AnyOtherStoredThemeReadsAsDark) {
  // Anything stored besides the two exact words, even "Light", reads as dark.
  for (const char* stored : {"blue", "Light", ""}) {
    ASSERT_TRUE(set_setting(h.app.lib.db(), "theme", stored));
    EXPECT_EQ(h.ok("get_theme"), Json("dark")) << stored;
  }
}

TEST_F(SettingsCommands, AThemeThatCannotBeStoredIsNotAnnounced) {
  refuse_writes();
  // When the write fails nothing is broadcast, so storing comes before announcing.
  EXPECT_NE(h.error("set_theme", R"({"theme":"light"})").find("settings are frozen"), std::string::npos);
  EXPECT_TRUE(h.app.fake.broadcaster.events().empty());
}

TEST_F(SettingsCommands, AThemeThatCannotBeAnnouncedIsStillStored) {
  // A broadcast failure does not fail the command once the row is stored.
  h.app.fake.broadcaster.fail_with("no pages");
  EXPECT_EQ(h.ok("set_theme", R"({"theme":"light"})"), Json(nullptr));
  EXPECT_EQ(rows().at("theme"), "light");
}

TEST(PeekTheme, ReadsTheStoredThemeBeforeTheSetUpAndDarkWhateverElse) {
  TempDir dir;
  // Creates a library file, storing a theme only when one is given.
  const auto library = [&](const char* name, std::optional<const char*> theme) {
    const std::string path = dir.file(name);
    auto db = open_database(path).value();
    if (theme) EXPECT_TRUE(set_setting(*db, "theme", *theme));
    return path;
  };
  // Text that is no database, to show reading it falls back to dark rather than failing.
  write_text_file(dir.file("noise.sqlite"), "this is not a database file at all, only some text");
  struct Case {
    const char* what;
    std::string path;
    const char* theme;
  } cases[] = {
      {"light stored", library("light.sqlite", "light"), "light"},
      {"dark stored", library("dark.sqlite", "dark"), "dark"},
      {"another text", library("other.sqlite", "Light"), "dark"},
      {"nothing stored", library("unset.sqlite", std::nullopt), "dark"},
      {"no library yet", dir.file("missing.sqlite"), "dark"},
      {"not a database", dir.file("noise.sqlite"), "dark"},
  };
  for (const auto& c : cases) EXPECT_EQ(peek_theme(c.path), c.theme) << c.what;
  // Read only: a missing library is not made by the look.
  EXPECT_FALSE(testing::file_exists(dir.file("missing.sqlite")));
}

TEST_F(SettingsCommands, TheThemeArgumentIsRequiredText) {
  EXPECT_EQ(h.error("set_theme", "{}"), missing_key("set_theme", "theme"));
  // Argument errors name the argument, the command and the type mismatch.
  EXPECT_EQ(h.error("set_theme", R"({"theme":1})"),
            "invalid args `theme` for command `set_theme`: invalid type: integer `1`, expected a string");
}

TEST_F(SettingsCommands, ReadingCommandsAnswerDatabaseErrors) {
  // Without the table, each command that reads it answers the database error.
  ASSERT_TRUE(h.app.lib.db().exec("DROP TABLE settings"));
  for (const char* command : {"get_settings", "get_language", "get_theme", "set_onboarded", "export_settings"}) {
    EXPECT_NE(h.error(command).find("no such table: settings"), std::string::npos) << command;
  }
  // export_settings fails before any dialog opens, so the table is read first.
  EXPECT_TRUE(h.app.fake.dialogs.requests().empty());
}

}  // namespace
}  // namespace velmora

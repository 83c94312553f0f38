// The dispatcher's generic rules, driven through the trash, browse,
// metadata, OCR and import commands on a real library.
#include "desktop/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_harness.h"
#include "desktop/commands/backup_commands.h"
#include "desktop/commands/browse_commands.h"
#include "desktop/commands/import_commands.h"
#include "desktop/commands/metadata_commands.h"
#include "desktop/commands/ocr_commands.h"
#include "desktop/commands/settings_commands.h"
#include "desktop/commands/trash_commands.h"

namespace velmora {
namespace {

using testing::CommandAnswer;
using testing::CommandHarness;
using testing::DialogKind;
using testing::TempDir;

// Five groups. The OCR group gets a language lister that always returns {"en"}, which ocr_status
// echoes back in AnswerForms.
void register_groups(CommandTable& table) {
  register_trash_commands(table);
  register_browse_commands(table);
  register_metadata_commands(table);
  register_ocr_commands(table, [] { return std::vector<std::string>{"en"}; });
  register_import_commands(table);
}

// Every command of these groups that needs the application state, with a
// payload it would accept.
const std::vector<std::pair<std::string, std::string>> kStateCommands = {
    {"delete_capture", R"({"id":1})"},
    {"restore_capture", R"({"id":1})"},
    {"list_trash", "{}"},
    {"trash_count", "{}"},
    {"purge_capture", R"({"id":1})"},
    {"empty_trash", "{}"},
    {"run_retention_now", "{}"},
    {"search", R"({"query":"x","filters":{}})"},
    {"list_recent", R"({"limit":1,"offset":0,"filters":{}})"},
    {"app_names", "{}"},
    {"hit_lines", R"({"id":1,"query":"x"})"},
    {"rename_capture", R"({"id":1,"title":"t"})"},
    {"toggle_favorite", R"({"id":1,"on":true})"},
    {"add_tag", R"({"id":1,"name":"n"})"},
    {"remove_tag", R"({"id":1,"name":"n"})"},
    {"tags_for", R"({"id":1})"},
    {"all_tags", "{}"},
    {"ocr_stats", "{}"},
    {"reocr_capture", R"({"id":1})"},
    {"reocr_failed", "{}"},
    {"reindex_from_disk", "{}"},
    {"import_folder", R"({"dir":"/nonexistent"})"},
    {"import_paths", R"({"paths":[]})"},
    {"generate_thumbnails", "{}"},
};

// Each test builds its own harness and so gets a fresh temporary library. lib is only an alias
// into that harness's fixture.
class Dispatcher : public ::testing::Test {
 protected:
  CommandHarness h{register_groups};
  testing::LibraryFixture& lib = h.app.lib;

  // Sends any payload, JSON or bytes, and keeps the nullopt that marks an unknown name; call would
  // turn that into a failed answer instead.
  std::optional<CommandAnswer> raw(std::string_view name, const CommandPayload& payload) {
    return testing::page_form(invoke_handler(h.table, h.app.shell(), h.managed, name, payload));
  }
  // Captures with deleted_at set, that is, those currently in the trash.
  int64_t trashed_count() { return lib.scalar("SELECT COUNT(*) FROM captures WHERE deleted_at IS NOT NULL"); }
};

TEST_F(Dispatcher, NamesMatchExactly) {
  // Changes of case, surrounding spaces, a cut or extended name, an empty name and a trailing
  // newline all miss, so lookup compares the exact bytes.
  for (const char* name : {"Trash_count", "TRASH_COUNT", "trash_count ", " trash_count", "trash_coun", "trash_countx",
                           "", "trash_count\n", "Search"}) {
    EXPECT_FALSE(raw(name, CommandPayload::json("{}"))) << "[" << name << "]";
    // The not-found text embeds the name exactly as sent, so an empty name leaves two spaces
    // between the words.
    EXPECT_EQ(command_not_found(name), "Command " + std::string(name) + " not found");
  }
  // Every valid name with an accepted payload does resolve, so the misses above come from the name
  // alone.
  for (const auto& [name, payload] : kStateCommands) EXPECT_TRUE(raw(name, CommandPayload::json(payload))) << name;
  EXPECT_TRUE(raw("ocr_status", CommandPayload::json("{}")));
}

TEST_F(Dispatcher, ArgumentRefusalsRunNothing) {
  // A fresh library gives the first capture id 1, which the payloads below hard-code.
  const int64_t id = lib.add(1, 1000).id;
  ASSERT_EQ(id, 1);
  // Trashed so that purge_capture would succeed if any refusal slipped through; the trashed count
  // afterwards would then drop to 0.
  lib.trash(id, 10);

  struct Case {
    const char* name;
    CommandPayload payload;
    // Keys are case-sensitive, so "ID" is missing. An array payload has no keys. A string or a
    // float is never converted to i64.
    std::string error;
  } cases[] = {
      {"purge_capture", CommandPayload::json("{}"),
       "invalid args `id` for command `purge_capture`: command purge_capture missing required key id"},
      {"purge_capture", CommandPayload::json(R"({"ID":1})"),
       "invalid args `id` for command `purge_capture`: command purge_capture missing required key id"},
      {"purge_capture", CommandPayload::json("[1]"),
       "invalid args `id` for command `purge_capture`: command purge_capture missing required key id"},
      {"purge_capture", CommandPayload::json(R"({"id":"1"})"),
       "invalid args `id` for command `purge_capture`: invalid type: string \"1\", expected i64"},
      {"purge_capture", CommandPayload::json(R"({"id":1.0})"),
       "invalid args `id` for command `purge_capture`: invalid type: floating point `1.0`, expected i64"},
      {"purge_capture", CommandPayload::raw("\x01"),
       "invalid args `id` for command `purge_capture`: command purge_capture expected a value for key id but the IPC "
       "call used a bytes payload"},
  };
  for (const auto& c : cases) {
    auto answer = raw(c.name, c.payload);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->json, dump_compact(Json(c.error))) << c.payload.data;
  }
  EXPECT_EQ(trashed_count(), 1) << "nothing was purged";

  // Truncated JSON fails to parse. Only the prefix is checked, since the parser's wording after it
  // is not pinned.
  auto malformed = raw("purge_capture", CommandPayload::json("{\"id\":"));
  ASSERT_TRUE(malformed);
  EXPECT_FALSE(malformed->ok);
  // rfind(prefix, 0) returns 0 only when the message starts with the prefix.
  EXPECT_EQ(Json::parse(malformed->json).get<std::string>().rfind("invalid args `id` for command `purge_capture`: ", 0),
            0u);
  EXPECT_EQ(trashed_count(), 1);
}

TEST_F(Dispatcher, IntegerArgumentsAcceptOnlyIntegers) {
  lib.add(1, 1000);
  lib.add(2, 2000);
  lib.add(3, 3000);
  lib.add(4, 4000);
  // Five captures, so the id 5 sent below names a real row.
  const int64_t five = lib.add(5, 5000).id;
  ASSERT_EQ(five, 5);
  EXPECT_EQ(h.error("delete_capture", R"({"id":"5"})"),
            "invalid args `id` for command `delete_capture`: invalid type: string \"5\", expected i64");
  EXPECT_EQ(h.error("delete_capture", R"({"id":5.0})"),
            "invalid args `id` for command `delete_capture`: invalid type: floating point `5.0`, expected i64");
  // Exponent notation is still a float, and it is reported in normalised form as `5.0`.
  EXPECT_EQ(h.error("delete_capture", R"({"id":5e0})"),
            "invalid args `id` for command `delete_capture`: invalid type: floating point `5.0`, expected i64");
  EXPECT_EQ(trashed_count(), 0);
  // Success answers null, and the row stays with deleted_at set: delete moves to the trash and
  // does not remove the row.
  EXPECT_EQ(h.call("delete_capture", R"({"id":5})").json, "null");
  EXPECT_EQ(lib.scalar("SELECT deleted_at IS NOT NULL FROM captures WHERE id = 5"), 1);
  EXPECT_EQ(trashed_count(), 1);
}

TEST_F(Dispatcher, OptionalArgumentsAbsentOrNullTakeTheirDefaults) {
  // Three captures are added and trashed, so list_trash has a known full answer to compare every
  // payload against.
  for (int n = 1; n <= 3; ++n) lib.trash(lib.add(n, n).id, 100 + n);
  const std::string all = h.call("list_trash", "{}").json;
  ASSERT_EQ(Json::parse(all).size(), 3u);
  // An explicit null equals an absent key, and 200 and 0 give the same answer as the defaults. A
  // non-object payload ([], 7, null) is read as having no keys, and unknown nested keys are
  // ignored.
  for (const char* payload : {R"({"limit":null,"offset":null})", R"({"limit":null})", R"({"offset":null})",
                              R"({"limit":200,"offset":0})", "[]", "7", "null", R"({"unknown":{"deep":[1]}})"}) {
    const CommandAnswer answer = h.call("list_trash", payload);
    EXPECT_TRUE(answer.ok) << payload;
    EXPECT_EQ(answer.json, all) << payload;
  }
}

TEST_F(Dispatcher, KeysNoCommandReadsAreIgnored) {
  lib.trash(lib.add(1, 1).id, 10);
  // trash_count and all_tags read no keys, so arrays and keys of wrong types leave their answers
  // unchanged.
  for (const char* payload : {R"({"id":1})", R"({"id":"nonsense","limit":-1,"x":[1,2,3]})", "[1,2]", "{}"}) {
    EXPECT_EQ(h.call("trash_count", payload).json, "1") << payload;
    EXPECT_EQ(h.call("all_tags", payload).json, "[]") << payload;
  }
  EXPECT_EQ(h.call("trash_count", "{}").json, "1");
  // tags_for reads only id; the extra name and on keys, which other commands take, are ignored.
  EXPECT_EQ(h.ok("tags_for", R"({"id":1,"name":"ignored","on":true})"), Json::array());
  // With no key to read, even a bytes payload is accepted.
  auto bytes = raw("trash_count", CommandPayload::raw("\x01\x02"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->json, "1") << "a command that reads no key does not mind a bytes payload";
}

TEST_F(Dispatcher, WithoutTheStateNothingRunsAndTheAnswerSaysWhy) {
  const int64_t id = lib.add(1, 1000, "App", "title").id;
  // A ManagedState with nothing placed stands for the app before its state exists.
  ManagedState empty;
  for (const auto& [name, payload] : kStateCommands) {
    // The valid payload and "{}" fail in the same way. With "{}" most commands would otherwise
    // report a missing key, which shows that the state is checked first.
    for (const std::string& p : {payload, std::string("{}")}) {
      auto answer = testing::page_form(invoke_handler(h.table, h.app.shell(), empty, name, CommandPayload::json(p)));
      ASSERT_TRUE(answer) << name;
      EXPECT_FALSE(answer->ok) << name;
      const Json text = Json::parse(answer->json);
      ASSERT_TRUE(text.is_string()) << answer->json;
      const std::string message = text.get<std::string>();
      EXPECT_NE(message.find("`state`"), std::string::npos) << message;
      EXPECT_NE(message.find(name), std::string::npos) << message;
      EXPECT_NE(message.find("not available"), std::string::npos) << message;
      EXPECT_EQ(message.find("invalid args"), std::string::npos) << "the state is read before any argument";
    }
  }
  EXPECT_EQ(trashed_count(), 0);
  // The title is unchanged and no tag exists, so neither rename_capture nor add_tag ran.
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures WHERE window_title = 'title'"), 1);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM tags"), 0);
  EXPECT_TRUE(h.app.queued_jobs().empty());
  EXPECT_EQ(h.app.fake.broadcaster.events().size(), 0u);

  // Once the state is placed, the same request runs.
  EXPECT_EQ(h.call("delete_capture", R"({"id":)" + std::to_string(id) + "}").json, "null");
  EXPECT_EQ(trashed_count(), 1);
}

TEST_F(Dispatcher, AnswerForms) {
  // The only live capture, with app name "App". app_names and the empty search below see just this
  // one.
  const int64_t live = lib.add(1, 1000, "App").id;
  struct Case {
    const char* name;
    std::string payload;
    bool ok;
    std::string json;
  } cases[] = {
      {"purge_capture", R"({"id":)" + std::to_string(live) + "}", false, R"("ゴミ箱の項目ではありません")"},
      {"purge_capture", R"({"id":99})", false, R"("キャプチャが見つかりません")"},
      {"reocr_capture", R"({"id":99})", false, R"("capture not found: 99")"},
      {"import_folder", R"({"dir":"/nonexistent/dir"})", false, R"("フォルダが見つかりません: /nonexistent/dir")"},
      {"delete_capture", R"({"id":99})", true, "null"},
      {"toggle_favorite", R"({"id":1,"on":false})", true, "null"},
      {"trash_count", "{}", true, "0"},
      {"app_names", "{}", true, R"(["App"])"},
      {"ocr_status", "{}", true, R"({"languages":["en"],"japanese":false})"},
      {"list_trash", "{}", true, "[]"},
  };
  for (const auto& c : cases) {
    const CommandAnswer answer = h.call(c.name, c.payload);
    EXPECT_EQ(answer.ok, c.ok) << c.name << " " << c.payload;
    EXPECT_EQ(answer.json, c.json) << c.name << " " << c.payload;
  }
  // An empty query with empty filters returns every capture, here just the one.
  const Json rows = h.ok("search", R"({"query":"","filters":{}})");
  ASSERT_EQ(rows.size(), 1u);
  // Matches byte for byte the array built from serialize_capture_row of the same row, so search
  // answers in that serializer's form.
  EXPECT_EQ(h.call("search", R"({"query":"","filters":{}})").json,
            "[" + serialize_capture_row(find_by_id(lib.db(), lib.data_dir(), live)->value()) + "]");
}

// A dialog belongs to the window whose page asked for it: one of the
// settings window's must not land behind the library window.
void register_dialog_commands(CommandTable& table) {
  register_backup_commands(table);
  register_settings_commands(table);
}

TEST(DialogOwner, FileDialogsBelongToTheWindowThatAsked) {
  // Only the backup and settings groups are registered.
  CommandHarness h(register_dialog_commands);
  const struct {
    const char* command;
    DialogKind kind;
  } cases[] = {
      {"backup_library", DialogKind::kFolder},
      {"restore_library", DialogKind::kFolder},
      {"export_settings", DialogKind::kSavePath},
      {"import_settings", DialogKind::kOpenFile},
  };
  // The empty label is included; it must still be passed through unchanged as the owner.
  for (const char* window : {"settings", "main", ""}) {
    for (const auto& c : cases) {
      const size_t before = h.app.fake.dialogs.requests().size();
      // The fake dialog has no answer queued and acts as cancelled, so only the recorded request
      // is checked.
      h.call(c.command, "{}", window);  // cancelled: no answer is queued
      const auto requests = h.app.fake.dialogs.requests();
      // Each call makes exactly one dialog request.
      ASSERT_EQ(requests.size(), before + 1) << c.command;
      EXPECT_EQ(requests.back().kind, c.kind) << c.command;
      EXPECT_EQ(requests.back().owner, window) << c.command << " asked from \"" << window << "\"";
    }
  }
}

}  // namespace
}  // namespace velmora

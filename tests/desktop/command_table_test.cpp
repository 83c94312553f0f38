/*
 * Checks the whole command table two ways. First, it holds exactly the names the pages call.
 * Second, every command that reads JSON arguments refuses a missing, null or bytes-valued first
 * argument with the dispatcher's invalid-args text. The name check reads command_table() directly
 * and needs no library. The refusal check goes through CommandHarness with register_all_commands,
 * so each request passes through invoke_handler with the state placed over a real library in a
 * temporary data directory. Afterwards it confirms that the captures table, the broadcaster and
 * the job queue were all left untouched.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "command_harness.h"
#include "desktop/commands/registry.h"
#include "desktop/dispatcher.h"

namespace velmora {
namespace {

// The pages call exactly these names; a name missing from the table would
// answer "Command NAME not found" to a page that relies on it.
TEST(CommandTable, HoldsEveryPageCommand) {
  // A set collapses duplicates, so its size is the number of distinct page commands that the size
  // comparison below relies on.
  const std::set<std::string> names = {"search",
                                       "add_tag",
                                       "copy_png",
                                       "tags_for",
                                       "all_tags",
                                       "hit_lines",
                                       "app_names",
                                       "get_theme",
                                       "set_theme",
                                       "open_help",
                                       "ocr_stats",
                                       "list_trash",
                                       "remove_tag",
                                       "ocr_status",
                                       "trash_count",
                                       "empty_trash",
                                       "list_recent",
                                       "set_app_pin",
                                       "copy_capture",
                                       "mask_capture",
                                       "get_settings",
                                       "settings_notes",
                                       "close_action",
                                       "notify_user",
                                       "start_state",
                                       "get_language",
                                       "import_paths",
                                       "reocr_failed",
                                       "purge_capture",
                                       "copy_ocr_text",
                                       "ocr_text",
                                       "save_settings",
                                       "clear_app_pin",
                                       "set_onboarded",
                                       "open_settings",
                                       "open_data_dir",
                                       "import_folder",
                                       "reocr_capture",
                                       "capture_region",
                                       "capture_window",
                                       "delete_capture",
                                       "rename_capture",
                                       "save_annotated",
                                       "reveal_capture",
                                       "backup_library",
                                       "verify_app_pin",
                                       "restore_capture",
                                       "export_captures",
                                       "toggle_favorite",
                                       "export_settings",
                                       "import_settings",
                                       "restore_library",
                                       "import_clipboard",
                                       "app_lock_enabled",
                                       "app_locked",
                                       "app_lock_wait",
                                       "run_retention_now",
                                       "reindex_from_disk",
                                       "capture_fullscreen",
                                       "generate_thumbnails",
                                       "begin_region_capture",
                                       "cancel_region_capture",
                                       "open_language_settings",
                                       "capture_fullscreen_delayed",
                                       "delayed_capture_ready"};
  // Only lookup by name is checked here, so the registry's table is read without building a
  // harness.
  const CommandTable& table = command_table();
  // find gives nullptr for an unknown name, and streaming the name makes the failure say which
  // command is absent.
  for (const auto& name : names) EXPECT_NE(table.find(name), nullptr) << name;
  // Once every name has been found, equal sizes mean the table holds no command beyond this list,
  // so extra registrations fail too.
  EXPECT_EQ(table.size(), names.size());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Every command that takes JSON arguments refuses a request before its body
// runs when its first argument is missing, null or sent as a bytes payload.
TEST(CommandTable, EveryArgumentTakingCommandRefusesBadFirstArguments) {
  // first_key is the argument the dispatcher reads first. expected_kind is the phrase after
  // "expected" in the null error; for an id key it is i64, giving "invalid type: null, expected
  // i64".
  struct Case {
    const char* command;
    const char* first_key;
    const char* expected_kind;  // the reader's words for the expected kind
  } cases[] = {
      {"search", "query", "a string"},
      {"add_tag", "id", "i64"},
      {"copy_png", "png", "a sequence"},
      {"tags_for", "id", "i64"},
      {"hit_lines", "id", "i64"},
      {"set_theme", "theme", "a string"},
      {"remove_tag", "id", "i64"},
      {"list_recent", "limit", "i64"},
      {"set_app_pin", "pin", "a string"},
      {"copy_capture", "id", "i64"},
      {"mask_capture", "id", "i64"},
      {"import_paths", "paths", "a sequence"},
      {"purge_capture", "id", "i64"},
      {"copy_ocr_text", "id", "i64"},
      {"ocr_text", "id", "i64"},
      {"save_settings", "s", "struct Settings"},
      {"clear_app_pin", "pin", "a string"},
      {"import_folder", "dir", "a string"},
      {"reocr_capture", "id", "i64"},
      {"capture_region", "monitor", "u64"},
      {"delete_capture", "id", "i64"},
      {"rename_capture", "id", "i64"},
      {"save_annotated", "png", "a sequence"},
      {"reveal_capture", "id", "i64"},
      {"verify_app_pin", "pin", "a string"},
      {"restore_capture", "id", "i64"},
      {"export_captures", "ids", "a sequence"},
      {"toggle_favorite", "id", "i64"},
      {"capture_fullscreen_delayed", "seconds", "u32"},
      {"delayed_capture_ready", "ticket", "u64"},
      {"notify_user", "text", "a string"},
  };
  // Registers every group, so each name resolves as in the running app and the state is already
  // placed; the refusals therefore come from the arguments alone.
  testing::CommandHarness h(register_all_commands);
  for (const auto& c : cases) {
    // Shared by the null and bytes messages; for search it reads "invalid args `query` for command
    // `search`: ".
    const std::string prefix =
        "invalid args `" + std::string(c.first_key) + "` for command `" + std::string(c.command) + "`: ";
    // "{}" lacks the key, so the text is missing_key's. For add_tag it ends "command add_tag
    // missing required key id".
    EXPECT_EQ(h.error(c.command, "{}"), testing::missing_key(c.command, c.first_key)) << c.command;
    // An explicit null counts as present but of the wrong type, so it gets a type error rather
    // than the missing-key text.
    EXPECT_EQ(h.error(c.command, "{\"" + std::string(c.first_key) + "\":null}"),
              prefix + "invalid type: null, expected " + c.expected_kind)
        << c.command;
    // Bypasses h.call, which only sends JSON, to deliver a short non-JSON bytes payload.
    auto bytes = testing::page_form(
        invoke_handler(h.table, h.app.shell(), h.managed, c.command, CommandPayload::raw("\x89PNG")));
    // page_form gives nullopt only for a name absent from the table, so this also confirms the
    // lookup.
    ASSERT_TRUE(bytes);
    // A bytes payload carries no keys, so any command needing one is refused with this text naming
    // the key it looked for.
    EXPECT_EQ(Json::parse(bytes->json), prefix + "command " + c.command + " expected a value for key " + c.first_key +
                                            " but the IPC call used a bytes payload")
        << c.command;
  }
  // Nothing ran.
  EXPECT_EQ(h.app.lib.scalar("SELECT COUNT(*) FROM captures"), 0);
  // No broadcast event and no queued job: the refused requests left no trace outside the database
  // either.
  EXPECT_TRUE(h.app.fake.broadcaster.events().empty());
  EXPECT_TRUE(h.app.queued_jobs().empty());
}

}  // namespace
}  // namespace velmora

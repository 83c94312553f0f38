#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/dispatcher.h"

namespace velmora {
namespace {

// The pages call exactly these names; a name missing from the table would
// answer "Command NAME not found" to a page that relies on it.
TEST(CommandTable, HoldsEveryPageCommand) {
  const std::set<std::string> names = {
      "search", "add_tag", "copy_png", "tags_for", "all_tags", "hit_lines", "app_names", "get_theme",
      "set_theme", "open_help", "ocr_stats", "list_trash", "remove_tag", "ocr_status", "trash_count",
      "empty_trash", "list_recent", "set_app_pin", "copy_capture", "mask_capture", "get_settings",
      "get_language", "import_paths", "reocr_failed", "purge_capture", "copy_ocr_text", "save_settings",
      "clear_app_pin", "set_onboarded", "open_settings", "open_data_dir", "import_folder", "reocr_capture",
      "capture_region", "capture_window", "delete_capture", "rename_capture", "save_annotated",
      "reveal_capture", "backup_library", "verify_app_pin", "restore_capture", "export_captures",
      "toggle_favorite", "export_settings", "import_settings", "restore_library", "import_clipboard",
      "app_lock_enabled", "run_retention_now", "reindex_from_disk", "capture_fullscreen",
      "generate_thumbnails", "begin_region_capture", "cancel_region_capture", "open_language_settings",
      "capture_fullscreen_delayed"};
  const CommandTable& table = command_table();
  for (const auto& name : names) EXPECT_NE(table.find(name), nullptr) << name;
  EXPECT_EQ(table.size(), names.size());
}

}  // namespace
}  // namespace velmora

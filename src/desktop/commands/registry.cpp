/*
 * Fills one CommandTable with the commands of every desktop page group by calling each group's
 * registration in turn. The OCR, settings and PIN groups use their default overloads here.
 * ocr_status and the settings commands ask the system's recognition languages, and PIN checks use
 * kPinHashIterations and the wall clock from PinLockOptions' defaults.
 */
#include "desktop/commands/registry.h"

#include "desktop/commands/backup_commands.h"
#include "desktop/commands/browse_commands.h"
#include "desktop/commands/capture_commands.h"
#include "desktop/commands/clipboard_commands.h"
#include "desktop/commands/edit_commands.h"
#include "desktop/commands/export_commands.h"
#include "desktop/commands/file_manager_commands.h"
#include "desktop/commands/import_commands.h"
#include "desktop/commands/metadata_commands.h"
#include "desktop/commands/ocr_commands.h"
#include "desktop/commands/pin_commands.h"
#include "desktop/commands/settings_commands.h"
#include "desktop/commands/start_commands.h"
#include "desktop/commands/trash_commands.h"
#include "desktop/commands/window_commands.h"

namespace velmora {

void register_all_commands(CommandTable& table) {
  register_browse_commands(table);
  register_metadata_commands(table);
  register_trash_commands(table);
  register_ocr_commands(table);
  register_import_commands(table);
  register_clipboard_commands(table);
  register_edit_commands(table);
  register_capture_commands(table);
  register_settings_commands(table);
  register_pin_commands(table);
  register_window_commands(table);
  register_start_commands(table);
  register_backup_commands(table);
  register_export_commands(table);
  register_file_manager_commands(table);
}

}  // namespace velmora

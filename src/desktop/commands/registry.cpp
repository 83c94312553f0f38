#include "desktop/commands/registry.h"

#include "desktop/commands/browse_commands.h"
#include "desktop/commands/import_commands.h"
#include "desktop/commands/metadata_commands.h"
#include "desktop/commands/ocr_commands.h"
#include "desktop/commands/trash_commands.h"

namespace velmora {

void register_all_commands(CommandTable& table) {
  register_browse_commands(table);
  register_metadata_commands(table);
  register_trash_commands(table);
  register_ocr_commands(table);
  register_import_commands(table);
}

}  // namespace velmora

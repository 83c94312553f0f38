/*
 * Registers two commands, both flagged true in the table. Each reads its arguments, hands them
 * with the app services and state to mask_capture or save_annotated, and answers the stored
 * capture's row as JSON; any argument or store failure returns early.
 */
#include "desktop/commands/edit_commands.h"

#include "intake/annotated.h"
#include "intake/masking.h"

namespace velmora {

void register_edit_commands(CommandTable& table) {
  table.add("mask_capture", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(CaptureRow row, mask_capture(c.app, *c.state, id));
    return capture_row_json(row);
  });
  table.add("save_annotated", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::vector<uint8_t> png, args.bytes("png"));
    // A missing title arrives as an empty optional and is passed on as such.
    VELMORA_ASSIGN(std::optional<std::string> title, args.opt_text("title"));
    VELMORA_ASSIGN(CaptureRow row, save_annotated(c.app, *c.state, png, title));
    return capture_row_json(row);
  });
}

}  // namespace velmora

// Commands that store an edited copy of a capture as a new capture: the
// masked copy and the image saved by the annotation editor.
#pragma once

#include "desktop/dispatcher.h"

namespace velmora {

// mask_capture {id} and save_annotated {png, title?}; both answer the stored
// capture's record.
void register_edit_commands(CommandTable& table);

}  // namespace velmora

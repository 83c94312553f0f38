// Page commands that open the settings and help windows (made hidden at
// set-up, made again if they are gone).
//
// Thread contract: run on the command thread inside the dispatcher, like
// every use of the window service.
#pragma once

#include "desktop/dispatcher.h"

namespace velmora {

// open_settings and open_help: each answers null, or the shell's error text
// from making, showing or focusing its window.
void register_window_commands(CommandTable& table);

}  // namespace velmora

// Page commands that open the settings and help windows (made hidden at
// set-up, made again if they are gone), and tell what closing the library
// window does.
//
// Thread contract: run on the command thread inside the dispatcher, like
// every use of the window service.
#pragma once

#include "desktop/dispatcher.h"

namespace velmora {

// open_settings and open_help: each answers null, or the shell's error text
// from making, showing or focusing its window. close_action answers what
// closing the library window does now: "tray" (it is hidden) or "quit".
void register_window_commands(CommandTable& table);

}  // namespace velmora

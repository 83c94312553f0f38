// The page command that answers, in one round trip, everything the library
// window needs before it can list anything: the theme, the language, whether
// the PIN lock covers the window and what closing the window does. The
// commands that answer each of these alone stay (the other pages and later
// changes use them); at start each would be one more turn through the one
// command thread ahead of the first listing.
//
// Thread contract: runs on the command thread inside the dispatcher; takes
// the database lock once per part, never across two parts.
#pragma once

#include "desktop/dispatcher.h"

namespace velmora {

// start_state: no arguments. Answers
//   {"theme": get_theme's answer, "language": get_language's,
//    "locked": app_locked's, "close_action": close_action's}
// each computed as that command computes it. A part whose read fails is
// null (the page then does what that command's failure makes it do); the
// answer itself never fails.
void register_start_commands(CommandTable& table);

}  // namespace velmora

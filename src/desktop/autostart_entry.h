// The program's start-at-login entry on a Linux desktop: an XDG desktop
// entry that starts the program with no arguments.
//
// Thread contract: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The desktop entry that starts `executable` with no arguments.
std::string autostart_entry(std::string_view executable);

// `path` as one argument of a desktop entry's Exec key: quoted, with the
// characters the entry format reserves escaped, then escaped again as the
// key's string value requires.
std::string exec_argument(std::string_view path);

}  // namespace velmora

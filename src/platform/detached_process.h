// Starting a desktop program of the system (a settings panel, for one) that
// runs on its own: the caller neither waits for it nor learns its outcome,
// and it leaves no zombie behind.
//
// Thread contract: safe for concurrent use from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"

namespace velmora {

// The first regular, executable file named `name` in the directories of
// `search_path` (a PATH value: directories separated by ':'; empty entries
// and relative directories are skipped, so the working directory is never
// searched). Returns its path, or nullopt when there is none.
// REQUIRES: `name` is a bare file name (no '/').
std::optional<std::string> find_executable(std::string_view name, std::string_view search_path);

// Starts the program at the absolute path `program` with the arguments (no
// shell sees them) in a session of its own, inheriting the environment and
// the standard streams, and returns without waiting for it. Returns success
// once the program has been handed to the system, or an error with the
// system's text when no process could be made. A program that then fails to
// start is not reported.
// REQUIRES: `program` is absolute.
Status spawn_detached(const std::string& program, const std::vector<std::string>& args);

// Starts the program as spawn_detached does and watches it for at most
// `watch` milliseconds: for a hand-over program (xdg-open) that ends at once
// when it cannot find anything to pass its target to, but may run as long as
// the program it started when it can. Returns the exit status when the program
// ended within that time (128 + the signal number when a signal ended it, 127
// when it could not be run), or nullopt when it was still running; it then
// goes on on its own and still leaves no zombie. An error with the system's
// text when no process could be made.
// REQUIRES: `program` is absolute; watch > 0.
Result<std::optional<int>> spawn_watched(const std::string& program, const std::vector<std::string>& args, int watch);

}  // namespace velmora

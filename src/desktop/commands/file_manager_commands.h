// The hand-over of the library to the desktop's file manager: the commands
// that open the data directory and show one capture's image file, and the
// start-and-forget opening of a folder that export and backup use for the
// folder they made. The file manager runs on its own: it is started without a
// shell, handed a file URI (which no program can take for an option) and
// never waited for.
//
// Thread contract: the commands run on the event-loop thread like every
// command; open_in_file_manager and file_uri may run on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/dispatcher.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// "file://" followed by the absolute path with every byte outside the
// unreserved characters and "/" percent-encoded (upper-case hex), so spaces,
// "#", "?", "%" and non-ASCII names survive any URI reader.
// REQUIRES: path is absolute.
std::string file_uri(std::string_view path);

// Opens the folder in the file manager without waiting. Returns success once
// the request is handed over, or the system's error when nothing could be
// started.
Status open_in_file_manager(const ShellServices& app, std::string_view folder);

// Command open_data_dir: opens the data directory. Answers null, or the
// error text of the failed start.
Result<Json> open_data_dir(const ShellServices& app, const AppState& state);

// Command reveal_capture: shows the folder of the capture's image with the
// file selected (a capture in the trash too). Answers null once a file
// manager took the request; the error text when none could show it; the
// database error's text; or "capture not found: " + id, starting nothing.
Result<Json> reveal_capture(const ShellServices& app, const AppState& state, int64_t id);

// Adds open_data_dir and reveal_capture.
void register_file_manager_commands(CommandTable& table);

}  // namespace velmora

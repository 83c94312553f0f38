// The commands that hand image files or captures to background threads and
// answer at once with how many they handed over: the import of a folder, the
// import of files dropped on the main window, and the thumbnails that are
// missing (also those of captures velmora-mcp stored, as it makes none).
// What each file came to is reported later by the import thread's events
// ("velmora://import-progress", "velmora://import-done") and standard-error
// lines, never by these answers.
//
// Thread contract: the bodies run on the dispatcher's thread; the folder walk
// and the thumbnail query run before the answer, the decoding and storing on
// the one detached thread each call starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/captures.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// Starts the import of every image file below `dir` (links to the folder
// itself are followed) and returns the number of files handed over; an empty
// folder starts an import that reports an empty summary. Fails with
// text::folder_not_found (the folder, named, was not found) when `dir`
// names no existing folder;
// then nothing is started.
Result<uint64_t> import_folder(const ShellServices& app, const AppState& state, const std::string& dir);

// The paths, in order and with repeats, that name a regular file (links
// followed) with an importable extension; the rest are dropped silently.
std::vector<std::string> importable_paths(const std::vector<std::string>& paths);

// Starts the import of importable_paths(paths), also when none is left, and
// returns their number. Never fails.
uint64_t import_paths(const ShellServices& app, const AppState& state, const std::vector<std::string>& paths);

// The live captures, in row order, whose thumbnail file is missing (nothing,
// or a folder, at its path). Fails with a database error's text.
Result<std::vector<CaptureRow>> captures_missing_thumbnails(const AppState& state);

// Starts one detached thread that finds captures_missing_thumbnails, hands
// their number to `answer` (or the database error's text, and then makes
// nothing) and then makes their thumbnails (also when there is none). The
// walk over the library runs on that thread, so the caller is never held by
// it; `answer` is called on that thread.
void generate_thumbnails(const AppState& state, std::function<void(Result<uint64_t>)> answer);

// Adds import_folder, import_paths and generate_thumbnails. The command
// import_folder reads a leading "~" of its folder as the home folder
// (expand_home): the settings page's field is typed into like a shell.
void register_import_commands(CommandTable& table);

}  // namespace velmora

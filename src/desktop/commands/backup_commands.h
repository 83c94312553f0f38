// The backup and restore commands of the settings page. Both ask for a
// folder with the native dialog and run to completion on the event-loop
// thread; a backup holds the database lock only for its snapshot.
#pragma once

#include <optional>

#include <string>
#include <string_view>

#include "desktop/dispatcher.h"
#include "desktop/texts.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

using desktop::text::kBackupInsideLibraryMessage;
using desktop::text::kDialogCancelledMessage;
using desktop::text::kNotABackupMessage;
using desktop::text::kRestoreInsideLibraryMessage;

// Command backup_library: a new folder "velmora-backup-<now>" in the chosen
// folder with a snapshot of the database, a copy of the data folder and,
// last, the manifest of complete_backup; opened in the file manager.
// Returns the folder's path, or text::kDialogCancelledMessage, the refusal
// of a folder
// inside the library, the dialog's, the system's or the database's error
// text, or complete_backup's. Nothing written before a failure is removed,
// but without its manifest the folder is never restored.
// The folder dialog belongs to the window labelled `owner` (dialogs.h).
// `open_error` receives the file manager's error when the backup was made
// but its folder could not be shown; it is left alone otherwise. The
// command answers the path, or {folder, open_error} in that case.
Result<std::string> backup_library(const ShellServices& app, AppState& state, std::string_view owner = {},
                                   std::optional<std::string>* open_error = nullptr);

// Command restore_library: checks the chosen folder, records it in the
// marker and restarts the program, which applies it at its next start. The
// live library is not touched. Returns success once the restart was asked
// for (the real shell does not return then), or
// text::kDialogCancelledMessage, the
// refusal of a folder that is not a backup or lies inside the library, the
// refusal of verify_backup (an incomplete or foreign backup), the system's
// error text (no restart), or the restart's error.
Status restore_library(const ShellServices& app, AppState& state, std::string_view owner = {});

// The dialog and every check of restore_library, without the restart:
// answers the chosen backup's resolved path, so the user can be asked about
// that very folder, or restore_library's refusals.
Result<std::string> choose_restore_source(const ShellServices& app, AppState& state, std::string_view owner = {});

// restore_library for a folder named by the page (one choose_restore_source
// answered): checked again, since it may have changed meanwhile.
Status restore_library_from(const ShellServices& app, AppState& state, const std::string& folder);

// Adds backup_library and restore_library.
void register_backup_commands(CommandTable& table);

}  // namespace velmora

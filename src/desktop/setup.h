// The desktop program's one-time set-up, run once as the first job of the
// program's command thread, once window "main" exists: where the
// library lives, a pending restore, the database (re-created when corrupt),
// the trash purge and OCR worker threads, the rebuild from sidecar files,
// the shared AppState, the other windows, the tray, the hotkeys and start at
// login.
//
// Thread contract: the command thread; nothing else of the program runs while
// it does. It starts detached threads (purge, OCR worker, and the fill of the
// search's table of text ends where the library needs it) and takes the
// database lock for slices of the rebuild only. The OCR worker first queues the
// captures that an earlier run left pending (unless a rebuild queued every
// row), in small batches, so the start and the first page do not wait for
// them. The library's own entries lose group and other access before the
// database opens; the rest of the library is tightened off the start's path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/backup.h"
#include "desktop/dispatcher.h"
#include "desktop/windows_tray.h"
#include "intake/app_state.h"
#include "library/data_dir.h"
#include "library/result.h"
#include "library/settings.h"
#include "platform/shell.h"
#include "platform/text_recognition.h"

namespace velmora {

// The shell-facing steps after the state is placed, each replaceable so that
// a test can make one fail or watch it. The defaults are the program's own.
struct SetupSteps {
  // Fails the set-up with the shell's error.
  std::function<Status(const ShellServices&, AppState&, const std::vector<Monitor>&)> build_overlay_windows;
  std::function<Status(const ShellServices&)> build_settings_window;
  std::function<Status(const ShellServices&)> build_help_window;
  std::function<Status(const ShellServices&, AppState&, const std::optional<WindowIcon>&)> build_tray;
  // Never fail the set-up.
  std::function<void(const ShellServices&, AppState&)> attach_main_window_handler;
  std::function<void(const ShellServices&, AppState&, const Settings&)> register_hotkeys;
  std::function<Status(const ShellServices&, bool)> set_autostart;
};

// build_overlay_windows, build_settings_window, build_help_window,
// build_tray, attach_main_window_handler, register_startup_hotkeys and
// set_autostart.
SetupSteps default_setup_steps();

struct SetupOptions {
  // Where VELMORA_DATA_DIR and the user's folders are read.
  EnvReader env = read_process_env;
  // The OCR worker's engines; nullptr: default_text_recognition_service().
  // REQUIRES: lives until the process ends.
  TextRecognitionService* recognition = nullptr;
  // The application's default window icon, which the tray shows.
  std::optional<WindowIcon> tray_icon;
  RestoreOptions restore;
  SetupSteps steps = default_setup_steps();
};

// The message of a rebuild that restored `count` rows.
std::string rebuild_message(uint64_t count);

// Runs the set-up and places the new AppState in `managed`. Returns the
// placed state, which is never freed (handlers and commands reach it until
// the process ends), or the error that ends the program: no data directory,
// a data folder that cannot be created, a database that cannot be opened or
// re-created, a failed capture count, or the shell's error from the
// monitors, a window or the tray. What was started before an error stays.
// Pending-restore, file-protocol, close-handler, hotkey and autostart
// problems never fail it.
// REQUIRES: `app`'s services and `managed` live until the process ends;
// called once.
Result<AppState*> setup(const ShellServices& app, ManagedState& managed, const SetupOptions& options = {});

}  // namespace velmora

#include "desktop/commands/backup_commands.h"

#include <cerrno>
#include <optional>

#include "desktop/backup.h"
#include "desktop/commands/file_manager_commands.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

namespace {

// The folder the user picked, or the answer for a cancel or a failed dialog.
Result<std::string> pick_folder(const ShellServices& app, std::string_view owner) {
  VELMORA_ASSIGN(const std::optional<std::string> chosen, app.dialogs->pick_folder(owner));
  if (!chosen) return fail(kDialogCancelledMessage);
  // The system would take the folder up to a NUL: another one than shown.
  if (holds_nul(*chosen)) return fail(os_error(ENOENT).message + ": " + *chosen);
  return *chosen;
}

// True when the folder is the data directory or lies below it, both resolved.
Result<bool> inside_library(const std::string& folder, const std::string& data_dir) {
  VELMORA_ASSIGN(const std::string chosen, canonical_path(folder));
  VELMORA_ASSIGN(const std::string library, canonical_path(data_dir));
  return is_same_or_inside(chosen, library);
}

}  // namespace

Result<std::string> backup_library(const ShellServices& app, AppState& state, std::string_view owner,
                                   std::optional<std::string>* open_error) {
  VELMORA_ASSIGN(const std::string chosen, pick_folder(app, owner));
  VELMORA_ASSIGN(const bool inside, inside_library(chosen, state.data_dir));
  if (inside) return fail(kBackupInsideLibraryMessage);

  const std::string folder = join_path(chosen, "velmora-backup-" + std::to_string(now_secs()));
  VELMORA_TRY(create_dir_all(folder));
  VELMORA_TRY(state.db->with([&](Database& db) -> Status {
    // Folds the log into the main file first; the snapshot is complete
    // either way, so a failed checkpoint changes nothing.
    (void)db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return vacuum_into(db, join_path(folder, "db.sqlite"));
  }));
  VELMORA_TRY(copy_dir_recursive(join_path(state.data_dir, "data"), join_path(folder, "data")));
  VELMORA_TRY(complete_backup(folder, state.data_dir));
  if (auto opened = open_in_file_manager(app, folder); !opened && open_error) *open_error = opened.error().message;
  return folder;
}

Result<std::string> check_restore_source(const std::string& folder, const AppState& state) {
  if (!is_valid_backup(folder)) return fail(kNotABackupMessage);
  // Applying a backup that lies inside the library would swap it away with
  // the old data folder and delete it.
  VELMORA_ASSIGN(const bool inside, inside_library(folder, state.data_dir));
  if (inside) return fail(kRestoreInsideLibraryMessage);
  // Everything the next start would check is checked now, while the user
  // can still be told why the folder cannot be restored.
  VELMORA_TRY(verify_backup_staged(folder, join_path(state.data_dir, kRestoreIncomingDb)));
  return canonical_path(folder);
}

Result<std::string> choose_restore_source(const ShellServices& app, AppState& state, std::string_view owner) {
  VELMORA_ASSIGN(const std::string chosen, pick_folder(app, owner));
  return check_restore_source(chosen, state);
}

Status restore_library_from(const ShellServices& app, AppState& state, const std::string& folder) {
  if (holds_nul(folder)) return fail(os_error(ENOENT).message + ": " + folder);
  VELMORA_ASSIGN(const std::string checked, check_restore_source(folder, state));
  VELMORA_TRY(write_pending_restore(state.data_dir, checked));
  return app.process->restart();
}

Status restore_library(const ShellServices& app, AppState& state, std::string_view owner) {
  VELMORA_ASSIGN(const std::string chosen, pick_folder(app, owner));
  return restore_library_from(app, state, chosen);
}

void register_backup_commands(CommandTable& table) {
  table.add("backup_library", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    std::optional<std::string> open_error;
    VELMORA_ASSIGN(const std::string folder, backup_library(ctx.app, *ctx.state, ctx.window, &open_error));
    if (!open_error) return Json(folder);
    // Made, but not shown: the page says where it is and why it did not open.
    Json answer = Json::object();
    answer["folder"] = folder;
    answer["open_error"] = *open_error;
    return answer;
  });
  // {choose: true} only asks for the folder and checks it, answering its
  // path, so that the page can name it when it asks to go on; {folder}
  // restores that folder without a dialog; neither does both at once.
  table.add("restore_library", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(const bool choose, args.boolean_or("choose", false));
    if (choose) {
      VELMORA_ASSIGN(const std::string folder, choose_restore_source(ctx.app, *ctx.state, ctx.window));
      return Json(folder);
    }
    VELMORA_ASSIGN(const std::optional<std::string> folder, args.opt_text("folder"));
    VELMORA_TRY(folder ? restore_library_from(ctx.app, *ctx.state, *folder)
                       : restore_library(ctx.app, *ctx.state, ctx.window));
    return Json(nullptr);
  });
}

}  // namespace velmora

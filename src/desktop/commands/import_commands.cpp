#include "desktop/commands/import_commands.h"

#include <sys/stat.h>

#include "intake/import.h"
#include "intake/store_pipeline.h"
#include "library/paths.h"
#include "library/thumbnail_check.h"

namespace velmora {

namespace {

std::optional<mode_t> file_mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mode;
}

}  // namespace

Result<uint64_t> import_folder(const ShellServices& app, const AppState& state, const std::string& dir) {
  // A NUL would cut the path short for the system, and every path of the
  // walk below would keep it: the folder would be listed below itself again.
  const auto mode = holds_nul(dir) ? std::nullopt : file_mode(dir);
  if (!mode || !S_ISDIR(*mode)) return fail("フォルダが見つかりません: " + dir);
  std::vector<std::string> files;
  collect_import_files(dir, files, 0);
  return spawn_import(app, state, std::move(files));
}

std::vector<std::string> importable_paths(const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (const std::string& path : paths) {
    // Only regular files: reading a FIFO or a device named like an image
    // would stall the import thread for good.
    // A NUL names another file to the system than the one shown.
    if (holds_nul(path)) continue;
    const auto mode = file_mode(path);
    if (mode && S_ISREG(*mode) && is_importable_image(path)) kept.push_back(path);
  }
  return kept;
}

uint64_t import_paths(const ShellServices& app, const AppState& state, const std::vector<std::string>& paths) {
  return spawn_import(app, state, importable_paths(paths));
}

Result<std::vector<CaptureRow>> captures_missing_thumbnails(const AppState& state) {
  return live_captures_missing_thumbnails(*state.db, state.data_dir);
}

Result<uint64_t> generate_thumbnails(const AppState& state) {
  VELMORA_ASSIGN(std::vector<CaptureRow> missing, captures_missing_thumbnails(state));
  const uint64_t count = missing.size();
  spawn_backfill_thumbnails(std::move(missing), state.data_dir);
  return count;
}

void register_import_commands(CommandTable& table) {
  table.add("import_folder", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string dir, args.text("dir"));
    VELMORA_ASSIGN(uint64_t count, import_folder(ctx.app, *ctx.state, dir));
    return Json(count);
  });
  table.add("import_paths", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::vector<std::string> paths, args.texts("paths"));
    return Json(import_paths(ctx.app, *ctx.state, paths));
  });
  table.add("generate_thumbnails", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(uint64_t count, generate_thumbnails(*ctx.state));
    return Json(count);
  });
}

}  // namespace velmora

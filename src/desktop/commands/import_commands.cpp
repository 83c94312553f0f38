#include "desktop/commands/import_commands.h"

#include <malloc.h>
#include <sys/stat.h>

#include <thread>

#include "desktop/texts.h"
#include "intake/import.h"
#include "intake/store_pipeline.h"
#include "library/data_dir.h"
#include "library/paths.h"
#include "library/thumbnail_check.h"
#include "platform/thread_priority.h"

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
  if (!mode || !S_ISDIR(*mode)) return fail(desktop::text::folder_not_found(dir));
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

void generate_thumbnails(const AppState& state, std::function<void(Result<uint64_t>)> answer) {
  std::thread([db = state.db, data_dir = state.data_dir, answer = std::move(answer)] {
    (void)lower_thread_priority();
    auto missing = live_captures_missing_thumbnails(*db, data_dir);
    // The check held the listing of every thumbnail folder; freed on this
    // thread, that memory would stay with the process without the trim.
    ::malloc_trim(0);
    if (!missing) {
      answer(std::unexpected(missing.error()));
      return;
    }
    answer(static_cast<uint64_t>(missing->size()));
    backfill_thumbnails(*missing, data_dir);
  }).detach();
}

void register_import_commands(CommandTable& table) {
  table.add("import_folder", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string dir, args.text("dir"));
    dir = expand_home(dir);
    VELMORA_ASSIGN(uint64_t count, import_folder(ctx.app, *ctx.state, dir));
    return Json(count);
  });
  table.add("import_paths", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::vector<std::string> paths, args.texts("paths"));
    return Json(import_paths(ctx.app, *ctx.state, paths));
  });
  table.add_late("generate_thumbnails", true, [](CommandContext& ctx, const CommandArgs&, AnswerFn answer) {
    generate_thumbnails(*ctx.state, [answer = std::move(answer)](Result<uint64_t> count) {
      if (!count) return answer(std::unexpected(count.error()));
      answer(Json(*count));
    });
  });
}

}  // namespace velmora

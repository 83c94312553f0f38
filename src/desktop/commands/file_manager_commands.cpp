#include "desktop/commands/file_manager_commands.h"

#include <optional>

#include "library/captures.h"
#include "library/file_store.h"
#include "library/paths.h"

namespace velmora {

std::string file_uri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri;
}

Status open_in_file_manager(const ShellServices& app, std::string_view folder) {
  return app.process->open(file_uri(folder));
}

Result<Json> open_data_dir(const ShellServices& app, const AppState& state) {
  VELMORA_TRY(open_in_file_manager(app, state.data_dir));
  return Json(nullptr);
}

Result<Json> reveal_capture(const ShellServices& app, const AppState& state, int64_t id) {
  VELMORA_ASSIGN(const std::optional<CaptureRow> row,
                 state.db->with([&](Database& db) { return find_by_id(db, state.data_dir, id); }));
  if (!row) return fail("capture not found: " + std::to_string(id));
  // The row may come from a restored backup or another program: its path
  // must not lead the file manager outside the library.
  VELMORA_ASSIGN(const std::string path, resolve_stored_file(state.data_dir, row->rel_path));
  // A desktop without a file manager is common (a bare window manager): the
  // user is told the file could not be shown rather than seeing nothing.
  VELMORA_TRY(app.process->reveal(path));
  return Json(nullptr);
}

void register_file_manager_commands(CommandTable& table) {
  table.add("open_data_dir", true,
            [](CommandContext& ctx, const CommandArgs&) { return open_data_dir(ctx.app, *ctx.state); });
  table.add("reveal_capture", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(const int64_t id, args.integer("id"));
    return reveal_capture(ctx.app, *ctx.state, id);
  });
}

}  // namespace velmora

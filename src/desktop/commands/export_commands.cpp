#include "desktop/commands/export_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "desktop/commands/file_manager_commands.h"
#include "desktop/export.h"
#include "intake/image_codec.h"
#include "library/captures.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

namespace {

enum class ExportFormat { kPng, kText, kPdf };

std::optional<ExportFormat> parse_format(const std::string& format) {
  if (format == "png") return ExportFormat::kPng;
  if (format == "text") return ExportFormat::kText;
  if (format == "pdf") return ExportFormat::kPdf;
  return std::nullopt;
}


}  // namespace

Result<std::string> export_captures(const ShellServices& app, const AppState& state,
                                    const std::vector<int64_t>& ids, const std::string& format) {
  const std::optional<ExportFormat> kind = parse_format(format);
  if (!kind) return fail(kUnsupportedFormatMessage);
  if (ids.empty()) return fail(kNothingToExportMessage);
  const std::string folder = join_path(join_path(state.data_dir, "exports"), std::to_string(now_secs()));
  VELMORA_TRY(create_dir_all(folder));

  size_t counted = 0;
  std::vector<RgbaImage> pages;  // the PDF export holds every image until the document is written
  for (const int64_t id : ids) {
    VELMORA_ASSIGN(const std::optional<CaptureRow> row,
                   state.db->with([&](Database& db) { return find_by_id(db, state.data_dir, id); }));
    if (!row) continue;
    const std::string base = export_base_name(row->window_title.value_or(""));
    const std::string stem = join_path(folder, base + "_" + std::to_string(id));
    switch (*kind) {
      case ExportFormat::kPng: {
        VELMORA_ASSIGN(const std::string path, resolve_stored_file(state.data_dir, row->rel_path));
        VELMORA_ASSIGN(const RgbaImage image, decode_image_file(path));
        VELMORA_TRY(write_png_file(image, stem + ".png"));
        ++counted;
        break;
      }
      case ExportFormat::kText: {
        VELMORA_ASSIGN(const std::string text,
                       state.db->with([&](Database& db) { return capture_ocr_text(db, id); }));
        VELMORA_TRY(write_file_replacing(stem + ".txt", text));
        ++counted;
        break;
      }
      case ExportFormat::kPdf: {
        VELMORA_ASSIGN(const std::string path, resolve_stored_file(state.data_dir, row->rel_path));
        VELMORA_ASSIGN(RgbaImage image, decode_image_file(path));
        if (image.width == 0 || image.height == 0) break;
        pages.push_back(std::move(image));
        ++counted;
        break;
      }
    }
  }
  if (counted == 0) return fail(kNothingExportedMessage);
  if (*kind == ExportFormat::kPdf) VELMORA_TRY(export_pdf(pages, join_path(folder, kPdfExportFileName)));
  (void)open_in_file_manager(app, folder);
  return folder;
}

void register_export_commands(CommandTable& table) {
  table.add("export_captures", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(const std::vector<int64_t> ids, args.integers("ids"));
    VELMORA_ASSIGN(const std::string format, args.text("format"));
    VELMORA_ASSIGN(const std::string folder, export_captures(ctx.app, *ctx.state, ids, format));
    return Json(folder);
  });
}

}  // namespace velmora

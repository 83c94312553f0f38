/*
 * Exports chosen captures into a new folder named after the current second, below the data
 * directory's exports folder. export_captures checks the format and ids, then makes the folder.
 * stage_export writes each file under a temporary name through ExportFiles, which then commits all
 * names or, on failure, discards them; after a commit the folder is handed to the file manager.
 * The command answers the folder path, or an object holding the path and the opening error when
 * the folder was written but not shown.
 */
#include "desktop/commands/export_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "desktop/commands/file_manager_commands.h"
#include "desktop/export.h"
#include "intake/image_decode.h"
#include "library/captures.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

namespace {

enum class ExportFormat { kPng, kText, kPdf };

// The match is exact and case-sensitive: "PNG" or "Text" give nullopt, which export_captures turns
// into kUnsupportedFormatMessage.
std::optional<ExportFormat> parse_format(const std::string& format) {
  if (format == "png") return ExportFormat::kPng;
  if (format == "text") return ExportFormat::kText;
  if (format == "pdf") return ExportFormat::kPdf;
  return std::nullopt;
}

// Writes every file of the export under its temporary name and answers
// how many captures were counted.
Result<size_t> stage_export(const AppState& state, const std::vector<int64_t>& ids, ExportFormat kind,
                            ExportFiles& files) {
  size_t counted = 0;
  bool any_text = false;
  std::vector<RgbaImage> pages;  // the PDF export holds every image until the document is written
  for (const int64_t id : ids) {
    VELMORA_ASSIGN(const std::optional<CaptureRow> row,
                   state.db->with([&](Database& db) { return find_by_id(db, state.data_dir, id); }));
    // An id without a capture is skipped and not counted: ids {5, 99} with no capture 99 count 1.
    if (!row) continue;
    // The id suffix keeps two captures with the same title apart.
    const std::string stem = export_base_name(row->window_title.value_or("")) + "_" + std::to_string(id);
    switch (kind) {
      case ExportFormat::kPng: {
        VELMORA_ASSIGN(const std::string path, resolve_stored_file(state.data_dir, row->rel_path));
        VELMORA_ASSIGN(const RgbaImage image, decode_image_file(path));
        VELMORA_TRY(write_png_file(image, files.stage(stem + ".png")));
        ++counted;
        break;
      }
      case ExportFormat::kText: {
        VELMORA_ASSIGN(const std::string text, state.db->with([&](Database& db) { return capture_ocr_text(db, id); }));
        VELMORA_TRY(write_file_replacing(files.stage(stem + ".txt"), text));
        // any_text only records whether some capture had text; the empty files of the others are
        // still staged.
        any_text = any_text || !text.empty();
        ++counted;
        break;
      }
      case ExportFormat::kPdf: {
        VELMORA_ASSIGN(const std::string path, resolve_stored_file(state.data_dir, row->rel_path));
        VELMORA_ASSIGN(RgbaImage image, decode_image_file(path));
        // A zero-sized image is left out of the PDF and not counted.
        if (image.width == 0 || image.height == 0) break;
        pages.push_back(std::move(image));
        ++counted;
        break;
      }
    }
  }
  // Checked after the loop: three captures without text stage three empty files, and the whole
  // export is refused; export_captures then discards them.
  if (kind == ExportFormat::kText && counted > 0 && !any_text) return fail(kNoOcrTextToExportMessage);
  // The PDF is written once, from every kept page in id order, and only when at least one page was
  // kept.
  if (kind == ExportFormat::kPdf && counted > 0) VELMORA_TRY(export_pdf(pages, files.stage(kPdfExportFileName)));
  return counted;
}

}  // namespace

Result<std::string> export_captures(const ShellServices& app, const AppState& state, const std::vector<int64_t>& ids,
                                    const std::string& format, std::optional<std::string>* open_error) {
  const std::optional<ExportFormat> kind = parse_format(format);
  if (!kind) return fail(kUnsupportedFormatMessage);
  if (ids.empty()) return fail(kNothingToExportMessage);
  const std::string folder = join_path(join_path(state.data_dir, "exports"), std::to_string(now_secs()));
  struct stat st {};
  // A failing lstat means the folder did not exist yet; only then may a failed export remove it.
  const bool made_folder = ::lstat(folder.c_str(), &st) != 0;
  VELMORA_TRY(create_dir_all(folder));

  ExportFiles files(folder);
  const Result<size_t> counted = stage_export(state, ids, *kind, files);
  // With nothing counted, nothing was staged, so there is nothing to discard.
  if (counted && *counted == 0) return fail(kNothingExportedMessage);
  // A staging error is carried into done, so staging and commit failures share the cleanup below.
  const Status done = counted ? files.commit() : Status(fail(counted.error()));
  if (!done) {
    // Nothing of a failed export stays: its files, and the folder when this
    // export made it (another export of the same second keeps it).
    files.discard();
    if (made_folder) (void)::rmdir(folder.c_str());
    return fail(done.error());
  }
  // A failure to open does not fail the export: it only fills open_error when the caller passed
  // one.
  if (auto opened = open_in_file_manager(app, folder); !opened && open_error) *open_error = opened.error().message;
  return folder;
}

void register_export_commands(CommandTable& table) {
  table.add("export_captures", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(const std::vector<int64_t> ids, args.integers("ids"));
    VELMORA_ASSIGN(const std::string format, args.text("format"));
    std::optional<std::string> open_error;
    VELMORA_ASSIGN(const std::string folder, export_captures(ctx.app, *ctx.state, ids, format, &open_error));
    // The usual answer is the bare path; the object form appears only with an opening error.
    if (!open_error) return Json(folder);
    // Written, but not shown: the page says where it is and why it did not open.
    Json answer = Json::object();
    answer["folder"] = folder;
    answer["open_error"] = *open_error;
    return answer;
  });
}

}  // namespace velmora

/*
 * Moves images and text between the library and the system clipboard. Copying a capture looks it
 * up under the database lock, resolves its stored path inside the data folder, decodes the file
 * and hands the pixels to copy_image_to_clipboard; copy_png does the same with image bytes sent by
 * the page. Importing reads the clipboard's RGBA image, checks its size against its bytes, encodes
 * it as WebP, stores it as a new capture from "clipboard" and finishes it like any other capture.
 */
#include "desktop/commands/clipboard_commands.h"

#include <string>
#include <string_view>

#include "desktop/texts.h"
#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

Status copy_capture(const ShellServices& app, AppState& state, int64_t id) {
  VELMORA_ASSIGN(auto found, state.db->with([&](Database& db) { return find_by_id(db, state.data_dir, id); }));
  // A missing row is not a database error: the lookup succeeds with nothing, and the refusal names
  // the id.
  if (!found) return fail("capture not found: " + std::to_string(id));
  // The row may come from a restored backup or another program: its path
  // must not lead the read outside the data folder.
  VELMORA_ASSIGN(const std::string path, resolve_stored_file(state.data_dir, found->rel_path));
  VELMORA_ASSIGN(RgbaImage image, decode_image_file(path));
  return copy_image_to_clipboard(app, image);
}

Status copy_ocr_text(const ShellServices& app, AppState& state, int64_t id) {
  VELMORA_ASSIGN(std::string text, state.db->with([&](Database& db) { return capture_ocr_text(db, id); }));
  // Text of only whitespace counts as none, so the clipboard is left as it was.
  if (!has_non_whitespace(text)) return fail(desktop::text::kNoOcrText);
  return app.clipboard->write_text(text);
}

Status copy_png(const ShellServices& app, const std::vector<uint8_t>& png) {
  // A view over the vector's bytes, so decoding reads them in place.
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  VELMORA_ASSIGN(RgbaImage image, decode_image(bytes));
  return copy_image_to_clipboard(app, image);
}

Result<CaptureRow> import_clipboard(const ShellServices& app, AppState& state) {
  auto read = app.clipboard->read_image();
  if (!read) return fail(desktop::text::kNoClipboardImage);
  ClipboardImage& clip = *read;
  // The service promises a well-formed image; a size that does not fit the
  // bytes is refused like no image rather than read past the buffer.
  const uint64_t needed = static_cast<uint64_t>(clip.width) * clip.height;
  // The first test keeps needed * 4 from wrapping; e.g. 1920 × 1080 needs 2,073,600 pixels, so
  // 8,294,400 bytes, and a shorter buffer is refused.
  if (needed > UINT64_MAX / 4 || needed * 4 > clip.rgba.size()) return fail(desktop::text::kNoClipboardImage);
  RgbaImage image{clip.width, clip.height, std::move(clip.rgba)};
  // Passing the check means the buffer holds at least needed * 4 bytes, so this only drops
  // trailing bytes past the last pixel.
  image.pixels.resize(needed * 4);

  VELMORA_ASSIGN(EncodedImage encoded, encode_webp(image));
  NewCaptureValues values;
  values.created_at = [] { return now_secs(); };
  values.app_name = "clipboard";
  values.sidecar_required = true;
  VELMORA_ASSIGN(StoredCapture stored, store_image(state.library(), encoded, values));

  finish_stored_capture(app, state, stored, image);
  return std::move(stored.row);
}

void register_clipboard_commands(CommandTable& table) {
  table.add("copy_capture", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_TRY(copy_capture(c.app, *c.state, id));
    return Json(nullptr);
  });
  table.add("copy_ocr_text", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_TRY(copy_ocr_text(c.app, *c.state, id));
    return Json(nullptr);
  });
  // The only command here that uses no c.state, and the only one added with false.
  table.add("copy_png", false, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::vector<uint8_t> png, args.bytes("png"));
    VELMORA_TRY(copy_png(c.app, png));
    return Json(nullptr);
  });
  table.add("import_clipboard", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(CaptureRow row, import_clipboard(c.app, *c.state));
    return capture_row_json(row);
  });
}

}  // namespace velmora

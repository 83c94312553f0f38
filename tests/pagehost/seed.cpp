/*
 * Builds test captures for the page host from JSON descriptions, following the same path real
 * captures take. seed_captures makes a fixed picture per description, encodes it as WebP and
 * stores it with store_image. It then adds the thumbnail, recognised text or OCR state, and runs
 * favourite, tag and trash commands through the context's dispatcher. Last, it reads the row back,
 * so the answer shows the capture after all those steps.
 */
#include "pagehost/seed.h"

#include <chrono>

#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/captures.h"
#include "library/ocr_store.h"

namespace velmora::pagehost {

// Red follows x and green follows y, each scaled to 0–255, and blue follows (x + y) / 8. Each is
// XORed with one byte of the mixed seed, and alpha is always opaque. For width 320, x = 160 gives
// red 160 * 255 / 320 = 127 before the XOR. The width and height guards avoid dividing by zero.
RgbaImage seeded_picture(uint32_t width, uint32_t height, uint32_t seed) {
  RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  const uint32_t mix = seed * 2654435761u;
  uint8_t* p = image.pixels.data();
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x, p += 4) {
      // Soft bands of colour, different for every seed.
      p[0] = static_cast<uint8_t>((x * 255 / (width ? width : 1)) ^ (mix & 0xff));
      p[1] = static_cast<uint8_t>((y * 255 / (height ? height : 1)) ^ ((mix >> 8) & 0xff));
      p[2] = static_cast<uint8_t>(((x + y) / 8) ^ ((mix >> 16) & 0xff));
      p[3] = 255;
    }
  }
  // The seed itself in the first pixels, so two seeds never give one picture.
  for (int i = 0; i < 4 && static_cast<size_t>(i) * 4 + 2 < image.pixels.size(); ++i)
    image.pixels[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(seed >> (8 * i));
  return image;
}

PixelImage to_pixel_image(const RgbaImage& image) { return PixelImage{image.width, image.height, image.pixels}; }

// Builds a line holding a single word whose text and box equal the line's; missing keys give empty
// text and a zero box.
RecognizedLine recognized_line(const Json& line) {
  RecognizedLine out;
  out.text = line.value("text", "");
  RecognizedWord word;
  word.text = out.text;
  word.x = line.value("x", 0.0f);
  word.y = line.value("y", 0.0f);
  word.width = line.value("w", 0.0f);
  word.height = line.value("h", 0.0f);
  out.words.push_back(word);
  return out;
}

namespace {

// A missing key gives the fallback, an explicit null gives no value, and any other value is read
// as a string.
std::optional<std::string> optional_text(const Json& desc, const char* key, std::optional<std::string> fallback) {
  if (!desc.contains(key)) return fallback;
  if (desc[key].is_null()) return std::nullopt;
  return desc[key].get<std::string>();
}

}  // namespace

Result<Json> seed_captures(SeedContext& context, const Json& captures) {
  if (!captures.is_array()) return fail("captures must be an array");
  // Shared by every call in the process, so descriptions without a seed keep getting new values
  // across calls, starting at 1000.
  static uint32_t next_seed = 1000;
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const LibraryHandle library = context.state.library();
  Json rows = Json::array(), ids = Json::array();
  int64_t position = 0;
  for (const Json& desc : captures) {
    ++position;
    const uint32_t width = desc.value("width", 320u), height = desc.value("height", 240u);
    const uint32_t seed = desc.contains("seed") ? desc["seed"].get<uint32_t>() : next_seed++;
    const RgbaImage picture = seeded_picture(width, height, seed);
    VELMORA_ASSIGN(EncodedImage encoded, encode_webp(picture));
    // Positions count from 1, so by default the third capture is dated now minus 180 s and each
    // later one is older.
    const int64_t created_at = desc.value("created_at", now - 60 * position);
    NewCaptureValues values;
    values.created_at = [created_at] { return created_at; };
    values.app_name = optional_text(desc, "app_name", std::string("seed"));
    values.window_title = optional_text(desc, "window_title", "Capture " + std::to_string(position));
    VELMORA_ASSIGN(StoredCapture stored, store_image(library, encoded, values));
    const int64_t id = stored.row.id;
    if (desc.value("thumbnail", true)) VELMORA_TRY(make_thumbnail(context.state.data_dir, encoded.sha256, picture));

    // A "lines" list wins over "state". Other states, and an "ocr" value that is not an object,
    // leave the recognition state as store_image set it.
    if (desc.contains("ocr") && desc["ocr"].is_object()) {
      const Json& ocr = desc["ocr"];
      if (ocr.contains("lines")) {
        RecognizedText text;
        text.width = width;
        text.height = height;
        for (const Json& l : ocr["lines"])
          text.lines.push_back(TextLine{l.value("text", ""), 1.0f, l.value("x", 0.0), l.value("y", 0.0),
                                        l.value("w", 0.0), l.value("h", 0.0)});
        VELMORA_TRY(context.state.db->with([&](Database& db) { return store_ocr_result(db, id, text); }));
      } else if (ocr.value("state", 0) == 2) {
        const std::string error = ocr.value("error", "recognition failed");
        VELMORA_TRY(context.state.db->with([&](Database& db) { return mark_ocr_failed(db, id, error); }));
      } else if (ocr.value("state", 0) == 3) {
        VELMORA_TRY(context.state.db->with([&](Database& db) {
          return db.exec("UPDATE captures SET ocr_state = 3 WHERE id = " + std::to_string(id));
        }));
      }
    }
    // Runs one program command by name and keeps only whether it succeeded, dropping its JSON
    // answer.
    auto command = [&](const char* name, Json args) -> Status {
      VELMORA_ASSIGN(Json ignored, context.run(name, args));
      (void)ignored;
      return ok();
    };
    if (desc.value("favorite", false)) VELMORA_TRY(command("toggle_favorite", Json{{"id", id}, {"on", true}}));
    for (const Json& tag : desc.value("tags", Json::array()))
      VELMORA_TRY(command("add_tag", Json{{"id", id}, {"name", tag}}));
    // Trashing runs after the favourite and tag commands, so those act on the capture before it is
    // in the trash.
    if (desc.value("trashed", false)) VELMORA_TRY(command("delete_capture", Json{{"id", id}}));

    // The row is read back after the commands so the answer carries their effects; a missing row
    // ends the whole call with an error.
    VELMORA_ASSIGN(auto row,
                   context.state.db->with([&](Database& db) { return find_by_id(db, context.state.data_dir, id); }));
    if (!row) return fail("seeded capture vanished");
    rows.push_back(capture_row_json(*row));
    ids.push_back(id);
  }
  Json out = Json::object();
  out["rows"] = rows;
  out["ids"] = ids;
  return out;
}

}  // namespace velmora::pagehost

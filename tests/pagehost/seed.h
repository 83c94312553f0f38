// Seeding the page host's library through the program's own store path:
// generated pictures are encoded and stored like captures (image file,
// sidecar, row), get their thumbnails, recognised lines, favourite mark,
// tags and trash state through the same functions and commands the program
// uses, so the pages find rows, files and thumbnails as in real use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "intake/app_state.h"
#include "intake/image.h"
#include "library/json.h"
#include "library/result.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/text_recognition.h"

namespace velmora::pagehost {

struct SeedContext {
  AppState& state;
  const ShellServices& shell;
  // Runs one program command through the dispatcher.
  std::function<Result<Json>(const std::string&, const Json&)> run;
};

// A picture of the given size whose pixels depend on `seed` everywhere, so
// pictures of different seeds never share their content (or their hash).
RgbaImage seeded_picture(uint32_t width, uint32_t height, uint32_t seed);
PixelImage to_pixel_image(const RgbaImage& image);

// {"text", "x", "y", "w", "h"} (a box in pixels of the image) as one line.
RecognizedLine recognized_line(const Json& line);

// Stores each capture description, in order, and answers
// {"rows": [CaptureRow as the pages see it, ...], "ids": [...]}.
// A description (every key optional):
//   width, height (320 x 240), seed (a fresh one per capture),
//   app_name ("seed"; null for none), window_title ("Capture N"; null for none),
//   created_at (Unix seconds; default: now minus 60 s per position),
//   thumbnail (true; false leaves the thumbnail missing),
//   ocr: {"lines": [{text, x, y, w, h}...]} (stored as a recognition),
//        {"state": 2, "error": "..."} (failed) or {"state": 0} (pending, the default),
//   favorite (false), tags ([]), trashed (false).
Result<Json> seed_captures(SeedContext& context, const Json& captures);

}  // namespace velmora::pagehost

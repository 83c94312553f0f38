/*
 * Turns an image, or an image file, into recognized text lines. recognize_file resolves and
 * decodes the path, then hands the pixels to recognize_image; recognize_images does the same work
 * for a batch with a single engine. Each entry point checks the service's size limit first, then
 * asks for an engine for the given tags, falling back to the user's profile languages. text_of
 * then converts the engine's raw lines, dropping blank or wordless ones while keeping the
 * certainties aligned with the lines it keeps.
 */
#include "intake/text_recognition.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "intake/image_decode.h"
#include "library/text.h"

namespace velmora {
namespace {

// All the user's languages that have an engine read the image together, in
// one pass: screens mix them (English names, addresses and figures among
// Japanese text), and an engine of the first language alone misreads the
// others' letters and symbols.
std::unique_ptr<TextRecognizer> choose_engine(TextRecognitionService& service,
                                              const std::vector<std::string>& language_tags) {
  // The given tags are tried first as one multi-language engine; the profile-language engine is
  // asked only when that yields none, and it may also return null, which the callers turn into
  // kNoOcrLanguageMessage.
  if (auto engine = service.engine_for_languages(language_tags)) return engine;
  return service.engine_for_user_profile_languages();
}

// The engine's line with the box that encloses all its words; nullopt for a
// blank line or one without words. The right and bottom edges are summed in
// single precision, as the engine measures its words, and compared in
// double precision.
std::optional<TextLine> to_text_line(const RecognizedLine& raw) {
  std::string text = sanitize_utf8(raw.text);
  if (!has_non_whitespace(text)) return std::nullopt;

  // Starting at the opposite extremes lets the first word set all four edges; with no words they
  // are never replaced and the check below returns nullopt.
  double min_x = std::numeric_limits<double>::max();
  double min_y = std::numeric_limits<double>::max();
  double max_x = -std::numeric_limits<double>::max();
  double max_y = -std::numeric_limits<double>::max();
  for (const auto& word : raw.words) {
    min_x = std::min(min_x, static_cast<double>(word.x));
    min_y = std::min(min_y, static_cast<double>(word.y));
    max_x = std::max(max_x, static_cast<double>(word.x + word.width));
    max_y = std::max(max_y, static_cast<double>(word.y + word.height));
  }
  // True when raw.words was empty, because max_x then still holds the lowest double while min_x
  // holds the highest.
  if (max_x < min_x) return std::nullopt;

  TextLine line;
  line.text = std::move(text);
  // The confidence is fixed at 1.0; the engine's own certainty travels separately through the
  // certainties vector filled in text_of.
  line.confidence = 1.0f;
  line.x = min_x;
  line.y = min_y;
  // Example: words at x 10 width 30 and x 50 width 20 give min_x 10, max_x 70, so w is 60.
  line.w = max_x - min_x;
  line.h = max_y - min_y;
  return line;
}

}  // namespace

namespace {

// A side equal to the limit passes; example: limit 4096 and a 5000x100 image yield "image 5000x100
// exceeds OcrEngine limit 4096".
Status check_size(const RgbaImage& image, uint32_t limit) {
  if (image.width > limit || image.height > limit) {
    return fail("image " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " exceeds OcrEngine limit " + std::to_string(limit));
  }
  return {};
}

RgbaView view_of(const RgbaImage& image) {
  // The stride is four bytes per pixel times the width, and the view points into image.pixels, so
  // the image must outlive the engine call.
  return RgbaView{image.width, image.height, size_t{4} * image.width, image.pixels.data()};
}

RecognizedText text_of(const RgbaImage& image, const std::vector<RecognizedLine>& raw_lines,
                       std::vector<float>* certainties) {
  RecognizedText result;
  result.width = image.width;
  result.height = image.height;
  // Cleared first so the vector holds exactly one certainty per returned line even when the caller
  // reuses it.
  if (certainties != nullptr) certainties->clear();
  for (const auto& raw : raw_lines) {
    auto line = to_text_line(raw);
    if (!line) continue;
    result.lines.push_back(std::move(*line));
    // Pushed only for kept lines, so certainties[i] always matches result.lines[i].
    if (certainties != nullptr) certainties->push_back(raw.certainty);
  }
  return result;
}

}  // namespace

Result<RecognizedText> recognize_image(const RgbaImage& image, const std::vector<std::string>& language_tags,
                                       TextRecognitionService& service, std::vector<float>* certainties) {
  // The size check runs before an engine is chosen, so an oversized image fails without starting
  // one.
  VELMORA_TRY(check_size(image, service.max_image_dimension()));
  std::unique_ptr<TextRecognizer> engine = choose_engine(service, language_tags);
  if (engine == nullptr) return fail(std::string(kNoOcrLanguageMessage));
  VELMORA_ASSIGN(std::vector<RecognizedLine> raw_lines, engine->recognize(view_of(image)));
  return text_of(image, raw_lines, certainties);
}

Result<std::vector<RecognizedText>> recognize_images(const std::vector<const RgbaImage*>& images,
                                                     const std::vector<std::string>& language_tags,
                                                     TextRecognitionService& service,
                                                     std::vector<std::vector<float>>* certainties) {
  const uint32_t limit = service.max_image_dimension();
  // Every image is checked before any engine is made, so one oversized image fails the whole batch
  // with nothing recognized.
  for (const RgbaImage* image : images) VELMORA_TRY(check_size(*image, limit));
  std::unique_ptr<TextRecognizer> engine = choose_engine(service, language_tags);
  if (engine == nullptr) return fail(std::string(kNoOcrLanguageMessage));
  std::vector<RgbaView> views;
  for (const RgbaImage* image : images) views.push_back(view_of(*image));
  auto answers = engine->recognize_each(views);
  // Pre-sized so each image's slot can be filled by index; a failure at image i leaves the earlier
  // slots filled and the rest empty.
  if (certainties != nullptr) certainties->assign(images.size(), {});
  std::vector<RecognizedText> results;
  for (size_t i = 0; i < images.size(); ++i) {
    // The first failing image ends the call with its error, and the results of the images before
    // it are discarded.
    if (!answers[i]) return fail(answers[i].error());
    results.push_back(text_of(*images[i], *answers[i], certainties != nullptr ? &(*certainties)[i] : nullptr));
  }
  return results;
}

Result<RecognizedText> recognize_file(const std::string& path, const std::vector<std::string>& language_tags,
                                      TextRecognitionService& service, std::vector<float>* certainties) {
  std::error_code ec;
  // canonical fails for a missing or unreachable file, so the system's error returns before any
  // decoding; the resolved path, with links, "." and ".." removed, is what gets decoded.
  const std::filesystem::path canonical = std::filesystem::canonical(path, ec);
  if (ec) return fail(ec.message());

  VELMORA_ASSIGN(RgbaImage image, decode_image_file(canonical.string()));
  return recognize_image(image, language_tags, service, certainties);
}

}  // namespace velmora

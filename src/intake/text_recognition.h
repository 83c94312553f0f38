// Text recognition of one image file: the one place where the system asks
// the platform's recognition engines for the text of an image. Both the OCR
// worker of the desktop program and the synchronous recognition of
// velmora-mcp call it.
//
// Thread contract: safe for concurrent use. A call runs on the caller's
// thread and blocks it until the engine has answered; it takes no lock of
// the system, touches no database and keeps nothing between calls (the
// service may keep started engines for reuse, see text_recognition.h of the
// platform layer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "intake/image.h"
#include "library/ocr_store.h"  // TextLine, RecognizedText
#include "library/result.h"
#include "platform/text_recognition.h"

namespace velmora {

// The error when neither a given tag nor a profile language has an engine.
inline constexpr std::string_view kNoOcrLanguageMessage =
    "no OCR language pack installed (install the Tesseract language packages, e.g. tesseract-ocr-jpn and "
    "tesseract-ocr-eng)";

// Recognises the text of the image file at `path` (PNG, lossless WebP or any
// other format the image codec reads) with one engine that reads every
// language of `language_tags` (BCP-47, most preferred first) that the
// service has data for, in one pass, the first of them as its main
// language; tags that are malformed or have no data are skipped. When no
// tag has data (also for an empty list) the engine of the user's profile
// languages is used.
//
// Returns the lines in the engine's reading order, each with its text as the
// engine gave it (valid UTF-8, untrimmed, not normalised), confidence 1.0 and
// the smallest box holding all its words; lines whose text is blank and lines
// without words are left out. width and height are the decoded image's size.
//
// On failure returns, and no partial result:
// - the system's error text when the path cannot be resolved (missing file,
//   no access), before any engine is asked for;
// - the image codec's error when the file cannot be decoded;
// - "image {W}x{H} exceeds OcrEngine limit {MAX}" when a side is larger than
//   the service's max_image_dimension();
// - kNoOcrLanguageMessage when no engine can be had;
// - the engine's message when recognition fails.
//
// REQUIRES: `path` names the file absolutely ("." and ".." components and
// links are resolved; a relative path is taken from the working directory).
//
// With `certainties`, it is given the engine's certainty of each returned
// line (RecognizedLine::certainty), in the lines' order.
Result<RecognizedText> recognize_file(const std::string& path, const std::vector<std::string>& language_tags,
                                      TextRecognitionService& service, std::vector<float>* certainties = nullptr);

// As recognize_file, for an image already decoded (the caller has resolved
// and read the file itself): the same size check, engine choice and lines.
Result<RecognizedText> recognize_image(const RgbaImage& image, const std::vector<std::string>& language_tags,
                                       TextRecognitionService& service, std::vector<float>* certainties = nullptr);

// As recognize_image for each of several images, with one engine, which
// may read them at the same time; the results in the images' order, or the
// first failure. `certainties`, when given, gets each result's line
// certainties (see recognize_file).
Result<std::vector<RecognizedText>> recognize_images(const std::vector<const RgbaImage*>& images,
                                                     const std::vector<std::string>& language_tags,
                                                     TextRecognitionService& service,
                                                     std::vector<std::vector<float>>* certainties = nullptr);

}  // namespace velmora

// Text recognition service of the OS layer: engines chosen by language tag,
// the largest image an engine accepts, and the lines of words (each with its
// box) that an engine finds in a bitmap.
//
// The code above this layer talks to recognition only through these two
// interfaces, so tests replace the service by a fake and the real engine can
// change without touching the callers.
//
// Thread contract:
// - A TextRecognitionService is safe for concurrent use: any number of
//   threads may ask it for engines at the same time.
// - A TextRecognizer is accessed by one thread at a time. It is not shared
//   between threads while a call runs; it may be handed to another thread
//   between calls and destroyed on any thread.
// - Every call blocks the calling thread until it is done. The calling thread
//   needs no set-up of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"

namespace velmora {

// A bitmap handed to an engine: 8-bit RGBA (straight alpha), rows top to
// bottom, `stride` bytes from the start of one row to the next. The pixels
// are borrowed for the duration of one call and not kept.
struct RgbaView {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t stride = 0;
  const uint8_t* pixels = nullptr;
};

// One word as the engine reports it. The box is in pixels of the bitmap,
// origin at its top-left corner, in 32-bit floating point so that callers
// can form right and bottom edges exactly as the engine's own arithmetic
// would.
struct RecognizedWord {
  std::string text;  // UTF-8
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// One line of text in the engine's reading order. `text` is the engine's
// text of the whole line (UTF-8, words joined as the engine joins them, no
// line terminator); it is neither trimmed nor normalised.
struct RecognizedLine {
  std::string text;
  std::vector<RecognizedWord> words;
  // How sure the engine is of the line, 0 to 100 (0 when it does not say).
  // Only weighs one reading of a picture against another; never stored.
  float certainty = 0;
};

// An engine for one language, or for several read together, ready to
// recognise bitmaps.
class TextRecognizer {
 public:
  TextRecognizer() = default;
  TextRecognizer(const TextRecognizer&) = delete;
  TextRecognizer& operator=(const TextRecognizer&) = delete;
  virtual ~TextRecognizer() = default;

  // Recognises the text of `image` and returns its lines in reading order
  // (possibly none). On failure returns an error with the engine's message.
  // REQUIRES: image.pixels holds image.height rows of image.stride bytes,
  // stride >= 4 * width; width and height are at most the service's
  // max_image_dimension().
  virtual Result<std::vector<RecognizedLine>> recognize(const RgbaView& image) = 0;

  // Recognises each of the bitmaps, as recognize would, possibly at the same
  // time; the answers are in the bitmaps' order. REQUIRES: as recognize,
  // for each bitmap.
  virtual std::vector<Result<std::vector<RecognizedLine>>> recognize_each(const std::vector<RgbaView>& images) {
    std::vector<Result<std::vector<RecognizedLine>>> answers;
    for (const RgbaView& image : images) answers.push_back(recognize(image));
    return answers;
  }
};

class TextRecognitionService {
 public:
  TextRecognitionService() = default;
  TextRecognitionService(const TextRecognitionService&) = delete;
  TextRecognitionService& operator=(const TextRecognitionService&) = delete;
  virtual ~TextRecognitionService() = default;

  // The largest width and the largest height, in pixels, that the engines of
  // this service accept.
  virtual uint32_t max_image_dimension() = 0;

  // An engine for the language named by the BCP-47 tag (e.g. "ja-JP",
  // "en-US"). Returns nullptr when the tag is not a well-formed language tag,
  // when no recognition data for its language is installed, or when the
  // engine cannot be started; none of these is an error for the caller, who
  // tries its next language. A language installed or removed since an
  // earlier call is seen by the next call.
  virtual std::unique_ptr<TextRecognizer> engine_for_language(std::string_view bcp47_tag) = 0;

  // An engine that reads, in one pass, every language named by the tags
  // (BCP-47, most preferred first) whose recognition data is installed: the
  // first of them is its main language, the others are read where they fit
  // better (English words, addresses and symbols on a Japanese screen).
  // Tags that are not well formed or whose language has no data are passed
  // over; a language named twice counts once. Returns nullptr when no tag
  // has data (also for an empty list) or when the engine cannot be started;
  // neither is an error for the caller. A language installed or removed
  // since an earlier call is seen by the next call.
  virtual std::unique_ptr<TextRecognizer> engine_for_languages(const std::vector<std::string>& bcp47_tags) = 0;

  // An engine for the first of the user's profile languages (in the user's
  // order of preference) whose recognition data is installed. Returns nullptr
  // when there is none. The profile is read anew on every call.
  virtual std::unique_ptr<TextRecognizer> engine_for_user_profile_languages() = 0;
};

// The process-wide service backed by the system's recognition engine. It
// lives until the process ends and is safe for concurrent use.
TextRecognitionService& default_text_recognition_service();

}  // namespace velmora

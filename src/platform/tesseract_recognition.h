// The Linux text recognition service, backed by Tesseract 5 and the
// language data files ("<name>.traineddata") installed in one folder.
//
// Thread contract: the service is safe for concurrent use. Each engine it
// hands out is used by one thread at a time (see text_recognition.h).
//
// Started engines are kept for reuse per thread and per set of data files
// (in their order), because
// starting one costs far more than recognising a screen of text. Reuse never
// changes an answer: the tag is mapped and the data file looked up on every
// request, so a changed language list, a language installed meanwhile or a
// data file replaced or removed applies to the next request, and the engines
// keep no learned state between bitmaps.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_recognition.h"

namespace velmora {

// Tesseract accepts images up to 32767 pixels a side, but its time and
// memory grow with the area (it keeps several full-size copies of the page).
// 10000 bounds a single recognition to what a desktop machine handles in
// seconds, covers every monitor and the doubled copies of small captures
// (at most 8192 wide), and is the limit of Windows OCR, so an image moved
// between the two builds passes or fails the size check alike.
inline constexpr uint32_t kTesseractMaxImageDimension = 10000;

// Where Tesseract's language data lives when TESSDATA_PREFIX is not set.
inline constexpr const char* kSystemTessdataDir = "/usr/share/tesseract-ocr/5/tessdata";

// The folder of the data files for a service given none: TESSDATA_PREFIX
// when it is set and not empty, else kSystemTessdataDir.
std::string default_tessdata_dir();

// Looks up an environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// True for a language tag of BCP-47 shape: subtags of 1 to 8 ASCII letters
// or digits separated by single "-", the first one of 2 or 3 letters.
bool is_well_formed_language_tag(std::string_view tag);

// The name of the Tesseract data file (without ".traineddata") for a
// language tag: the primary subtag decides ("ja" -> "jpn", "en" -> "eng"),
// and for Chinese, Serbian, Uzbek and Azerbaijani the script or region
// chooses the writing system ("zh-TW" and "zh-Hant" -> "chi_tra", "zh-CN"
// and "zh" -> "chi_sim"). A three-letter primary subtag without an entry of
// its own names the data file directly ("fil" -> "fil"). Matching ignores
// case. Returns nullopt for a tag that is not well formed or whose language
// Tesseract has no data for.
std::optional<std::string> tessdata_language_for_tag(std::string_view tag);

// The language tag under which a data file's language is reported, the
// inverse of tessdata_language_for_tag: "jpn" -> "ja", "eng" -> "en",
// "chi_tra" -> "zh-Hant", "srp_latn" -> "sr-Latn", "fil" -> "fil". Returns
// nullopt for a name that no tag leads to ("osd", "equ", vertical or
// historical variants such as "jpn_vert"), so that every tag it gives names
// a language that engine_for_language looks up under exactly this file.
std::optional<std::string> language_tag_for_tessdata_language(std::string_view name);

// The tags of the languages whose data files ("<name>.traineddata", regular
// files or links to them) are in `tessdata_dir`, in the order of the file
// names, leaving out files that name no language. The folder is read on
// every call, so a language installed meanwhile is seen. A folder that
// cannot be read gives an empty list.
std::vector<std::string> installed_language_tags(const std::string& tessdata_dir);

// The language tag of a POSIX locale name: "ja_JP.UTF-8" -> "ja-JP",
// "sr_RS@latin" -> "sr-Latn-RS", "C" and "POSIX" (with or without a codeset)
// -> "en". Returns nullopt when the name does not give a well-formed tag.
std::optional<std::string> language_tag_for_locale(std::string_view locale);

// The user's profile languages as tags, most preferred first, without
// duplicates. The locale of messages is the first non-empty of LC_ALL,
// LC_MESSAGES and LANG. Unless that locale is C or POSIX (or unset), the
// colon-separated list in LANGUAGE comes first, as gettext reads it; the
// locale itself follows. A C, POSIX or unset locale counts as English, so
// the list is never empty.
std::vector<std::string> profile_language_tags(const EnvLookup& env);

// EnvLookup over the process environment.
std::optional<std::string> process_env(const char* name);

// A page is read in bands by helper threads beside the caller, each with an
// engine of its own (about 55 MB of memory with Japanese and English). A
// helper that has read nothing for this long frees its engines; the next
// page read in bands starts them again.
inline constexpr std::chrono::seconds kBandEnginesKeptFor{30};

class TesseractRecognitionService final : public TextRecognitionService {
 public:
  struct Options {
    // Folder of the "<name>.traineddata" files. Empty: TESSDATA_PREFIX when
    // it is set and not empty, else kSystemTessdataDir.
    std::string tessdata_dir;
    uint32_t max_image_dimension = kTesseractMaxImageDimension;
    // Source of the profile languages. Empty: the process environment.
    EnvLookup env;
  };

  TesseractRecognitionService();
  explicit TesseractRecognitionService(Options options);
  ~TesseractRecognitionService() override;

  uint32_t max_image_dimension() override;
  std::unique_ptr<TextRecognizer> engine_for_language(std::string_view bcp47_tag) override;
  // One Tesseract engine started with the data files joined by "+" in the
  // order of the tags ("jpn+eng"), as the command line's "-l jpn+eng".
  std::unique_ptr<TextRecognizer> engine_for_languages(const std::vector<std::string>& bcp47_tags) override;
  std::unique_ptr<TextRecognizer> engine_for_user_profile_languages() override;

 private:
  std::string tessdata_dir_;
  uint32_t max_image_dimension_;
  EnvLookup env_;
};

}  // namespace velmora

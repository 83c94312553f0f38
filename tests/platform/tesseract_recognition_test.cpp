/*
 * Exercises the Tesseract-backed recognition layer end to end, on real model files and fixture
 * images. Fixtures are read through leptonica into tightly packed RGBA, repacked with padded
 * strides when stride handling is under test, and looked up through fake environments for locale
 * tests. DataFolder copies chosen system models into a temporary folder, so tests can install,
 * remove or overwrite them under a running service. Pure mapping tests cover tag syntax, tag to
 * data file, and locale variables to profile tags. Service tests check which engines are handed
 * out and when folder changes apply. Recognition tests check text, word boxes, order, bands,
 * transparency, reuse, batches and threads.
 */
#include "platform/tesseract_recognition.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = VELMORA_FIXTURES_DIR;

// Test images are read with leptonica (Tesseract's own image library), so
// these tests need nothing above the platform layer.
struct Pixels {
  // A zero width marks a fixture that failed to load, which the tests catch with ASSERT_GT before
  // using the pixels.
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows without padding
};

Pixels load_fixture(const std::string& name) {
  Pixels out;
  // On a read failure an empty Pixels is returned, so a missing fixture fails the caller's size
  // check instead of crashing here.
  PIX* read = pixRead((kFixtures + "/" + name).c_str());
  if (read == nullptr) return out;
  // pixConvertTo32 gives 32-bit pixels with red in the top byte, then green, then blue. The low
  // byte is dropped below and alpha is forced to 255, so the output is opaque RGBA.
  PIX* pix = pixConvertTo32(read);
  pixDestroy(&read);
  out.width = pixGetWidth(pix);
  out.height = pixGetHeight(pix);
  // size_t{4} comes first so that 4 * width * height is computed in size_t rather than overflowing
  // uint32_t on large images.
  out.rgba.resize(size_t{4} * out.width * out.height);
  for (uint32_t y = 0; y < out.height; ++y) {
    // Leptonica rows are pixGetWpl 32-bit words apart, which can be more than the width, so each
    // row's start is found separately instead of indexing the data as one array.
    const l_uint32* row = pixGetData(pix) + y * pixGetWpl(pix);
    for (uint32_t x = 0; x < out.width; ++x) {
      uint8_t* p = &out.rgba[(size_t{y} * out.width + x) * 4];
      p[0] = (row[x] >> 24) & 0xff;
      p[1] = (row[x] >> 16) & 0xff;
      p[2] = (row[x] >> 8) & 0xff;
      p[3] = 255;
    }
  }
  pixDestroy(&pix);
  return out;
}

// The pixels in rows padded to a wider stride, so that an engine reading
// rows as width * 4 apart sees garbage.
struct PaddedView {
  std::vector<uint8_t> bytes;
  RgbaView view;
};

// Each packed row is copied to the start of a stride-wide row, and the extra bytes keep the 0x7f
// filler. For example, width 100 with 12 extra bytes gives a stride of 412. The view points into
// out.bytes, and a moved vector keeps its buffer, so the returned view stays valid while that
// PaddedView lives; a copied PaddedView would still point at the original's bytes.
PaddedView padded(const Pixels& p, size_t extra_bytes_per_row) {
  PaddedView out;
  const size_t stride = size_t{4} * p.width + extra_bytes_per_row;
  out.bytes.assign(stride * p.height, 0x7f);
  for (uint32_t y = 0; y < p.height; ++y) {
    std::copy_n(&p.rgba[size_t{4} * p.width * y], size_t{4} * p.width, &out.bytes[stride * y]);
  }
  out.view = RgbaView{p.width, p.height, stride, out.bytes.data()};
  return out;
}

// The view borrows p.rgba, so the Pixels must outlive every recognize call made with it.
RgbaView view_of(const Pixels& p) { return RgbaView{p.width, p.height, size_t{4} * p.width, p.rgba.data()}; }

std::vector<std::string> texts(const std::vector<RecognizedLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

// Removes every space, so that checks of Japanese text do not depend on where the engine put
// spaces.
std::string without_spaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

// The lambda owns its moved-in copy of the map, so the lookup stays usable after the argument is
// gone. Any name not in the map reads as unset.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// A data folder of its own holding copies of some installed languages.
class DataFolder {
 public:
  // Each model is copied from kSystemTessdataDir, so these tests need the system models installed.
  // fs::copy_file throws if the target already exists, so a language can be installed only once
  // per folder.
  explicit DataFolder(std::vector<std::string> languages) {
    for (const auto& l : languages) install(l);
  }
  void install(const std::string& language) {
    fs::copy_file(std::string(kSystemTessdataDir) + "/" + language + ".traineddata", file(language));
  }
  std::string file(const std::string& language) const { return dir_.file(language + ".traineddata"); }
  const std::string& path() const { return dir_.path(); }

 private:
  testing::TempDir dir_;
};

// Only the shape is checked: two or three letters first, then hyphen-separated subtags. The
// content is not checked, so xx-INVALID passes. Underscores, spaces, dots, slashes, empty subtags,
// non-ASCII letters, a four-letter first part and a nine-letter subtag fail.
TEST(LanguageTag, WellFormedShape) {
  struct Case {
    const char* tag;
    bool ok;
  } cases[] = {
      {"en", true},      {"ja-JP", true},         {"zh-Hant-TW", true}, {"EN-us", true}, {"fil", true},
      {"es-419", true},  {"xx-INVALID", true},    {"de-DE-1996", true}, {"", false},     {"e", false},
      {"engl", false},   {"12", false},           {"en_US", false},     {"en-", false},  {"-en", false},
      {"en--US", false}, {"en-abcdefghi", false}, {"ja JP", false},     {"日本", false}, {"en-US.UTF-8", false},
      {"../eng", false}, {"eng/x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_well_formed_language_tag(c.tag), c.ok) << '"' << c.tag << '"';
}

// When no script is given, the region picks the Chinese model (TW and HK give traditional, CN and
// SG simplified). An explicit script wins over the region, as zh-Hant-CN and zh-Hans-TW show. iw
// and nb map like he and no, and anything after the x singleton is ignored.
TEST(LanguageTag, MapsToTesseractDataFile) {
  struct Case {
    const char* tag;
    std::optional<std::string> file;
  } cases[] = {
      {"ja-JP", "jpn"},
      {"ja", "jpn"},
      {"en-US", "eng"},
      {"EN-gb", "eng"},
      {"de-DE", "deu"},
      {"fr-CA", "fra"},
      {"es-419", "spa"},
      {"it-IT", "ita"},
      {"pt-BR", "por"},
      {"ru-RU", "rus"},
      {"ko-KR", "kor"},
      {"nb-NO", "nor"},
      {"he-IL", "heb"},
      {"iw", "heb"},
      {"zh", "chi_sim"},
      {"zh-CN", "chi_sim"},
      {"zh-Hans", "chi_sim"},
      {"zh-SG", "chi_sim"},
      {"zh-TW", "chi_tra"},
      {"zh-HK", "chi_tra"},
      {"zh-Hant", "chi_tra"},
      {"zh-Hant-CN", "chi_tra"},
      {"zh-Hans-TW", "chi_sim"},
      {"sr-RS", "srp"},
      {"sr-Latn-RS", "srp_latn"},
      {"uz-Cyrl", "uzb_cyrl"},
      {"ja-x-tw", "jpn"},  // private use after the singleton chooses nothing
      {"fil-PH", "fil"},
      {"ceb", "ceb"},         // three letters name the file directly
      {"osd", std::nullopt},  // the orientation data is not a language
      {"xx-INVALID", std::nullopt},
      {"qq", std::nullopt},
      {"en_US", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tessdata_language_for_tag(c.tag), c.file) << c.tag;
}

// The codeset after the dot is dropped, @latin becomes a Latn script subtag placed before the
// region, other modifiers such as @euro are dropped, and C, POSIX and C.UTF-8 count as English.
TEST(ProfileLanguages, LocaleNamesBecomeTags) {
  struct Case {
    const char* locale;
    std::optional<std::string> tag;
  } cases[] = {
      {"ja_JP.UTF-8", "ja-JP"},
      {"en_US", "en-US"},
      {"de", "de"},
      {"C", "en"},
      {"POSIX", "en"},
      {"C.UTF-8", "en"},
      {"sr_RS@latin", "sr-Latn-RS"},
      {"de_DE.UTF-8@euro", "de-DE"},
      {"pt_BR.utf8", "pt-BR"},
      {"", std::nullopt},
      {"garbage!", std::nullopt},
      {"x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(language_tag_for_locale(c.locale), c.tag) << '"' << c.locale << '"';
}

// The locale comes from LC_ALL, then LC_MESSAGES, then LANG, skipping empty values. LANGUAGE
// entries go before it only when that locale is set and is not C or POSIX. With no usable locale
// the list is just en.
TEST(ProfileLanguages, ReadFromTheEnvironmentLikeGettext) {
  using Tags = std::vector<std::string>;
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    Tags tags;
  } cases[] = {
      {"nothing set counts as English", {}, {"en"}},
      {"LANG alone", {{"LANG", "ja_JP.UTF-8"}}, {"ja-JP"}},
      {"LC_MESSAGES before LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr-FR"}},
      {"LC_ALL before both",
       {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "ko_KR.UTF-8"}},
       {"ko-KR"}},
      {"empty LC_ALL is passed over", {{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, {"ja-JP"}},
      {"LANGUAGE list first, then the locale", {{"LANGUAGE", "de:en"}, {"LANG", "ja_JP.UTF-8"}}, {"de", "en", "ja-JP"}},
      {"LANGUAGE entries are locale names", {{"LANGUAGE", "pt_BR:en_GB"}, {"LANG", "pt_BR.UTF-8"}}, {"pt-BR", "en-GB"}},
      {"LANGUAGE ignored under the C locale", {{"LANGUAGE", "de:en"}, {"LANG", "C"}}, {"en"}},
      {"LANGUAGE ignored under C.UTF-8", {{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, {"en"}},
      {"LANGUAGE ignored without a locale", {{"LANGUAGE", "de"}}, {"en"}},
      {"POSIX counts as English", {{"LANG", "POSIX"}}, {"en"}},
      {"empty and malformed entries skipped", {{"LANGUAGE", "::de:bad!:"}, {"LANG", "de_DE"}}, {"de", "de-DE"}},
      {"malformed locale leaves English", {{"LANG", "!!"}}, {"en"}},
  };
  for (const auto& c : cases) EXPECT_EQ(profile_language_tags(env_of(c.env)), c.tags) << c.name;
}

TEST(TesseractService, NoEngineForMalformedOrUninstalledLanguages) {
  DataFolder data({"eng"});
  TesseractRecognitionService service({.tessdata_dir = data.path()});
  // ja-JP and zh-TW are well formed but have no file in this folder. osd, "" and ../eng are
  // refused although eng.traineddata is present. The tag is matched case-insensitively, so EN
  // works.
  for (const char* tag : {"", "xx-INVALID", "en_US", "ja-JP", "zh-TW", "osd", "../eng"}) {
    EXPECT_EQ(service.engine_for_language(tag), nullptr) << tag;
  }
  EXPECT_NE(service.engine_for_language("en-US"), nullptr);
  EXPECT_NE(service.engine_for_language("EN"), nullptr);
}

TEST(TesseractService, DamagedDataFileGivesNoEngine) {
  DataFolder data({});
  // 1000 bytes of 'x' stand where the model should be; loading it must fail and yield nullptr for
  // the tag.
  testing::write_text_file(data.file("eng"), std::string(1000, 'x'));
  TesseractRecognitionService service({.tessdata_dir = data.path()});
  EXPECT_EQ(service.engine_for_language("en"), nullptr);
}

TEST(TesseractService, InstalledAndRemovedLanguagesApplyToTheNextRequest) {
  DataFolder data({"eng"});
  TesseractRecognitionService service({.tessdata_dir = data.path()});
  EXPECT_EQ(service.engine_for_language("ja-JP"), nullptr);
  // The folder is consulted on each request, not at construction, so a model copied in after the
  // service exists is used by the next call.
  data.install("jpn");
  EXPECT_NE(service.engine_for_language("ja-JP"), nullptr);

  // The English engine is kept for reuse once released; removing its data
  // must still take the language away.
  EXPECT_NE(service.engine_for_language("en-US"), nullptr);
  fs::remove(data.file("eng"));
  EXPECT_EQ(service.engine_for_language("en-US"), nullptr);
}

TEST(TesseractService, DataFileReplacedInPlaceIsNotServedByTheOldEngine) {
  // As a package upgrade does: same path, new contents. Here the English
  // file is overwritten with the Japanese model, which makes the switch
  // visible in what is recognised.
  DataFolder data({"eng"});
  TesseractRecognitionService service({.tessdata_dir = data.path()});
  const Pixels japanese = load_fixture("ocr_japanese_line.png");
  ASSERT_GT(japanese.width, 0u);
  // Runs whatever model the en tag currently loads on the Japanese fixture. The sentence appears
  // only once the file at the eng path holds the Japanese model, so a stale engine would show up
  // as a mismatch.
  auto english_text = [&] {
    auto engine = service.engine_for_language("en");
    if (engine == nullptr) return std::string("(no engine)");
    auto lines = engine->recognize(view_of(japanese));
    return lines && !lines->empty() ? without_spaces(lines->front().text) : std::string();
  };
  EXPECT_NE(english_text(), "日本語の文章を認識します");
  fs::copy_file(std::string(kSystemTessdataDir) + "/jpn.traineddata", data.file("eng"),
                fs::copy_options::overwrite_existing);
  EXPECT_EQ(english_text(), "日本語の文章を認識します");
}

TEST(TesseractService, ProfileLanguagesChooseTheFirstInstalledOne) {
  DataFolder data({"eng"});
  const Pixels english = load_fixture("ocr_english_lines.png");
  ASSERT_GT(english.width, 0u);

  // With only LANG=ja_JP and no jpn model there is no engine. Adding en through LANGUAGE lets the
  // service fall through to the first tag that is installed.
  TesseractRecognitionService japanese_only({.tessdata_dir = data.path(), .env = env_of({{"LANG", "ja_JP.UTF-8"}})});
  EXPECT_EQ(japanese_only.engine_for_user_profile_languages(), nullptr);

  TesseractRecognitionService with_english(
      {.tessdata_dir = data.path(), .env = env_of({{"LANGUAGE", "ja:en"}, {"LANG", "ja_JP.UTF-8"}})});
  auto engine = with_english.engine_for_user_profile_languages();
  ASSERT_NE(engine, nullptr);
  auto lines = engine->recognize(view_of(english));
  ASSERT_TRUE(lines) << lines.error().message;
  ASSERT_FALSE(lines->empty());
  EXPECT_EQ(lines->front().text, "Invoice 2024 total due");
}

TEST(TesseractService, ReportsItsLimit) {
  // A default service reports kTesseractMaxImageDimension, and the option overrides it.
  EXPECT_EQ(TesseractRecognitionService().max_image_dimension(), kTesseractMaxImageDimension);
  EXPECT_EQ(TesseractRecognitionService({.max_image_dimension = 640}).max_image_dimension(), 640u);
}

TEST(TesseractRecognition, EnglishLinesWithWordBoxes) {
  const Pixels image = load_fixture("ocr_english_lines.png");
  ASSERT_GT(image.width, 0u);
  auto engine = TesseractRecognitionService().engine_for_language("en-US");
  ASSERT_NE(engine, nullptr);
  // 12 filler bytes per row make an engine that ignores the stride read shifted, garbled rows.
  PaddedView input = padded(image, 12);
  auto lines = engine->recognize(input.view);
  ASSERT_TRUE(lines) << lines.error().message;

  ASSERT_EQ(texts(*lines),
            (std::vector<std::string>{"Invoice 2024 total due", "The quick brown fox jumps over 12 lazy dogs"}));
  for (const auto& line : *lines) {
    std::string joined;
    for (const auto& w : line.words) {
      joined += (joined.empty() ? "" : " ") + w.text;
      // Each word box lies inside the image, and the word texts joined by single spaces must equal
      // the line text.
      EXPECT_GE(w.x, 0);
      EXPECT_GE(w.y, 0);
      EXPECT_GT(w.width, 0);
      EXPECT_GT(w.height, 0);
      EXPECT_LE(w.x + w.width, image.width);
      EXPECT_LE(w.y + w.height, image.height);
    }
    EXPECT_EQ(joined, line.text);
  }
  // Reading order: the first line is above the second, words run left to right.
  const auto& first = (*lines)[0].words;
  const auto& second = (*lines)[1].words;
  // The +1 lets the bottom of the first line's box touch the top of the second's.
  EXPECT_LE(first.front().y + first.front().height, second.front().y + 1);
  for (size_t i = 1; i < second.size(); ++i) EXPECT_GT(second[i].x, second[i - 1].x);
}

// A page tall enough to be read in bands at once: every line is read once,
// top to bottom, with its boxes in the page's own pixels.
TEST(TesseractRecognition, TallPageReadInBandsKeepsEveryLineInOrder) {
  const Pixels sheet = load_fixture("ocr_english_lines.png");
  ASSERT_GT(sheet.width, 0u);
  // Twelve stacked copies make a page tall enough to be read in bands, and the 8-byte padding
  // checks stride handling again.
  constexpr uint32_t kCopies = 12;
  Pixels page;
  page.width = sheet.width;
  page.height = sheet.height * kCopies;
  for (uint32_t i = 0; i < kCopies; ++i) page.rgba.insert(page.rgba.end(), sheet.rgba.begin(), sheet.rgba.end());
  auto engine = TesseractRecognitionService().engine_for_language("en-US");
  ASSERT_NE(engine, nullptr);
  PaddedView input = padded(page, 8);
  auto lines = engine->recognize(input.view);
  ASSERT_TRUE(lines) << lines.error().message;

  std::vector<std::string> expected;
  for (uint32_t i = 0; i < kCopies; ++i) {
    expected.push_back("Invoice 2024 total due");
    expected.push_back("The quick brown fox jumps over 12 lazy dogs");
  }
  ASSERT_EQ(texts(*lines), expected);
  for (size_t i = 0; i < lines->size(); ++i) {
    const uint32_t copy = static_cast<uint32_t>(i / 2);
    for (const auto& w : (*lines)[i].words) {
      EXPECT_GE(w.y, copy * sheet.height) << "line " << i;
      EXPECT_LE(w.y + w.height, (copy + 1) * sheet.height) << "line " << i;
    }
  }
}

TEST(TesseractRecognition, JapaneseLine) {
  const Pixels image = load_fixture("ocr_japanese_line.png");
  ASSERT_GT(image.width, 0u);
  auto engine = TesseractRecognitionService().engine_for_language("ja-JP");
  ASSERT_NE(engine, nullptr);
  auto lines = engine->recognize(view_of(image));
  ASSERT_TRUE(lines) << lines.error().message;
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ(without_spaces(lines->front().text), "日本語の文章を認識します");
  EXPECT_FALSE(lines->front().words.empty());
}

TEST(TesseractRecognition, TransparentBackgroundIsReadAsOnWhite) {
  // Dark text drawn on a fully transparent black background: without
  // flattening, the engine sees black on black.
  Pixels image = load_fixture("ocr_english_lines.png");
  ASSERT_GT(image.width, 0u);
  // The red value becomes alpha and all colour is zeroed. A white pixel (255) turns fully
  // transparent and dark text turns opaque black, so only flattening onto white recovers the text.
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i + 3] = static_cast<uint8_t>(255 - image.rgba[i]);
    image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 0;
  }
  auto engine = TesseractRecognitionService().engine_for_language("en");
  ASSERT_NE(engine, nullptr);
  auto lines = engine->recognize(view_of(image));
  ASSERT_TRUE(lines) << lines.error().message;
  ASSERT_FALSE(lines->empty());
  EXPECT_EQ(lines->front().text, "Invoice 2024 total due");
}

TEST(TesseractRecognition, ReusedEnginesAnswerLikeFreshOnes) {
  const Pixels english = load_fixture("ocr_english_lines.png");
  const Pixels japanese = load_fixture("ocr_japanese_line.png");
  TesseractRecognitionService service;
  std::vector<std::string> first, again;
  // Two passes of en and then ja on one service; the second pass may get released engines back and
  // must give identical text. The 3 lines are 2 English and 1 Japanese.
  for (auto* out : {&first, &again}) {
    for (const char* tag : {"en", "ja"}) {
      auto engine = service.engine_for_language(tag);
      ASSERT_NE(engine, nullptr);
      auto lines = engine->recognize(view_of(tag[0] == 'e' ? english : japanese));
      ASSERT_TRUE(lines);
      for (const auto& l : *lines) out->push_back(l.text);
    }
  }
  EXPECT_EQ(first, again);
  ASSERT_EQ(first.size(), 3u);
}

TEST(TesseractRecognition, BitmapsReadAtOnceAnswerAsEachAlone) {
  const Pixels english = load_fixture("ocr_english_lines.png");
  const Pixels japanese = load_fixture("ocr_japanese_line.png");
  TesseractRecognitionService service;
  auto engine = service.engine_for_languages({"ja-JP", "en-US"});
  ASSERT_NE(engine, nullptr);
  auto texts = [](const Result<std::vector<RecognizedLine>>& lines) {
    std::vector<std::string> out;
    if (lines) {
      for (const auto& l : *lines) out.push_back(l.text);
    }
    return out;
  };
  const auto alone_english = texts(engine->recognize(view_of(english)));
  const auto alone_japanese = texts(engine->recognize(view_of(japanese)));
  ASSERT_EQ(alone_english.size(), 2u);
  ASSERT_EQ(alone_japanese.size(), 1u);

  // The empty bitmap must give an empty success, and the view wider than the limit must give an
  // error. Neither may disturb the other answers, which come back one per input, in input order.
  const Pixels empty{0, 0, {}};
  RgbaView too_wide = view_of(english);
  too_wide.width = kTesseractMaxImageDimension + 1;
  auto answers = engine->recognize_each({view_of(japanese), view_of(english), view_of(empty), too_wide});
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(texts(answers[0]), alone_japanese);
  EXPECT_EQ(texts(answers[1]), alone_english);
  ASSERT_TRUE(answers[2]);
  EXPECT_TRUE(answers[2]->empty());
  EXPECT_FALSE(answers[3]);
  // certainty is checked to lie in (50, 100] for every clearly printed English line.
  for (const auto& line : answers[1].value_or(std::vector<RecognizedLine>{})) {
    EXPECT_GT(line.certainty, 50.0f) << line.text;
    EXPECT_LE(line.certainty, 100.0f) << line.text;
  }
}

TEST(TesseractRecognition, EmptyBitmapHasNoLines) {
  auto engine = TesseractRecognitionService().engine_for_language("en");
  ASSERT_NE(engine, nullptr);
  // A default RgbaView has zero size, which counts as an image with no lines rather than an error.
  auto lines = engine->recognize(RgbaView{});
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->empty());
}

TEST(TesseractRecognition, ThreadsRecogniseAtTheSameTime) {
  const Pixels english = load_fixture("ocr_english_lines.png");
  // All four threads share the process-wide service and each takes its own engine. A thread that
  // gets no engine leaves an empty string, which fails the check below.
  TextRecognitionService& service = default_text_recognition_service();
  std::vector<std::string> first_lines(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < first_lines.size(); ++i) {
    threads.emplace_back([&, i] {
      auto engine = service.engine_for_language("en-US");
      if (engine == nullptr) return;
      auto lines = engine->recognize(view_of(english));
      if (lines && !lines->empty()) first_lines[i] = lines->front().text;
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& text : first_lines) EXPECT_EQ(text, "Invoice 2024 total due");
}

}  // namespace
}  // namespace velmora

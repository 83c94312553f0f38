// The installed recognition languages as language tags.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/tesseract_recognition.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;
using testing::write_text_file;

TEST(TesseractLanguageTags, DataFileNamesBecomeTags) {
  // The stem of a data file maps to a tag, with a script subtag where the file names a script.
  // osd, equ, stems ending in _vert or _old, wrong-case stems, two-letter stems and the empty stem
  // have no tag.
  struct Case {
    const char* file;
    std::optional<std::string> tag;
  } cases[] = {
      {"jpn", "ja"},
      {"eng", "en"},
      {"deu", "de"},
      {"chi_sim", "zh-Hans"},
      {"chi_tra", "zh-Hant"},
      {"srp", "sr-Cyrl"},
      {"srp_latn", "sr-Latn"},
      {"uzb_cyrl", "uz-Cyrl"},
      {"nor", "no"},
      {"heb", "he"},
      {"fil", "fil"},
      {"chr", "chr"},
      {"kmr", "ku"},
      {"osd", std::nullopt},
      {"equ", std::nullopt},
      {"jpn_vert", std::nullopt},
      {"ita_old", std::nullopt},
      {"Eng", std::nullopt},
      {"en", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(language_tag_for_tessdata_language(c.file), c.tag) << c.file;
}

TEST(TesseractLanguageTags, EveryTagLeadsBackToItsFile) {
  for (const char* file : {"afr", "ara",      "chi_sim", "chi_tra",  "eng", "jpn", "kor", "nor", "srp", "srp_latn",
                           "uzb", "uzb_cyrl", "aze",     "aze_cyrl", "heb", "ind", "yid", "fil", "enm", "frk"}) {
    // A round trip from stem to tag and back must give the same stem, so for these names the two
    // mappings are inverses.
    const auto tag = language_tag_for_tessdata_language(file);
    ASSERT_TRUE(tag) << file;
    EXPECT_EQ(tessdata_language_for_tag(*tag), file) << *tag;
  }
}

TEST(TesseractLanguageTags, InstalledLanguagesOfAFolder) {
  TempDir dir;
  // A missing folder and an empty folder both yield an empty list rather than an error.
  EXPECT_TRUE(installed_language_tags(dir.file("missing")).empty());
  EXPECT_TRUE(installed_language_tags(dir.path()).empty());

  for (const char* name : {"jpn.traineddata", "eng.traineddata", "osd.traineddata", "jpn_vert.traineddata",
                           "deu.traineddata.bak", "readme.txt", ".traineddata"}) {
    write_text_file(dir.file(name), "x");
  }
  ASSERT_EQ(::mkdir(dir.file("fra.traineddata").c_str(), 0755), 0);
  // Only regular files named stem.traineddata count, and links are followed: the fra directory and
  // the dangling spa link are skipped, while kor, which links to a real file, is listed. Stems
  // without a tag (osd, jpn_vert), other suffixes and a bare .traineddata are skipped too.
  ASSERT_EQ(::symlink(dir.file("gone").c_str(), dir.file("spa.traineddata").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("eng.traineddata").c_str(), dir.file("kor.traineddata").c_str()), 0);
  // The tags come back in sorted order whatever the directory order, and a trailing slash on the
  // folder changes nothing.
  EXPECT_EQ(installed_language_tags(dir.path()), (std::vector<std::string>{"en", "ja", "ko"}));
  EXPECT_EQ(installed_language_tags(dir.path() + "/"), (std::vector<std::string>{"en", "ja", "ko"}));
}

TEST(TesseractLanguageTags, DefaultFolderHonoursTessdataPrefix) {
  // The caller's TESSDATA_PREFIX is saved so that later tests in the process see it unchanged.
  const char* saved = std::getenv("TESSDATA_PREFIX");
  const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("TESSDATA_PREFIX", "/some/where", 1);
  EXPECT_EQ(default_tessdata_dir(), "/some/where");
  ::setenv("TESSDATA_PREFIX", "", 1);
  EXPECT_EQ(default_tessdata_dir(), kSystemTessdataDir);
  ::unsetenv("TESSDATA_PREFIX");
  EXPECT_EQ(default_tessdata_dir(), kSystemTessdataDir);
  if (restore) ::setenv("TESSDATA_PREFIX", restore->c_str(), 1);
}

}  // namespace
}  // namespace velmora

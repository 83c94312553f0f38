/*
 * Covers export from file naming to the opened folder. export_base_name turns a window title into
 * a safe, bounded base name. export_captures writes PNG files, text files or a single PDF into a
 * new numbered folder under exports, then asks the fake process to open that folder. Files are
 * staged through ExportFiles and named only on commit, so a refused or failed export leaves no
 * files and opens nothing. That holds for an unsupported format, no exportable capture, a missing
 * or outside image, and a write over the file size limit.
 */
#include "desktop/export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "command_harness.h"
#include "desktop/commands/export_commands.h"
#include "desktop/commands/file_manager_commands.h"
#include "intake/image_decode.h"
#include "library/paths.h"
#include "library/text.h"
#include "support/file_modes.h"
#include "support/stored_image.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::CommandHarness;
using testing::missing_key;
using testing::pattern_image;
using testing::read_text_file;
using testing::store_pattern;

// Concatenates piece n times; for n ≤ 0 the result is empty.
std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Names of the folder's direct entries. std::filesystem throws here if the folder does not exist.
std::set<std::string> file_names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The cases pin the order of steps: replace reserved and control characters, drop format
// characters, trim, cut to 80 characters, trim again, then cut to 200 bytes on a character
// boundary. The defaults give "capture" when nothing is left.
TEST(ExportBaseName, FromTheWindowTitle) {
  struct Case {
    const char* name;
    std::string title;
    std::string base;
  } cases[] = {
      {"reserved characters and outer spaces", "  a:b/c  ", "a_b_c"},
      {"all nine reserved characters", "\"*/:<>?\\|", "_________"},
      {"control characters, C1 included",
       "a\tb\x7f"
       "c\xc2\x85"
       "d",
       "a_b_c_d"},
      {"ideographic spaces trimmed", "\u3000請求書\u3000", "請求書"},
      {"only white space", " \t\u3000 ", "capture"},
      {"empty", "", "capture"},
      {"first 80 characters before anything else", repeat("x", 100), repeat("x", 80)},
      {"a space at the cut is trimmed", repeat("y", 79) + " tail", repeat("y", 79)},
      {"80 characters of three bytes stay whole", repeat("あ", 80).substr(0, 3 * 66), repeat("あ", 66)},
      {"cut to 200 bytes at a character boundary", "a" + repeat("😀", 79), "a" + repeat("😀", 49)},
      {"80 wide characters over 200 bytes", repeat("あ", 80), repeat("あ", 66)},
  };
  for (const auto& c : cases) {
    const std::string base = export_base_name(c.title);
    EXPECT_EQ(base, c.base) << c.name;
    // Every result, whatever its case, stays within the byte bound.
    EXPECT_LE(base.size(), kBaseNameMaxBytes) << c.name;
    // Sanitizing valid UTF-8 leaves it unchanged, so equality shows the byte cut never split a
    // character.
    EXPECT_EQ(sanitize_utf8(base), base) << c.name << ": not valid UTF-8";
  }
}

TEST(ExportBaseName, InvisibleFormatCharactersAreDropped) {
  struct Case {
    const char* name;
    std::string title;
    std::string base;
  } cases[] = {
      {"right-to-left override", "\u202Egnp.exe", "gnp.exe"},
      {"embeddings and pop", "\u202Aa\u202Bb\u202Cc\u202Dd", "abcd"},
      {"isolates", "a\u2066b\u2067c\u2068d\u2069e", "abcde"},
      {"marks", "\u200Fleft\u200E right\u061C", "left right"},
      {"zero width space and joiners", "zero\u200Bwidth\u2060here", "zerowidthhere"},
      {"byte order mark", "\uFEFFbom", "bom"},
      {"soft hyphen", "soft\u00ADhyphen", "softhyphen"},
      {"nothing but format characters", "\u202E\u2066\u200B\uFEFF", "capture"},
      {"white space they hid is trimmed", "\u200B  title  \u200B", "title"},
      {"they do not count towards the 80", repeat("\u200B", 100) + repeat("n", 80), repeat("n", 80)},
      {"letters of right-to-left scripts stay", "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627",
       "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627"},
      {"reserved characters still replaced", "\u202Ea:b", "a_b"},
  };
  // Format characters are removed before trimming and counting, so they neither shield spaces from
  // the trim nor use up the 80.
  for (const auto& c : cases) EXPECT_EQ(export_base_name(c.title), c.base) << c.name;
}

class ExportCommands : public ::testing::Test {
 protected:
  CommandHarness h{register_export_commands};
  // Exports land under this directory's exports folder.
  const std::string& data_dir = h.app.state.data_dir;

  // On a plain success the answer is the folder path as a JSON string. Anything else yields "", so
  // later path checks fail instead of throwing.
  std::string export_ok(const std::string& payload) {
    const Json answer = h.ok("export_captures", payload);
    EXPECT_TRUE(answer.is_string()) << answer;
    return answer.is_string() ? answer.get<std::string>() : "";
  }
};

// Format names are case-sensitive, so "PNG" is refused. Every refusal comes before the exports
// folder is created.
TEST_F(ExportCommands, RefusalsBeforeAnythingIsWritten) {
  struct Case {
    const char* payload;
    std::string error;
  } cases[] = {
      {R"({"ids":[1],"format":"PNG"})", "未対応の形式です"},
      {R"({"ids":[1],"format":"jpeg"})", "未対応の形式です"},
      {R"({"ids":[],"format":"png"})", "エクスポート対象がありません"},
      {R"({"format":"png"})", missing_key("export_captures", "ids")},
      {R"({"ids":[1]})", missing_key("export_captures", "format")},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error("export_captures", c.payload), c.error) << c.payload;
  EXPECT_FALSE(fs::exists(data_dir + "/exports"));
  EXPECT_TRUE(h.app.fake.process.opened().empty());
}

// An id with no capture gets past the refusals, so the numbered folder is made but stays empty;
// the answer is still an error.
TEST_F(ExportCommands, NoMatchingCaptureLeavesAnEmptyFolderAndOpensNothing) {
  for (const char* format : {"png", "text", "pdf"}) {
    EXPECT_EQ(h.error("export_captures", std::string(R"({"ids":[404],"format":")") + format + "\"}"),
              "エクスポートできる項目がありませんでした");
  }
  ASSERT_TRUE(fs::is_directory(data_dir + "/exports"));
  for (const auto& folder : fs::directory_iterator(data_dir + "/exports")) {
    // The export folder is named by digits only.
    EXPECT_THAT(folder.path().filename().string(), ::testing::MatchesRegex("[0-9]+"));
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
  EXPECT_TRUE(h.app.fake.process.opened().empty());
}

TEST_F(ExportCommands, PngFilesDecodeToTheStoredPixels) {
  const RgbaImage first = pattern_image(7, 5, 1);
  const RgbaImage second = pattern_image(4, 9, 2);
  // Both captures share a title, so only the id suffix keeps their file names apart.
  const CaptureRow a = store_pattern(h.app.state.library(), first, "same: title");
  const CaptureRow b = store_pattern(h.app.state.library(), second, "same: title");
  // Being in the trash does not exclude a capture from export.
  h.app.lib.trash(b.id, 100);  // a capture in the trash is exported too

  // The list includes 404, which is skipped, and a repeated a.id; a's single file shows duplicate
  // ids export once.
  const std::string folder = export_ok(R"({"ids":[)" + std::to_string(a.id) + ",404," + std::to_string(b.id) + "," +
                                       std::to_string(a.id) + R"(],"format":"png"})");
  EXPECT_THAT(folder, ::testing::MatchesRegex(data_dir + "/exports/[0-9]+"));
  // ":" became "_" while the inner space stays, and the capture id is appended.
  const std::string name_a = "same_ title_" + std::to_string(a.id) + ".png";
  const std::string name_b = "same_ title_" + std::to_string(b.id) + ".png";
  EXPECT_EQ(file_names(folder), (std::set<std::string>{name_a, name_b}));
  // Decoding compares pixels, so the PNG holds the stored image exactly.
  EXPECT_EQ(decode_image_file(folder + "/" + name_a).value(), first);
  EXPECT_EQ(decode_image_file(folder + "/" + name_b).value(), second);
  // The folder is opened once, as a file URI.
  EXPECT_EQ(h.app.fake.process.opened(), std::vector<std::string>{file_uri(folder)});
}

TEST_F(ExportCommands, TextFilesHoldTheRecognisedLines) {
  const CaptureRow done = store_pattern(h.app.state.library(), pattern_image(3, 3, 5), "  receipt ");
  const CaptureRow pending = store_pattern(h.app.state.library(), pattern_image(3, 3, 6));
  // The lines are joined with "\n" and have no trailing newline; the title "  receipt " is trimmed
  // to receipt.
  h.app.lib.set_ocr_lines(done.id, {"total 12,00 €", "merci"});

  const std::string folder =
      export_ok(R"({"ids":[)" + std::to_string(done.id) + "," + std::to_string(pending.id) + R"(],"format":"text"})");
  EXPECT_EQ(read_text_file(folder + "/receipt_" + std::to_string(done.id) + ".txt"), "total 12,00 €\nmerci");
  // A capture with no OCR result still gets a file, empty, named "capture" because it has no
  // title.
  const std::string empty = folder + "/capture_" + std::to_string(pending.id) + ".txt";
  ASSERT_TRUE(fs::exists(empty));
  EXPECT_EQ(fs::file_size(empty), 0u);
}

TEST_F(ExportCommands, ATextExportWithNoRecognisedTextAtAllIsRefusedAndLeavesNothing) {
  const CaptureRow pending = store_pattern(h.app.state.library(), pattern_image(3, 3, 7));
  const CaptureRow blank = store_pattern(h.app.state.library(), pattern_image(3, 3, 8));
  // Recognised but empty, which counts as no text, like the capture not yet recognised.
  h.app.lib.set_ocr_lines(blank.id, {});
  EXPECT_EQ(h.error("export_captures", R"({"ids":[)" + std::to_string(pending.id) + "," + std::to_string(blank.id) +
                                           R"(],"format":"text"})"),
            kNoOcrTextToExportMessage);
  // Any entry left under exports fails the test, so not even an empty folder may remain.
  for (const auto& folder : fs::directory_iterator(data_dir + "/exports")) ADD_FAILURE() << folder.path();
  EXPECT_TRUE(h.app.fake.process.opened().empty());
}

TEST_F(ExportCommands, AFolderThatCannotBeShownIsStillExportedAndSaysWhy) {
  const CaptureRow row = store_pattern(h.app.state.library(), pattern_image(3, 3, 9));
  // The fake refuses to open, so the answer becomes an object with folder and open_error instead
  // of the bare path string.
  h.app.fake.process.fail_open("no file manager is installed to open the folder");
  const Json answer = h.ok("export_captures", R"({"ids":[)" + std::to_string(row.id) + R"(],"format":"png"})");
  ASSERT_TRUE(answer.is_object()) << answer.dump();
  EXPECT_EQ(answer.at("open_error"), "no file manager is installed to open the folder");
  const std::string folder = answer.at("folder").get<std::string>();
  EXPECT_TRUE(fs::exists(folder + "/capture_" + std::to_string(row.id) + ".png"));
  // The open was still attempted, once, with the folder's URI.
  EXPECT_EQ(h.app.fake.process.opened(), std::vector<std::string>{file_uri(folder)});
}

// The page boxes of a PDF, in page order, as "W H" in points.
std::vector<std::string> media_boxes(const std::string& pdf) {
  // Matches only boxes with origin 0 0, capturing width and height as written.
  std::vector<std::string> boxes;
  const std::regex box(R"(/MediaBox\s*\[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator(); ++it)
    boxes.push_back((*it)[1].str() + " " + (*it)[2].str());
  return boxes;
}

TEST_F(ExportCommands, PdfHasOnePagePerImageAtNinetySixPixelsPerInch) {
  const CaptureRow wide = store_pattern(h.app.state.library(), pattern_image(1920, 1080, 7), "wide");
  const CaptureRow small = store_pattern(h.app.state.library(), pattern_image(40, 20, 8));
  const std::string folder = export_ok(R"({"ids":[)" + std::to_string(wide.id) + ",404," + std::to_string(small.id) +
                                       "," + std::to_string(wide.id) + R"(],"format":"pdf"})");
  EXPECT_EQ(file_names(folder), std::set<std::string>{"velmora_export.pdf"});
  const std::string pdf = read_text_file(folder + "/velmora_export.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // At 96 px per inch against 72 pt per inch each pixel is 0.75 pt: 1920×1080 gives 1440×810 and
  // 40×20 gives 30×15. Unlike PNG, the repeated id adds a third page, while 404 is skipped.
  EXPECT_EQ(media_boxes(pdf), (std::vector<std::string>{"1440 810", "30 15", "1440 810"}));
  EXPECT_THAT(pdf, ::testing::HasSubstr("/Title (velmora export)"));
  EXPECT_EQ(h.app.fake.process.opened(), std::vector<std::string>{file_uri(folder)});
}

TEST_F(ExportCommands, AnUnreadableImageEndsTheExportWithoutOpeningTheFolder) {
  const CaptureRow good = store_pattern(h.app.state.library(), pattern_image(3, 3, 9), "good");
  const CaptureRow lost = store_pattern(h.app.state.library(), pattern_image(3, 3, 10), "lost");
  // The second capture's stored file is deleted, so reading it fails after the first one has been
  // written.
  fs::remove(join_path(data_dir, lost.rel_path));
  for (const char* format : {"png", "pdf"}) {
    const std::string error =
        h.error("export_captures", R"({"ids":[)" + std::to_string(good.id) + "," + std::to_string(lost.id) +
                                       R"(],"format":")" + format + "\"}");
    // The operating system's ENOENT text is passed through unchanged.
    EXPECT_EQ(error, "No such file or directory (os error 2)") << format;
    // Not even the good capture's file stays.
    EXPECT_EQ(file_names(data_dir + "/exports"), std::set<std::string>{}) << format;
  }
  EXPECT_TRUE(h.app.fake.process.opened().empty());
}

TEST_F(ExportCommands, EveryFileAndFolderOfAnExportIsTheOwnersOnly) {
  // Under umask 022 new files would be readable by group and others, so owner-only modes must come
  // from the export itself.
  testing::ScopedUmask umask(022);
  const CaptureRow row = store_pattern(h.app.state.library(), pattern_image(5, 4, 12), "private");
  h.app.lib.set_ocr_lines(row.id, {"secret"});
  for (const char* format : {"png", "text", "pdf"})
    export_ok(R"({"ids":[)" + std::to_string(row.id) + R"(],"format":")" + format + "\"}");
  // not_private lists the paths whose modes are wider than the owner's; the list must be empty.
  EXPECT_EQ(testing::not_private(data_dir + "/exports"), std::vector<std::string>{});
}

// A limit on the size of the files this process writes stands for a full
// disk: a write past it fails (EFBIG) as one with no room left does.
class FileSizeLimit {
 public:
  // Saves the current limit and the SIGXFSZ disposition. Ignoring the signal makes an over-limit
  // write fail with EFBIG instead of ending the process. Only the soft limit is lowered.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores both the limit and the signal disposition, so later tests write normally.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  // The SIGXFSZ disposition saved at construction, which the destructor restores.
  sighandler_t previous_handler_;
};

// Pixels that no encoder can make much smaller.
RgbaImage noise_image(uint32_t width, uint32_t height) {
  RgbaImage image{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  uint32_t state = 12345;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // Each step multiplies and adds to the 32-bit state, and its top byte becomes the channel,
    // giving values with no runs for an encoder to shrink.
    state = state * 1103515245u + 12345u;
    // Every fourth byte is alpha and kept opaque.
    image.pixels[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(state >> 24);
  }
  return image;
}

TEST_F(ExportCommands, AnExportThatCannotBeWrittenWholeLeavesNothing) {
  // The first file fits; the second is larger than the limit.
  const CaptureRow small = store_pattern(h.app.state.library(), pattern_image(4, 4, 13), "small");
  // 120×80×4 = 38400 noise bytes, which cannot compress under the 8192-byte limit, while the 4×4
  // image fits.
  const CaptureRow large = store_pattern(h.app.state.library(), noise_image(120, 80), "large");
  h.app.lib.set_ocr_lines(small.id, {"short"});
  // 20000 characters exceed the limit for the text format, while "short" fits.
  h.app.lib.set_ocr_lines(large.id, {std::string(20000, 'w')});
  const std::string ids = std::to_string(small.id) + "," + std::to_string(large.id);
  for (const char* format : {"png", "text", "pdf"}) {
    std::string error;
    {
      // The limit is scoped so it is lifted before the checks below and the final export.
      FileSizeLimit limit(8192);
      error = h.error("export_captures", R"({"ids":[)" + ids + R"(],"format":")" + format + "\"}");
    }
    // EFBIG is error 27, and its text is passed through. The small file written first was removed
    // too.
    EXPECT_EQ(error, "File too large (os error 27)") << format;
    EXPECT_EQ(file_names(data_dir + "/exports"), std::set<std::string>{}) << format;
  }
  EXPECT_TRUE(h.app.fake.process.opened().empty());

  // Without the limit the same export succeeds.
  const std::string folder = export_ok(R"({"ids":[)" + ids + R"(],"format":"png"})");
  // Both files are written once the limit is gone, so the failures came only from the limit.
  EXPECT_EQ(file_names(folder).size(), 2u);
}

TEST(ExportFiles, OnlyCommittedFilesGetTheirNames) {
  testing::TempDir tmp;
  {
    ExportFiles files(tmp.path());
    // stage returns a temporary path to write to; the file is not yet under its final name.
    testing::write_text_file(files.stage("a.txt"), "a");
    testing::write_text_file(files.stage("b.txt"), "b");
    EXPECT_EQ(file_names(tmp.path()).size(), 2u);
    EXPECT_EQ(file_names(tmp.path()).count("a.txt"), 0u);  // not yet under its name
  }
  // Destroying ExportFiles without commit removes the staged files.
  EXPECT_EQ(file_names(tmp.path()), std::set<std::string>{});  // dropped uncommitted
  ExportFiles files(tmp.path());
  testing::write_text_file(files.stage("a.txt"), "first");
  // Staging the same name again replaces the earlier staging, so commit names the last one.
  testing::write_text_file(files.stage("a.txt"), "second");
  ASSERT_TRUE(files.commit());
  EXPECT_EQ(file_names(tmp.path()), std::set<std::string>{"a.txt"});
  EXPECT_EQ(read_text_file(tmp.file("a.txt")), "second");
}

TEST(ExportPdf, RefusesAnEmptyListAndReportsAnUnwritableFile) {
  testing::TempDir tmp;
  // An empty list is refused before any file is created.
  EXPECT_EQ(export_pdf({}, tmp.file("x.pdf")).error().message, "エクスポートできる項目がありませんでした");
  EXPECT_FALSE(fs::exists(tmp.file("x.pdf")));
  // A missing parent directory gives ENOENT for both the PDF and the PNG writer.
  EXPECT_EQ(export_pdf({pattern_image(2, 2, 1)}, tmp.file("missing/x.pdf")).error().message,
            "No such file or directory (os error 2)");
  EXPECT_EQ(write_png_file(pattern_image(2, 2, 1), tmp.file("missing/x.png")).error().message,
            "No such file or directory (os error 2)");
}

TEST_F(ExportCommands, AnImageLinkedOutsideTheLibraryIsNotRead) {
  testing::TempDir outside;
  const CaptureRow row = store_pattern(h.app.state.library(), pattern_image(3, 3, 11), "linked");
  const std::string stored = join_path(data_dir, row.rel_path);
  fs::copy_file(stored, outside.file("elsewhere.webp"));
  fs::remove(stored);
  // The stored path becomes a symlink to a copy outside the data directory; export must refuse to
  // read through it.
  fs::create_symlink(outside.file("elsewhere.webp"), stored);
  for (const char* format : {"png", "pdf"}) {
    EXPECT_EQ(h.error("export_captures", R"({"ids":[)" + std::to_string(row.id) + R"(],"format":")" + format + "\"}"),
              "stored file lies outside the library: " + row.rel_path)
        << format;
  }
  EXPECT_TRUE(h.app.fake.process.opened().empty());
}

}  // namespace
}  // namespace velmora

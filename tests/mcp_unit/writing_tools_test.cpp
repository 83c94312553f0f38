/*
 * Drives the MCP server's writing tools (capture_fullscreen, delete_capture, import_folder,
 * reocr_capture, reocr_failed, reindex_from_disk) by name through the ToolTest fixture, and checks
 * both the answer and what was written. An answer starting with "=" carries the JSON result and
 * one starting with "!" carries an error message, so the tests compare whole strings. After each
 * call the tests read back the captures and ocr_lines tables, sidecar files, stored images and
 * captured stderr. Failures are injected by scripting the fake screen and recognition service, or
 * by pointing ctx_ at another fake for the rest of a test.
 */
#include "mcp/writing_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "intake/image_encode.h"
#include "library/sidecar.h"
#include "library/text.h"
#include "mcp/clock.h"
#include "tool_fixture.h"

namespace velmora::mcp::testing {
namespace {

namespace fs = std::filesystem;

// Adds helpers for making folders under in/, writing small PNG files and calling import_folder, on
// top of the shared tool fixture.
class WritingToolsTest : public ToolTest {
 protected:
  // Gives every test one 64x48 monitor and a front window with a known title whose process has a
  // known executable path; the capture test expects the row's app_name to be that executable's
  // base name and its window_title to be the title.
  WritingToolsTest() {
    screen_.set_monitors({MonitorInfo{0, 0, 64, 48, false}});
    window_inspector_.add_window(7, velmora::testing::FakeInspectedWindow{std::string("Quarterly report"), 99});
    window_inspector_.set_executable(99, std::string("/usr/bin/libreoffice"));
    window_inspector_.set_front(7);
  }

  // Creates in/<rel> inside the test directory and returns its path; folder("") gives the in/
  // directory itself.
  std::string folder(const std::string& rel) {
    const std::string path = dir_.file("in/" + rel);
    fs::create_directories(path);
    return path;
  }
  // Creates missing parent folders, then writes a 16x12 test image encoded as PNG; the ASSERT only
  // leaves this helper, not the calling test, when encoding fails.
  void write_png(const std::string& path, uint8_t seed) {
    fs::create_directories(fs::path(path).parent_path());
    auto png = encode_png(test_image(16, 12, seed));
    ASSERT_TRUE(png);
    velmora::testing::write_text_file(path, *png);
  }
  // Sends {"dir": dir} to import_folder and returns the raw answer string, so callers compare the
  // full "=..." or "!..." text.
  std::string import(const std::string& dir) {
    WireJson args{{"dir", dir}};
    return call("import_folder", write_wire_json(args));
  }
};

// A fresh capture answers with its size (the monitor's 64x48) and text, and its row records the
// front window and ocr_state 1, the state a successful recognition leaves.
TEST_F(WritingToolsTest, CaptureFullscreenStoresANewImageAndRecognisesItAtOnce) {
  const WireJson result = value("capture_fullscreen");
  ASSERT_TRUE(result.contains("text")) << result.dump();
  EXPECT_EQ(result["width"], 64);
  EXPECT_EQ(result["height"], 48);
  EXPECT_EQ(result["text"], "recognised text");
  const int64_t id = result["id"].get<int64_t>();

  // find_by_id's result has two layers, a failure wrapper and an optional row, so both must hold
  // before the row is read.
  auto row = db([&](Database& d) { return find_by_id(d, dir_.path(), id); });
  ASSERT_TRUE(row && *row);
  EXPECT_EQ((*row)->app_name, "libreoffice");
  EXPECT_EQ((*row)->window_title, "Quarterly report");
  EXPECT_EQ((*row)->ocr_state, 1);
  EXPECT_TRUE(velmora::testing::file_exists((*row)->abs_path));
  // The sidecar's location comes from the image's relative path inside the library directory.
  EXPECT_TRUE(velmora::testing::file_exists(dir_.file(sidecar_rel_path((*row)->rel_path))));
  // velmora-mcp makes no thumbnail.
  EXPECT_FALSE(velmora::testing::file_exists((*row)->thumb_abs));
  // created_at must fall within the last 60 seconds, which leaves room for a slow run.
  const int64_t now = *mcp_now_secs();
  EXPECT_LE((*row)->created_at, now);
  EXPECT_GE((*row)->created_at, now - 60);
}

// A second capture of the same pixels returns the existing id; after the image is trashed, a
// capture of the same pixels brings it back.
TEST_F(WritingToolsTest, CaptureFullscreenOfAKnownImageAnswersItsIdAndBringsItBack) {
  const int64_t id = value("capture_fullscreen")["id"].get<int64_t>();
  const size_t recognitions = ocr_.recognitions().size();
  // The fake screen answers the same pixels again, so the image is already known: the tool answers
  // with the stored id alone and recognises nothing.
  EXPECT_EQ(call("capture_fullscreen"), "={\"id\":" + std::to_string(id) + "}");
  EXPECT_EQ(ocr_.recognitions().size(), recognitions);  // nothing recognised again

  // delete_capture only stamps deleted_at; the row stays, as the next query shows.
  EXPECT_EQ(call("delete_capture", "{\"id\":" + std::to_string(id) + "}"), "={\"deleted\":" + std::to_string(id) + "}");
  EXPECT_EQ(text_of("SELECT deleted_at IS NOT NULL FROM captures WHERE id = " + std::to_string(id)), "1");
  // Capturing the trashed image again clears deleted_at (text_of shows NULL as "<null>") and keeps
  // the same id.
  EXPECT_EQ(call("capture_fullscreen"), "={\"id\":" + std::to_string(id) + "}");
  EXPECT_EQ(text_of("SELECT deleted_at FROM captures WHERE id = " + std::to_string(id)), "<null>");
}

// Table-driven: with no monitor marked primary the first one is captured; otherwise the primary
// one is captured, even when it is listed second.
TEST_F(WritingToolsTest, CaptureFullscreenTakesThePrimaryMonitorElseTheFirst) {
  const struct {
    const char* name;
    std::vector<MonitorInfo> monitors;
    MonitorInfo expected;
  } cases[] = {
      {"none primary", {{0, 0, 30, 20, false}, {30, 0, 40, 20, false}}, {0, 0, 30, 20, false}},
      {"second primary", {{0, 0, 30, 20, false}, {30, 0, 40, 20, true}}, {30, 0, 40, 20, true}},
  };
  for (const auto& c : cases) {
    FakeScreenCapture screen;
    screen.set_monitors(c.monitors);
    // A fresh fake per case, so captured() holds only this case's single capture.
    ctx_.screen = &screen;
    (void)call("capture_fullscreen");
    // captured() records which monitor the tool asked for.
    ASSERT_EQ(screen.captured().size(), 1u) << c.name;
    EXPECT_EQ(screen.captured()[0], c.expected) << c.name;
  }
}

// Screen errors reach the answer as their message; none of these failures leaves a row.
TEST_F(WritingToolsTest, CaptureFullscreenReportsScreenFailures) {
  screen_.set_monitors({});
  EXPECT_EQ(call("capture_fullscreen"), "!モニタが見つかりません");
  // A message from the screen service is passed through unchanged after "!".
  screen_.fail_monitors("cannot open X display \":99\"");
  EXPECT_EQ(call("capture_fullscreen"), "!cannot open X display \":99\"");
  screen_.heal();
  screen_.set_monitors({MonitorInfo{0, 0, 8, 8, true}});
  // An 8x8 RGBA image needs 8*8*4 = 256 bytes; 255 makes the image conversion fail.
  screen_.set_image(0, PixelImage{8, 8, std::vector<uint8_t>(8 * 8 * 4 - 1, 0)});
  EXPECT_EQ(call("capture_fullscreen"), "!RgbaImage::from_raw failed");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures"), 0);
}

// When recognition fails, the tool still answers with the error, but the stored capture stays
// behind as a row with ocr_state 2.
TEST_F(WritingToolsTest, CaptureFullscreenFailsWithTheRecognitionErrorAndKeepsTheCapture) {
  // A recognition service with no language installed.
  FakeTextRecognitionService no_languages;
  ctx_.recognition = &no_languages;
  EXPECT_EQ(call("capture_fullscreen"),
            "!no OCR language pack installed (install the Tesseract language packages, e.g. tesseract-ocr-jpn and "
            "tesseract-ocr-eng)");
  // State 2 marks a failed recognition, so reocr_failed can pick the row up later.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures WHERE ocr_state = 2"), 1);
}

// delete_capture answers "deleted" for any positive id, whether a row exists or not, and
// overwrites an earlier deleted_at with the current time.
TEST_F(WritingToolsTest, DeleteCaptureStampsAnyIdWithTheCurrentTime) {
  // No row has this id; the answer is the same as for a real one.
  EXPECT_EQ(call("delete_capture", R"({"id":424242})"), R"(={"deleted":424242})");
  const int64_t id = add(1, 1).id;
  // An old stamp, to show that a second delete replaces it rather than keeping it.
  exec("UPDATE captures SET deleted_at = 5 WHERE id = " + std::to_string(id));
  EXPECT_EQ(call("delete_capture", "{\"id\":" + std::to_string(id) + "}"), "={\"deleted\":" + std::to_string(id) + "}");
  EXPECT_GE(scalar("SELECT deleted_at FROM captures WHERE id = " + std::to_string(id)), *mcp_now_secs() - 60);
  // The id must be a JSON number; a string of digits is refused.
  EXPECT_EQ(call("delete_capture", R"({"id":"1"})"), "!Argument 'id' must be an integer");
}

TEST_F(WritingToolsTest, AnIdBelowOneIsNoCapture) {
  // Rows that hold such ids are none of the program's: the tools that take an
  // id answer as for a capture that is not there, and nothing is changed.
  const int64_t id = add(1, 1).id;
  // Copies an existing row under id 0, so a row with that id really exists and the tools must
  // still ignore it.
  exec(
      "INSERT INTO captures (id, sha256, rel_path, width, height, bytes, created_at) SELECT 0, '00', rel_path, "
      "width, height, bytes, created_at FROM captures WHERE id = " +
      std::to_string(id));
  for (const char* tool : {"delete_capture", "get_capture_text", "reocr_capture", "hit_lines"}) {
    // Zero, a small negative value and the smallest 64-bit integer; the extra "query" argument is
    // the one hit_lines needs and the other tools leave aside.
    for (const char* given : {"0", "-5", "-9223372036854775808"}) {
      SCOPED_TRACE(std::string(tool) + " " + given);
      EXPECT_EQ(call(tool, std::string("{\"id\":") + given + ",\"query\":\"a\"}"),
                std::string("!Capture ") + given + " not found");
    }
  }
  // Nothing was trashed and nothing was recognised, so no tool touched the id-0 row.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures WHERE deleted_at IS NOT NULL"), 0);
  EXPECT_EQ(ocr_.recognitions().size(), 0u);
}

TEST_F(WritingToolsTest, ImportFolderRefusesARelativePath) {
  // The server's working directory is no folder the agent chose.
  const std::string root = folder("");
  write_png(root + "/a.png", 1);
  // The working directory is moved into root, where a.png exists, so a relative path would resolve
  // to real files; the refusal must come from the form of the path alone.
  const std::string before = fs::current_path();
  fs::current_path(root);
  // "~/Pictures" counts as relative as well: the tilde is not expanded.
  for (const std::string& dir : {".", "a.png", "./", "..", "in", "~/Pictures"}) {
    EXPECT_EQ(import(dir), "!Import path must be absolute: " + dir);
  }
  fs::current_path(before);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures"), 0);
  // The same folder given as an absolute path imports its one file.
  EXPECT_EQ(import(root), R"(={"failed":0,"imported":1,"skipped":0,"total_files":1})");
}

// The walk counts a file by its extension (case-insensitive for png, jpeg, webp and gif, but not
// jfif, jpe, no extension or a bare ".png"), descends into a directory even when it is named like
// an image, and passes over symbolic links to files and folders.
TEST_F(WritingToolsTest, ImportFolderWalksTheTreeAndCountsEveryFile) {
  const std::string root = folder("");
  write_png(root + "/SHOT.PNG", 1);
  write_png(root + "/sub/a.Jpeg", 2);  // PNG content: the content decides the format
  write_png(root + "/pics.png/inner.webp", 3);
  write_png(root + "/a.jfif", 4);
  write_png(root + "/a.jpe", 5);
  write_png(root + "/noext", 6);
  write_png(root + "/.png", 7);
  velmora::testing::write_text_file(root + "/broken.gif", "not a gif");
  write_png(dir_.file("outside/linked.png"), 8);
  ASSERT_EQ(::symlink(dir_.file("outside/linked.png").c_str(), (root + "/link.png").c_str()), 0);
  ASSERT_EQ(::symlink(dir_.file("outside").c_str(), (root + "/linkdir").c_str()), 0);

  // Four files count: SHOT.PNG, a.Jpeg, inner.webp and broken.gif; the gif fails to decode, so 3
  // are imported and 1 failed.
  EXPECT_EQ(import(root), R"(={"failed":1,"imported":3,"skipped":0,"total_files":4})");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures WHERE app_name = 'import' AND ocr_state = 1"), 3);
  // An imported row's window_title is the file's base name.
  EXPECT_EQ(text_of("SELECT GROUP_CONCAT(window_title, ',') FROM (SELECT window_title FROM captures ORDER BY "
                    "window_title)"),
            "SHOT.PNG,a.Jpeg,inner.webp");
  EXPECT_EQ(text_of("SELECT text FROM ocr_lines LIMIT 1"), "recognised text");

  // A second run finds every image known; one moved to the trash counts as
  // imported again.
  exec("UPDATE captures SET deleted_at = 1 WHERE window_title = 'SHOT.PNG'");
  // SHOT.PNG is imported again (its trash mark cleared), a.Jpeg and inner.webp are skipped, and
  // broken.gif, which has no row, fails again.
  EXPECT_EQ(import(root), R"(={"failed":1,"imported":1,"skipped":2,"total_files":4})");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures WHERE deleted_at IS NOT NULL"), 0);
}

TEST_F(WritingToolsTest, ImportFolderStoresRecognitionsInFileOrder) {
  // Recognition overlaps the storing of later files; results, failures and
  // their lines still come in file order. Images 24 wide fail: their
  // enlarged copy is wider than the engine takes.
  ocr_.set_max_image_dimension(40);
  const std::string root = folder("many");
  for (int i = 0; i < 12; ++i) {
    const std::string path = root + "/f" + std::to_string(i) + ".png";
    if (i == 5) {
      velmora::testing::write_text_file(path, "not a png");
      continue;
    }
    fs::create_directories(root);
    // i % 4 == 1 picks f1 and f9 (f5 is the undecodable file), so three files fail in all: f1 and
    // f9 in recognition and f5 in decoding.
    auto png = encode_png(test_image(i % 4 == 1 ? 24 : 16, 12, static_cast<uint8_t>(i + 1)));
    ASSERT_TRUE(png);
    velmora::testing::write_text_file(path, *png);
  }
  std::vector<std::string> order;
  // The walk order, which need not be numeric order (f10 may come before f2), is the order the
  // results must follow.
  collect_image_files(root, 0, order);
  ASSERT_EQ(order.size(), 12u);

  ::testing::internal::CaptureStderr();
  // stderr is captured around the import so the failure lines can be compared.
  const std::string result = import(root);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, R"(={"failed":3,"imported":9,"skipped":0,"total_files":12})");

  std::string expected_err;
  std::string expected_titles;
  // Builds the expected failure lines and titles in walk order: f5 leaves no row, so its name is
  // left out of the titles, while f1 and f9 keep rows marked failed.
  for (const std::string& path : order) {
    const std::string name = fs::path(path).filename().string();
    const int i = std::stoi(name.substr(1));
    if (i == 5 || i % 4 == 1) {
      expected_err += "velmora-mcp: failed to import " + path + ": ";
      expected_err += i == 5 ? "" : "image 48x24 exceeds OcrEngine limit 40\n";
    }
    if (i != 5) expected_titles += (expected_titles.empty() ? "" : ",") + name;
  }
  // The decoding error's own text is not this test's business: compare the
  // lines up to it.
  std::string err_without_decode;
  // Splits err into lines with their newlines; a line for f5 is cut just after "/f5.png: " (9
  // characters), which matches the empty text expected for it.
  for (size_t start = 0; start < err.size();) {
    const size_t end = err.find('\n', start);
    std::string line = err.substr(start, end - start + 1);
    if (line.find("/f5.png: ") != std::string::npos) line = line.substr(0, line.find("/f5.png: ") + 9);
    err_without_decode += line;
    start = end + 1;
  }
  EXPECT_EQ(err_without_decode, expected_err);
  // Rows in file order, each recognised or marked failed, and the lines
  // stored in the same order.
  EXPECT_EQ(text_of("SELECT GROUP_CONCAT(window_title, ',') FROM (SELECT window_title FROM captures ORDER BY id)"),
            expected_titles);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures WHERE ocr_state = 1"), 9);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures WHERE ocr_state = 2 AND ocr_error LIKE '%exceeds%'"), 2);
  // Counts pairs in which a later line belongs to an earlier capture; zero means the lines were
  // stored capture by capture in order.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ocr_lines a JOIN ocr_lines b ON b.id > a.id AND b.capture_id < a.capture_id"),
            0);
}

// A file, a missing path and the empty string all get the same refusal; a missing dir argument is
// refused for its type; an empty folder gives zero counts; a link given as the folder itself is
// followed.
TEST_F(WritingToolsTest, ImportFolderRefusesWhatIsNotADirectory) {
  const std::string file = dir_.file("in/file.png");
  write_png(file, 1);
  // The empty string is refused as a non-directory rather than as a relative path.
  for (const std::string& dir : {file, dir_.file("missing"), std::string()}) {
    EXPECT_EQ(import(dir), "!Import path is not a directory: " + dir);
  }
  EXPECT_EQ(call("import_folder", "{}"), "!Argument 'dir' must be a string");
  EXPECT_EQ(import(folder("empty")), R"(={"failed":0,"imported":0,"skipped":0,"total_files":0})");
  // The folder given may itself be a link.
  write_png(dir_.file("real/x.png"), 2);
  ASSERT_EQ(::symlink(dir_.file("real").c_str(), dir_.file("alias").c_str()), 0);
  // Unlike links met during the walk, the link given as the root is followed, and its one file is
  // imported.
  EXPECT_EQ(import(dir_.file("alias")), R"(={"failed":0,"imported":1,"skipped":0,"total_files":1})");
}

TEST_F(WritingToolsTest, ImportFolderRefusesAPathHoldingANul) {
  // The system would see the folder up to the NUL; every path below it would
  // keep the NUL and list that folder again below itself, without end.
  const std::string root = folder("");
  write_png(root + "/a.png", 1);
  // The root followed by a NUL, the root with a NUL and "/../x" after it (6 bytes), and a lone
  // NUL; each is refused and nothing is imported.
  for (const std::string& dir : {root + std::string("\0", 1), root + std::string("\0/../x", 6), std::string("\0", 1)}) {
    EXPECT_EQ(import(dir), "!Import path is not a directory: " + dir);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures"), 0);
}

// The root plus 25 nested "d" folders, each holding one PNG: levels 1 to 24 are imported and the
// file 25 folders down is not read.
TEST_F(WritingToolsTest, ImportFolderReadsTwentyFourLevelsBelowTheFolder) {
  std::string deep = folder("tree");
  const std::string root = deep;
  // level1.png sits one folder below the root, so levelN.png lies N folders down.
  for (int level = 1; level <= 25; ++level) {
    deep += "/d";
    write_png(deep + "/level" + std::to_string(level) + ".png", static_cast<uint8_t>(level));
  }
  // 24 imported: the file at level 25 is past the walk's depth.
  EXPECT_EQ(import(root), R"(={"failed":0,"imported":24,"skipped":0,"total_files":24})");
}

// The depth cut and the symbolic links produce no stderr line; a FIFO with an image extension
// does.
TEST_F(WritingToolsTest, TheWalkPassesLinksAndTooDeepFoldersOverWithoutAMessage) {
  std::string deep = folder("quiet");
  const std::string root = deep;
  for (int level = 1; level <= 26; ++level) {
    deep += "/d";
    write_png(deep + "/level" + std::to_string(level) + ".png", static_cast<uint8_t>(level));
  }
  write_png(dir_.file("outside/linked.png"), 90);
  ASSERT_EQ(::symlink(dir_.file("outside/linked.png").c_str(), (root + "/link.png").c_str()), 0);
  ASSERT_EQ(::symlink(dir_.file("outside").c_str(), (root + "/linkdir").c_str()), 0);
  // A named pipe called pipe.png; opening it for reading could block, so the walk must tell it
  // apart from a regular file.
  ASSERT_EQ(::mkfifo((root + "/pipe.png").c_str(), 0600), 0);

  ::testing::internal::CaptureStderr();
  const std::string result = import(root);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, R"(={"failed":0,"imported":24,"skipped":0,"total_files":24})");
  // Only the FIFO is worth a line: it is left out although it is named as an
  // image.
  EXPECT_EQ(err, "velmora-mcp: skipping " + root + "/pipe.png: not a regular file\n");
}

// Calls the walk directly on a missing folder: it prints the OS error text with its number and
// adds no file.
TEST_F(WritingToolsTest, TheWalkReportsAFolderItCannotList) {
  std::vector<std::string> files;
  ::testing::internal::CaptureStderr();
  collect_image_files(dir_.file("missing"), 0, files);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "velmora-mcp: failed to read directory " + dir_.file("missing") +
                                                          ": No such file or directory (os error 2)\n");
  EXPECT_TRUE(files.empty());
}

// An imported row's created_at is the file's modification time, and the year and month folders of
// rel_path follow from it; a time before the epoch falls back to the current time; a name that is
// not valid UTF-8 gives an empty title.
TEST_F(WritingToolsTest, ImportedFilesTakeTheirModificationTimeAndName) {
  const std::string root = folder("");
  write_png(root + "/march.png", 1);
  write_png(root + "/ancient.png", 2);
  write_png(root + "/caf\xE9.png", 3);  // Latin-1, not UTF-8
  // Sets both access and modification time; the ASSERT only leaves the lambda.
  auto set_mtime = [](const std::string& path, time_t t) {
    timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  set_mtime(root + "/march.png", 1615766400 + 3600);  // 2021-03-15 01:00 UTC
  // A negative modification time, one day before the epoch.
  set_mtime(root + "/ancient.png", -86400);           // 1969-12-31
  ASSERT_EQ(import(root), R"(={"failed":0,"imported":3,"skipped":0,"total_files":3})");

  EXPECT_EQ(scalar("SELECT created_at FROM captures WHERE window_title = 'march.png'"), 1615766400 + 3600);
  // The first 13 characters of rel_path are "data/", the four-digit year, "/", the two-digit month
  // and "/".
  EXPECT_EQ(text_of("SELECT substr(rel_path, 1, 13) FROM captures WHERE window_title = 'march.png'"), "data/2021/03/");
  EXPECT_GE(scalar("SELECT created_at FROM captures WHERE window_title = 'ancient.png'"), *mcp_now_secs() - 60);
  // The name that is not UTF-8 gives an empty title, which the recognised
  // text then fills; the sidecar keeps what was stored.
  const std::string rel = text_of("SELECT rel_path FROM captures WHERE window_title = 'recognised text'");
  auto sidecar = parse_sidecar(velmora::testing::read_text_file(dir_.file(sidecar_rel_path(rel))));
  ASSERT_TRUE(sidecar);
  EXPECT_EQ(sidecar->window_title, "");
  // import_window_title keeps a valid UTF-8 name and drops one with an invalid byte entirely.
  EXPECT_EQ(import_window_title("/x/caf\xE9.png"), "");
  EXPECT_EQ(import_window_title("/x/日本.png"), "日本.png");
}

// A file whose recognition fails still gets a row with ocr_state 2 and the engine's error; since
// the row exists, a later import skips the file instead of retrying it.
TEST_F(WritingToolsTest, AFileWhoseRecognitionFailsIsCountedFailedButStaysStored) {
  FakeTextRecognitionService broken;
  // Only ja-JP is installed, answering with an error.
  broken.install("ja-JP", fail("engine crashed"));
  ctx_.recognition = &broken;
  const std::string root = folder("");
  write_png(root + "/a.png", 1);
  EXPECT_EQ(import(root), R"(={"failed":1,"imported":0,"skipped":0,"total_files":1})");
  EXPECT_EQ(text_of("SELECT ocr_state || ' ' || ocr_error FROM captures"), "2 engine crashed");
  // Its row exists now, so a second run skips it.
  ctx_.recognition = &ocr_;
  // With working recognition restored, the file is still skipped: reocr_failed is the way to retry
  // it.
  EXPECT_EQ(import(root), R"(={"failed":0,"imported":0,"skipped":1,"total_files":1})");
}

// reocr_capture reads even a trashed capture, answers with the engine's raw lines joined by "\n",
// stores normalised lines, and refuses a stored path that climbs out of the library.
TEST_F(WritingToolsTest, ReocrCaptureRecognisesOneCaptureInAnyState) {
  const std::string root = folder("");
  write_png(root + "/a.png", 1);
  ASSERT_EQ(import(root), R"(={"failed":0,"imported":1,"skipped":0,"total_files":1})");
  const int64_t id = scalar("SELECT id FROM captures");
  exec("UPDATE captures SET deleted_at = 3 WHERE id = " + std::to_string(id));
  // Two lines from the engine; the first has a space between CJK characters, which the stored text
  // drops.
  ocr_.install("ja-JP", std::vector<RecognizedLine>{engine_line("日本 語"), engine_line("second")});
  // The answer holds the engine's text; the database the normalised one.
  EXPECT_EQ(call("reocr_capture", "{\"id\":" + std::to_string(id) + "}"),
            "={\"id\":" + std::to_string(id) + ",\"text\":\"日本 語\\nsecond\"}");
  EXPECT_EQ(text_of("SELECT GROUP_CONCAT(text, '|') FROM ocr_lines"), "日本語|second");
  EXPECT_EQ(call("reocr_capture", R"({"id":-1})"), "!Capture -1 not found");

  // The check on the stored path happens before any file is opened.
  exec("UPDATE captures SET rel_path = '../../etc/passwd' WHERE id = " + std::to_string(id));
  EXPECT_EQ(call("reocr_capture", "{\"id\":" + std::to_string(id) + "}"), "!unsafe relative path: ../../etc/passwd");
}

// A stored image replaced by a symbolic link to a file outside the library is refused by
// reocr_capture and left alone by reocr_failed.
TEST_F(WritingToolsTest, ReocrRefusesAnImageLinkedOutsideTheLibrary) {
  const std::string root = folder("");
  write_png(root + "/a.png", 1);
  ASSERT_EQ(import(root), R"(={"failed":0,"imported":1,"skipped":0,"total_files":1})");
  const int64_t id = scalar("SELECT id FROM captures");
  const std::string rel = text_of("SELECT rel_path FROM captures");
  // The stored file replaced by a link to a file elsewhere: never opened.
  write_png(dir_.file("elsewhere/other.png"), 2);
  ASSERT_EQ(::unlink(dir_.file(rel).c_str()), 0);
  ASSERT_EQ(::symlink(dir_.file("elsewhere/other.png").c_str(), dir_.file(rel).c_str()), 0);
  // Marked failed so that reocr_failed would select it.
  exec("UPDATE captures SET ocr_state = 2 WHERE id = " + std::to_string(id));
  EXPECT_EQ(call("reocr_capture", "{\"id\":" + std::to_string(id) + "}"),
            "!stored file lies outside the library: " + rel);
  // Not counted as re-read, and the import's single line is not replaced.
  EXPECT_EQ(call("reocr_failed"), R"(={"reocred":0})");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ocr_lines"), 1);  // the lines of the import stay
}

// reocr_failed selects rows in state 0 or 2 that are not trashed, and counts only the ones it
// reads successfully.
TEST_F(WritingToolsTest, ReocrFailedReadsEveryLivePendingOrFailedCapture) {
  const std::string root = folder("");
  for (uint8_t seed = 1; seed <= 4; ++seed) write_png(root + "/" + std::to_string(seed) + ".png", seed);
  ASSERT_EQ(import(root), R"(={"failed":0,"imported":4,"skipped":0,"total_files":4})");
  EXPECT_EQ(call("reocr_failed"), R"(={"reocred":0})");

  // 1.png is pending, 2.png failed, 3.png failed but trashed, and 4.png pending with its image
  // file removed below.
  exec("UPDATE captures SET ocr_state = 0 WHERE window_title = '1.png'");
  exec("UPDATE captures SET ocr_state = 2, ocr_error = 'x' WHERE window_title = '2.png'");
  exec("UPDATE captures SET ocr_state = 2, deleted_at = 1 WHERE window_title = '3.png'");
  exec("UPDATE captures SET ocr_state = 0 WHERE window_title = '4.png'");
  // Deletes 4.png's stored image, so its re-read fails and it ends in state 2.
  ASSERT_EQ(
      ::unlink(text_of("SELECT '" + dir_.path() + "/' || rel_path FROM captures WHERE window_title = '4.png'").c_str()),
      0);
  const size_t before = ocr_.recognitions().size();
  // 1.png and 2.png succeed; 3.png is passed over and 4.png fails, so the count is 2.
  EXPECT_EQ(call("reocr_failed"), R"(={"reocred":2})");
  // Two captures, each a clip read both as stored and enlarged.
  EXPECT_EQ(ocr_.recognitions().size(), before + 2 * 2);
  EXPECT_EQ(text_of("SELECT GROUP_CONCAT(window_title || '=' || ocr_state, ',') FROM (SELECT * FROM captures "
                    "ORDER BY window_title)"),
            "1.png=1,2.png=1,3.png=2,4.png=2");
}

// With every row gone, reindex_from_disk rebuilds the captures from the stored files, recognises
// them, and makes them searchable again; with the rows present it finds nothing to do.
TEST_F(WritingToolsTest, ReindexFromDiskRebuildsLostRowsAndRecognisesThem) {
  const std::string root = folder("");
  write_png(root + "/a.png", 1);
  write_png(root + "/b.png", 2);
  ASSERT_EQ(import(root), R"(={"failed":0,"imported":2,"skipped":0,"total_files":2})");
  EXPECT_EQ(call("reindex_from_disk"), R"(={"ocred":0,"reindexed":0})");

  // Empties the lines, the full-text index (through the FTS5 'delete-all' command) and the
  // captures, leaving only the files on disk.
  exec("DELETE FROM ocr_lines; INSERT INTO captures_fts(captures_fts) VALUES ('delete-all'); DELETE FROM captures");
  // Both stored images get rows back and are recognised.
  EXPECT_EQ(call("reindex_from_disk"), R"(={"ocred":2,"reindexed":2})");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM captures WHERE ocr_state = 1"), 2);
  EXPECT_EQ(value("search_screenshots", R"({"query":"recognised"})").size(), 2u);
}

// The desktop program may hold the write lock for a moment; a write tool
// then waits for it (busy timeout) instead of failing.
TEST_F(WritingToolsTest, AWriteToolWaitsWhileAnotherConnectionHoldsTheWriteLock) {
  // The row and the image are made before the lock is taken, so preparing them never waits.
  const int64_t id = add(1, 1).id;
  write_png(dir_.file("in/a.png"), 1);
  const struct {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
  } cases[] = {
      {"delete_capture", [&] { return call("delete_capture", "{\"id\":" + std::to_string(id) + "}"); },
       "={\"deleted\":" + std::to_string(id) + "}"},
      {"import_folder", [&] { return import(dir_.file("in")); },
       R"(={"failed":0,"imported":1,"skipped":0,"total_files":1})"},
  };
  for (const auto& c : cases) {
    // A second connection to the same database file, standing in for the desktop program.
    auto other = open_database(dir_.file("db.sqlite"));
    ASSERT_TRUE(other);
    // BEGIN IMMEDIATE takes the write lock at once and holds it until COMMIT.
    ASSERT_TRUE((*other)->exec("BEGIN IMMEDIATE"));
    // Releases the lock after 300 ms; the tool call must block until then and succeed, which needs
    // a busy timeout longer than that.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_TRUE((*other)->exec("COMMIT"));
    });
    EXPECT_EQ(c.run(), c.expected) << c.name;
    // Joined before the next case, because the thread uses `other`, which ends with this
    // iteration.
    release.join();
  }
}

}  // namespace
}  // namespace velmora::mcp::testing

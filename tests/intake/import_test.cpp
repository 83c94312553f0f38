/*
 * Tests the import path from picking files to stored captures. The file name filter decides what
 * counts as an image by the extension of the last path component. A folder walk collects those
 * files while skipping links, special files and folders nested too deep. run_import turns each
 * collected file into a WebP capture, skipping duplicates, restoring trashed ones, and
 * broadcasting progress and a final summary. Further tests cover spawn_import on its own thread
 * and OrderedRecognition, which runs OCR jobs in parallel but delivers results in the order they
 * were submitted.
 */
#include "intake/import.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/paths.h"
#include "library/sidecar.h"
#include "library/text.h"
#include "support/app_fixture.h"
#include "support/stored_image.h"
#include "support/tiff_fixture.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::file_exists;
using testing::pattern_image;
using testing::TempDir;
using testing::write_text_file;

// Encodes a 24x16 pattern as PNG; equal seeds give equal bytes, so the tests use seeds to make
// files with the same content under different names.
std::string png_bytes(int seed) {
  auto png = encode_png(pattern_image(24, 16, seed));
  EXPECT_TRUE(png);
  return *png;
}

void write_png(const std::string& path, int seed) { write_text_file(path, png_bytes(seed)); }

// Rows are looked up by this hash, so it must match what the import stores: the WebP encoding of
// the same pattern the PNG of that seed decodes to.
std::string sha_of(int seed) {
  auto encoded = encode_webp(pattern_image(24, 16, seed));
  EXPECT_TRUE(encoded);
  return encoded->sha256;
}

// Sets both the access time and the modification time to `secs`. Flags 0 follows links. The ASSERT
// returns only from this helper, not from the calling test.
void set_mtime(const std::string& path, time_t secs) {
  const timespec times[2] = {{secs, 0}, {secs, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A trailing newline adds no empty last element, so two logged lines give a size of 2.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Expected payloads are built by the same functions under test, so comparisons check the numbers
// each event carries, while KeysInTheirOrder pins the text form.
Json progress(uint64_t done, uint64_t total) { return import_progress_json({done, total}); }
Json summary(uint64_t imported, uint64_t skipped, uint64_t failed, uint64_t total) {
  return import_summary_json({imported, skipped, failed, total});
}

// The four counts of a summary, without the files it names.
ImportSummary counts(ImportSummary summary) {
  // Expected summaries are written with an empty failure list, so the list is cleared before
  // comparing; the failures are checked separately.
  summary.failures.clear();
  return summary;
}

// Only rows without deleted_at count as live, so a trashed capture shows up again only once it is
// restored; ordering by id keeps indices stable between two imports.
std::vector<CaptureRow> live_rows(AppFixture& app) {
  return app.state.db->with([&](Database& db) {
    auto stmt =
        db.prepare(std::string("SELECT ") + kCaptureColumns + " FROM captures WHERE deleted_at IS NULL ORDER BY id");
    EXPECT_TRUE(stmt);
    auto rows = collect_captures(app.state.data_dir, *stmt);
    EXPECT_TRUE(rows);
    return *rows;
  });
}

std::optional<CaptureRow> row_by_sha(AppFixture& app, const std::string& sha) {
  // Unwraps the lookup result with value() and returns the optional as is, empty when no capture
  // has that hash.
  return app.state.db->with([&](Database& db) { return find_by_sha(db, app.state.data_dir, sha).value(); });
}

// The folder a user picks, with everything a walk meets in real folders.
struct PickedFolder {
  // The picked folder itself, passed to collect_import_files.
  std::string root;
  // This also holds note.png and cut.png: the walk collects by name, and those two fail only
  // later, in run_import.
  std::vector<std::string> images;  // what the walk must collect
  std::string deep25;               // the folder 25 levels down
  // Its content is put in the trash before the import, so importing it restores that capture.
  std::string trashed_png;
  // Given the modification time kDated, which must become the capture's created_at.
  std::string dated_png;
  // Holds plain text under a PNG name.
  std::string note_png;
  // Holds a real PNG header with the rest of the file cut off.
  std::string cut_png;
};

constexpr time_t kDated = 1600000000;  // 2020-09-13 UTC

// Builds 21 collectable entries: a, copy-of-a, b, photo, gone, note, cut, 13 under many/, and
// deep24. Of these, 17 have distinct new contents, one duplicates a.png, one matches the trashed
// capture, and two cannot be decoded. deep25.png, readme.txt, the two links and the FIFO must not
// be collected.
PickedFolder make_picked_folder(const TempDir& tmp) {
  PickedFolder f;
  f.root = tmp.file("picked");
  // Writes the PNG and records the path as one the walk must return.
  auto image = [&](const std::string& rel, int seed) {
    write_png(f.root + "/" + rel, seed);
    f.images.push_back(f.root + "/" + rel);
    return f.root + "/" + rel;
  };
  image("a.png", 1);
  // Same seed as a.png, so same content: the import must skip it as a duplicate.
  image("sub/copy-of-a.png", 1);
  f.dated_png = image("sub/b.PNG", 2);
  set_mtime(f.dated_png, kDated);
  image("photo.jpg", 3);  // PNG content behind a JPEG name
  f.trashed_png = image("gone.png", 4);
  f.note_png = f.root + "/note.png";
  write_text_file(f.note_png, "this is a text file");
  f.images.push_back(f.note_png);
  f.cut_png = f.root + "/cut.png";
  write_text_file(f.cut_png, png_bytes(7).substr(0, 60));  // truncated after its header
  f.images.push_back(f.cut_png);
  // Thirteen more distinct files, seeds 100 to 112, bring the total past 20, so progress is
  // reported at 10 and 20 as well as at the end.
  for (int i = 0; i < 13; ++i) image("many/m" + std::to_string(i) + ".png", 100 + i);

  std::string deep = "d1";
  // d1 through d24: deep24.png sits 24 folders below the root and must be collected, while d25 is
  // one level too deep.
  for (int level = 2; level <= 24; ++level) deep += "/d" + std::to_string(level);
  image(deep + "/deep24.png", 5);
  f.deep25 = f.root + "/" + deep + "/d25";
  write_png(f.deep25 + "/deep25.png", 6);

  write_text_file(f.root + "/readme.txt", "not collected, no message");
  // A link to a file, a link to a folder, and a FIFO with an image name. Opening the FIFO for
  // reading would block, so the walk must tell it apart from a regular file without opening it.
  EXPECT_EQ(::symlink((f.root + "/a.png").c_str(), (f.root + "/link.png").c_str()), 0);
  EXPECT_EQ(::symlink((f.root + "/sub").c_str(), (f.root + "/linked-dir").c_str()), 0);
  EXPECT_EQ(::mkfifo((f.root + "/pipe.png").c_str(), 0600), 0);
  return f;
}

TEST(IsImportableImage, ExtensionOfTheLastComponent) {
  struct Case {
    const char* path;
    bool importable;
  };
  // Only the last component's extension counts, compared without regard to ASCII case. "x.png/"
  // counts as x.png. A leading dot alone, as in ".png", is a hidden name with no extension, while
  // "..png" has one. Full-width letters and a suffix like .png.txt do not match.
  const Case cases[] = {
      {"a.png", true}, {"dir/A.PNG", true}, {"x.JpEg", true},     {"x.jpg", true},     {"x.bmp", true},
      {"x.gif", true}, {"x.tif", true},     {"x.TIFF", true},     {"x.webp", true},    {"archive.tar.png", true},
      {"..png", true}, {"x.png/", true},    {".png", false},      {"png", false},      {"x.png.txt", false},
      {"x.", false},   {"x.pngx", false},   {"dir.png/x", false}, {"x.ｐｎｇ", false}, {"x.heic", false},
      {"", false},     {"dir/..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_importable_image(c.path), c.importable) << c.path;
}

// Keys appear in a fixed order, and "failures" is written even when it is empty.
TEST(ImportPayloads, KeysInTheirOrder) {
  EXPECT_EQ(dump_compact(import_progress_json({3, 21})), R"({"done":3,"total":21})");
  EXPECT_EQ(dump_compact(import_summary_json({1, 2, 3, 6})),
            R"({"imported":1,"skipped":2,"failed":3,"total_files":6,"failures":[]})");
  ImportSummary named{0, 0, 1, 1};
  named.failures.push_back({"/in/a.png", "not a regular file"});
  EXPECT_EQ(dump_compact(import_summary_json(named)),
            R"({"imported":0,"skipped":0,"failed":1,"total_files":1,)"
            R"("failures":[{"path":"/in/a.png","error":"not a regular file"}]})");
}

TEST(CollectImportFiles, RegularImageFilesDownTo24LevelsAndNoLinks) {
  TempDir tmp;
  const PickedFolder f = make_picked_folder(tmp);
  std::vector<std::string> files;
  ::testing::internal::CaptureStderr();
  // The last argument is the current depth; the root is level 0, so the limit is counted from the
  // picked folder.
  collect_import_files(f.root, files, 0);  // returns although a FIFO named like an image is there
  const std::string err = ::testing::internal::GetCapturedStderr();

  // Sorted on both sides because the order of entries within a folder is not fixed.
  EXPECT_EQ(sorted(files), sorted(f.images));
  // Each skipped entry gets exactly one stderr line; readme.txt is dropped without a message.
  EXPECT_EQ(sorted(lines_of(err)), sorted({
                                       "Skipping symlink during import: " + f.root + "/link.png",
                                       "Skipping symlink during import: " + f.root + "/linked-dir",
                                       "Skipping non-regular file during import: " + f.root + "/pipe.png",
                                       "Skipping import directory beyond depth 24: " + f.deep25,
                                   }));
}

TEST(CollectImportFiles, WalkIsDepthFirstAndAppends) {
  TempDir tmp;
  write_png(tmp.file("top/inner/one.png"), 1);
  write_png(tmp.file("top/inner/two.png"), 2);
  std::vector<std::string> files{"given-before.png"};
  // Appends to what the vector already holds and does not clear it.
  collect_import_files(tmp.file("top"), files, 0);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], "given-before.png");
  // The two siblings come back in either order.
  EXPECT_EQ(sorted({files[1], files[2]}), sorted({tmp.file("top/inner/one.png"), tmp.file("top/inner/two.png")}));
}

TEST(CollectImportFiles, UnreadableFolderIsNamed) {
  TempDir tmp;
  std::vector<std::string> files;
  ::testing::internal::CaptureStderr();
  // A missing root logs one line with the OS error text and adds nothing; it does not abort the
  // walk.
  collect_import_files(tmp.file("missing"), files, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Skipping unreadable import directory " + tmp.file("missing") +
                                                          ": No such file or directory (os error 2)\n");
  EXPECT_TRUE(files.empty());
}

TEST(RunImport, FolderTreeWithDuplicatesTrashAndBadFiles) {
  AppFixture app;
  TempDir tmp;
  const PickedFolder f = make_picked_folder(tmp);

  // The content of gone.png is already a capture, in the trash.
  auto trashed_encoded = encode_webp(pattern_image(24, 16, 4));
  ASSERT_TRUE(trashed_encoded);
  // Stored with a fixed clock value of 1500000000, then trashed at 1700000000. The restore must
  // keep the earlier time and texts.
  auto trashed = store_image(app.state.library(), *trashed_encoded,
                             NewCaptureValues{[] { return int64_t{1500000000}; }, "Earlier", "earlier title"});
  ASSERT_TRUE(trashed) << trashed.error().message;
  app.lib.trash(trashed->row.id, 1700000000);

  std::vector<std::string> files;
  ::testing::internal::CaptureStderr();
  collect_import_files(f.root, files, 0);
  (void)::testing::internal::GetCapturedStderr();
  // Matches the 21 entries that make_picked_folder listed in f.images.
  ASSERT_EQ(files.size(), 21u);

  ::testing::internal::CaptureStderr();
  const ImportSummary result = run_import(app.shell(), app.state.library(), files);
  const std::string err = ::testing::internal::GetCapturedStderr();

  // 17 new contents plus the restored capture make 18 imported. copy-of-a is the one skip, and
  // note and cut are the two failures.
  EXPECT_EQ(counts(result), (ImportSummary{18, 1, 2, 21}));
  // The failed files are named in the summary too, for the page.
  std::vector<std::string> named;
  for (const ImportFailure& failure : result.failures) {
    named.push_back(failure.path);
    EXPECT_FALSE(failure.error.empty()) << failure.path;
  }
  EXPECT_EQ(sorted(named), sorted({f.note_png, f.cut_png}));
  // Progress after the 10th, the 20th and the last file, then the summary.
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://import-progress"),
            (std::vector<Json>{progress(10, 21), progress(20, 21), progress(21, 21)}));
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://import-done"), (std::vector<Json>{import_summary_json(result)}));
  // The summary event must come after every other event, including the captured ones.
  EXPECT_EQ(app.fake.broadcaster.events().back().name, "velmora://import-done");

  // Both failures are named with their path; nothing else is written.
  const auto err_lines = lines_of(err);
  // Skips and restores log nothing, so only the two undecodable files produce lines.
  ASSERT_EQ(err_lines.size(), 2u) << err;
  for (const std::string& bad : {f.note_png, f.cut_png})
    EXPECT_EQ(std::count_if(err_lines.begin(), err_lines.end(),
                            [&](const std::string& l) { return l.starts_with("画像の取り込みに失敗 " + bad + ": "); }),
              1)
        << err;

  // 17 distinct new contents plus the restored one are live.
  const auto rows = live_rows(app);
  ASSERT_EQ(rows.size(), 18u);
  std::set<int64_t> new_ids;
  for (const auto& row : rows) {
    EXPECT_TRUE(file_exists(row.abs_path)) << row.rel_path;
    EXPECT_TRUE(file_exists(row.thumb_abs)) << row.rel_path;
    // The restored row keeps its own app name and texts, checked below, so the checks for new rows
    // do not apply to it.
    if (row.id == trashed->row.id) continue;
    new_ids.insert(row.id);
    EXPECT_EQ(row.app_name, "import");
    EXPECT_EQ(row.format, "webp");
    EXPECT_EQ(row.ocr_state, 0);
    // Each new image has a sidecar whose fields match its database row.
    auto sidecar = parse_sidecar(testing::read_text_file(app.lib.file(sidecar_rel_path(row.rel_path))));
    ASSERT_TRUE(sidecar) << row.rel_path;
    EXPECT_EQ(sidecar->app_name, "import");
    EXPECT_EQ(sidecar->window_title, row.window_title);
    EXPECT_EQ(sidecar->created_at, row.created_at);
  }

  // The restored capture keeps its id, created_at and texts.
  const auto restored = row_by_sha(app, trashed->row.sha256);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->created_at, 1500000000);
  EXPECT_EQ(restored->app_name, "Earlier");

  // The file's modification time dates the capture and its folder.
  const auto dated = row_by_sha(app, sha_of(2));
  ASSERT_TRUE(dated);
  EXPECT_EQ(dated->created_at, kDated);
  // The folder is derived from created_at. 1600000000 falls in September 2020, hence
  // data/2020/09/.
  EXPECT_EQ(dated->rel_path, capture_rel_path(dated->sha256, kDated));
  EXPECT_TRUE(dated->rel_path.starts_with("data/2020/09/"));
  // The window title is the file's own name only, without its folder.
  EXPECT_EQ(dated->window_title, "b.PNG");

  // A PNG behind a JPEG name is read by its content.
  const auto photo = row_by_sha(app, sha_of(3));
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->window_title, "photo.jpg");

  // Events and OCR jobs: every new row once; the restored one is announced
  // but not queued; the duplicate is neither.
  const auto captured = app.fake.broadcaster.payloads("velmora://captured");
  std::set<int64_t> announced;
  for (const auto& id : captured) announced.insert(id.get<int64_t>());
  EXPECT_EQ(captured.size(), 18u);
  std::set<int64_t> expected_announced = new_ids;
  expected_announced.insert(trashed->row.id);
  EXPECT_EQ(announced, expected_announced);

  const auto jobs = app.queued_jobs();
  std::set<int64_t> queued;
  for (const auto& job : jobs) {
    queued.insert(job.capture_id);
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const CaptureRow& r) { return r.id == job.capture_id; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(job.image_path, row->abs_path);
  }
  // 17 jobs, one for each new row; the restored capture gets none.
  EXPECT_EQ(jobs.size(), 17u);
  EXPECT_EQ(queued, new_ids);
}

TEST(RunImport, SecondImportSkipsEverythingAndOnlyMakesMissingThumbnails) {
  AppFixture app;
  TempDir tmp;
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) {
    write_png(tmp.file("f/" + std::to_string(i) + ".png"), i);
    files.push_back(tmp.file("f/" + std::to_string(i) + ".png"));
  }
  ASSERT_EQ(run_import(app.shell(), app.state.library(), files), (ImportSummary{3, 0, 0, 3}));
  const auto before = live_rows(app);
  ASSERT_EQ(before.size(), 3u);
  // One thumbnail is removed so the second run must recreate it, although it stores nothing new.
  ASSERT_TRUE(std::filesystem::remove(before[1].thumb_abs));
  (void)app.queued_jobs();
  app.fake.broadcaster.clear();

  ::testing::internal::CaptureStderr();
  // Every file now matches a live capture, so all three are skipped and nothing is logged.
  EXPECT_EQ(run_import(app.shell(), app.state.library(), files), (ImportSummary{0, 3, 0, 3}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  EXPECT_EQ(app.fake.broadcaster.count("velmora://captured"), 0u);
  // Only 3 files, fewer than the step of 10, so only the final progress event is sent.
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://import-progress"), (std::vector<Json>{progress(3, 3)}));
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://import-done"), (std::vector<Json>{summary(0, 3, 0, 3)}));
  EXPECT_TRUE(app.queued_jobs().empty());
  const auto after = live_rows(app);
  ASSERT_EQ(after.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Skipping leaves the ids and created_at values of the existing rows unchanged.
    EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_EQ(after[i].created_at, before[i].created_at);
  }
  EXPECT_TRUE(file_exists(before[1].thumb_abs));
}

TEST(RunImport, EachBadFileFailsAloneWithItsReason) {
  AppFixture app;
  TempDir tmp;
  write_text_file(tmp.file("note.png"), "plain text, no image");
  write_text_file(tmp.file("cut.png"), png_bytes(9).substr(0, 60));
  std::filesystem::create_directories(tmp.file("folder.png"));
  ASSERT_EQ(::mkfifo(tmp.file("pipe.png").c_str(), 0600), 0);
  write_png(tmp.file("good.png"), 10);

  struct Case {
    std::string path;
    std::string error;  // empty: the decoder's own text, not checked
  };
  const std::vector<Case> cases = {
      {tmp.file("note.png"), ""},
      {tmp.file("cut.png"), ""},
      {tmp.file("folder.png"), "Is a directory (os error 21)"},
      {tmp.file("pipe.png"), "not a regular file"},  // a FIFO given directly must not block
      {tmp.file("missing.png"), "No such file or directory (os error 2)"},
  };
  std::vector<std::string> files;
  for (const auto& c : cases) files.push_back(c.path);
  // The good file comes last, so it also checks that earlier failures do not stop the loop.
  files.push_back(tmp.file("good.png"));

  ::testing::internal::CaptureStderr();
  const ImportSummary result = run_import(app.shell(), app.state.library(), files);
  EXPECT_EQ(counts(result), (ImportSummary{1, 0, 5, 6}));
  const auto lines = lines_of(::testing::internal::GetCapturedStderr());
  ASSERT_EQ(lines.size(), cases.size());
  // Each is named with the reason the log gives.
  ASSERT_EQ(result.failures.size(), cases.size());
  // Failures are listed in input order, and each log line is the fixed prefix, the path, then the
  // same error text the summary carries.
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(result.failures[i].path, cases[i].path);
    EXPECT_EQ("画像の取り込みに失敗 " + cases[i].path + ": " + result.failures[i].error, lines[i]);
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string prefix = "画像の取り込みに失敗 " + cases[i].path + ": ";
    if (cases[i].error.empty()) {
      EXPECT_TRUE(lines[i].starts_with(prefix) && lines[i].size() > prefix.size()) << lines[i];
    } else {
      EXPECT_EQ(lines[i], prefix + cases[i].error);
    }
  }
  EXPECT_EQ(live_rows(app).size(), 1u);
}

// A BMP file of the given info header (40 or 64 bytes, the rest zeros)
// followed by `data`.
std::string bmp_bytes(uint32_t header_size, int32_t width, int32_t height, uint16_t bpp, uint32_t compression,
                      const std::string& data) {
  // Writes the low `bytes` bytes of v, least significant first.
  auto le = [](std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
  };
  std::string header;
  le(header, header_size, 4), le(header, static_cast<uint32_t>(width), 4), le(header, static_cast<uint32_t>(height), 4);
  le(header, 1, 2), le(header, bpp, 2), le(header, compression, 4);
  // The fields above take 20 bytes; the rest, up to header_size, is zero-filled.
  header.resize(header_size, '\0');
  std::string file = "BM";
  le(file, static_cast<uint32_t>(14 + header.size() + data.size()), 4), le(file, 0, 4);
  le(file, static_cast<uint32_t>(14 + header.size()), 4);
  return file + header + data;
}

TEST(RunImport, RefusalsNameTheFileAndSayWhatIsWrong) {
  AppFixture app;
  TempDir tmp;
  std::vector<uint8_t> noise(32 * 32 * 3);
  // Fills a 32x32 RGB image (3072 bytes) from a fixed formula, so every run writes the same file.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 % 253);
  write_text_file(tmp.file("damaged.tif"),
                  testing::tiff_with_damaged_first_strip(
                      testing::tiff_of({32, 32, 3, PHOTOMETRIC_RGB, 0xFFFF, COMPRESSION_ADOBE_DEFLATE, noise}), 8, 24));
  // Only the four-byte TIFF signature, with nothing after it.
  write_text_file(tmp.file("header.tif"), std::string("II*\0", 4));
  write_text_file(tmp.file("rle24.bmp"), bmp_bytes(64, 2, 1, 24, 4, std::string("\x02\0\0\0\0\x01", 6)));
  // 16383x16383 is 268402689 pixels, over the 40000000 limit. No pixel data follows, so the
  // refusal comes from the header's size alone.
  write_text_file(tmp.file("square.bmp"), bmp_bytes(40, 16383, 16383, 32, 0, ""));
  write_png(tmp.file("good.png"), 11);

  struct Case {
    std::string path;
    std::string error;  // the whole text, or its start when it ends in "..."
  };
  const std::vector<Case> cases = {
      {tmp.file("damaged.tif"), "cannot decode TIFF image: ZIPDecode: Decoding error ..."},
      // libtiff's texts name the file, not an in-memory stand-in.
      {tmp.file("header.tif"), "cannot decode TIFF image: header.tif: Cannot read TIFF header"},
      {tmp.file("rle24.bmp"), "cannot decode BMP image: OS/2 bitmaps compressed with RLE24 are not supported"},
      {tmp.file("square.bmp"), "image is too large: 16383x16383 (limit 40000000 pixels)"},
  };
  std::vector<std::string> files;
  for (const auto& c : cases) files.push_back(c.path);
  files.push_back(tmp.file("good.png"));

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(counts(run_import(app.shell(), app.state.library(), files)), (ImportSummary{1, 0, 4, 5}));
  const auto lines = lines_of(::testing::internal::GetCapturedStderr());
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string expected = "画像の取り込みに失敗 " + cases[i].path + ": " + cases[i].error;
    // The decoder's detail after the shown start may vary, so only the prefix before " ..." is
    // compared.
    if (expected.ends_with(" ...")) {
      EXPECT_TRUE(lines[i].starts_with(expected.substr(0, expected.size() - 4))) << lines[i];
    } else {
      EXPECT_EQ(lines[i], expected);
    }
  }
  // Nothing of the refused files is stored: one capture, one image file.
  EXPECT_EQ(live_rows(app).size(), 1u);
  size_t images = 0;
  // Counts full-size WebP images, leaving out thumbnails; exactly one means no refused file left
  // an image behind.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app.state.data_dir + "/data")) {
    const std::string path = entry.path().string();
    if (path.ends_with(".webp") && path.find("/thumbs/") == std::string::npos) ++images;
  }
  EXPECT_EQ(images, 1u);
}

TEST(RunImport, CreatedAtIsTheModificationTimeUnlessBefore1970) {
  struct Case {
    const char* name;
    time_t mtime;
    bool now;  // the import time instead
  };
  // An mtime of 0 is kept as is, while any negative time falls back to the import time.
  const Case cases[] = {
      {"after 1970", kDated, false},
      {"the epoch itself", 0, false},
      {"one second before 1970", -1, true},
      {"ten years before 1970", -315619200, true},
  };
  int seed = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture app;
    TempDir tmp;
    const std::string path = tmp.file("old.png");
    write_png(path, ++seed);
    set_mtime(path, c.mtime);
    // The time taken by the import bounds created_at when the fallback applies.
    const int64_t before = now_secs();
    ASSERT_EQ(run_import(app.shell(), app.state.library(), {path}), (ImportSummary{1, 0, 0, 1}));
    const int64_t after = now_secs();

    const auto rows = live_rows(app);
    ASSERT_EQ(rows.size(), 1u);
    if (c.now) {
      EXPECT_GE(rows[0].created_at, before);
      EXPECT_LE(rows[0].created_at, after);
    } else {
      EXPECT_EQ(rows[0].created_at, c.mtime);
    }
    // The image is filed under the date it was given.
    EXPECT_EQ(rows[0].rel_path, capture_rel_path(rows[0].sha256, rows[0].created_at));
    EXPECT_TRUE(file_exists(rows[0].abs_path));
  }
}

TEST(RunImport, EmptyListReportsZeroOfZero) {
  AppFixture app;
  // An empty list still produces one progress event and one summary, both with zeros.
  EXPECT_EQ(run_import(app.shell(), app.state.library(), {}), (ImportSummary{}));
  EXPECT_EQ(app.fake.broadcaster.events(),
            (std::vector<testing::BroadcastEvent>{{"velmora://import-progress", progress(0, 0)},
                                                  {"velmora://import-done", summary(0, 0, 0, 0)}}));
}

TEST(RunImport, BroadcastFailuresDoNotStopTheImport) {
  AppFixture app;
  TempDir tmp;
  write_png(tmp.file("x.png"), 30);
  // Every broadcast fails, yet storing and queuing go on, and the summary still comes back from
  // run_import.
  app.fake.broadcaster.fail_with("shell gone");
  EXPECT_EQ(run_import(app.shell(), app.state.library(), {tmp.file("x.png")}), (ImportSummary{1, 0, 0, 1}));
  EXPECT_EQ(live_rows(app).size(), 1u);
  EXPECT_EQ(app.queued_jobs().size(), 1u);
}

TEST(SpawnImport, AnswersTheCountAndImportsOnItsOwnThread) {
  AppFixture app;
  TempDir tmp;
  write_png(tmp.file("one.png"), 40);
  write_png(tmp.file("two.png"), 41);
  // Returns the number of paths it was given straight away; the import runs on a separate thread
  // and reports through the broadcaster.
  const size_t handed = spawn_import(app.shell(), app.state, {tmp.file("one.png"), tmp.file("two.png")});
  EXPECT_EQ(handed, 2u);

  const auto done = app.fake.broadcaster.wait_for("velmora://import-done");
  ASSERT_TRUE(done);
  EXPECT_EQ(*done, summary(2, 0, 0, 2));
  // The thread lets go of its clone of the database handle as it ends; wait
  // for that so that the fixture outlives it.
  const auto deadline = std::chrono::steady_clock::now() + testing::kFakeWaitTimeout;
  while (app.state.db.use_count() > 1 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_EQ(app.state.db.use_count(), 1);
  EXPECT_EQ(live_rows(app).size(), 2u);
  EXPECT_EQ(app.queued_jobs().size(), 2u);
}

TEST(OrderedRecognition, RunsJobsTogetherAndDeliversThemInSubmitOrder) {
  // Job 0 finishes only after jobs 1 and 2 have started, so it can only
  // finish when three run at once; its result still comes first.
  std::mutex mu;
  std::condition_variable cv;
  int started = 0;
  std::vector<int64_t> delivered;
  std::vector<std::string> errors;
  {
    // Three worker threads; the first callback runs a job, and the second receives each job with
    // its result.
    OrderedRecognition ocr(
        3,
        [&](const OcrJob& job) -> Result<RecognizedText> {
          std::unique_lock<std::mutex> lock(mu);
          ++started;
          cv.notify_all();
          if (job.capture_id == 0) {
            // Job 0 waits up to 10 seconds for three jobs to have started, so the test fails
            // instead of hanging when fewer run at once.
            if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return started >= 3; }))
              return fail("job 0 ran alone");
          }
          // A failure is delivered in its turn like any result, carrying its message.
          if (job.capture_id == 4) return fail("cannot read " + job.image_path);
          RecognizedText text;
          // The width carries the job's id, so the delivery callback can check that each result is
          // paired with its own job.
          text.width = job.capture_id;
          return text;
        },
        [&](const OcrJob& job, Result<RecognizedText> result) {
          delivered.push_back(job.capture_id);
          if (!result)
            errors.push_back(result.error().message);
          else
            EXPECT_EQ(result->width, job.capture_id);
        });
    for (int64_t id = 0; id < 6; ++id) ocr.submit(OcrJob{id, "/img/" + std::to_string(id)});
    // The check right after relies on finish() having delivered every submitted job.
    ocr.finish();
    EXPECT_EQ(delivered, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
  }
  // Checked after the scope ends, so destroying the runner must not drop or repeat a delivery.
  EXPECT_EQ(errors, (std::vector<std::string>{"cannot read /img/4"}));
}

TEST(OrderedRecognition, TakesEveryProcessorUpToTheFilesAndTheCap) {
  struct Case {
    const char* what;
    size_t files;
    size_t processors;
    size_t threads;
  };
  const Case cases[] = {
      {"one file reads on one thread", 1, 8, 1},
      {"fewer files than processors: one thread each", 3, 8, 3},
      {"every processor of an eight-core machine", 1000, 8, 8},
      {"a large machine stops at the cap", 1000, 64, OrderedRecognition::kMaxThreads},
      {"an unknown processor count still reads", 1000, 0, 1},
      {"no file still starts one worker", 0, 8, 1},
  };
  // The thread count is the smallest of the file count, the processor count and kMaxThreads, but
  // never below 1, even for zero files or an unknown processor count.
  for (const Case& c : cases) EXPECT_EQ(OrderedRecognition::threads_for(c.files, c.processors), c.threads) << c.what;
}

}  // namespace
}  // namespace velmora

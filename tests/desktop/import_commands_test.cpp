/*
 * Tests the commands that import images from a folder or from dropped paths and the command that
 * backfills missing thumbnails. import_folder and import_paths filter their input, answer at once
 * with how many files they handed over, and run the import on another thread. That thread
 * broadcasts a summary under kImportDone. generate_thumbnails answers with the number of live
 * captures lacking a thumbnail and writes the thumbnails on a backfill thread. The fixture waits
 * for the event and then for threads to release the library before checking rows.
 */
#include "desktop/commands/import_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "command_harness.h"
#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/thumbnail.h"
#include "intake/import.h"
#include "intake/store_pipeline.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "support/stored_image.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::file_exists;
using testing::kFakeWaitTimeout;
using testing::missing_key;
using testing::pattern_image;
using testing::TempDir;
using testing::write_text_file;

// Event carrying the import summary once an import thread has finished.
constexpr const char* kImportDone = "velmora://import-done";

// A 20×12 patterned PNG, where different seeds give different pixels and so different stored
// hashes.
void write_png(const std::string& path, int seed) {
  auto png = encode_png(pattern_image(20, 12, seed));
  ASSERT_TRUE(png);
  write_text_file(path, *png);
}

// Built by the same import_summary_json the command uses, with no failure entries.
Json summary(uint64_t imported, uint64_t skipped, uint64_t failed, uint64_t total) {
  return import_summary_json(ImportSummary{imported, skipped, failed, total});
}

// Polls with yield until the file appears. It returns false once kFakeWaitTimeout has passed.
bool wait_for_file(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + kFakeWaitTimeout;
  while (!file_exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

class ImportCommands : public ::testing::Test {
 protected:
  CommandHarness h{register_import_commands};
  testing::LibraryFixture& lib = h.app.lib;
  testing::FakeBroadcaster& events = h.app.fake.broadcaster;
  TempDir files;

  // The summary of the one import the call started, once its thread is done.
  Json finished_import() {
    // Waits for the event, then for the library to be released, so database checks see the
    // import's final rows. A count of exactly 1 shows that one call starts one import. If the
    // event never comes, a null Json is returned.
    auto done = events.wait_for(kImportDone);
    EXPECT_TRUE(done) << "the import never finished";
    h.wait_for_threads_to_release_library();
    EXPECT_EQ(events.count(kImportDone), 1u);
    return done.value_or(Json());
  }

  // A live capture with its image file, and its thumbnail unless told not to.
  CaptureRow stored(int seed, bool with_thumbnail = true) {
    // The capture is stored as WebP with default values. When a thumbnail is wanted, it is made
    // from the same pixels, so tests can compare against make_thumbnail_pixels.
    const RgbaImage image = pattern_image(30, 20, seed);
    auto encoded = encode_webp(image);
    EXPECT_TRUE(encoded);
    auto result = store_image(h.app.state.library(), *encoded, NewCaptureValues{});
    EXPECT_TRUE(result) << result.error().message;
    if (with_thumbnail) {
      EXPECT_TRUE(make_thumbnail(lib.data_dir(), result->row.sha256, image));
    }
    return result->row;
  }
};

// A file, a missing path, an empty string and a file with a trailing slash are all refused with
// the message followed by the given text. No import starts.
TEST_F(ImportCommands, ImportFolderRefusesWhatIsNoFolder) {
  write_png(files.file("image.png"), 1);
  for (const std::string& dir :
       {files.file("image.png"), files.file("missing"), std::string(""), files.file("image.png") + "/"}) {
    EXPECT_EQ(h.error("import_folder", Json{{"dir", dir}}.dump()), "フォルダが見つかりません: " + dir) << dir;
  }
  EXPECT_EQ(events.count(kImportDone), 0u) << "nothing was started";
}

// An empty folder answers 0 but still broadcasts a summary of zeros.
TEST_F(ImportCommands, ImportFolderOfAnEmptyFolderStillReportsASummary) {
  ASSERT_EQ(::mkdir(files.file("empty").c_str(), 0755), 0);
  EXPECT_EQ(h.ok("import_folder", Json{{"dir", files.file("empty")}}.dump()), Json(0));
  EXPECT_EQ(finished_import(), summary(0, 0, 0, 0));
}

// The walk goes through the link and into subfolders, and matches extensions regardless of case.
// The .txt file is skipped, while the broken .jpg is handed over and fails. That gives the answer
// 4 and a summary of 3 imported, 1 failed and 4 total. The failures list is cleared before
// comparing because summary() has none.
TEST_F(ImportCommands, ImportFolderHandsOverEveryImageBelowIt) {
  write_png(files.file("top/a.png"), 1);
  write_png(files.file("top/nested/b.PNG"), 2);
  write_png(files.file("top/nested/deeper/c.png"), 3);
  write_text_file(files.file("top/notes.txt"), "not an image");
  write_text_file(files.file("top/broken.jpg"), "not a jpeg either");
  ASSERT_EQ(::symlink(files.file("top").c_str(), files.file("link").c_str()), 0);

  EXPECT_EQ(h.ok("import_folder", Json{{"dir", files.file("link")}}.dump()), Json(4))
      << "a link to the chosen folder is followed";
  Json done = finished_import();
  // The file that could not be added is named, under the path it was found at.
  ASSERT_EQ(done["failures"].size(), 1u) << done;
  EXPECT_EQ(done["failures"][0]["path"], files.file("link/broken.jpg"));
  EXPECT_FALSE(done["failures"][0]["error"].get<std::string>().empty());
  done["failures"] = Json::array();
  EXPECT_EQ(done, summary(3, 0, 1, 4));
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures WHERE app_name = 'import'"), 3);
  EXPECT_EQ(h.app.queued_jobs().size(), 3u);
}

TEST_F(ImportCommands, ImportFolderRefusesAPathHoldingANul) {
  // The system would open the folder up to the NUL, and every path below it
  // would keep the NUL and list that folder again below itself, without end.
  write_png(files.file("image.png"), 1);
  for (const std::string& dir :
       {files.path() + std::string("\0", 1), files.path() + std::string("\0/sub", 5), std::string("\0", 1)}) {
    EXPECT_EQ(h.error("import_folder", Json{{"dir", dir}}.dump()), "フォルダが見つかりません: " + dir);
  }
  EXPECT_EQ(events.count(kImportDone), 0u) << "nothing was started";
  // Dropped paths holding one name another file than they show: passed over.
  EXPECT_EQ(importable_paths({files.file("image.png") + std::string("\0.png", 5), files.file("image.png")}),
            std::vector<std::string>{files.file("image.png")});
}

// Only upper.PNG is usable. A folder named .png, a .txt file, a name that is only ".png", a file
// with no extension and a missing file are all dropped before the import.
TEST_F(ImportCommands, ImportPathsKeepsOnlyImageFiles) {
  write_png(files.file("upper.PNG"), 1);
  write_png(files.file(".png"), 2);
  write_png(files.file("noext"), 3);
  write_text_file(files.file("text.txt"), "hello");
  ASSERT_EQ(::mkdir(files.file("folder.png").c_str(), 0755), 0);
  const std::vector<std::string> given = {files.file("folder.png"), files.file("text.txt"), files.file("upper.PNG"),
                                          files.file(".png"),       files.file("noext"),    files.file("gone.png")};
  EXPECT_EQ(h.ok("import_paths", Json{{"paths", given}}.dump()), Json(1));
  EXPECT_EQ(finished_import(), summary(1, 0, 0, 1));
}

// A repeated path is handed over twice. The second copy is skipped as already stored, leaving one
// row.
TEST_F(ImportCommands, ImportPathsTakesARepeatedPathTwice) {
  write_png(files.file("same.png"), 1);
  const std::vector<std::string> twice = {files.file("same.png"), files.file("same.png")};
  EXPECT_EQ(h.ok("import_paths", Json{{"paths", twice}}.dump()), Json(2));
  EXPECT_EQ(finished_import(), summary(1, 1, 0, 2));
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures"), 1);
}

// Even an empty list starts an import and reports zeros.
TEST_F(ImportCommands, ImportPathsWithNothingUsableStillStartsAnImport) {
  EXPECT_EQ(h.ok("import_paths", R"({"paths":[]})"), Json(0));
  EXPECT_EQ(finished_import(), summary(0, 0, 0, 0));
}

// The given name's extension decides, so link.jpg is kept, and it points at a regular file. A
// dangling link and a FIFO are dropped. Input order is kept.
TEST_F(ImportCommands, ImportablePathsFollowLinksButSkipSpecialFiles) {
  write_png(files.file("real.png"), 1);
  ASSERT_EQ(::symlink(files.file("real.png").c_str(), files.file("link.jpg").c_str()), 0);
  ASSERT_EQ(::symlink(files.file("nowhere.png").c_str(), files.file("dangling.png").c_str()), 0);
  ASSERT_EQ(::mkfifo(files.file("pipe.png").c_str(), 0644), 0);
  EXPECT_EQ(importable_paths(
                {files.file("pipe.png"), files.file("link.jpg"), files.file("dangling.png"), files.file("real.png")}),
            (std::vector<std::string>{files.file("link.jpg"), files.file("real.png")}))
      << "a FIFO named like an image would stall the import thread";
}

// Each payload is refused before any import starts. Null values, arrays and non-string elements
// are not coerced.
TEST_F(ImportCommands, ArgumentsAreReadStrictly) {
  struct Case {
    const char* command;
    const char* payload;
    std::string error;
  } cases[] = {
      {"import_folder", "{}", missing_key("import_folder", "dir")},
      {"import_folder", R"({"dir":null})",
       "invalid args `dir` for command `import_folder`: invalid type: null, expected a string"},
      {"import_folder", R"({"dir":["/tmp"]})",
       "invalid args `dir` for command `import_folder`: invalid type: sequence, expected a string"},
      {"import_paths", "{}", missing_key("import_paths", "paths")},
      {"import_paths", R"({"paths":"/tmp/a.png"})",
       "invalid args `paths` for command `import_paths`: invalid type: string \"/tmp/a.png\", expected a sequence"},
      {"import_paths", R"({"paths":[1]})",
       "invalid args `paths` for command `import_paths`: invalid type: integer `1`, expected a string"},
      {"import_paths", R"({"paths":["/tmp/a.png",null]})",
       "invalid args `paths` for command `import_paths`: invalid type: null, expected a string"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error(c.command, c.payload), c.error) << c.command << " " << c.payload;
  EXPECT_EQ(events.count(kImportDone), 0u);
}

// The answer counts live captures whose thumbnail is missing, so it is 0 when all exist.
// captures_missing_thumbnails lists them in row order, b then c.
TEST_F(ImportCommands, GenerateThumbnailsMakesOnlyTheMissingOnes) {
  EXPECT_EQ(h.ok("generate_thumbnails"), Json(0));
  const CaptureRow a = stored(1);
  const CaptureRow b = stored(2);
  EXPECT_EQ(h.ok("generate_thumbnails"), Json(0)) << "every thumbnail exists";

  ASSERT_EQ(::unlink(b.thumb_abs.c_str()), 0);
  const CaptureRow c = stored(3, /*with_thumbnail=*/false);
  auto missing = captures_missing_thumbnails(h.app.state);
  ASSERT_TRUE(missing);
  ASSERT_EQ(missing->size(), 2u);
  EXPECT_EQ((*missing)[0].id, b.id);
  EXPECT_EQ((*missing)[1].id, c.id);

  EXPECT_EQ(h.ok("generate_thumbnails"), Json(2));
  ASSERT_TRUE(wait_for_file(c.thumb_abs)) << "the backfill thread writes them in row order";
  EXPECT_TRUE(file_exists(b.thumb_abs));
  auto thumb = decode_image_file(c.thumb_abs);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(*thumb, make_thumbnail_pixels(pattern_image(30, 20, 3)));
  EXPECT_TRUE(file_exists(a.thumb_abs));
}

// The trashed capture is not counted. A directory at the thumbnail path still counts as missing,
// so the answer is 1.
TEST_F(ImportCommands, GenerateThumbnailsPassesOverTrashedCaptures) {
  const CaptureRow trashed = stored(1, false);
  lib.trash(trashed.id, 5);
  const CaptureRow live = stored(2, false);
  ASSERT_TRUE(create_dir_all(live.thumb_abs)) << "a folder in the thumbnail's place";
  // Without its image the backfill of this capture fails before it touches
  // a file, so the thread, which nothing can wait for, leaves no trace.
  ASSERT_EQ(::unlink(live.abs_path.c_str()), 0);
  EXPECT_EQ(h.ok("generate_thumbnails"), Json(1));
  auto missing = captures_missing_thumbnails(h.app.state);
  ASSERT_TRUE(missing);
  ASSERT_EQ(missing->size(), 1u);
  EXPECT_EQ(missing->front().id, live.id);
  EXPECT_FALSE(file_exists(trashed.thumb_abs));
}

// The holder thread keeps the database inside with() until released. The async command must not
// answer within 50 ms, and after release it answers "1", the single capture without a thumbnail.
TEST_F(ImportCommands, GenerateThumbnailsAnswersFromItsOwnThreadAndHoldsNoCallerMeanwhile) {
  stored(1);
  stored(2, /*with_thumbnail=*/false);
  // Another thread holds the database, as a long write would: the command
  // still returns at once, and answers once its walk could run.
  std::promise<void> release;
  std::promise<void> holding;
  std::thread holder([&] {
    (void)h.app.state.db->with([&](Database&) -> Status {
      holding.set_value();
      release.get_future().wait();
      return ok();
    });
  });
  holding.get_future().wait();
  std::promise<testing::CommandAnswer> answered;
  ASSERT_TRUE(invoke_handler_async(h.table, h.app.shell(), h.managed, "generate_thumbnails", CommandPayload::json("{}"),
                                   [&](Result<Json> a) { answered.set_value(testing::page_form(a)); }));
  auto answer = answered.get_future();
  EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
      << "no answer while the walk cannot run";
  release.set_value();
  holder.join();
  ASSERT_EQ(answer.wait_for(kFakeWaitTimeout), std::future_status::ready);
  const testing::CommandAnswer a = answer.get();
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.json, "1");
}

// With the captures table renamed, the query fails, and the database's message comes back as the
// command's error.
TEST_F(ImportCommands, GenerateThumbnailsAnswersADatabaseError) {
  stored(1, false);
  ASSERT_TRUE(lib.db().exec("ALTER TABLE captures RENAME TO captures_gone"));
  EXPECT_NE(h.error("generate_thumbnails").find("no such table: captures"), std::string::npos);
}

}  // namespace
}  // namespace velmora

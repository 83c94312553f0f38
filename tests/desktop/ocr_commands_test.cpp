/*
 * Exercises the OCR commands through a CommandHarness whose language lister reads a temporary
 * tessdata directory, so the language report follows whatever files a test writes there. Tests set
 * ocr_state and ocr_error directly in the captures table. They then check the ocr_stats counts,
 * the resets done by the reocr commands and the jobs those commands queue, and reindex_from_disk
 * restoring rows from stored files. As the stats test reads them, the states are 0 pending, 1
 * done, 2 failed and 3 skipped. The later tests cover argument errors, SQL errors passed back as
 * text, and refusing stored paths that resolve outside the library.
 */
#include "desktop/commands/ocr_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "command_harness.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/search.h"
#include "platform/tesseract_recognition.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::missing_key;
using testing::TempDir;
using testing::write_text_file;

class OcrCommands : public ::testing::Test {
 protected:
  // Declared before h, so the directory already exists when the registration lambda copies its
  // path.
  TempDir tessdata;
  CommandHarness h{[this](CommandTable& t) {
    // The lister runs on each ocr_status call instead of once at registration, so files written
    // later in a test are seen by the next call.
    register_ocr_commands(t, [dir = tessdata.path()] { return installed_language_tags(dir); });
  }};
  testing::LibraryFixture& lib = h.app.lib;

  // A null error pointer binds SQL NULL to ocr_error. Because the ASSERTs sit in a void helper, a
  // failure returns only from this helper, not from the test.
  void set_state(int64_t id, int state, const char* error = nullptr) {
    auto stmt = lib.db().prepare("UPDATE captures SET ocr_state = ?2, ocr_error = ?3 WHERE id = ?1");
    ASSERT_TRUE(stmt);
    ASSERT_TRUE(stmt->bind_all(id, int64_t{state}, error ? std::optional<std::string>(error) : std::nullopt));
    ASSERT_TRUE(stmt->run());
  }
  int64_t state_of(int64_t id) { return lib.scalar("SELECT ocr_state FROM captures WHERE id = " + std::to_string(id)); }
  // Pairs each queued capture id with its image path, in queue order.
  std::vector<std::pair<int64_t, std::string>> jobs() {
    std::vector<std::pair<int64_t, std::string>> out;
    for (const auto& job : h.app.queued_jobs()) out.emplace_back(job.capture_id, job.image_path);
    return out;
  }
  // This is the same absolute path the commands are expected to put on each queued job.
  std::string image_of(const CaptureRow& row) { return join_path(lib.data_dir(), row.rel_path); }
};

TEST_F(OcrCommands, StatsOfAnEmptyLibraryAreZerosNeverNull) {
  EXPECT_EQ(h.call("ocr_stats").json, R"({"total":0,"pending":0,"done":0,"failed":0,"skipped":0})");
}

TEST_F(OcrCommands, StatsCountLiveCapturesByState) {
  const int states[] = {0, 1, 1, 1, 2, 3, 3};
  // Seven live captures in states 0,1,1,1,2,3,3 give pending 1, done 3, failed 1 and skipped 2.
  for (int i = 0; i < 7; ++i) set_state(lib.add(i, i).id, states[i]);
  for (int state : {0, 1, 2, 3}) {
    // One trashed capture per state; the expected counts show that none of them is counted, not
    // even in total.
    const int64_t trashed = lib.add(100 + state, 100).id;
    set_state(trashed, state);
    lib.trash(trashed, 5);
  }
  EXPECT_EQ(h.call("ocr_stats").json, R"({"total":7,"pending":1,"done":3,"failed":1,"skipped":2})");
}

TEST_F(OcrCommands, StatusReportsTheInstalledLanguagesAsTags) {
  EXPECT_EQ(h.call("ocr_status").json, R"({"languages":[],"japanese":false})");

  write_text_file(tessdata.file("eng.traineddata"), "x");
  write_text_file(tessdata.file("osd.traineddata"), "x");
  // A directory named like a data file is not reported, and neither is osd.traineddata.
  ASSERT_EQ(::mkdir(tessdata.file("deu.traineddata").c_str(), 0755), 0) << "a folder is no data file";
  EXPECT_EQ(h.call("ocr_status").json, R"({"languages":["en"],"japanese":false})");

  // Installed meanwhile: the next call sees it.
  write_text_file(tessdata.file("jpn.traineddata"), "x");
  write_text_file(tessdata.file("jpn_vert.traineddata"), "x");
  write_text_file(tessdata.file("chi_tra.traineddata"), "x");
  // jpn_vert adds no second "ja" entry; the expected order is zh-Hant, en, ja.
  EXPECT_EQ(h.call("ocr_status").json, R"({"languages":["zh-Hant","en","ja"],"japanese":true})");
}

TEST_F(OcrCommands, JapaneseIsAnyTagBeginningWithJa) {
  struct Case {
    std::vector<std::string> tags;
    bool japanese;
  } cases[] = {
      {{}, false},    {{"en-US"}, false}, {{"en-US", "ja-JP"}, true}, {{"JA-jp"}, true},
      {{"Ja"}, true}, {{"j"}, false},     {{"en", "jA"}, true},       {{"zh-Hant", "kor"}, false},
  };
  for (const auto& c : cases) {
    const OcrStatus status = ocr_status([&] { return c.tags; });
    // The tags are passed through unchanged as the languages list.
    EXPECT_EQ(status.languages, c.tags);
    EXPECT_EQ(status.japanese, c.japanese) << ::testing::PrintToString(c.tags);
  }
}

TEST_F(OcrCommands, StatusNeedsNoState) {
  write_text_file(tessdata.file("jpn.traineddata"), "x");
  ManagedState empty;
  // The handler runs with an empty ManagedState and still succeeds, so ocr_status reads no managed
  // state.
  auto answer =
      testing::page_form(invoke_handler(h.table, h.app.shell(), empty, "ocr_status", CommandPayload::json("{}")));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  EXPECT_EQ(answer->json, R"({"languages":["ja"],"japanese":true})");
}

TEST_F(OcrCommands, ReocrCaptureResetsAndQueuesAnyCapture) {
  const CaptureRow done = lib.add(1, 1000);
  lib.set_ocr_lines(done.id, {"searchable words"});
  const CaptureRow failed = lib.add(2, 2000);
  set_state(failed.id, 2, "engine broke");
  lib.trash(failed.id, 5);

  // Resets a capture in the done state to pending (0) and answers null.
  EXPECT_EQ(h.ok("reocr_capture", R"({"id":)" + std::to_string(done.id) + "}"), Json(nullptr));
  EXPECT_EQ(state_of(done.id), 0);
  EXPECT_EQ(h.ok("ocr_stats").at("pending"), Json(1));
  auto found = search_captures(lib.db(), lib.data_dir(), "searchable", SearchFilters{}, 10, 0, true);
  ASSERT_TRUE(found);
  // The reset leaves the old OCR lines in place, so "searchable" still finds the capture.
  EXPECT_EQ(found->size(), 1u) << "the old lines stay searchable until the worker replaces them";

  // The capture is trashed and failed, and it is still reset and its error cleared, so
  // reocr_capture accepts any existing capture.
  EXPECT_EQ(h.ok("reocr_capture", R"({"id":)" + std::to_string(failed.id) + "}"), Json(nullptr));
  EXPECT_EQ(state_of(failed.id), 0);
  EXPECT_EQ(lib.scalar("SELECT ocr_error IS NULL FROM captures WHERE id = " + std::to_string(failed.id)), 1);

  // Jobs are queued in call order, each with the capture's image path.
  EXPECT_EQ(jobs(),
            (std::vector<std::pair<int64_t, std::string>>{{done.id, image_of(done)}, {failed.id, image_of(failed)}}));
}

TEST_F(OcrCommands, ReocrCaptureOfAnUnknownIdQueuesNothing) {
  lib.add(1, 1000);
  EXPECT_EQ(h.error("reocr_capture", R"({"id":42})"), "capture not found: 42");
  // A negative id gets the same not-found error, and no job is queued for either call.
  EXPECT_EQ(h.error("reocr_capture", R"({"id":-7})"), "capture not found: -7");
  EXPECT_TRUE(jobs().empty());
}

TEST_F(OcrCommands, ReocrFailedQueuesLivePendingAndFailedCapturesInIdOrder) {
  // With no captures the command queues nothing and answers 0; the answer is the number of
  // captures queued.
  EXPECT_EQ(h.ok("reocr_failed"), Json(0));

  const CaptureRow pending = lib.add(1, 1000);
  const CaptureRow done = lib.add(2, 2000);
  const CaptureRow failed = lib.add(3, 3000);
  const CaptureRow skipped = lib.add(4, 4000);
  const CaptureRow trashed_failed = lib.add(5, 5000);
  set_state(done.id, 1);
  set_state(failed.id, 2, "boom");
  set_state(skipped.id, 3);
  set_state(trashed_failed.id, 2, "boom");
  lib.trash(trashed_failed.id, 5);

  // Only the live pending and failed captures are queued, in id order. The done, skipped and
  // trashed captures keep their states.
  EXPECT_EQ(h.ok("reocr_failed"), Json(2));
  EXPECT_EQ(jobs(), (std::vector<std::pair<int64_t, std::string>>{{pending.id, image_of(pending)},
                                                                  {failed.id, image_of(failed)}}));
  EXPECT_EQ(state_of(failed.id), 0);
  EXPECT_EQ(lib.scalar("SELECT ocr_error IS NULL FROM captures WHERE id = " + std::to_string(failed.id)), 1);
  EXPECT_EQ(state_of(done.id), 1);
  EXPECT_EQ(state_of(skipped.id), 3);
  EXPECT_EQ(state_of(trashed_failed.id), 2);

  set_state(pending.id, 1);
  set_state(failed.id, 1);
  // Once no live capture is pending or failed, the command queues nothing again.
  EXPECT_EQ(h.ok("reocr_failed"), Json(0));
  EXPECT_TRUE(jobs().empty());
}

TEST_F(OcrCommands, ReindexRestoresLostRowsFromTheirSidecars) {
  EXPECT_EQ(h.ok("reindex_from_disk"), Json(0));

  std::vector<CaptureRow> stored;
  for (uint8_t seed = 1; seed <= 3; ++seed) {
    // Each seed fills a distinct image, so the three stored files have distinct sha256 values.
    RgbaImage image{8, 8, std::vector<uint8_t>(8 * 8 * 4, seed)};
    auto encoded = encode_webp(image);
    ASSERT_TRUE(encoded);
    NewCaptureValues values;
    values.created_at = [seed] { return int64_t{1700000000} + seed; };
    values.app_name = "App";
    // store_image writes the file and its database row through the app's library state.
    auto result = store_image(h.app.state.library(), *encoded, values);
    ASSERT_TRUE(result) << result.error().message;
    stored.push_back(result->row);
  }
  EXPECT_EQ(h.ok("reindex_from_disk"), Json(0)) << "an intact library";
  EXPECT_TRUE(jobs().empty());

  for (int i : {0, 2}) {
    // Only the rows are deleted; the files on disk stay and are what reindex_from_disk restores
    // the rows from.
    ASSERT_TRUE(lib.db().exec("DELETE FROM captures WHERE id = " + std::to_string(stored[i].id)));
  }
  // Two rows restored. With the untouched capture that makes three rows in state 0, and only the
  // two restored rows are queued.
  EXPECT_EQ(h.ok("reindex_from_disk"), Json(2));
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures WHERE ocr_state = 0"), 3);
  auto queued = jobs();
  ASSERT_EQ(queued.size(), 2u);
  for (const auto& [id, path] : queued) {
    auto row = find_by_id(lib.db(), lib.data_dir(), id);
    ASSERT_TRUE(row && *row);
    EXPECT_EQ(path, image_of(**row));
    // The sha256 match shows that each restored row came from one of the two deleted captures.
    EXPECT_TRUE((*row)->sha256 == stored[0].sha256 || (*row)->sha256 == stored[2].sha256);
  }
}

TEST_F(OcrCommands, ArgumentsAndDatabaseErrors) {
  EXPECT_EQ(h.error("reocr_capture"), missing_key("reocr_capture", "id"));
  EXPECT_EQ(h.error("reocr_capture", R"({"id":null})"),
            "invalid args `id` for command `reocr_capture`: invalid type: null, expected i64");
  EXPECT_EQ(h.error("reocr_capture", R"({"id":"3"})"),
            "invalid args `id` for command `reocr_capture`: invalid type: string \"3\", expected i64");

  lib.add(1, 1000);
  // Renaming the captures table makes every database-backed OCR command fail with SQLite's text
  // and queue nothing.
  ASSERT_TRUE(lib.db().exec("ALTER TABLE captures RENAME TO captures_gone"));
  for (const char* command : {"ocr_stats", "reocr_failed"}) {
    EXPECT_NE(h.error(command).find("no such table: captures"), std::string::npos) << command;
  }
  EXPECT_NE(h.error("reocr_capture", R"({"id":1})").find("no such table: captures"), std::string::npos);
  EXPECT_TRUE(jobs().empty());
  // ocr_status still answers, because it reads only the language lister.
  EXPECT_EQ(h.call("ocr_status").json, R"({"languages":[],"japanese":false})") << "never fails";
}

TEST_F(OcrCommands, ReocrRefusesStoredPathsThatLeaveTheLibrary) {
  testing::TempDir outside;
  write_text_file(outside.file("passwd"), "root:x:0:0");
  const CaptureRow good = lib.add(1, 100);
  const CaptureRow linked = lib.add(2, 100);
  const CaptureRow unsafe = lib.add(3, 100);
  write_text_file(image_of(good), "image");
  // Writing this placeholder file creates the library's data directory.
  write_text_file(lib.file("data/.keep"), "");
  ::mkdir(parent_path(image_of(linked)).c_str(), 0755);
  // The stored path of linked becomes a symlink to a file outside the library.
  ASSERT_EQ(::symlink(outside.file("passwd").c_str(), image_of(linked).c_str()), 0);
  // This rel_path climbs out of the data directory with "..".
  ASSERT_TRUE(
      lib.db().exec("UPDATE captures SET rel_path = '../outside.webp' WHERE id = " + std::to_string(unsafe.id)));
  for (const CaptureRow& row : {good, linked, unsafe}) set_state(row.id, 2, "before");

  // The symlink case is refused after its target is resolved, and the error names the capture's
  // rel_path.
  EXPECT_EQ(h.error("reocr_capture", R"({"id":)" + std::to_string(linked.id) + "}"),
            "stored file lies outside the library: " + linked.rel_path);
  // The ".." path is refused with its own message.
  EXPECT_EQ(h.error("reocr_capture", R"({"id":)" + std::to_string(unsafe.id) + "}"),
            "unsafe relative path: ../outside.webp");
  EXPECT_TRUE(jobs().empty());
  // A refused capture keeps its failed state.
  EXPECT_EQ(state_of(linked.id), 2);

  // The retry of every failed capture passes over those two with a line.
  EXPECT_EQ(h.ok("reocr_failed"), Json(1));
  EXPECT_EQ(jobs(), (std::vector<std::pair<int64_t, std::string>>{{good.id, image_of(good)}}));
  EXPECT_EQ(state_of(good.id), 0);
  EXPECT_EQ(state_of(linked.id), 2);
  EXPECT_EQ(state_of(unsafe.id), 2);
}

}  // namespace
}  // namespace velmora

/*
 * Exercises the trash commands through a CommandHarness that has only register_trash_commands in
 * its table: delete_capture, restore_capture, purge_capture, list_trash, trash_count, empty_trash
 * and run_retention_now. Each test seeds captures straight into the library fixture and calls
 * commands by name with JSON text payloads. It then checks both the JSON answer and the database
 * rows or files behind it. The helpers read live captures through list_captures and trashed ones
 * through the list_trash answer, so the two views can be compared after each step.
 */
#include "desktop/commands/trash_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_harness.h"
#include "library/paths.h"
#include "library/search.h"
#include "library/settings.h"
#include "library/text.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::file_exists;
using testing::missing_key;
using testing::write_text_file;

class TrashCommands : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so each test gets its own harness and library
  // fixture.
  CommandHarness h{register_trash_commands};
  testing::LibraryFixture& lib = h.app.lib;

  // Reads the "id" field of each element of a JSON array answer, keeping its order, so list_trash
  // pages compare as plain id vectors.
  std::vector<int64_t> ids_of(const Json& rows) {
    std::vector<int64_t> ids;
    for (const auto& row : rows) ids.push_back(row.at("id").get<int64_t>());
    return ids;
  }
  std::vector<int64_t> live_ids() {
    // The live listing, in the order list_captures gives it; tests expect trashed captures to be
    // absent from it.
    auto rows = list_captures(lib.db(), lib.data_dir(), -1, 0, SearchFilters{}, true);
    EXPECT_TRUE(rows);
    std::vector<int64_t> ids;
    for (const auto& r : *rows) ids.push_back(r.id);
    return ids;
  }
  // The image, sidecar and thumbnail files a stored capture has.
  std::vector<std::string> write_files(const CaptureRow& row) {
    // Paths are built from the row's rel_path and sha256, the same names a purge must find. Each
    // file gets the content "x" so that whether it still exists can be checked afterwards.
    std::vector<std::string> paths = {join_path(lib.data_dir(), row.rel_path),
                                      join_path(lib.data_dir(), sidecar_rel_path(row.rel_path)),
                                      join_path(lib.data_dir(), thumb_rel_path(row.sha256))};
    for (const auto& p : paths) write_text_file(p, "x");
    return paths;
  }
  // A capture trashed at `deleted_at`, most recent last.
  CaptureRow trashed(int n, int64_t deleted_at) {
    CaptureRow row = lib.add(n, 1000 + n);
    // The deleted_at stamp is set directly rather than through delete_capture, so tests choose the
    // order list_trash sorts by.
    lib.trash(row.id, deleted_at);
    return row;
  }
};

TEST_F(TrashCommands, DeleteMovesIntoTheTrashAndOutOfTheListings) {
  const CaptureRow a = lib.add(1, 1000);
  const CaptureRow b = lib.add(2, 2000);
  const CaptureRow c = lib.add(3, 3000);
  // One capture is already in the trash, so trash_count moving from 1 to 2 shows the delete added
  // exactly one.
  trashed(4, 50);
  EXPECT_EQ(h.ok("trash_count"), Json(1));

  // Taken before the call so the new deleted_at stamp can be bounded from below; only a lower
  // bound is asserted.
  const int64_t before = now_secs();
  EXPECT_EQ(h.ok("delete_capture", R"({"id":)" + std::to_string(b.id) + "}"), Json(nullptr));
  EXPECT_EQ(h.ok("trash_count"), Json(2));
  // b leaves the live list while c and a keep their order.
  EXPECT_EQ(live_ids(), (std::vector<int64_t>{c.id, a.id}));
  const Json listed = h.ok("list_trash");
  ASSERT_EQ(listed.size(), 2u);
  // listed[0] is b because its fresh stamp is later than the 50 given to the capture trashed
  // earlier, and list_trash answers newest first.
  EXPECT_EQ(listed[0], capture_row_json(b)) << "the row answered is the capture record, unchanged";
  EXPECT_GE(lib.scalar("SELECT deleted_at FROM captures WHERE id = " + std::to_string(b.id)), before);
}

TEST_F(TrashCommands, DeletingATrashedCaptureStampsItAgain) {
  const CaptureRow row = trashed(1, 100);
  const int64_t before = now_secs();
  // Deleting an already trashed capture keeps a single trash entry but replaces its stamp of 100
  // with the current time.
  h.ok("delete_capture", R"({"id":)" + std::to_string(row.id) + "}");
  EXPECT_EQ(h.ok("trash_count"), Json(1));
  EXPECT_GE(lib.scalar("SELECT deleted_at FROM captures WHERE id = " + std::to_string(row.id)), before);
}

TEST_F(TrashCommands, UnknownIdsChangeNothingAndAnswerNull) {
  const CaptureRow row = lib.add(1, 1000);
  for (const char* name : {"delete_capture", "restore_capture"}) {
    // No capture has id 999 here; both commands answer null rather than an error.
    EXPECT_EQ(h.ok(name, R"({"id":999})"), Json(nullptr)) << name;
  }
  EXPECT_EQ(h.ok("restore_capture", R"({"id":)" + std::to_string(row.id) + "}"), Json(nullptr))
      << "restoring a live capture changes nothing";
  EXPECT_EQ(h.ok("trash_count"), Json(0));
  EXPECT_EQ(live_ids(), (std::vector<int64_t>{row.id}));
}

TEST_F(TrashCommands, RestoreBringsTheCaptureBackUnchanged) {
  // Title, tag, favourite flag and OCR text are all set before the round trip, so the search below
  // proves each survived trash and restore.
  const CaptureRow row = lib.add(1, 1000, "Editor", "notes");
  lib.tag(row.id, "work");
  lib.set_favorite(row.id);
  lib.set_ocr_lines(row.id, {"quarterly report"});
  const std::string id = R"({"id":)" + std::to_string(row.id) + "}";
  h.ok("delete_capture", id);
  h.ok("restore_capture", id);

  EXPECT_EQ(h.ok("trash_count"), Json(0));
  // One search combining text, tag and favourite filters must find the restored capture. That
  // needs its OCR text still indexed, its tag link and its favourite flag all back.
  auto found = search_captures(lib.db(), lib.data_dir(), "quarterly", SearchFilters{.tag = "work", .favorite = true},
                               10, 0, true);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(capture_row_json(found->front()), capture_row_json(find_by_id(lib.db(), lib.data_dir(), row.id)->value()));
  EXPECT_EQ(found->front().ocr_state, 1);
  EXPECT_TRUE(found->front().favorite);
}

TEST_F(TrashCommands, ListTrashPagesByMostRecentlyTrashed) {
  std::vector<int64_t> newest_first;
  // Capture n is trashed at 100*n, so a higher n is more recent. Inserting each id at the front
  // builds the list newest first, the order list_trash must return.
  for (int n = 1; n <= 5; ++n) newest_first.insert(newest_first.begin(), trashed(n, 100 * n).id);
  lib.add(99, 1);  // live: never listed

  struct Case {
    const char* name;
    std::string payload;
    std::vector<int64_t> ids;
  } cases[] = {
      {"no arguments", "{}", newest_first},
      {"nulls take the defaults", R"({"limit":null,"offset":null})", newest_first},
      {"third and fourth", R"({"limit":2,"offset":2})", {newest_first[2], newest_first[3]}},
      {"negative limit lists all", R"({"limit":-1,"offset":1})", {newest_first.begin() + 1, newest_first.end()}},
      {"negative offset counts as 0", R"({"limit":1,"offset":-7})", {newest_first[0]}},
      {"offset past the end", R"({"offset":5})", {}},
      {"limit 0", R"({"limit":0})", {}},
  };
  // "third and fourth": offset 2 skips indexes 0 and 1, and limit 2 takes indexes 2 and 3. A
  // negative limit lists everything and a negative offset counts as 0. Offset 5 equals the five
  // trashed captures, so its page is empty.
  for (const auto& c : cases) EXPECT_EQ(ids_of(h.ok("list_trash", c.payload)), c.ids) << c.name;
}

TEST_F(TrashCommands, ListTrashDefaultsToTwoHundred) {
  // 201 captures, one more than the default page of 200, so the default cuts off one row and
  // offset 200 yields just that row.
  for (int n = 1; n <= 201; ++n) trashed(n, n);
  EXPECT_EQ(h.ok("list_trash").size(), 200u);
  EXPECT_EQ(h.ok("list_trash", R"({"offset":200})").size(), 1u);
  EXPECT_EQ(h.ok("trash_count"), Json(201));
}

TEST_F(TrashCommands, PurgeRemovesOnlyTrashedCapturesWithEverythingTheyHad) {
  const CaptureRow live = lib.add(1, 1000);
  const CaptureRow gone = lib.add(2, 2000, "App", "title");
  lib.tag(gone.id, "t");
  lib.set_ocr_lines(gone.id, {"unique words"});
  const auto live_files = write_files(live);
  const auto gone_files = write_files(gone);
  // Both captures got their files while live; only gone is trashed afterwards, at stamp 10.
  lib.trash(gone.id, 10);

  // A live capture and an unknown id are both refused, each with its own message, and neither
  // refusal touches the live capture's files.
  EXPECT_EQ(h.error("purge_capture", R"({"id":)" + std::to_string(live.id) + "}"), "ゴミ箱の項目ではありません");
  EXPECT_EQ(h.error("purge_capture", R"({"id":12345})"), "キャプチャが見つかりません");
  for (const auto& f : live_files) EXPECT_TRUE(file_exists(f)) << f;

  EXPECT_EQ(h.ok("purge_capture", R"({"id":)" + std::to_string(gone.id) + "}"), Json(nullptr));
  const std::string id = std::to_string(gone.id);
  // Purging must remove the row, its OCR lines, its tag links and its full-text entry.
  // fts_match("unique") checks that the OCR words no longer match.
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures WHERE id = " + id), 0);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM ocr_lines WHERE capture_id = " + id), 0);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM capture_tags WHERE capture_id = " + id), 0);
  EXPECT_TRUE(lib.fts_match("unique").empty());
  for (const auto& f : gone_files) EXPECT_FALSE(file_exists(f)) << f;
  for (const auto& f : live_files) EXPECT_TRUE(file_exists(f)) << f;
  EXPECT_EQ(live_ids(), (std::vector<int64_t>{live.id}));
  // A second purge of the same id finds nothing, showing the row was removed and not just marked.
  EXPECT_EQ(h.error("purge_capture", R"({"id":)" + id + "}"), "キャプチャが見つかりません");
}

TEST_F(TrashCommands, EmptyTrashPurgesEveryTrashedCapture) {
  // An empty trash answers 0, not an error.
  EXPECT_EQ(h.ok("empty_trash"), Json(0));

  const CaptureRow live = lib.add(10, 1000);
  std::vector<std::string> files;
  for (int n = 1; n <= 3; ++n) {
    const CaptureRow row = trashed(n, 100 * n);
    for (const auto& f : write_files(row)) files.push_back(f);
  }
  // The answer is the number purged: three trashed captures, with the live one untouched.
  EXPECT_EQ(h.ok("empty_trash"), Json(3));
  EXPECT_EQ(h.ok("trash_count"), Json(0));
  for (const auto& f : files) EXPECT_FALSE(file_exists(f)) << f;
  EXPECT_EQ(live_ids(), (std::vector<int64_t>{live.id}));
}

TEST_F(TrashCommands, RetentionPurgesOnlyWhatIsOlderThanTheSetting) {
  const int64_t now = now_secs();
  // 86400 seconds per day: one capture was trashed 8 days ago, the other 1 day ago.
  const CaptureRow old_one = trashed(1, now - 8 * 86400);
  const CaptureRow recent = trashed(2, now - 1 * 86400);

  EXPECT_EQ(h.ok("run_retention_now"), Json(0)) << "no setting: no automatic purge";
  ASSERT_TRUE(set_setting(lib.db(), "trash_retention_days", "0"));
  // A setting of 0 days purges nothing either, so 0 acts as off rather than as "purge everything".
  EXPECT_EQ(h.ok("run_retention_now"), Json(0));
  EXPECT_EQ(h.ok("trash_count"), Json(2));

  ASSERT_TRUE(set_setting(lib.db(), "trash_retention_days", "7"));
  // With 7 days, only the 8-day-old capture is past the limit. The answer is 1, and the 1-day-old
  // capture stays listed.
  EXPECT_EQ(h.ok("run_retention_now"), Json(1));
  EXPECT_EQ(ids_of(h.ok("list_trash")), (std::vector<int64_t>{recent.id}));
  EXPECT_FALSE(find_by_id(lib.db(), lib.data_dir(), old_one.id)->has_value());
}

TEST_F(TrashCommands, IdArgumentsAreReadStrictly) {
  const CaptureRow row = trashed(1, 10);
  // Each payload breaks the id rule one way: missing, null, a string, a float written as 1.0, a
  // boolean, or 9223372036854775808. That last one is one past the i64 maximum, so it is reported
  // as a bad value rather than a bad type.
  struct Case {
    std::string payload;
    std::string reason;
  } cases[] = {
      {"{}", "command NAME missing required key id"},
      {R"({"id":null})", "invalid type: null, expected i64"},
      {R"({"id":"1"})", "invalid type: string \"1\", expected i64"},
      {R"({"id":1.0})", "invalid type: floating point `1.0`, expected i64"},
      {R"({"id":true})", "invalid type: boolean `true`, expected i64"},
      {R"({"id":9223372036854775808})", "invalid value: integer `9223372036854775808`, expected i64"},
  };
  for (const char* name : {"delete_capture", "restore_capture", "purge_capture"}) {
    for (const auto& c : cases) {
      std::string reason = c.reason;
      // The missing-key reason names the command, so its NAME placeholder is replaced with each
      // command's name before comparing.
      if (auto at = reason.find("NAME"); at != std::string::npos) reason.replace(at, 4, name);
      EXPECT_EQ(h.error(name, c.payload), "invalid args `id` for command `" + std::string(name) + "`: " + reason)
          << name << " " << c.payload;
    }
  }
  EXPECT_EQ(h.ok("trash_count"), Json(1)) << "no refused call changed anything";
  EXPECT_TRUE(find_by_id(lib.db(), lib.data_dir(), row.id)->has_value());
  // list_trash reads limit and offset by the same strict rule, naming the key in the message.
  EXPECT_EQ(h.error("list_trash", R"({"limit":"5"})"),
            "invalid args `limit` for command `list_trash`: invalid type: string \"5\", expected i64");
  EXPECT_EQ(h.error("list_trash", R"({"offset":1.5})"),
            "invalid args `offset` for command `list_trash`: invalid type: floating point `1.5`, expected i64");
}

TEST_F(TrashCommands, DatabaseErrorsAnswerTheirText) {
  lib.add(1, 1000);
  // Renaming the table away makes every statement on captures fail. Each command must pass the
  // database's message up in its error text.
  ASSERT_TRUE(lib.db().exec("ALTER TABLE captures RENAME TO captures_gone"));
  for (const auto& [name, payload] : std::vector<std::pair<std::string, std::string>>{
           {"delete_capture", R"({"id":1})"},
           {"restore_capture", R"({"id":1})"},
           {"list_trash", "{}"},
           {"trash_count", "{}"},
           {"purge_capture", R"({"id":1})"},
           {"empty_trash", "{}"},
       }) {
    EXPECT_NE(h.error(name, payload).find("no such table: captures"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace velmora

/*
 * Tests the trash: listing trashed captures with the most recently trashed first and with limit
 * and offset paging, hard deletes that remove the row, OCR lines, tags, full-text entries and the
 * image, sidecar and thumbnail files, the refusal to touch paths outside the data folder, the
 * retention purge driven by the trash_retention_days setting, and the startup purge's report on
 * standard error. LibraryFixture supplies the database, the data folder and helpers to add, trash,
 * tag and query.
 */
#include "library/trash.h"

#include <gtest/gtest.h>

#include <limits>

#include "library/paths.h"
#include "library/schema.h"
#include "library/settings.h"
#include "library/text.h"
#include "support/library_fixture.h"

namespace velmora {
namespace {

using testing::file_exists;
using testing::LibraryFixture;
using testing::write_text_file;

// Creates the three files a capture can own, so that each can be checked for removal.
void write_files(LibraryFixture& lib, const CaptureRow& row) {
  write_text_file(lib.file(row.rel_path), "image");
  write_text_file(lib.file(sidecar_rel_path(row.rel_path)), "{}");
  write_text_file(lib.file(thumb_rel_path(row.sha256)), "thumb");
}

TEST(ListTrashed, MostRecentlyTrashedFirstWithPaging) {
  LibraryFixture lib;
  auto a = lib.add(1, 100), b = lib.add(2, 200), c = lib.add(3, 300);
  // a is trashed at 5000 and c at 4000, while b stays live. The list runs a then c, and the page
  // of limit 1 at offset 1 holds only c.
  lib.trash(a.id, 5000);
  lib.trash(c.id, 4000);
  auto all = list_trashed_captures(lib.db(), lib.data_dir(), std::numeric_limits<int64_t>::max(), 0);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].id, a.id);
  EXPECT_EQ((*all)[1].id, c.id);
  auto page = list_trashed_captures(lib.db(), lib.data_dir(), 1, 1);
  ASSERT_EQ(page->size(), 1u);
  EXPECT_EQ((*page)[0].id, c.id);
  (void)b;
}

TEST(HardDelete, RemovesRowsIndexTagsAndFiles) {
  LibraryFixture lib;
  auto row = lib.add(1, 100, "Editor", "notes");
  lib.set_ocr_lines(row.id, {"invoice number 4711", "total amount"});
  lib.tag(row.id, "work");
  write_files(lib, row);
  // The OCR text is found in the full-text index before the delete, so its absence afterwards
  // shows that the delete removed it.
  ASSERT_EQ(lib.fts_match("\"4711\""), std::vector<int64_t>{row.id});

  ASSERT_TRUE(hard_delete_capture(lib.db(), lib.data_dir(), row));
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures"), 0);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM ocr_lines"), 0);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM capture_tags"), 0);
  EXPECT_TRUE(lib.fts_match("\"4711\"").empty());
  EXPECT_TRUE(lib.fts_match("\"notes\"").empty());
  EXPECT_FALSE(file_exists(lib.file(row.rel_path)));
  EXPECT_FALSE(file_exists(lib.file(sidecar_rel_path(row.rel_path))));
  EXPECT_FALSE(file_exists(lib.file(thumb_rel_path(row.sha256))));
}

TEST(HardDelete, MissingFilesAndUnknownIdAreNoError) {
  LibraryFixture lib;
  auto row = lib.add(1, 100);
  ::testing::internal::CaptureStderr();
  // Standard error stays empty across both deletes: files that are already gone and a row that no
  // longer exists are not reported.
  ASSERT_TRUE(hard_delete_capture(lib.db(), lib.data_dir(), row));
  // Deleting again: the row is gone, whatever files remain are removed.
  write_text_file(lib.file(thumb_rel_path(row.sha256)), "thumb");
  ASSERT_TRUE(hard_delete_capture(lib.db(), lib.data_dir(), row));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(file_exists(lib.file(thumb_rel_path(row.sha256))));
}

TEST(HardDelete, PathLeavingTheDataFolderRemovesNothingOutside) {
  LibraryFixture lib;
  auto row = lib.add(1, 100);
  // Only the in-memory row is changed. The image path and the sidecar derived from it point beside
  // the data folder, so both are skipped with a message. The thumbnail, whose path comes from
  // sha256, is still removed, and so is the row.
  row.rel_path = "../outside.webp";
  write_text_file(lib.data_dir() + "/../outside.webp", "precious");
  write_text_file(lib.data_dir() + "/../outside.json", "precious");
  write_text_file(lib.file(thumb_rel_path(row.sha256)), "thumb");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(hard_delete_capture(lib.db(), lib.data_dir(), row));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "完全削除で不正なパスをスキップしました: ../outside.webp\n"
            "完全削除で不正なパスをスキップしました: ../outside.json\n");
  EXPECT_TRUE(file_exists(lib.data_dir() + "/../outside.webp"));
  EXPECT_FALSE(file_exists(lib.file(thumb_rel_path(row.sha256))));
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures"), 0);
  std::remove((lib.data_dir() + "/../outside.webp").c_str());
  std::remove((lib.data_dir() + "/../outside.json").c_str());
}

TEST(PurgeExpiredTrash, SettingsThatPurgeNothing) {
  // The values are unset, zero, negative, not a number, a leading space, a fraction and a number
  // past int64. None of them enables retention, so an item trashed at time 1 stays.
  for (const char* value : {"", "0", "-3", "abc", " 7", "7.5", "99999999999999999999"}) {
    LibraryFixture lib;
    auto row = lib.add(1, 100);
    lib.trash(row.id, 1);
    if (*value) {
      ASSERT_TRUE(set_setting(lib.db(), "trash_retention_days", value));
    }
    auto purged = purge_expired_trash(lib.db(), lib.data_dir());
    ASSERT_TRUE(purged) << value;
    EXPECT_EQ(*purged, 0) << '"' << value << '"';
    EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures"), 1) << value;
  }
}

TEST(PurgeExpiredTrash, CutoffIsStrict) {
  LibraryFixture lib;
  const int64_t now = now_secs();
  auto exactly = lib.add(1, 100), older = lib.add(2, 100), live = lib.add(3, 100);
  // A margin of a few seconds keeps the boundary stable while the test runs.
  lib.trash(exactly.id, now - 30 * 86400 + 5);
  lib.trash(older.id, now - 30 * 86400 - 1);
  ASSERT_TRUE(set_setting(lib.db(), "trash_retention_days", "+30"));
  auto purged = purge_expired_trash(lib.db(), lib.data_dir());
  ASSERT_TRUE(purged) << purged.error().message;
  EXPECT_EQ(*purged, 1);
  EXPECT_TRUE(find_by_id(lib.db(), lib.data_dir(), exactly.id).value());
  EXPECT_FALSE(find_by_id(lib.db(), lib.data_dir(), older.id).value());
  EXPECT_TRUE(find_by_id(lib.db(), lib.data_dir(), live.id).value());
}

TEST(StartupPurge, ReportsCountOnStandardError) {
  auto lib = std::make_unique<LibraryFixture>();
  auto row = lib->add(1, 100);
  lib->trash(row.id, 1);
  ASSERT_TRUE(set_setting(lib->db(), "trash_retention_days", "1"));
  // A second connection to the same file is wrapped in SharedDatabase for run_startup_purge.
  auto db = std::move(open_database(lib->data_dir() + "/db.sqlite").value());
  ::testing::internal::CaptureStderr();
  SharedDatabase shared(std::move(db));
  run_startup_purge(shared, lib->data_dir());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ゴミ箱から1件を自動削除しました\n");
  ::testing::internal::CaptureStderr();
  // The second run finds nothing to purge and prints nothing, so the count is reported only when
  // it is not zero.
  run_startup_purge(shared, lib->data_dir());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace velmora

/*
 * Tests live_captures_missing_thumbnails, which reads the live capture rows through a
 * SharedDatabase in slices of a given number of rows per lock and keeps those whose thumbnail file
 * is missing. Each answer is compared with reference, a single statement over all live rows
 * filtered by thumbnail_missing, so the sliced check must return the same ids, in row order, and
 * the same whole rows. The cases cover what may sit in the thumbnail's place, trashed rows, rows
 * whose columns cannot be mapped, and a missing table.
 */
#include "library/thumbnail_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "library/file_store.h"
#include "library/schema.h"
#include "support/library_fixture.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::LibraryFixture;

// A failed result becomes {-1}, an id no row has, so a failure never equals an expected list, not
// even an empty one.
std::vector<int64_t> ids_of(const Result<std::vector<CaptureRow>>& rows) {
  if (!rows) return {-1};
  std::vector<int64_t> ids;
  for (const auto& row : *rows) ids.push_back(row.id);
  return ids;
}

// The answer the thumbnail check must give: every live row read in full,
// kept when its thumbnail file is missing.
Result<std::vector<CaptureRow>> reference(Database& db, const std::string& data_dir) {
  VELMORA_ASSIGN(Statement stmt,
                 db.prepare(std::string("SELECT ") + kCaptureColumns + " FROM captures WHERE deleted_at IS NULL"));
  VELMORA_ASSIGN(std::vector<CaptureRow> live, collect_captures(data_dir, stmt));
  std::vector<CaptureRow> missing;
  // Each row in live is kept or dropped only by thumbnail_missing. Moving a row out is fine
  // because live is not read again.
  for (auto& row : live)
    if (thumbnail_missing(row.thumb_abs)) missing.push_back(std::move(row));
  return missing;
}

class ThumbnailCheck : public ::testing::Test {
 protected:
  LibraryFixture lib;
  // The check reads through a second connection on the same file, wrapped in SharedDatabase as the
  // check requires. The fixture's own connection writes the rows.
  std::unique_ptr<SharedDatabase> shared = [&] {
    auto second = open_database(lib.file("db.sqlite"));
    EXPECT_TRUE(second.has_value());
    return std::make_unique<SharedDatabase>(std::move(*second));
  }();

  // The default of 2000 rows per lock is more than any table here holds, so a plain check() reads
  // every row in one slice.
  Result<std::vector<CaptureRow>> check(int64_t rows_per_lock = 2000) {
    return live_captures_missing_thumbnails(*shared, lib.data_dir(), rows_per_lock);
  }
};

TEST_F(ThumbnailCheck, KeepsTheLiveCapturesWithoutAThumbnailFileInRowOrder) {
  enum class Thumb { kFile, kNone, kFolder, kLinkToFile, kDanglingLink, kLinkToFolder, kFifo, kNoFolder };
  const struct {
    const char* name;
    Thumb thumb;
    bool trashed;
    // missing is the expected verdict. A named pipe counts as a file, and links are followed: a
    // link to a file is present, while a dangling link or a link to a folder is missing.
    bool missing;
  } cases[] = {
      {"a thumbnail file", Thumb::kFile, false, false},
      {"no file", Thumb::kNone, false, true},
      {"a folder in its place", Thumb::kFolder, false, true},
      {"a link to a file", Thumb::kLinkToFile, false, false},
      {"a link to nothing", Thumb::kDanglingLink, false, true},
      {"a link to a folder", Thumb::kLinkToFolder, false, true},
      {"a named pipe", Thumb::kFifo, false, false},
      {"not even its folder", Thumb::kNoFolder, false, true},
      {"trashed, no file", Thumb::kNone, true, false},
      {"no file again", Thumb::kNone, false, true},
  };
  std::vector<int64_t> expected;
  int n = 0;
  // The ids are gathered in insertion order, which is the row order the check must keep.
  for (const auto& c : cases) {
    ++n;
    const CaptureRow row = lib.add(n, 1000 - n, "app", c.name);
    // kNoFolder is the only case whose parent folder is not created, so the check meets a missing
    // directory rather than a missing file.
    if (c.thumb != Thumb::kNoFolder) {
      ASSERT_TRUE(create_dir_all(row.thumb_abs.substr(0, row.thumb_abs.rfind('/'))));
    }
    switch (c.thumb) {
      case Thumb::kFile:
        testing::write_text_file(row.thumb_abs, "x");
        break;
      case Thumb::kNone:
      case Thumb::kNoFolder:
        break;
      case Thumb::kFolder:
        ASSERT_TRUE(create_dir_all(row.thumb_abs));
        break;
      case Thumb::kLinkToFile:
        testing::write_text_file(lib.file("target"), "x");
        ASSERT_EQ(::symlink(lib.file("target").c_str(), row.thumb_abs.c_str()), 0);
        break;
      case Thumb::kDanglingLink:
        ASSERT_EQ(::symlink(lib.file("nowhere").c_str(), row.thumb_abs.c_str()), 0);
        break;
      case Thumb::kLinkToFolder:
        ASSERT_TRUE(create_dir_all(lib.file("folder")));
        ASSERT_EQ(::symlink(lib.file("folder").c_str(), row.thumb_abs.c_str()), 0);
        break;
      case Thumb::kFifo:
        ASSERT_EQ(::mkfifo(row.thumb_abs.c_str(), 0600), 0);
        break;
    }
    // A trashed row is not live, so it is never expected, even with no thumbnail.
    if (c.trashed) lib.trash(row.id, 5);
    if (c.missing) expected.push_back(row.id);
  }
  // Slices of one, two and three rows end on trashed rows, on missing ones
  // and exactly at the table's end: each must give the one-take answer.
  for (const int64_t slice : {1, 2, 3, 9, 10}) EXPECT_EQ(ids_of(check(slice)), expected) << "slices of " << slice;
  const auto missing = check();
  EXPECT_EQ(ids_of(missing), expected);
  const auto full = reference(lib.db(), lib.data_dir());
  ASSERT_TRUE(missing && full);
  // The loop is bounded by both sizes, so a length mismatch, already reported by the id
  // comparison, cannot index past either vector.
  for (size_t i = 0; i < missing->size() && i < full->size(); ++i) {
    EXPECT_EQ(serialize_capture_row((*missing)[i]), serialize_capture_row((*full)[i])) << "whole rows";
  }
}

TEST_F(ThumbnailCheck, ARowThatCannotBeMappedIsPassedOverAsByTheFullStatement) {
  const struct {
    const char* name;
    const char* change;
  } cases[] = {
      {"width as text", "width = 'wide'"},
      {"title as a blob", "window_title = X'41'"},
      {"OCR state as text", "ocr_state = 'done'"},
      {"format as a blob", "format = X'00'"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh library, so one corrupted row does not carry over into the next case.
    LibraryFixture fresh;
    auto second = open_database(fresh.file("db.sqlite"));
    ASSERT_TRUE(second.has_value());
    SharedDatabase db(std::move(*second));
    fresh.add(1, 10);
    const CaptureRow bad = fresh.add(2, 20);
    fresh.add(3, 30);
    // Only the middle capture gets a value of the wrong type in one column. Both readers must skip
    // it and keep ids 1 and 3.
    ASSERT_TRUE(
        fresh.db().exec(std::string("UPDATE captures SET ") + c.change + " WHERE id = " + std::to_string(bad.id)));
    // No thumbnail is there: every readable row is missing one.
    ::testing::internal::CaptureStderr();
    const auto expected = reference(fresh.db(), fresh.data_dir());
    const auto actual = live_captures_missing_thumbnails(db, fresh.data_dir());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ids_of(actual), (std::vector<int64_t>{1, 3})) << c.name;
    EXPECT_EQ(ids_of(actual), ids_of(expected)) << c.name;
    // The skipped row is reported on standard error with its id, here "(id 2)".
    EXPECT_NE(log.find("(id " + std::to_string(bad.id) + ")"), std::string::npos) << c.name << ": " << log;
  }
}

TEST_F(ThumbnailCheck, AnswersADatabaseError) {
  lib.add(1, 10);
  // After the rename the statement fails, and the check must return SQLite's error rather than an
  // empty list.
  ASSERT_TRUE(lib.db().exec("ALTER TABLE captures RENAME TO captures_gone"));
  const auto missing = check();
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().message.find("no such table: captures"), std::string::npos) << missing.error().message;
}

}  // namespace
}  // namespace velmora

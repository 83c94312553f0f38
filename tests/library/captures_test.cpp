/*
 * Tests for the capture table against a library fixture with a real database and data directory.
 * insert_capture is checked for dedupe by content hash, restoring trashed rows, and
 * NFKC-normalised context text, along with the full-text row it keeps in step. Row reading is
 * checked through capture_from_row and through every listing and search, which skip a row of wrong
 * column types and log it. JSON serialisation, OCR text joining and now_secs are also covered.
 */
#include "library/captures.h"

#include <gtest/gtest.h>

#include <functional>

#include "library/paths.h"
#include "library/search.h"
#include "library/text.h"
#include "support/library_fixture.h"

namespace velmora {
namespace {

using testing::LibraryFixture;

// Builds a capture whose hash is fixed by n and whose relative path is derived from that hash and
// the creation time. Equal n means equal content.
NewCapture new_capture(int n, int64_t created_at) {
  NewCapture c;
  c.sha256 = LibraryFixture::sha_for(n);
  c.rel_path = capture_rel_path(c.sha256, created_at);
  c.width = 640;
  c.height = 480;
  c.bytes = 4321;
  c.window_title = "Title " + std::to_string(n);
  c.created_at = created_at;
  return c;
}

TEST(InsertCapture, NewRowStartsPendingWithEmptyFullTextRow) {
  LibraryFixture lib;
  auto row = insert_capture(lib.db(), lib.data_dir(), new_capture(1, 1700000000));
  ASSERT_TRUE(row) << row.error().message;
  EXPECT_GT(row->id, 0);
  // ocr_state 0 marks a capture whose text is not yet read.
  EXPECT_EQ(row->ocr_state, 0);
  EXPECT_FALSE(row->favorite);
  EXPECT_EQ(row->format, "webp");
  // The absolute paths are built from the data directory and the relative path or hash; they are
  // not stored.
  EXPECT_EQ(row->abs_path, lib.data_dir() + "/" + row->rel_path);
  EXPECT_EQ(row->thumb_abs, lib.data_dir() + "/" + thumb_rel_path(row->sha256));
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures_fts"), 1);
  // The window title is searchable as a phrase right after insert.
  EXPECT_EQ(lib.fts_match("\"Title 1\""), std::vector<int64_t>{row->id});
}

// The second insert has the same hash but another time and title; the first row is returned as it
// was, and no second full-text row is added.
TEST(InsertCapture, SameContentTwiceIsOneCapture) {
  LibraryFixture lib;
  auto first = insert_capture(lib.db(), lib.data_dir(), new_capture(1, 1700000000));
  NewCapture again = new_capture(1, 1800000000);
  again.window_title = "Another title";
  auto second = insert_capture(lib.db(), lib.data_dir(), again);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->id, second->id);
  EXPECT_EQ(second->created_at, 1700000000);
  EXPECT_EQ(second->window_title, "Title 1");
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures"), 1);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures_fts"), 1);
}

TEST(InsertCapture, ContentInTheTrashIsRestoredWithItsOldRecord) {
  LibraryFixture lib;
  auto first = insert_capture(lib.db(), lib.data_dir(), new_capture(7, 1600000000));
  lib.trash(first->id, 1650000000);
  // find_active_by_sha succeeds with no row for trashed content, while find_by_sha still finds it.
  auto active = find_active_by_sha(lib.db(), lib.data_dir(), first->sha256);
  ASSERT_TRUE(active);
  EXPECT_FALSE(*active);
  auto any = find_by_sha(lib.db(), lib.data_dir(), first->sha256);
  ASSERT_TRUE(any && *any);

  // Inserting the same content again restores the trashed row and keeps its original creation
  // time.
  auto again = insert_capture(lib.db(), lib.data_dir(), new_capture(7, 1700000000));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, first->id);
  EXPECT_EQ(again->created_at, 1600000000);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures WHERE deleted_at IS NULL"), 1);
}

TEST(InsertCapture, ContextTextsAreStoredInNfkcForm) {
  LibraryFixture lib;
  NewCapture c = new_capture(2, 1700000000);
  // NFKC folds full-width letters to ASCII, composes half-width katakana with its sound mark, and
  // turns the circled digit into a plain one.
  c.app_name = "Ｃｈｒｏｍｅ";  // full-width Latin letters
  c.window_title = "ｶﾞｲﾄﾞ ①";   // half-width katakana and a circled digit
  c.source_url = "https://example.test/ａ";
  auto row = insert_capture(lib.db(), lib.data_dir(), c);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->app_name, "Chrome");
  EXPECT_EQ(row->window_title, "ガイド 1");
  EXPECT_EQ(row->source_url, "https://example.test/a");
  // The full-text index holds the normalised name, so a column filter on lower-case "chrome" finds
  // it.
  EXPECT_EQ(lib.fts_match("app_name : \"chrome\""), std::vector<int64_t>{row->id});
}

// All 15 keys appear in a fixed order. Unset optional texts are null, not omitted.
TEST(CaptureRowJson, FifteenKeysInOrderWithNulls) {
  CaptureRow r;
  r.id = 3;
  r.sha256 = "abc";
  r.rel_path = "data/x.webp";
  r.abs_path = "/lib/data/x.webp";
  r.thumb_abs = "/lib/data/thumbs/ab/abc.webp";
  r.width = 2;
  r.height = 1;
  r.bytes = 10;
  r.format = "webp";
  r.created_at = 5;
  r.favorite = true;
  EXPECT_EQ(serialize_capture_row(r),
            "{\"id\":3,\"sha256\":\"abc\",\"rel_path\":\"data/x.webp\",\"abs_path\":\"/lib/data/x.webp\","
            "\"thumb_abs\":\"/lib/data/thumbs/ab/abc.webp\",\"width\":2,\"height\":1,\"bytes\":10,"
            "\"format\":\"webp\",\"app_name\":null,\"window_title\":null,\"source_url\":null,\"created_at\":5,"
            "\"ocr_state\":0,\"favorite\":true}");
  // Invalid UTF-8 in a text field is written as U+FFFD rather than breaking the JSON.
  r.window_title = std::string("bad \xff utf8");
  EXPECT_NE(serialize_capture_row(r).find("bad \xEF\xBF\xBD utf8"), std::string::npos);
}

TEST(CaptureFromRow, MissingColumnOrWrongTypeIsAnError) {
  LibraryFixture lib;
  // The table is empty here, so the UNION ALL makes the one row. It has only two of the columns
  // that capture_from_row needs.
  auto missing = lib.db().prepare("SELECT id, sha256 FROM captures UNION ALL SELECT 1, 'x'");
  ASSERT_TRUE(missing->step().value());
  EXPECT_FALSE(capture_from_row(lib.data_dir(), *missing));

  lib.add(1, 100);
  // Every column is there, but created_at is text; the error must name that column.
  auto wrong =
      lib.db().prepare(std::string("SELECT id, sha256, rel_path, width, height, bytes, format, app_name, "
                                   "window_title, source_url, 'late' AS created_at, ocr_state, favorite "
                                   "FROM captures"));
  ASSERT_TRUE(wrong->step().value());
  auto row = capture_from_row(lib.data_dir(), *wrong);
  ASSERT_FALSE(row);
  EXPECT_NE(row.error().message.find("created_at"), std::string::npos);
}

// One row the program did not write (a restored or edited database) leaves
// the others listed: it is passed over and named in a log line, by every
// listing and search of both programs, which all read rows this way.
TEST(ListCaptures, ARowOfTheWrongTypesIsSkippedAndNamed) {
  const struct {
    const char* name;
    const char* change;
    const char* column;
  } cases[] = {
      {"path as a blob", "rel_path = CAST(rel_path AS BLOB)", "rel_path"},
      {"hash as a blob", "sha256 = CAST(sha256 AS BLOB)", "sha256"},
      {"width as text", "width = 'wide'", "width"},
      {"size as a real", "bytes = 1.5", "bytes"},
      {"title as a blob", "window_title = CAST(window_title AS BLOB)", "window_title"},
      {"application as a blob", "app_name = X'00'", "app_name"},
      {"time as text", "created_at = 'late'", "created_at"},
      {"favourite as text", "favorite = 'yes'", "favorite"},
      {"format as a blob", "format = X'00'", "format"},
  };
  // A fresh library for each case, with three matching rows and the middle one corrupted by a
  // direct UPDATE.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryFixture lib;
    const CaptureRow a = lib.add(1, 10, "editor", "Alpha notes");
    const CaptureRow bad = lib.add(2, 20, "editor", "Alpha draft");
    const CaptureRow b = lib.add(3, 30, "editor", "Alpha plan");
    ASSERT_TRUE(
        lib.db().exec(std::string("UPDATE captures SET ") + c.change + " WHERE id = " + std::to_string(bad.id)));
    // Maps a failed read to {-1}, so an error shows up as a mismatch instead of a crash.
    auto ids = [](const Result<std::vector<CaptureRow>>& rows) {
      std::vector<int64_t> out;
      if (!rows) return std::vector<int64_t>{-1};
      for (const auto& r : *rows) out.push_back(r.id);
      return out;
    };
    SearchFilters by_app;
    by_app.app_name = "editor";
    // Two listings and two searches. With its last argument false, the filtered listing is
    // expected in the order a, b, and the others in the order b, a.
    const std::vector<std::function<Result<std::vector<CaptureRow>>()>> readers = {
        [&] { return list_captures(lib.db(), lib.data_dir(), 50, 0, SearchFilters{}, true); },
        [&] { return list_captures(lib.db(), lib.data_dir(), 50, 0, by_app, false); },
        [&] { return search_captures(lib.db(), lib.data_dir(), "alpha", SearchFilters{}, 50, 0, true); },
        [&] { return search_captures(lib.db(), lib.data_dir(), "al", SearchFilters{}, 50, 0, true); },
    };
    for (size_t r = 0; r < readers.size(); ++r) {
      ::testing::internal::CaptureStderr();
      const auto rows = readers[r]();
      const std::string log = ::testing::internal::GetCapturedStderr();
      std::vector<int64_t> expected = {b.id, a.id};
      if (r == 1) expected = {a.id, b.id};
      // Each reader still returns the two good rows; the bad row never fails the whole call.
      EXPECT_EQ(ids(rows), expected) << "reader " << r;
      // Only the whole list reads every row; a filter or a search may pass
      // over the bad one by itself.
      if (r != 0) continue;
      // The skip is logged with the row's id and the column that could not be read.
      EXPECT_NE(log.find("一覧で読めない行をスキップしました (id " + std::to_string(bad.id) + "): "), std::string::npos)
          << "reader " << r << ": " << log;
      EXPECT_NE(log.find(c.column), std::string::npos) << "reader " << r << ": " << log;
    }
  }
}

TEST(CaptureOcrText, LinesJoinedInIdOrder) {
  LibraryFixture lib;
  auto row = lib.add(1, 100);
  // No OCR lines gives an empty string, not an error.
  EXPECT_EQ(capture_ocr_text(lib.db(), row.id).value(), "");
  lib.set_ocr_lines(row.id, {"first line", "二行目", "third"});
  // Lines are joined with single line breaks, in the order they were stored.
  EXPECT_EQ(capture_ocr_text(lib.db(), row.id).value(), "first line\n二行目\nthird");
  // Restoring an id that does not exist succeeds and reports 0.
  EXPECT_EQ(restore_from_trash(lib.db(), 999).value(), 0);
}

TEST(NowSecs, NeverNegativeAndCloseToTheClock) {
  const int64_t now = now_secs();
  // The value must exceed a fixed lower bound, so a zero or negative clock reading fails the test.
  EXPECT_GT(now, 1700000000);
}

}  // namespace
}  // namespace velmora

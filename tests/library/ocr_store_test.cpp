/*
 * Tests storing OCR results for captures: normalizing lines, replacing a capture's stored lines
 * and its full-text index entry, filling a blank window title from the text, and recording a
 * failure. LibraryFixture supplies a database with captures added through add, plus helpers:
 * scalar reads a single value and fts_match searches the index.
 */
#include "library/ocr_store.h"

#include <gtest/gtest.h>

#include "library/captures.h"
#include "support/library_fixture.h"

namespace velmora {
namespace {

using testing::LibraryFixture;

// Every line gets confidence 1.0, x 1.5 and width 40.25, the values the box query below checks,
// and each line's y lies 12 below the one before.
RecognizedText lines_of(std::vector<std::string> texts) {
  RecognizedText r;
  r.width = 100;
  r.height = 50;
  double y = 0;
  for (auto& t : texts) {
    r.lines.push_back(TextLine{std::move(t), 1.0f, 1.5, y, 40.25, 10});
    y += 12;
  }
  return r;
}

// Assumes the capture exists; value() and the pointer dereference are not guarded.
std::optional<std::string> title_of(LibraryFixture& lib, int64_t id) {
  return find_by_id(lib.db(), lib.data_dir(), id).value()->window_title;
}

TEST(NormalizeOcrLine, SpacesBetweenCjkCharactersGo) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"日本 語 の 文章", "日本語の文章"},
      {"Windows 11 を 更新", "Windows 11 を更新"},
      {"ﾃｽﾄ\u3000です", "テストです"},
      {"A  B", "A  B"},
      {"日本  語", "日本  語"},
      {" 日本 語", " 日本語"},
      {"日本 ", "日本 "},
      {"한국 어", "한국 어"},
      {"ＡＢＣ　１２３", "ABC 123"},
      {"日本\t語", "日本\t語"},
  };
  // A single space between two CJK characters is removed. Double spaces, tabs, spaces at the
  // edges, spaces in Hangul text and spaces next to Latin letters or digits stay. Half-width
  // katakana and full-width letters and digits are folded, and the ideographic space becomes a
  // plain space.
  for (const auto& c : cases) EXPECT_EQ(normalize_ocr_line(c.in), c.out) << c.in;
}

TEST(StoreOcrResult, ReplacesLinesAndIndexAndFillsEmptyTitle) {
  LibraryFixture lib;
  auto row = lib.add(1, 100);
  ASSERT_TRUE(mark_ocr_failed(lib.db(), row.id, "earlier failure"));
  // The title comes from the first line that is not blank after trimming: "   " is skipped and the
  // spaces around the second line are cut.
  ASSERT_TRUE(store_ocr_result(lib.db(), row.id, lines_of({"   ", "  請求書 2024年  ", "oldword here"})));
  EXPECT_EQ(title_of(lib, row.id), "請求書 2024年");
  EXPECT_EQ(lib.scalar("SELECT ocr_state FROM captures"), 1);
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures WHERE ocr_error IS NULL"), 1);
  EXPECT_EQ(lib.fts_match("\"oldword\""), std::vector<int64_t>{row.id});
  EXPECT_EQ(lib.fts_match("window_title : \"請求書\""), std::vector<int64_t>{row.id});
  // Boxes and confidence are stored as given.
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM ocr_lines WHERE x = 1.5 AND w = 40.25 AND confidence = 1.0"), 3);

  // Storing again replaces every line and the index entry, so the old word is no longer found.
  ASSERT_TRUE(store_ocr_result(lib.db(), row.id, lines_of({"newword only"})));
  EXPECT_TRUE(lib.fts_match("\"oldword\"").empty());
  EXPECT_EQ(lib.fts_match("\"newword\""), std::vector<int64_t>{row.id});
  EXPECT_EQ(capture_ocr_text(lib.db(), row.id).value(), "newword only");
  // The title stays: it is no longer blank.
  EXPECT_EQ(title_of(lib, row.id), "請求書 2024年");
}

TEST(StoreOcrResult, TitleRules) {
  struct Case {
    const char* name;
    std::optional<std::string> title;
    std::vector<std::string> lines;
    std::optional<std::string> expected;
  } cases[] = {
      {"kept", "Mail", {"first line"}, "Mail"},
      {"one space is blank", " ", {"first line"}, "first line"},
      {"a tab counts as a title (SQL TRIM drops only spaces)", "\t", {"first line"}, "\t"},
      {"no lines", std::nullopt, {}, std::nullopt},
      {"long line cut to 80 characters",
       std::nullopt,
       {std::string(30, 'x') + std::string(70, 'y')},
       std::string(30, 'x') + std::string(50, 'y')},
      {"spaces at the cut are trimmed", std::nullopt, {"velmora" + std::string(90, ' ') + "menu"}, "velmora"},
      {"80 scalars, not bytes",
       std::nullopt,
       {[] {
         std::string s;
         for (int i = 0; i < 90; ++i) s += "語";
         return s;
       }()},
       [] {
         std::string s;
         for (int i = 0; i < 80; ++i) s += "語";
         return s;
       }()},
  };
  int n = 0;
  // A fresh fixture per case keeps rows apart. Titles are cut to 80 Unicode scalars and then
  // trailing spaces are trimmed: "velmora" plus 90 spaces, cut at 80, leaves 73 spaces that the
  // trim removes.
  for (const auto& c : cases) {
    LibraryFixture lib;
    auto row = lib.add(++n, 100, std::nullopt, c.title);
    ASSERT_TRUE(store_ocr_result(lib.db(), row.id, lines_of(c.lines))) << c.name;
    EXPECT_EQ(title_of(lib, row.id), c.expected) << c.name;
  }
}

TEST(StoreOcrResult, EmptyResultLeavesEmptyIndexRowAndDoneState) {
  LibraryFixture lib;
  auto row = lib.add(1, 100, std::nullopt, "kept title");
  lib.set_ocr_lines(row.id, {"something"});
  ASSERT_TRUE(store_ocr_result(lib.db(), row.id, lines_of({})));
  // With no lines, every earlier line is deleted, while the index row remains and still matches
  // the kept title.
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM ocr_lines"), 0);
  EXPECT_TRUE(lib.fts_match("\"something\"").empty());
  EXPECT_EQ(lib.fts_match("\"kept title\""), std::vector<int64_t>{row.id});
  EXPECT_EQ(lib.scalar("SELECT ocr_state FROM captures"), 1);
}

TEST(StoreOcrResult, DeletedCaptureFailsAndRollsBack) {
  LibraryFixture lib;
  auto row = lib.add(1, 100);
  ASSERT_TRUE(lib.db().exec("DELETE FROM captures"));
  // The capture is gone, so inserting its lines breaks a foreign key. The whole store is rolled
  // back: no lines remain and no transaction is left open.
  auto stored = store_ocr_result(lib.db(), row.id, lines_of({"line"}));
  ASSERT_FALSE(stored);
  EXPECT_NE(stored.error().message.find("FOREIGN KEY"), std::string::npos) << stored.error().message;
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM ocr_lines"), 0);
  EXPECT_TRUE(lib.db().autocommit());
  // Without lines every statement touches nothing and the store succeeds.
  EXPECT_TRUE(store_ocr_result(lib.db(), row.id, lines_of({})));
  EXPECT_TRUE(mark_ocr_failed(lib.db(), row.id, "gone"));
}

TEST(MarkOcrFailed, KeepsEarlierLinesAndIndex) {
  LibraryFixture lib;
  auto row = lib.add(1, 100);
  ASSERT_TRUE(store_ocr_result(lib.db(), row.id, lines_of({"earlier text"})));
  // A failure keeps the earlier lines and index entry and stores the message exactly as given.
  ASSERT_TRUE(mark_ocr_failed(lib.db(), row.id, "image 20000x10 exceeds OcrEngine limit 10000"));
  EXPECT_EQ(lib.scalar("SELECT ocr_state FROM captures"), 2);
  EXPECT_EQ(lib.fts_match("\"earlier\""), std::vector<int64_t>{row.id});
  auto stmt = lib.db().prepare("SELECT ocr_error FROM captures");
  ASSERT_TRUE(stmt->step().value());
  EXPECT_EQ(stmt->column_text(0), "image 20000x10 exceeds OcrEngine limit 10000");
}

}  // namespace
}  // namespace velmora

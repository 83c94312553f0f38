#include "library/text_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "library/captures.h"
#include "library/index_merger.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/search.h"
#include "library/search_fast.h"
#include "library/search_plan.h"
#include "library/trash.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;

std::vector<int64_t> ids_of(const Result<std::vector<CaptureRow>>& rows) {
  std::vector<int64_t> ids;
  if (rows)
    for (const auto& r : *rows) ids.push_back(r.id);
  return ids;
}

// A library of the program's own writes: captures whose words of one or two
// characters lie only at the end of a text, among noise that holds none.
struct Library {
  TempDir dir;
  std::string path = dir.file("db.sqlite");
  std::unique_ptr<Database> db;
  std::vector<CaptureRow> rows;

  Library() { reopen(); }

  void reopen() {
    db.reset();
    auto opened = open_database(path);
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    db = std::move(*opened);
  }

  CaptureRow add(std::string title, std::vector<std::string> lines) {
    NewCapture c;
    char sha[65];
    std::snprintf(sha, sizeof sha, "%064zx", rows.size() + 1);
    c.sha256 = sha;
    c.created_at = 1000 + static_cast<int64_t>(rows.size());
    c.rel_path = capture_rel_path(c.sha256, c.created_at);
    c.width = c.height = 10;
    c.bytes = 100;
    c.window_title = std::move(title);
    c.app_name = "code";
    auto row = insert_capture(*db, dir.path(), c);
    EXPECT_TRUE(row.has_value()) << row.error().message;
    if (!row) return {};
    if (!lines.empty()) {
      RecognizedText text;
      text.width = text.height = 10;
      for (auto& line : lines) text.lines.push_back(TextLine{std::move(line), 1.0f, 0, 0, 5, 5});
      EXPECT_TRUE(store_ocr_result(*db, row->id, text).has_value());
    }
    rows.push_back(*row);
    return *row;
  }

  void fill_some() {
    for (int i = 0; i < 30; ++i) add("window " + std::to_string(i), {"plain text line", "more"});
    add("report 稟議", {"nothing here"});
    add("z", {"first line", "last line ends 鬯"});
    add("v", {"Qz"});
  }

  std::set<std::pair<std::string, int64_t>> ends() {
    std::set<std::pair<std::string, int64_t>> out;
    auto stmt = db->prepare("SELECT gram, capture_id FROM capture_text_ends");
    EXPECT_TRUE(stmt.has_value());
    while (stmt && stmt->step().value_or(false)) out.emplace(stmt->column_text(0), stmt->column_int(1));
    return out;
  }

  // The search's rows for each word beside the reference statement's, with
  // the statement's budget so small that the candidates answer.
  void expect_statement_rows(const char* when) {
    search_detail::set_statement_budget(std::chrono::microseconds(1));
    for (const char* query : {"稟議", "鬯", "qz", "議", "z"}) {
      const SearchPlan plan = plan_search(query, {}, 100, 0, true);
      const auto expected = ids_of(run_search_plan(*db, dir.path(), plan));
      EXPECT_EQ(ids_of(search_captures(*db, dir.path(), query, {}, 100, 0, true)), expected)
          << '"' << query << "\" " << when;
    }
    search_detail::set_statement_budget(search_detail::kDefaultStatementBudget);
  }
};

// A library from before the table (a restore drops it too) gets it back in
// slices, the searches taking the statement meanwhile; a capture stored
// between two slices is in it once, and the sliced fill makes exactly the
// ends the writers keep.
TEST(TextEnds, AnOlderLibraryIsFilledInSlicesWithItsProgressAndWhatTheWritersKeep) {
  Library lib;
  lib.fill_some();
  ASSERT_TRUE(text_ends_usable(*lib.db));
  const auto kept = lib.ends();
  ASSERT_FALSE(kept.empty());

  ASSERT_TRUE(lib.db->exec("DROP TABLE capture_text_ends; DROP TABLE capture_text_ends_state"));
  lib.reopen();
  ASSERT_EQ(prepare_text_ends(*lib.db).value_or(TextEndsOpen::kComplete), TextEndsOpen::kFilling);
  EXPECT_FALSE(text_ends_usable(*lib.db));
  lib.expect_statement_rows("before the fill");

  std::vector<TextEndsSlice> steps;
  for (int guard = 0; guard < 100; ++guard) {
    auto step = fill_text_ends_step(*lib.db, 7);
    ASSERT_TRUE(step.has_value()) << step.error().message;
    steps.push_back(*step);
    if (step->finished) break;
    if (steps.size() == 2) {
      lib.add("stored meanwhile qz", {"during the fill 鬯"});
      lib.expect_statement_rows("during the fill");
    }
    EXPECT_FALSE(text_ends_usable(*lib.db));
  }
  ASSERT_TRUE(steps.back().finished);
  ASSERT_GE(steps.size(), 5u);
  int64_t filled = 0;
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    EXPECT_EQ(steps[i].filled, 7) << i;
    filled += steps[i].filled;
  }
  filled += steps.back().filled;
  EXPECT_EQ(filled, static_cast<int64_t>(lib.rows.size())) << "every capture once, the one stored meanwhile too";
  EXPECT_TRUE(text_ends_usable(*lib.db));

  auto expected = kept;
  const int64_t added = lib.rows.back().id;
  auto now = lib.ends();
  for (const auto& e : now)
    if (e.second == added) expected.insert(e);
  EXPECT_EQ(now, expected);
  EXPECT_GE(std::count_if(now.begin(), now.end(), [&](const auto& e) { return e.second == added; }), 4);
  lib.expect_statement_rows("after the fill");
}

// A writer that does not know the table (an older build) renames and
// re-reads captures behind its back: from then on the search gives the
// statement's rows, and the next open makes the table again.
TEST(TextEnds, ALibraryChangedBehindTheTablesBackGivesTheStatementsRows) {
  Library lib;
  lib.fill_some();
  ASSERT_TRUE(text_ends_usable(*lib.db));
  const CaptureRow renamed = lib.rows[3];
  const CaptureRow reread = lib.rows[5];
  // As an older build writes: the full-text row replaced, the ends untouched.
  ASSERT_TRUE(lib.db->exec(
      "INSERT INTO captures_fts(captures_fts, rowid, ocr_text, window_title, app_name, source_url) "
      "SELECT 'delete', id, (SELECT group_concat(text, char(10)) FROM (SELECT text FROM ocr_lines WHERE capture_id = " +
      std::to_string(renamed.id) +
      " ORDER BY id)), window_title, app_name, source_url FROM captures WHERE id = " + std::to_string(renamed.id)));
  ASSERT_TRUE(
      lib.db->exec("UPDATE captures SET window_title = 'now ends qz' WHERE id = " + std::to_string(renamed.id)));
  ASSERT_TRUE(lib.db->exec(
      "INSERT INTO captures_fts(rowid, ocr_text, window_title, app_name, source_url) "
      "SELECT id, 'plain text line' || char(10) || 'more', window_title, app_name, source_url FROM captures "
      "WHERE id = " +
      std::to_string(renamed.id)));
  ASSERT_TRUE(lib.db->exec(
      "INSERT INTO captures_fts(captures_fts, rowid, ocr_text, window_title, app_name, source_url) "
      "SELECT 'delete', id, 'plain text line' || char(10) || 'more', window_title, app_name, source_url FROM captures "
      "WHERE id = " +
      std::to_string(reread.id) + "; DELETE FROM ocr_lines WHERE capture_id = " + std::to_string(reread.id) +
      "; INSERT INTO ocr_lines(capture_id, text, confidence, x, y, w, h) VALUES (" + std::to_string(reread.id) +
      ", 'read again 稟議', 1, 0, 0, 1, 1); INSERT INTO captures_fts(rowid, ocr_text, window_title, app_name, "
      "source_url) SELECT id, 'read again 稟議', window_title, app_name, source_url FROM captures WHERE id = " +
      std::to_string(reread.id)));

  EXPECT_FALSE(text_ends_usable(*lib.db));
  // Our own writers do not vouch for the table again.
  lib.add("later", {"a line"});
  EXPECT_FALSE(text_ends_usable(*lib.db));
  lib.expect_statement_rows("after the other writer");
  for (const char* word : {"qz", "稟議"}) {
    const auto found = ids_of(search_captures(*lib.db, lib.dir.path(), word, {}, 100, 0, true));
    EXPECT_NE(std::find(found.begin(), found.end(), word[0] == 'q' ? renamed.id : reread.id), found.end()) << word;
  }

  lib.reopen();
  ASSERT_EQ(prepare_text_ends(*lib.db).value_or(TextEndsOpen::kComplete), TextEndsOpen::kFilling);
  for (int guard = 0; guard < 100; ++guard) {
    auto step = fill_text_ends_step(*lib.db, 10);
    ASSERT_TRUE(step.has_value());
    if (step->finished) break;
  }
  EXPECT_TRUE(text_ends_usable(*lib.db));
  lib.expect_statement_rows("after the table was made again");
}

// Every writer of the program keeps the mark, the merges included, and a
// connection whose merges are deferred leaves the index's stored setting as
// it found it; its merger then finds the work the commits left.
TEST(TextEnds, EveryWriterKeepsTheMarkAndDeferredMergesLeaveTheSettingAsItWas) {
  for (const bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "merges deferred" : "merges in the commits");
    Library lib;
    lib.db->defer_index_merges(deferred);
    // Merges as the merger does, in steps, here on a connection of its own.
    auto merge_all = [&] {
      auto other = open_database(lib.path);
      EXPECT_TRUE(other.has_value());
      int worked = 0;
      while (other && worked < 200) {
        auto step = merge_index_step(**other, IndexMerger::kStepPages);
        EXPECT_TRUE(step.has_value()) << step.error().message;
        if (!step || !*step) break;
        ++worked;
      }
      return worked;
    };
    const struct {
      const char* writer;
      std::function<void()> write;
    } writers[] = {
        {"inserts and OCR", [&] { lib.fill_some(); }},
        {"OCR stored again",
         [&] {
           RecognizedText text;
           text.lines = {TextLine{"now ends 稟議", 1.0f, 0, 0, 5, 5}};
           ASSERT_TRUE(store_ocr_result(*lib.db, lib.rows[2].id, text).has_value());
         }},
        {"hard delete", [&] { ASSERT_TRUE(hard_delete_capture(*lib.db, lib.dir.path(), lib.rows[4]).has_value()); }},
        {"many stores",
         [&] {
           for (int i = 0; i < 40; ++i) lib.add("more " + std::to_string(i), {"line " + std::to_string(i), "qz"});
         }},
        {"merge steps", [&] { merge_all(); }},
    };
    for (const auto& w : writers) {
      w.write();
      EXPECT_TRUE(text_ends_usable(*lib.db)) << w.writer;
      lib.expect_statement_rows(w.writer);
    }
    {
      auto setting = lib.db->prepare("SELECT COALESCE((SELECT v FROM captures_fts_config WHERE k = 'automerge'), 4)");
      ASSERT_TRUE(setting.has_value());
      ASSERT_TRUE(setting->step().value_or(false));
      EXPECT_EQ(setting->column_int(0), 4);
    }
    if (deferred) {
      // Two captures leave six small segments (a store writes two), more
      // than a level takes before a merge, fewer than the index merges at
      // once by itself.
      for (int i = 0; i < 2; ++i) lib.add("after " + std::to_string(i), {"x" + std::to_string(i)});
      EXPECT_GT(merge_all(), 0) << "the commits left their merges";
      EXPECT_EQ(merge_all(), 0);
      EXPECT_TRUE(text_ends_usable(*lib.db));
      lib.expect_statement_rows("after the merger");
    }
    auto checked = check_full_text_index(*lib.db);
    EXPECT_TRUE(checked.has_value()) << (checked ? "" : checked.error().message);
  }
}

// Attached to a connection, the merger's thread wakes on its commits and
// merges what they left.
TEST(IndexMerger, CommitsOfTheAttachedConnectionWakeIt) {
  Library lib;
  auto shared = std::make_shared<SharedDatabase>(std::move(lib.db));
  auto merger = IndexMerger::start(shared);
  std::vector<int64_t> ids;
  // Each store adds a segment, more than a level holds before it is merged.
  for (int i = 0; i < 6; ++i) {
    NewCapture c;
    char sha[65];
    std::snprintf(sha, sizeof sha, "%064x", i + 1);
    c.sha256 = sha;
    c.created_at = 1000 + i;
    c.rel_path = capture_rel_path(c.sha256, c.created_at);
    c.width = c.height = c.bytes = 10;
    auto row = shared->with([&](Database& db) { return insert_capture(db, lib.dir.path(), c); });
    ASSERT_TRUE(row.has_value());
    RecognizedText text;
    text.lines = {TextLine{"line qz " + std::to_string(i), 1.0f, 0, 0, 5, 5}};
    ASSERT_TRUE(shared->with([&](Database& db) { return store_ocr_result(db, row->id, text); }).has_value());
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (merger->steps() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(merger->steps(), 0u);
  // Idle again: nothing is left to merge, and the mark is kept.
  while (shared->with([](Database& db) { return merge_index_step(db, IndexMerger::kStepPages); }).value_or(true) &&
         std::chrono::steady_clock::now() < deadline) {
  }
  EXPECT_TRUE(shared->with([](Database& db) { return text_ends_usable(db); }));
  auto found = shared->with([&](Database& db) { return search_captures(db, lib.dir.path(), "qz", {}, 100, 0, true); });
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 6u);
}

}  // namespace
}  // namespace velmora

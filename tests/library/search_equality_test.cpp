// search_captures answers some queries another way than by the statement
// plan_search builds (a walk of the newest captures for common full-text
// words, a narrowing by the full-text index for substring queries with a long
// word, candidates from the index's vocabulary for words of two characters).
// These tests hold both to the same rows in the same order on a
// generated library, and check the limits that keep raw SQLite failures away
// from the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "library/captures.h"
#include "library/hit_lines.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/search.h"
#include "library/search_fast.h"
#include "library/text_ends.h"
#include "library/trash.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

std::vector<int64_t> ids_of(const Result<std::vector<CaptureRow>>& rows) {
  std::vector<int64_t> ids;
  if (!rows) return {-1};
  for (const auto& row : *rows) ids.push_back(row.id);
  return ids;
}

class GeneratedLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::TempDir();
    auto opened = open_database(dir_->file("db.sqlite"));
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    db_ = opened->release();
    generate();
  }
  static void TearDownTestSuite() {
    delete db_;
    delete dir_;
  }

  static void exec(const std::string& sql) {
    auto status = db_->exec(sql);
    ASSERT_TRUE(status.has_value()) << sql << ": " << status.error().message;
  }

  // 1600 captures: most created in id order three to a second (ties), some
  // "imported" with old times unrelated to their ids, some sharing a time with
  // an imported one; words from dense to rare; trash, favourites, tags and
  // three applications.
  static void generate() {
    std::mt19937 rng(7);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    exec("INSERT INTO tags(name) VALUES ('work'), ('home')");
    const char* apps[] = {"chrome", "code", "slack"};
    for (int i = 0; i < 1600; ++i) {
      NewCapture c;
      char sha[65];
      std::snprintf(sha, sizeof sha, "%064x", i + 1);
      c.sha256 = sha;
      c.created_at = chance(15) ? 100000 + static_cast<int64_t>(rng() % 400) * 10 : 1000000 + i / 3;
      c.rel_path = capture_rel_path(c.sha256, c.created_at);
      c.width = c.height = 10;
      c.bytes = 100;
      c.app_name = apps[rng() % 3];
      c.window_title = chance(20) ? "Alpha report" : "window " + std::to_string(i);
      // Titles too short for a trigram, and words at a title's start.
      if (i % 101 == 9) c.window_title = "Ab";
      if (i % 107 == 4) c.window_title = "W1 x";
      auto row = insert_capture(*db_, dir_->path(), c);
      ASSERT_TRUE(row.has_value()) << row.error().message;
      RecognizedText text;
      text.width = text.height = 10;
      auto line = [&](std::string s) { text.lines.push_back(TextLine{std::move(s), 1.0f, 0, 0, 5, 5}); };
      if (chance(80)) line("alpha beta gamma");
      if (chance(60)) line("東京の請求書です");
      if (chance(5)) line("bravo delta");
      if (chance(3)) line("alpha bravo");
      if (i % 200 == 7) line("charlie");
      if (chance(30)) line("ab cd");
      if (i % 53 == 1) line("x%_y\\x");
      const bool store = chance(50);
      // An OCR text too short for a trigram.
      if (i % 103 == 11) text.lines = {TextLine{"AB", 1.0f, 0, 0, 5, 5}};
      if (store || i % 103 == 11) {
        const Status stored = store_ocr_result(*db_, row->id, text);
        ASSERT_TRUE(stored.has_value()) << stored.error().message;
      }
      const std::string where = " WHERE id = " + std::to_string(row->id);
      if (chance(10)) exec("UPDATE captures SET favorite = 1" + where);
      if (chance(20))
        exec("INSERT INTO capture_tags(capture_id, tag_id) VALUES (" + std::to_string(row->id) + ", " +
             std::to_string(1 + rng() % 2) + ")");
      if (chance(5)) exec("UPDATE captures SET deleted_at = 5" + where);
    }
  }

  static testing::TempDir* dir_;
  static Database* db_;
};

testing::TempDir* GeneratedLibrary::dir_ = nullptr;
Database* GeneratedLibrary::db_ = nullptr;

template <class Filters, class Queries, class Pages>
void expect_rows_within_budget(Database& db, const std::string& dir, const Queries& queries, const Filters& filters,
                               const Pages& pages, std::chrono::microseconds budget) {
  for (const char* query : queries) {
    for (const SearchFilters& f : filters) {
      for (const auto& page : pages) {
        for (bool descending : {true, false}) {
          const SearchPlan plan = plan_search(query, f, page.limit, page.offset, descending);
          const auto expected = ids_of(run_search_plan(db, dir, plan));
          const auto actual = ids_of(search_captures(db, dir, query, f, page.limit, page.offset, descending));
          ASSERT_EQ(actual, expected) << '"' << query << "\" limit " << page.limit << " offset " << page.offset
                                      << (descending ? " DESC" : " ASC") << " app " << f.app_name.value_or("-")
                                      << " tag " << f.tag.value_or("-")
                                      << (f.favorite.value_or(false) ? " favourites" : "") << " budget "
                                      << budget.count() << " us";
        }
      }
    }
  }
}

// Holds search_captures to the rows of its plan_search statement, in order,
// for every query, filter set, page and order given.
// The statement is given each budget in turn: one that cuts it short after
// its first steps (the faster ways answer, after an interrupted statement on
// the same connection), and the program's own.
template <class Filters, class Queries>
void expect_rows_of_statements(Database& db, const std::string& dir, const Queries& queries, const Filters& filters) {
  const struct { int64_t limit, offset; } pages[] = {{100, 0}, {100, 100}, {7, 3}, {-1, 0}, {20, 1500}, {5, -3}};
  using std::chrono::microseconds;
  for (microseconds budget : {microseconds(1), search_detail::kDefaultStatementBudget}) {
    search_detail::set_statement_budget(budget);
    expect_rows_within_budget(db, dir, queries, filters, pages, budget);
  }
  search_detail::set_statement_budget(search_detail::kDefaultStatementBudget);
}

TEST_F(GeneratedLibrary, EveryQueryReturnsTheRowsOfItsStatementInOrder) {
  const char* queries[] = {
      "alpha",
      "請求書",
      "bravo",
      "charlie",
      "alpha -bravo",
      "\"alpha bravo\"",
      "alpha gamma",
      "-alpha",
      "ab charlie",
      "ab alpha",
      "ab bravo",
      "ab \"alpha bravo\"",
      "cd -bravo",
      "app:code",
      "app:code alpha",
      "report",
      "ALPHA",
      "ab zzzzz",
      "ab",
      "",
      "東京",
      "ab 請求書",
      "gamma -ab",
      "bravo delta",
      // Words of two characters alone: ASCII case, LIKE's specials, the
      // ends of texts and short titles, exclusions.
      "AB",
      "Ab -cd",
      "京の",
      "です",
      "ha",
      "rt",
      "%_",
      "a_",
      "\\x",
      "w1",
      "東",
      "cd -ab",
  };
  const SearchFilters filters[] = {
      {},
      {.app_name = "slack"},
      {.tag = "work"},
      {.favorite = true},
      {.since = 1000100, .until = 1000400},
      {.since = 100000, .until = 102000},
      {.app_name = "code", .tag = "home"},
  };
  const struct { int64_t limit, offset; } pages[] = {{100, 0}, {100, 100}, {7, 3}, {-1, 0}, {20, 1500}, {5, -3}};
  int compared = 0;
  using std::chrono::microseconds;
  for (microseconds budget : {microseconds(1), search_detail::kDefaultStatementBudget}) {
    search_detail::set_statement_budget(budget);
    for (const char* query : queries) {
      for (const SearchFilters& f : filters) {
        for (const auto& page : pages) {
          for (bool descending : {true, false}) {
            const SearchPlan plan = plan_search(query, f, page.limit, page.offset, descending);
            const auto expected = ids_of(run_search_plan(*db_, dir_->path(), plan));
            const auto actual =
                ids_of(search_captures(*db_, dir_->path(), query, f, page.limit, page.offset, descending));
            ASSERT_EQ(actual, expected) << '"' << query << "\" limit " << page.limit << " offset " << page.offset
                                        << (descending ? " DESC" : " ASC") << " app " << f.app_name.value_or("-")
                                        << " tag " << f.tag.value_or("-")
                                        << (f.favorite.value_or(false) ? " favourites" : "") << " budget "
                                        << budget.count() << " us";
            ++compared;
          }
        }
      }
    }
  }
  search_detail::set_statement_budget(search_detail::kDefaultStatementBudget);
  // The comparison is only worth something when pages are not empty.
  EXPECT_GT(ids_of(search_captures(*db_, dir_->path(), "alpha", {}, 100, 0, true)).size(), 99u);
  EXPECT_GT(ids_of(search_captures(*db_, dir_->path(), "ab charlie", {}, 100, 0, true)).size(), 0u);
  EXPECT_GT(compared, 0);
}

TEST_F(GeneratedLibrary, EqualTimesComeInOneFixedOrder) {
  // Three captures share each second: newest first lists them by ascending
  // id, oldest first by descending id, on every path.
  for (const char* query : {"", "alpha", "ab alpha"}) {
    for (bool descending : {true, false}) {
      auto rows = search_captures(*db_, dir_->path(), query, {}, -1, 0, descending);
      ASSERT_TRUE(rows.has_value()) << rows.error().message;
      for (size_t i = 1; i < rows->size(); ++i) {
        const CaptureRow& a = (*rows)[i - 1];
        const CaptureRow& b = (*rows)[i];
        if (a.created_at != b.created_at) {
          EXPECT_EQ(a.created_at > b.created_at, descending) << query;
        } else {
          EXPECT_EQ(a.id < b.id, descending) << query << " at " << a.created_at;
        }
      }
    }
  }
}

// A library filled by imports of old files: times unrelated to ids (ids far
// apart, so no narrow id range holds the newest captures), many captures
// sharing a time, screens of text in several languages, and words whose
// case folds differently for the full-text index (all of Unicode) and for
// LIKE (ASCII only). Some captures carry texts the index never saw (added
// behind its back) or that are not valid UTF-8, so that the tests of single
// captures must notice them and leave the answer to the statement.
class ImportedLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::TempDir();
    auto opened = open_database(dir_->file("db.sqlite"));
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    db_ = opened->release();
    generate();
  }
  static void TearDownTestSuite() {
    delete db_;
    delete dir_;
  }

  static void exec(const std::string& sql) {
    auto status = db_->exec(sql);
    ASSERT_TRUE(status.has_value()) << sql << ": " << status.error().message;
  }

  static void generate() {
    std::mt19937 rng(11);
    auto chance = [&](int per_mille) { return static_cast<int>(rng() % 1000) < per_mille; };
    exec("INSERT INTO tags(name) VALUES ('work'), ('home')");
    const char* apps[] = {"import", "import", "chrome", "slack"};
    const char* filler[] = {"the report of the day", "東京の天気です", "Rechnung für Kunden", "réunion à Paris",
                            "factura del cliente",   "ログイン画面",   "SELECT * FROM t",     "https://example.org/a"};
    int64_t next_gap_id = 1;
    for (int i = 0; i < 1500; ++i) {
      // A trashed row before each capture puts ids far apart; no path ever
      // returns it.
      next_gap_id += 100 + static_cast<int64_t>(rng() % 200);
      exec(
          "INSERT INTO captures(id, sha256, rel_path, width, height, bytes, format, created_at, deleted_at) "
          "VALUES (" +
          std::to_string(next_gap_id) + ", 'gap" + std::to_string(i) + "', 'x', 1, 1, 1, 'webp', " +
          std::to_string(1000 + i) + ", 1)");
      NewCapture c;
      char sha[65];
      std::snprintf(sha, sizeof sha, "%064x", i + 1);
      c.sha256 = sha;
      // Times shuffled against ids, about five captures to a second.
      c.created_at = 500000 + static_cast<int64_t>(rng() % 300);
      c.rel_path = capture_rel_path(c.sha256, c.created_at);
      c.width = c.height = 10;
      c.bytes = 100;
      c.app_name = apps[rng() % 4];
      c.window_title = chance(100) ? "Alpha Report.png" : chance(50) ? "ÄRGER.png" : "IMG_" + std::to_string(i);
      auto row = insert_capture(*db_, dir_->path(), c);
      ASSERT_TRUE(row.has_value()) << row.error().message;
      next_gap_id = row->id;
      RecognizedText text;
      text.width = text.height = 10;
      auto line = [&](std::string s) { text.lines.push_back(TextLine{std::move(s), 1.0f, 0, 0, 5, 5}); };
      for (int l = 0; l < 6; ++l) line(filler[rng() % 8]);
      if (chance(550)) line("alpha beta gamma");
      if (chance(100)) line("ALPHA BETA");
      if (chance(400)) line("請求書の会議");
      if (chance(60)) line("bravo delta");
      if (chance(30)) line("alpha bravo");
      if (chance(80)) line("Ärger und ärger");
      if (chance(5)) line("charlie");
      if (chance(300)) line("ab cd");
      if (chance(40)) line("AB%_\\x");
      if (chance(900)) {
        const Status stored = store_ocr_result(*db_, row->id, text);
        ASSERT_TRUE(stored.has_value()) << stored.error().message;
      }
      const std::string id = std::to_string(row->id);
      // Lines the full-text row does not hold, one of them not valid UTF-8,
      // one with a NUL that LIKE reads no further than.
      if (chance(15))
        exec("INSERT INTO ocr_lines(capture_id, text, confidence, x, y, w, h) VALUES (" + id +
             ", CAST(X'616C70686120FF62' AS TEXT), 1, 0, 0, 1, 1)");
      if (chance(15))
        exec("INSERT INTO ocr_lines(capture_id, text, confidence, x, y, w, h) VALUES (" + id +
             ", 'zz' || char(0) || 'ab alpha', 1, 0, 0, 1, 1)");
      if (chance(100)) exec("UPDATE captures SET favorite = 1 WHERE id = " + id);
      if (chance(200))
        exec("INSERT INTO capture_tags(capture_id, tag_id) VALUES (" + id + ", " + std::to_string(1 + rng() % 2) + ")");
      if (chance(50)) exec("UPDATE captures SET deleted_at = 5 WHERE id = " + id);
    }
  }

  static testing::TempDir* dir_;
  static Database* db_;
};

testing::TempDir* ImportedLibrary::dir_ = nullptr;
Database* ImportedLibrary::db_ = nullptr;

TEST_F(ImportedLibrary, EveryQueryReturnsTheRowsOfItsStatementInOrder) {
  const char* queries[] = {
      "alpha",
      "請求書",
      "bravo",
      "charlie",
      "alpha -bravo",
      "\"alpha bravo\"",
      "alpha gamma",
      "-alpha",
      "ab charlie",
      "ab alpha",
      "ab bravo",
      "ab \"alpha beta\"",
      "cd -bravo",
      "app:chrome",
      "app:slack alpha",
      "report",
      "ALPHA",
      "ab zzzzz",
      "ab",
      "",
      "会議",
      "ab 請求書",
      "gamma -ab",
      "bravo delta",
      "ärger",
      "ÄRGER",
      "Är",
      "är -alpha",
      "%_",
      "ab%",
      "\"ab cd\"",
      "alpha -ärger",
      "img",
      "rechnung",
      "the -the",
      "zz",
      "-ab",
      "a",
      "ph",
      "\"alpha beta gamma\" -bravo",
      // Phrases and words of one or two characters that most captures hold,
      // alone and with each filter.
      "\"the report\"",
      "\"beta gamma\"",
      "\"report of the\"",
      "ログ",
      "天気",
      "で",
  };
  const SearchFilters filters[] = {
      {},
      {.app_name = "slack"},
      {.tag = "work"},
      {.favorite = true},
      {.since = 500100, .until = 500200},
      {.since = 500050, .until = 500050},
      {.app_name = "import", .tag = "home"},
  };
  expect_rows_of_statements(*db_, dir_->path(), queries, filters);
  // The comparison is only worth something when pages are full.
  for (const char* query : {"alpha", "ab", "会議", "ärger", "-alpha"}) {
    EXPECT_EQ(ids_of(search_captures(*db_, dir_->path(), query, {}, 100, 0, true)).size(), 100u) << query;
  }
}

// Texts SQLite cannot take never reach it: a NUL separates words, and limits
// give one error of ours instead of SQLite's own text.
TEST_F(GeneratedLibrary, QueriesBeyondSqliteLimitsGetOurErrors) {
  using Ids = std::vector<int64_t>;
  auto search = [&](const std::string& query) { return search_captures(*db_, dir_->path(), query, {}, 100, 0, true); };

  const std::string nul_query = std::string("charlie") + '\0' + "ab";
  auto with_nul = search(nul_query);
  ASSERT_TRUE(with_nul.has_value()) << with_nul.error().message;
  EXPECT_EQ(ids_of(with_nul), ids_of(search("charlie ab")));
  auto nul_only_word = search(std::string("alpha\0", 6));
  ASSERT_TRUE(nul_only_word.has_value()) << nul_only_word.error().message;
  EXPECT_EQ(ids_of(nul_only_word), ids_of(search("alpha")));

  auto words = [](size_t n, const std::string& word) {
    std::string q;
    for (size_t i = 0; i < n; ++i) q += word + " ";
    return q;
  };
  const std::string too_many = "the search has too many words: " + std::to_string(kMaxQueryTerms + 1) + ", at most " +
                               std::to_string(kMaxQueryTerms);
  for (const std::string word : {"ab", "alpha", "-ab"}) {
    auto at_limit = search(words(kMaxQueryTerms - 1, word) + "charlie");
    EXPECT_TRUE(at_limit.has_value()) << word << ": " << at_limit.error().message;
    auto over = search(words(kMaxQueryTerms, word) + "charlie");
    ASSERT_FALSE(over.has_value()) << word;
    EXPECT_EQ(over.error().message, too_many) << word;
  }
  auto many = search(words(996, "ab"));
  ASSERT_FALSE(many.has_value());
  EXPECT_EQ(many.error().message.rfind("the search has too many words: 996", 0), 0u) << many.error().message;

  // The longest word the engine takes reaches both paths; one more
  // character is our refusal on either.
  const std::string longest(kMaxQueryWordChars, 'x');
  EXPECT_EQ(ids_of(search("ab " + longest)), Ids{});
  EXPECT_EQ(ids_of(search(longest)), Ids{});
  for (const std::string& query : {"ab " + longest + "x", longest + "x"}) {
    auto too_long = search(query);
    ASSERT_FALSE(too_long.has_value());
    EXPECT_EQ(too_long.error().message, query_word_too_long_message());
  }

  // LIKE takes patterns up to its limit (50000 bytes unless lowered, as
  // here): the term between two "%".
  sqlite3_limit(db_->handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000);
  EXPECT_EQ(ids_of(search("ab " + std::string(998, 'x'))), Ids{});
  auto too_long = search("ab " + std::string(999, 'x'));
  ASSERT_FALSE(too_long.has_value());
  EXPECT_EQ(too_long.error().message.rfind("a search word is too long: 999 bytes, at most 998", 0), 0u)
      << too_long.error().message;
  auto escaped = search("ab " + std::string(500, '%'));  // 1002 bytes once escaped
  ASSERT_FALSE(escaped.has_value());
  EXPECT_EQ(escaped.error().message.rfind("a search word is too long: 500 bytes", 0), 0u);
  sqlite3_limit(db_->handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 50000);
}

TEST_F(GeneratedLibrary, HitLinesTakeTermsLikeCannot) {
  NewCapture c;
  c.sha256 = std::string(64, 'f');
  c.created_at = 7;
  c.rel_path = capture_rel_path(c.sha256, c.created_at);
  c.width = c.height = 10;
  c.bytes = 1;
  auto row = insert_capture(*db_, dir_->path(), c);
  ASSERT_TRUE(row.has_value());
  const std::string long_line = "Start " + std::string(60000, 'y') + " End";
  RecognizedText text{{TextLine{long_line, 1.0f, 0, 0, 1, 1}, TextLine{"short yyy", 1.0f, 0, 2, 1, 1}}, 10, 10};
  ASSERT_TRUE(store_ocr_result(*db_, row->id, text).has_value());

  auto texts = [&](std::string_view term) {
    std::vector<std::string> out;
    auto lines = find_hit_lines(*db_, row->id, term);
    if (!lines) return std::vector<std::string>{"error: " + lines.error().message};
    for (const auto& line : *lines) out.push_back(line.text.substr(0, 5));
    return out;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(texts(std::string(55000, 'Y')), Texts{"Start"}) << "ASCII case is folded as LIKE does";
  EXPECT_EQ(texts("start " + std::string(50000, 'y')), Texts{"Start"});
  EXPECT_EQ(texts(std::string(50000, 'y') + "x"), Texts{});
  EXPECT_EQ(texts("yyy"), (Texts{"Start", "short"}));
  EXPECT_EQ(texts(std::string("yy\0y", 4)), Texts{}) << "no line holds a NUL";
  EXPECT_EQ(choose_hit_term(std::string("shortest\0longer_word", 20)), "longer_word");
}

// Pages at the ends of the integers, on a library whose ids lie at both ends
// of their range too (a restored one may hold any): every answer is its
// statement's, and no sum of a page's bounds or span of ids is formed that
// does not fit (the sanitizer build traps on one).
TEST(SearchAtTheEdges, PagesAndIdsAtTheEndsOfTheIntegersAnswerAsTheirStatement) {
  testing::TempDir dir;
  auto opened = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(opened.has_value()) << opened.error().message;
  Database& db = **opened;
  ASSERT_TRUE(db.exec("INSERT INTO tags(name) VALUES ('work')").has_value());
  std::vector<int64_t> ids = {INT64_MIN, INT64_MIN + 1, -1, 0, INT64_MAX - 1, INT64_MAX};
  // More matches of a common word than the rare-word path takes, so the
  // walks answer.
  for (int64_t i = 1; i <= 1200; ++i) ids.push_back(i);
  for (size_t i = 0; i < ids.size(); ++i) {
    NewCapture c;
    char sha[65];
    std::snprintf(sha, sizeof sha, "%064zx", i + 1);
    c.sha256 = sha;
    c.created_at = 1000000 + static_cast<int64_t>(i);
    c.rel_path = capture_rel_path(c.sha256, c.created_at);
    c.width = c.height = 10;
    c.bytes = 100;
    c.app_name = i % 3 ? "code" : "chrome";
    c.window_title = "window " + std::to_string(i);
    auto row = insert_capture(db, dir.path(), c);
    ASSERT_TRUE(row.has_value()) << row.error().message;
    const std::string id = std::to_string(ids[i]);
    ASSERT_TRUE(db.exec("UPDATE captures SET id = " + id + " WHERE id = " + std::to_string(row->id)).has_value());
    RecognizedText text;
    text.width = text.height = 10;
    text.lines.push_back(TextLine{i % 4 ? "alpha beta" : "ab bravo", 1.0f, 0, 0, 5, 5});
    ASSERT_TRUE(store_ocr_result(db, ids[i], text).has_value());
    if (i % 5 == 0)
      ASSERT_TRUE(db.exec("INSERT INTO capture_tags(capture_id, tag_id) VALUES (" + id + ", 1)").has_value());
  }
  const char* queries[] = {"alpha", "ab", "alpha -bravo", "", "bravo", "app:code alpha", "ab -alpha", "-bravo"};
  const SearchFilters filters[] = {{}, {.app_name = "code"}, {.tag = "work"}};
  const struct {
    int64_t limit, offset;
  } pages[] = {
      {100, 0},
      {100, INT64_MAX},
      {INT64_MAX, 0},
      {INT64_MAX, 5},
      {INT64_MAX, INT64_MAX},
      {1, INT64_MAX - 1},
      {-1, INT64_MAX},
      {INT64_MIN, INT64_MIN},
      {20000, 0},
      {19999, 1},
      {10, 19990},
      {1000, 0},
      {999, 1},
  };
  for (const char* query : queries) {
    for (const SearchFilters& f : filters) {
      for (const auto& page : pages) {
        for (bool descending : {true, false}) {
          const SearchPlan plan = plan_search(query, f, page.limit, page.offset, descending);
          const auto expected = ids_of(run_search_plan(db, dir.path(), plan));
          const auto actual = ids_of(search_captures(db, dir.path(), query, f, page.limit, page.offset, descending));
          ASSERT_EQ(actual, expected) << '"' << query << "\" limit " << page.limit << " offset " << page.offset
                                      << (descending ? " DESC" : " ASC") << " app " << f.app_name.value_or("-")
                                      << " tag " << f.tag.value_or("-");
        }
      }
    }
  }
  // The extreme ids are among the answers, so the comparison above saw them.
  const auto all = ids_of(search_captures(db, dir.path(), "alpha", {}, INT64_MAX, 0, true));
  EXPECT_NE(std::find(all.begin(), all.end(), INT64_MAX), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), INT64_MIN + 1), all.end());
}

// Words of one or two characters that a capture holds only at the end of a
// text (the last OCR line, the title, the application, the URL), where no
// trigram begins with them, found the same as by the statement after every
// kind of write: the insert, the OCR stored and stored again, a title
// changed, a hard delete, and a library whose table of ends is made anew
// from its rows at the next open.
TEST(ShortWordsAtTextEnds, FoundAfterEveryWriter) {
  testing::TempDir dir;
  const std::string path = dir.file("db.sqlite");
  auto opened = open_database(path);
  ASSERT_TRUE(opened.has_value()) << opened.error().message;
  std::unique_ptr<Database> db = std::move(*opened);
  std::vector<CaptureRow> rows;
  auto add = [&](std::string title, std::string app, std::optional<std::string> url, std::vector<std::string> lines) {
    NewCapture c;
    char sha[65];
    std::snprintf(sha, sizeof sha, "%064zx", rows.size() + 1);
    c.sha256 = sha;
    c.created_at = 1000 + static_cast<int64_t>(rows.size());
    c.rel_path = capture_rel_path(c.sha256, c.created_at);
    c.width = c.height = 10;
    c.bytes = 100;
    c.window_title = std::move(title);
    c.app_name = std::move(app);
    c.source_url = std::move(url);
    auto row = insert_capture(*db, dir.path(), c);
    ASSERT_TRUE(row.has_value()) << row.error().message;
    if (!lines.empty()) {
      RecognizedText text;
      text.width = text.height = 10;
      for (auto& line : lines) text.lines.push_back(TextLine{std::move(line), 1.0f, 0, 0, 5, 5});
      ASSERT_TRUE(store_ocr_result(*db, row->id, text).has_value());
    }
    rows.push_back(*row);
  };
  // Noise that holds none of the words, so that the candidates matter.
  for (int i = 0; i < 40; ++i) add("window " + std::to_string(i), "code", std::nullopt, {"plain text line", "more"});
  add("report 稟議", "code", std::nullopt, {"nothing here"});                // title end
  add("x", "chat稟", std::nullopt, {"nothing"});                             // application end
  add("y", "code", "https://example.org/鬯q", {"none"});                     // second to last
  add("z", "code", std::nullopt, {"first 稟議 line", "last line ends 鬯"});  // only the last line's end
  add("w", "code", std::nullopt, {"ends with QZ", ""});                      // before an empty last line
  add("v", "code", std::nullopt, {"Qz"});                                    // a text of two characters
  const char* queries[] = {"稟議", "鬯", "qz", "QZ", "稟", "鬯q", "z", "議"};
  auto expect_statement_rows = [&](const char* when) {
    search_detail::set_statement_budget(std::chrono::microseconds(1));
    for (const char* query : queries) {
      for (const SearchFilters& f : {SearchFilters{}, SearchFilters{.app_name = "code"}}) {
        const SearchPlan plan = plan_search(query, f, 100, 0, true);
        const auto expected = ids_of(run_search_plan(*db, dir.path(), plan));
        EXPECT_EQ(ids_of(search_captures(*db, dir.path(), query, f, 100, 0, true)), expected)
            << '"' << query << "\" " << when;
      }
    }
    search_detail::set_statement_budget(search_detail::kDefaultStatementBudget);
  };
  expect_statement_rows("after the inserts");
  for (const char* query : {"稟議", "鬯", "qz"})
    EXPECT_GE(ids_of(run_search_plan(*db, dir.path(), plan_search(query, {}, 100, 0, true))).size(), 2u) << query;

  // The OCR stored again: the word leaves one end and reaches another.
  {
    RecognizedText text;
    text.width = text.height = 10;
    text.lines = {TextLine{"no word now", 1.0f, 0, 0, 5, 5}, TextLine{"but here 稟議", 1.0f, 0, 0, 5, 5}};
    ASSERT_TRUE(store_ocr_result(*db, rows[43].id, text).has_value());
    text.lines = {TextLine{"the line ends with 鬯", 1.0f, 0, 0, 5, 5}};
    ASSERT_TRUE(store_ocr_result(*db, rows[0].id, text).has_value());
  }
  expect_statement_rows("after the OCR was stored again");
  // A title changed the way the metadata commands change it.
  {
    auto tx = Transaction::begin(*db);
    ASSERT_TRUE(tx.has_value());
    auto text = capture_ocr_text(*db, rows[1].id);
    ASSERT_TRUE(text.has_value());
    auto index = IndexWrite::begin(*db);
    ASSERT_TRUE(index.has_value());
    ASSERT_TRUE(unindex_capture(*db, rows[1].id, *text).has_value());
    ASSERT_TRUE(db->exec("UPDATE captures SET window_title = 'renamed qz' WHERE id = " + std::to_string(rows[1].id)));
    ASSERT_TRUE(index_capture(*db, rows[1].id, *text).has_value());
    ASSERT_TRUE(index->finish().has_value());
    ASSERT_TRUE(tx->commit().has_value());
  }
  EXPECT_TRUE(text_ends_usable(*db)) << "the candidates answer";
  expect_statement_rows("after a title changed");
  ASSERT_TRUE(hard_delete_capture(*db, dir.path(), rows[40]).has_value());
  expect_statement_rows("after a hard delete");
  {
    auto left = db->prepare("SELECT COUNT(*) FROM capture_text_ends WHERE capture_id = ?1");
    ASSERT_TRUE(left.has_value());
    ASSERT_TRUE(left->bind(1, rows[40].id).has_value());
    ASSERT_TRUE(left->step().value_or(false));
    EXPECT_EQ(left->column_int(0), 0);
  }
  // A library whose table of ends went (as a restore drops it) gets it back,
  // filled from its rows, at the next open.
  ASSERT_TRUE(db->exec("DROP TABLE capture_text_ends"));
  db.reset();
  opened = open_database(path);
  ASSERT_TRUE(opened.has_value()) << opened.error().message;
  db = std::move(*opened);
  expect_statement_rows("while the table is filled again");
  while (true) {
    auto step = fill_text_ends_step(*db, 5);
    ASSERT_TRUE(step.has_value()) << step.error().message;
    if (step->finished) break;
  }
  EXPECT_TRUE(text_ends_usable(*db));
  expect_statement_rows("after the table was made again");
}

}  // namespace
}  // namespace velmora

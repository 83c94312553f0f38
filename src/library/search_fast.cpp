#include "library/search_fast.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <utility>

#include "library/search_index.h"
#include "library/search_short.h"
#include "library/text.h"

// The statements of search_plan.cpp are the reference: search_captures returns exactly
// their rows in their order. Some shapes of query are answered another way,
// because the reference statement costs more there than needed:
// - a full-text word found in most captures: the reference sorts every match
//   to return the newest hundred; walking the captures newest first and
//   keeping those the index matches stops after about a page;
// - a rare full-text word: telling it from a common one already lists all
//   its matches, so their rows are read by id;
// - a substring query with a short word and a long one: the reference tests
//   every line of every capture; the full-text index names the few captures
//   that contain the long word (every row the LIKE test accepts contains it,
//   as the index holds the same texts and folds case more widely than LIKE);
// - the same common word where ids and times are unrelated (imports): the
//   captures are walked in result order and each one's own texts tested
//   (see "Walks that test each capture" below);
// - a substring query with filters: the same statement with its filter
//   lines first, so that LIKE runs only on captures that pass them.
// - a substring query with a word of one or two characters that few captures hold:
//   the index's vocabulary names the candidates (search_short.cpp)
//   and the statement runs on them alone.
// Each of these wins where the reference statement is slow; where it is
// quick (a common word whose first page lies in the newest captures, a small
// library), finding out which way to take can cost more than the statement
// itself. So the reference statement runs first with a small budget of time
// and answers when it finishes within it; only a statement cut short leaves
// the answer to the faster ways.

namespace velmora::search_detail {

namespace {

// Fewer matches than this in the whole index make a full-text word rare.
constexpr int64_t kRareMatches = 256;
// Matches of the long words below which a substring query is narrowed.
constexpr int64_t kNarrowMatches = 500;
// The walk gives up (and the reference statement runs) after this many
// captures, when the page lies deeper than this, or when a batch of
// captures spans ids far wider than the batch (ids and times unrelated, as
// after imports of old files, or filters that keep few captures).
constexpr int64_t kMaxWalk = 20000;
constexpr int64_t kMaxSpanPerCapture = 64;

// How many ids lie from `lo` to `hi` (lo <= hi), at most the largest
// integer: a restored library may hold ids at both ends of the range.
int64_t ids_spanned(int64_t lo, int64_t hi) {
  int64_t gap = 0;
  if (__builtin_sub_overflow(hi, lo, &gap) || gap == INT64_MAX) return INT64_MAX;
  return gap + 1;
}

Result<int64_t> count_matches_up_to(Database& db, const std::string& match, int64_t bound) {
  VELMORA_ASSIGN(Statement stmt,
                 db.cached("SELECT count(*) FROM (SELECT 1 FROM captures_fts WHERE captures_fts MATCH ?1 LIMIT ?2)"));
  VELMORA_TRY(stmt.bind_all(match, bound));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  return has_row ? stmt.column_int(0) : 0;
}

Result<std::vector<int64_t>> matches_between(Database& db, const std::string& match, int64_t lo, int64_t hi) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1 "
                                           "AND rowid BETWEEN ?2 AND ?3 ORDER BY rowid"));
  VELMORA_TRY(stmt.bind_all(match, lo, hi));
  return stmt.collect_ints();
}

// Walks the ids of the live captures that pass the filters in result order,
// in batches, and keeps those whose full-text row matches; then maps the
// rows of the page. Returns the page, or nothing when the walk gave up (the
// caller then runs the reference statement). `among`, when given, holds
// every capture the filters keep (filter_set): the walk then reads those
// alone, looked up by id and put in result order, instead of every capture
// through the index on created_at, testing the filters on each (the "+"
// keeps SQLite from that index, which it would read for the order and the
// limit).
Result<std::optional<std::vector<CaptureRow>>> walk_full_text(Database& db, const std::string& data_dir,
                                                              const std::string& match,
                                                              const std::optional<std::string>& app,
                                                              const SearchFilters& f, int64_t limit, int64_t offset,
                                                              bool descending,
                                                              const std::vector<int64_t>* among = nullptr) {
  using Page = std::optional<std::vector<CaptureRow>>;
  const std::string sql =
      "SELECT c.id FROM captures c\nWHERE c.deleted_at IS NULL\n" +
      std::string(among ? "AND c.id IN (SELECT value FROM json_each(?7))\n" : "") +
      filter_lines("c.", "c.id", 1, 2, 3, 4, 5) +
      (among ? "ORDER BY +c.created_at " + std::string(descending ? "DESC, c.id ASC" : "ASC, c.id DESC")
             : order_by("c.", descending)) +
      " LIMIT ?6";
  std::vector<int64_t> page_ids;
  {
    VELMORA_ASSIGN(Statement walk, db.cached(sql));
    const SqlValue values[] = {opt_value(app),   opt_value(f.since), opt_value(f.until),
                               opt_value(f.tag), favorite_value(f),  kMaxWalk + 1};
    for (int i = 0; i < 6; ++i) VELMORA_TRY(bind_value(walk, i + 1, values[i]));
    if (among) VELMORA_TRY(walk.bind(7, dump_compact(Json(*among))));
    const int64_t wanted = offset + limit;
    int64_t skipped = 0;
    int64_t walked = 0;
    size_t batch_size = static_cast<size_t>(std::max<int64_t>(64, wanted + wanted / 4 + 16));
    std::vector<int64_t> batch;
    bool full = false;
    for (bool exhausted = false; !exhausted && !full;) {
      batch.clear();
      while (batch.size() < batch_size) {
        VELMORA_ASSIGN(bool has_row, walk.step());
        if (!has_row) {
          exhausted = true;
          break;
        }
        if (++walked > kMaxWalk) return Page();
        batch.push_back(walk.column_int(0));
      }
      if (batch.empty()) break;
      const auto [lo, hi] = std::minmax_element(batch.begin(), batch.end());
      if (ids_spanned(*lo, *hi) > kMaxSpanPerCapture * static_cast<int64_t>(batch.size()) + 1024) return Page();
      VELMORA_ASSIGN(std::vector<int64_t> ids, matches_between(db, match, *lo, *hi));
      for (int64_t id : batch) {
        if (!std::binary_search(ids.begin(), ids.end(), id)) continue;
        if (skipped < offset) {
          ++skipped;
          continue;
        }
        page_ids.push_back(id);
        if (static_cast<int64_t>(page_ids.size()) == limit) {
          full = true;
          break;
        }
      }
      batch_size *= 2;
    }
  }
  std::vector<CaptureRow> page;
  page.reserve(page_ids.size());
  VELMORA_ASSIGN(Statement row, db.cached("SELECT " + prefixed_columns() + " FROM captures c WHERE c.id = ?1"));
  for (int64_t id : page_ids) {
    VELMORA_TRY(row.bind(1, id));
    VELMORA_ASSIGN(bool has_row, row.step());
    if (!has_row) return Page();  // cannot happen inside one read; let the reference answer
    if (std::optional<CaptureRow> mapped = capture_or_skip(data_dir, row)) page.push_back(std::move(*mapped));
    sqlite3_reset(row.raw());
  }
  return Page(std::move(page));
}

// ---- Walks that test each capture ----------------------------------------
//
// When ids and times are unrelated (imports of old files), the walk above
// finds no narrow id range to ask the index about, and asking the index
// about one capture at a time costs a seek per trigram and per index
// segment (about half a millisecond). Instead the captures are walked in
// result order and each one's own texts are tested the way the statement
// tests them:
// - full-text: the texts of the capture's full-text row are split by the
//   index's own tokenizer, and the phrases of the MATCH expression are
//   looked for among the tokens as FTS5 does (consecutive positions in one
//   column; every included phrase somewhere, no excluded one anywhere). The
//   full-text row holds exactly the capture's joined OCR lines, title,
//   application and URL: every writer indexes and unindexes it from those
//   (the contentless table could not delete it otherwise). As a guard, the
//   token counts of each tested capture must equal those the index stored
//   for it; any difference gives the walk up.
// A walk also gives up after kMaxTested captures; the reference statement
// then answers. (Substring queries keep the reference statement: SQLite's
// own walk with LIKE stops at the first matching line and was not beaten.)

constexpr int64_t kMaxTested = 1000;

// The texts of a walked capture that the tests read.
struct WalkedCapture {
  int64_t id;
  std::string window_title, app_name, source_url;  // NULL read as empty
};

// What a test says of one capture; kGiveUp stops the walk.
enum class Verdict { kKeep, kSkip, kGiveUp };

// Walks the live captures that pass the filters in result order and keeps
// those the test accepts; then maps the rows of the page. Returns the page,
// or nothing when the walk gave up (the test said so, or more than
// `most_tested` captures were tested).
template <class Test>
Result<std::optional<std::vector<CaptureRow>>> walk_testing(Database& db, const std::string& data_dir,
                                                            const std::optional<std::string>& app,
                                                            const SearchFilters& f, int64_t limit, int64_t offset,
                                                            bool descending, Test&& test, int64_t most_tested) {
  using Page = std::optional<std::vector<CaptureRow>>;
  const std::string sql =
      "SELECT c.id, c.window_title, c.app_name, c.source_url FROM captures c\nWHERE c.deleted_at IS NULL\n" +
      filter_lines("c.", "c.id", 1, 2, 3, 4, 5) + order_by("c.", descending) + " LIMIT ?6";
  std::vector<int64_t> page_ids;
  {
    VELMORA_ASSIGN(Statement walk, db.cached(sql));
    const SqlValue values[] = {opt_value(app),   opt_value(f.since), opt_value(f.until),
                               opt_value(f.tag), favorite_value(f),  most_tested + 1};
    for (int i = 0; i < 6; ++i) VELMORA_TRY(bind_value(walk, i + 1, values[i]));
    int64_t skipped = 0;
    int64_t tested = 0;
    WalkedCapture capture;
    while (static_cast<int64_t>(page_ids.size()) < limit) {
      VELMORA_ASSIGN(bool has_row, walk.step());
      if (!has_row) break;
      if (++tested > most_tested) return Page();
      capture.id = walk.column_int(0);
      capture.window_title = walk.column_text(1);
      capture.app_name = walk.column_text(2);
      capture.source_url = walk.column_text(3);
      VELMORA_ASSIGN(Verdict verdict, test(capture));
      if (verdict == Verdict::kGiveUp) return Page();
      if (verdict == Verdict::kSkip) continue;
      if (skipped < offset) {
        ++skipped;
        continue;
      }
      page_ids.push_back(capture.id);
    }
  }
  std::vector<CaptureRow> page;
  page.reserve(page_ids.size());
  VELMORA_ASSIGN(Statement row, db.cached("SELECT " + prefixed_columns() + " FROM captures c WHERE c.id = ?1"));
  for (int64_t id : page_ids) {
    VELMORA_TRY(row.bind(1, id));
    VELMORA_ASSIGN(bool has_row, row.step());
    if (!has_row) return Page();
    if (std::optional<CaptureRow> mapped = capture_or_skip(data_dir, row)) page.push_back(std::move(*mapped));
    sqlite3_reset(row.raw());
  }
  return Page(std::move(page));
}

bool holds_phrase(const std::vector<Token>& column, const std::vector<Token>& phrase) {
  if (phrase.empty() || column.size() < phrase.size()) return false;
  const auto end = column.end() - static_cast<std::ptrdiff_t>(phrase.size()) + 1;
  for (auto it = std::find(column.begin(), end, phrase.front()); it != end;
       it = std::find(it + 1, end, phrase.front())) {
    if (std::equal(phrase.begin(), phrase.end(), it)) return true;
  }
  return false;
}

// Tests captures against the MATCH expression of a full-text query.
class FullTextTest {
 public:
  // False when the expression cannot be tested here (the walk is not tried).
  Result<bool> prepare(Database& db, const ParsedQuery& q) {
    db_ = &db;
    if (!tokenizer_.open(db)) return false;
    for (const auto* terms : {&q.include, &q.exclude}) {
      auto& phrases = terms == &q.include ? include_ : exclude_;
      for (const auto& term : *terms) {
        std::vector<Token> tokens;
        if (!tokenizer_.tokenize(term, FTS5_TOKENIZE_QUERY, tokens) || tokens.empty()) return false;
        phrases.push_back(std::move(tokens));
      }
    }
    return true;
  }

  Result<Verdict> operator()(const WalkedCapture& c) {
    VELMORA_ASSIGN(std::string ocr_text, capture_ocr_text(*db_, c.id));
    // Column order of captures_fts.
    const std::string_view texts[] = {ocr_text, c.window_title, c.app_name, c.source_url};
    for (size_t i = 0; i < 4; ++i) {
      columns_[i].clear();
      if (!tokenizer_.tokenize(texts[i], FTS5_TOKENIZE_DOCUMENT, columns_[i])) return Verdict::kGiveUp;
    }
    VELMORA_ASSIGN(bool same_sizes, sizes_match_index(c.id));
    if (!same_sizes) return Verdict::kGiveUp;
    auto anywhere = [&](const std::vector<Token>& phrase) {
      return std::any_of(std::begin(columns_), std::end(columns_),
                         [&](const std::vector<Token>& column) { return holds_phrase(column, phrase); });
    };
    if (!std::all_of(include_.begin(), include_.end(), anywhere)) return Verdict::kSkip;
    if (std::any_of(exclude_.begin(), exclude_.end(), anywhere)) return Verdict::kSkip;
    return Verdict::kKeep;
  }

 private:
  Result<bool> sizes_match_index(int64_t id) {
    VELMORA_ASSIGN(Statement stmt, db_->cached("SELECT sz FROM captures_fts_docsize WHERE id = ?1"));
    VELMORA_TRY(stmt.bind(1, id));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) return false;
    const std::string blob = stmt.column_text(0);
    size_t pos = 0;
    for (const auto& column : columns_) {
      uint64_t size = 0;
      if (!read_varint(blob, pos, size) || size != column.size()) return false;
    }
    return pos == blob.size();
  }

  Database* db_ = nullptr;
  IndexTokenizer tokenizer_;
  std::vector<std::vector<Token>> include_, exclude_;
  std::vector<Token> columns_[4];
};

// Whether the first captures in result order lie in a narrow id range, as
// the walk over id ranges needs; when they do not (imports of old files), the
// walk would only find that out after reading its first batch through the
// filters. The index on created_at answers this alone.
Result<bool> ids_follow_times(Database& db, bool descending) {
  constexpr int64_t kProbe = 256;
  VELMORA_ASSIGN(Statement stmt,
                 db.cached(std::string("SELECT min(id), max(id), count(*) FROM (SELECT id FROM ") +
                           "captures ORDER BY created_at " + (descending ? "DESC" : "ASC") + " LIMIT ?1)"));
  VELMORA_TRY(stmt.bind(1, kProbe));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  if (!has_row) return true;
  const int64_t span = ids_spanned(stmt.column_int(0), stmt.column_int(1)) - 1;
  return span < kMaxSpanPerCapture * stmt.column_int(2) + 1024;
}

// True when the page (SQLite reads a negative limit as none, a negative
// offset as 0) ends within the first `reach` captures of a walk. The offset
// is held to what a page of that limit can reach before the two are added,
// so an offset near the largest integer is refused here and no sum that a
// walk forms from them can overflow.
bool page_within(int64_t limit, int64_t offset, int64_t reach) {
  return limit > 0 && offset >= 0 && limit <= reach && offset <= reach - limit;
}
// Whether a walk can stand in for the statement's LIMIT and OFFSET.
bool walkable_page(int64_t limit, int64_t offset) { return page_within(limit, offset, kMaxWalk); }
bool testable_page(int64_t limit, int64_t offset) { return page_within(limit, offset, kMaxTested); }

// Every match of a full-text expression, in ascending id order, when there
// are fewer than kRareMatches; nothing otherwise, and then `first` holds the
// first kRareMatches of them.
Result<std::optional<std::vector<int64_t>>> rare_matches(Database& db, const std::string& match,
                                                         std::vector<int64_t>& first) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1 LIMIT ?2"));
  VELMORA_TRY(stmt.bind_all(match, kRareMatches));
  VELMORA_ASSIGN(std::vector<int64_t> ids, stmt.collect_ints());
  if (static_cast<int64_t>(ids.size()) >= kRareMatches) {
    first = std::move(ids);
    return std::optional<std::vector<int64_t>>();
  }
  return std::optional<std::vector<int64_t>>(std::move(ids));
}

// Whether a walk should find `wanted` matches within half of kMaxTested
// captures (the other half absorbs matches that lie unevenly in time),
// judged by the share of matches among the captures whose ids the first
// matches span. The ids' span bounds that count from above, and the count
// itself is read only up to the most captures that still promise success,
// so a sparse expression costs no count of the whole library.
Result<bool> dense_enough(Database& db, const std::vector<int64_t>& first, int64_t wanted) {
  if (first.size() < 2 || wanted <= 0) return false;
  const auto matches = static_cast<int64_t>(first.size());
  // More spanned captures than this put the expected tests over the bound.
  const int64_t most_spanned = matches * (kMaxTested / 2) / wanted;
  if (ids_spanned(first.front(), first.back()) <= most_spanned) return true;
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT count(*) FROM (SELECT 1 FROM captures WHERE id BETWEEN ?1 AND ?2 "
                                           "LIMIT ?3)"));
  VELMORA_TRY(stmt.bind_all(first.front(), first.back(), most_spanned + 1));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  return has_row && stmt.column_int(0) <= most_spanned;
}

// A walk through a filter's captures is tried where the ids it would span
// are at most one in this many.
constexpr double kFilterWalkShare = 6;

// Captures walked through a filter beyond which the walk is not tried.
constexpr int64_t kMaxFilteredWalk = 4000;

// Captures of a tag or an application beyond this count keep the other ways.
constexpr int64_t kMaxFilteredCaptures = 30000;

// The captures of the tag, or else of the application, or else the
// favourites, in ascending id order (trashed ones too: the statements that
// use them apply every filter again); nothing when none of these filters is
// given or its captures are more than `most`.
Result<std::optional<std::vector<int64_t>>> filter_set(Database& db, const std::optional<std::string>& app,
                                                       const SearchFilters& f, int64_t most = kMaxFilteredCaptures) {
  using Ids = std::optional<std::vector<int64_t>>;
  std::vector<int64_t> kept;
  if (f.tag) {
    VELMORA_ASSIGN(Statement stmt,
                   db.cached("SELECT ct.capture_id FROM capture_tags ct JOIN tags t ON t.id = ct.tag_id "
                             "WHERE t.name = ?1 LIMIT ?2"));
    VELMORA_TRY(stmt.bind_all(*f.tag, most + 1));
    VELMORA_ASSIGN(kept, stmt.collect_ints());
  } else if (app) {
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT id FROM captures WHERE app_name = ?1 LIMIT ?2"));
    VELMORA_TRY(stmt.bind_all(*app, most + 1));
    VELMORA_ASSIGN(kept, stmt.collect_ints());
  } else if (f.favorite.value_or(false)) {
    // The condition of idx_captures_favorite, word for word.
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT id FROM captures WHERE favorite = 1 LIMIT ?1"));
    VELMORA_TRY(stmt.bind(1, most + 1));
    VELMORA_ASSIGN(kept, stmt.collect_ints());
  } else {
    return Ids();
  }
  if (static_cast<int64_t>(kept.size()) > most) return Ids();
  std::sort(kept.begin(), kept.end());
  return Ids(std::move(kept));
}

// The matches of `match` among the captures of filter_set, in ascending id
// order; nothing when filter_set gives nothing.
Result<std::optional<std::vector<int64_t>>> filtered_matches(Database& db, const std::string& match,
                                                             const std::optional<std::string>& app,
                                                             const SearchFilters& f) {
  using Ids = std::optional<std::vector<int64_t>>;
  VELMORA_ASSIGN(auto kept, filter_set(db, app, f));
  if (!kept) return Ids();
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1"));
  VELMORA_TRY(stmt.bind(1, match));
  std::vector<int64_t> both;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    const int64_t id = stmt.column_int(0);
    if (std::binary_search(kept->begin(), kept->end(), id)) both.push_back(id);
  }
  return Ids(std::move(both));
}

// Matches held in memory beyond this count keep the other ways.
constexpr int64_t kMaxKnownMatches = 15000;

// A filter that keeps no more than one capture in this many is sparse.
constexpr int64_t kSparseFilter = 20;

// Candidates of a substring query up to this count are tested by one
// statement; more are tested a run at a time in result order.
constexpr int64_t kFewCandidates = 256;

// Captures walked among known matches before the statement on them answers.
constexpr int64_t kMaxKnownWalk = 8000;

// The span of the capture ids.
Result<double> id_range(Database& db) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT (SELECT min(id) FROM captures), (SELECT max(id) FROM captures)"));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  // An estimate, so a float: ids of a restored library may span more than
  // an integer holds.
  const double range =
      has_row ? static_cast<double>(stmt.column_int(1)) - static_cast<double>(stmt.column_int(0)) + 1 : 0;
  sqlite3_reset(stmt.raw());
  return range;
}

// Whether the matches of an expression, of which `first` are the first
// kRareMatches, are likely no more than kMaxKnownMatches: their share of
// the ids they span, over all ids.
Result<bool> few_enough_to_hold(Database& db, const std::vector<int64_t>& first) {
  if (first.size() < 2) return false;
  VELMORA_ASSIGN(const double all, id_range(db));
  const double spanned = static_cast<double>(ids_spanned(first.front(), first.back()));
  return static_cast<double>(first.size()) * all / spanned <= static_cast<double>(kMaxKnownMatches);
}

// Every match of a full-text expression in ascending id order, when there
// are at most kMaxKnownMatches; nothing otherwise.
Result<std::optional<std::vector<int64_t>>> known_matches(Database& db, const std::string& match) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1 LIMIT ?2"));
  VELMORA_TRY(stmt.bind_all(match, kMaxKnownMatches + 1));
  VELMORA_ASSIGN(std::vector<int64_t> ids, stmt.collect_ints());
  if (static_cast<int64_t>(ids.size()) > kMaxKnownMatches) return std::optional<std::vector<int64_t>>();
  return std::optional<std::vector<int64_t>>(std::move(ids));
}

// The page of the substring statement among the captures `kept` (ids in
// ascending order that hold every row of the statement): they are read in
// result order, and the statement runs on consecutive runs of them, each
// twice as long as the one before, until the page is full. The runs follow
// the statement's own order, so its rows come run after run in that order.
// The "+" keeps SQLite from looking each id up in the table and sorting them
// all: it reads the index on created_at alone, which holds them in result
// order, and only as far as the runs need. REQUIRES: walkable_page(limit,
// offset).
Result<std::vector<CaptureRow>> substring_in_runs(Database& db, const std::string& data_dir, const ParsedQuery& q,
                                                  const std::optional<std::string>& app, const SearchFilters& f,
                                                  const std::vector<int64_t>& kept, int64_t limit, int64_t offset,
                                                  bool descending) {
  VELMORA_ASSIGN(Statement ordered,
                 db.cached("SELECT c.id FROM captures c WHERE +c.id IN (SELECT value FROM json_each(?1))\n" +
                           order_by("c.", descending)));
  VELMORA_TRY(ordered.bind(1, dump_compact(Json(kept))));
  const int64_t wanted = offset + limit;
  std::vector<CaptureRow> rows;
  std::vector<int64_t> slice;
  bool exhausted = false;
  for (size_t run = 128; !exhausted && static_cast<int64_t>(rows.size()) < wanted; run *= 2) {
    slice.clear();
    while (slice.size() < run) {
      VELMORA_ASSIGN(bool has_row, ordered.step());
      if (!has_row) {
        exhausted = true;
        break;
      }
      slice.push_back(ordered.column_int(0));
    }
    if (slice.empty()) break;
    const SearchPlan plan = plan_substring(q, app, f, wanted - static_cast<int64_t>(rows.size()), 0, descending,
                                           std::nullopt, /*filters_first=*/false, dump_compact(Json(slice)));
    VELMORA_ASSIGN(std::vector<CaptureRow> found, run_search_plan(db, data_dir, plan));
    for (auto& row : found) rows.push_back(std::move(row));
  }
  sqlite3_reset(ordered.raw());
  if (static_cast<int64_t>(rows.size()) <= offset) return std::vector<CaptureRow>();
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(offset));
  if (static_cast<int64_t>(rows.size()) > limit) rows.resize(static_cast<size_t>(limit));
  return rows;
}

std::atomic<int64_t> g_statement_budget_us{kDefaultStatementBudget.count()};

// How often, in virtual machine steps, the budget is looked at.
constexpr int kBudgetCheckSteps = 256;

// The processor time this thread has used: budgets and estimates count the
// work a statement does, which a busy machine stretches in wall time but not
// here, so the way chosen is the same on a busy machine as on a quiet one.
std::chrono::microseconds thread_time() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::chrono::microseconds(static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000);
}

struct Deadline {
  std::chrono::microseconds at;
  // Reading this thread's processor time is a system call (microseconds on
  // a busy machine), the clock is not: the processor time is read only once
  // the clock has moved on by kProcessorTimeEvery since it was last read.
  std::chrono::steady_clock::time_point next_read{};
  bool passed = false;
};

constexpr std::chrono::microseconds kProcessorTimeEvery{250};

int past_deadline(void* arg) {
  auto* deadline = static_cast<Deadline*>(arg);
  const auto now = std::chrono::steady_clock::now();
  if (now < deadline->next_read) return 0;
  deadline->next_read = now + kProcessorTimeEvery;
  if (thread_time() < deadline->at) return 0;
  deadline->passed = true;
  return 1;  // SQLite stops the statement with SQLITE_INTERRUPT
}

// The budget for a library whose ids span `all`: the base budget, grown up
// to four times it around ten thousand captures. A statement's cost grows
// with the captures it reads, and so does what the faster ways can save: on
// a library of some ten thousand captures the costliest statements (a
// phrase, a common word sorted) cost about that much, where the faster ways
// save little or lose; on smaller ones every statement costs less; on
// larger ones a statement that costs that much is one the faster ways beat
// by far, so the base is what they lose at most.
std::chrono::microseconds budget_for(double all) {
  const std::chrono::microseconds base{g_statement_budget_us.load(std::memory_order_relaxed)};
  if (base <= std::chrono::microseconds::zero()) return base;
  constexpr double kPeak = 10000;  // ids
  const double times = all <= kPeak ? std::max(1.0, 4.0 * all / kPeak) : std::max(1.0, 4.0 * kPeak / all);
  return std::chrono::microseconds(static_cast<int64_t>(times * static_cast<double>(base.count())));
}

// The rows of `plan` when it finishes within `budget` (of this thread's
// processor time); nothing when it was cut short (a read only: nothing is
// undone) or the budget is zero, or the database error.
Result<std::optional<std::vector<CaptureRow>>> run_within_budget(Database& db, const std::string& data_dir,
                                                                 const SearchPlan& plan,
                                                                 std::chrono::microseconds budget) {
  using Page = std::optional<std::vector<CaptureRow>>;
  if (budget <= std::chrono::microseconds::zero()) return Page();
  Deadline deadline{thread_time() + budget};
  sqlite3_progress_handler(db.handle(), kBudgetCheckSteps, past_deadline, &deadline);
  Result<std::vector<CaptureRow>> rows = run_search_plan(db, data_dir, plan);
  sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
  if (deadline.passed) return Page();
  if (!rows) return std::unexpected(rows.error());
  return Page(std::move(*rows));
}

// What the full-text statement costs beside what evaluating its expression
// costs, per match: the row looked up, the filters tested, the sort.
constexpr double kStatementCostPerMatch_us = 2.0;

// A full-text statement estimated to cost no more processor time than the
// statement budget answers on its own: the faster ways cannot save more than
// it costs, and each may cost more where its own estimate errs (a phrase's
// matches read again per range of ids, captures tested one by one).

}  // namespace

void set_statement_budget(std::chrono::microseconds budget) {
  g_statement_budget_us.store(budget.count(), std::memory_order_relaxed);
}

Result<std::vector<CaptureRow>> run_full_text(Database& db, const std::string& data_dir, const ParsedQuery& q,
                                              const SearchPlan& plan, const SearchFilters& filters, int64_t limit,
                                              int64_t offset, bool descending) {
  VELMORA_ASSIGN(const double all_ids_at_start, id_range(db));
  const std::chrono::microseconds budget = budget_for(all_ids_at_start);
  VELMORA_ASSIGN(auto quick, run_within_budget(db, data_dir, plan, budget));
  if (quick) return std::move(*quick);
  const std::string& match = std::get<std::string>(plan.params[0]);
  // A rare expression: its few matches are all known after one pass over the
  // index, and their rows come by id (the reference would evaluate the
  // expression again to join it).
  std::vector<int64_t> dense_ids;
  const std::chrono::microseconds rare_start = thread_time();
  VELMORA_ASSIGN(auto rare, rare_matches(db, match, dense_ids));
  if (rare) return run_search_plan(db, data_dir, plan_matching_ids(plan, *rare, descending));
  // Reading the first matches read the index over the ids they span; the
  // statement reads it over all ids and handles every match. Where that is
  // cheap, the statement answers: the faster ways below could save little,
  // and each may cost more where its own estimate errs (a phrase's matches
  // read again per range of ids, captures tested one by one).
  {
    const double first_us = static_cast<double>((thread_time() - rare_start).count());
    const double all = all_ids_at_start;
    const double spanned =
        dense_ids.size() >= 2 ? static_cast<double>(ids_spanned(dense_ids.front(), dense_ids.back())) : all;
    const double over_all = all / std::max(spanned, 1.0);
    const double statement_us =
        first_us * over_all + kStatementCostPerMatch_us * static_cast<double>(dense_ids.size()) * over_all;
    if (statement_us <= static_cast<double>(budget.count())) return run_search_plan(db, data_dir, plan);
  }
  VELMORA_ASSIGN(bool ids_follow, ids_follow_times(db, descending));
  // A common one: the newest captures are walked and tested against it;
  // not where a filter keeps so few captures that the walk would read most
  // of them before the page is full (judged by the share of the filter's
  // captures among all and of the matches among the ids the rare check
  // read), which the meeting below answers for less.
  bool long_walk = false;
  // Where a filter keeps fewer captures than the walk through every capture
  // would read, the same walk over the filter's captures alone (read by id
  // and put in result order) reads the matches of the ids they span, which
  // still lie near each other while ids follow times; not where those ids
  // are a large share of all (a phrase most of the filter's captures lack):
  // reading the expression per range of ids then costs more than reading
  // all its matches once, as the meeting below does.
  std::optional<std::vector<int64_t>> walk_among;
  if (ids_follow && (app_value(q, filters) || filters.tag || filters.favorite.value_or(false)) &&
      dense_ids.size() >= 2) {
    VELMORA_ASSIGN(auto kept, filter_set(db, app_value(q, filters), filters));
    VELMORA_ASSIGN(const double all, id_range(db));
    if (kept && all > 0) {
      // In doubles: a restored library's ids may lie at both ends of the
      // integers, and the page's bounds are checked only further on.
      const double span = static_cast<double>(dense_ids.back()) - static_cast<double>(dense_ids.front()) + 1;
      const double match_share = static_cast<double>(dense_ids.size()) / span;
      const double kept_share = static_cast<double>(kept->size()) / all;
      const double expected_walk =
          (static_cast<double>(offset) + static_cast<double>(limit)) / std::max(match_share * kept_share, 1e-9);
      long_walk = expected_walk > static_cast<double>(kMaxFilteredWalk);
      if (static_cast<double>(kept->size()) < expected_walk && expected_walk * kFilterWalkShare <= all)
        walk_among = std::move(kept);
    }
  }
  if (walk_among && walkable_page(limit, offset)) {
    VELMORA_ASSIGN(auto page, walk_full_text(db, data_dir, match, app_value(q, filters), filters, limit, offset,
                                             descending, &*walk_among));
    if (page) return std::move(*page);
  }
  if (ids_follow && !long_walk && walkable_page(limit, offset)) {
    VELMORA_ASSIGN(auto page,
                   walk_full_text(db, data_dir, match, app_value(q, filters), filters, limit, offset, descending));
    if (page) return std::move(*page);
  }
  // A tag, an application or the favourites: the captures that carry it,
  // read from their indexes, and the matches, read from the full-text index,
  // meet in memory; the statement then runs on the few that hold both (the
  // reference would look up every match to test the filter).
  if (!ids_follow || long_walk) {
    VELMORA_ASSIGN(auto both, filtered_matches(db, match, app_value(q, filters), filters));
    if (both) return run_search_plan(db, data_dir, plan_matching_ids(plan, *both, descending));
  }
  // Testing one capture costs about as much as the reference statement
  // spends on a hundred matches, so the walk is tried only where it wins: no
  // filter that may keep few captures, and a density of matches (from the
  // ids the rare check read) that fills the page within a few hundred tests.
  const bool unfiltered = !app_value(q, filters) && !filters.tag && !filters.favorite.value_or(false);
  if (unfiltered && testable_page(limit, offset)) {
    VELMORA_ASSIGN(bool dense, dense_enough(db, dense_ids, limit + offset));
    if (dense) {
      FullTextTest test;
      VELMORA_ASSIGN(bool testable, test.prepare(db, q));
      if (testable) {
        VELMORA_ASSIGN(auto page, walk_testing(db, data_dir, app_value(q, filters), filters, limit, offset, descending,
                                               test, kMaxTested));
        if (page) return std::move(*page);
      }
    }
  }
  // Where ids and times are unrelated, an expression of some thousands of
  // matches (judged from the ids the rare check read) has them all read;
  // that evaluates it once more, which the walk above spares a dense phrase.
  // The captures are walked in result order until the page is full, and the
  // statement on the known matches answers when the walk gives up or would
  // be long. Not with the favourites, which the walk would look for among
  // every capture.
  if (!ids_follow && walkable_page(limit, offset) && !filters.favorite.value_or(false)) {
    VELMORA_ASSIGN(bool few, few_enough_to_hold(db, dense_ids));
    std::optional<std::vector<int64_t>> known;
    if (few) {
      VELMORA_ASSIGN(known, known_matches(db, match));
    }
    if (known) {
      const std::vector<int64_t>& ids = *known;
      VELMORA_ASSIGN(auto kept, filter_set(db, app_value(q, filters), filters));
      if (kept) {
        std::vector<int64_t> both;
        std::set_intersection(ids.begin(), ids.end(), kept->begin(), kept->end(), std::back_inserter(both));
        return run_search_plan(db, data_dir, plan_matching_ids(plan, both, descending));
      }
      // Sorting a few thousand matches costs less than walking the many
      // captures among which they would be found.
      VELMORA_ASSIGN(const double all, id_range(db));
      const double expected_walk =
          static_cast<double>(offset + limit) * all / static_cast<double>(std::max<size_t>(1, ids.size()));
      if (expected_walk <= static_cast<double>(kMaxKnownWalk / 4)) {
        auto is_match = [&](const WalkedCapture& c) -> Result<Verdict> {
          return std::binary_search(ids.begin(), ids.end(), c.id) ? Verdict::kKeep : Verdict::kSkip;
        };
        VELMORA_ASSIGN(auto page, walk_testing(db, data_dir, app_value(q, filters), filters, limit, offset, descending,
                                               is_match, kMaxKnownWalk));
        if (page) return std::move(*page);
      }
      return run_search_plan(db, data_dir, plan_matching_ids(plan, ids, descending));
    }
  }
  return run_search_plan(db, data_dir, plan);
}

Result<std::vector<CaptureRow>> run_substring(Database& db, const std::string& data_dir, const ParsedQuery& q,
                                              const SearchPlan& plan, const SearchFilters& filters, int64_t limit,
                                              int64_t offset, bool descending) {
  // Without a word to find, the statement tests exclusions only (most
  // captures pass them) or none: its walk meets a page at once, the filters
  // first where there are filters.
  const bool filtered =
      app_value(q, filters) || filters.since || filters.until || filters.tag || filters.favorite.value_or(false);
  if (q.include.empty()) {
    if (!filtered) return run_search_plan(db, data_dir, plan);
    return run_search_plan(db, data_dir,
                           plan_substring(q, app_value(q, filters), filters, limit, offset, descending, std::nullopt,
                                          /*filters_first=*/true));
  }
  // The ways below tell a common word (whose page the statement meets
  // soon) from a rarer one in less time than the statement takes for the
  // common one, and answer the rarer one; where none applies, the statement
  // runs as it is. No budget is spent: a statement cut short would be paid
  // twice where the word is common.
  std::string narrow;
  for (const auto& term : q.include) {
    if (is_short_term(term)) continue;
    if (!narrow.empty()) narrow += ' ';
    narrow += quote_fts_term(term);
  }
  if (!narrow.empty()) {
    VELMORA_ASSIGN(int64_t matches, count_matches_up_to(db, narrow, kNarrowMatches));
    if (matches < kNarrowMatches) {
      return run_search_plan(db, data_dir,
                             plan_substring(q, app_value(q, filters), filters, limit, offset, descending, narrow));
    }
  }
  const std::optional<std::string> app = app_value(q, filters);
  // The first word of one or two characters names the candidates.
  std::optional<std::vector<int64_t>> candidates;
  bool short_word_looked_up = false;
  for (const auto& term : q.include) {
    const size_t chars = count_scalars(term);
    if (chars != 1 && chars != 2) continue;
    VELMORA_ASSIGN(candidates, short_word_candidates(db, term));
    short_word_looked_up = true;
    break;
  }
  // A tag, an application or the favourites: their captures narrow the
  // candidates of a short word, and on their own they stand in for them
  // when they are few (the statement's own walk would test many captures to
  // meet a page of them).
  std::optional<std::vector<int64_t>> kept;
  bool sparse = false;
  if (walkable_page(limit, offset)) {
    // Without candidates the filter's captures are read only when they are
    // few: where the filter keeps more, the statement's own walk meets a
    // page of them soon enough, and reading them all would be lost.
    VELMORA_ASSIGN(const double all, id_range(db));
    const double sparse_most = all / static_cast<double>(kSparseFilter);
    VELMORA_ASSIGN(kept, filter_set(db, app, filters,
                                    candidates ? kMaxFilteredCaptures
                                               : static_cast<int64_t>(std::min<double>(kMaxFilteredCaptures,
                                                                                       std::max(0.0, sparse_most)))));
    sparse = kept && static_cast<double>(kept->size()) * kSparseFilter <= all;
  }
  if (candidates && kept) {
    std::vector<int64_t> both;
    std::set_intersection(candidates->begin(), candidates->end(), kept->begin(), kept->end(), std::back_inserter(both));
    candidates = std::move(both);
  } else if (sparse) {
    candidates = std::move(kept);
  }
  if (candidates) {
    // A few candidates are all tested at once; more are put in result order
    // and tested a run at a time until the page is full.
    if (static_cast<int64_t>(candidates->size()) <= kFewCandidates || !walkable_page(limit, offset)) {
      return run_search_plan(db, data_dir,
                             plan_substring(q, app, filters, limit, offset, descending, std::nullopt,
                                            /*filters_first=*/false, dump_compact(Json(*candidates))));
    }
    return substring_in_runs(db, data_dir, q, app, filters, *candidates, limit, offset, descending);
  }
  // A common short word: the statement's own walk in result order meets a
  // page soon among the captures of a filter that keeps more than a few
  // (the filters-first form would test every one of them before its sort).
  // A date range: the statement reads the captures of the range from the
  // index on created_at, as the filters-first form would not.
  if (filtered && !short_word_looked_up && !filters.since && !filters.until) {
    return run_search_plan(db, data_dir,
                           plan_substring(q, app_value(q, filters), filters, limit, offset, descending, std::nullopt,
                                          /*filters_first=*/true));
  }
  return run_search_plan(db, data_dir, plan);
}

}  // namespace velmora::search_detail

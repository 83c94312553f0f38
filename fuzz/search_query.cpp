// The query language and search_captures held to its reference statement:
// on a small library of its own, every query, filter set, page and order the
// input names gives the rows of plan_search's statement, in its order,
// wherever both answer.
#include <cstdint>
#include <limits>

#include "fuzz_support.h"
#include "library/captures.h"
#include "library/hit_lines.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/search.h"
#include "library/search_plan.h"
#include "library/search_query.h"

using namespace velmora;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Words from common to rare, short ones and LIKE's specials, in titles,
// applications and recognised text; ids and times partly unrelated, as
// after an import of old files.
Database& library() {
  static Database* db = [] {
    const std::string dir = fuzzing::private_folder();
    auto opened = open_database(join_path(dir, "search.sqlite"));
    if (!opened) fuzzing::finding("the library does not open: " + opened.error().message);
    Database* d = opened->release();
    (void)d->exec("INSERT INTO tags(name) VALUES ('work'), ('home')");
    const char* apps[] = {"chrome", "code", "slack", "Ab"};
    const char* texts[] = {"alpha beta gamma", "東京の請求書です", "alpha bravo", "ab cd", "x%_y\\x", "charlie", "AB"};
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7fff; };
    for (int i = 0; i < 400; ++i) {
      NewCapture c;
      char sha[65];
      std::snprintf(sha, sizeof sha, "%064x", i + 1);
      c.sha256 = sha;
      c.created_at = next() % 7 == 0 ? 100000 + next() % 400 : 1000000 + i / 3;
      c.rel_path = capture_rel_path(c.sha256, c.created_at);
      c.width = c.height = 10;
      c.bytes = 100;
      c.app_name = apps[next() % 4];
      c.window_title = next() % 5 == 0 ? "Alpha report" : "window " + std::to_string(i);
      auto row = insert_capture(*d, dir, c);
      if (!row) fuzzing::finding("a capture is not stored: " + row.error().message);
      RecognizedText text;
      text.width = text.height = 10;
      for (int k = 0; k < 3; ++k)
        if (next() % 2) text.lines.push_back(TextLine{texts[next() % 7], 1.0f, 0, 0, 5, 5});
      if (next() % 4) (void)store_ocr_result(*d, row->id, text);
      const std::string id = std::to_string(row->id);
      if (next() % 10 == 0) (void)d->exec("UPDATE captures SET favorite = 1 WHERE id = " + id);
      if (next() % 5 == 0)
        (void)d->exec("INSERT INTO capture_tags(capture_id, tag_id) VALUES (" + id + ", " +
                      std::to_string(1 + next() % 2) + ")");
      if (next() % 20 == 0) (void)d->exec("UPDATE captures SET deleted_at = 5 WHERE id = " + id);
    }
    return d;
  }();
  return *db;
}

int64_t page_value(fuzzing::Pieces& p) {
  static constexpr int64_t kValues[] = {0, 1, 3, 7, 20, 100, 999, 1000, 20000, -1, kMax, kMax - 1, kMin};
  const uint8_t choice = p.byte();
  if (choice < std::size(kValues)) return kValues[choice];
  if (choice < 200) return choice;
  return p.i64();
}

// A time for `since` or `until`: around the library's times, or any.
int64_t time_value(fuzzing::Pieces& p) {
  static constexpr int64_t kTimes[] = {100000, 100200, 104000, 1000000, 1000100, 1000133, 1000400, 0, kMax, kMin};
  const uint8_t choice = p.byte();
  if (choice < std::size(kTimes)) return kTimes[choice];
  return p.i64();
}

std::vector<int64_t> ids_of(const std::vector<CaptureRow>& rows) {
  std::vector<int64_t> ids;
  for (const auto& row : rows) ids.push_back(row.id);
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Database& db = library();
  const std::string& dir = fuzzing::private_folder();
  fuzzing::Pieces p(data, size);
  const uint8_t flags = p.byte();
  SearchFilters f;
  if (flags & 1) f.app_name = p.text(16);
  if (flags & 2) f.tag = p.text(16);
  if (flags & 4) f.favorite = (flags & 8) != 0;
  if (flags & 16) f.since = time_value(p);
  if (flags & 32) f.until = time_value(p);
  const bool descending = (flags & 64) == 0;
  const int64_t limit = page_value(p);
  const int64_t offset = page_value(p);
  const std::string query = p.rest();

  // The language alone, as the pages' hit marking uses it.
  (void)check_query_bounds(query);
  (void)choose_hit_term(query);

  auto fast = search_captures(db, dir, query, f, limit, offset, descending);
  if (!fast) return 0;
  auto reference = run_search_plan(db, dir, plan_search(query, f, limit, offset, descending));
  if (!reference) return 0;
  if (ids_of(*fast) != ids_of(*reference))
    fuzzing::finding("search and its statement disagree on \"" + query + "\" limit " + std::to_string(limit) +
                     " offset " + std::to_string(offset));
  return 0;
}

// Prints p50 and p95 of the first page (and a few deeper pages) per kind of
// query, newest first and oldest first, on the two shapes of large library
// (bench_library.h), and the query of the thumbnail check:
//   search_bench [TIME_ORDER_DIR [IMPORTED_DIR [CASE_TEXT]]]
// (with CASE_TEXT, only the cases whose name contains it; "" or "-" for a
// folder skips that shape)
// Libraries missing from the folders given (by default two in /tmp) are
// generated first (without sidecar files), which takes some minutes; or
// make them with make_library [--imported] --no-sidecars DIR.
#include <sys/stat.h>

#include <filesystem>

#include "bench_library.h"
#include "library/search.h"
#include "library/thumbnail_check.h"

using namespace velmora;

namespace {

// Adds up the sizes of the regular files anywhere below `dir`; the iterator has no error_code
// argument, so an unreadable entry throws rather than being skipped.
uint64_t tree_bytes(const std::string& dir) {
  uint64_t total = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

// One timed query. `name` is printed and matched against the CASE_TEXT argument; `query` and
// `filters` go to both the fast search and the reference plan; `offset` picks a page deeper than
// the first, for example 50000 rows in for the deep listing.
struct Case {
  const char* name;
  std::string query;
  SearchFilters filters;
  int64_t offset = 0;
};

// Builds the list of cases for one library shape. The rich shape gets a list of its own and
// returns early. The other two shapes share one list, in which the phrase and exclusion words
// depend on the shape. The imported shape then gets four more cases at the end.
std::vector<Case> cases_for(bench::Shape shape) {
  SearchFilters app{.app_name = "slack"};
  SearchFilters tag{.tag = "receipts"};
  SearchFilters fav{.favorite = true};
  // Both bounds are offsets from the same base: 900 × 40000 = 36,000,000 s and 900 × 41000 =
  // 36,900,000 s, so the window spans 900,000 seconds.
  SearchFilters range{.since = 1600000000 + 900LL * 40000, .until = 1600000000 + 900LL * 41000};
  if (shape == bench::Shape::kRich) {
    // The planted words of bench::rich_planted_words, by their shares.
    return {
        {"listing", "", {}},
        {"full-text common word", "invoice", {}},
        {"full-text + favourite filter", "invoice", fav},
        {"substring 1-char common (1/3)", bench::kRichCommonChar, {}},
        {"substring 1-char medium (1/40)", "彁", {}},
        {"substring 1-char rare (1/2500)", "鬯", {}},
        {"substring 1-char + favourite filter", bench::kRichCommonChar, fav},
        {"substring 1-char rare + favourite", "鬯", fav},
        {"substring 2-char common (1/3)", "会議", {}},
        {"substring 2-char rare (1/2500)", "稟議", {}},
        {"substring 2-char + app filter", "会議", app},
        {"substring 2-char + tag filter", "会議", tag},
        {"substring 2-char + favourite filter", "会議", fav},
        {"substring 2-char rare + tag filter", "稟議", tag},
        {"substring 2-char rare + favourite", "稟議", fav},
        {"substring 2-char + date range", "会議", range},
        {"substring 2-char + common", "会議 invoice", {}},
        {"substring 2-char word absent", "zq", {}},
    };
  }
  // Cases with an empty query time plain listings. They differ only by filter or offset, so the
  // text search is left out of their figures.
  std::vector<Case> cases = {
      {"listing", "", {}},
      {"listing offset 50000", "", {}, 50000},
      {"listing app filter", "", app},
      {"listing tag filter", "", tag},
      {"listing favourite filter", "", fav},
      {"listing date range", "", range},
      {"full-text common word", "invoice", {}},
      {"full-text common Japanese word", "請求書", {}},
      {"full-text rare word", bench::kRareWord, {}},
      {"full-text phrase", shape == bench::Shape::kImported ? "\"invoice total\"" : "\"invoice meeting\"", {}},
      {"full-text with exclusion", shape == bench::Shape::kImported ? "invoice -quarterly" : "invoice -meeting", {}},
      {"full-text + app filter", "invoice", app},
      {"full-text + tag filter", "invoice", tag},
      {"full-text + favourite filter", "invoice", fav},
      {"full-text + date range", "invoice", range},
      {"full-text phrase + tag filter", shape == bench::Shape::kImported ? "\"invoice total\"" : "\"invoice meeting\"",
       tag},
      {"full-text phrase + app filter", shape == bench::Shape::kImported ? "\"invoice total\"" : "\"invoice meeting\"",
       app},
      {"full-text phrase + favourite filter",
       shape == bench::Shape::kImported ? "\"invoice total\"" : "\"invoice meeting\"", fav},
      {"full-text common word offset 1000", "invoice", {}, 1000},
      {"full-text long Japanese word", "請求書会議", {}},
      {"substring 2-char word", "会議", {}},
      {"substring 2-char + app filter", "会議", app},
      {"substring 2-char + tag filter", "会議", tag},
      {"substring 2-char + favourite filter", "会議", fav},
      {"substring 2-char + date range", "会議", range},
      {"substring 2-char + common", "会議 invoice", {}},
      {"substring 2-char + rare", "ab " + bench::kRareWord, {}},
      {"substring 2-char word absent", "zq", {}},
      {"substring exclusion only", "-invoice", {}},
      {"substring app: only", "app:slack", {}},
  };
  // These medium and rarer words come only from the imported shape's cases; the time-order library
  // gets none of these four rows.
  if (shape == bench::Shape::kImported) {
    cases.push_back({"full-text medium word (1/20)", "quarterly", {}});
    cases.push_back({"full-text medium + favourite filter", "quarterly", fav});
    cases.push_back({"substring rarer 2-char word (1/200)", "稟議", {}});
    cases.push_back({"substring rarer 2-char + tag filter", "稟議", SearchFilters{.tag = "receipts"}});
  }
  return cases;
}

// Text that case names must contain, set once in main from the third argument. Empty means every
// case runs. When it is not empty, the app-name and thumbnail figures after the case loop are
// skipped as well.
std::string g_case_text;

// Benchmarks one library folder. An empty name or "-" skips it. Without db.sqlite, a library of
// the given shape is generated there first, without sidecars. The function then prints the
// library's counts and sizes, followed by one row per case and the two extra figures.
void run_shape(const std::string& dir, bench::Shape shape) {
  if (dir.empty() || dir == "-") return;
  // Only db.sqlite is checked, so a folder that holds other files but no database is still
  // generated into.
  if (!std::filesystem::exists(dir + "/db.sqlite")) {
    std::filesystem::create_directories(dir);
    std::fprintf(stderr, "generating a library of 100000 captures in %s ...\n", dir.c_str());
    bench::GenerateOptions opt;
    opt.shape = shape;
    opt.sidecars = false;
    bench::generate_library(dir, opt);
  }
  // A failure to open ends the whole program, so the shapes after this one are not run either.
  auto opened = open_database(dir + "/db.sqlite");
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.error().message.c_str());
    std::exit(1);
  }
  Database& db = **opened;
  // Returns the first column of the first row, which suits the COUNT(*) statements below.
  auto count = [&](const char* sql) {
    auto s = db.prepare(sql);
    s->step();
    return s->column_int(0);
  };
  std::printf("\n%s library: %lld captures (%lld in the trash), %lld OCR lines, db.sqlite %.1f MiB, folder %.1f MiB\n",
              shape == bench::Shape::kImported ? "imported"
              : shape == bench::Shape::kRich   ? "rich-Japanese"
                                               : "time-order",
              static_cast<long long>(count("SELECT COUNT(*) FROM captures")),
              static_cast<long long>(count("SELECT COUNT(*) FROM captures WHERE deleted_at IS NOT NULL")),
              static_cast<long long>(count("SELECT COUNT(*) FROM ocr_lines")),
              std::filesystem::file_size(dir + "/db.sqlite") / 1048576.0, tree_bytes(dir) / 1048576.0);
  // Beside each figure, the p50 of the reference statement (plan_search run
  // as it is), whose rows the fast ways must give; a difference is marked.
  std::printf("%-38s %9s %9s %9s %6s %9s %9s %9s %6s\n", "page of 100", "desc p50", "desc p95", "ref p50", "rows",
              "asc p50", "asc p95", "ref p50", "rows");
  for (const auto& c : cases_for(shape)) {
    if (!g_case_text.empty() && std::string(c.name).find(g_case_text) == std::string::npos) continue;
    std::printf("%-38s", c.name);
    bool differs = false;
    // Newest first, then oldest first. Each direction prints four columns: p50, p95, the reference
    // p50 and the row count.
    for (bool descending : {true, false}) {
      std::vector<int64_t> ids, reference_ids;
      // Fifteen timed searches of one page of 100 rows. `ids` is cleared on every run, so it keeps
      // only the last run's rows, and it stays empty when the search returns an error.
      auto p = bench::measure(15, [&] {
        auto r = search_captures(db, dir, c.query, c.filters, 100, c.offset, descending);
        ids.clear();
        if (r)
          for (const auto& row : *r) ids.push_back(row.id);
      });
      // The plan is built once, outside the timing. The reference figure therefore covers only
      // running the statement, not planning it.
      const SearchPlan plan = plan_search(c.query, c.filters, 100, c.offset, descending);
      auto ref = bench::measure(5, [&] {
        auto r = run_search_plan(db, dir, plan);
        reference_ids.clear();
        if (r)
          for (const auto& row : *r) reference_ids.push_back(row.id);
      });
      // One flag for both directions: a mismatch in either one marks the whole row.
      differs = differs || ids != reference_ids;
      std::printf(" %9.2f %9.2f %9.2f %6zu", p.p50_ms, p.p95_ms, ref.p50_ms, ids.size());
    }
    std::printf("%s\n", differs ? "  ROWS DIFFER FROM THE REFERENCE" : "");
    std::fflush(stdout);
  }

  // A filtered run prints only the matching cases.
  if (!g_case_text.empty()) return;
  // The application chips.
  {
    size_t rows = 0;
    auto p = bench::measure(15, [&] {
      auto r = list_app_names(db);
      rows = r ? r->size() : 0;
    });
    std::printf("%-38s %9.2f %9.2f %6zu\n", "app names", p.p50_ms, p.p95_ms, rows);
  }
  // The thumbnail check of every page load: its query and file checks, and
  // for comparison the same answer from every live row read in full.
  {
    // A second connection is opened for the thumbnail check because the check takes a
    // SharedDatabase rather than the Database used above.
    auto second = open_database(dir + "/db.sqlite");
    SharedDatabase shared(std::move(*second));
    size_t rows = 0;
    auto p = bench::measure(9, [&] {
      auto r = live_captures_missing_thumbnails(shared, dir);
      rows = r ? r->size() : 0;
    });
    std::printf("%-38s %9.2f %9.2f %6zu\n", "thumbnail check", p.p50_ms, p.p95_ms, rows);
    // Runs the same check the slow way: every live row is read in full and its thumbnail file is
    // tested. The row count here should match the count printed for the check itself.
    p = bench::measure(9, [&] {
      auto s = db.prepare(std::string("SELECT ") + kCaptureColumns + " FROM captures WHERE deleted_at IS NULL");
      auto live = collect_captures(dir, *s);
      rows = 0;
      if (live)
        for (const auto& row : *live) rows += thumbnail_missing(row.thumb_abs);
    });
    std::printf("%-38s %9.2f %9.2f %6zu\n", "thumbnail check, all rows in full", p.p50_ms, p.p95_ms, rows);
  }
}

}  // namespace

// Arguments by position: the time-order folder, the imported folder, the case text and the rich
// folder. The defaults are folders under /tmp.
int main(int argc, char** argv) {
  const std::string time_order = argc > 1 ? argv[1] : "/tmp/velmora-bench-library";
  const std::string imported = argc > 2 ? argv[2] : "/tmp/velmora-bench-imported";
  // "-" as the case text counts as no text, so it can hold the place when only the rich folder is
  // given.
  if (argc > 3 && std::string(argv[3]) != "-") g_case_text = argv[3];
  const std::string rich = argc > 4 ? argv[4] : "/tmp/velmora-bench-rich";
  // Shapes run in this fixed order, each printing its own table, and any shape that needs a
  // library generates it just before its table.
  run_shape(time_order, bench::Shape::kInTimeOrder);
  run_shape(imported, bench::Shape::kImported);
  run_shape(rich, bench::Shape::kRich);
  return 0;
}

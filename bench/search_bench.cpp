// Prints p50 and p95 per search path on a large library:
//   search_bench [DIR]   (DIR defaults to a library generated once in /tmp)
#include <sys/stat.h>

#include <filesystem>

#include "bench_library.h"
#include "library/search.h"

using namespace velmora;

namespace {

uint64_t tree_bytes(const std::string& dir) {
  uint64_t total = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "/tmp/velmora-bench-library";
  if (!std::filesystem::exists(dir + "/db.sqlite")) {
    std::filesystem::create_directories(dir);
    std::fprintf(stderr, "generating a library of 100000 captures in %s ...\n", dir.c_str());
    bench::generate_library(dir, bench::GenerateOptions{});
  }
  auto opened = open_database(dir + "/db.sqlite");
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.error().message.c_str());
    return 1;
  }
  Database& db = **opened;
  auto count = [&](const char* sql) {
    auto s = db.prepare(sql);
    s->step();
    return s->column_int(0);
  };
  std::printf("library: %lld captures (%lld in the trash), %lld OCR lines, db.sqlite %.1f MiB, folder %.1f MiB\n",
              static_cast<long long>(count("SELECT COUNT(*) FROM captures")),
              static_cast<long long>(count("SELECT COUNT(*) FROM captures WHERE deleted_at IS NOT NULL")),
              static_cast<long long>(count("SELECT COUNT(*) FROM ocr_lines")),
              std::filesystem::file_size(dir + "/db.sqlite") / 1048576.0, tree_bytes(dir) / 1048576.0);

  struct Case {
    const char* name;
    std::string query;
    SearchFilters filters;
    int64_t offset;
  };
  SearchFilters app;
  app.app_name = "slack";
  SearchFilters tag;
  tag.tag = "receipts";
  SearchFilters fav;
  fav.favorite = true;
  SearchFilters range;
  range.since = 1600000000 + 900LL * 40000;
  range.until = 1600000000 + 900LL * 41000;
  const std::vector<Case> cases = {
      {"full-text rare word", bench::kRareWord, {}, 0},
      {"full-text common word", "invoice", {}, 0},
      {"full-text common Japanese word", "請求書", {}, 0},
      {"full-text phrase", "\"invoice meeting\"", {}, 0},
      {"full-text with exclusion", "invoice -meeting", {}, 0},
      {"substring (2-char word)", "会議", {}, 0},
      {"substring rare (2-char + rare)", "ab " + bench::kRareWord, {}, 0},
      {"substring exclusion only", "-invoice", {}, 0},
      {"substring app: only", "app:slack", {}, 0},
      {"listing offset 0", "", {}, 0},
      {"listing offset 50000", "", {}, 50000},
      {"listing app filter", "", app, 0},
      {"listing tag filter", "", tag, 0},
      {"listing favourite filter", "", fav, 0},
      {"listing date range", "", range, 0},
      {"full-text + app filter", "invoice", app, 0},
      {"full-text + tag filter", "invoice", tag, 0},
      {"full-text + favourite filter", "invoice", fav, 0},
      {"full-text common word offset 1000", "invoice", {}, 1000},
      {"full-text long Japanese word", "請求書会議", {}, 0},
      {"substring common (2-char + common)", "ab invoice", {}, 0},
  };
  std::printf("%-36s %10s %10s %8s\n", "path", "p50 ms", "p95 ms", "rows");
  for (const auto& c : cases) {
    size_t rows = 0;
    const int runs = 25;
    auto p = bench::measure(runs, [&] {
      auto r = search_captures(db, dir, c.query, c.filters, 100, c.offset, true);
      rows = r ? r->size() : 0;
    });
    std::printf("%-36s %10.2f %10.2f %8zu\n", c.name, p.p50_ms, p.p95_ms, rows);
  }
  {
    size_t rows = 0;
    auto p = bench::measure(25, [&] {
      auto r = search_captures(db, dir, "invoice", {}, 100, 0, false);
      rows = r ? r->size() : 0;
    });
    std::printf("%-36s %10.2f %10.2f %8zu\n", "full-text common word, oldest first", p.p50_ms, p.p95_ms, rows);
  }

  // The application chips: list_app_names, and for comparison the same
  // statement held to the index on app_name alone (the plan before the
  // index on (app_name, deleted_at) existed).
  {
    size_t rows = 0;
    auto p = bench::measure(25, [&] {
      auto r = list_app_names(db);
      rows = r ? r->size() : 0;
    });
    std::printf("%-36s %10.2f %10.2f %8zu\n", "app names", p.p50_ms, p.p95_ms, rows);
    p = bench::measure(25, [&] {
      auto s = db.prepare("SELECT app_name, COUNT(*) c FROM captures INDEXED BY idx_captures_app\n"
                          "WHERE deleted_at IS NULL AND app_name IS NOT NULL AND app_name <> ''\n"
                          "GROUP BY app_name ORDER BY c DESC LIMIT 20");
      rows = s ? s->collect_texts().value_or(std::vector<std::string>{}).size() : 0;
    });
    std::printf("%-36s %10.2f %10.2f %8zu\n", "app names, app_name index only", p.p50_ms, p.p95_ms, rows);
  }
  return 0;
}

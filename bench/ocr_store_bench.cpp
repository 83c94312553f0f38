// How long one OCR store holds the database: a library that was just
// rebuilt (rows without text) gets its recognised text one capture after
// the other, as the OCR worker stores it, and each store transaction is
// timed. Prints p50/p95/max of the store and of the longest stores' share
// taken by WAL checkpoints and full-text merges.
//
//   ocr_store_bench [--captures N] [--mode auto|checkpointer] [--fts-automerge N]
//
// auto: SQLite's own checkpoint inside the commit that fills the log (the
// default of a connection); checkpointer: the program's WalCheckpointer on
// a thread and connection of its own. --fts-automerge sets the full-text
// index's automerge option first (0: no merge inside the commits).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_library.h"
#include "library/wal_checkpointer.h"

using namespace velmora;

namespace {

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
  std::printf("%-28s p50 %7.2f ms  p95 %7.2f ms  p99 %7.2f ms  max %7.2f ms  (n=%zu)\n", what, at(0.5), at(0.95),
              at(0.99), ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  int captures = 2000;
  std::string mode = "auto";
  int automerge = -1;  // the index's own setting
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--captures") && i + 1 < argc) captures = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--mode") && i + 1 < argc) mode = argv[++i];
    if (!std::strcmp(argv[i], "--fts-automerge") && i + 1 < argc) automerge = std::atoi(argv[++i]);
  }
  const std::string dir = std::filesystem::temp_directory_path() / ("ocr_store_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir + "/data");
  auto db = open_database(dir + "/db.sqlite");
  if (!db) {
    std::fprintf(stderr, "open: %s\n", db.error().message.c_str());
    return 1;
  }
  if (automerge >= 0)
    (void)(*db)->exec("INSERT INTO captures_fts(captures_fts, rank) VALUES('automerge', " + std::to_string(automerge) +
                      ")");
  std::shared_ptr<WalCheckpointer> checkpointer;
  if (mode == "checkpointer") {
    auto started = WalCheckpointer::start(dir + "/db.sqlite");
    if (!started) {
      std::fprintf(stderr, "checkpointer: %s\n", started.error().message.c_str());
      return 1;
    }
    checkpointer = *started;
    checkpointer->attach(**db);
  }
  std::mt19937 rng(7);
  std::vector<int64_t> ids;
  {
    for (int i = 0; i < captures; ++i) {
      NewCapture c;
      c.sha256 = std::string(64, '0');
      std::snprintf(c.sha256.data(), 65, "%064x", i + 1);
      c.rel_path = "data/2026/01/" + c.sha256 + ".webp";
      c.width = 1920;
      c.height = 1080;
      c.bytes = 100000;
      c.app_name = bench::app_names()[rng() % bench::app_names().size()];
      c.created_at = 1700000000 + i;
      auto row = insert_capture(**db, dir, c);
      if (!row) {
        std::fprintf(stderr, "insert: %s\n", row.error().message.c_str());
        return 1;
      }
      ids.push_back(row->id);
    }
  }
  std::vector<double> stores;
  for (int64_t id : ids) {
    RecognizedText text;
    text.width = 1920;
    text.height = 1080;
    int y = 0;
    for (auto& line : bench::detail::imported_screen_text(rng))
      text.lines.push_back(TextLine{line, 0.9f, 10.0, double(y += 20), 800.0, 18.0});
    const auto t0 = std::chrono::steady_clock::now();
    if (auto stored = store_ocr_result(**db, id, text); !stored) {
      std::fprintf(stderr, "store: %s\n", stored.error().message.c_str());
      return 1;
    }
    stores.push_back(ms_since(t0));
  }
  std::printf("mode %s, fts automerge %d, %d captures\n", mode.c_str(), automerge, captures);
  report("store transaction", stores);
  if (checkpointer)
    std::printf("checkpoints run by the checkpointer: %llu\n", (unsigned long long)checkpointer->runs());
  db->reset();
  checkpointer.reset();
  std::filesystem::remove_all(dir);
  return 0;
}

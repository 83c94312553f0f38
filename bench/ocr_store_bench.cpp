// How long the database lock is held by background work, and what a listing
// waits behind it.
//
//   ocr_store_bench [--captures N] [--rounds R] [--modes inline,merger,own]
//   ocr_store_bench --slices [--sidecars N] [--fill N]
//
// Stores: a library that was just rebuilt (rows without text) gets its
// recognised text one capture after the other, as the OCR worker stores it,
// on one connection behind one mutex (the program's shared connection, its
// WAL checkpoints on the program's WalCheckpointer), while another thread
// asks list_recent every 5 ms. Each store is timed from asking for the lock
// to its release, each listing likewise. The ways of merging the full-text
// index, alternated in each round on libraries of their own:
//   inline  FTS5's automerge inside the commits (SQLite's way);
//   merger  the commits leave the merges (IndexWrite), the IndexMerger does
//           them in steps on the shared connection, under the mutex;
//   own     the same steps on a connection of their own, outside the mutex.
//
// --slices: the lock held per slice by the rebuild from sidecars and by a
// reindex (the same walk over a library that lost part of its rows), in
// slices of kRebuildSlice, against the one take of the whole walk; and by
// the fill of the table of text ends of an older library of --fill captures,
// in slices of kTextEndsFillSlice, against the fill in one transaction.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_library.h"
#include "intake/ocr_queue.h"
#include "intake/rebuild.h"
#include "library/index_merger.h"
#include "library/search.h"
#include "library/text_ends.h"
#include "library/wal_checkpointer.h"

using namespace velmora;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void report(const char* what, std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("%-34s (none)\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
  std::printf("%-34s p50 %7.2f  p95 %7.2f  p99 %7.2f  max %8.2f ms  (n=%zu)\n", what, at(0.5), at(0.95), at(0.99),
              ms.back(), ms.size());
}

std::string load() {
  double l[3] = {0, 0, 0};
  if (getloadavg(l, 3) < 1) return "?";
  char out[32];
  std::snprintf(out, sizeof out, "%.1f", l[0]);
  return out;
}

std::string fresh_dir(const std::string& what) {
  static int n = 0;
  const std::string dir = std::filesystem::temp_directory_path() /
                          ("ocr_store_bench_" + std::to_string(::getpid()) + "_" + what + "_" + std::to_string(++n));
  std::filesystem::create_directories(dir + "/data");
  return dir;
}

void die(const char* what, const Error& e) {
  std::fprintf(stderr, "%s: %s\n", what, e.message.c_str());
  std::exit(1);
}

void run_stores(const std::string& mode, int captures) {
  const std::string dir = fresh_dir(mode);
  auto opened = open_database(dir + "/db.sqlite");
  if (!opened) die("open", opened.error());
  auto checkpointer = WalCheckpointer::start(dir + "/db.sqlite");
  if (!checkpointer) die("checkpointer", checkpointer.error());
  (*checkpointer)->attach(**opened);
  if (mode == "own") (*opened)->defer_index_merges(true);
  auto shared = std::make_shared<SharedDatabase>(std::move(*opened));
  SharedDatabase& db = *shared;
  std::unique_ptr<Database> own;
  if (mode == "own") {
    auto second = open_database(dir + "/db.sqlite");
    if (!second) die("own", second.error());
    own = std::move(*second);
  }

  std::mt19937 rng(7);
  std::vector<int64_t> ids;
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
    auto row = db.with([&](Database& conn) { return insert_capture(conn, dir, c); });
    if (!row) die("insert", row.error());
    ids.push_back(row->id);
  }
  std::shared_ptr<IndexMerger> merger;
  if (mode == "merger") merger = IndexMerger::start(shared);

  // The own connection's merger: its steps, woken by each store.
  std::mutex wake_mu;
  std::condition_variable wake;
  bool wanted = false;
  std::atomic<bool> stop{false};
  std::vector<double> mutex_steps;
  std::thread stepper;
  if (own) {
    stepper = std::thread([&] {
      std::unique_lock lock(wake_mu);
      while (!stop) {
        wake.wait(lock, [&] { return wanted || stop; });
        wanted = false;
        lock.unlock();
        for (;;) {
          const auto t0 = Clock::now();
          auto worked = merge_index_step(*own, IndexMerger::kStepPages);
          mutex_steps.push_back(ms_since(t0));
          if (!worked || !*worked || stop) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(IndexMerger::kPauseMs));
        }
        lock.lock();
      }
    });
  }
  std::vector<double> listings;
  std::thread reader([&] {
    while (!stop) {
      const auto t0 = Clock::now();
      auto rows = db.with([&](Database& conn) { return list_captures(conn, dir, 100, 0, {}, true); });
      listings.push_back(ms_since(t0));
      if (!rows) die("list", rows.error());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  std::vector<double> stores;
  const auto all0 = Clock::now();
  for (int64_t id : ids) {
    RecognizedText text;
    text.width = 1920;
    text.height = 1080;
    int y = 0;
    for (auto& line : bench::detail::imported_screen_text(rng))
      text.lines.push_back(TextLine{line, 0.9f, 10.0, double(y += 20), 800.0, 18.0});
    const auto t0 = Clock::now();
    auto stored = db.with([&](Database& conn) { return store_ocr_result(conn, id, text); });
    stores.push_back(ms_since(t0));
    if (!stored) die("store", stored.error());
    if (own) {
      {
        std::lock_guard lock(wake_mu);
        wanted = true;
      }
      wake.notify_one();
    }
  }
  const double all_ms = ms_since(all0);
  stop = true;
  wake.notify_all();
  reader.join();
  if (stepper.joinable()) stepper.join();
  const bool usable = db.with([](Database& conn) { return text_ends_usable(conn); });
  std::printf("-- %s, %d captures, load %s, stores took %.0f ms in all, ends table %s\n", mode.c_str(), captures,
              load().c_str(), all_ms, usable ? "in step" : "NOT in step");
  report("store (ask -> release)", stores);
  report("list_recent (ask -> answer)", listings);
  if (merger) std::printf("merger steps that found work: %llu\n", (unsigned long long)merger->steps());
  if (!mutex_steps.empty()) report("merge step on its own connection", mutex_steps);
  merger.reset();
  std::filesystem::remove_all(dir);
}

// A library of `n` sidecars with (empty) image files beside them.
void write_sidecars(const std::string& dir, int n) {
  for (int i = 0; i < n; ++i) {
    SidecarData s;
    s.sha256 = std::string(64, '0');
    std::snprintf(s.sha256.data(), 65, "%064x", i + 1);
    s.created_at = 1700000000 + i;
    s.rel_path = capture_rel_path(s.sha256, s.created_at);
    s.width = 1920;
    s.height = 1080;
    s.bytes = 1000;
    s.format = "webp";
    s.app_name = "code";
    s.window_title = "window " + std::to_string(i);
    const std::string image = join_path(dir, s.rel_path);
    std::filesystem::create_directories(std::filesystem::path(image).parent_path());
    bench::detail::write_unsynced(image, "x");
    if (!write_sidecar(dir, sidecar_rel_path(s.rel_path), s)) std::exit(1);
  }
}

// The lock per slice: the time between two progress calls (each slice's
// take of an otherwise idle lock), and the walk in one take.
void run_slices(int sidecars, int fill_captures) {
  {
    const std::string dir = fresh_dir("sidecars");
    write_sidecars(dir, sidecars);
    // The jobs stay queued: nothing recognises them here.
    auto [sender, receiver] = make_ocr_queue();
    for (int round = 0; round < 2; ++round) {
      for (const bool sliced : {false, true}) {
        for (const char* what : {"rebuild", "reindex"}) {
          std::filesystem::remove(dir + "/db.sqlite");
          std::filesystem::remove(dir + "/db.sqlite-wal");
          std::filesystem::remove(dir + "/db.sqlite-shm");
          auto opened = open_database(dir + "/db.sqlite");
          if (!opened) die("open", opened.error());
          SharedDatabase db(std::move(*opened));
          if (!std::strcmp(what, "reindex")) {
            // A library that lost every third row.
            db.with([&](Database& conn) { return rebuild_from_sidecars(conn, dir, sender); });
            (void)db.with([](Database& conn) { return conn.exec("DELETE FROM captures WHERE id % 3 = 0"); });
          }
          std::vector<double> holds;
          const auto t0 = Clock::now();
          if (sliced) {
            auto last = Clock::now();
            rebuild_from_sidecars_in_slices(db, dir, sender, kRebuildSlice, [&](size_t done, size_t) {
              if (done) holds.push_back(ms_since(last));
              last = Clock::now();
            });
          } else {
            db.with([&](Database& conn) { return rebuild_from_sidecars(conn, dir, sender); });
            holds.push_back(ms_since(t0));
          }
          std::ostringstream name;
          name << what << (sliced ? " per slice of " + std::to_string(kRebuildSlice) : std::string(" in one take"))
               << " (load " << load() << ")";
          report(name.str().c_str(), holds);
        }
      }
    }
    std::filesystem::remove_all(dir);
  }
  if (fill_captures > 0) {
    const std::string dir = fresh_dir("fill");
    bench::GenerateOptions opt;
    opt.captures = fill_captures;
    opt.sidecars = false;
    bench::generate_library(dir, opt);
    for (int round = 0; round < 2; ++round) {
      for (const bool sliced : {false, true}) {
        auto opened = open_database(dir + "/db.sqlite");
        if (!opened) die("open", opened.error());
        (void)(*opened)->exec("DROP TABLE capture_text_ends; DROP TABLE capture_text_ends_state");
        opened->reset();
        opened = open_database(dir + "/db.sqlite");
        if (!opened) die("reopen", opened.error());
        SharedDatabase db(std::move(*opened));
        std::vector<double> holds;
        const auto all0 = Clock::now();
        for (;;) {
          const auto t0 = Clock::now();
          auto step = db.with(
              [&](Database& conn) { return fill_text_ends_step(conn, sliced ? kTextEndsFillSlice : INT64_MAX / 2); });
          holds.push_back(ms_since(t0));
          if (!step) die("fill", step.error());
          if (step->finished) break;
        }
        std::ostringstream name;
        name << "fill of " << fill_captures
             << (sliced ? " per slice of " + std::to_string(kTextEndsFillSlice) : std::string(" in one take"))
             << " (load " << load() << ")";
        report(name.str().c_str(), holds);
        std::printf("   the whole fill: %.0f ms\n", ms_since(all0));
      }
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int captures = 2000;
  int rounds = 2;
  int sidecars = 2000;
  int fill = 20000;
  bool slices = false;
  std::vector<std::string> modes = {"inline", "merger", "own"};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--captures") && i + 1 < argc) captures = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--sidecars") && i + 1 < argc) sidecars = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--fill") && i + 1 < argc) fill = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--slices")) slices = true;
    if (!std::strcmp(argv[i], "--modes") && i + 1 < argc) {
      modes.clear();
      std::stringstream list(argv[++i]);
      for (std::string m; std::getline(list, m, ',');) modes.push_back(m);
    }
  }
  if (slices) {
    run_slices(sidecars, fill);
    return 0;
  }
  for (int round = 0; round < rounds; ++round)
    for (const auto& mode : modes) run_stores(mode, captures);
  return 0;
}

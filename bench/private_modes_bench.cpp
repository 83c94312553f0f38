// What the start-up's tightening of a library's modes costs:
//   private_modes_bench DIR
// DIR is a library made by make_library (reused as it is). Every folder and
// file of it is first opened to 0755/0644, as an earlier version left them
// with umask 022; then it prints the time of the first tightening (which
// changes them all) and, over several runs, of a tightening that finds
// nothing to change, which is what every later start pays. The second
// figure is with the metadata in the page cache; a cold cache after a
// reboot reads every inode once.
#include <ftw.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_library.h"
#include "library/private_modes.h"

namespace {

int open_up(const char* path, const struct stat* st, int type, FTW*) {
  if (type == FTW_D || type == FTW_DP) ::chmod(path, 0755);
  if (type == FTW_F && S_ISREG(st->st_mode)) ::chmod(path, 0644);
  return 0;
}

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: private_modes_bench DIR (a library made by make_library)\n");
    return 2;
  }
  const std::string dir = argv[1];
  ::nftw(dir.c_str(), open_up, 64, FTW_PHYS);

  auto t0 = std::chrono::steady_clock::now();
  const uint64_t top = velmora::tighten_library_entries(dir);
  const double top_ms = ms_since(t0);
  t0 = std::chrono::steady_clock::now();
  const uint64_t tree = velmora::tighten_library_tree(dir);
  const double tree_ms = ms_since(t0);
  std::printf("first start after an open library: entries %.2f ms (%llu changed), tree %.1f ms (%llu changed)\n",
              top_ms, static_cast<unsigned long long>(top), tree_ms, static_cast<unsigned long long>(tree));

  uint64_t changed = 0;
  const auto entries = velmora::bench::measure(20, [&] { changed += velmora::tighten_library_entries(dir); });
  const auto walk = velmora::bench::measure(10, [&] { changed += velmora::tighten_library_tree(dir); });
  std::printf("later starts: entries p50 %.2f ms p95 %.2f ms, tree p50 %.1f ms p95 %.1f ms (%llu changed)\n",
              entries.p50_ms, entries.p95_ms, walk.p50_ms, walk.p95_ms, static_cast<unsigned long long>(changed));
  return 0;
}

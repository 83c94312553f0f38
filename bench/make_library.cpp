// Generates a large library for the benchmarks: make_library DIR [CAPTURES]
#include <cstdlib>
#include <filesystem>

#include "bench_library.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_library DIR [CAPTURES]\n");
    return 2;
  }
  velmora::bench::GenerateOptions opt;
  if (argc > 2) opt.captures = std::atoi(argv[2]);
  std::filesystem::create_directories(argv[1]);
  const auto t0 = std::chrono::steady_clock::now();
  velmora::bench::generate_library(argv[1], opt);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("generated %d captures in %.1f s\n", opt.captures, s);
  return 0;
}

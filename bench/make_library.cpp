// Generates a large library for the benchmarks:
//   make_library [--imported | --rich] [--no-sidecars] DIR [CAPTURES]
// --imported makes the shape of a library filled by imports of old files
// (times unrelated to ids, screens full of text); --rich one of Japanese
// screens with thousands of distinct kanji; see bench_library.h.
// --no-sidecars leaves out the sidecar files, which no search or thumbnail
// figure reads, and makes the library much faster.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bench_library.h"

int main(int argc, char** argv) {
  velmora::bench::GenerateOptions opt;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    if (std::strcmp(argv[arg], "--imported") == 0) {
      opt.shape = velmora::bench::Shape::kImported;
    } else if (std::strcmp(argv[arg], "--rich") == 0) {
      opt.shape = velmora::bench::Shape::kRich;
    } else if (std::strcmp(argv[arg], "--no-sidecars") == 0) {
      opt.sidecars = false;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[arg]);
      return 2;
    }
  }
  if (arg >= argc) {
    std::fprintf(stderr, "usage: make_library [--imported | --rich] [--no-sidecars] DIR [CAPTURES]\n");
    return 2;
  }
  const char* dir = argv[arg++];
  if (arg < argc) opt.captures = std::atoi(argv[arg]);
  std::filesystem::create_directories(dir);
  const auto t0 = std::chrono::steady_clock::now();
  velmora::bench::generate_library(dir, opt);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("generated %d captures in %.1f s\n", opt.captures, s);
  return 0;
}

// Prints what storing one large picture costs, the work an import does for
// each file: decode the file (PNG), encode the lossless WebP that becomes the
// capture, make the Lanczos3 thumbnail and encode it. Each picture runs in a
// child process of its own, so the peak memory printed is that picture's
// alone (above what the child held before: the file's bytes).
//
// Three contents per size: "flat" (one colour: the tiny PNG that declares a
// huge picture), "screen" (desktop-like content) and "noise" (random pixels,
// the slowest to encode and the largest file). The figures are what the
// pixel-count limit of the decoders is chosen from; the last line shows how
// fast a header above it is refused.
//
// Usage: large_image_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/thumbnail.h"
#include "synthetic_screenshot.h"

namespace {

using velmora::RgbaImage;

enum class Content { kFlat, kScreen, kNoise };

const char* content_name(Content c) {
  switch (c) {
    case Content::kFlat:
      return "flat";
    case Content::kScreen:
      return "screen";
    case Content::kNoise:
      return "noise";
  }
  return "?";
}

RgbaImage make_content(uint32_t width, uint32_t height, Content content) {
  if (content == Content::kScreen) return velmora::bench::make_screenshot(width, height);
  RgbaImage img{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
  uint64_t s = 0x9E3779B97F4A7C15ULL;
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    if (content == Content::kFlat) {
      img.pixels[i] = 0x33, img.pixels[i + 1] = 0x66, img.pixels[i + 2] = 0x99;
    } else {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      img.pixels[i] = static_cast<uint8_t>(s >> 56), img.pixels[i + 1] = static_cast<uint8_t>(s >> 48);
      img.pixels[i + 2] = static_cast<uint8_t>(s >> 40);
    }
    img.pixels[i + 3] = 255;
  }
  return img;
}

// Resident set in KiB, now ("VmRSS") or at its peak ("VmHWM").
long status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(in, line)) {
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  }
  return -1;
}

// Forgets the peak resident set so far, so that VmHWM measures from here.
void reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

struct Figures {
  double decode_ms = 0, encode_ms = 0, thumb_ms = 0, cpu_ms = 0;
  long peak_mib = 0;
  uint64_t webp_bytes = 0;
  bool ok = false;
};

double cpu_ms_used() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// In the child: the file's bytes are touched, the peak reset, then the work.
Figures store_once(const std::string& file) {
  Figures f;
  volatile uint8_t sum = 0;
  for (char c : file) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
  const long base = status_kib("VmRSS");
  reset_peak();
  const double cpu_start = cpu_ms_used();
  auto t = std::chrono::steady_clock::now();
  auto image = velmora::decode_image(file, "large.png");
  f.decode_ms = ms_since(t);
  if (!image) {
    std::fprintf(stderr, "decode: %s\n", image.error().message.c_str());
    return f;
  }
  t = std::chrono::steady_clock::now();
  auto webp = velmora::encode_webp(*image);
  f.encode_ms = ms_since(t);
  if (!webp) {
    std::fprintf(stderr, "encode: %s\n", webp.error().message.c_str());
    return f;
  }
  f.webp_bytes = webp->bytes.size();
  t = std::chrono::steady_clock::now();
  auto thumb = velmora::encode_webp(velmora::make_thumbnail_pixels(*image));
  f.thumb_ms = ms_since(t);
  f.cpu_ms = cpu_ms_used() - cpu_start;
  f.peak_mib = (status_kib("VmHWM") - base) / 1024;
  f.ok = thumb.has_value();
  return f;
}

void run(uint32_t width, uint32_t height, Content content) {
  std::string png;
  {
    const RgbaImage img = make_content(width, height, content);
    png = velmora::encode_png(img).value();
  }
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const Figures f = store_once(png);
    if (write(fds[1], &f, sizeof f) != sizeof f) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Figures f;
  const bool got = read(fds[0], &f, sizeof f) == sizeof f;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (!got || !f.ok) {
    std::printf("%-12s %-6s failed\n", size.c_str(), content_name(content));
    return;
  }
  const double mpx = static_cast<double>(width) * height / 1e6;
  std::printf("%-12s %6.1f %-6s %11zu %9.0f %9.0f %9.0f %9.0f %8.0f %8ld %11llu\n", size.c_str(), mpx,
              content_name(content), png.size(), f.decode_ms, f.encode_ms, f.thumb_ms,
              f.decode_ms + f.encode_ms + f.thumb_ms, f.cpu_ms, f.peak_mib,
              static_cast<unsigned long long>(f.webp_bytes));
  std::fflush(stdout);
}

// A 32-bit BMP header declaring 16383x16383 pixels (every side allowed),
// without its pixels: refused from the header.
void refuse_square() {
  std::string bmp = "BM";
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((v >> (8 * i)) & 255);
  };
  le(54, 4), le(0, 4), le(54, 4);
  le(40, 4), le(16383, 4), le(16383, 4), le(1, 2), le(32, 2), le(0, 4);
  bmp.resize(54, '\0');
  const auto start = std::chrono::steady_clock::now();
  auto image = velmora::decode_image(bmp, "square.bmp");
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  std::printf("16383x16383 header refused in %.1f us: %s\n", us, image ? "(decoded?)" : image.error().message.c_str());
}

}  // namespace

int main() {
  std::printf(
      "one run each, one thread; times are wall clock, cpu = the child's processor time (what an\n"
      "unloaded machine takes); peak = resident memory above the file's bytes\n");
  std::printf("%-12s %6s %-6s %11s %9s %9s %9s %9s %8s %8s %11s\n", "size", "Mpx", "kind", "png bytes", "decode ms",
              "webp ms", "thumb ms", "total ms", "cpu ms", "peak MiB", "webp bytes");
  const std::pair<uint32_t, uint32_t> sizes[] = {
      {3840, 2160},   // 4K screen
      {7680, 4320},   // 8K screen
      {1920, 16383},  // the tallest scrolling capture WebP can hold
      {8000, 5000},   // the most pixels allowed
  };
  for (const auto& [w, h] : sizes) {
    for (Content c : {Content::kFlat, Content::kScreen, Content::kNoise}) {
      run(w, h, c);
    }
  }
  refuse_square();
  return 0;
}

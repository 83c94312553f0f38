// Text recognition figures: how long an engine takes to start (cold, and when
// a released one is reused on the same thread), and how long recognition of
// a full screen of text takes at 1920x1080 and 3840x2160, engine by engine and
// through recognize_file (decode of the stored lossless WebP included).
//
// Usage: ocr_bench [fixtures folder]   (default: tests/fixtures of the source tree)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/text_recognition.h"
#include "platform/tesseract_recognition.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double thread_cpu_ms() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// A white canvas covered with copies of `tile`, a margin around each, as a
// screen full of text lines.
RgbaImage tiled(const RgbaImage& tile, uint32_t width, uint32_t height) {
  RgbaImage out{width, height, std::vector<uint8_t>(size_t{4} * width * height, 255)};
  const uint32_t step_x = tile.width + 40, step_y = tile.height + 8;
  for (uint32_t oy = 0; oy + tile.height <= height; oy += step_y) {
    for (uint32_t ox = 0; ox + tile.width <= width; ox += step_x) {
      for (uint32_t y = 0; y < tile.height; ++y) {
        std::copy_n(&tile.pixels[size_t{4} * tile.width * y], size_t{4} * tile.width,
                    &out.pixels[(size_t{width} * (oy + y) + ox) * 4]);
      }
    }
  }
  return out;
}

struct Language {
  const char* tag;
  const char* fixture;
  const char* keyword;  // a word of the fixture: its count shows how much text was read
};

size_t tiles_in(const RgbaImage& tile, uint32_t width, uint32_t height) {
  return size_t{(width + 40) / (tile.width + 40)} * ((height + 8) / (tile.height + 8));
}

size_t count_of(const std::string& keyword, const std::vector<std::string>& texts) {
  size_t n = 0;
  for (std::string text : texts) {
    std::erase(text, ' ');
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) ++n;
  }
  return n;
}

void bench_language(const Language& lang, const std::string& fixtures) {
  auto tile = decode_image_file(fixtures + "/" + lang.fixture);
  if (!tile) {
    std::printf("%s: cannot read fixture: %s\n", lang.tag, tile.error().message.c_str());
    return;
  }

  // Engine start-up on a fresh thread, so no reused engine hides the cost.
  double cold_ms = 0, warm_ms = 0;
  std::thread([&] {
    TesseractRecognitionService service;
    auto start = Clock::now();
    auto engine = service.engine_for_language(lang.tag);
    cold_ms = ms_since(start);
    engine.reset();  // released: kept for reuse on this thread
    start = Clock::now();
    engine = service.engine_for_language(lang.tag);
    warm_ms = ms_since(start);
  }).join();
  std::printf("%-6s engine start: %8.1f ms cold, %6.3f ms reused\n", lang.tag, cold_ms, warm_ms);

  TesseractRecognitionService service;
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{1920, 1080}, {3840, 2160}}) {
    const RgbaImage screen = tiled(*tile, w, h);
    auto engine = service.engine_for_language(lang.tag);
    if (engine == nullptr) {
      std::printf("%s: no engine\n", lang.tag);
      return;
    }
    std::vector<double> wall, cpu;
    size_t lines = 0, found = 0;
    for (int run = 0; run < 3; ++run) {
      const double cpu_start = thread_cpu_ms();
      const auto start = Clock::now();
      auto result = engine->recognize(RgbaView{w, h, size_t{4} * w, screen.pixels.data()});
      wall.push_back(ms_since(start));
      cpu.push_back(thread_cpu_ms() - cpu_start);
      if (!result) {
        std::printf("%s: %s\n", lang.tag, result.error().message.c_str());
        return;
      }
      lines = result->size();
      std::vector<std::string> texts;
      for (const auto& l : *result) texts.push_back(l.text);
      found = count_of(lang.keyword, texts);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf(
        "%-6s recognise %4ux%-4u: %8.1f ms median wall (%8.1f ms cpu of this thread), "
        "%zu lines, \"%s\" read %zu of %zu times\n",
        lang.tag, w, h, wall[1], cpu[1], lines, lang.keyword, found, tiles_in(*tile, w, h));

    // End to end as the OCR worker calls it for a large capture: the stored
    // lossless WebP is decoded, an engine taken and the text recognised.
    auto webp = encode_webp(screen);
    if (!webp) continue;
    const std::string path = (std::filesystem::temp_directory_path() / "velmora-ocr-bench.webp").string();
    std::ofstream(path, std::ios::binary) << webp->bytes;
    const auto start = Clock::now();
    auto text = recognize_file(path, {lang.tag}, service);
    const double file_ms = ms_since(start);
    std::filesystem::remove(path);
    std::printf("%-6s recognize_file %4ux%-4u: %8.1f ms (%zu lines)\n", lang.tag, w, h, file_ms,
                text ? text->lines.size() : 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string fixtures =
      argc > 1 ? argv[1] : (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures").string();
  std::printf("hardware threads: %u; recognition limited to the calling thread\n", std::thread::hardware_concurrency());
  for (const Language& lang :
       {Language{"en-US", "ocr_english_lines.png", "quick"}, Language{"ja-JP", "ocr_japanese_line.png", "認識"}}) {
    bench_language(lang, fixtures);
  }
  return 0;
}

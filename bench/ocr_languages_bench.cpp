// Recall and time per screen of the program's text recognition with the
// default OCR languages ("ja-JP,en-US", read together in one pass) against
// the Tesseract command line with the same languages
// ("tesseract img - -l jpn+eng"), on the same screen-like pictures, made
// here: text-heavy 1920x1080 screens of English interface text (names,
// addresses, figures with symbols, identifiers, file names), and screens
// where Japanese lines stand among English ones. For reference, both are
// also run with the Japanese data alone, which is what reading only the
// first configured language with data gave.
//
// Recall: a word counts as found when the recognised text holds it exactly,
// as often as the screen shows it (split at white space; nothing
// normalised). A Japanese line counts when its whole text is found with
// spaces removed. Time: wall time per screen; ours with an engine already
// started (its start is printed once), the command line as it runs, one
// process per picture, its model load included. The command line is held
// to one thread (its OpenMP threads spin against each other on a busy
// machine); ours reads a screen in bands, each on a thread of its own with
// its own engine, the OCR worker's own way. The first page read also starts
// the bands' engines: it is timed apart, on a screen of its own.
//
// Usage: ocr_languages_bench [screens of each kind] [fixtures folder]
//   (defaults: 3, tests/fixtures of the source tree)
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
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

constexpr uint32_t kWidth = 1920;
constexpr uint32_t kHeight = 1080;
// The text of the Japanese fixture line.
constexpr const char* kJapaneseLine = "日本語の文章を認識します";

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Words as they stand on screens: plain ones and those whose letters,
// digits and symbols an engine for another script misreads.
const std::vector<std::string> kWords = {
    "Settings",
    "Download",
    "report",
    "quokka",
    "invoice",
    "Monday",
    "account",
    "billing",
    "shipping",
    "Preview",
    "filter",
    "AI",
    "50%",
    "12.5%",
    "Q3",
    "$1,299.00",
    "v2.3.1",
    "14:45",
    "bob.jones@example.org",
    "alice_smith@mail.example.com",
    "discount_code",
    "invoice_2024.pdf",
    "config.yaml",
    "https://example.com/docs",
    "README.md",
    "user_id",
    "#4471",
    "(beta)",
    "OAuth",
    "Kubernetes",
    "latency",
    "throughput",
    "quarterly",
    "Wednesday",
    "glyph",
    "jiffy",
    "quiz",
    "feedback",
    "upload",
    "deadline",
    "budget",
    "meeting",
    "calendar",
    "Thanks,",
    "Regards,",
    "Hello",
};

struct Screen {
  RgbaImage image;
  std::vector<std::string> words;  // English words shown, each as often as shown
  size_t japanese_lines = 0;       // copies of kJapaneseLine shown
};

// cairo's opaque pixels (0xXXRRGGBB words) as RGBA.
RgbaImage to_rgba(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  RgbaImage out{static_cast<uint32_t>(w), static_cast<uint32_t>(h), std::vector<uint8_t>(size_t{4} * w * h)};
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &out.pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(row[x] >> 16);
      p[1] = static_cast<uint8_t>(row[x] >> 8);
      p[2] = static_cast<uint8_t>(row[x]);
      p[3] = 255;
    }
  }
  return out;
}

void paste(RgbaImage& screen, const RgbaImage& tile, uint32_t left, uint32_t top) {
  for (uint32_t y = 0; y < tile.height && top + y < screen.height; ++y) {
    const uint32_t n = std::min(tile.width, screen.width - left);
    std::copy_n(&tile.pixels[size_t{4} * tile.width * y], size_t{4} * n,
                &screen.pixels[(size_t{screen.width} * (top + y) + left) * 4]);
  }
}

// A screen: a dark title bar, a sidebar of short entries and a main column
// of lines of text in interface sizes; with `japanese`, every third line of
// the main column is the Japanese fixture line instead.
Screen make_screen(std::mt19937& random, const RgbaImage* japanese_tile) {
  Screen screen;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  auto pick = [&] { return kWords[std::uniform_int_distribution<size_t>(0, kWords.size() - 1)(random)]; };
  auto text_line = [&](double x, double baseline, double size, size_t count) {
    cairo_set_font_size(cr, size);
    std::string line;
    for (size_t i = 0; i < count; ++i) {
      std::string word = pick();
      screen.words.push_back(word);
      line += (i ? " " : "") + word;
    }
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, line.c_str());
  };

  // Title bar: light words on dark.
  cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
  cairo_rectangle(cr, 0, 0, kWidth, 56);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.93, 0.94, 0.96);
  text_line(24, 36, 18, 6);

  // Sidebar: one or two words an entry.
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
  cairo_rectangle(cr, 0, 56, 300, kHeight - 56);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.24);
  for (double y = 100; y < kHeight - 20; y += 36) text_line(24, y, 15, 1 + random() % 2);

  // Main column.
  std::vector<uint32_t> japanese_rows;
  const double sizes[] = {14, 16, 20};
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
  int row = 0;
  for (double y = 110; y < kHeight - 30; y += 40, ++row) {
    if (japanese_tile && row % 3 == 2) {
      japanese_rows.push_back(static_cast<uint32_t>(y - 40));
      continue;
    }
    text_line(340, y, sizes[row % 3], 7 + random() % 5);
  }
  cairo_destroy(cr);
  screen.image = to_rgba(surface);
  cairo_surface_destroy(surface);
  for (uint32_t top : japanese_rows) {
    paste(screen.image, *japanese_tile, 330, top);
    ++screen.japanese_lines;
  }
  return screen;
}

struct Score {
  size_t words_found = 0;
  size_t japanese_found = 0;
  double ms = 0;
};

Score score(const Screen& screen, const std::string& text, double ms) {
  std::map<std::string, size_t> seen;
  std::istringstream in(text);
  for (std::string w; in >> w;) ++seen[w];
  Score s;
  s.ms = ms;
  std::map<std::string, size_t> wanted;
  for (const auto& w : screen.words) ++wanted[w];
  for (const auto& [word, n] : wanted) s.words_found += std::min(n, seen[word]);
  std::string joined = text;
  std::erase_if(joined, [](char c) { return c == ' ' || c == '\n'; });
  for (size_t at = joined.find(kJapaneseLine); at != std::string::npos; at = joined.find(kJapaneseLine, at + 1))
    ++s.japanese_found;
  s.japanese_found = std::min(s.japanese_found, screen.japanese_lines);
  return s;
}

Score ours(const Screen& screen, const std::vector<std::string>& tags, TextRecognitionService& service) {
  const auto start = Clock::now();
  auto result = recognize_image(screen.image, tags, service);
  const double ms = ms_since(start);
  if (!result) {
    std::printf("  recognition failed: %s\n", result.error().message.c_str());
    return {};
  }
  std::string text;
  for (const auto& line : result->lines) text += line.text + "\n";
  return score(screen, text, ms);
}

Score command_line(const Screen& screen, const std::string& png_path, const char* languages) {
  const std::string command = "OMP_THREAD_LIMIT=1 tesseract '" + png_path + "' - -l " + languages + " 2>/dev/null";
  const auto start = Clock::now();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = ::pclose(pipe);
  const double ms = ms_since(start);
  if (status != 0) std::printf("  %s exited with %d\n", command.c_str(), status);
  return score(screen, text, ms);
}

struct Total {
  size_t words = 0, words_found = 0, japanese = 0, japanese_found = 0, screens = 0;
  double ms = 0;
  void add(const Screen& screen, const Score& s) {
    words += screen.words.size();
    words_found += s.words_found;
    japanese += screen.japanese_lines;
    japanese_found += s.japanese_found;
    ms += s.ms;
    ++screens;
  }
};

void print(const char* kind, const char* who, const Total& t) {
  std::printf("%-8s %-34s English words %4zu/%-4zu (%5.1f%%)", kind, who, t.words_found, t.words,
              t.words ? 100.0 * t.words_found / t.words : 0.0);
  if (t.japanese) std::printf("  Japanese lines %3zu/%-3zu", t.japanese_found, t.japanese);
  std::printf("  %8.0f ms per screen\n", t.screens ? t.ms / t.screens : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int per_kind = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string fixtures =
      argc > 2 ? argv[2] : (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures").string();
  auto japanese = decode_image_file(fixtures + "/ocr_japanese_line.png");
  if (!japanese) {
    std::printf("cannot read the Japanese fixture: %s\n", japanese.error().message.c_str());
    return 1;
  }
  const std::string png_path =
      (std::filesystem::temp_directory_path() / ("velmora-ocr-languages-" + std::to_string(::getpid()) + ".png"))
          .string();

  TesseractRecognitionService service;
  const std::vector<std::string> defaults = {"ja-JP", "en-US"};
  const std::vector<std::string> first_only = {"ja-JP"};
  for (const auto* tags : {&defaults, &first_only}) {
    const auto start = Clock::now();
    auto engine = service.engine_for_languages(*tags);
    std::printf("engine start (%s%s): %.0f ms%s\n", tags->front().c_str(), tags->size() > 1 ? "+en-US" : "",
                ms_since(start), engine ? "" : " -- no engine");
    engine.reset();
    std::mt19937 warm_up_random(1);
    const Screen warm_up = make_screen(warm_up_random, nullptr);
    const auto first = Clock::now();
    (void)recognize_image(warm_up.image, *tags, service);
    std::printf("  first page, starting the bands' engines: %.0f ms\n", ms_since(first));
  }
  std::printf("hardware threads: %u; command line on one thread; %d screens of each kind at %ux%u\n\n",
              std::thread::hardware_concurrency(), per_kind, kWidth, kHeight);

  std::mt19937 random(20261217);
  for (const bool with_japanese : {false, true}) {
    const char* kind = with_japanese ? "mixed" : "English";
    Total ours_default, ours_first, cli_default, cli_first;
    for (int i = 0; i < per_kind; ++i) {
      const Screen screen = make_screen(random, with_japanese ? &*japanese : nullptr);
      auto png = encode_png(screen.image);
      if (!png) {
        std::printf("cannot encode a screen: %s\n", png.error().message.c_str());
        return 1;
      }
      std::ofstream(png_path, std::ios::binary) << *png;
      ours_default.add(screen, ours(screen, defaults, service));
      cli_default.add(screen, command_line(screen, png_path, "jpn+eng"));
      ours_first.add(screen, ours(screen, first_only, service));
      cli_first.add(screen, command_line(screen, png_path, "jpn"));
    }
    print(kind, "ours, ja-JP,en-US (one pass)", ours_default);
    print(kind, "command line, -l jpn+eng", cli_default);
    print(kind, "ours, ja-JP alone", ours_first);
    print(kind, "command line, -l jpn", cli_first);
    std::printf("\n");
  }
  std::filesystem::remove(png_path);
  return 0;
}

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
// Shapes (`shapes`): the whole recognition of a stored capture, as the OCR
// worker runs it (decode, enlargement where it applies, recognition), on
// lossless WebP files of the picture shapes users store, against the
// command line on the same files with the same languages: clipped pictures
// with large text (an English line in bold 40 px over a Japanese line of
// two words at 36 px), clipped pictures with small text (12-13 px), full
// screens of 1280x720 and 1600x900 with 14-18 px text, a dark-themed
// screen, and a tall scrolling capture. English words count as above;
// Japanese words count when the text with spaces removed holds them, as
// often as shown. Ours is timed with its engines started; the command line
// with its model load, on one thread. Both run at the OCR worker's
// priority (nice 10). Words the command line found and ours did not are
// listed per picture.
//
// Memory (`memory`): resident and proportional set of a process that reads
// one screen with one band (one engine) and with up to six readers (an
// engine each), after the reading and once the helpers have been idle long
// enough to free their engines; and the time of the first reading (engines
// started), of the next, and of one after the idle spell.
//
// Sweep (`sweep`): recall of clips of one text size read as they are and
// from a copy enlarged twice (Lanczos3), with the picture's measured
// typical_text_height, to place the enlargement's threshold.
//
// Usage: ocr_languages_bench [screens of each kind] [fixtures folder]
//        ocr_languages_bench shapes [pictures of each shape] [shapes whose name holds this]
//                                   [folder to keep the pictures ours read fewer words of than the command line]
//        ocr_languages_bench sweep [clips of each size]
//        ocr_languages_bench memory
//   (defaults: 3, tests/fixtures of the source tree; 4 pictures; 3 clips)
#include <cairo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "intake/ocr_worker.h"
#include "intake/text_recognition.h"
#include "platform/tesseract_recognition.h"
#include "platform/thread_priority.h"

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

// --- shapes of stored pictures ------------------------------------------

const std::vector<std::string> kPlainWords = {
    "Lagoon",  "tundra", "harbor",  "velvet",   "orchard", "meadow",  "canyon",  "glacier", "summit",   "pebble",
    "lantern", "copper", "marble",  "willow",   "falcon",  "bramble", "thistle", "quarry",  "ember",    "horizon",
    "invoice", "budget", "meeting", "calendar", "report",  "account", "billing", "upload",  "Monday",   "deadline",
    "110",     "2024",   "37",      "4096",     "15:30",   "42",      "880",     "1200",    "Settings", "Preview",
};
const std::vector<std::string> kJapaneseWords = {
    "見積書", "会議室",   "請求書",   "議事録", "予定表", "報告書", "申請書", "契約書",
    "担当者", "経費精算", "在庫管理", "売上",   "顧客",   "発注",   "納品書", "領収書",
    "資料",   "確認",     "承認",     "変更",   "予約",   "案内",   "日程",   "送信",
};

struct Picture {
  RgbaImage image;
  std::vector<std::string> words;     // English words shown, each as often as shown
  std::vector<std::string> japanese;  // Japanese words shown, each as often as shown
};

struct Ink {
  double r, g, b;
};

class Painter {
 public:
  Painter(uint32_t w, uint32_t h, Ink background, std::mt19937& random) : random_(random) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h));
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, background.r, background.g, background.b);
    cairo_paint(cr_);
  }
  ~Painter() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  void rectangle(double x, double y, double w, double h, Ink ink) {
    cairo_set_source_rgb(cr_, ink.r, ink.g, ink.b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  // A line of `count` English words at (x, baseline).
  void english(double x, double baseline, double size, size_t count, Ink ink, bool bold = false) {
    std::string line;
    for (size_t i = 0; i < count; ++i) {
      const std::string& word = kPlainWords[std::uniform_int_distribution<size_t>(0, kPlainWords.size() - 1)(random_)];
      picture_.words.push_back(word);
      line += (i ? " " : "") + word;
    }
    show("DejaVu Sans", bold, x, baseline, size, line, ink);
  }
  // A line of `count` Japanese words, a space between them.
  void japanese(double x, double baseline, double size, size_t count, Ink ink) {
    std::string line;
    for (size_t i = 0; i < count; ++i) {
      const std::string& word =
          kJapaneseWords[std::uniform_int_distribution<size_t>(0, kJapaneseWords.size() - 1)(random_)];
      picture_.japanese.push_back(word);
      line += (i ? " " : "") + word;
    }
    show("Noto Sans CJK JP", false, x, baseline, size, line, ink);
  }
  Picture take() {
    picture_.image = to_rgba(surface_);
    return std::move(picture_);
  }

 private:
  void show(const char* face, bool bold, double x, double baseline, double size, const std::string& text, Ink ink) {
    cairo_select_font_face(cr_, face, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_set_source_rgb(cr_, ink.r, ink.g, ink.b);
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, text.c_str());
  }

  std::mt19937& random_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  Picture picture_;
};

constexpr Ink kWhite{1, 1, 1}, kText{0.1, 0.1, 0.12}, kDarkBg{0.12, 0.13, 0.15}, kLightText{0.86, 0.87, 0.9};

uint32_t pick(std::mt19937& random, uint32_t lo, uint32_t hi) {
  return std::uniform_int_distribution<uint32_t>(lo, hi)(random);
}

// A clipped picture with one large English line over one Japanese line.
Picture clip_large(std::mt19937& random) {
  Painter p(pick(random, 800, 1000), 260, kWhite, random);
  p.english(40, 95, 40, 3, kText, /*bold=*/true);
  p.japanese(40, 190, 36, 2, kText);
  return p.take();
}

// A clipped picture of a few lines of small interface text.
Picture clip_small(std::mt19937& random) {
  Painter p(pick(random, 520, 700), 150, kWhite, random);
  const double size = pick(random, 12, 13);
  p.english(12, 24, size, 6, kText);
  p.english(12, 50, size, 5, kText);
  p.japanese(12, 80, size + 1, 3, kText);
  p.english(12, 110, size, 6, kText);
  p.english(12, 136, size, 4, kText);
  return p.take();
}

// A screen: a title bar, a sidebar and a main column with a Japanese line
// every fourth row, text of 14 to 18 px.
Picture screen(std::mt19937& random, uint32_t w, uint32_t h, bool dark) {
  const Ink bg = dark ? kDarkBg : kWhite, ink = dark ? kLightText : kText;
  Painter p(w, h, bg, random);
  p.rectangle(0, 0, w, 44, dark ? Ink{0.2, 0.21, 0.24} : Ink{0.13, 0.14, 0.17});
  p.english(20, 29, 16, 5, dark ? kLightText : Ink{0.93, 0.94, 0.96});
  p.rectangle(0, 44, 240, h - 44, dark ? Ink{0.16, 0.17, 0.2} : Ink{0.95, 0.95, 0.97});
  for (double y = 84; y < h - 16; y += 32) p.english(18, y, 14, 1 + random() % 2, ink);
  const double sizes[] = {14, 15, 16, 18};
  int row = 0;
  for (double y = 90; y < h - 20; y += 34, ++row) {
    const double size = sizes[row % 4];
    if (row % 4 == 3) {
      p.japanese(270, y, 16, 3 + random() % 3, ink);
    } else {
      p.english(270, y, size, static_cast<size_t>(std::max(4.0, (w - 300) / (size * 6.5))) - random() % 3, ink);
    }
  }
  return p.take();
}

// A tall capture of a scrolled page: paragraphs of 15 px text under headings.
Picture tall(std::mt19937& random) {
  const uint32_t h = 2400;
  Painter p(1000, h, kWhite, random);
  int row = 0;
  for (double y = 40; y < h - 20; y += 26, ++row) {
    if (row % 12 == 0) {
      p.english(30, y + 6, 22, 3, kText, /*bold=*/true);
      y += 14;
    } else if (row % 6 == 3) {
      p.japanese(30, y, 15, 4, kText);
    } else {
      p.english(30, y, 15, 9 + random() % 3, kText);
    }
  }
  return p.take();
}

struct ShapeScore {
  size_t words = 0, words_found = 0, japanese = 0, japanese_found = 0, pictures = 0;
  double ms = 0;
  double cpu_ms = 0;  // processor time of every thread (ours) or of the process (command line)
};

// Processor time used so far by this process's threads or by its children
// that have been waited for.
double cpu_ms(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// How many times each shown word was found in `text` (English and Japanese
// counted as in score_into).
std::map<std::string, size_t> found_words(const Picture& picture, const std::string& text) {
  std::map<std::string, size_t> found;
  std::map<std::string, size_t> seen;
  std::istringstream in(text);
  for (std::string w; in >> w;) ++seen[w];
  std::map<std::string, size_t> wanted;
  for (const auto& w : picture.words) ++wanted[w];
  for (const auto& [word, n] : wanted) found[word] = std::min(n, seen[word]);
  std::string joined = text;
  std::erase_if(joined, [](char c) { return c == ' ' || c == '\n'; });
  std::map<std::string, size_t> wanted_ja;
  for (const auto& w : picture.japanese) ++wanted_ja[w];
  for (const auto& [word, n] : wanted_ja) {
    size_t count = 0;
    for (size_t at = joined.find(word); at != std::string::npos; at = joined.find(word, at + word.size())) ++count;
    found[word] = std::min(n, count);
  }
  return found;
}

void score_into(ShapeScore& total, const Picture& picture, const std::string& text, double ms) {
  const auto found = found_words(picture, text);
  std::map<std::string, size_t> english;
  for (const auto& w : picture.words) english[w] = 1;
  for (const auto& [word, n] : found) (english.count(word) ? total.words_found : total.japanese_found) += n;
  total.words += picture.words.size();
  total.japanese += picture.japanese.size();
  total.ms += ms;
  ++total.pictures;
}

// The words the command line found more often than ours, each with how
// often ours and the command line found it.
std::string missed_by_ours(const Picture& picture, const std::string& ours, const std::string& cli) {
  const auto a = found_words(picture, ours), b = found_words(picture, cli);
  std::string out;
  for (const auto& [word, n] : b) {
    const size_t have = a.count(word) ? a.at(word) : 0;
    if (have < n) out += " " + word + " (" + std::to_string(have) + " of " + std::to_string(n) + ")";
  }
  return out;
}

std::string run_command_line(const std::string& path, const char* languages, double& ms) {
  // At the OCR worker's priority, as ours runs (see run_shapes).
  const std::string command = "OMP_THREAD_LIMIT=1 nice -n " + std::to_string(kBackgroundNice) + " tesseract '" + path +
                              "' - -l " + languages + " 2>/dev/null";
  const auto start = Clock::now();
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (const int status = ::pclose(pipe); status != 0) std::printf("  %s exited with %d\n", command.c_str(), status);
  }
  ms = ms_since(start);
  return text;
}

std::string joined_lines(const RecognizedText& text) {
  std::string out;
  for (const auto& line : text.lines) out += line.text + "\n";
  return out;
}

void print_shape(const char* shape, const char* who, const ShapeScore& t) {
  std::printf("%-16s %-13s English %4zu/%-4zu (%5.1f%%)  Japanese %3zu/%-3zu (%5.1f%%)  %7.0f ms per picture\n", shape,
              who, t.words_found, t.words, t.words ? 100.0 * t.words_found / t.words : 0.0, t.japanese_found,
              t.japanese, t.japanese ? 100.0 * t.japanese_found / t.japanese : 0.0,
              t.pictures ? t.ms / t.pictures : 0.0);
}

int run_shapes(int per_shape, std::string_view only, const std::string& keep_in) {
  // Ours runs at the OCR worker's priority (its band threads always do),
  // and so does the command line: on a busy machine a lower priority alone
  // would make either seem slower.
  (void)lower_thread_priority();
  TesseractRecognitionService service;
  const std::vector<std::string> tags = {"ja-JP", "en-US"};
  const std::string path =
      (std::filesystem::temp_directory_path() / ("velmora-ocr-shapes-" + std::to_string(::getpid()) + ".webp"))
          .string();
  struct Shape {
    const char* name;
    std::function<Picture(std::mt19937&)> make;
  };
  const Shape shapes[] = {
      {"clip, large", clip_large},
      {"clip, small", clip_small},
      {"screen 1280x720", [](std::mt19937& r) { return screen(r, 1280, 720, false); }},
      {"screen 1600x900", [](std::mt19937& r) { return screen(r, 1600, 900, false); }},
      {"dark 1280x720", [](std::mt19937& r) { return screen(r, 1280, 720, true); }},
      {"tall 1000x2400", tall},
  };
  // Starts the engines of this thread and of the band readers.
  {
    std::mt19937 warm(7);
    const Picture picture = screen(warm, 1280, 720, false);
    (void)recognize_image(resize_lanczos3(picture.image, 2560, 1440), tags, service);
  }
  std::printf("hardware threads: %u; command line on one thread, -l jpn+eng; %d pictures of each shape\n\n",
              std::thread::hardware_concurrency(), per_shape);
  std::mt19937 random(20261217);
  for (const Shape& shape : shapes) {
    if (std::string_view(shape.name).find(only) == std::string_view::npos) continue;
    ShapeScore ours, cli, always, once;
    std::string heights;
    for (int i = 0; i < per_shape; ++i) {
      const Picture picture = shape.make(random);
      auto webp = encode_webp(picture.image);
      if (!webp) {
        std::printf("cannot encode a picture: %s\n", webp.error().message.c_str());
        return 1;
      }
      std::ofstream(path, std::ios::binary) << webp->bytes;
      heights += (i ? "," : "") + std::to_string(typical_text_height(picture.image));
      const auto start = Clock::now();
      const double cpu_before = cpu_ms(RUSAGE_SELF);
      auto result = recognize_stored_image(path, tags, service);
      const double ms = ms_since(start);
      ours.cpu_ms += cpu_ms(RUSAGE_SELF) - cpu_before;
      if (!result) std::printf("  recognition failed: %s\n", result.error().message.c_str());
      score_into(ours, picture, result ? joined_lines(*result) : "", ms);
      // The earlier rule: every picture up to 799 px high read from a copy
      // enlarged twice (the file write and read of that copy not timed).
      const RgbaImage& image = picture.image;
      if (image.height <= 799 && 2 * image.width <= 8192) {
        const auto again = Clock::now();
        const RgbaImage big = resize_lanczos3(image, 2 * image.width, 2 * image.height);
        auto b = recognize_image(big, tags, service);
        score_into(always, picture, b ? joined_lines(*b) : "", ms_since(again));
        // And once as stored, never enlarged.
        const auto plain = Clock::now();
        auto c = recognize_image(image, tags, service);
        score_into(once, picture, c ? joined_lines(*c) : "", ms_since(plain));
      }
      double cli_ms = 0;
      const double cli_cpu_before = cpu_ms(RUSAGE_CHILDREN);
      const std::string text = run_command_line(path, "jpn+eng", cli_ms);
      cli.cpu_ms += cpu_ms(RUSAGE_CHILDREN) - cli_cpu_before;
      score_into(cli, picture, text, cli_ms);
      if (const std::string missed = missed_by_ours(picture, result ? joined_lines(*result) : "", text);
          !missed.empty()) {
        std::printf("  picture %d: ours missed%s\n", i + 1, missed.c_str());
        // With a folder to keep them in, the picture and both texts, to
        // trace the loss.
        if (!keep_in.empty()) {
          const std::string stem = keep_in + "/" + std::string(shape.name) + "-" + std::to_string(i + 1);
          std::filesystem::copy_file(path, stem + ".webp", std::filesystem::copy_options::overwrite_existing);
          std::ofstream(stem + ".ours.txt") << (result ? joined_lines(*result) : "");
          std::ofstream(stem + ".cli.txt") << text;
        }
      }
    }
    print_shape(shape.name, "ours", ours);
    print_shape(shape.name, "command line", cli);
    if (always.pictures) print_shape(shape.name, "always 2x", always);
    if (once.pictures) print_shape(shape.name, "as stored", once);
    std::printf(
        "%-16s time ours/command line %.2f; processor time %.0f/%.0f ms per picture (%.2f); typical text "
        "height %s px\n\n",
        shape.name, cli.ms > 0 ? ours.ms / cli.ms : 0.0, ours.cpu_ms / per_shape, cli.cpu_ms / per_shape,
        cli.cpu_ms > 0 ? ours.cpu_ms / cli.cpu_ms : 0.0, heights.c_str());
  }
  std::filesystem::remove(path);
  return 0;
}

// Clips of one text size: lines of English and one of Japanese.
Picture clip_of_size(std::mt19937& random, double size) {
  const double pitch = size * 1.6;
  Painter p(720, static_cast<uint32_t>(pitch * 5 + size), kWhite, random);
  for (int i = 0; i < 5; ++i) {
    const double baseline = pitch * (i + 1);
    const size_t count = static_cast<size_t>(std::max(2.0, 640 / (size * 6.5)));
    if (i == 2) {
      p.japanese(10, baseline, size, std::max<size_t>(2, count / 2), kText);
    } else {
      p.english(10, baseline, size, count, kText);
    }
  }
  return p.take();
}

int run_sweep(int per_size) {
  TesseractRecognitionService service;
  const std::vector<std::string> tags = {"ja-JP", "en-US"};
  std::printf("%5s %7s  %-26s %-26s\n", "font", "height", "as stored (En, Ja)", "enlarged 2x (En, Ja)");
  std::mt19937 random(4242);
  for (double size :
       {8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 18.0, 20.0, 22.0, 24.0, 28.0, 32.0, 36.0, 40.0}) {
    ShapeScore plain, enlarged;
    std::string heights;
    for (int i = 0; i < per_size; ++i) {
      const Picture picture = clip_of_size(random, size);
      heights += (i ? "," : "") + std::to_string(typical_text_height(picture.image));
      auto start = Clock::now();
      auto a = recognize_image(picture.image, tags, service);
      score_into(plain, picture, a ? joined_lines(*a) : "", ms_since(start));
      start = Clock::now();
      const RgbaImage big = resize_lanczos3(picture.image, 2 * picture.image.width, 2 * picture.image.height);
      auto b = recognize_image(big, tags, service);
      score_into(enlarged, picture, b ? joined_lines(*b) : "", ms_since(start));
    }
    std::printf("%5.0f %7s  %3zu/%-3zu %3zu/%-3zu %5.0f ms   %3zu/%-3zu %3zu/%-3zu %5.0f ms\n", size, heights.c_str(),
                plain.words_found, plain.words, plain.japanese_found, plain.japanese, plain.ms / per_size,
                enlarged.words_found, enlarged.words, enlarged.japanese_found, enlarged.japanese,
                enlarged.ms / per_size);
  }
  return 0;
}

// Memory of the process (kB) from /proc/self: resident and proportional
// set now, and the resident peak.
struct Memory {
  long rss = 0, pss = 0, peak = 0;
};

Memory memory_now() {
  Memory m;
  std::ifstream rollup("/proc/self/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.starts_with("Rss:")) m.rss = std::atol(line.c_str() + 4);
    if (line.starts_with("Pss:")) m.pss = std::atol(line.c_str() + 4);
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) m.peak = std::atol(line.c_str() + 6);
  }
  return m;
}

// In a process of its own: reads one screen of `height` rows (1600 wide),
// which the recogniser cuts into as many bands as its height allows, each
// band read by an engine of its own, and prints the memory before, after
// (the engines kept for the next page) and at the peak.
int run_memory_of(uint32_t height) {
  std::mt19937 random(99);
  const Picture picture = screen(random, 1600, height, false);
  TesseractRecognitionService service;
  const Memory before = memory_now();
  auto timed_read = [&](double& ms) {
    const auto start = Clock::now();
    auto result = recognize_image(picture.image, {"ja-JP", "en-US"}, service);
    ms = ms_since(start);
    return result;
  };
  double first_ms = 0, again_ms = 0, after_idle_ms = 0;
  auto result = timed_read(first_ms);
  if (!result) {
    std::printf("recognition failed: %s\n", result.error().message.c_str());
    return 1;
  }
  (void)timed_read(again_ms);
  const Memory after = memory_now();
  // The helpers free their engines once idle for kBandEnginesKeptFor.
  std::this_thread::sleep_for(kBandEnginesKeptFor + std::chrono::seconds(2));
  const Memory idle = memory_now();
  (void)timed_read(after_idle_ms);
  std::printf(
      "1600x%-5u %3zu lines  RSS %6.1f -> %6.1f MB (idle %6.1f)  PSS %6.1f -> %6.1f MB (idle %6.1f)  peak RSS %6.1f MB"
      "  read %5.0f ms first, %5.0f again, %5.0f after idle\n",
      height, result->lines.size(), before.rss / 1024.0, after.rss / 1024.0, idle.rss / 1024.0, before.pss / 1024.0,
      after.pss / 1024.0, idle.pss / 1024.0, after.peak / 1024.0, first_ms, again_ms, after_idle_ms);
  return 0;
}

// The memory of recognition with one band (a screen too low to be cut) and
// with the most bands, each in a fresh process.
int run_memory(const char* self) {
  std::printf("hardware threads: %u; -l jpn+eng\n", std::thread::hardware_concurrency());
  for (uint32_t height : {190u, 400u, 800u, 1200u}) {
    const std::string command = std::string("'") + self + "' memory-of " + std::to_string(height);
    if (std::system(command.c_str()) != 0) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  if (argc > 1 && std::string_view(argv[1]) == "shapes")
    return run_shapes(argc > 2 ? std::max(1, std::atoi(argv[2])) : 4, argc > 3 ? argv[3] : "", argc > 4 ? argv[4] : "");
  if (argc > 1 && std::string_view(argv[1]) == "memory") return run_memory(argv[0]);
  if (argc > 2 && std::string_view(argv[1]) == "memory-of")
    return run_memory_of(static_cast<uint32_t>(std::max(1, std::atoi(argv[2]))));
  if (argc > 1 && std::string_view(argv[1]) == "sweep")
    return run_sweep(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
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

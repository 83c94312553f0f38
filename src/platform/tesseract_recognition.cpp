#include "platform/tesseract_recognition.h"

#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/stat.h>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <utility>

#include "platform/thread_priority.h"

namespace velmora {
namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(sep, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

// Primary language subtag -> Tesseract data file. Languages whose writing
// system depends on the script or region are resolved in code below.
constexpr std::pair<std::string_view, std::string_view> kLanguageFiles[] = {
    {"af", "afr"}, {"am", "amh"},  {"ar", "ara"}, {"as", "asm"}, {"be", "bel"}, {"bg", "bul"}, {"bn", "ben"},
    {"bo", "bod"}, {"br", "bre"},  {"bs", "bos"}, {"ca", "cat"}, {"co", "cos"}, {"cs", "ces"}, {"cy", "cym"},
    {"da", "dan"}, {"de", "deu"},  {"dv", "div"}, {"dz", "dzo"}, {"el", "ell"}, {"en", "eng"}, {"eo", "epo"},
    {"es", "spa"}, {"et", "est"},  {"eu", "eus"}, {"fa", "fas"}, {"fi", "fin"}, {"fo", "fao"}, {"fr", "fra"},
    {"fy", "fry"}, {"ga", "gle"},  {"gd", "gla"}, {"gl", "glg"}, {"gu", "guj"}, {"he", "heb"}, {"iw", "heb"},
    {"hi", "hin"}, {"hr", "hrv"},  {"ht", "hat"}, {"hu", "hun"}, {"hy", "hye"}, {"id", "ind"}, {"in", "ind"},
    {"is", "isl"}, {"it", "ita"},  {"iu", "iku"}, {"ja", "jpn"}, {"jv", "jav"}, {"ka", "kat"}, {"kk", "kaz"},
    {"km", "khm"}, {"kn", "kan"},  {"ko", "kor"}, {"ku", "kmr"}, {"ky", "kir"}, {"la", "lat"}, {"lb", "ltz"},
    {"lo", "lao"}, {"lt", "lit"},  {"lv", "lav"}, {"mi", "mri"}, {"mk", "mkd"}, {"ml", "mal"}, {"mn", "mon"},
    {"mr", "mar"}, {"ms", "msa"},  {"mt", "mlt"}, {"my", "mya"}, {"nb", "nor"}, {"ne", "nep"}, {"nl", "nld"},
    {"nn", "nor"}, {"no", "nor"},  {"oc", "oci"}, {"or", "ori"}, {"pa", "pan"}, {"pl", "pol"}, {"ps", "pus"},
    {"pt", "por"}, {"qu", "que"},  {"ro", "ron"}, {"ru", "rus"}, {"sa", "san"}, {"sd", "snd"}, {"si", "sin"},
    {"sk", "slk"}, {"sl", "slv"},  {"sq", "sqi"}, {"su", "sun"}, {"sv", "swe"}, {"sw", "swa"}, {"ta", "tam"},
    {"te", "tel"}, {"tg", "tgk"},  {"th", "tha"}, {"ti", "tir"}, {"tl", "tgl"}, {"to", "ton"}, {"tr", "tur"},
    {"tt", "tat"}, {"ug", "uig"},  {"uk", "ukr"}, {"ur", "urd"}, {"vi", "vie"}, {"yi", "yid"}, {"ji", "yid"},
    {"yo", "yor"}, {"fil", "fil"},
};

// Data files in the folder that are not languages.
constexpr std::array<std::string_view, 2> kNotLanguages = {"osd", "equ"};

// --- engines -------------------------------------------------------------

// Identifies one version of a data file, so that a file replaced in place
// (a package upgrade) is not served by an engine started from the old one.
struct DataFileId {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtime_ns = 0;
  bool operator==(const DataFileId&) const = default;
};

std::optional<DataFileId> data_file_id(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return DataFileId{path, st.st_dev, st.st_ino, st.st_size,
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The data files an engine was started from, in the order of its languages
// (the first is its main language).
using DataFileIds = std::vector<DataFileId>;

bool same_files(const DataFileIds& a, const DataFileIds& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return x.path == y.path; });
}

struct Engine {
  DataFileIds ids;
  std::unique_ptr<tesseract::TessBaseAPI> api;
  // What it was started from, so that another thread can start its twin.
  std::string tessdata_dir;
  std::string languages;  // "jpn+eng"
};

// Idle engines of one thread. An engine is moved out while a recognizer
// holds it, so two recognizers never share one.
class EngineCache {
 public:
  // A thread seldom alternates between more languages than this; each idle
  // engine holds its language's model in memory.
  static constexpr size_t kMaxIdle = 3;

  EngineCache() { state_ = State::kAlive; }
  ~EngineCache() { state_ = State::kDestroyed; }

  // An idle engine started from exactly these versions of the files.
  // Engines of the same files of which one has changed since are dropped on
  // the way.
  std::optional<Engine> take(const DataFileIds& ids) {
    std::optional<Engine> found;
    for (auto it = idle_.begin(); it != idle_.end();) {
      if (!same_files(it->ids, ids) || (found && it->ids == ids)) {
        ++it;
        continue;
      }
      if (it->ids == ids) found = std::move(*it);
      it = idle_.erase(it);
    }
    return found;
  }

  void clear() { idle_.clear(); }

  void give(Engine engine) {
    if (idle_.size() >= kMaxIdle) idle_.erase(idle_.begin());
    idle_.push_back(std::move(engine));
  }

  // False once this thread's cache has been destroyed (thread or process
  // exit): an engine given back then is simply freed.
  static bool usable() { return state_ != State::kDestroyed; }

 private:
  enum class State : uint8_t { kUnborn, kAlive, kDestroyed };
  static thread_local State state_;
  std::vector<Engine> idle_;
};

thread_local EngineCache::State EngineCache::state_ = EngineCache::State::kUnborn;
thread_local EngineCache t_engines;

// Tesseract's own diagnostics go to its debug file; this layer logs nothing.
constexpr const char* kSilent = "/dev/null";

// Many of Tesseract's parameters are process-wide (its debug file, and the
// layout analysis' settings that a data file may set while an engine
// starts), written by every engine start and read by every recognition.
// So an engine starts alone: starts take this lock exclusively, and
// recognitions, of which many may run at once, share it. Starts are rare
// (once per thread and set of languages), so readers seldom wait.
std::shared_mutex& engine_params_lock() {
  static auto* lock = new std::shared_mutex();  // never destroyed: detached threads may still read
  return *lock;
}

std::unique_ptr<tesseract::TessBaseAPI> start_engine(const std::string& dir, const std::string& language) {
  std::unique_lock starting(engine_params_lock());
  // The debug file is process-wide: set once, before the first engine.
  static bool silenced = false;
  // The LSTM recogniser keeps no state from one page to the next, so an
  // engine reused for the next bitmap answers as a fresh one would. Data
  // files that only hold the older recogniser are started in their default
  // mode.
  for (auto mode : {tesseract::OEM_LSTM_ONLY, tesseract::OEM_DEFAULT}) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (!silenced) silenced = api->SetVariable("debug_file", kSilent);
    if (api->Init(dir.c_str(), language.c_str(), mode) == 0) {
      // Screens mix text blocks, menus and columns: full page layout
      // analysis gives lines in reading order.
      api->SetPageSegMode(tesseract::PSM_AUTO);
      return api;
    }
  }
  return nullptr;
}

// Tesseract parallelises parts of its recogniser with OpenMP. Its thread
// limit (OMP_THREAD_LIMIT) is read once when the OpenMP runtime loads,
// before any code of ours runs, so setting the variable later changes
// nothing. Instead, nested parallelism is switched off for the calling
// thread before each recognition: its parallel regions then run on that
// thread alone. Looked up at run time so that a Tesseract built without
// OpenMP needs nothing.
void limit_to_calling_thread() {
  using SetMaxActiveLevels = void (*)(int);
  static const auto set_max_active_levels =
      reinterpret_cast<SetMaxActiveLevels>(::dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
  if (set_max_active_levels != nullptr) set_max_active_levels(0);
}

std::string take_text(char* text) {
  std::string out = text != nullptr ? text : "";
  delete[] text;
  return out;
}

// The pixels of a page to read, opaque, four bytes a pixel.
struct Page {
  const uint8_t* pixels;
  uint32_t width;
  uint32_t height;
  size_t stride;
};

// Rows [top, bottom) and columns [left, right) of a page.
struct Band {
  uint32_t top;
  uint32_t bottom;
  uint32_t left = 0;
  uint32_t right = 0;  // 0: to the page's right edge
};

// A page is cut into bands only when each band still holds several lines:
// the engine analyses the layout of each band alone, and in bands of about
// 160 rows it misread a Japanese line of a tall page that it read in bands
// of 200 (and columns need lines to be seen, see pieces_of).
constexpr uint32_t kMinBandHeight = 200;
// The first of several pictures read at once (the enlarged copy of a clip,
// the longer reading) is cut lower, so that its few lines are shared too:
// the other reading of the clip stands beside it for what a cut loses.
constexpr uint32_t kMinFirstOfSeveralBandHeight = 140;
// A page is read by this thread and up to five helpers, in up to twice as
// many bands: the helpers share them, so that one crowded band does not
// keep the others waiting.
constexpr unsigned kMaxReaders = 6;
constexpr unsigned kMaxBands = 2 * kMaxReaders;

// Pages being recognised in this process just now. Bands pay off only on
// processors that would otherwise stand idle: while several pages are read
// at once (an import's recognition threads) each is read whole, so the
// threads do not take each other's processors with bands of their own.
std::atomic<unsigned> g_pages_reading{0};

struct PageReading {
  PageReading() { g_pages_reading.fetch_add(1, std::memory_order_relaxed); }
  ~PageReading() { g_pages_reading.fetch_sub(1, std::memory_order_relaxed); }
  PageReading(const PageReading&) = delete;
  PageReading& operator=(const PageReading&) = delete;
};

unsigned band_count(const Page& page, uint32_t min_height) {
  if (g_pages_reading.load(std::memory_order_relaxed) > 1) return 1;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned by_height = std::max(1u, page.height / min_height);
  return std::min({kMaxBands, 2 * cores, by_height});
}

// True when nothing is drawn across the row: at most a few places where the
// colour changes from one pixel to the next (the edges of panels and
// borders that run down the screen), where a row through text changes at
// every letter.
bool is_empty_row(const Page& page, uint32_t y) {
  constexpr int kStep = 40;  // a change smaller than this is shading, not a stroke
  constexpr int kMaxEdges = 8;
  const uint8_t* row = page.pixels + y * page.stride;
  int edges = 0;
  for (uint32_t x = 1; x < page.width; ++x) {
    const uint8_t* a = row + 4 * (x - 1);
    const uint8_t* b = a + 4;
    if (std::abs(a[0] - b[0]) >= kStep || std::abs(a[1] - b[1]) >= kStep || std::abs(a[2] - b[2]) >= kStep) {
      if (++edges > kMaxEdges) return false;
    }
  }
  return true;
}

// Up to `count` bands covering the page from top to bottom. Each cut is in
// the middle of the longest run of empty rows near an equal share of the
// height (the gap between two lines, wider than any gap within a line of
// text); where no such run exists the neighbouring bands stay one.
std::vector<Band> bands_of(const Page& page, unsigned count) {
  constexpr uint32_t kMinGap = 4;
  std::vector<Band> bands{{0, page.height}};
  if (count < 2) return bands;
  std::vector<bool> empty(page.height);
  for (uint32_t y = 0; y < page.height; ++y) empty[y] = is_empty_row(page, y);
  const uint32_t share = page.height / count;
  std::vector<uint32_t> cuts;
  for (unsigned i = 1; i < count; ++i) {
    const uint32_t from = i * share - share / 2;
    const uint32_t to = std::min(page.height, i * share + share / 2);
    uint32_t best_start = 0, best_length = 0;
    for (uint32_t y = from; y < to;) {
      if (!empty[y]) {
        ++y;
        continue;
      }
      uint32_t end = y;
      while (end < to && empty[end]) ++end;
      if (end - y > best_length) best_start = y, best_length = end - y;
      y = end;
    }
    if (best_length >= kMinGap) cuts.push_back(best_start + best_length / 2);
  }
  bands.clear();
  uint32_t top = 0;
  for (uint32_t cut : cuts) {
    if (cut > top) bands.push_back({top, cut});
    top = std::max(top, cut);
  }
  bands.push_back({top, page.height});
  return bands;
}

// The pieces of a band to read each alone: its columns, cut down the
// middle of each run of at least kMinGutter pixel columns, with something
// drawn on both sides, in which no stroke is drawn (a sidebar beside the
// main text, panes). The engine finds such columns itself on a whole page,
// but a band holds too few lines for it: it joins each sidebar entry to the
// main line beside it into one line and misreads the entry. A line or two
// drawn across the columns at the band's top or bottom (a title bar, a
// status line) are read as pieces of their own above and below. Columns
// that change at nearly every row are rules or panel borders, not strokes
// of text, and do not close a gutter.
std::vector<Band> pieces_of(const Page& page, const Band& band) {
  constexpr int kStep = 40;  // as is_empty_row
  constexpr uint32_t kMinGutter = 40;
  constexpr size_t kMaxAcross = 2;  // lines across the columns, at the top and at the bottom each
  // The band's lines of text: runs of rows that are not empty.
  struct Line {
    uint32_t top, bottom;
    std::vector<uint32_t> changes;  // per column: rows where it differs from the next column
  };
  std::vector<Line> lines;
  for (uint32_t y = band.top; y < band.bottom; ++y) {
    if (is_empty_row(page, y)) continue;
    if (lines.empty() || lines.back().bottom != y) lines.push_back({y, y, std::vector<uint32_t>(page.width, 0)});
    Line& line = lines.back();
    line.bottom = y + 1;
    const uint8_t* row = page.pixels + y * page.stride;
    for (uint32_t x = 0; x + 1 < page.width; ++x) {
      const uint8_t* p = row + 4 * x;
      const uint8_t* q = p + 4;
      if (std::abs(p[0] - q[0]) >= kStep || std::abs(p[1] - q[1]) >= kStep || std::abs(p[2] - q[2]) >= kStep) {
        ++line.changes[x];
      }
    }
  }
  // Where lines [first, end) are cut into columns (none: they are not).
  auto cuts_of = [&](size_t first, size_t end) {
    std::vector<uint32_t> changes(page.width, 0);
    uint32_t rows = 0;
    for (size_t i = first; i < end; ++i) {
      rows += lines[i].bottom - lines[i].top;
      for (uint32_t x = 0; x < page.width; ++x) changes[x] += lines[i].changes[x];
    }
    std::vector<uint32_t> cuts;
    std::optional<uint32_t> last_drawn;  // the last column with a stroke so far
    for (uint32_t x = 0; x < page.width; ++x) {
      if (changes[x] == 0 || changes[x] >= rows - rows / 10) continue;
      if (last_drawn && x - *last_drawn - 1 >= kMinGutter) cuts.push_back(*last_drawn + 1 + (x - *last_drawn - 1) / 2);
      last_drawn = x;
    }
    return cuts;
  };
  const size_t n = lines.size();
  // As few lines across as can be: none, then one, ...
  for (size_t across = 0; across <= 2 * kMaxAcross; ++across) {
    for (size_t above = 0; above <= std::min(across, kMaxAcross); ++above) {
      const size_t below = across - above;
      if (below > kMaxAcross || (across > 0 && across >= n)) continue;
      const std::vector<uint32_t> cuts = cuts_of(above, n - below);
      if (cuts.empty()) continue;
      // A line across is read with a margin of a few rows only: the rest of
      // the gap goes to the columns. (A title bar read with the page's
      // background beside it took the engine longer than the page.)
      constexpr uint32_t kMargin = 3;
      const uint32_t top = above == 0 ? band.top : std::min(lines[above].top, lines[above - 1].bottom + kMargin);
      const uint32_t bottom =
          below == 0 ? band.bottom : std::max(lines[n - below - 1].bottom, lines[n - below].top - kMargin);
      std::vector<Band> pieces;
      if (top > band.top) pieces.push_back({band.top, top});
      uint32_t left = 0;
      for (uint32_t cut : cuts) {
        pieces.push_back({top, bottom, left, cut});
        left = cut;
      }
      pieces.push_back({top, bottom, left, page.width});
      if (bottom < band.bottom) pieces.push_back({bottom, band.bottom});
      return pieces;
    }
  }
  return {band};
}

// Reads one band of a page; boxes are given in the page's pixels.
Result<std::vector<RecognizedLine>> read_band(tesseract::TessBaseAPI& api, const Page& page, const Band& band) {
  struct ClearOnExit {
    tesseract::TessBaseAPI& api;
    ~ClearOnExit() { api.Clear(); }  // frees the page, keeps the model
  } clear_on_exit{api};
  const uint32_t right = band.right == 0 ? page.width : band.right;
  api.SetImage(page.pixels + band.top * page.stride + size_t{4} * band.left, static_cast<int>(right - band.left),
               static_cast<int>(band.bottom - band.top), 4, static_cast<int>(page.stride));

  limit_to_calling_thread();
  {
    std::shared_lock reading(engine_params_lock());
    if (api.Recognize(nullptr) != 0) return fail("text recognition failed");
  }

  std::vector<RecognizedLine> lines;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (it == nullptr || it->Empty(tesseract::RIL_BLOCK)) return lines;
  const float shift = static_cast<float>(band.top);
  const float shift_x = static_cast<float>(band.left);
  do {
    if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
      RecognizedLine line;
      line.text = take_text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
      // The engine ends a line with "\n" (and a paragraph with another);
      // those separate lines, they are not part of the text.
      while (!line.text.empty() && line.text.back() == '\n') line.text.pop_back();
      line.certainty = it->Confidence(tesseract::RIL_TEXTLINE);
      lines.push_back(std::move(line));
    }
    if (it->Empty(tesseract::RIL_WORD)) continue;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)) continue;
    RecognizedWord word;
    word.text = take_text(it->GetUTF8Text(tesseract::RIL_WORD));
    word.x = static_cast<float>(left) + shift_x;
    word.y = static_cast<float>(top) + shift;
    word.width = static_cast<float>(right - left);
    word.height = static_cast<float>(bottom - top);
    lines.back().words.push_back(std::move(word));
  } while (it->Next(tesseract::RIL_WORD));
  return lines;
}

// Threads that read pieces of pages beside the caller, each with engines
// of its own (kept in its thread's cache like the caller's, for
// kBandEnginesKeptFor after its last piece). Started when first needed, up
// to kMaxReaders - 1, and kept for the process's life.
class BandReaders {
 public:
  static BandReaders& instance() {
    static auto* readers = new BandReaders();  // never destroyed, see below
    return *readers;
  }

  // The engine a piece of work is given.
  using Work = std::function<void(tesseract::TessBaseAPI&)>;

  struct Job {
    // Ready once the helper has its engine (or has failed to start one).
    std::future<void> started;
    // True once the work has run; false when no engine could be started,
    // and the work did not run.
    std::future<bool> done;
  };

  // Runs `work` on a helper thread with an engine started from the same
  // data files. What the work reads must stay valid until `done` is ready.
  Job submit(std::string tessdata_dir, std::string languages, DataFileIds ids, Work work) {
    auto started = std::make_shared<std::promise<void>>();
    Job job{started->get_future(), {}};
    std::packaged_task<bool()> task([tessdata_dir = std::move(tessdata_dir), languages = std::move(languages),
                                     ids = std::move(ids), work = std::move(work), started]() -> bool {
      std::optional<Engine> engine = t_engines.take(ids);
      if (!engine) {
        auto api = start_engine(tessdata_dir, languages);
        if (api == nullptr) {
          started->set_value();
          return false;
        }
        engine = Engine{ids, std::move(api), tessdata_dir, languages};
      }
      started->set_value();
      work(*engine->api);
      if (EngineCache::usable()) t_engines.give(std::move(*engine));
      return true;
    });
    job.done = task.get_future();
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(task));
    // One thread per job waiting beyond the idle ones, up to one per band.
    if (idle_ < jobs_.size() && threads_ < kMaxReaders - 1) {
      ++threads_;
      // Detached: the process may exit while a band is read, as it may
      // while the OCR worker recognises.
      std::thread([this] {
        // A band is part of the OCR worker's background work.
        (void)lower_thread_priority();
        run();
      }).detach();
    }
    cv_.notify_one();
    return job;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      if (!cv_.wait_for(lock, kBandEnginesKeptFor, [this] { return !jobs_.empty(); })) {
        // Pages come in bursts (an import, a run of screenshots) and then
        // seldom: the engines' memory goes back to the system meanwhile.
        lock.unlock();
        {
          // Taken down alone, as engines start (see engine_params_lock).
          std::unique_lock stopping(engine_params_lock());
          t_engines.clear();
        }
        ::malloc_trim(0);
        lock.lock();
        cv_.wait(lock, [this] { return !jobs_.empty(); });
      }
      --idle_;
      auto task = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::packaged_task<bool()>> jobs_;
  size_t idle_ = 0;
  unsigned threads_ = 0;
};

class TesseractRecognizer final : public TextRecognizer {
 public:
  TesseractRecognizer(Engine engine, uint32_t max_dimension)
      : engine_(std::move(engine)), max_dimension_(max_dimension) {}

  ~TesseractRecognizer() override {
    if (EngineCache::usable()) t_engines.give(std::move(engine_));
  }

  Result<std::vector<RecognizedLine>> recognize(const RgbaView& image) override {
    std::vector<uint8_t> flattened;
    VELMORA_ASSIGN(const std::optional<Page> page, prepare(image, flattened));
    if (!page) return std::vector<RecognizedLine>{};
    return read_page(*page, kMaxReaders - 1);
  }

  std::vector<Result<std::vector<RecognizedLine>>> recognize_each(const std::vector<RgbaView>& images) override {
    // The others are read each whole on a band reader, the first here at
    // the same time (their engines are idle while a clip is read).
    std::vector<Result<std::vector<RecognizedLine>>> out(images.size(), std::vector<RecognizedLine>{});
    std::vector<std::vector<uint8_t>> flattened(images.size());
    std::vector<std::optional<Page>> pages(images.size());
    std::vector<std::optional<BandReaders::Job>> others(images.size());
    for (size_t i = 1; i < images.size(); ++i) {
      auto page = prepare(images[i], flattened[i]);
      if (!page) {
        out[i] = fail(page.error());
        continue;
      }
      pages[i] = *page;
      if (!pages[i]) continue;
      others[i] = BandReaders::instance().submit(engine_.tessdata_dir, engine_.languages, engine_.ids,
                                                 [&page = *pages[i], &lines = out[i]](tesseract::TessBaseAPI& api) {
                                                   lines = read_band(api, page, Band{0, page.height});
                                                 });
    }
    // As read_page: helpers that start an engine do so before this thread
    // reads; only a helper's first job may start one.
    size_t waited = 0;
    for (auto& other : others) {
      if (other && waited++ < kMaxReaders - 1) other->started.wait();
    }
    // The first is read in bands by the helpers the others leave free.
    const size_t busy = std::count_if(others.begin(), others.end(), [](const auto& o) { return o.has_value(); });
    if (!images.empty()) {
      std::vector<uint8_t> first_flattened;
      auto page = prepare(images[0], first_flattened);
      if (!page) {
        out[0] = fail(page.error());
      } else if (*page) {
        out[0] = read_page(**page, busy < kMaxReaders - 1 ? kMaxReaders - 1 - busy : 0,
                           busy > 0 ? kMinFirstOfSeveralBandHeight : kMinBandHeight);
      }
    }
    for (size_t i = 1; i < images.size(); ++i) {
      // A whole picture whose helper could not start an engine is read here.
      if (others[i] && !others[i]->done.get()) out[i] = read_page(*pages[i], 0);
    }
    return out;
  }

 private:
  // The page to read for a bitmap (nothing for an empty one), its pixels
  // put on white into `flattened` when they are not opaque.
  Result<std::optional<Page>> prepare(const RgbaView& image, std::vector<uint8_t>& flattened) const {
    if (image.width == 0 || image.height == 0) return std::optional<Page>{};
    if (image.width > max_dimension_ || image.height > max_dimension_) {
      return fail("image " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                  " exceeds the recognition limit " + std::to_string(max_dimension_));
    }
    if (image.pixels == nullptr || image.stride < size_t{4} * image.width) {
      return fail("invalid bitmap for text recognition");
    }

    // Tesseract copies the pixels it is given. Opaque bitmaps (every screen
    // capture) are handed over as they are; others are put on white first,
    // as a viewer shows them, because the colour under transparent pixels
    // is often black and would hide dark text.
    const uint8_t* pixels = image.pixels;
    size_t stride = image.stride;
    if (!is_opaque(image)) {
      flattened = flatten_on_white(image);
      pixels = flattened.data();
      stride = size_t{4} * image.width;
    }
    return std::optional<Page>(Page{pixels, image.width, image.height, stride});
  }

  // Reads a page with up to `helpers` band readers beside this thread, in
  // bands of at least `min_band_height` rows.
  Result<std::vector<RecognizedLine>> read_page(const Page& page, size_t helpers,
                                                uint32_t min_band_height = kMinBandHeight) {
    const PageReading reading;
    // A screen full of text takes seconds on one thread. It is read in
    // horizontal bands at once, cut only along rows where nothing is drawn,
    // so no line is ever cut, and each band in its columns. This thread and
    // the helpers, each with an engine of its own, take the next piece not
    // yet taken until none is left, so that no one waits while another
    // reads a crowded piece. The pieces' lines follow one another from the
    // top, a band's columns from the left.
    std::vector<Band> pieces;
    for (const Band& band : bands_of(page, band_count(page, min_band_height))) {
      for (const Band& piece : pieces_of(page, band)) pieces.push_back(piece);
    }
    std::vector<Result<std::vector<RecognizedLine>>> read(pieces.size(), std::vector<RecognizedLine>{});
    std::atomic<size_t> next{0};
    auto take_pieces = [&](tesseract::TessBaseAPI& api) {
      for (size_t i; (i = next.fetch_add(1)) < pieces.size();) read[i] = read_band(api, page, pieces[i]);
    };
    helpers = std::min<size_t>(helpers, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<BandReaders::Job> others;
    for (size_t i = 1; i < pieces.size() && others.size() < helpers; ++i) {
      others.push_back(
          BandReaders::instance().submit(engine_.tessdata_dir, engine_.languages, engine_.ids, take_pieces));
    }
    // Helpers that must start an engine do so before this thread begins
    // reading: a start waits for every running read.
    for (auto& other : others) other.started.wait();
    take_pieces(*engine_.api);
    // The pieces are all taken (helpers that could not start an engine
    // took none); each helper's last piece is waited for.
    for (auto& other : others) (void)other.done.get();
    std::vector<RecognizedLine> lines;
    for (auto& piece : read) {
      if (!piece) return fail(std::move(piece.error()));
      for (auto& line : *piece) lines.push_back(std::move(line));
    }
    return lines;
  }

  static bool is_opaque(const RgbaView& image) {
    for (uint32_t y = 0; y < image.height; ++y) {
      const uint8_t* row = image.pixels + y * image.stride;
      for (uint32_t x = 0; x < image.width; ++x) {
        if (row[4 * x + 3] != 255) return false;
      }
    }
    return true;
  }

  static std::vector<uint8_t> flatten_on_white(const RgbaView& image) {
    std::vector<uint8_t> out(size_t{4} * image.width * image.height);
    uint8_t* dst = out.data();
    for (uint32_t y = 0; y < image.height; ++y) {
      const uint8_t* src = image.pixels + y * image.stride;
      for (uint32_t x = 0; x < image.width; ++x, src += 4, dst += 4) {
        const unsigned a = src[3];
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((src[c] * a + 255 * (255 - a) + 127) / 255);
        dst[3] = 255;
      }
    }
    return out;
  }

  Engine engine_;
  uint32_t max_dimension_;
};

// Data files whose tag is not the first entry of kLanguageFiles naming
// them: the writing-system variants, and Norwegian, whose file serves three
// tags.
constexpr std::pair<std::string_view, std::string_view> kFileTags[] = {
    {"chi_sim", "zh-Hans"},  {"chi_tra", "zh-Hant"}, {"srp", "sr-Cyrl"},      {"srp_latn", "sr-Latn"}, {"uzb", "uz"},
    {"uzb_cyrl", "uz-Cyrl"}, {"aze", "az"},          {"aze_cyrl", "az-Cyrl"}, {"nor", "no"},
};

constexpr std::string_view kDataFileSuffix = ".traineddata";

}  // namespace

std::string default_tessdata_dir() {
  auto prefix = process_env("TESSDATA_PREFIX");
  return prefix && !prefix->empty() ? *prefix : std::string(kSystemTessdataDir);
}

std::optional<std::string> language_tag_for_tessdata_language(std::string_view name) {
  std::optional<std::string> tag;
  for (const auto& [file, file_tag] : kFileTags) {
    if (file == name) tag = std::string(file_tag);
  }
  for (const auto& [code, file] : kLanguageFiles) {
    if (!tag && file == name) tag = std::string(code);
  }
  // A three-letter name without an entry stands for itself, as the forward
  // mapping reads it.
  if (!tag) tag = std::string(name);
  // Only a tag that leads back to this very file is reported: a language
  // listed as installed must be one an engine can be started for.
  if (tessdata_language_for_tag(*tag) != name) return std::nullopt;
  return tag;
}

std::vector<std::string> installed_language_tags(const std::string& tessdata_dir) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(tessdata_dir.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view file = entry->d_name;
      if (file.size() <= kDataFileSuffix.size() || !file.ends_with(kDataFileSuffix)) continue;
      if (!data_file_id(tessdata_dir + "/" + std::string(file))) continue;  // a folder, or a dangling link
      names.emplace_back(file.substr(0, file.size() - kDataFileSuffix.size()));
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> tags;
  for (const auto& name : names) {
    if (auto tag = language_tag_for_tessdata_language(name)) tags.push_back(std::move(*tag));
  }
  return tags;
}

bool is_well_formed_language_tag(std::string_view tag) {
  if (tag.empty()) return false;
  auto subtags = split(tag, '-');
  for (const auto& s : subtags) {
    if (s.empty() || s.size() > 8) return false;
    if (!std::all_of(s.begin(), s.end(), [](char c) { return is_ascii_alpha(c) || is_ascii_digit(c); })) {
      return false;
    }
  }
  const auto& primary = subtags.front();
  return (primary.size() == 2 || primary.size() == 3) && std::all_of(primary.begin(), primary.end(), is_ascii_alpha);
}

std::optional<std::string> tessdata_language_for_tag(std::string_view tag) {
  if (!is_well_formed_language_tag(tag)) return std::nullopt;
  auto subtags = split(lower(tag), '-');
  const std::string primary = subtags.front();

  // Script (four letters) and region (two letters or three digits) come
  // before any singleton that opens an extension or private use.
  std::string script, region;
  for (size_t i = 1; i < subtags.size(); ++i) {
    const std::string& s = subtags[i];
    if (s.size() == 1) break;
    if (s.size() == 4 && script.empty() && region.empty() && std::all_of(s.begin(), s.end(), is_ascii_alpha)) {
      script = s;
    } else if (region.empty() && ((s.size() == 2 && std::all_of(s.begin(), s.end(), is_ascii_alpha)) ||
                                  (s.size() == 3 && std::all_of(s.begin(), s.end(), is_ascii_digit)))) {
      region = s;
    }
  }

  if (primary == "zh" || primary == "zho" || primary == "chi" || primary == "cmn") {
    if (script == "hant") return "chi_tra";
    if (script == "hans") return "chi_sim";
    return (region == "tw" || region == "hk" || region == "mo") ? "chi_tra" : "chi_sim";
  }
  if (primary == "sr" || primary == "srp") return script == "latn" ? "srp_latn" : "srp";
  if (primary == "uz" || primary == "uzb") return script == "cyrl" ? "uzb_cyrl" : "uzb";
  if (primary == "az" || primary == "aze") return script == "cyrl" ? "aze_cyrl" : "aze";

  for (const auto& [code, file] : kLanguageFiles) {
    if (code == primary) return std::string(file);
  }
  if (primary.size() == 3 && std::find(kNotLanguages.begin(), kNotLanguages.end(), primary) == kNotLanguages.end()) {
    return primary;
  }
  return std::nullopt;
}

std::optional<std::string> language_tag_for_locale(std::string_view locale) {
  std::string_view rest = locale;
  std::string_view modifier;
  if (auto at = rest.find('@'); at != std::string_view::npos) {
    modifier = rest.substr(at + 1);
    rest = rest.substr(0, at);
  }
  if (auto dot = rest.find('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);
  if (rest == "C" || rest == "POSIX") return "en";

  auto parts = split(rest, '_');
  std::string tag = parts.front();
  if (modifier == "latin") tag += "-Latn";
  if (modifier == "cyrillic") tag += "-Cyrl";
  for (size_t i = 1; i < parts.size(); ++i) tag += "-" + parts[i];
  if (!is_well_formed_language_tag(tag)) return std::nullopt;
  return tag;
}

std::vector<std::string> profile_language_tags(const EnvLookup& env) {
  auto get = [&](const char* name) {
    auto value = env(name);
    return value ? *value : std::string();
  };
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = get(name);
    if (!locale.empty()) break;
  }
  if (locale.empty()) locale = "C";

  std::vector<std::string> tags;
  auto add = [&](std::optional<std::string> tag) {
    if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end()) tags.push_back(std::move(*tag));
  };
  // gettext ignores LANGUAGE under the C locale, and so do we: the user's
  // messages are then in English whatever LANGUAGE says.
  const std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (base != "C" && base != "POSIX") {
    for (const auto& entry : split(get("LANGUAGE"), ':')) {
      if (!entry.empty()) add(language_tag_for_locale(entry));
    }
  }
  add(language_tag_for_locale(locale));
  if (tags.empty()) tags.push_back("en");
  return tags;
}

std::optional<std::string> process_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

TesseractRecognitionService::TesseractRecognitionService() : TesseractRecognitionService(Options{}) {}

TesseractRecognitionService::TesseractRecognitionService(Options options)
    : tessdata_dir_(options.tessdata_dir.empty() ? default_tessdata_dir() : std::move(options.tessdata_dir)),
      max_image_dimension_(options.max_image_dimension),
      env_(options.env ? std::move(options.env) : EnvLookup(process_env)) {
  while (tessdata_dir_.size() > 1 && tessdata_dir_.back() == '/') tessdata_dir_.pop_back();
}

TesseractRecognitionService::~TesseractRecognitionService() = default;

uint32_t TesseractRecognitionService::max_image_dimension() { return max_image_dimension_; }

std::unique_ptr<TextRecognizer> TesseractRecognitionService::engine_for_language(std::string_view bcp47_tag) {
  return engine_for_languages({std::string(bcp47_tag)});
}

std::unique_ptr<TextRecognizer> TesseractRecognitionService::engine_for_languages(
    const std::vector<std::string>& bcp47_tags) {
  std::vector<std::string> languages;
  DataFileIds ids;
  for (const auto& tag : bcp47_tags) {
    auto language = tessdata_language_for_tag(tag);
    if (!language || std::find(languages.begin(), languages.end(), *language) != languages.end()) continue;
    auto id = data_file_id(tessdata_dir_ + "/" + *language + ".traineddata");
    if (!id) continue;
    languages.push_back(std::move(*language));
    ids.push_back(std::move(*id));
  }
  if (languages.empty()) return nullptr;

  if (auto engine = t_engines.take(ids)) {
    return std::make_unique<TesseractRecognizer>(std::move(*engine), max_image_dimension_);
  }
  std::string joined;
  for (const auto& language : languages) joined += (joined.empty() ? "" : "+") + language;
  auto api = start_engine(tessdata_dir_, joined);
  if (api == nullptr) return nullptr;
  return std::make_unique<TesseractRecognizer>(Engine{std::move(ids), std::move(api), tessdata_dir_, joined},
                                               max_image_dimension_);
}

std::unique_ptr<TextRecognizer> TesseractRecognitionService::engine_for_user_profile_languages() {
  for (const auto& tag : profile_language_tags(env_)) {
    if (auto engine = engine_for_language(tag)) return engine;
  }
  return nullptr;
}

TextRecognitionService& default_text_recognition_service() {
  // Never destroyed: detached threads may still recognise while the
  // process exits.
  static auto* service = new TesseractRecognitionService();
  return *service;
}

}  // namespace velmora

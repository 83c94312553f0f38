#include "intake/ocr_worker.h"

#include <dirent.h>
#include <malloc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "intake/text_recognition.h"
#include "intake/texts.h"
#include "library/file_store.h"
#include "library/private_modes.h"
#include "platform/thread_priority.h"

namespace velmora {

namespace {

constexpr uint32_t kMaxHeightToEnlarge = 799;
constexpr std::string_view kOcrTempPrefix = "velmora-ocr-";

// The process id of a name "velmora-ocr-<pid>-<digits>.png", else nothing.
std::optional<int64_t> ocr_temp_pid(std::string_view name) {
  if (!name.starts_with(kOcrTempPrefix) || !name.ends_with(".png")) return std::nullopt;
  std::string_view middle = name.substr(kOcrTempPrefix.size(), name.size() - kOcrTempPrefix.size() - 4);
  const size_t dash = middle.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size() || dash > 18) return std::nullopt;
  for (size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return std::nullopt;
  int64_t pid = 0;
  for (char c : middle.substr(0, dash)) pid = pid * 10 + (c - '0');
  return pid;
}
constexpr uint32_t kMaxEnlargedWidth = 8192;

std::string temp_dir() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

uint64_t nanos_since_epoch() {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return ns < 0 ? 0 : static_cast<uint64_t>(ns);
}

// True when something with many strokes is drawn across the row: the
// colour changes sharply at many places along it, where a row between two
// lines of text crosses at most a few panel edges and stray strokes.
bool is_text_row(const RgbaImage& image, uint32_t y) {
  constexpr int kStep = 40;  // a smaller change is shading, not a stroke
  constexpr int kMinEdges = 9;
  const uint8_t* row = image.pixels.data() + size_t{4} * image.width * y;
  int edges = 0;
  for (uint32_t x = 1; x < image.width; ++x) {
    const uint8_t* a = row + 4 * (x - 1);
    const uint8_t* b = a + 4;
    if (std::abs(a[0] - b[0]) >= kStep || std::abs(a[1] - b[1]) >= kStep || std::abs(a[2] - b[2]) >= kStep) {
      if (++edges >= kMinEdges) return true;
    }
  }
  return false;
}

}  // namespace

uint32_t typical_text_height(const RgbaImage& image) {
  std::vector<uint32_t> heights;
  uint32_t run = 0;
  for (uint32_t y = 0; y <= image.height; ++y) {
    if (y < image.height && is_text_row(image, y)) {
      ++run;
      continue;
    }
    if (run >= kMinTextRows) heights.push_back(run);
    run = 0;
  }
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  return heights[heights.size() / 2];
}

Result<TempFile> create_ocr_temp_file() {
  const std::string dir = temp_dir();
  // The temporary folder is shared with other users: a name that exists
  // (or a link planted under it) is never opened, another name is tried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = dir + "/" + std::string(kOcrTempPrefix) + std::to_string(::getpid()) + "-" +
                       std::to_string(nanos_since_epoch() + attempt) + ".png";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    if (fd >= 0) {
      // Readable by the recogniser, which opens it by name, whatever the
      // umask took away.
      (void)::fchmod(fd, kPrivateFileMode);
      return TempFile{std::move(path), fd};
    }
    if (errno != EEXIST) return fail(os_error(errno));
  }
  return fail(os_error(EEXIST));
}

uint64_t remove_stale_ocr_temp_files() {
  const std::string dir = temp_dir();
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return 0;
  uint64_t removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    const std::optional<int64_t> pid = ocr_temp_pid(name);
    if (!pid || *pid == ::getpid()) continue;
    // The folder is shared with other users: only our own regular files.
    struct stat st {};
    if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || !process_is_gone(*pid)) continue;
    if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(folder);
  return removed;
}

void spawn_startup_file_upkeep(std::string data_dir) {
  try {
    std::thread([data_dir = std::move(data_dir)] {
      (void)lower_thread_priority();
      (void)remove_stale_ocr_temp_files();
      (void)remove_stale_store_temporaries(data_dir);
      (void)tighten_library_tree(data_dir);
      // What the walk held goes back to the system: memory a thread frees
      // stays with the process otherwise (a library of 100,000 captures
      // left about 18 MB so).
      ::malloc_trim(0);
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread the files wait for the next start.
  }
}

namespace {

void scale_boxes(std::vector<TextLine>& lines, double factor) {
  for (auto& line : lines) {
    line.x *= factor;
    line.y *= factor;
    line.w *= factor;
    line.h *= factor;
  }
}

// Reads a copy of the image enlarged twice; boxes are scaled back. The
// engine takes bitmaps, so the copy is read from memory: writing it to a
// file and decoding it again took about 0.7 s of a 1280x720 screen.
Result<RecognizedText> recognize_enlarged(const RgbaImage& image, const std::vector<std::string>& language_tags,
                                          TextRecognitionService& service) {
  VELMORA_ASSIGN(RecognizedText result,
                 recognize_image(resize_lanczos3(image, 2 * image.width, 2 * image.height), language_tags, service));
  scale_boxes(result.lines, 0.5);
  result.width = image.width;
  result.height = image.height;
  return result;
}

// Reads a clip both enlarged twice and as stored, at the same time, and
// merges the readings.
Result<RecognizedText> recognize_both_ways(const RgbaImage& image, const std::vector<std::string>& language_tags,
                                           TextRecognitionService& service) {
  const RgbaImage enlarged_copy = resize_lanczos3(image, 2 * image.width, 2 * image.height);
  std::vector<std::vector<float>> certainties;
  VELMORA_ASSIGN(std::vector<RecognizedText> read,
                 recognize_images({&enlarged_copy, &image}, language_tags, service, &certainties));
  Reading enlarged{std::move(read[0].lines), std::move(certainties[0])};
  Reading as_stored{std::move(read[1].lines), std::move(certainties[1])};
  scale_boxes(enlarged.lines, 0.5);
  RecognizedText result = std::move(read[1]);
  result.lines = merge_readings(as_stored, enlarged);
  return result;
}

bool same_place(const TextLine& a, const TextLine& b) {
  const double across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double down = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return across > 0 && down >= 0.5 * std::min(a.h, b.h);
}

// Reads a picture as stored, then once more, each from a copy enlarged
// twice, the lines of other than ASCII text the engine was least sure of,
// and keeps the surer reading of each (merge_readings). Read as stored in
// bands, a screen loses Japanese words that the engine finds in the whole
// file (a band gives its layout analysis fewer lines) and finds from an
// enlarged copy, where English lines read alike either way; only those
// lines are read again, so the second look costs a fraction of reading
// the whole picture enlarged.
Result<RecognizedText> recognize_with_second_look(const RgbaImage& image, const std::vector<std::string>& language_tags,
                                                  TextRecognitionService& service) {
  std::vector<float> certainties;
  VELMORA_ASSIGN(RecognizedText result, recognize_image(image, language_tags, service, &certainties));
  std::vector<size_t> doubtful;
  for (size_t i = 0; i < result.lines.size() && i < certainties.size(); ++i) {
    const std::string& text = result.lines[i].text;
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && certainties[i] > 0 && certainties[i] < kSecondLookBelowCertainty) doubtful.push_back(i);
  }
  std::stable_sort(doubtful.begin(), doubtful.end(),
                   [&](size_t a, size_t b) { return certainties[a] < certainties[b]; });
  // Each line with a margin of half its height; the least sure first, as
  // long as they cover at most an eighth of the picture (a screen's
  // Japanese lines misread in bands are a few of its lines).
  struct Crop {
    uint32_t x, y;
    RgbaImage enlarged;
    size_t line;  // the doubtful line it shows
  };
  std::vector<Crop> crops;
  uint64_t area = 0;
  for (size_t i : doubtful) {
    const TextLine& line = result.lines[i];
    const double margin = line.h / 2;
    const auto x = static_cast<uint32_t>(std::max(0.0, line.x - margin));
    const auto y = static_cast<uint32_t>(std::max(0.0, line.y - margin));
    const auto w = static_cast<uint32_t>(std::min<double>(image.width - x, line.w + 2 * margin + 1));
    const auto h = static_cast<uint32_t>(std::min<double>(image.height - y, line.h + 2 * margin + 1));
    if (w == 0 || h == 0 || 2ull * w > kMaxEnlargedWidth) continue;
    area += uint64_t{w} * h;
    if (8 * area > uint64_t{image.width} * image.height) break;
    const RgbaImage part = crop(image, x, y, w, h);
    crops.push_back({x, y, resize_lanczos3(part, 2 * part.width, 2 * part.height), i});
  }
  if (crops.empty()) return result;
  std::vector<const RgbaImage*> images;
  for (const Crop& c : crops) images.push_back(&c.enlarged);
  std::vector<std::vector<float>> again_certainties;
  auto again = recognize_images(images, language_tags, service, &again_certainties);
  if (!again) return result;  // the first reading stands
  Reading second;
  for (size_t k = 0; k < crops.size(); ++k) {
    for (size_t j = 0; j < (*again)[k].lines.size(); ++j) {
      TextLine line = (*again)[k].lines[j];
      // Only what lies in the copy is a reading of it.
      if (line.x + line.w > crops[k].enlarged.width || line.y + line.h > crops[k].enlarged.height) continue;
      line.x = crops[k].x + line.x / 2, line.y = crops[k].y + line.y / 2, line.w /= 2, line.h /= 2;
      // The margin may show a part of a neighbouring line, cut at the
      // copy's sides: only a reading of the doubtful line itself counts.
      if (!same_place(line, result.lines[crops[k].line])) continue;
      second.lines.push_back(std::move(line));
      second.certainties.push_back(j < again_certainties[k].size() ? again_certainties[k][j] : 0.0f);
    }
  }
  // merge_readings places the second reading's lines in reading order
  // only among lines that start below: sorted from the top, they keep the
  // first reading's order.
  result.lines = merge_readings(Reading{std::move(result.lines), std::move(certainties)}, second);
  return result;
}

}  // namespace

std::vector<TextLine> merge_readings(const Reading& first, const Reading& second) {
  // Readings the engine gives no certainty for cannot be weighed against
  // each other: the first is kept as it is.
  auto says = [](const Reading& r) {
    return std::any_of(r.certainties.begin(), r.certainties.end(), [](float c) { return c > 0; });
  };
  if (!says(first) && !says(second)) return first.lines;
  struct Kept {
    TextLine line;
    float certainty;
  };
  std::vector<Kept> kept;
  for (size_t i = 0; i < first.lines.size(); ++i) {
    kept.push_back({first.lines[i], i < first.certainties.size() ? first.certainties[i] : 0.0f});
  }
  for (size_t i = 0; i < second.lines.size(); ++i) {
    const TextLine& line = second.lines[i];
    const float certainty = i < second.certainties.size() ? second.certainties[i] : 0.0f;
    bool better = true;
    for (const Kept& k : kept) {
      if (same_place(k.line, line) && k.certainty >= certainty) better = false;
    }
    if (!better) continue;
    std::erase_if(kept, [&](const Kept& k) { return same_place(k.line, line); });
    // In reading order: before the first line that starts below it.
    auto at = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.line.y > line.y; });
    kept.insert(at, {line, certainty});
  }
  std::vector<TextLine> lines;
  for (auto& k : kept) lines.push_back(std::move(k.line));
  return lines;
}

Result<RecognizedText> recognize_stored_image(const std::string& image_path,
                                              const std::vector<std::string>& language_tags,
                                              TextRecognitionService& service) {
  VELMORA_ASSIGN(RgbaImage image, decode_image_file(image_path));
  const uint32_t w = image.width, h = image.height;
  if (!(h <= kMaxHeightToEnlarge && 2ull * w <= kMaxEnlargedWidth)) {
    // Recognised as stored: the pixels just decoded are those the file holds.
    return recognize_with_second_look(image, language_tags, service);
  }
  if (uint64_t{w} * h <= kReadTwiceMaxPixels) {
    // Neither reading alone reads every clip: large lines drop out of the
    // enlarged copy, small ones are misread as stored. Each line is taken
    // from the reading surer of it.
    return recognize_both_ways(image, language_tags, service);
  }
  if (typical_text_height(image) >= kEnlargeBelowTextHeight) {
    return recognize_with_second_look(image, language_tags, service);
  }
  return recognize_enlarged(image, language_tags, service);
}

void run_ocr_job(const OcrJob& job, Broadcaster& events, SharedDatabase& db, const OcrLanguages& languages,
                 TextRecognitionService& service) {
  const std::vector<std::string> tags = languages.get();
  auto result = recognize_stored_image(job.image_path, tags, service);
  db.with([&](Database& conn) {
    if (!result) {
      (void)mark_ocr_failed(conn, job.capture_id, result.error().message);
      return;
    }
    if (auto stored = store_ocr_result(conn, job.capture_id, *result); !stored)
      (void)mark_ocr_failed(conn, job.capture_id, stored.error().message);
  });
  (void)events.emit("velmora://ocr-done", Json(job.capture_id));
}

uint64_t queue_pending_ocr(SharedDatabase& db, const PendingOcr& pending) {
  uint64_t queued = 0;
  int64_t after = 0;
  for (;;) {
    struct Found {
      int64_t id;
      std::string rel_path;
    };
    auto batch = db.with([&](Database& conn) -> Result<std::vector<Found>> {
      VELMORA_ASSIGN(Statement stmt, conn.cached("SELECT id, rel_path FROM captures\n"
                                                 "WHERE ocr_state = 0 AND id > ?1 AND id <= ?2\n"
                                                 "ORDER BY id LIMIT ?3"));
      VELMORA_TRY(stmt.bind(1, after));
      VELMORA_TRY(stmt.bind(2, pending.last_id));
      VELMORA_TRY(stmt.bind(3, kPendingOcrBatch));
      std::vector<Found> rows;
      for (;;) {
        VELMORA_ASSIGN(const bool has_row, stmt.step());
        if (!has_row) break;
        rows.push_back(Found{stmt.column_int(0), stmt.column_text(1)});
      }
      return rows;
    });
    if (!batch || batch->empty()) return queued;
    for (const Found& capture : *batch) {
      auto image = resolve_stored_file(pending.data_dir, capture.rel_path);
      if (!image) {
        std::cerr << intake::text::ocr_rerun_skipped(capture.id, image.error().message) << std::endl;
        continue;
      }
      pending.queue.send(OcrJob{capture.id, *image});
      ++queued;
    }
    after = batch->back().id;
  }
}

void run_ocr_worker(OcrReceiver receiver, Broadcaster& events, std::shared_ptr<SharedDatabase> db,
                    std::shared_ptr<OcrLanguages> languages, TextRecognitionService& service,
                    std::optional<PendingOcr> pending) {
  if (pending) {
    (void)queue_pending_ocr(*db, *pending);
    pending.reset();  // its sending end must not keep the worker alive
  }
  while (auto job = receiver.receive()) run_ocr_job(*job, events, *db, *languages, service);
}

void spawn_ocr_worker(OcrReceiver receiver, Broadcaster& events, std::shared_ptr<SharedDatabase> db,
                      std::shared_ptr<OcrLanguages> languages, TextRecognitionService& service,
                      std::optional<PendingOcr> pending) {
  std::thread([receiver = std::move(receiver), &events, db = std::move(db), languages = std::move(languages), &service,
               pending = std::move(pending)]() mutable {
    // Recognition may keep a core busy for minutes: the windows and the web
    // process come first.
    (void)lower_thread_priority();
    run_ocr_worker(std::move(receiver), events, std::move(db), std::move(languages), service, std::move(pending));
  }).detach();
}

}  // namespace velmora

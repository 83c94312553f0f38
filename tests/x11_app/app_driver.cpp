/*
 * Helpers for end-to-end tests that run the velmora binary under X11. AppDriver makes private
 * home, config, data and runtime directories inside dir_, can write settings into the database
 * before launch, and forks the binary with its environment pointed at them and its output sent to
 * a log file. Tests then find windows and their geometry through xdotool and xprop, read on-screen
 * words by capture, crop and OCR, and read the database through a read-only SQLite connection. The
 * process is killed and reaped by stop() or the destructor.
 */
#include "x11_app/app_driver.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "library/schema.h"
#include "library/settings.h"
#include "platform/tesseract_recognition.h"
#include "platform/x11_screen.h"

namespace velmora::testing {

// Runs the command through the shell and collects all of its standard output; status is the exit
// code, or -1 when the shell ended by a signal. If popen fails, an empty default result comes
// back.
CommandOutput run_command(const std::string& command) {
  CommandOutput result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  // pclose is called only after output has been read to end of file, and it waits for the command
  // to finish.
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// done is checked before the deadline on each pass, so it runs at least once even with a zero
// timeout; polling is every 100 ms.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Only the first monitor reported is captured; any failure gives an empty image.
RgbaImage capture_screen() {
  X11ScreenCapture screen;
  auto monitors = screen.monitors();
  if (!monitors || monitors->empty()) return {};
  auto pixels = screen.capture(monitors->front());
  if (!pixels) return {};
  return RgbaImage{pixels->width, pixels->height, std::move(pixels->rgba)};
}

// The rectangle is clamped to the image, so a rectangle that overhangs shrinks: width 100, x 90,
// width 20 gives a 10-pixel-wide crop, and one that lies fully outside gives an empty image.
RgbaImage crop(const RgbaImage& image, int x, int y, int width, int height) {
  x = std::clamp(x, 0, static_cast<int>(image.width));
  y = std::clamp(y, 0, static_cast<int>(image.height));
  width = std::clamp(width, 0, static_cast<int>(image.width) - x);
  height = std::clamp(height, 0, static_cast<int>(image.height) - y);
  RgbaImage out{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
  out.pixels.resize(size_t(width) * height * 4);
  for (int row = 0; row < height; ++row)
    std::copy_n(image.pixels.data() + (size_t(y + row) * image.width + x) * 4, size_t(width) * 4,
                out.pixels.data() + size_t(row) * width * 4);
  return out;
}

std::vector<WordBox> read_words(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0) return {};
  // Interface text at screen size reads poorly: enlarged twice (bilinear),
  // in grey, light text on a dark theme inverted, it reads well.
  const uint32_t w = image.width * 2, h = image.height * 2;
  std::vector<uint8_t> grey(size_t(image.width) * image.height);
  uint64_t sum = 0;
  for (size_t i = 0; i < grey.size(); ++i) {
    const uint8_t* p = &image.pixels[i * 4];
    // The weights 30, 59 and 11 add to 100, so pure white stays 255 and the greyscale value never
    // goes past 8 bits.
    grey[i] = static_cast<uint8_t>((p[0] * 30 + p[1] * 59 + p[2] * 11) / 100);
    sum += grey[i];
  }
  // A mean below 128 means a dark theme; those pixels are inverted below so the OCR sees dark text
  // on light.
  const bool dark = sum / grey.size() < 128;
  RgbaImage big{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      // Each output pixel centre maps back to source space: x 3 gives 3.5 / 2 - 0.5 = 1.25, so it
      // blends columns 1 and 2 with fx 0.25; x1 and y1 are clamped to the last column and row at
      // the edges.
      const double sx = std::max(0.0, (x + 0.5) / 2 - 0.5), sy = std::max(0.0, (y + 0.5) / 2 - 0.5);
      const uint32_t x0 = std::min<uint32_t>(uint32_t(sx), image.width - 1),
                     y0 = std::min<uint32_t>(uint32_t(sy), image.height - 1);
      const uint32_t x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
      const double fx = sx - x0, fy = sy - y0;
      const auto at = [&](uint32_t xx, uint32_t yy) { return double(grey[size_t(yy) * image.width + xx]); };
      double v = at(x0, y0) * (1 - fx) * (1 - fy) + at(x1, y0) * fx * (1 - fy) + at(x0, y1) * (1 - fx) * fy +
                 at(x1, y1) * fx * fy;
      if (dark) v = 255 - v;
      uint8_t* out = &big.pixels[(size_t(y) * w + x) * 4];
      out[0] = out[1] = out[2] = static_cast<uint8_t>(v);
    }
  }
  // The service is static, so it is built on the first call and reused for every later image.
  static TesseractRecognitionService service;
  auto engine = service.engine_for_language("en");
  if (!engine) return {};
  auto lines = engine->recognize(RgbaView{big.width, big.height, size_t(big.width) * 4, big.pixels.data()});
  std::vector<WordBox> words;
  if (!lines) return words;
  for (const auto& line : *lines)
    for (const auto& word : line.words)
      words.push_back(WordBox{word.text, int(word.x / 2), int(word.y / 2), int(word.width / 2), int(word.height / 2)});
  return words;
}

// Counts distinct RGB values with alpha ignored; insertion stops at 100000, so the result is
// capped there.
size_t distinct_colours(const RgbaImage& image) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < image.pixels.size() && colours.size() < 100000; i += 4)
    colours.insert(uint32_t(image.pixels[i]) << 16 | uint32_t(image.pixels[i + 1]) << 8 | image.pixels[i + 2]);
  return colours.size();
}

void save_png(const RgbaImage& image, const std::string& path) {
  // Encoding or write failures are ignored, and nothing is written when encoding fails.
  if (auto png = encode_png(image)) write_text_file(path, *png);
}

// All paths live under dir_; mkdir errors are ignored. Settings go into the database before the
// app starts, so the app finds them at launch; open or write failures are ignored.
AppDriver::AppDriver(std::map<std::string, std::string> settings) {
  home_ = dir_.file("home");
  config_ = dir_.file("config");
  data_ = dir_.file("data");
  runtime_ = dir_.file("run");
  log_ = dir_.file("velmora.log");
  for (const auto& d : {home_, config_, data_, runtime_}) ::mkdir(d.c_str(), 0700);
  if (!settings.empty()) {
    auto db = open_database(data_ + "/db.sqlite");
    if (db) {
      for (const auto& [key, value] : settings) (void)set_setting(**db, key, value);
    }
  }
}

AppDriver::~AppDriver() { stop(); }

// In the child, the environment points at the private directories, and the session bus address is
// removed. stdout and stderr go to log_path when it opens; if exec fails, the child ends with 127.
// The parent returns the pid, or -1 if fork failed, which running() then treats as not running.
pid_t AppDriver::spawn(const std::string& log_path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    ::setenv("VELMORA_DATA_DIR", data_.c_str(), 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    FILE* log = std::fopen(log_path.c_str(), "w");
    if (log) {
      ::dup2(fileno(log), 1);
      ::dup2(fileno(log), 2);
    }
    ::execl(VELMORA_BINARY, VELMORA_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

void AppDriver::start() { pid_ = spawn(log_); }

// Starts a second instance with its own log and waits up to timeout for it to end. It returns the
// exit code only on a normal exit; after a signal or a timeout it returns nullopt, and on timeout
// the instance is killed and reaped first.
std::optional<int> AppDriver::start_again(std::chrono::milliseconds timeout, std::string* output) {
  const std::string log = dir_.file("velmora-again.log");
  const pid_t pid = spawn(log);
  std::optional<int> code;
  bool ended = false;
  wait_until(
      [&] {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        ended = true;
        if (WIFEXITED(status)) code = WEXITSTATUS(status);
        return true;
      },
      timeout);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  if (output) {
    std::ifstream in(log);
    *output = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return code;
}

// Polls without blocking; when the process has ended it stores the exit code (nullopt after a
// signal) and clears pid_, so later calls return false at once. A waitpid error counts as still
// running.
bool AppDriver::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    exit_code_ = WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    pid_ = -1;
    return false;
  }
  return true;
}

std::optional<int> AppDriver::wait_exit(std::chrono::milliseconds timeout) {
  wait_until([&] { return !running(); }, timeout);
  // nullopt here means still running after the timeout; exit_code_ can also be nullopt when the
  // process died by a signal.
  if (running()) return std::nullopt;
  return exit_code_;
}

// Kills and reaps the process without recording an exit code, so a later wait_exit returns
// whatever exit_code_ already held.
void AppDriver::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

std::string AppDriver::output() const {
  std::ifstream in(log_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<unsigned long> AppDriver::windows(const std::string& title, bool only_visible) {
  // Titles are compared here: xdotool's pattern matching of UTF-8 titles
  // depends on the locale.
  std::string cmd = "xdotool search " + std::string(only_visible ? "--onlyvisible " : "") + "--pid " +
                    std::to_string(pid_) + " --name . 2>/dev/null";
  std::vector<unsigned long> ids;
  std::istringstream lines(run_command(cmd).out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    std::string name = run_command("xdotool getwindowname " + line + " 2>/dev/null").out;
    while (!name.empty() && name.back() == '\n') name.pop_back();
    // The name comes with trailing newlines stripped and must equal title exactly; the search
    // pattern "." lists the pid's windows of any name.
    if (name == title) ids.push_back(std::stoul(line));
  }
  return ids;
}

std::optional<unsigned long> AppDriver::main_window(bool only_visible) {
  // Several windows carry the title "velmora" (the tray icon's, GTK's
  // group leader); the shell gives each of its windows its label as role.
  for (unsigned long id : windows("velmora", only_visible)) {
    const std::string role = run_command("xprop -id " + std::to_string(id) + " WM_WINDOW_ROLE 2>/dev/null").out;
    // The first window whose WM_WINDOW_ROLE output contains the quoted word main is taken as the
    // main window.
    if (role.find("\"main\"") != std::string::npos) return id;
  }
  return std::nullopt;
}

// Reads the KEY=value lines of xdotool's shell output; keys that are missing leave their fields at
// the defaults, and atoi turns text that is not a number into 0.
std::optional<WindowGeometry> AppDriver::geometry(unsigned long window) {
  auto out = run_command("xdotool getwindowgeometry --shell " + std::to_string(window) + " 2>/dev/null");
  if (out.status != 0) return std::nullopt;
  WindowGeometry g;
  std::istringstream lines(out.out);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value;
    if (key == "Y") g.y = value;
    if (key == "WIDTH") g.width = value;
    if (key == "HEIGHT") g.height = value;
  }
  return g;
}

bool AppDriver::wait_main_visible(bool visible, std::chrono::milliseconds timeout) {
  // With visible false this waits until no visible main window remains.
  return wait_until([&] { return main_window(true).has_value() == visible; }, timeout);
}

// The whole screen is captured, then cropped to area; word positions come back relative to the
// crop and are moved into screen coordinates. The first word that starts with prefix wins.
std::optional<WordBox> AppDriver::find_word(const std::string& prefix, const WindowGeometry& area) {
  const RgbaImage shot = crop(capture_screen(), area.x, area.y, area.width, area.height);
  for (WordBox w : read_words(shot)) {
    if (w.text.rfind(prefix, 0) == 0) {
      w.x += area.x;
      w.y += area.y;
      return w;
    }
  }
  return std::nullopt;
}

std::optional<std::string> AppDriver::query(const std::string& sql) {
  sqlite3* db = nullptr;
  const std::string path = data_ + "/db.sqlite";
  // Read-only, so queries never write to the app's database; the handle is closed even when
  // opening fails, because SQLite may still have allocated it.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  // Waits up to 2 s on locks held by the running app instead of failing at once.
  sqlite3_busy_timeout(db, 2000);
  std::optional<std::string> value;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    // Only the first column of the first row is returned; a NULL value becomes an empty string,
    // while no row or a prepare error gives nullopt.
    value = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

}  // namespace velmora::testing

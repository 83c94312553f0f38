// Runs the real velmora program on the test's X display (an Xvfb with
// openbox from scripts/with-display) with a private home, configuration and
// data folder, and drives it the way a user would: xdotool for keys, clicks
// and drags, xclip for the clipboard, our own X screen capture for what is
// on screen, Tesseract to find words there.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "intake/image_resize.h"
#include "support/temp_dir.h"

namespace velmora::testing {

// The output of a command run through /bin/sh, and its exit status.
struct CommandOutput {
  int status = -1;
  std::string out;
};
CommandOutput run_command(const std::string& command);

// Polls `done` until it holds or `timeout` passes; returns its last answer.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20));

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WordBox {
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;  // screen pixels
  int cx() const { return x + width / 2; }
  int cy() const { return y + height / 2; }
};

// The whole first monitor as our capture service reads it.
RgbaImage capture_screen();
RgbaImage crop(const RgbaImage& image, int x, int y, int width, int height);
// The English words on the image, boxes in the image's pixels. Dark images
// are inverted first (light text on a dark theme reads poorly otherwise).
std::vector<WordBox> read_words(const RgbaImage& image);
// Number of distinct colours (a blank window has one or two).
size_t distinct_colours(const RgbaImage& image);
void save_png(const RgbaImage& image, const std::string& path);

class AppDriver {
 public:
  // Prepares the folders; `settings` are stored in a new library first
  // (e.g. {"onboarded","1"}), so the program starts with them.
  explicit AppDriver(std::map<std::string, std::string> settings = {{"onboarded", "1"}});
  ~AppDriver();

  void start();
  // Starts the program once more on the same library, home and runtime
  // folder and waits for it to end: its exit code, or nullopt when it was
  // still running after the timeout (it is then killed) or ended by a
  // signal. `output` takes what it wrote.
  std::optional<int> start_again(std::chrono::milliseconds timeout, std::string* output = nullptr);
  // Ends the program (SIGKILL) if it still runs.
  void stop();
  // Waits for the program to end by itself; its exit code, or nullopt when
  // it was still running after the timeout or ended by a signal.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout);
  bool running();

  const std::string& data_dir() const { return data_; }
  const std::string& config_dir() const { return config_; }
  std::string output() const;  // standard output and error so far
  std::string root() const { return dir_.path(); }
  int pid() const { return pid_; }

  // X windows of the program by exact title; visible ones only when asked.
  std::vector<unsigned long> windows(const std::string& title, bool only_visible);
  std::optional<unsigned long> main_window(bool only_visible = true);
  std::optional<WindowGeometry> geometry(unsigned long window);
  bool wait_main_visible(bool visible, std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // The first screen word that starts with `prefix` inside the rectangle.
  std::optional<WordBox> find_word(const std::string& prefix, const WindowGeometry& area);

  // A value read from the library's database.
  std::optional<std::string> query(const std::string& sql);

 private:
  pid_t spawn(const std::string& log_path);

  TempDir dir_;
  std::string home_, config_, data_, runtime_, log_;
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

}  // namespace velmora::testing

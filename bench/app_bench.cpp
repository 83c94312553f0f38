// The desktop program as a user meets it, on the X display of DISPLAY (an
// Xvfb with openbox: scripts/with-display build/bench/app_bench):
//   - cold start to the main page painted (the window mapped and showing
//     more than a blank colour);
//   - region hotkey press to the overlay mapped;
//   - mouse release to the capture stored with its thumbnail (five drags of a
//     1920x1080 region), and to its OCR done, beside an anchor: the same
//     region cut from a picture already held and written as a PNG (what a
//     tool that froze the screen at the start of the selection does at the
//     release);
//   - resident memory of the program and its web processes after start and
//     after 1,000 cards were scrolled through.
// Prints figures; asserts nothing.
#include <X11/Xlib.h>
#undef Status
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_library.h"
#include "library/paths.h"
#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "library/file_store.h"
#include "platform/x11_screen.h"
#include "support/temp_dir.h"
#include "x11_app/app_driver.h"

using namespace velmora;
using namespace velmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool mapped(Display* display, unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

// VmRSS in KiB of a process.
long rss_kib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The program and every process below it (WebKit's web and network
// processes), with their resident memory.
std::vector<std::pair<std::string, long>> process_tree(int root) {
  std::vector<std::pair<int, int>> parents;  // pid, ppid
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      const int pid = std::atoi(e->d_name);
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), {});
      const auto close = text.rfind(')');
      if (close == std::string::npos) continue;
      int ppid = 0;
      char state = 0;
      std::sscanf(text.c_str() + close + 2, "%c %d", &state, &ppid);
      parents.push_back({pid, ppid});
    }
    closedir(proc);
  }
  std::vector<int> tree = {root};
  for (size_t i = 0; i < tree.size(); ++i)
    for (auto [pid, ppid] : parents)
      if (ppid == tree[i]) tree.push_back(pid);
  std::vector<std::pair<std::string, long>> out;
  for (int pid : tree) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    out.push_back({name + "[" + std::to_string(pid) + "]", rss_kib(pid)});
  }
  return out;
}

void print_memory(const char* when, int pid) {
  long total = 0;
  std::printf("  %s:", when);
  for (auto& [name, kib] : process_tree(pid)) {
    std::printf(" %s %.1f MiB;", name.c_str(), kib / 1024.0);
    total += kib;
  }
  std::printf(" total %.1f MiB\n", total / 1024.0);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "app_bench: needs an X display (run it through scripts/with-display)\n");
    return 1;
  }

  // ---- Cold start
  std::vector<double> starts;
  for (int run = 0; run < 3; ++run) {
    AppDriver app;
    const auto t0 = Clock::now();
    app.start();
    bool painted = wait_until(
        [&] {
          auto id = app.main_window();
          if (!id) return false;
          auto g = app.geometry(*id);
          return g && distinct_colours(crop(capture_screen(), g->x, g->y, g->width, g->height)) > 50;
        },
        std::chrono::seconds(60));
    if (painted) starts.push_back(ms_since(t0));
  }
  std::sort(starts.begin(), starts.end());
  std::printf("cold start to the main page painted: ");
  for (double s : starts) std::printf("%.0f ms ", s);
  std::printf("(median %.0f ms)\n", starts.empty() ? 0.0 : starts[starts.size() / 2]);

  // ---- Hotkey to overlay, release to stored and to OCR done
  {
    AppDriver app;
    app.start();
    app.wait_main_visible(true);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // pages loaded, hotkeys registered
    std::vector<unsigned long> overlays;
    wait_until([&] { return !(overlays = app.windows("velmora — 範囲選択", false)).empty(); });
    if (overlays.empty()) {
      std::fprintf(stderr, "app_bench: no overlay window\n");
      return 1;
    }
    double shown_ms = 0;
    for (int round = 0; round < 3; ++round) {
      const auto t0 = Clock::now();
      run_command("xdotool key ctrl+shift+2");
      while (!mapped(display, overlays.front()) && ms_since(t0) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const double ms = ms_since(t0);
      std::printf("region hotkey press to overlay shown: %.0f ms (includes starting xdotool)\n", ms);
      shown_ms = ms;
      if (round < 2) {
        run_command("xdotool key Escape");
        while (mapped(display, overlays.front())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
    }
    (void)shown_ms;
    // Mouse release to the capture stored, over a few drags (each capture
    // changes the library window behind the overlay, so each is new).
    std::vector<double> stored_times;
    double ocr_ms = -1;
    for (int round = 0; round < 5; ++round) {
      const std::string before = app.query("SELECT COUNT(*) FROM captures").value_or("0");
      if (round > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        run_command("xdotool key ctrl+shift+2");
        const auto t0 = Clock::now();
        while (!mapped(display, overlays.front()) && ms_since(t0) < 10000)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      run_command("xdotool mousemove 0 0 mousedown 1 mousemove 960 540 mousemove 1919 1079");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // The drag ends at 1919,1079: the overlay's rectangle reaches the
      // release point, 1919x1079 or 1920x1080 by the page's rounding.
      run_command("xdotool mouseup 1");
      const auto released = Clock::now();
      double stored_ms = -1;
      while (ms_since(released) < 120000 && (stored_ms < 0 || (round == 0 && ocr_ms < 0))) {
        if (stored_ms < 0 && app.query("SELECT COUNT(*) FROM captures").value_or(before) != before) {
          auto sha = app.query("SELECT sha256 FROM captures ORDER BY id DESC LIMIT 1");
          if (sha && !sha->empty() && file_exists(app.data_dir() + "/" + thumb_rel_path(*sha)))
            stored_ms = ms_since(released);
        }
        if (round == 0 && ocr_ms < 0 && app.query("SELECT ocr_state FROM captures ORDER BY id LIMIT 1") == "1")
          ocr_ms = ms_since(released);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      stored_times.push_back(stored_ms);
    }
    std::sort(stored_times.begin(), stored_times.end());
    const double stored_median = stored_times[stored_times.size() / 2];
    std::printf(
        "mouse release to capture stored with thumbnail (%s): ",
        app.query("SELECT width || 'x' || height FROM captures ORDER BY id DESC LIMIT 1").value_or("?").c_str());
    for (double t : stored_times) std::printf("%.0f ms ", t);
    std::printf("(median %.0f ms)\n", stored_median);
    std::printf("mouse release to OCR done (first capture): %.0f ms\n", ocr_ms);

    // The anchor: what a screenshot tool that froze the screen when the
    // selection began still does at the release, cut the region out of the
    // picture it holds and write it as a PNG (libpng's default compression).
    X11ScreenCapture screen;
    auto monitors = screen.monitors();
    auto whole = monitors ? screen.capture(monitors->front()) : Result<PixelImage>(fail("no monitor"));
    if (whole) {
      const RgbaImage held{whole->width, whole->height, std::move(whole->rgba)};
      TempDir dir;
      std::vector<double> writes;
      for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        const RgbaImage region = velmora::crop(held, 0u, 0u, std::min(1919u, held.width), std::min(1079u, held.height));
        auto png = encode_png(region);
        if (png) (void)write_file_replacing(dir.file("anchor-" + std::to_string(round) + ".png"), *png);
        writes.push_back(ms_since(t0));
      }
      std::sort(writes.begin(), writes.end());
      const double anchor = writes[writes.size() / 2];
      std::printf("anchor, the same region cut from a held picture and written as PNG: median %.0f ms\n", anchor);
      std::printf("release to stored / anchor: %.2fx\n", stored_median / anchor);
    }
  }

  // ---- Memory after start and after scrolling 1,000 cards
  {
    AppDriver app;
    bench::GenerateOptions options;
    options.captures = 1200;
    bench::generate_library(app.data_dir(), options);
    app.start();
    app.wait_main_visible(true);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    std::printf("resident memory (library of %d captures):\n", options.captures);
    print_memory("after start", app.pid());
    if (auto id = app.main_window()) {
      auto g = app.geometry(*id);
      if (g)
        run_command("xdotool mousemove " + std::to_string(g->x + g->width / 2) + " " +
                    std::to_string(g->y + g->height / 2));
    }
    // The grid asks for the next 100 as the end comes near; wheel steps
    // until 1,000 cards have gone by.
    for (int i = 0; i < 60; ++i) {
      run_command("xdotool click --repeat 30 --delay 5 5");
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    print_memory("after scrolling", app.pid());
  }
  XCloseDisplay(display);
  return 0;
}

// Mouse release to the new card painted, in the desktop program as a user
// meets it, on the X display of DISPLAY (an Xvfb with openbox:
// scripts/with-display build/bench/capture_bench). Each round the bench
// paints a screen of text behind the library window (dense lines of words
// on a colour, with a plain band of that colour at the right, as a side
// panel: text is what makes a lossless encode slow, a plain screen
// flatters it), opens the region overlay with the hotkey and drags over the
// whole 1920x1080 screen with xdotool; from the release it times
//   - the image file stored (its row and file there),
//   - the thumbnail file stored,
//   - the card painted with its picture: the library window on the screen
//     shows that round's colour (only the new card's picture has it, in its
//     plain band; the colour behind the window is covered by it).
// Beside them: the goal, and the same region written as a PNG from a
// picture already held (what a tool that froze the screen does at the
// release). Prints figures; asserts nothing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "platform/x11_screen.h"
#include "support/temp_dir.h"
#include "x11_app/app_driver.h"

using namespace velmora;
using namespace velmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kGoalMs = 250;
constexpr int kRounds = 7;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool mapped(Display* display, unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

// Colours no page of the program paints.
constexpr unsigned long kColours[] = {0x13e75b, 0xe7135b, 0x5b13e7, 0x8ae713, 0x13a2e7, 0xe7a213, 0x7f13e7, 0x13e7c4};

// The pixels of that exact colour in the rectangle of the screen.
size_t count_colour(Display* display, const WindowGeometry& g, unsigned long colour) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), g.x, g.y, static_cast<unsigned>(g.width),
                            static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
  if (!image) return 0;
  size_t n = 0;
  for (int y = 0; y < image->height; y += 2)
    for (int x = 0; x < image->width; x += 2)
      if ((XGetPixel(image, x, y) & 0xffffff) == colour) ++n;
  XDestroyImage(image);
  return n;
}

// Lines of words over the screen but its right fifth, different each round.
void draw_text_screen(Display* display, Window window, GC gc, int width, int height, int round) {
  static constexpr const char* kWords[] = {"invoice", "meeting", "project", "release", "budget", "customer",
                                           "server",  "deploy",  "error",   "report",  "update", "schedule",
                                           "design",  "review",  "total",   "2026",    "draft",  "approved"};
  const int text_right = width * 4 / 5;
  unsigned seed = 7u + static_cast<unsigned>(round) * 7919u;
  for (int y = 14; y < height; y += 16) {
    std::string line;
    while (static_cast<int>(line.size()) * 6 < text_right - 12) {
      seed = seed * 1103515245u + 12345u;
      line += kWords[(seed >> 16) % std::size(kWords)];
      line += ' ';
    }
    line.resize(static_cast<size_t>((text_right - 12) / 6));
    XDrawString(display, window, gc, 6, y, line.data(), static_cast<int>(line.size()));
  }
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void print_row(const char* what, const std::vector<double>& v) {
  std::printf("  %-32s", what);
  for (double t : v) std::printf(" %4.0f", t);
  std::printf("   p50 %4.0f ms\n", median(v));
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "capture_bench: needs an X display (run it through scripts/with-display)\n");
    return 1;
  }
  const int screen_number = DefaultScreen(display);
  const int screen_w = DisplayWidth(display, screen_number);
  const int screen_h = DisplayHeight(display, screen_number);

  // The plain colour behind everything: a window of the whole screen that
  // the window manager leaves alone, kept at the bottom.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = kColours[0];
  const Window backdrop = XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(screen_w),
                                        static_cast<unsigned>(screen_h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
  XMapWindow(display, backdrop);
  XLowerWindow(display, backdrop);
  XGCValues text_values{};
  text_values.foreground = BlackPixel(display, screen_number);
  const GC text_gc = XCreateGC(display, backdrop, GCForeground, &text_values);
  XSync(display, False);

  AppDriver app;
  app.start();
  app.wait_main_visible(true);
  std::this_thread::sleep_for(std::chrono::seconds(3));  // pages loaded, hotkeys registered
  std::vector<unsigned long> overlays;
  wait_until([&] { return !(overlays = app.windows("velmora — 範囲選択", false)).empty(); });
  const auto main_id = app.main_window();
  const auto main_geometry = main_id ? app.geometry(*main_id) : std::nullopt;
  if (overlays.empty() || !main_geometry) {
    std::fprintf(stderr, "capture_bench: no overlay or library window\n");
    return 1;
  }

  std::vector<double> to_file, to_thumb, to_card;
  for (int round = 0; round < kRounds; ++round) {
    const unsigned long colour = kColours[(round + 1) % std::size(kColours)];
    XSetWindowBackground(display, backdrop, colour);
    XClearWindow(display, backdrop);
    draw_text_screen(display, backdrop, text_gc, screen_w, screen_h, round);
    XLowerWindow(display, backdrop);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::string before = app.query("SELECT COUNT(*) FROM captures").value_or("0");

    run_command("xdotool key ctrl+shift+2");
    const auto asked = Clock::now();
    while (!mapped(display, overlays.front()) && ms_since(asked) < 10000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    run_command("xdotool mousemove 0 0 mousedown 1 mousemove 960 540 mousemove " + std::to_string(screen_w - 1) + " " +
                std::to_string(screen_h - 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    run_command("xdotool mouseup 1");
    const auto released = Clock::now();

    double file_ms = -1, thumb_ms = -1, card_ms = -1;
    std::string sha;
    // The card may be painted before the image is stored (it is shown from the
    // thumbnail of the cut pixels): the round lasts until all three are seen, so
    // that the next one starts from a stored capture.
    while (ms_since(released) < 20000 && (card_ms < 0 || thumb_ms < 0)) {
      if (file_ms < 0 && app.query("SELECT COUNT(*) FROM captures").value_or(before) != before) {
        auto row = app.query("SELECT sha256 || ' ' || rel_path FROM captures ORDER BY id DESC LIMIT 1");
        const auto space = row ? row->find(' ') : std::string::npos;
        if (space != std::string::npos && file_exists(app.data_dir() + "/" + row->substr(space + 1))) {
          file_ms = ms_since(released);
          sha = row->substr(0, space);
        }
      }
      if (file_ms >= 0 && thumb_ms < 0 && file_exists(app.data_dir() + "/" + thumb_rel_path(sha)))
        thumb_ms = ms_since(released);
      if (card_ms < 0 && count_colour(display, *main_geometry, colour) > 400) card_ms = ms_since(released);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The first round pays for first uses (the grid's first refresh, the
    // encoder's tables): left out of the figures.
    if (round == 0) continue;
    to_file.push_back(file_ms);
    to_thumb.push_back(thumb_ms);
    to_card.push_back(card_ms);
  }

  double load[1] = {-1};
  (void)getloadavg(load, 1);
  std::printf("mouse release to ... (%dx%d region of text, %d rounds after one warm-up, load %.1f; ms):\n", screen_w,
              screen_h, kRounds - 1, load[0]);
  print_row("image file stored", to_file);
  print_row("thumbnail file stored", to_thumb);
  print_row("card painted with its picture", to_card);
  std::printf("  goal: card painted within %.0f ms; p50 / goal %.2fx\n", kGoalMs, median(to_card) / kGoalMs);

  // The anchor: a tool that froze the screen when the selection began cuts
  // the region out of the picture it holds and writes it as a PNG.
  // Over the same kind of screen: the text again where the overlays were.
  XClearWindow(display, backdrop);
  draw_text_screen(display, backdrop, text_gc, screen_w, screen_h, kRounds);
  XSync(display, False);
  X11ScreenCapture screen;
  auto monitors = screen.monitors();
  auto whole = monitors ? screen.capture(monitors->front()) : Result<PixelImage>(fail("no monitor"));
  if (whole) {
    const RgbaImage held{whole->width, whole->height, std::move(whole->rgba)};
    TempDir dir;
    std::vector<double> writes;
    for (int round = 0; round < 5; ++round) {
      const auto t0 = Clock::now();
      const RgbaImage region = velmora::crop(held, 0u, 0u, held.width, held.height);
      auto png = encode_png(region);
      if (png) (void)write_file_replacing(dir.file("anchor-" + std::to_string(round) + ".png"), *png);
      writes.push_back(ms_since(t0));
    }
    std::printf("  anchor, the region cut from a held picture and written as PNG: p50 %.0f ms; card / anchor %.2fx\n",
                median(writes), median(to_card) / median(writes));
  }
  app.stop();
  XFreeGC(display, text_gc);
  XDestroyWindow(display, backdrop);
  XCloseDisplay(display);
  return 0;
}

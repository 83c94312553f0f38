// Start-up and memory of the desktop program against the floor of its stack
// (bench/anchor_window.c: one GTK 3 window, one WebKitGTK 4.1 view, one small
// page on a custom scheme, with velmora's rendering choices), on the X
// display of DISPLAY:
//   scripts/with-display build/bench/startup_bench [options]
//
// Rounds interleave the cases, so that a slow spell of the machine falls on
// all of them alike:
//   anchor                               exec -> its block and picture painted
//   velmora at 0 captures                exec -> the empty-library message painted
//   velmora at 1,000 captures            exec -> the first card painted with its picture
//   velmora at 100,000 captures          the same, on a library in time order
//   velmora at 100,000 imported captures the same, on the imported shape (times
//                                        unrelated to ids)
// and it prints the median, min and max of each case, with velmora/anchor,
// the medians of each stage on the way (window mapped, any content, the
// first card's frame and text, its picture), and the resident memory (RSS
// and PSS of the program and every process below it: WebKitWebProcess,
// WebKitNetworkProcess, ...) read from /proc/PID/smaps_rollup after start,
// for every case beside the anchor's; unless --scroll-runs 0, also after
// scrolling a library of more than 1,000 live captures to its end.
//
// The anchor's picture is velmora's first card's at 1,000 captures, in a box
// of a card's size, so it fetches and decodes what velmora's first paint
// must. Each case keeps one home (cache, data, config) from its warm-up
// start to its last: the shader cache and WebKit's folders are there at
// each start, as they are for a user, for the anchor and velmora alike.
//
// "Painted" is seen from outside only: the screen is read with XShm (what a
// user would see, whoever drew it) in the rectangle of the window that the
// started process owns (_NET_WM_PID, its title, and for velmora the role
// "main"), until it shows what the page is known to show; see the detectors
// below: a card counts once the thumbnail file's own pixels are in its
// picture box. No hook in the programs. The time is taken when the first
// capture that shows it returns, so it is late by at most one poll period
// (printed).
//
// PSS shares a library's pages among every process on the machine that
// maps it, other programs' WebKit processes too: compare it only within
// one run. RSS does not depend on what else runs.
//
// Options:
//   --rounds N          counted rounds (10)         --warmup N   rounds not counted (1)
//   --settle-ms MS      wait after paint before reading memory (3000)
//   --scroll-runs N     runs of the scrolling figure (2)
//   --timeout-s S       give up on one start after S seconds (90)
//   --libraries DIR     generate the libraries into DIR and keep them there
//                       (reused when present); default: a temporary folder,
//                       removed at the end
//   --source-100000 DIR, --source-imported DIR
//                       copy the 100,000-capture libraries (time order,
//                       imported shape) from these libraries of make_library
//                       instead of generating them; the sources are only read
//   --no-imported       leave out the imported shape
//   --no-large          leave out both libraries of 100,000 captures (a quick
//                       look at the small ones)
//   --compare PATH      another build of velmora, started on every library
//                       too, in the same rounds (a change's before and after,
//                       under the same load)
//   --shots DIR         save, for each case's first counted round, the window
//                       at the detected moment (-painted.png), the capture just
//                       before it (-before.png), the first one with content
//                       (-content.png) and the first with the card but not yet
//                       its picture (-card.png); and the grid scrolled to its end
//   --velmora PATH      default: $VELMORA, else <build>/src/velmora
//   --anchor PATH       default: beside this program
//   --make-library PATH default: beside this program
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef Status
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/settings.h"

extern char** environ;

using namespace velmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---------------------------------------------------------------------------
// The screen

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// One capture of the window under test as it shows on the screen: its
// rectangle of the root window, in BGRX words as the X server keeps them.
struct Frame {
  Rect window;
  std::vector<uint32_t> pixels;
  // Window coordinates; REQUIRES: inside the window.
  uint32_t at(int x, int y) const { return pixels[size_t(y) * window.width + x] & 0xffffffu; }
};

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// Reads rectangles of the root window: what is on the screen, whoever drew
// it. Only the window's rectangle is read, so each poll costs the X server
// (which also serves the program's own drawing) as little as it can.
class ScreenReader {
 public:
  explicit ScreenReader(Display* display) : display_(display) {
    const int s = DefaultScreen(display);
    root_ = RootWindow(display, s);
    width_ = DisplayWidth(display, s);
    height_ = DisplayHeight(display, s);
    shm_available_ = XShmQueryExtension(display);
  }
  ~ScreenReader() { release(); }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  bool uses_shm() const { return shm_available_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // REQUIRES: `r` lies on the screen.
  bool capture(const Rect& r, Frame& frame) {
    frame.window = r;
    frame.pixels.resize(size_t(r.width) * r.height);
    if (shm_available_ && prepare(r.width, r.height)) {
      if (!XShmGetImage(display_, root_, image_, r.x, r.y, AllPlanes)) return false;
      for (int y = 0; y < r.height; ++y)
        std::memcpy(&frame.pixels[size_t(y) * r.width], image_->data + size_t(y) * image_->bytes_per_line,
                    size_t(r.width) * 4);
      return true;
    }
    XImage* image = XGetImage(display_, root_, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
    if (!image) return false;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) frame.pixels[size_t(y) * r.width + x] = uint32_t(XGetPixel(image, x, y));
    XDestroyImage(image);
    return true;
  }

 private:
  // A shared-memory image of the rectangle's size, made again only when
  // the window's size changes.
  bool prepare(int w, int h) {
    if (image_ && image_->width == w && image_->height == h) return true;
    release();
    const int s = DefaultScreen(display_);
    image_ =
        XShmCreateImage(display_, DefaultVisual(display_, s), DefaultDepth(display_, s), ZPixmap, nullptr, &shm_, w, h);
    if (!image_ || image_->bits_per_pixel != 32) {
      if (image_) XDestroyImage(image_);
      image_ = nullptr;
      shm_available_ = false;
      return false;
    }
    shm_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * h, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    XSync(display_, False);
    // Marked for removal at once: it goes when both sides let go, even if
    // this program is killed.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    return true;
  }
  void release() {
    if (!image_) return;
    XShmDetach(display_, &shm_);
    XSync(display_, False);
    XDestroyImage(image_);  // an XShm image frees its header only, not the segment
    shmdt(shm_.shmaddr);
    image_ = nullptr;
  }

  Display* display_;
  Window root_;
  int width_ = 0, height_ = 0;
  bool shm_available_ = false;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

std::optional<std::string> text_property(Display* display, Window w, const char* name, const char* type) {
  Atom property = XInternAtom(display, name, False);
  Atom wanted = XInternAtom(display, type, False);
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, w, property, 0, 1024, False, wanted, &actual, &format, &count, &after, &data) !=
          Success ||
      !data) {
    return std::nullopt;
  }
  std::string value(reinterpret_cast<char*>(data), count);
  XFree(data);
  if (actual != wanted) return std::nullopt;
  return value;
}

std::optional<long> pid_property(Display* display, Window w) {
  Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, w, property, 0, 1, False, XA_CARDINAL, &actual, &format, &count, &after, &data) !=
          Success ||
      !data) {
    return std::nullopt;
  }
  std::optional<long> pid;
  if (count == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
  XFree(data);
  return pid;
}

// What tells the window under test from the program's other ones: the
// owning process, the title and, for velmora, the role its shell gives the
// main window (its hidden overlay and group leader windows carry the
// title too).
struct WindowMatch {
  long pid = 0;
  std::string title;
  std::string role;  // empty: any
};

bool matches(Display* display, Window w, const WindowMatch& want) {
  auto pid = pid_property(display, w);
  if (!pid || *pid != want.pid) return false;
  auto title = text_property(display, w, "_NET_WM_NAME", "UTF8_STRING");
  if (!title) title = text_property(display, w, "WM_NAME", "STRING");
  if (!title || *title != want.title) return false;
  if (want.role.empty()) return true;
  return text_property(display, w, "WM_WINDOW_ROLE", "STRING") == want.role;
}

// Walks the whole tree (with or without a window manager, whose frames put
// clients one level down).
std::optional<Window> find_window(Display* display, Window parent, const WindowMatch& want, int depth = 0) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i)
    if (matches(display, children[i], want)) found = children[i];
  for (unsigned int i = 0; i < count && !found && depth < 3; ++i)
    found = find_window(display, children[i], want, depth + 1);
  if (children) XFree(children);
  return found;
}

// The window's rectangle on the screen while it is viewable.
std::optional<Rect> viewable_rect(Display* display, Window w, int screen_width, int screen_height) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, w, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return std::nullopt;
  Rect r{x, y, attributes.width, attributes.height};
  // Only the part on the screen can be seen.
  const int x1 = std::min(r.x + r.width, screen_width), y1 = std::min(r.y + r.height, screen_height);
  r.x = std::max(r.x, 0);
  r.y = std::max(r.y, 0);
  r.width = x1 - r.x;
  r.height = y1 - r.y;
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  return r;
}

// ---------------------------------------------------------------------------
// Detectors: each says how far the page's known content is on the screen.

// How far a start has come, as the screen shows it; each stage includes the
// ones before it.
enum Stage : int {
  kNothing = 0,
  kContent = 1,  // the window shows more than its background
  kCard = 2,     // the first card's frame and text (the anchor: its block)
  kPainted = 3,  // the figure: the first card with its picture (the anchor:
                 // block and picture), or the empty library's message
};

// The page's background is read where only it can be: the grid's left
// padding at the bottom of the window (14 px wide; no control or card
// reaches there). Reading it, instead of knowing the theme's colour, keeps
// the detectors right in either theme and before the page has painted
// (then the window is one colour and nothing stands out from it).
uint32_t page_background(const Frame& f) { return f.at(4, f.window.height - 4); }

int channel_distance(uint32_t a, uint32_t b) {
  return (std::abs(int((a >> 16) & 0xff) - int((b >> 16) & 0xff)) +
          std::abs(int((a >> 8) & 0xff) - int((b >> 8) & 0xff)) + std::abs(int(a & 0xff) - int(b & 0xff))) /
         3;
}

// A card's picture as the page shows it: the image scaled to cover its
// box and pinned to the top left (object-fit: cover; object-position: left
// top), the overflow cut off. The box is cut into cells of 12 x 12 screen
// pixels (the rounded corners and the border left out); each cell's mean
// colour on the screen is compared with the mean of the picture's pixels
// that the cell covers. Resampling moves a cell's mean by a few levels
// (measured on velmora's first card: 3 on average, 12 at worst; the same
// picture one row off: 6 and 18); the empty box (the card's backing
// colour), the neighbouring cards' thumbnails and a picture not yet in
// place miss by 60 and more on average.
struct PictureMatch {
  double mean = 1e9;  // mean over the cells of their colour distance
  double worst = 1e9;
};

PictureMatch match_picture(const Frame& f, const Rect& box, const RgbaImage& picture) {
  PictureMatch m;
  if (picture.width == 0 || picture.height == 0 || box.width < 60 || box.height < 60) return m;
  if (box.x < 0 || box.y < 0 || box.x + box.width > f.window.width || box.y + box.height > f.window.height) return m;
  const double s = std::max(double(box.width) / picture.width, double(box.height) / picture.height);
  constexpr int kCell = 12, kInset = 12;
  double sum = 0, worst = 0;
  int cells = 0;
  for (int cy = kInset; cy + kCell <= box.height - 4; cy += kCell) {
    for (int cx = kInset; cx + kCell <= box.width - kInset; cx += kCell) {
      long sr = 0, sg = 0, sb = 0;
      for (int y = cy; y < cy + kCell; ++y)
        for (int x = cx; x < cx + kCell; ++x) {
          const uint32_t p = f.at(box.x + x, box.y + y);
          sr += (p >> 16) & 0xff;
          sg += (p >> 8) & 0xff;
          sb += p & 0xff;
        }
      const int u0 = int(cx / s), u1 = std::min<int>(picture.width, int(std::ceil((cx + kCell) / s)));
      const int v0 = int(cy / s), v1 = std::min<int>(picture.height, int(std::ceil((cy + kCell) / s)));
      if (u1 <= u0 || v1 <= v0) return m;
      long pr = 0, pg = 0, pb = 0;
      for (int v = v0; v < v1; ++v)
        for (int u = u0; u < u1; ++u) {
          const uint8_t* q = &picture.pixels[(size_t(v) * picture.width + u) * 4];
          pr += q[0];
          pg += q[1];
          pb += q[2];
        }
      const double n = kCell * kCell, k = double(u1 - u0) * (v1 - v0);
      const double d = (std::abs(sr / n - pr / k) + std::abs(sg / n - pg / k) + std::abs(sb / n - pb / k)) / 3;
      sum += d;
      worst = std::max(worst, d);
      ++cells;
    }
  }
  if (cells == 0) return m;
  m.mean = sum / cells;
  m.worst = worst;
  return m;
}

bool picture_shown(const Frame& f, const Rect& box, const RgbaImage& picture) {
  const PictureMatch m = match_picture(f, box, picture);
  return m.mean <= 8.0 && m.worst <= 40.0;
}

// The anchor's block and picture, as bench/anchor_window.c paints them.
constexpr uint32_t kAnchorColour = 0xff00ff;  // BGRX word of #ff00ff
constexpr int kAnchorBlockPixels = 400 * 300;
constexpr Rect kAnchorPicture{20, 320, 264, 150};

// All of the block is there: a view that has painted only some tiles of it,
// or only the window's own background, does not count.
bool anchor_block_painted(const Frame& f) {
  long n = 0;
  for (int y = 0; y < std::min(f.window.height, 320); ++y)
    for (int x = 0; x < std::min(f.window.width, 420); ++x) n += f.at(x, y) == kAnchorColour;
  return n >= kAnchorBlockPixels * 98 / 100;
}

// Where the first card is, found from its frame: in the first grid cell, a
// block at least 140 rows tall in which every row of the band x = 30..229
// differs from the page background (the card's picture area alone is 150 px
// tall, its backing or thumbnail never the page colour; its text area is
// the card colour), while the grid's padding left of it is background (so a
// full-width bar or an overlay layer is not taken for it). No control of the
// page is that tall. Its left and right edges are read on a row of the
// text area's top padding, which is the card's colour only.
std::optional<Rect> first_card(const Frame& f) {
  if (f.window.width < 300 || f.window.height < 300) return std::nullopt;
  const uint32_t bg = page_background(f);
  int run = 0;
  for (int y = 0; y <= f.window.height; ++y) {
    bool card_row = false;
    if (y < f.window.height) {
      int differing = 0;
      for (int x = 30; x < 230; ++x) differing += f.at(x, y) != bg;
      bool padding_clear = true;
      for (int x = 2; x < 10 && padding_clear; ++x) padding_clear = f.at(x, y) == bg;
      card_row = padding_clear && differing >= 196;
    }
    if (card_row) {
      ++run;
      continue;
    }
    if (run >= 140 && run <= 420) {
      const int top = y - run, probe = top + 153;
      int left = 10;
      while (left < 30 && f.at(left, probe) == bg) ++left;
      int right = left, clear = 0;
      for (int x = left; x < f.window.width && clear < 6; ++x) {
        if (f.at(x, probe) == bg) {
          ++clear;
        } else {
          clear = 0;
          right = x;
        }
      }
      return Rect{left, top, right - left + 1, run};
    }
    run = 0;
  }
  return std::nullopt;
}

// The card's title is on the screen: in its text area (below the 150 px
// picture and the 8 px padding), enough pixels differ from the card's own
// colour to be a line of text rather than an empty box.
bool card_text_shown(const Frame& f, const Rect& card) {
  const int top = card.y + 1 + 150 + 8;
  if (top + 18 > f.window.height || card.width < 60) return false;
  const uint32_t panel = f.at(card.x + 4, card.y + 153);
  int ink = 0;
  for (int y = top; y < top + 18; ++y)
    for (int x = card.x + 10; x < card.x + std::min(card.width - 10, 130); ++x)
      ink += channel_distance(f.at(x, y), panel) > 40;
  return ink >= 25;
}

// The box the card's picture fills: inside the card's 1 px border, the full
// width, 150 px tall.
Rect card_picture_box(const Rect& card) { return Rect{card.x + 1, card.y + 1, card.width - 2, 150}; }

// The empty-library message: the lowest piece of content above the notice
// area (the bottom 100 rows, where a notice may show) is a block 40 to 160
// rows tall, set apart by at least 30 background rows, 150 to 800 px wide
// and centred in the window -- the message's picture and its line of text.
// Before the listing answers, the lowest content is the date row, which
// spans the window's width; the controls above it are left-aligned.
bool empty_message_painted(const Frame& f) {
  if (f.window.width < 300 || f.window.height < 300) return false;
  const uint32_t bg = page_background(f);
  const int w = f.window.width;
  int bottom = -1, top = -1, left = w, right = -1, gap = 0;
  for (int y = f.window.height - 100; y >= 0; --y) {
    int row_left = -1, row_right = -1;
    for (int x = 4; x < w - 4; ++x) {
      if (f.at(x, y) != bg) {
        if (row_left < 0) row_left = x;
        row_right = x;
      }
    }
    if (row_left < 0) {
      if (bottom >= 0 && ++gap >= 30) break;
      continue;
    }
    if (bottom < 0) bottom = y;
    top = y;
    gap = 0;
    left = std::min(left, row_left);
    right = std::max(right, row_right);
  }
  if (bottom < 0 || gap < 30) return false;
  const int height = bottom - top + 1, width = right - left + 1;
  const int centre_offset = std::abs((left + right + 1) - w);  // twice the offset
  return height >= 40 && height <= 160 && width >= 150 && width <= 800 && centre_offset <= 24 && !first_card(f);
}

// Any content at all: at least 2 % of the window differs from its
// background. Before the page paints, the window is one colour (GTK's
// background, or the page's alone).
bool shows_content(const Frame& f) {
  if (f.window.width < 10 || f.window.height < 10) return false;
  const uint32_t bg = page_background(f);
  size_t differing = 0;
  for (uint32_t p : f.pixels) differing += (p & 0xffffffu) != bg;
  return differing * 50 >= f.pixels.size();
}

// The stage a frame shows, for each kind of page.
Stage anchor_stage(const Frame& f, const RgbaImage* picture) {
  if (anchor_block_painted(f)) {
    if (!picture || picture_shown(f, kAnchorPicture, *picture)) return kPainted;
    return kCard;
  }
  return shows_content(f) ? kContent : kNothing;
}

Stage first_card_stage(const Frame& f, const RgbaImage& picture) {
  if (auto card = first_card(f); card && card_text_shown(f, *card))
    return picture_shown(f, card_picture_box(*card), picture) ? kPainted : kCard;
  return shows_content(f) ? kContent : kNothing;
}

Stage empty_library_stage(const Frame& f) {
  if (empty_message_painted(f)) return kPainted;
  return shows_content(f) ? kContent : kNothing;
}

// ---------------------------------------------------------------------------
// Processes

struct Memory {
  long rss_kib = 0, pss_kib = 0;
  std::map<std::string, std::pair<long, long>> by_name;  // comm -> rss, pss
};

// The whole of a file under /proc, or nothing when it cannot be read: a
// process of the machine may end between the listing and the read (the
// stream reader throws on that read error).
std::string read_proc_file(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

std::vector<int> process_tree(int root) {
  std::vector<std::pair<int, int>> parents;  // pid, ppid
  for (const auto& entry : fs::directory_iterator("/proc", fs::directory_options::skip_permission_denied)) {
    const int pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    const std::string text = read_proc_file(entry.path() / "stat");
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(text.c_str() + close + 2, "%c %d", &state, &ppid) == 2) parents.push_back({pid, ppid});
  }
  std::vector<int> tree = {root};
  for (size_t i = 0; i < tree.size(); ++i)
    for (auto [pid, ppid] : parents)
      if (ppid == tree[i]) tree.push_back(pid);
  return tree;
}

std::string comm_of(int pid) {
  std::string name = read_proc_file("/proc/" + std::to_string(pid) + "/comm");
  if (const size_t end = name.find('\n'); end != std::string::npos) name.resize(end);
  return name;
}

// RSS counts shared pages (the WebKit and GTK libraries) once per process;
// PSS splits them between the processes that map them. Both are summed
// over the program and every process below it.
Memory measure_memory(int root) {
  Memory m;
  for (int pid : process_tree(root)) {
    std::istringstream in(read_proc_file("/proc/" + std::to_string(pid) + "/smaps_rollup"));
    long rss = 0, pss = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("Rss:", 0) == 0) rss = std::atol(line.c_str() + 4);
      if (line.rfind("Pss:", 0) == 0) pss = std::atol(line.c_str() + 4);
    }
    m.rss_kib += rss;
    m.pss_kib += pss;
    auto& slot = m.by_name[comm_of(pid)];
    slot.first += rss;
    slot.second += pss;
  }
  return m;
}

// A private home for one case, kept from its first run (the warm-up) to
// its last, as a user's is between starts: the shader cache Mesa keeps in
// the cache folder and WebKit's own folders are there again at each start,
// for the anchor and velmora alike. Nothing of the user's is read or
// written. Only the runtime folder is new for each run, as it is for each
// login (a killed run's single-instance socket would stay in it).
struct CaseHome {
  fs::path root;
  CaseHome() {
    char pattern[] = "/tmp/startup-bench-home-XXXXXX";
    if (!::mkdtemp(pattern)) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    root = pattern;
    for (const char* d : {"home", "config", "cache", "data", "state"}) fs::create_directory(root / d);
  }
  ~CaseHome() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void fresh_runtime() const {
    std::error_code ignored;
    fs::remove_all(root / "runtime", ignored);
    fs::create_directory(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  }
  CaseHome(const CaseHome&) = delete;
  CaseHome& operator=(const CaseHome&) = delete;
};

std::vector<std::string> environment_for(const CaseHome& home, const std::string& data_dir) {
  static const std::vector<std::string> replaced = {
      "HOME=",           "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",   "XDG_DATA_HOME=",
      "XDG_STATE_HOME=", "XDG_RUNTIME_DIR=", "VELMORA_DATA_DIR=", "DBUS_SESSION_BUS_ADDRESS=",
      "NO_AT_BRIDGE="};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    if (std::none_of(replaced.begin(), replaced.end(), [&](const std::string& p) { return entry.rfind(p, 0) == 0; }))
      env.push_back(entry);
  }
  env.push_back("HOME=" + (home.root / "home").string());
  env.push_back("XDG_CONFIG_HOME=" + (home.root / "config").string());
  env.push_back("XDG_CACHE_HOME=" + (home.root / "cache").string());
  env.push_back("XDG_DATA_HOME=" + (home.root / "data").string());
  env.push_back("XDG_STATE_HOME=" + (home.root / "state").string());
  env.push_back("XDG_RUNTIME_DIR=" + (home.root / "runtime").string());
  // Like the tests: no session bus (the caller's would let the programs
  // start services in the user's session) and so no accessibility bridge,
  // which would wait for one.
  env.push_back("NO_AT_BRIDGE=1");
  if (!data_dir.empty()) env.push_back("VELMORA_DATA_DIR=" + data_dir);
  return env;
}

// The started program in a process group of its own, output to a log in
// its home.
int spawn(const std::string& program, const std::vector<std::string>& arguments, const std::vector<std::string>& env,
          const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", program.c_str(), std::strerror(rc));
    std::exit(1);
  }
  return pid;
}

// Ends the program and everything below it, and reaps them: this program
// is their subreaper, so helpers that outlive their parent come back here
// instead of lingering into the next round.
void end_process_tree(int pid) {
  const std::vector<int> tree = process_tree(pid);
  ::kill(-pid, SIGKILL);
  for (int p : tree) ::kill(p, SIGKILL);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    const pid_t r = ::waitpid(-1, nullptr, WNOHANG);
    if (r < 0 && errno == ECHILD) return;
    if (r == 0) {
      // Anything left is an orphan the kill missed (a new process group).
      for (int p : process_tree(::getpid()))
        if (p != ::getpid()) ::kill(p, SIGKILL);
      sleep_ms(5);
    }
  }
}

bool exited(int pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

std::string tail_of(const std::string& path, size_t bytes = 1500) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

void save_png(const Frame& f, const fs::path& path) {
  RgbaImage image{uint32_t(f.window.width), uint32_t(f.window.height), {}};
  image.pixels.resize(f.pixels.size() * 4);
  for (size_t i = 0; i < f.pixels.size(); ++i) {
    const uint32_t p = f.pixels[i];
    image.pixels[i * 4 + 0] = uint8_t(p >> 16);
    image.pixels[i * 4 + 1] = uint8_t(p >> 8);
    image.pixels[i * 4 + 2] = uint8_t(p);
    image.pixels[i * 4 + 3] = 255;
  }
  if (auto png = encode_png(image)) {
    std::ofstream out(path, std::ios::binary);
    out.write(png->data(), std::streamsize(png->size()));
  }
}

int run_quiet(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---------------------------------------------------------------------------
// Cases and runs

struct Options {
  int rounds = 10, warmup = 1, settle_ms = 3000, scroll_runs = 2, timeout_s = 90;
  bool imported = true, large = true;
  std::string libraries, shots, velmora, anchor, make_library, source_time, source_imported, compare;
};

// Times of one run from exec, in ms; 0 where the stage was not seen.
struct Times {
  double mapped = 0, content = 0, card = 0, painted = 0;
};

struct Case {
  std::string name;
  std::string label;
  std::string program;
  std::vector<std::string> arguments;
  std::string data_dir;  // empty: the anchor
  WindowMatch window;
  std::function<Stage(const Frame&)> stage;
  bool has_card_stage = true;  // the empty library has no card
  std::unique_ptr<CaseHome> home = std::make_unique<CaseHome>();
  std::vector<Times> times;
  std::vector<Memory> memories;
  int failures = 0;
};

struct Run {
  bool ok = false;
  Times times;
  Memory memory;
};

std::vector<double> poll_periods;

// One start of one program: exec, poll the screen until painted, then wait,
// read memory and hand the program to `after_paint`; the program is ended
// before returning.
Run run_once(Display* display, ScreenReader& screen, const Case& c, const Options& opt, bool save_shots,
             const std::function<void(int pid, const Frame&)>& after_paint = {}) {
  Run result;
  const CaseHome& home = *c.home;
  home.fresh_runtime();
  const std::string log = (home.root / "output.log").string();
  const auto env = environment_for(home, c.data_dir);
  WindowMatch want = c.window;
  const fs::path shots(opt.shots);

  const auto t0 = Clock::now();
  const int pid = spawn(c.program, c.arguments, env, log);
  want.pid = pid;
  const auto deadline = t0 + std::chrono::seconds(opt.timeout_s);
  std::optional<Window> window;
  Frame frame, previous;
  auto last_capture = Clock::time_point{};
  bool timed_out = true;
  Stage reached = kNothing;
  while (Clock::now() < deadline) {
    if (exited(pid)) {
      std::fprintf(stderr, "startup_bench: %s ended by itself; its output:\n%s\n", c.name.c_str(),
                   tail_of(log).c_str());
      timed_out = false;
      break;
    }
    if (!window) window = find_window(display, DefaultRootWindow(display), want);
    std::optional<Rect> rect;
    if (window) rect = viewable_rect(display, *window, screen.width(), screen.height());
    if (!rect) {
      sleep_ms(5);
      continue;
    }
    if (result.times.mapped == 0) result.times.mapped = ms_between(t0, Clock::now());
    if (save_shots) std::swap(previous, frame);
    if (!screen.capture(*rect, frame)) {
      sleep_ms(5);
      continue;
    }
    const auto captured = Clock::now();
    if (last_capture != Clock::time_point{}) poll_periods.push_back(ms_between(last_capture, captured));
    last_capture = captured;
    const Stage now = c.stage(frame);
    const double at = ms_between(t0, captured);
    // A later stage seen first counts for the earlier ones too.
    if (now >= kContent && result.times.content == 0) {
      result.times.content = at;
      if (save_shots) save_png(frame, shots / (c.name + "-content.png"));
    }
    if (now >= kCard && result.times.card == 0) {
      result.times.card = at;
      if (save_shots && now == kCard) save_png(frame, shots / (c.name + "-card.png"));
    }
    if (now == kPainted) {
      result.ok = true;
      result.times.painted = at;
      break;
    }
    reached = std::max(reached, now);
    // Leaves the X server time for the programs' own drawing.
    sleep_ms(5);
  }
  if (!result.ok && timed_out) {
    std::fprintf(stderr, "startup_bench: %s not painted within %d s (reached stage %d)\n", c.name.c_str(),
                 opt.timeout_s, int(reached));
    if (!opt.shots.empty() && !frame.pixels.empty()) save_png(frame, shots / (c.name + "-timeout.png"));
  }
  if (result.ok && save_shots) {
    save_png(frame, shots / (c.name + "-painted.png"));
    if (!previous.pixels.empty()) save_png(previous, shots / (c.name + "-before.png"));
  }
  if (result.ok) {
    sleep_ms(opt.settle_ms);
    result.memory = measure_memory(pid);
    if (after_paint) after_paint(pid, frame);
  }
  end_process_tree(pid);
  return result;
}

// ---- figures

struct Summary {
  double median = 0, min = 0, max = 0;
};

Summary summarise(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {median, v.front(), v.back()};
}

std::vector<double> mib(const std::vector<Memory>& ms, bool pss) {
  std::vector<double> out;
  for (const auto& m : ms) out.push_back((pss ? m.pss_kib : m.rss_kib) / 1024.0);
  return out;
}

void print_memory_row(const char* label, const std::vector<Memory>& ms, const std::vector<Memory>* anchor) {
  const Summary rss = summarise(mib(ms, false)), pss = summarise(mib(ms, true));
  std::printf("  %-34s RSS %6.1f (%6.1f..%6.1f)   PSS %6.1f (%6.1f..%6.1f)", label, rss.median, rss.min, rss.max,
              pss.median, pss.min, pss.max);
  if (anchor && !anchor->empty()) {
    const Summary arss = summarise(mib(*anchor, false)), apss = summarise(mib(*anchor, true));
    std::printf("   x%.2f RSS  x%.2f PSS", rss.median / arss.median, pss.median / apss.median);
  }
  std::printf("   [%zu runs]\n", ms.size());
  // Which process holds what, as medians by process name.
  std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> by_name;
  for (const auto& m : ms)
    for (const auto& [name, kib] : m.by_name) {
      by_name[name].first.push_back(kib.first / 1024.0);
      by_name[name].second.push_back(kib.second / 1024.0);
    }
  std::printf("  %-34s", "");
  for (auto& [name, values] : by_name)
    std::printf(" %s %.1f/%.1f;", name.c_str(), summarise(values.first).median, summarise(values.second).median);
  std::printf("  (RSS/PSS medians by process)\n");
}

std::string beside_self(const std::string& relative) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The thumbnail of the card the grid shows first (the newest live capture;
// the listing's order), as a path in the library.
std::optional<fs::path> first_card_thumbnail(const fs::path& dir) {
  auto db = open_database((dir / "db.sqlite").string());
  if (!db) return std::nullopt;
  auto stmt =
      (*db)->prepare("SELECT sha256 FROM captures WHERE deleted_at IS NULL ORDER BY created_at DESC, id DESC LIMIT 1");
  if (!stmt) return std::nullopt;
  auto row = stmt->step();
  if (!row || !*row) return std::nullopt;
  return dir / thumb_rel_path(stmt->column_text(0));
}

// A library of `captures`, with the first-run card already dismissed (it
// would cover the grid): generated by make_library, or copied from
// `source` (a library of the benchmarks' generator, which is never
// written). The first card always has its thumbnail: the generator leaves
// about one capture in a hundred without one, and a card without a picture
// could never count as painted.
void prepare_library(const Options& opt, const fs::path& dir, int captures, bool imported, const std::string& source) {
  const fs::path done = dir / ".startup-bench-ready";
  if (fs::exists(done)) return;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
  const auto t0 = Clock::now();
  const std::string command = source.empty() ? quoted(opt.make_library) + (imported ? " --imported " : " ") +
                                                   quoted(dir.string()) + " " + std::to_string(captures)
                                             : "cp -a " + quoted(source + "/.") + " " + quoted(dir.string());
  if (run_quiet(command) != 0) {
    std::fprintf(stderr, "startup_bench: %s failed\n", command.c_str());
    std::exit(1);
  }
  {
    auto db = open_database((dir / "db.sqlite").string());
    if (!db || !set_setting(**db, "onboarded", "1")) {
      std::fprintf(stderr, "startup_bench: cannot set up the library in %s\n", dir.c_str());
      std::exit(1);
    }
  }
  if (captures > 0) {
    const auto thumb = first_card_thumbnail(dir);
    if (!thumb) {
      std::fprintf(stderr, "startup_bench: no live capture in %s\n", dir.c_str());
      std::exit(1);
    }
    if (!fs::exists(*thumb)) {
      std::optional<fs::path> any;
      for (const auto& e : fs::recursive_directory_iterator(dir / "data" / "thumbs"))
        if (e.is_regular_file()) {
          any = e.path();
          break;
        }
      if (!any) {
        std::fprintf(stderr, "startup_bench: no thumbnail at all in %s\n", dir.c_str());
        std::exit(1);
      }
      fs::create_directories(thumb->parent_path());
      fs::copy_file(*any, *thumb);
    }
  }
  std::ofstream(done) << captures << "\n";
  std::printf("library of %d captures%s %s in %.1f s\n", captures, imported ? " (imported shape)" : "",
              source.empty() ? "generated" : "copied", ms_between(t0, Clock::now()) / 1000);
}

RgbaImage load_picture(const fs::path& path) {
  auto image = decode_image_file(path.string());
  if (!image) {
    std::fprintf(stderr, "startup_bench: cannot read %s: %s\n", path.c_str(), image.error().message.c_str());
    std::exit(1);
  }
  return std::move(*image);
}

long live_captures(const fs::path& dir) {
  auto db = open_database((dir / "db.sqlite").string());
  if (!db) return -1;
  auto stmt = (*db)->prepare("SELECT count(*) FROM captures WHERE deleted_at IS NULL");
  if (!stmt || !stmt->step()) return -1;
  return long(stmt->column_int(0));
}

// Wheel steps over the grid until the grid stops moving while the wheel
// still turns: the page asks for the next 100 cards as its end comes near,
// so a still grid for 6 s of turning means the listing has ended and every
// live capture of the library has been loaded as a card (and scrolled past).
bool scroll_to_end(ScreenReader& screen, const Rect& r, int timeout_s) {
  run_quiet("xdotool mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2));
  Frame frame;
  std::vector<uint32_t> last;
  auto still_since = Clock::now();
  const auto deadline = Clock::now() + std::chrono::seconds(timeout_s);
  while (Clock::now() < deadline) {
    run_quiet("xdotool click --repeat 10 --delay 15 5");
    if (!screen.capture(r, frame)) continue;
    // The rows between the controls and the notice area only: a caret
    // blinking in the search box is not scrolling.
    std::vector<uint32_t> grid;
    for (int y = r.height / 4; y < r.height - 100; ++y)
      for (int x = 0; x < r.width; x += 2) grid.push_back(frame.at(x, y));
    if (grid != last) {
      last = std::move(grid);
      still_since = Clock::now();
    } else if (ms_between(still_since, Clock::now()) > 6000) {
      return true;
    }
  }
  return false;
}

std::string with_commas(long n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "startup_bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--rounds")
      opt.rounds = std::atoi(value().c_str());
    else if (a == "--warmup")
      opt.warmup = std::atoi(value().c_str());
    else if (a == "--settle-ms")
      opt.settle_ms = std::atoi(value().c_str());
    else if (a == "--scroll-runs")
      opt.scroll_runs = std::atoi(value().c_str());
    else if (a == "--timeout-s")
      opt.timeout_s = std::atoi(value().c_str());
    else if (a == "--libraries")
      opt.libraries = value();
    else if (a == "--shots")
      opt.shots = value();
    else if (a == "--velmora")
      opt.velmora = value();
    else if (a == "--anchor")
      opt.anchor = value();
    else if (a == "--make-library")
      opt.make_library = value();
    else if (a == "--source-100000")
      opt.source_time = value();
    else if (a == "--source-imported")
      opt.source_imported = value();
    else if (a == "--no-imported")
      opt.imported = false;
    else if (a == "--no-large")
      opt.large = false;
    else if (a == "--compare")
      opt.compare = value();
    else {
      std::fprintf(stderr,
                   "usage: startup_bench [--rounds N] [--warmup N] [--settle-ms MS] [--scroll-runs N]\n"
                   "       [--timeout-s S] [--libraries DIR] [--shots DIR] [--velmora PATH]\n"
                   "       [--anchor PATH] [--make-library PATH] [--source-100000 DIR]\n"
                   "       [--source-imported DIR] [--no-imported] [--no-large] [--compare PATH]\n");
      return 2;
    }
  }
  if (opt.velmora.empty())
    opt.velmora = std::getenv("VELMORA") ? std::getenv("VELMORA") : beside_self("../src/velmora");
  if (opt.anchor.empty()) opt.anchor = beside_self("anchor_window");
  if (opt.make_library.empty()) opt.make_library = beside_self("make_library");
  for (const auto& p : {opt.velmora, opt.anchor, opt.make_library, opt.compare.empty() ? opt.velmora : opt.compare}) {
    if (::access(p.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "startup_bench: %s is not there (build it first)\n", p.c_str());
      return 1;
    }
  }

  XSetErrorHandler(ignore_x_errors);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_bench: needs an X display (run it through scripts/with-display)\n");
    return 1;
  }
  // Its shared memory is let go while the display is still open.
  auto screen_owner = std::make_unique<ScreenReader>(display);
  ScreenReader& screen = *screen_owner;
  // Helpers of a killed program come back to this process to be reaped.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  if (!opt.shots.empty()) fs::create_directories(opt.shots);

  // ---- libraries
  fs::path libraries;
  bool remove_libraries = false;
  if (opt.libraries.empty()) {
    char pattern[] = "/tmp/startup-bench-libraries-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    libraries = pattern;
    remove_libraries = true;
  } else {
    libraries = opt.libraries;
    fs::create_directories(libraries);
  }
  struct Library {
    std::string name;
    int captures;
    bool imported;
    std::string source;
  };
  std::vector<Library> shapes = {{"captures-0", 0, false, ""}, {"captures-1000", 1000, false, ""}};
  if (opt.large) shapes.push_back({"captures-100000", 100000, false, opt.source_time});
  if (opt.large && opt.imported) shapes.push_back({"imported-100000", 100000, true, opt.source_imported});
  for (const Library& l : shapes) prepare_library(opt, libraries / l.name, l.captures, l.imported, l.source);
  // More than 1,000 live captures (make_library puts about 5 % in the trash).
  const int scroll_captures = 1100;
  if (opt.scroll_runs > 0) prepare_library(opt, libraries / "captures-scroll", scroll_captures, false, "");

  // ---- cases
  // The anchor shows the picture of velmora's first card at 1,000 captures,
  // in a box of a card's size: it fetches and decodes one such picture too.
  const fs::path anchor_picture = *first_card_thumbnail(libraries / "captures-1000");
  std::vector<Case> cases;
  {
    Case anchor;
    anchor.name = "anchor";
    anchor.label = "anchor (block and picture)";
    anchor.program = opt.anchor;
    anchor.arguments = {anchor_picture.string()};
    anchor.window = {0, "anchor", ""};
    auto picture = std::make_shared<RgbaImage>(load_picture(anchor_picture));
    anchor.stage = [picture](const Frame& f) { return anchor_stage(f, picture.get()); };
    cases.push_back(std::move(anchor));
  }
  auto velmora_case = [&](const Library& l, bool compared = false) {
    Case c;
    c.name = (compared ? "compared-" : "velmora-") + l.name;
    c.label = (compared ? "compared, " : "velmora, ") + with_commas(l.captures) +
              (l.captures == 0 ? " (empty message)"
               : l.imported    ? " imported (first card)"
                               : " (first card)");
    c.program = compared ? opt.compare : opt.velmora;
    c.data_dir = (libraries / l.name).string();
    c.window = {0, "velmora", "main"};
    if (l.captures == 0) {
      c.stage = empty_library_stage;
      c.has_card_stage = false;
    } else {
      auto picture = std::make_shared<RgbaImage>(load_picture(*first_card_thumbnail(c.data_dir)));
      c.stage = [picture](const Frame& f) { return first_card_stage(f, *picture); };
    }
    return c;
  };
  for (const Library& l : shapes) cases.push_back(velmora_case(l));
  if (!opt.compare.empty())
    for (const Library& l : shapes) cases.push_back(velmora_case(l, true));
  const Case& anchor = cases[0];

  std::string load = "?";
  {
    std::ifstream in("/proc/loadavg");
    std::getline(in, load);
  }
  std::printf(
      "startup_bench: %d rounds (+%d warm-up) of %zu cases on DISPLAY=%s (%dx%d, %s), %u CPUs, load average %s\n",
      opt.rounds, opt.warmup, cases.size(), DisplayString(display), screen.width(), screen.height(),
      screen.uses_shm() ? "XShm" : "XGetImage", std::thread::hardware_concurrency(), load.c_str());
  std::printf("  velmora: %s\n  anchor:  %s %s\n", opt.velmora.c_str(), opt.anchor.c_str(), anchor_picture.c_str());
  if (!opt.compare.empty()) std::printf("  compared: %s\n", opt.compare.c_str());
  // The pointer off every window: a card under it would be drawn hovered.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 0, 0);
  XFlush(display);

  const auto bench_start = Clock::now();
  for (int round = 0; round < opt.warmup + opt.rounds; ++round) {
    const bool counted = round >= opt.warmup;
    // The order turns each round, so no case always follows the same one.
    for (size_t k = 0; k < cases.size(); ++k) {
      Case& c = cases[(k + size_t(round)) % cases.size()];
      const bool shots = counted && round == opt.warmup && !opt.shots.empty();
      Run r = run_once(display, screen, c, opt, shots);
      if (!counted) continue;
      if (!r.ok) {
        ++c.failures;
        continue;
      }
      c.times.push_back(r.times);
      c.memories.push_back(r.memory);
    }
    std::printf("round %d%s done (%.0f s)\n", round + 1, counted ? "" : " (warm-up)",
                ms_between(bench_start, Clock::now()) / 1000);
  }

  // ---- scrolling
  std::vector<Memory> scroll_start, scroll_end;
  long scroll_cards = 0;
  int scroll_failures = 0;
  if (opt.scroll_runs > 0) {
    Case c = velmora_case({"captures-scroll", scroll_captures, false, ""});
    scroll_cards = live_captures(c.data_dir);
    for (int i = 0; i < opt.scroll_runs; ++i) {
      Memory after;
      bool reached = false;
      const bool shot = i == 0 && !opt.shots.empty();
      Run r = run_once(display, screen, c, opt, false, [&](int pid, const Frame& painted) {
        reached = scroll_to_end(screen, painted.window, 300);
        sleep_ms(opt.settle_ms);
        after = measure_memory(pid);
        Frame end;
        if (shot && screen.capture(painted.window, end))
          save_png(end, fs::path(opt.shots) / "velmora-scrolled-to-end.png");
      });
      if (!r.ok || !reached) {
        ++scroll_failures;
        std::fprintf(stderr, "startup_bench: scrolling run %d did not reach the end\n", i + 1);
        continue;
      }
      scroll_start.push_back(r.memory);
      scroll_end.push_back(after);
    }
    std::printf("scrolling done (%.0f s)\n", ms_between(bench_start, Clock::now()) / 1000);
  }

  // ---- figures
  auto column = [](const Case& c, double Times::*field) {
    std::vector<double> v;
    for (const Times& t : c.times)
      if (t.*field > 0) v.push_back(t.*field);
    return summarise(v);
  };
  const Summary period = summarise(poll_periods);
  std::printf(
      "\nexec -> painted, ms: median (min..max), ratio of medians to the anchor. Painted: the first card with\n"
      "its picture as the screen shows it (the anchor: its block and the same picture; the empty library: its\n"
      "message). The screen was read every %.1f ms (median; longest gap %.0f ms), so each time is late by up\n"
      "to one such period.\n",
      period.median, period.max);
  const Summary anchor_painted = column(anchor, &Times::painted);
  for (const Case& c : cases) {
    const Summary s = column(c, &Times::painted);
    std::printf("  %-40s %7.0f (%6.0f..%6.0f)", c.label.c_str(), s.median, s.min, s.max);
    if (&c != &anchor && anchor_painted.median > 0) std::printf("   x%.2f", s.median / anchor_painted.median);
    std::printf("   [%zu runs", c.times.size());
    if (c.failures) std::printf(", %d failed", c.failures);
    std::printf("]\n");
  }
  std::printf(
      "\nwhere it goes: exec -> each stage, ms (medians), and in brackets the step from the stage before.\n"
      "mapped: the window is viewable; content: more than its background; card: the first card's frame\n"
      "and text (the anchor: its block); painted: as above\n");
  std::printf("  %-40s %8s %16s %16s %16s\n", "", "mapped", "content", "card", "painted");
  for (const Case& c : cases) {
    const double mapped = column(c, &Times::mapped).median, content = column(c, &Times::content).median,
                 card = column(c, &Times::card).median, painted = column(c, &Times::painted).median;
    std::printf("  %-40s %8.0f %7.0f (+%5.0f)", c.label.c_str(), mapped, content, content - mapped);
    if (c.has_card_stage)
      std::printf(" %7.0f (+%5.0f) %7.0f (+%5.0f)\n", card, card - content, painted, painted - card);
    else
      std::printf(" %16s %7.0f (+%5.0f)\n", "-", painted, painted - content);
  }
  std::printf(
      "\nresident memory %d ms after paint (the program and every process below it), MiB: median (min..max),\n"
      "ratio of medians to the anchor\n",
      opt.settle_ms);
  for (const Case& c : cases) print_memory_row(c.label.c_str(), c.memories, &c == &anchor ? nullptr : &anchor.memories);
  if (opt.scroll_runs > 0) {
    std::printf(
        "\nresident memory of velmora on a library of %s captures (%s live), MiB;\n"
        "ratios to the anchor after start\n",
        with_commas(scroll_captures).c_str(), with_commas(scroll_cards).c_str());
    print_memory_row("after start", scroll_start, &anchor.memories);
    print_memory_row("after scrolling all cards", scroll_end, &anchor.memories);
    if (scroll_failures) std::printf("  (%d runs did not reach the end and are left out)\n", scroll_failures);
  }
  std::printf("\ntotal %.0f s (libraries not included)\n", ms_between(bench_start, Clock::now()) / 1000);

  cases.clear();  // their homes go
  if (remove_libraries) {
    std::error_code ignored;
    fs::remove_all(libraries, ignored);
  }
  screen_owner.reset();
  XCloseDisplay(display);
  return 0;
}

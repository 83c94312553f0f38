// The screen as a witness for the page benchmark: reads rectangles of the X
// screen as fast as the X server answers and prints each change of what
// they show, so that "painted" is timed as the screen shows it rather than
// as the page believes it.
//
//   screen_watch MILLISECONDS X,Y,W,H [X,Y,W,H ...]
//
// Prints "ready" once the screen was read, then "<unix ms> <rect> <hash>" for
// the first reading of each rectangle and for every change of one, until the
// time is over. The screen is read every 2 ms plus the reading's own time;
// the bounding box of the rectangles in one request (XShm, XGetImage where
// it is missing); a rectangle's hash covers its pixels.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#define MAX_RECTS 16

typedef struct {
  int x, y, w, h;
} Rect;

static double unix_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static double monotonic_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

// FNV-1a over the rectangle's pixels (colour bits only) of `image`, which
// was read at (bx, by); 32-bit pixels are read straight from its memory.
static uint64_t hash_rect(XImage* image, int bx, int by, const Rect* r) {
  uint64_t h = 1469598103934665603ull;
  for (int y = r->y - by; y < r->y - by + r->h; ++y) {
    const uint32_t* row = (const uint32_t*)(image->data + (size_t)y * image->bytes_per_line);
    for (int x = r->x - bx; x < r->x - bx + r->w; ++x) {
      const uint32_t p = (image->bits_per_pixel == 32 ? row[x] : (uint32_t)XGetPixel(image, x, y)) & 0xffffffu;
      h ^= p;
      h *= 1099511628211ull;
    }
  }
  return h;
}

int main(int argc, char** argv) {
  if (argc < 3 || argc - 2 > MAX_RECTS) {
    fprintf(stderr, "usage: screen_watch MILLISECONDS X,Y,W,H [X,Y,W,H ...] (at most %d)\n", MAX_RECTS);
    return 2;
  }
  const double duration = atof(argv[1]);
  Rect rects[MAX_RECTS];
  const int n = argc - 2;
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "screen_watch: no X display\n");
    return 1;
  }
  const int s = DefaultScreen(display);
  const int sw = DisplayWidth(display, s), sh = DisplayHeight(display, s);
  int x0 = sw, y0 = sh, x1 = 0, y1 = 0;
  for (int i = 0; i < n; ++i) {
    Rect* r = &rects[i];
    if (sscanf(argv[i + 2], "%d,%d,%d,%d", &r->x, &r->y, &r->w, &r->h) != 4 || r->w <= 0 || r->h <= 0 || r->x < 0 ||
        r->y < 0 || r->x + r->w > sw || r->y + r->h > sh) {
      fprintf(stderr, "screen_watch: %s is no rectangle on the %dx%d screen\n", argv[i + 2], sw, sh);
      return 2;
    }
    if (r->x < x0) x0 = r->x;
    if (r->y < y0) y0 = r->y;
    if (r->x + r->w > x1) x1 = r->x + r->w;
    if (r->y + r->h > y1) y1 = r->y + r->h;
  }
  const int bw = x1 - x0, bh = y1 - y0;
  const Window root = RootWindow(display, s);
  XShmSegmentInfo shm;
  XImage* shared = NULL;
  if (XShmQueryExtension(display)) {
    shared = XShmCreateImage(display, DefaultVisual(display, s), DefaultDepth(display, s), ZPixmap, NULL, &shm, bw, bh);
    if (shared) {
      shm.shmid = shmget(IPC_PRIVATE, (size_t)shared->bytes_per_line * bh, IPC_CREAT | 0600);
      shm.shmaddr = shared->data = shmat(shm.shmid, NULL, 0);
      shm.readOnly = False;
      XShmAttach(display, &shm);
      XSync(display, False);
      // Gone when both sides let go, even if this program is killed.
      shmctl(shm.shmid, IPC_RMID, NULL);
    }
  }
  uint64_t last[MAX_RECTS];
  int seen = 0;
  const double end = monotonic_ms() + duration;
  while (monotonic_ms() < end) {
    XImage* image = shared;
    if (shared) {
      if (!XShmGetImage(display, root, shared, x0, y0, AllPlanes)) image = NULL;
    } else {
      image = XGetImage(display, root, x0, y0, bw, bh, AllPlanes, ZPixmap);
    }
    // The moment the reading was answered: what the server showed then.
    const double at = unix_ms();
    if (!image) {
      fprintf(stderr, "screen_watch: the screen could not be read\n");
      return 1;
    }
    for (int i = 0; i < n; ++i) {
      const uint64_t h = hash_rect(image, x0, y0, &rects[i]);
      if (!seen || h != last[i]) printf("%.3f %d %016llx\n", at, i, (unsigned long long)h);
      last[i] = h;
    }
    if (!seen) {
      printf("ready\n");
      seen = 1;
    }
    fflush(stdout);
    if (!shared) XDestroyImage(image);
    // A breath for the X server, which draws the program's frames too.
    const struct timespec pause = {0, 2 * 1000 * 1000};
    nanosleep(&pause, NULL);
  }
  if (shared) {
    XShmDetach(display, &shm);
    XDestroyImage(shared);
    shmdt(shm.shmaddr);
  }
  XCloseDisplay(display);
  return 0;
}

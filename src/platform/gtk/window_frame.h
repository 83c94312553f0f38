// What a window frame gives a window, for the shell's windows: the resize
// edges of a window without decorations (the library window draws its own
// title bar, so the window manager draws no frame to resize it by), and
// where a window placed by the system opens (inside the work area of the
// library window's monitor: window managers put it under the pointer or at
// a free place, also partly off the screen).
//
// Thread contract: main thread only; the geometry functions are pure.
#pragma once

#include <gdk/gdk.h>

#include <optional>

namespace velmora::gtk {

// The band along each side of an undecorated window that resizes it
// instead of reaching the page, and how far from a corner the corner's
// own (diagonal) resize reaches along each side. Logical pixels.
inline constexpr int kResizeBand = 6;
inline constexpr int kResizeCorner = 16;

// The edge (or corner) whose resize a pointer at (x, y) inside a window of
// `width` x `height` starts; nullopt inside, away from the band.
std::optional<GdkWindowEdge> resize_edge_at(double x, double y, int width, int height);

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Box&) const = default;
};

// Where a window of `width` x `height` (at least `min_width` x
// `min_height`) opens in `area`: its own size where that fits, else the
// area's (never below the minimum), centred, and never above or left of the
// area's corner. `frame` is what the window manager's frame adds around the
// window (its title bar), kept inside the area as well.
Box place_in_area(int width, int height, int min_width, int min_height, const Box& area, int frame);

}  // namespace velmora::gtk

#include "platform/gtk/window_frame.h"

#include <algorithm>

#include "platform/gtk/shell_view.h"

namespace velmora::gtk {

std::optional<GdkWindowEdge> resize_edge_at(double x, double y, int width, int height) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const bool left = x < kResizeBand, right = x >= width - kResizeBand;
  const bool top = y < kResizeBand, bottom = y >= height - kResizeBand;
  if (!left && !right && !top && !bottom) return std::nullopt;
  // Near a corner along either side, the corner's diagonal resize.
  const bool near_left = x < kResizeCorner, near_right = x >= width - kResizeCorner;
  const bool near_top = y < kResizeCorner, near_bottom = y >= height - kResizeCorner;
  if ((top || left) && near_top && near_left) return GDK_WINDOW_EDGE_NORTH_WEST;
  if ((top || right) && near_top && near_right) return GDK_WINDOW_EDGE_NORTH_EAST;
  if ((bottom || left) && near_bottom && near_left) return GDK_WINDOW_EDGE_SOUTH_WEST;
  if ((bottom || right) && near_bottom && near_right) return GDK_WINDOW_EDGE_SOUTH_EAST;
  if (top) return GDK_WINDOW_EDGE_NORTH;
  if (bottom) return GDK_WINDOW_EDGE_SOUTH;
  if (left) return GDK_WINDOW_EDGE_WEST;
  return GDK_WINDOW_EDGE_EAST;
}

Box place_in_area(int width, int height, int min_width, int min_height, const Box& area, int frame) {
  Box box;
  box.width = std::max(min_width, std::min(width, area.width));
  box.height = std::max(min_height, std::min(height, area.height - frame));
  box.x = area.x + std::max(0, (area.width - box.width) / 2);
  box.y = area.y + std::max(0, (area.height - frame - box.height) / 2);
  return box;
}

namespace {

const char* cursor_name(GdkWindowEdge edge) {
  switch (edge) {
    case GDK_WINDOW_EDGE_NORTH_WEST:
      return "nw-resize";
    case GDK_WINDOW_EDGE_NORTH:
      return "n-resize";
    case GDK_WINDOW_EDGE_NORTH_EAST:
      return "ne-resize";
    case GDK_WINDOW_EDGE_WEST:
      return "w-resize";
    case GDK_WINDOW_EDGE_EAST:
      return "e-resize";
    case GDK_WINDOW_EDGE_SOUTH_WEST:
      return "sw-resize";
    case GDK_WINDOW_EDGE_SOUTH:
      return "s-resize";
    case GDK_WINDOW_EDGE_SOUTH_EAST:
      return "se-resize";
  }
  return "default";
}

// The edge under the pointer, for a window that may be resized now.
std::optional<GdkWindowEdge> edge_of(GtkShell::View* view, GtkWidget* widget, double x, double y) {
  if (view->maximized || !gtk_window_get_resizable(GTK_WINDOW(view->window))) return std::nullopt;
  // The view fills the window, so its coordinates are the window's.
  return resize_edge_at(x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
}

// Over the band the page gets no motion, so its own cursor does not
// replace the resize cursor; once off the band the page's cursor comes back
// with the page's next motion.
gboolean on_motion(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
  auto* view = static_cast<GtkShell::View*>(data);
  const std::optional<GdkWindowEdge> edge = (event->state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK))
                                                ? std::nullopt
                                                : edge_of(view, widget, event->x, event->y);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (edge) {
    GdkCursor* cursor = gdk_cursor_new_from_name(gtk_widget_get_display(widget), cursor_name(*edge));
    gdk_window_set_cursor(window, cursor);
    if (cursor) g_object_unref(cursor);
    view->on_resize_edge = true;
    return TRUE;
  }
  if (view->on_resize_edge) {
    gdk_window_set_cursor(window, nullptr);
    view->on_resize_edge = false;
  }
  return FALSE;
}

gboolean on_press(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  auto* view = static_cast<GtkShell::View*>(data);
  if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
  const std::optional<GdkWindowEdge> edge = edge_of(view, widget, event->x, event->y);
  if (!edge) return FALSE;
  gtk_window_begin_resize_drag(GTK_WINDOW(view->window), *edge, static_cast<gint>(event->button),
                               static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
  return TRUE;
}

}  // namespace

void connect_resize_edges(GtkShell::View* view) {
  GtkWidget* widget = GTK_WIDGET(view->webview);
  gtk_widget_add_events(widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
  // Connected before the view's own handlers run (theirs are the class's),
  // so a press on the band never reaches the page.
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(on_motion), view);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(on_press), view);
}

}  // namespace velmora::gtk

// The inner parts of the GTK shell that its source files share: one window
// with its web view, the file drops of a view and the pages' URI scheme.
// Thread contract: main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#undef Status

#include <chrono>
#include <optional>
#include <string>

#include "platform/gtk/shell.h"

namespace velmora::gtk {

// One window with its web view.
struct GtkShell::View {
  GtkShell* shell = nullptr;
  std::string label;
  WindowSpec spec;
  GtkWidget* window = nullptr;
  WebKitWebView* webview = nullptr;
  WebKitUserContentManager* content = nullptr;
  WindowEventHandler handler;
  bool maximized = false;
  bool minimized = false;
  bool focused = false;
  std::string deferred_uri;                   // a hidden page waiting for the shown one to load
  bool loads_first = false;                   // the shown page the hidden ones wait for
  std::optional<PhysicalPosition> placed_at;  // last physical position set
  // When the view last drew itself into its window (main thread only).
  std::chrono::steady_clock::time_point drawn_at{};
  // The picture painted under the page where it is not opaque (set_backdrop),
  // in cairo's own pixel format; nullptr for none. Owned by the view.
  cairo_surface_t* backdrop = nullptr;
  // A drag of files from another program over the view.
  bool drag_inside = false;
  bool drop_pending = false;
  guint leave_source = 0;
  double drop_x = 0;
  double drop_y = 0;
};

// Connects the view's drag-and-drop signals: files dragged from other
// programs reach a page that accepts drops as shell://drag-* events; a drag
// from one of our views never drops on another (drops.cpp).
void connect_file_drops(GtkShell::View* view);

// Registers the pages' URI scheme with the web context: the embedded pages
// answered at once, stored pictures read off the main loop (page_scheme.cpp).
void register_page_scheme(WebKitWebContext* context, GtkShell* shell);

}  // namespace velmora::gtk

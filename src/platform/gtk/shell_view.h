// The inner parts of the GTK shell that its source files share: one window
// with its web view, the file drops of a view and the pages' URI scheme.
// Thread contract: main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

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
  // The size and place (logical) the window had the last time it was
  // neither maximised nor minimised.
  std::optional<std::pair<int, int>> normal_size;
  std::optional<std::pair<int, int>> normal_at;
  std::string deferred_uri;                   // a hidden page waiting for the shown one to settle
  bool loads_first = false;                   // the shown page the hidden ones wait for
  std::optional<PhysicalPosition> placed_at;  // last physical position set
  // Where the window was when it was last hidden (logical, as
  // gtk_window_move takes it): window managers place a window anew on each
  // map, so it goes back there when shown again.
  std::optional<std::pair<int, int>> kept_at;
  // The pointer is over a resize edge of the undecorated window.
  bool on_resize_edge = false;
  bool shown_before = false;
  // The language code the page reports it shows ("" until it has).
  std::string language;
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

// Lets the view's page hand outcomes to a screen reader (the page's
// "velmoraAnnounce" messages) and gives the page's focused element back to
// it when the window becomes active again (screen_reader.cpp).
void connect_screen_reader(GtkShell::View* view);

// Connects the view's drag-and-drop signals: files dragged from other
// programs reach a page that accepts drops as shell://drag-* events; a drag
// from one of our views never drops on another (drops.cpp).
void connect_file_drops(GtkShell::View* view);

// Lets the pointer resize an undecorated, resizable window from the edges
// of its view (window_frame.cpp).
void connect_resize_edges(GtkShell::View* view);

// Registers the pages' URI scheme with the web context: the embedded pages
// answered at once, stored pictures read off the main loop (page_scheme.cpp).
void register_page_scheme(WebKitWebContext* context, GtkShell* shell);

// The view's "script-dialog" handler: the page's alert, confirm and prompt
// as the program's own dialogs (script_dialogs.cpp).
gboolean on_script_dialog(WebKitWebView* webview, WebKitScriptDialog* dialog, gpointer view);

}  // namespace velmora::gtk

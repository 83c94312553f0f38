// File drops on the pages: a drag of files from another program over a view
// that accepts drops becomes the shell://drag-* events of its page; every
// other drop is refused, and a drag that starts in one of our views is never
// dropped on another one (WebKit would load what was dragged into it).
#include <gdk/gdk.h>

#include "library/json.h"
#include "platform/gtk/shell_view.h"

namespace velmora::gtk {

namespace {

using View = GtkShell::View;

Json position_json(double x, double y) {
  Json p = Json::object();
  p["x"] = x;
  p["y"] = y;
  return p;
}

void emit_drag_event(View* view, const char* event, Json payload);

bool is_external_file_drag(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) return false;  // a drag inside our own pages
  const GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next)
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list) return true;
  return false;
}

bool accepts_drops(const View* view) { return view->spec.accepts_file_drops; }

// A drag that started in one of our own views (a picture, a link) and is
// over another one: it must not drop there, or WebKit would load what was
// dragged into that view.
bool is_drag_from_another_view(GtkWidget* widget, GdkDragContext* context) {
  GtkWidget* source = gtk_drag_get_source_widget(context);
  return source != nullptr && source != widget;
}

gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  auto* view = static_cast<View*>(data);
  if (is_drag_from_another_view(widget, context)) {
    gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
    return TRUE;
  }
  if (!is_external_file_drag(context)) return FALSE;  // WebKit's own drag and drop
  if (!accepts_drops(view)) {
    gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
    return TRUE;
  }
  if (view->leave_source) {
    g_source_remove(view->leave_source);
    view->leave_source = 0;
  }
  Json payload = Json::object();
  payload["paths"] = Json::array();
  payload["position"] = position_json(x, y);
  if (!view->drag_inside) {
    view->drag_inside = true;
    emit_drag_event(view, "shell://drag-enter", payload);
  }
  emit_drag_event(view, "shell://drag-over", payload);
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

gboolean emit_leave_later(gpointer data) {
  auto* view = static_cast<View*>(data);
  view->leave_source = 0;
  if (view->drag_inside && !view->drop_pending) {
    view->drag_inside = false;
    emit_drag_event(view, "shell://drag-leave", Json(nullptr));
  }
  return G_SOURCE_REMOVE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data) {
  auto* view = static_cast<View*>(data);
  if (!is_external_file_drag(context)) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK sends a leave just before every drop; only a leave that no drop
  // follows is a real one.
  if (view->drag_inside && !view->leave_source) view->leave_source = g_idle_add(emit_leave_later, view);
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  auto* view = static_cast<View*>(data);
  if (is_drag_from_another_view(widget, context)) {
    gtk_drag_finish(context, FALSE, FALSE, time);
    return TRUE;
  }
  if (!is_external_file_drag(context)) return FALSE;
  if (!accepts_drops(view)) {
    gtk_drag_finish(context, FALSE, FALSE, time);
    return TRUE;
  }
  view->drop_pending = true;
  view->drop_x = x;
  view->drop_y = y;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                           guint time, gpointer data) {
  auto* view = static_cast<View*>(data);
  if (!view->drop_pending) return;  // WebKit asked for this data itself
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  view->drop_pending = false;
  view->drag_inside = false;
  Json paths = Json::array();
  if (gchar** uris = gtk_selection_data_get_uris(selection)) {
    for (gchar** u = uris; *u; ++u) {
      // Only files of this computer have a path; other locations (remote
      // shares, web addresses) are left out.
      if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {
        paths.push_back(std::string(path));
        g_free(path);
      }
    }
    g_strfreev(uris);
  }
  Json payload = Json::object();
  payload["paths"] = std::move(paths);
  payload["position"] = position_json(view->drop_x, view->drop_y);
  emit_drag_event(view, "shell://drag-drop", std::move(payload));
  gtk_drag_finish(context, TRUE, FALSE, time);
}

void emit_drag_event(View* view, const char* event, Json payload) {
  view->shell->view_event(view->label, event, payload);
}

}  // namespace

void connect_file_drops(View* view) {
  g_signal_connect(view->webview, "drag-motion", G_CALLBACK(on_drag_motion), view);
  g_signal_connect(view->webview, "drag-leave", G_CALLBACK(on_drag_leave), view);
  g_signal_connect(view->webview, "drag-drop", G_CALLBACK(on_drag_drop), view);
  g_signal_connect(view->webview, "drag-data-received", G_CALLBACK(on_drag_data_received), view);
}

}  // namespace velmora::gtk

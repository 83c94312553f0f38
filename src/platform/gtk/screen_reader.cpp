// What a screen reader hears of the views beyond the focus moves WebKit
// reports itself.
//
// Outcomes. A live region of a page that changes raises no event a screen
// reader speaks through this engine's accessibility tree, so a page hands
// each outcome (a notice, a status line, a count) to the shell, which
// shows it in a small popup whose accessible role is a notification: a
// notification that appears is read at once, whichever control has the
// focus. The popup stands outside the screen; the page shows the same text
// to the eye.
//
// Window names. A screen reader names a window by its accessible name, which
// GTK takes from the window's title; the titles are fixed, in one language.
// The accessible name follows the page's own title instead, which the page
// translates into the language it shows (a page whose title is fixed names
// its window through a message of its own), while the title stays as it is.
//
// Focus. When a window becomes active again (after one of the program's
// dialogs, a return from another window, the search hotkey) the screen
// reader is left on the view's own frame, not on the element the page has
// focused: the shell gives the view the keyboard focus and has the page
// focus that element anew, which the engine reports as a focus move.
#include <string>

#include "platform/gtk/shell_view.h"

namespace velmora::gtk {

namespace {

// A notice is a line or two; anything longer is cut rather than read out.
constexpr size_t kMaxAnnouncementBytes = 600;
// As long as a notice of the pages stays on the screen, and a little more.
constexpr guint kAnnouncementShownMs = 4000;
// The screen reader first reads the window that became active; the focus
// move that follows must come after that, or it is read before the window
// and then covered by the frame again.
constexpr guint kFocusBackDelayMs = 150;

constexpr char kAnnouncerKey[] = "velmora-announcer";
constexpr char kFocusBackKey[] = "velmora-focus-back";

const char kRefocusScript[] =
    "(() => { const el = document.activeElement;"
    " if (!el || el === document.body || el === document.documentElement) return;"
    " el.blur(); el.focus({ preventScroll: true }); })();";

struct Announcer {
  GtkWidget* popup = nullptr;
  GtkWidget* label = nullptr;
  guint hide_source = 0;
};

void drop_announcer(gpointer data) {
  auto* a = static_cast<Announcer*>(data);
  if (a->hide_source) g_source_remove(a->hide_source);
  if (a->popup) gtk_widget_destroy(a->popup);
  delete a;
}

Announcer* announcer_of(GtkShell::View* view) {
  if (auto* a = static_cast<Announcer*>(g_object_get_data(G_OBJECT(view->window), kAnnouncerKey))) return a;
  auto* a = new Announcer;
  a->popup = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_set_type_hint(GTK_WINDOW(a->popup), GDK_WINDOW_TYPE_HINT_NOTIFICATION);
  gtk_window_set_transient_for(GTK_WINDOW(a->popup), GTK_WINDOW(view->window));
  gtk_window_set_accept_focus(GTK_WINDOW(a->popup), FALSE);
  gtk_window_set_focus_on_map(GTK_WINDOW(a->popup), FALSE);
  gtk_window_move(GTK_WINDOW(a->popup), -10000, -10000);
  a->label = gtk_label_new("");
  gtk_container_add(GTK_CONTAINER(a->popup), a->label);
  gtk_widget_show(a->label);
  atk_object_set_role(gtk_widget_get_accessible(a->popup), ATK_ROLE_NOTIFICATION);
  g_object_set_data_full(G_OBJECT(view->window), kAnnouncerKey, a, drop_announcer);
  return a;
}

gboolean hide_announcement(gpointer data) {
  auto* a = static_cast<Announcer*>(data);
  a->hide_source = 0;
  gtk_widget_hide(a->popup);
  return G_SOURCE_REMOVE;
}

// The text cut to the bound at a character boundary.
std::string bounded(std::string text) {
  if (text.size() <= kMaxAnnouncementBytes) return text;
  size_t cut = kMaxAnnouncementBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

void announce(GtkShell::View* view, std::string text) {
  if (text.empty()) return;
  Announcer* a = announcer_of(view);
  if (a->hide_source) g_source_remove(a->hide_source);
  // Shown anew for each outcome, also for the same text again: it is the
  // showing that is read.
  gtk_widget_hide(a->popup);
  gtk_label_set_text(GTK_LABEL(a->label), bounded(std::move(text)).c_str());
  gtk_widget_show(a->popup);
  a->hide_source = g_timeout_add(kAnnouncementShownMs, hide_announcement, a);
}

void on_announce_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* view = static_cast<GtkShell::View*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!value || !jsc_value_is_string(value)) return;
  gchar* s = jsc_value_to_string(value);
  std::string text = s ? s : "";
  g_free(s);
  announce(view, std::move(text));
}

// A window's name is a few words; a longer one is cut.
constexpr size_t kMaxWindowNameBytes = 200;

void name_window(GtkShell::View* view, const char* name) {
  if (!name || !*name) return;
  std::string text = name;
  if (text.size() > kMaxWindowNameBytes) {
    size_t cut = kMaxWindowNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  if (AtkObject* accessible = gtk_widget_get_accessible(view->window)) atk_object_set_name(accessible, text.c_str());
}

constexpr char kNamedByPageKey[] = "velmora-named-by-page";

void on_page_title(GObject* webview, GParamSpec*, gpointer data) {
  auto* view = static_cast<GtkShell::View*>(data);
  if (g_object_get_data(G_OBJECT(view->window), kNamedByPageKey)) return;
  name_window(view, webkit_web_view_get_title(WEBKIT_WEB_VIEW(webview)));
}

void on_window_name_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* view = static_cast<GtkShell::View*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!value || !jsc_value_is_string(value)) return;
  gchar* s = jsc_value_to_string(value);
  if (s && *s) {
    g_object_set_data(G_OBJECT(view->window), kNamedByPageKey, GINT_TO_POINTER(1));
    name_window(view, s);
  }
  g_free(s);
}

gboolean give_focus_back(gpointer data) {
  auto* view = static_cast<GtkShell::View*>(data);
  g_object_steal_data(G_OBJECT(view->window), kFocusBackKey);
  if (!gtk_window_is_active(GTK_WINDOW(view->window))) return G_SOURCE_REMOVE;
  gtk_widget_grab_focus(GTK_WIDGET(view->webview));
  webkit_web_view_evaluate_javascript(view->webview, kRefocusScript, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  return G_SOURCE_REMOVE;
}

void drop_focus_back(gpointer data) { g_source_remove(GPOINTER_TO_UINT(data)); }

gboolean on_window_focus_in(GtkWidget* window, GdkEventFocus*, gpointer data) {
  if (g_object_get_data(G_OBJECT(window), kFocusBackKey)) return FALSE;
  const guint source = g_timeout_add(kFocusBackDelayMs, give_focus_back, data);
  // Removed with the window should it go first; cleared before it runs.
  g_object_set_data_full(G_OBJECT(window), kFocusBackKey, GUINT_TO_POINTER(source), drop_focus_back);
  return FALSE;
}

}  // namespace

void connect_screen_reader(GtkShell::View* view) {
  g_signal_connect(view->content, "script-message-received::velmoraAnnounce", G_CALLBACK(on_announce_message), view);
  webkit_user_content_manager_register_script_message_handler(view->content, "velmoraAnnounce");
  g_signal_connect(view->window, "focus-in-event", G_CALLBACK(on_window_focus_in), view);
  g_signal_connect(view->webview, "notify::title", G_CALLBACK(on_page_title), view);
  g_signal_connect(view->content, "script-message-received::velmoraWindowName", G_CALLBACK(on_window_name_message),
                   view);
  webkit_user_content_manager_register_script_message_handler(view->content, "velmoraWindowName");
}

}  // namespace velmora::gtk

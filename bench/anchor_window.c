/* The floor of the desktop stack, for startup_bench to measure velmora
 * against: one GTK 3 window with one WebKitGTK 4.1 web view showing a small
 * page served on a custom URI scheme, and nothing else. No bridge, no user
 * script, no extra windows, no library: whatever velmora costs above this is
 * velmora's own.
 *
 * The page is a solid block of a colour no other window on the bench's
 * display uses, so that "painted" can be seen from outside on the screen.
 * The block's colour and size are shared with startup_bench.cpp; change
 * both together. The window has velmora's main window size, since the web
 * view's backing stores grow with it. It prints nothing. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>anchor</title>"
    "<style>html,body{margin:0;background:#ffffff}"
    "#block{width:400px;height:300px;background:#ff00ff}</style></head>"
    "<body><div id=\"block\"></div></body></html>";

static void serve(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, NULL);
  webkit_uri_scheme_request_finish(request, stream, sizeof kPage - 1, "text/html");
  g_object_unref(stream);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "anchor", serve, NULL, NULL);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "anchor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  GtkWidget* view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "anchor://page/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

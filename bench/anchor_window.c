/* The floor of the desktop stack, for startup_bench to measure velmora
 * against: one GTK 3 window with one WebKitGTK 4.1 web view showing a small
 * page served on a custom URI scheme, and nothing else. No bridge, no user
 * script, no extra windows, no library: whatever velmora costs above this is
 * velmora's own.
 *
 *   anchor_window [PICTURE]
 *
 * It makes velmora's rendering choices (src/platform/gtk/shell.cpp), so that
 * the difference is velmora's and not a way of drawing: without direct
 * rendering from the X server it asks WebKit to paint on the CPU and not to
 * composite; the web context keeps the document-viewer cache model; the
 * window has velmora's main window size (the web view's backing stores grow
 * with it), no decorations, and the page's background behind the view.
 *
 * The page is a solid block of a colour no other window on the bench's
 * display uses, so that "painted" can be seen from outside on the screen,
 * and, when PICTURE (an image file, a card's thumbnail) is given, that
 * picture as a card shows it: 150 px tall, covering its box from the top
 * left. The block's colour and size and the picture's box are shared with
 * startup_bench.cpp; change both together. It prints nothing. */
#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>anchor</title>"
    "<style>html,body{margin:0;background:#0f1115}"
    "#block{width:400px;height:300px;background:#ff00ff}"
    "img{position:absolute;left:20px;top:320px;width:264px;height:150px;"
    "object-fit:cover;object-position:left top;background:#0a0c10}</style></head>"
    "<body><div id=\"block\"></div>%s</body></html>";

static gchar* page_html;
static gchar* picture_bytes;
static gsize picture_size;

static void serve(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  GInputStream* stream = NULL;
  if (path && strcmp(path, "/picture") == 0 && picture_bytes) {
    stream = g_memory_input_stream_new_from_data(picture_bytes, (gssize)picture_size, NULL);
    webkit_uri_scheme_request_finish(request, stream, (gint64)picture_size, "image/webp");
  } else {
    const gsize n = strlen(page_html);
    stream = g_memory_input_stream_new_from_data(page_html, (gssize)n, NULL);
    webkit_uri_scheme_request_finish(request, stream, (gint64)n, "text/html");
  }
  g_object_unref(stream);
}

/* velmora's test, word for word in effect: DRI3 or DRI2 on the X server. */
static gboolean x_server_renders_directly(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return TRUE;
  int opcode = 0, event = 0, error = 0;
  const gboolean direct = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                          XQueryExtension(display, "DRI2", &opcode, &event, &error);
  XCloseDisplay(display);
  return direct;
}

int main(int argc, char** argv) {
  const gboolean software_gl = !x_server_renders_directly();
  if (software_gl) setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 0);
  gtk_init(&argc, &argv);
  if (argc > 1 && !g_file_get_contents(argv[1], &picture_bytes, &picture_size, NULL)) picture_bytes = NULL;
  page_html = g_strdup_printf(kPage, picture_bytes ? "<img src=\"anchor://page/picture\" alt=\"\">" : "");

  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "anchor", serve, NULL, NULL);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "anchor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  WebKitSettings* settings = webkit_settings_new();
  if (software_gl)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, NULL));
  g_object_unref(settings);
  const GdkRGBA background = {0x0f / 255.0, 0x11 / 255.0, 0x15 / 255.0, 1.0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "window { background-color: #0f1115; }", -1, NULL);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "anchor://page/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

#include "platform/gtk/shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>

#include "platform/gtk/gdk_x11.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/shell_view.h"
#include "platform/gtk/user_time.h"
#include "platform/gtk/web_sandbox.h"
#include "platform/gtk/window_frame.h"

namespace velmora::gtk {

namespace {

// Begins every answer to a page command; web/shell/page-script.js knows it.
constexpr std::string_view kReplyMark = "velmora-reply:";

using View = GtkShell::View;

// The script that calls a page callback. A callback may be missing (a page
// without the shell script, or one that is still loading); a failed call
// must not throw into the page.
std::string callback_script(uint64_t handler, const std::string& value_json) {
  return "(function(){var s=window.__velmoraShell;if(s&&s.runCallback){s.runCallback(" + std::to_string(handler) + "," +
         value_json + ");}})();";
}

std::string labels_script(std::string_view window_label, std::string_view webview_label, bool composited,
                          std::string_view theme) {
  Json labels = Json::object();
  labels["window"] = std::string(window_label);
  labels["webview"] = std::string(webview_label);
  // Only a composited view blurs what lies behind a translucent bar.
  labels["backdropBlur"] = composited;
  labels["theme"] = std::string(theme);
  return "window.__VELMORA_LABELS__ = " + labels.dump(-1, ' ', false, Json::error_handler_t::replace) + ";\n";
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* view = static_cast<View*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No page opens windows: every window of the program is made by the
    // program itself.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    // A view shows its own page and nothing else: not a stored file (which
    // would then run as a document of our origin), not another page.
    if (!uri || !view->shell->navigation_allowed(view, uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  // Keep editing and copying; drop navigation (a reload would lose the
  // page's state) and the inspector.
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* i = items; i; i = i->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
        webkit_context_menu_remove(menu, item);
        break;
      default:
        break;
    }
  }
  g_list_free(items);
  // A menu of separators only is no menu.
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
    if (!webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(i->data))) return FALSE;
  return TRUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* view = static_cast<View*>(data);
  // A new document has none of the old one's callbacks.
  if (event == WEBKIT_LOAD_COMMITTED) view->shell->page_gone(view);
  if (event == WEBKIT_LOAD_FINISHED) view->shell->page_loaded(view);
}

void on_web_process_terminated(WebKitWebView* webview, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* view = static_cast<View*>(data);
  std::cerr << "velmora: the page of window " << view->label << " stopped ("
            << (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crashed")
            << "); loading it again" << std::endl;
  view->shell->page_gone(view);
  webkit_web_view_reload(webview);
}

// The reply of one script message: answered at most once; the reply object
// is released on the main thread whoever drops the last copy.
//
// The answer travels as the reply's error message, a plain string that WebKit
// carries to the page without any JavaScript value on this side: a value needs
// a JavaScript context of this process, and a context kept until a command
// answers from another thread is released later from the main loop, when its
// page (or, after a restart in place, WebKit itself) may be gone. The page
// script knows the mark and resolves the page's promise with the text.
struct ReplyState {
  WebKitScriptMessageReply* reply = nullptr;
  bool answered = false;

  ~ReplyState() {
    WebKitScriptMessageReply* r = reply;
    if (!r) return;
    auto release = [r] { webkit_script_message_reply_unref(r); };
    if (on_main_thread()) {
      release();
    } else {
      post_to_main(release);
    }
  }

  void send(const std::string& envelope) {
    if (answered || !reply) return;
    answered = true;
    const std::string marked = std::string(kReplyMark) + envelope;
    webkit_script_message_reply_return_error_message(reply, marked.c_str());
  }
};

PageReply page_reply(std::shared_ptr<ReplyState> state) {
  return [state = std::move(state)](std::string envelope) {
    if (on_main_thread()) {
      state->send(envelope);
    } else {
      post_to_main([state, envelope = std::move(envelope)] { state->send(envelope); });
    }
  };
}

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* view = static_cast<View*>(data);
  auto state = std::make_shared<ReplyState>();
  state->reply = webkit_script_message_reply_ref(reply);
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* s = jsc_value_to_string(value);
    text = s ? s : "";
    g_free(s);
  }
  view->shell->on_script_message(view, std::move(text), page_reply(std::move(state)));
  return TRUE;
}

// The page has painted what it first shows (GtkShell::page_loaded).
void on_settled_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  auto* view = static_cast<View*>(data);
  view->shell->page_settled(view);
}

// The page tells which language it shows (its document's lang attribute),
// for the buttons of the program's own dialogs.
void on_language_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* view = static_cast<View*>(data);
  // This signal of the 4.1 API carries a WebKitJavascriptResult, not the
  // value itself.
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!value || !jsc_value_is_string(value)) return;
  gchar* s = jsc_value_to_string(value);
  const std::string code = s ? s : "";
  g_free(s);
  // A language code, not a text to keep.
  if (code.size() <= 16) view->language = code;
}

gboolean on_delete_event(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* view = static_cast<View*>(data);
  // The back end's handler decides, from the program's work queue; the
  // window stays until it has.
  view->shell->dispatch_close(view->label, gdk_event_get_time(event));
  return TRUE;
}

constexpr GdkWindowState kNotNormal = static_cast<GdkWindowState>(
    GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED);

// Keeps the window's normal size and place as the window manager reports
// them, so that a maximised window can tell where unmaximising returns it.
gboolean on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
  auto* view = static_cast<View*>(data);
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  if (!gdk_window || (gdk_window_get_state(gdk_window) & kNotNormal) != 0 || view->maximized) return FALSE;
  int w = 0, h = 0, x = 0, y = 0;
  gtk_window_get_size(GTK_WINDOW(widget), &w, &h);
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  view->normal_size = std::make_pair(w, h);
  view->normal_at = std::make_pair(x, y);
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* view = static_cast<View*>(data);
  view->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  view->minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  view->focused = (event->new_window_state & GDK_WINDOW_STATE_FOCUSED) != 0;
  return FALSE;
}

// A WebDriver session asks for a browsing context: the library window's
// view (every view of an automated program is marked as controlled by
// automation, so the session finds the others as further windows).
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  return WEBKIT_WEB_VIEW(static_cast<GtkShell*>(data)->view_for_automation());
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), shell);
}

// Without direct rendering WebKit is asked to paint on the CPU (it reads
// this variable in the web process it starts, which inherits our
// environment): the first paint of the library window took ~0.7 s instead
// of ~0.25 s. A value the user set wins.
void prefer_cpu_drawing() { setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", /*overwrite=*/0); }

GdkPixbuf* icon_pixbuf(const ShellOptions& options) {
  if (options.icon_width == 0 || options.icon_rgba.size() != size_t{options.icon_width} * options.icon_height * 4)
    return nullptr;
  auto* pixels = new std::vector<uint8_t>(options.icon_rgba);
  return gdk_pixbuf_new_from_data(
      pixels->data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(options.icon_width),
      static_cast<int>(options.icon_height), static_cast<int>(options.icon_width) * 4,
      [](guchar*, gpointer d) { delete static_cast<std::vector<uint8_t>*>(d); }, pixels);
}

int logical(double v) { return std::max(1, static_cast<int>(std::lround(v))); }

// A page's frame reaches its view on a later turn of the main loop than the
// messages the page sends after it: WebKit renders the frame on another
// thread first. (Measured under Xvfb on a busy machine: the frame that took
// the countdown notice away was drawn 50 ms after the page's change and
// after the page's answer two animation frames later had arrived.) What the
// windows show has settled once no view has drawn for this long.
constexpr std::chrono::milliseconds kPaintQuiet{150};
constexpr guint kPaintPollMs = 10;

GdkRGBA opaque(uint32_t rgb) {
  return GdkRGBA{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1.0};
}

// The colour a view and its window show where the page has not painted: the
// web view's own background (white by default), and the window's behind it
// until the view is first drawn.
void paint_background(GtkWidget* window, WebKitWebView* webview, uint32_t rgb) {
  const GdkRGBA colour = opaque(rgb);
  webkit_web_view_set_background_color(webview, &colour);
  char rule[64];
  std::snprintf(rule, sizeof rule, "window { background-color: #%06x; }", static_cast<unsigned>(rgb & 0xffffff));
  GtkStyleContext* style = gtk_widget_get_style_context(window);
  auto* old = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(window), "velmora-background"));
  if (old) gtk_style_context_remove_provider(style, GTK_STYLE_PROVIDER(old));
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, rule, -1, nullptr);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The window keeps the provider (and drops it with itself), so a later
  // colour replaces it instead of piling up.
  g_object_set_data_full(G_OBJECT(window), "velmora-background", css, g_object_unref);
}

gboolean on_view_draw(GtkWidget*, cairo_t*, gpointer data) {
  static_cast<View*>(data)->drawn_at = std::chrono::steady_clock::now();
  return FALSE;
}

// A see-through window paints its own background (app-paintable), and GTK
// leaves in the frame whatever the previous frame put there. WebKit, when it
// composites on the GPU, blends the page over that: each frame of a drag
// added its translucent layers to the last one's, a trail of boxes under a
// dim that grew darker. Each frame therefore starts from nothing.
gboolean on_see_through_draw_start(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;
}

// The backdrop goes in after the page, behind it: WebKit painting on the CPU
// copies the page's pixels into the frame (translucency and all) rather than
// blending them, so a picture painted first would be wiped out. Behind the
// page's pixels, the picture shows through each of them as much as that
// pixel is transparent, which is the blend the page's colours ask for; and
// the window's alpha channel holds what the page left transparent whether
// or not a compositing manager runs.
gboolean on_see_through_draw_end(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* view = static_cast<View*>(data);
  if (!view->backdrop) return FALSE;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
  cairo_set_source_surface(cr, view->backdrop, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture in cairo's opaque pixel format (a native-endian 0xXXRRGGBB
// word per pixel), or an error. Image surfaces belong to no thread, so the
// conversion runs on the caller's.
Result<SurfacePtr> backdrop_surface(const PixelImage& picture) {
  if (picture.width == 0 || picture.height == 0 || picture.rgba.size() != size_t{picture.width} * picture.height * 4 ||
      picture.width > INT32_MAX || picture.height > INT32_MAX)
    return fail("a backdrop of " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                " pixels with " + std::to_string(picture.rgba.size()) + " bytes is not a picture");
  SurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(picture.width), static_cast<int>(picture.height)),
      cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return fail(std::string("cannot hold a backdrop: ") + cairo_status_to_string(cairo_surface_status(surface.get())));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface.get()));
  const uint8_t* src = picture.rgba.data();
  for (uint32_t y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (uint32_t x = 0; x < picture.width; ++x, src += 4)
      row[x] = (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// One wait_until_painted call, shared by its caller and the main loop.
struct PaintWait {
  GtkShell* shell = nullptr;
  std::chrono::steady_clock::time_point since;  // the call's start
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;  // guarded by mu
  bool gone = false;  // guarded by mu: the caller stopped waiting
};

}  // namespace

// ---------------------------------------------------------------------------
// Set-up

GtkShell::GtkShell(ShellOptions options) : options_(std::move(options)) {}

GtkShell::~GtkShell() = default;

void GtkShell::set_page_theme(std::string theme, uint32_t background) {
  post_to_main([this, theme = std::move(theme), background] {
    options_.page_theme = theme;
    options_.page_background = background;
    for (const auto& [label, view] : views_)
      if (!view->spec.transparent) paint_background(view->window, view->webview, background);
  });
}

std::string GtkShell::engine_version() {
  return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

Status GtkShell::init(int* argc, char*** argv) {
  init_main_thread();
  software_gl_ = !x_server_renders_directly();
  if (software_gl_) prefer_cpu_drawing();
  g_set_prgname("velmora");
  g_set_application_name("velmora");
  if (!gtk_init_check(argc, argv)) return fail("cannot open the X display (is DISPLAY set?)");
  GdkDisplay* display = gdk_display_get_default();
  if (!is_x11_display(display)) return fail("velmora needs an X11 display (global hotkeys and screen capture use X11)");

  if (GdkPixbuf* icon = icon_pixbuf(options_)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }

  WebKitWebContext* context = webkit_web_context_get_default();
  web_context_ = context;
  // Before the first view starts a web process: the pages and the pictures
  // they show are parsed and decoded inside bubblewrap's namespaces.
  (void)enable_web_sandbox(context);
  register_page_scheme(context, this);
  // Pages keep nothing in browser storage; no cache of our own pages is
  // wanted either (a new program file brings new pages).
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), this);
  }
  initialised_ = true;
  return ok();
}

void GtkShell::run() {
  gtk_main();
  // gtk_main returns only when something quit it; the program ends here
  // like every other purposeful ending.
  std::fflush(nullptr);
  ::_exit(0);
}

ServedResponse GtkShell::serve(std::string_view path) const {
  if (!scheme_server_) return ServedResponse{404, "text/plain", {}, {}};
  return scheme_server_(path);
}

GtkShell::View* GtkShell::find(std::string_view label) const {
  auto it = views_.find(label);
  return it == views_.end() ? nullptr : it->second.get();
}

Result<GtkShell::View*> GtkShell::require(std::string_view label) const {
  if (View* view = find(label)) return view;
  return fail("window not found: " + std::string(label));
}

GtkWindow* GtkShell::gtk_window(std::string_view label) const {
  View* view = find(label);
  return view ? GTK_WINDOW(view->window) : nullptr;
}

uint32_t GtkShell::server_time() const {
  for (const auto& [label, view] : views_)
    if (GdkWindow* window = gtk_widget_get_window(view->window)) return x11_server_time(window);
  return GDK_CURRENT_TIME;
}

std::string GtkShell::view_uri(std::string_view label) const {
  View* view = find(label);
  if (!view) return {};
  const char* uri = webkit_web_view_get_uri(view->webview);
  return uri ? uri : "";
}

void* GtkShell::view_for_automation() {
  if (View* main = find("main")) return main->webview;
  return views_.empty() ? nullptr : views_.begin()->second->webview;
}

uint32_t GtkShell::focus_time() const {
  if (uint32_t t = current_user_time()) return t;
  // A command from a page: the click or key press behind it was the last
  // user event GDK saw.
  GdkDisplay* display = gdk_display_get_default();
  if (is_x11_display(display)) return x11_user_time(display);
  return GDK_CURRENT_TIME;
}

// ---------------------------------------------------------------------------
// The transport

void GtkShell::on_script_message(View* view, std::string text, PageReply reply) {
  if (!hooks_.request) {
    reply("{\"ok\":false,\"error\":\"the program is not ready\"}");
    return;
  }
  hooks_.request(view->label, view_uri(view->label), std::move(text), std::move(reply));
}

void GtkShell::page_gone(View* view) {
  if (hooks_.page_gone) hooks_.page_gone(view->label);
}

// The hidden windows' pages share the shown page's web process: loaded
// while it lists the library and decodes the first pictures, they held up
// the answers to its commands and its first frames (measured on a busy
// machine: its first listing's answer reached it 200 to 400 ms later, as
// those pages' loads ended). They wait until the shown
// page has painted what it first shows, which it reports, or until this
// long after its load has ended.
constexpr guint kSettleWaitMs = 4000;

void GtkShell::page_loaded(View* view) {
  if (!view->loads_first || shown_page_loaded_ || settle_timer_) return;
  settle_timer_ = g_timeout_add(
      kSettleWaitMs,
      [](gpointer data) -> gboolean {
        auto* shell = static_cast<GtkShell*>(data);
        shell->settle_timer_ = 0;
        shell->load_deferred_pages();
        return G_SOURCE_REMOVE;
      },
      this);
}

void GtkShell::page_settled(View* view) {
  if (view->loads_first) load_deferred_pages();
}

void GtkShell::load_deferred_pages() {
  if (shown_page_loaded_) return;
  shown_page_loaded_ = true;
  shown_page_loading_ = false;
  if (settle_timer_) g_source_remove(settle_timer_);
  settle_timer_ = 0;
  for (auto& [label, other] : views_) {
    if (other->deferred_uri.empty()) continue;
    const std::string uri = std::move(other->deferred_uri);
    other->deferred_uri.clear();
    webkit_web_view_load_uri(other->webview, uri.c_str());
  }
}

void GtkShell::view_event(const std::string& view, const std::string& event, const Json& payload) {
  if (hooks_.view_event) hooks_.view_event(view, event, payload);
}

bool GtkShell::navigation_allowed(const View* view, std::string_view uri) const {
  if (hooks_.navigation_allowed) return hooks_.navigation_allowed(view->spec.page, uri);
  return uri == std::string(kOrigin) + "/" + view->spec.page;
}

void GtkShell::dispatch_close(const std::string& label, uint32_t x_time) {
  if (!hooks_.dispatch) {
    (void)request_close(label);
    return;
  }
  hooks_.dispatch([this, label] { (void)request_close(label); }, x_time);
}

void GtkShell::call_back(const std::string& view, uint64_t handler, std::string value_json) {
  // Always through the main thread's queue: the caller may be a worker
  // thread, and calls of one thread keep their order this way.
  post_to_main([this, view, handler, value_json = std::move(value_json)] {
    View* target = find(view);
    if (!target) return;
    const std::string script = callback_script(handler, value_json);
    webkit_web_view_evaluate_javascript(target->webview, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  });
}

// ---------------------------------------------------------------------------
// Windows

Status GtkShell::create(const WindowSpec& spec) {
  if (!on_main_thread()) return call_on_main([&] { return create(spec); });
  if (!initialised_) return fail("the shell is not initialised");
  if (spec.label.empty() || spec.page.empty()) return fail("a window needs a label and a page");
  if (find(spec.label)) return fail("a window labelled " + spec.label + " exists already");

  auto view = std::make_unique<View>();
  view->shell = this;
  view->label = spec.label;
  view->spec = spec;
  // Until the window manager reports one, the normal place is the one asked
  // for: a window maximised before it was first mapped never had another.
  view->normal_size = std::make_pair(logical(spec.size.width), logical(spec.size.height));
  if (spec.position)
    view->normal_at = std::make_pair(static_cast<int>(std::lround(spec.position->x)),
                                     static_cast<int>(std::lround(spec.position->y)));

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  view->window = window;
  gtk_window_set_title(GTK_WINDOW(window), spec.title.c_str());
  gtk_window_set_role(GTK_WINDOW(window), spec.label.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), logical(spec.size.width), logical(spec.size.height));
  if (spec.min_size) {
    GdkGeometry geometry{};
    geometry.min_width = logical(spec.min_size->width);
    geometry.min_height = logical(spec.min_size->height);
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  if (spec.position)
    gtk_window_move(GTK_WINDOW(window), static_cast<int>(std::lround(spec.position->x)),
                    static_cast<int>(std::lround(spec.position->y)));
  gtk_window_set_resizable(GTK_WINDOW(window), spec.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), spec.decorations);
  gtk_window_set_keep_above(GTK_WINDOW(window), spec.always_on_top);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), spec.skip_taskbar);
  gtk_window_set_skip_pager_hint(GTK_WINDOW(window), spec.skip_taskbar);
  if (spec.transparent) {
    // An alpha channel in every case: with a compositing manager it lets the
    // screen show through; without one the window's transparent parts are
    // black, and only a backdrop (set_backdrop) fills them, which needs the
    // channel to know where the page left them transparent.
    GdkScreen* screen = gtk_widget_get_screen(window);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(window, visual);
    gtk_widget_set_app_paintable(window, TRUE);
    g_signal_connect(window, "draw", G_CALLBACK(on_see_through_draw_start), view.get());
    g_signal_connect_after(window, "draw", G_CALLBACK(on_see_through_draw_end), view.get());
  }

  // Each view has its own content manager: the bridge's messages name the
  // manager, which names the view and so the window label.
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  view->content = content;
  const std::string source =
      labels_script(spec.label, spec.label, !software_gl_, options_.page_theme) + options_.page_script;
  const std::string own_pages = std::string(kOrigin) + "/*";
  const gchar* allow[] = {own_pages.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  g_signal_connect(content, "script-message-with-reply-received::velmora", G_CALLBACK(on_bridge_message), view.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "velmora", nullptr);
  g_signal_connect(content, "script-message-received::velmoraLanguage", G_CALLBACK(on_language_message), view.get());
  webkit_user_content_manager_register_script_message_handler(content, "velmoraLanguage");
  g_signal_connect(content, "script-message-received::velmoraSettled", G_CALLBACK(on_settled_message), view.get());
  webkit_user_content_manager_register_script_message_handler(content, "velmoraSettled");

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // Painting on the CPU is not enough there: the composited layers of the
  // page would still be put together through the software OpenGL, whose
  // set-up and shader compiles came before the first paint of every window
  // (its threads took more CPU than the painting itself). The pages use no
  // effect that needs compositing; the one they lose, the blur behind the
  // translucent bars, the page script reports, so the pages make those
  // bars opaque instead of letting text show through them.
  // A see-through view is the exception: painting on the CPU without
  // compositing, WebKit does not clear what it repaints of a transparent
  // page, so each frame of a drag laid its translucent layers over the last
  // ones (measured: the overlay's twice-dimmed outside went from 52% to 99%
  // dark within a few moves). Composited, each frame is the page alone.
  if (software_gl_ && !spec.transparent)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // For diagnosing a page: VELMORA_PAGE_CONSOLE=1 copies its console to
  // standard output.
  const char* console = std::getenv("VELMORA_PAGE_CONSOLE");
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, console && std::string_view(console) == "1");

  GObject* webview_object = nullptr;
  const gboolean automated = options_.automation ? TRUE : FALSE;
  if (options_.share_web_process && first_view_) {
    webview_object =
        G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first_view_, "user-content-manager", content,
                              "settings", settings, "is-controlled-by-automation", automated, nullptr));
  } else {
    webview_object =
        G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager", content,
                              "settings", settings, "is-controlled-by-automation", automated, nullptr));
  }
  g_object_unref(settings);
  WebKitWebView* webview = WEBKIT_WEB_VIEW(webview_object);
  view->webview = webview;
  if (!first_view_) first_view_ = webview;
  if (spec.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(webview, &clear);
  } else {
    // A dark page must not open on a white frame: the first paint comes
    // from the web process a good moment after the window is mapped.
    paint_background(window, webview, options_.page_background);
  }
  g_signal_connect(webview, "decide-policy", G_CALLBACK(on_decide_policy), view.get());
  g_signal_connect(webview, "context-menu", G_CALLBACK(on_context_menu), view.get());
  g_signal_connect(webview, "load-changed", G_CALLBACK(on_load_changed), view.get());
  g_signal_connect(webview, "web-process-terminated", G_CALLBACK(on_web_process_terminated), view.get());
  g_signal_connect(webview, "draw", G_CALLBACK(on_view_draw), view.get());
  g_signal_connect(webview, "script-dialog", G_CALLBACK(on_script_dialog), view.get());
  connect_file_drops(view.get());
  if (!spec.decorations && spec.resizable) connect_resize_edges(view.get());
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webview));

  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), view.get());
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), view.get());
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), view.get());
  connect_screen_reader(view.get());

  const std::string uri = std::string(kOrigin) + "/" + spec.page;
  // The pages of hidden windows share the web process with the shown one:
  // loaded while it loads, they would delay what the user is waiting for.
  if (!spec.visible && shown_page_loading_)
    view->deferred_uri = uri;
  else
    webkit_web_view_load_uri(webview, uri.c_str());
  if (spec.visible && !shown_page_loaded_) {
    shown_page_loading_ = true;
    view->loads_first = true;
  }

  gtk_widget_show(GTK_WIDGET(webview));
  // Realised also while hidden, so its page lays out and a later show or
  // focus can stamp the window with the user's time.
  gtk_widget_realize(window);
  View* raw = view.get();
  views_.emplace(spec.label, std::move(view));
  if (spec.visible) {
    raw->shown_before = true;
    gtk_widget_show(window);
    gdk_display_flush(gdk_display_get_default());
  }
  return ok();
}

bool GtkShell::exists(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return exists(label); });
  return find(label) != nullptr;
}

std::vector<std::string> GtkShell::labels() {
  if (!on_main_thread()) return call_on_main([&] { return labels(); });
  std::vector<std::string> out;
  for (const auto& [label, view] : views_) out.push_back(label);
  return out;
}

Status GtkShell::show(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return show(label); });
  VELMORA_ASSIGN(View * view, require(label));
  // A window shown before the shown page settled brings its page at once.
  if (!view->deferred_uri.empty()) {
    const std::string uri = std::move(view->deferred_uri);
    view->deferred_uri.clear();
    webkit_web_view_load_uri(view->webview, uri.c_str());
  }
  GdkWindow* gdk_window = gtk_widget_get_window(view->window);
  if (gdk_window && current_user_time()) set_x11_user_time(gdk_window, current_user_time());
  // A window manager may place a window anew each time it is mapped: one
  // given an exact place (an overlay over its monitor) goes back there, and
  // so does one the user had somewhere before it was hidden. One shown for
  // the first time without a place opens inside the work area.
  // A window shown already stays where the user has it now (showing the
  // library window again for the search hotkey must not move it back).
  const bool mapping = !gtk_widget_get_visible(view->window);
  const bool first_showing =
      !view->kept_at && !view->placed_at && !view->spec.position && mapping && !view->shown_before;
  if (first_showing) place_in_work_area(view);
  if (mapping && view->kept_at) gtk_window_move(GTK_WINDOW(view->window), view->kept_at->first, view->kept_at->second);
  gtk_widget_show(view->window);
  view->shown_before = true;
  if (mapping && view->placed_at) {
    const int scale = gtk_widget_get_scale_factor(view->window);
    gtk_window_move(GTK_WINDOW(view->window), view->placed_at->x / scale, view->placed_at->y / scale);
  } else if (mapping && view->kept_at) {
    gtk_window_move(GTK_WINDOW(view->window), view->kept_at->first, view->kept_at->second);
  }
  gdk_display_flush(gdk_display_get_default());
  return ok();
}

void GtkShell::place_in_work_area(View* view) {
  // The library window's monitor: where the user works with the program.
  View* main = find("main");
  GdkWindow* anchor = main && main != view ? gtk_widget_get_window(main->window) : nullptr;
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = anchor ? gdk_display_get_monitor_at_window(display, anchor) : nullptr;
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(view->window), &width, &height);
  const int min_width = view->spec.min_size ? logical(view->spec.min_size->width) : 1;
  const int min_height = view->spec.min_size ? logical(view->spec.min_size->height) : 1;
  // The frame is not known before the window manager draws it; a title
  // bar and borders come to about this much.
  const int frame = view->spec.decorations ? 40 : 0;
  const Box box =
      place_in_area(width, height, min_width, min_height, Box{area.x, area.y, area.width, area.height}, frame);
  if (box.width != width || box.height != height) gtk_window_resize(GTK_WINDOW(view->window), box.width, box.height);
  gtk_window_move(GTK_WINDOW(view->window), box.x, box.y);
}

Status GtkShell::hide(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return hide(label); });
  VELMORA_ASSIGN(View * view, require(label));
  // A window the user can move (a resizable one: not an overlay, which
  // covers its monitor exactly) goes back where the user left it, not to
  // the place it was first given.
  if (gtk_widget_get_visible(view->window) && (!view->placed_at || view->spec.resizable)) {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(view->window), &x, &y);
    view->kept_at = std::make_pair(x, y);
    view->placed_at.reset();
  }
  gtk_widget_hide(view->window);
  // The unmap has reached the server when this returns, so a caller that
  // reads the screen next (the region capture) reads it without this
  // window. What lay below it repaints while the caller waits: the main
  // loop, and with it our own windows, is never held by a command.
  gdk_display_sync(gdk_display_get_default());
  return ok();
}

Status GtkShell::unminimize(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return unminimize(label); });
  VELMORA_ASSIGN(View * view, require(label));
  gtk_window_deiconify(GTK_WINDOW(view->window));
  gdk_display_flush(gdk_display_get_default());
  return ok();
}

Status GtkShell::focus(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return focus(label); });
  VELMORA_ASSIGN(View * view, require(label));
  const uint32_t time = focus_time();
  GdkWindow* gdk_window = gtk_widget_get_window(view->window);
  if (gdk_window && time) set_x11_user_time(gdk_window, time);
  gtk_window_present_with_time(GTK_WINDOW(view->window), time);
  gtk_widget_grab_focus(GTK_WIDGET(view->webview));
  gdk_display_flush(gdk_display_get_default());
  return ok();
}

Status GtkShell::set_physical_size(std::string_view label, PhysicalSize size) {
  if (!on_main_thread()) return call_on_main([&] { return set_physical_size(label, size); });
  VELMORA_ASSIGN(View * view, require(label));
  if (size.width == 0 || size.height == 0) return fail("a window size must not be empty");
  const int scale = gtk_widget_get_scale_factor(view->window);
  const int w = std::max(1, static_cast<int>(size.width) / scale);
  const int h = std::max(1, static_cast<int>(size.height) / scale);
  // A window that is not resizable takes the size its content asks for.
  if (!view->spec.resizable) gtk_widget_set_size_request(GTK_WIDGET(view->webview), w, h);
  gtk_window_set_default_size(GTK_WINDOW(view->window), w, h);
  gtk_window_resize(GTK_WINDOW(view->window), w, h);
  gdk_display_flush(gdk_display_get_default());
  return ok();
}

Status GtkShell::set_physical_position(std::string_view label, PhysicalPosition position) {
  if (!on_main_thread()) return call_on_main([&] { return set_physical_position(label, position); });
  VELMORA_ASSIGN(View * view, require(label));
  const int scale = gtk_widget_get_scale_factor(view->window);
  view->placed_at = position;
  if (!view->maximized) view->normal_at = std::make_pair(position.x / scale, position.y / scale);
  gtk_window_move(GTK_WINDOW(view->window), position.x / scale, position.y / scale);
  gdk_display_flush(gdk_display_get_default());
  return ok();
}

Status GtkShell::set_backdrop(std::string_view label, std::shared_ptr<const PixelImage> picture) {
  SurfacePtr surface(nullptr, cairo_surface_destroy);
  if (picture) {
    auto made = backdrop_surface(*picture);
    if (!made) return fail(made.error());
    surface = std::move(*made);
  }
  return call_on_main([&]() -> Status {
    VELMORA_ASSIGN(View * view, require(label));
    if (view->backdrop) cairo_surface_destroy(view->backdrop);
    view->backdrop = surface.release();
    if (view->backdrop) {
      // One picture pixel per physical pixel, whatever GTK's scale.
      const int scale = gtk_widget_get_scale_factor(view->window);
      cairo_surface_set_device_scale(view->backdrop, scale, scale);
    }
    gtk_widget_queue_draw(view->window);
    return ok();
  });
}

Result<bool> GtkShell::is_visible(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return is_visible(label); });
  VELMORA_ASSIGN(View * view, require(label));
  return static_cast<bool>(gtk_widget_get_visible(view->window));
}

Status GtkShell::set_event_handler(std::string_view label, WindowEventHandler handler) {
  if (!on_main_thread()) return call_on_main([&] { return set_event_handler(label, std::move(handler)); });
  VELMORA_ASSIGN(View * view, require(label));
  view->handler = std::move(handler);
  return ok();
}

Result<std::vector<Monitor>> GtkShell::monitors() {
  if (!on_main_thread()) return call_on_main([&] { return monitors(); });
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return fail("no display");
  std::vector<Monitor> out;
  const int n = gdk_display_get_n_monitors(display);
  for (int i = 0; i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (!monitor) continue;
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    const int scale = std::max(1, gdk_monitor_get_scale_factor(monitor));
    Monitor m;
    m.position = PhysicalPosition{geometry.x * scale, geometry.y * scale};
    m.size =
        PhysicalSize{static_cast<uint32_t>(geometry.width * scale), static_cast<uint32_t>(geometry.height * scale)};
    m.scale_factor = scale;
    out.push_back(m);
  }
  return out;
}

Status GtkShell::minimize(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return minimize(label); });
  VELMORA_ASSIGN(View * view, require(label));
  gtk_window_iconify(GTK_WINDOW(view->window));
  return ok();
}

Status GtkShell::maximize(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return maximize(label); });
  VELMORA_ASSIGN(View * view, require(label));
  gtk_window_maximize(GTK_WINDOW(view->window));
  return ok();
}

Status GtkShell::unmaximize(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return unmaximize(label); });
  VELMORA_ASSIGN(View * view, require(label));
  gtk_window_unmaximize(GTK_WINDOW(view->window));
  return ok();
}

Status GtkShell::start_dragging(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return start_dragging(label); });
  VELMORA_ASSIGN(View * view, require(label));
  GdkDisplay* display = gdk_display_get_default();
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  gint x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  const guint32 time = x11_user_time(display);
  gtk_window_begin_move_drag(GTK_WINDOW(view->window), 1, x, y, time);
  return ok();
}

Result<WindowState> GtkShell::state(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return state(label); });
  VELMORA_ASSIGN(View * view, require(label));
  WindowState s;
  s.visible = gtk_widget_get_visible(view->window);
  s.minimized = view->minimized;
  s.maximized = view->maximized;
  s.focused = gtk_window_is_active(GTK_WINDOW(view->window));
  const char* title = gtk_window_get_title(GTK_WINDOW(view->window));
  s.title = title ? title : "";
  const int scale = gtk_widget_get_scale_factor(view->window);
  s.scale_factor = scale;
  int w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(view->window), &w, &h);
  s.inner_size =
      PhysicalSize{static_cast<uint32_t>(std::max(0, w * scale)), static_cast<uint32_t>(std::max(0, h * scale))};
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(view->window), &x, &y);
  s.outer_position = PhysicalPosition{x * scale, y * scale};
  if (view->normal_size)
    s.normal_size = PhysicalSize{static_cast<uint32_t>(std::max(0, view->normal_size->first * scale)),
                                 static_cast<uint32_t>(std::max(0, view->normal_size->second * scale))};
  if (view->normal_at)
    s.normal_position = PhysicalPosition{view->normal_at->first * scale, view->normal_at->second * scale};
  return s;
}

Result<WindowSpec> GtkShell::spec(std::string_view label) {
  if (!on_main_thread()) return call_on_main([&] { return spec(label); });
  VELMORA_ASSIGN(View * view, require(label));
  return view->spec;
}

Status GtkShell::wait_until_painted(std::chrono::milliseconds limit) {
  // The main loop cannot wait for its own draws; what it has drawn so far
  // reaches the server at least.
  if (on_main_thread()) {
    gdk_display_sync(gdk_display_get_default());
    return ok();
  }
  auto wait = std::make_shared<PaintWait>();
  wait->shell = this;
  wait->since = std::chrono::steady_clock::now();
  post_to_main([wait] {
    auto* held = new std::shared_ptr<PaintWait>(wait);
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, kPaintPollMs,
        [](gpointer data) -> gboolean {
          PaintWait& w = **static_cast<std::shared_ptr<PaintWait>*>(data);
          {
            std::lock_guard lock(w.mu);
            if (w.gone) return G_SOURCE_REMOVE;
          }
          if (std::chrono::steady_clock::now() - w.shell->last_drawn(w.since) < kPaintQuiet) return G_SOURCE_CONTINUE;
          // What the windows drew has been sent; the round trip makes sure
          // the X server took it in before the caller's own connection reads
          // the screen.
          gdk_display_sync(gdk_display_get_default());
          std::lock_guard lock(w.mu);
          w.done = true;
          w.cv.notify_all();
          return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<std::shared_ptr<PaintWait>*>(data); });
  });
  std::unique_lock lock(wait->mu);
  if (!wait->cv.wait_for(lock, limit, [&] { return wait->done; })) {
    wait->gone = true;
    return fail("the windows did not stop drawing within " + std::to_string(limit.count()) + " ms");
  }
  return ok();
}

std::chrono::steady_clock::time_point GtkShell::last_drawn(std::chrono::steady_clock::time_point since) const {
  std::chrono::steady_clock::time_point last = since;
  for (const auto& [label, view] : views_) {
    // A hidden or minimised window puts nothing on the screen.
    if (!gtk_widget_get_mapped(view->window) || view->minimized) continue;
    last = std::max(last, view->drawn_at);
  }
  return last;
}

Result<bool> GtkShell::request_close(std::string_view label) {
  // The back end's handler runs on the caller's thread (the command worker):
  // it reads the program's state, which the main thread never waits for.
  const std::string name(label);
  auto of_window = [&]() -> Result<WindowEventHandler> {
    VELMORA_ASSIGN(View * view, require(name));
    return view->handler;  // a copy: the handler may replace itself
  };
  VELMORA_ASSIGN(WindowEventHandler handler, call_on_main(of_window));
  CloseVerdict verdict = CloseVerdict::kClose;
  if (handler) verdict = handler(WindowEvent{name, WindowEventKind::kCloseRequested});
  if (verdict != CloseVerdict::kClose) return false;
  WindowEventHandler last = call_on_main([&]() -> WindowEventHandler {
    View* still = find(name);
    return still ? close_window(still) : WindowEventHandler{};
  });
  if (last) last(WindowEvent{name, WindowEventKind::kDestroyed});
  return true;
}

WindowEventHandler GtkShell::close_window(View* view) {
  auto it = views_.find(view->label);
  if (it == views_.end()) return {};
  std::unique_ptr<View> owned = std::move(it->second);
  views_.erase(it);
  if (hooks_.page_gone) hooks_.page_gone(owned->label);
  if (first_view_ == owned->webview) first_view_ = nullptr;
  if (owned->leave_source) g_source_remove(owned->leave_source);
  g_signal_handlers_disconnect_by_data(owned->content, owned.get());
  g_signal_handlers_disconnect_by_data(owned->webview, owned.get());
  g_signal_handlers_disconnect_by_data(owned->window, owned.get());
  gtk_widget_destroy(owned->window);
  g_object_unref(owned->content);
  if (owned->backdrop) cairo_surface_destroy(owned->backdrop);
  owned->backdrop = nullptr;
  return std::move(owned->handler);
}

}  // namespace velmora::gtk

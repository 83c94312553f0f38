// The GTK 3 + WebKitGTK application shell of the desktop program: native
// windows with one web view each, the program's own URI scheme that serves
// the embedded pages and the stored images, the transport of the pages'
// command bridge (script messages with replies) and of the callbacks the
// program sends them, and file drops.
//
// What the bridge decides (which document may send which command, their
// order, the answers, the subscriptions) is not decided here: every
// message goes to the request hook with the view's current URL, and the
// program calls back through call_back(). This shell adds the GTK side only.
//
// Every page is loaded from one origin, velmora-app://localhost, so that a
// page's fetch of a stored image and a canvas export of it are same-origin.
// Each navigation is put to the navigation hook; no page opens a window, and
// a drag from one of our views never drops on another. Files dragged from
// other programs reach a page that accepts drops as shell://drag-* events.
//
// Thread contract: the Windows operations and call_back() are safe from any
// thread: called elsewhere than on the main thread, a Windows operation runs
// there and returns its result (call_on_main), except that a window's
// close handler runs on the caller's own thread. Everything else is main
// thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/json.h"
#include "library/result.h"
#include "platform/served_response.h"
#include "platform/windows.h"

typedef struct _GtkWindow GtkWindow;

namespace velmora::gtk {

inline constexpr std::string_view kScheme = "velmora-app";
// Every page and stored image lives under this origin.
inline constexpr std::string_view kOrigin = "velmora-app://localhost";
// The stored pictures' paths on it begin with kStoredFilePrefix
// (platform/asset_scope.h) and are read off the main thread.

// Called with the request's path (as in the URL, still percent-encoded,
// starting with "/"). May run on any thread; must be safe for concurrent use.
// What it answers for the path is handed to the web view as it is.
using SchemeServer = std::function<ServedResponse(std::string_view path)>;

// Takes the envelope of one page request's answer: at most once, from any
// thread (it is handed to the main thread).
using PageReply = std::function<void(std::string envelope)>;

struct ShellHooks {
  // A page's request text, with the label of its view and the URL of the
  // view's document when the message arrived.
  std::function<void(const std::string& view, const std::string& document_url, std::string text, PageReply reply)>
      request;
  // The view's document is gone (a new one was committed, its process
  // stopped, or the window closed): its callbacks went with it.
  std::function<void(const std::string& view)> page_gone;
  // Program work raised by a window (its close request), with the X time of
  // the user action behind it.
  std::function<void(std::function<void()> work, uint32_t x_time)> dispatch;
  // An event of the view itself (the shell://drag-* events of a file drop)
  // for the view's own listeners.
  std::function<void(const std::string& view, const std::string& event, const Json& payload)> view_event;
  // Whether a view whose window shows `own_page` (its spec's page) may go
  // to `url`. Without a hook every navigation is refused but the first
  // load of each page.
  std::function<bool(std::string_view own_page, std::string_view url)> navigation_allowed;
};

struct ShellOptions {
  // The shell page script that every page gets at document start after its
  // labels line.
  std::string page_script;
  // The default window icon (RGBA, straight alpha); empty: none.
  uint32_t icon_width = 0;
  uint32_t icon_height = 0;
  std::vector<uint8_t> icon_rgba;
  // Views after the first share its web process (less memory).
  bool share_web_process = true;
  // A WebDriver session may drive the views (tests start the program with
  // an explicit switch for it); every view is then marked as controlled by
  // automation. Off otherwise: nothing outside the program drives it.
  bool automation = false;
  std::string app_name;
  std::string app_version;
  // The pages' theme ("dark" or "light") and its page background (0xRRGGBB)
  // when the views are made: until its page has painted, a window shows that
  // colour instead of white, and the theme is on the document before any
  // style applies (the page script sets it from the labels line).
  std::string page_theme = "dark";
  uint32_t page_background = 0x0f1115;
};

class GtkShell final : public Windows {
 public:
  explicit GtkShell(ShellOptions options);
  ~GtkShell() override;

  // Opens the display and sets up the web context and the scheme. Returns
  // an error when there is no display to show windows on.
  Status init(int* argc, char*** argv);

  void set_scheme_server(SchemeServer server) { scheme_server_ = std::move(server); }
  // REQUIRES: before the first window is created.
  void set_hooks(ShellHooks hooks) { hooks_ = std::move(hooks); }

  // Calls the page callback `handler` of the view with `value_json`. Any
  // thread; calls keep their order per calling thread.
  void call_back(const std::string& view, uint64_t handler, std::string value_json);

  // Runs the GTK main loop; does not return (the process ends with _exit()).
  [[noreturn]] void run();

  // The GTK window of a label (dialog parents), or nullptr.
  GtkWindow* gtk_window(std::string_view label) const;

  // The X server's time now (a focus request made for an action without an
  // event of its own, such as a second start of the program). Main thread.
  uint32_t server_time() const;

  // The current URI of the label's view ("" when none).
  std::string view_uri(std::string_view label) const;

  // The program's name, as its own dialogs are titled.
  const std::string& app_name() const { return options_.app_name; }

  // The WebKitGTK version, "major.minor.micro".
  static std::string engine_version();

  // A new page theme and its background (as in ShellOptions): for the views
  // made from now on, and as the background of every opaque view and window
  // there is (seen where a page has not painted yet, as while a window
  // grows). Any thread.
  void set_page_theme(std::string theme, uint32_t background);

  // ---- Windows --------------------------------------------------------------
  Status create(const WindowSpec& spec) override;
  bool exists(std::string_view label) override;
  std::vector<std::string> labels() override;
  Status show(std::string_view label) override;
  Status hide(std::string_view label) override;
  Status unminimize(std::string_view label) override;
  Status focus(std::string_view label) override;
  Status set_physical_size(std::string_view label, PhysicalSize size) override;
  Status set_physical_position(std::string_view label, PhysicalPosition position) override;
  Status set_backdrop(std::string_view label, std::shared_ptr<const PixelImage> picture) override;
  Result<bool> is_visible(std::string_view label) override;
  Status set_event_handler(std::string_view label, WindowEventHandler handler) override;
  Result<std::vector<Monitor>> monitors() override;
  Status minimize(std::string_view label) override;
  Status maximize(std::string_view label) override;
  Status unmaximize(std::string_view label) override;
  Status start_dragging(std::string_view label) override;
  Result<bool> request_close(std::string_view label) override;
  Result<WindowState> state(std::string_view label) override;
  Result<WindowSpec> spec(std::string_view label) override;
  Status wait_until_painted(std::chrono::milliseconds limit) override;

  // ---- Inner workings, reached from GTK's callbacks ---------------------------
  struct View;
  void on_script_message(View* view, std::string text, PageReply reply);
  void page_gone(View* view);
  void page_loaded(View* view);
  // The shown page reports that it has painted what it first shows.
  void page_settled(View* view);
  void view_event(const std::string& view, const std::string& event, const Json& payload);
  bool navigation_allowed(const View* view, std::string_view uri) const;
  void dispatch_close(const std::string& label, uint32_t x_time);
  ServedResponse serve(std::string_view path) const;
  void* view_for_automation();  // WebKitWebView* of "main" (or of any view)

 private:
  View* find(std::string_view label) const;
  // Sizes and places a window shown for the first time inside the work
  // area of the library window's monitor. Main thread.
  void place_in_work_area(View* view);
  Result<View*> require(std::string_view label) const;
  // Destroys the window; returns its handler, for the last event.
  WindowEventHandler close_window(View* view);
  uint32_t focus_time() const;
  // The hidden pages that waited for the shown one load now (once).
  void load_deferred_pages();
  // The latest of `since` and the last draw of a shown view. Main thread.
  std::chrono::steady_clock::time_point last_drawn(std::chrono::steady_clock::time_point since) const;

  ShellOptions options_;
  ShellHooks hooks_;
  SchemeServer scheme_server_;
  std::map<std::string, std::unique_ptr<View>, std::less<>> views_;
  void* web_context_ = nullptr;  // WebKitWebContext*
  void* first_view_ = nullptr;   // WebKitWebView* whose web process the others share
  bool initialised_ = false;
  // No direct rendering on the X server: OpenGL would be software only.
  bool software_gl_ = false;
  // The first shown window's page is loading and painting what it first
  // shows; hidden pages made meanwhile wait for it (or for the timer that
  // runs from its load's end, should it never say so).
  bool shown_page_loading_ = false;
  bool shown_page_loaded_ = false;
  unsigned settle_timer_ = 0;
};

}  // namespace velmora::gtk

// The GTK 3 + WebKitGTK application shell of the desktop program: native
// windows with one web view each, the program's own URI scheme that serves
// the embedded pages and the stored images, the command bridge from the
// pages to the back end, the events the pages subscribe to, and file drops.
//
// Every page is loaded from one origin, velmora-app://localhost, so that a
// page's fetch of a stored image and a canvas export of it are same-origin.
// Commands are taken only from views whose current page is of that origin,
// and every navigation or new window that would leave it is refused: a
// link, a form, window.open, a dropped file. Drops of files reach the main
// page as shell://drag-* events carrying their paths.
//
// Work that reaches the back end (page requests, close requests, tray and
// hotkey events, the set-up) runs through one serial executor, so a command
// that iterates the main loop (a dialog, a clipboard read) never has a
// second one run inside it, and each request is answered exactly once.
//
// Thread contract: main thread only, except emit(), which any thread may
// call (the event is handed to the main thread), and the channel senders
// handed out by channel().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/page_grant.h"
#include "library/json.h"
#include "library/result.h"
#include "platform/broadcaster.h"
#include "platform/gtk/listeners.h"
#include "platform/gtk/serial_executor.h"
#include "platform/windows.h"

typedef struct _GtkWindow GtkWindow;

namespace velmora::gtk {

inline constexpr std::string_view kScheme = "velmora-app";
// Every page and stored image lives under this origin.
inline constexpr std::string_view kOrigin = "velmora-app://localhost";

// True when `uri` names a resource of the program's own origin.
bool is_own_uri(std::string_view uri);

// What the scheme answers for one request path.
struct SchemeResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> body;
};
// Called with the request's path (as in the URL, still percent-encoded,
// starting with "/"). May run on any thread; must be safe for concurrent use.
using SchemeServer = std::function<SchemeResponse(std::string_view path)>;

// A command's answer: compact JSON, or an error text.
struct CommandReply {
  bool ok = true;
  std::string text;  // ok: JSON; otherwise the error text
  static CommandReply value(std::string json) { return {true, std::move(json)}; }
  static CommandReply error(std::string message) { return {false, std::move(message)}; }
};

// Answers one request exactly once; later calls are ignored. A copy may be
// kept to answer later, also from another thread (the answer is handed to
// the main thread). A request whose responders all go away unanswered is
// left without an answer (a restart never answers).
class Responder {
 public:
  struct State;
  explicit Responder(std::shared_ptr<State> state) : state_(std::move(state)) {}
  void answer(CommandReply reply) const;
  void ok(std::string json) const { answer(CommandReply::value(std::move(json))); }
  void error(std::string message) const { answer(CommandReply::error(std::move(message))); }

 private:
  std::shared_ptr<State> state_;
};

struct ShellRequest {
  std::string command;       // full name, "plugin:module|command"
  std::string window_label;  // the requesting page's window
  std::string webview_label;
  Json args;                 // an object (empty when the page sent none)
};
using ShellCommand = std::function<void(const ShellRequest& request, const Responder& responder)>;

// The program's own commands: the name and the raw JSON text of its
// arguments. nullopt: no such command.
using ProgramHandler = std::function<std::optional<CommandReply>(std::string_view name, const std::string& args)>;

// Sends the messages of one channel (a page's callback id) to one view, in
// order. Callable from any thread; a view that is gone drops them.
using ChannelSender = std::function<void(const Json& message)>;

struct ShellOptions {
  std::string app_version;     // "plugin:app|version"
  std::string app_name;        // "plugin:app|name"
  std::string app_identifier;  // "plugin:app|identifier"
  PageGrant grant;
  // The shell page script that every page gets at document start after its
  // labels line.
  std::string page_script;
  // The default window icon (RGBA, straight alpha); empty: none.
  uint32_t icon_width = 0;
  uint32_t icon_height = 0;
  std::vector<uint8_t> icon_rgba;
  // Views after the first share its web process (less memory).
  bool share_web_process = true;
};

class GtkShell final : public Windows, public Broadcaster {
 public:
  explicit GtkShell(ShellOptions options);
  ~GtkShell() override;

  // Opens the display and sets up the web context and the scheme. Returns
  // an error when there is no display to show windows on.
  Status init(int* argc, char*** argv);

  void set_scheme_server(SchemeServer server) { scheme_server_ = std::move(server); }
  void set_program_handler(ProgramHandler handler) { program_handler_ = std::move(handler); }
  // Adds or replaces a shell command (updater, process). The grant still
  // decides whether a page may call it.
  void add_shell_command(std::string name, ShellCommand command);

  SerialExecutor& executor() { return executor_; }
  // Hands a piece of work to the executor with the X time of the user
  // action behind it set while it runs (0: none known).
  void dispatch(std::function<void()> run, uint32_t x_time);

  // The messages of channel `id` of the view's page.
  ChannelSender channel(std::string view_label, uint64_t id);

  // Queues `setup` to run first, from the first idle callback of the main
  // loop; requests that arrive before it wait until it has returned.
  void run_first(std::function<void()> setup);

  // Runs the GTK main loop; does not return (the process ends with exit()).
  [[noreturn]] void run();

  // The GTK window of a label (dialog parents), or nullptr.
  GtkWindow* gtk_window(std::string_view label) const;

  // The current URI of the label's view ("" when none).
  std::string view_uri(std::string_view label) const;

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
  Result<bool> is_visible(std::string_view label) override;
  Status set_event_handler(std::string_view label, WindowEventHandler handler) override;
  Result<std::vector<Monitor>> monitors() override;

  // ---- Broadcaster ----------------------------------------------------------
  Status emit(std::string_view event, const Json& payload) override;

  // ---- Inner workings, reached from GTK's callbacks ---------------------------
  struct View;
  void on_script_message(View* view, const std::string& text, const Responder& responder);
  void request_close(const std::string& label);
  void deliver_broadcast(const std::string& event, const std::string& payload_json);
  void deliver_to(const EventTarget& target, const std::string& event, const std::string& payload_json);
  void page_gone(View* view);
  SchemeResponse serve(std::string_view path) const;

 private:
  View* find(std::string_view label) const;
  Result<View*> require(std::string_view label) const;
  void run_request(View* view, const std::string& text, const Responder& responder);
  void run_shell_command(const ShellRequest& request, const Responder& responder);
  void register_builtin_commands();
  void close_window(View* view);
  uint32_t focus_time() const;

  ShellOptions options_;
  SerialExecutor executor_;
  SchemeServer scheme_server_;
  ProgramHandler program_handler_;
  std::map<std::string, ShellCommand, std::less<>> shell_commands_;
  std::map<std::string, std::unique_ptr<View>, std::less<>> views_;
  ListenerRegistry listeners_;
  void* web_context_ = nullptr;  // WebKitWebContext*
  void* first_view_ = nullptr;   // WebKitWebView* whose web process the others share
  bool initialised_ = false;
};

}  // namespace velmora::gtk

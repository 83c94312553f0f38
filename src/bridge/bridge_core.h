// The command bridge between the pages and the program, whatever carries
// the pages' messages: the desktop program's web views (GTK) and the test
// page host (HTTP) both hand every request to one BridgeCore and deliver
// what it sends back.
//
// The core owns everything the bridge decides:
//  - admission: a request is taken only from a view whose current document
//    is one of the program's own pages (the transport reports the document's
//    URL when the request arrives; the core judges it by its parsed path);
//  - the page grant: which shell command ("plugin:module|command") a window
//    may call; the program's own commands are outside it;
//  - the order: every admitted request, and every other piece of program
//    work (close requests, tray and hotkey events, the set-up), runs on one
//    serial executor, one at a time, never nested;
//  - the answer: exactly one envelope per request, {"ok":true,"value":...}
//    or {"ok":false,"error":"..."};
//  - the shell commands the pages call: window control over the Windows
//    service, event subscriptions and emits, the application's identity,
//    the self-update and its resources, process exit and restart;
//  - event delivery: broadcasts and targeted emits reach the subscribed
//    pages through the transport's PageSink.
//
// Thread contract: request(), page_gone(), emit(), emit_to(), channel()
// and the executor are safe from any thread. Commands run on the executor's
// thread. The services handed in must be usable from that thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/listeners.h"
#include "bridge/serial_executor.h"
#include "config/page_grant.h"
#include "library/json.h"
#include "library/result.h"
#include "platform/broadcaster.h"
#include "platform/process.h"
#include "platform/updater_service.h"
#include "platform/windows.h"

namespace velmora::bridge {

// A command's answer: compact JSON, or an error text. The error text stays
// plain here; only the envelope (envelope_of) writes it as JSON.
struct CommandReply {
  bool ok = true;
  std::string text;  // ok: JSON; otherwise the error text
  static CommandReply value(std::string json) { return {true, std::move(json)}; }
  static CommandReply error(std::string message) { return {false, std::move(message)}; }
  // The reply of a command's outcome: its value as compact JSON (invalid
  // UTF-8 replaced), or its error's message as it is.
  static CommandReply of(const Result<Json>& outcome);
};

// Takes the envelope of one request's answer. Called at most once, from any
// thread. A request that is never answered (a restart) drops it unanswered.
using Reply = std::function<void(std::string envelope)>;

// Who sent a request, as the transport saw it when the request arrived.
struct PageRef {
  std::string view;           // the transport's name of the sending document's view
  std::string window_label;   // the window the view belongs to
  std::string webview_label;  // the view's own label (the window's, in the program)
  std::string document_url;   // the view's current document
};

// What the core sends to the pages. Callable from any thread; must not
// block on the pages. Calls from one thread reach a view in order.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // Calls the page callback `handler` of `view` with `value_json` (compact
  // JSON). A view that is gone, or a page without that callback, drops it.
  virtual void call_back(const std::string& view, uint64_t handler, std::string value_json) = 0;
};

// Answers one request of a shell command that the core does not carry out
// itself; may answer later, from any thread.
struct ShellCall {
  std::string command;  // full name, "plugin:module|command"
  PageRef page;
  Json args;  // an object
};
using ShellCommand = std::function<void(const ShellCall& call, std::function<void(CommandReply)> answer)>;

struct BridgeOptions {
  PageGrant grant;
  // Whether a document URL is one of the program's own pages.
  std::function<bool(std::string_view url)> is_own_page;
  // The program's own commands: who asked, the name, the raw JSON text of
  // the arguments, and where the answer goes. Runs on the executor; answers exactly once,
  // before it returns or later from another thread (a command that must walk
  // the whole library first answers from its own thread, so the commands
  // queued behind it run meanwhile); an unknown name with the dispatcher's
  // not-found text.
  std::function<void(const PageRef& page, std::string_view name, const std::string& args,
                     std::function<void(CommandReply)> answer)>
      program;
  // "plugin:app|…" answers.
  std::string app_version;
  std::string app_name;
  std::string app_identifier;
  std::string shell_version;
  // Services the shell commands use; a missing one makes its commands
  // answer an error.
  Windows* windows = nullptr;
  UpdateService* updater = nullptr;
  ProcessControl* process = nullptr;
};

// What a transport may watch (the test host records every request).
struct RequestTrace {
  uint64_t seq = 0;
  PageRef page;
  std::string cmd;
  Json args;
  bool admitted = false;
};
struct BridgeObserver {
  std::function<void(const RequestTrace&)> arrived;
  // When an admitted request's envelope has been handed to its Reply: from
  // the thread that answered (the executor's, or the thread of a command
  // that answers late), `run_ms` after the request began to run. A request
  // that is never answered (a restart) never finishes.
  std::function<void(uint64_t seq, double run_ms)> finished;
  // May answer a command in its place before it runs (fault injection of
  // tests); nullopt: the command runs.
  std::function<std::optional<CommandReply>(const std::string& cmd)> intercept;
  // Every broadcast, the back end's and the pages' own (not targeted emits).
  std::function<void(std::string_view event, const Json& payload)> emitted;
};

class BridgeCore final : public Broadcaster {
 public:
  BridgeCore(BridgeOptions options, Executor& executor, PageSink& sink);
  BridgeCore(const BridgeCore&) = delete;
  BridgeCore& operator=(const BridgeCore&) = delete;

  // Adds or replaces a shell command the core does not carry out itself.
  // The grant still decides whether a page may call it.
  void add_shell_command(std::string name, ShellCommand command);
  void set_observer(BridgeObserver observer);

  // One request text from a page ({"cmd":..., "args":...}). Refusals are
  // answered at once; an admitted request is answered after it ran on the
  // executor.
  void request(PageRef page, std::string text, Reply reply);

  // The view's document is gone (a new document, a reload, a closed
  // window): its subscriptions end.
  void page_gone(const std::string& view);

  // ---- Broadcaster: to every subscription of the event.
  Status emit(std::string_view event, const Json& payload) override;
  // To the pages of one label (or every page for an Any target).
  void emit_to(const EventTarget& target, std::string_view event, const Json& payload);

  // The messages of channel `id` (a page callback) of `view`, in order.
  std::function<void(const Json& message)> channel(std::string view, uint64_t id);

  Executor& executor() { return executor_; }

  // The subscriptions now (for a test host's state).
  Json subscriptions() const;

 private:
  void run(const RequestTrace& trace, CommandKind kind, const std::string& raw_args, const Reply& reply);
  void run_shell(const ShellCall& call, std::function<void(CommandReply)> answer);
  void deliver(const std::vector<Delivery>& deliveries, std::string_view event, const std::string& payload_json);
  void register_builtin_commands();

  BridgeOptions options_;
  Executor& executor_;
  PageSink& sink_;
  std::map<std::string, ShellCommand, std::less<>> shell_commands_;  // set up before requests arrive
  BridgeObserver observer_;
  std::atomic<uint64_t> seq_{0};
  mutable std::mutex listeners_mu_;
  ListenerRegistry listeners_;
};

// The envelope text of an answer.
std::string envelope_of(const CommandReply& reply);

}  // namespace velmora::bridge

/*
 * Carries requests from web pages to commands and events from the program back to pages. A request
 * is parsed, checked against the grant for its command and window, shown to the observer, then
 * either run at once (listen and unlisten) or queued on the executor; run times it, lets the
 * observer replace the answer, and hands it to the program's handler or to the table of shell
 * commands. The listener table is shared by subscriptions, emits, page_gone and subscriptions()
 * under listeners_mu_; deliveries are gathered under that lock and sent to the sink after it is
 * released. The constructor fills the shell table with the built-in window, event, app, updater,
 * resource and process commands.
 */
#include "bridge/bridge_core.h"

#include <chrono>

#include "bridge/bridge_text.h"

namespace velmora::bridge {

namespace {

// Serializes with no indentation and non-ASCII text left as is; invalid UTF-8 is replaced instead
// of throwing, so a bad string in a payload cannot abort a reply.
std::string compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A string `label` argument picks the window; a missing or non-string one falls back to the window
// of the page that sent the call.
std::string target_label(const ShellCall& call) {
  if (auto it = call.args.find("label"); it != call.args.end() && it->is_string()) return it->get<std::string>();
  return call.page.window_label;
}

// Accepts only JSON integers that are not negative: 7 gives 7, while -1, 2.5 or "7" give the error
// naming the key.
Result<uint64_t> unsigned_arg(const Json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_number_integer() || it->get<int64_t>() < 0)
    return fail(std::string("missing or invalid `") + key + "`");
  return it->get<uint64_t>();
}

// An empty event name is refused just like a missing one.
Result<std::string> event_arg(const Json& args) {
  auto it = args.find("event");
  if (it == args.end() || !it->is_string() || it->get<std::string>().empty()) return fail("missing or invalid `event`");
  return it->get<std::string>();
}

// An absent `target` is passed on as null, so parse_event_target alone decides what a missing
// target means.
Result<EventTarget> target_arg(const Json& args) {
  return parse_event_target(args.contains("target") ? args["target"] : Json(nullptr));
}

}  // namespace

// A success carries its value as compact JSON text; a failure carries only the error message.
CommandReply CommandReply::of(const Result<Json>& outcome) {
  return outcome ? value(compact(*outcome)) : error(outcome.error().message);
}

std::string envelope_of(const CommandReply& reply) {
  return reply.ok ? ok_envelope(reply.text) : error_envelope(reply.text);
}

// The built-ins are registered here, so a later add_shell_command with the same name replaces
// them.
BridgeCore::BridgeCore(BridgeOptions options, Executor& executor, PageSink& sink)
    : options_(std::move(options)), executor_(executor), sink_(sink) {
  register_builtin_commands();
}

// Assignment, not insertion: registering a name twice keeps the last command.
void BridgeCore::add_shell_command(std::string name, ShellCommand command) {
  shell_commands_[std::move(name)] = std::move(command);
}

void BridgeCore::set_observer(BridgeObserver observer) { observer_ = std::move(observer); }

namespace {

bool answered_on_arrival(std::string_view cmd) {
  return cmd == "plugin:event|listen" || cmd == "plugin:event|unlisten";
}

}  // namespace

void BridgeCore::request(PageRef page, std::string text, Reply reply) {
  // Where a request comes from is judged when it arrives: the document that
  // sent it, not whatever the view shows when its turn comes.
  const bool admitted_page = options_.is_own_page && options_.is_own_page(page.document_url);
  // A request that does not parse is refused before it gets a sequence number, so the observer
  // never sees it.
  auto parsed = parse_bridge_request(text);
  if (!parsed) {
    reply(error_envelope(parsed.error().message));
    return;
  }
  // Without an is_own_page check no page counts as admitted; decide_access returns the command's
  // kind or the refusal sent below.
  auto kind = decide_access(options_.grant, parsed->cmd, page.window_label, admitted_page);

  RequestTrace trace;
  // Every parsed request takes the next number, admitted or not, so the observer's numbers match
  // arrivals.
  trace.seq = ++seq_;
  trace.page = std::move(page);
  trace.cmd = std::move(parsed->cmd);
  trace.admitted = kind.has_value();
  if (observer_.arrived) {
    // Arguments are parsed here only for the observer; text that fails the strict parse shows as
    // an empty object and the request goes on, to be refused in run.
    auto args = parse_json_strict(parsed->args);
    trace.args = args ? std::move(*args) : Json::object();
    observer_.arrived(trace);
  }
  // A refused request still reaches `arrived` with admitted false, but never `finished`.
  if (!kind) {
    reply(error_envelope(kind.error().message));
    return;
  }
  // A subscription only changes the listener table (under its own lock):
  // it is answered at once, so that a page can hear what the program does
  // while a long job (a restore at start) holds the executor.
  if (*kind == CommandKind::kShell && answered_on_arrival(trace.cmd)) {
    run(trace, *kind, parsed->args, reply);
    return;
  }
  // The trace and raw arguments are moved only after the early path above, which still reads them;
  // `this` is captured, so the core must outlive every queued task.
  executor_.submit([this, trace = std::move(trace), kind = *kind, raw = std::move(parsed->args),
                    reply = std::move(reply)] { run(trace, kind, raw, reply); });
}

void BridgeCore::run(const RequestTrace& trace, CommandKind kind, const std::string& raw_args, const Reply& reply) {
  // Taken before interception, so the time reported to `finished` covers the whole run, including
  // a reply sent later from another thread.
  const auto started = std::chrono::steady_clock::now();
  // The one way back to the page: the envelope, then the end of the run.
  // A command may take it after run returns, from a thread of its own.
  auto send = [this, reply, seq = trace.seq, started](const CommandReply& answer) {
    reply(envelope_of(answer));
    if (observer_.finished)
      observer_.finished(seq,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  };
  // A reply returned by the observer stands in for the command, which then does not run at all; it
  // is still timed and reported.
  if (observer_.intercept) {
    if (auto replaced = observer_.intercept(trace.cmd)) return send(*replaced);
  }
  if (kind == CommandKind::kProgram) {
    if (options_.program)
      options_.program(trace.page, trace.cmd, raw_args, send);
    else
      send(CommandReply::error("Command " + trace.cmd + " not found"));
    return;
  }
  ShellCall call;
  call.command = trace.cmd;
  call.page = trace.page;
  // The shell's commands read their arguments with the rules of every
  // reader of page data: a key named twice is refused, not resolved.
  auto args = parse_json_strict(raw_args);
  if (!args) return send(CommandReply::error(args.error().message));
  // Arguments that parse but are not an object, such as `[1]` or `5`, reach the command as an
  // empty object.
  call.args = args->is_object() ? std::move(*args) : Json::object();
  run_shell(call, send);
}

// Unknown names are answered with an error rather than ignored, so the page's call always ends.
void BridgeCore::run_shell(const ShellCall& call, std::function<void(CommandReply)> answer) {
  auto it = shell_commands_.find(call.command);
  if (it == shell_commands_.end()) {
    answer(CommandReply::error(call.command + " is not available in velmora"));
    return;
  }
  it->second(call, std::move(answer));
}

void BridgeCore::page_gone(const std::string& view) {
  std::lock_guard lock(listeners_mu_);
  // Drops every subscription held by the view, under the same lock as listen and unlisten.
  listeners_.forget_view(view);
}

Status BridgeCore::emit(std::string_view event, const Json& payload) {
  // The observer is told before the lookup, even when no page listens for the event.
  if (event.empty()) return fail("an event needs a name");
  if (observer_.emitted) observer_.emitted(event, payload);
  std::vector<Delivery> deliveries;
  {
    std::lock_guard lock(listeners_mu_);
    // Only the list of deliveries is built under the lock; the sink is called after it is
    // released.
    deliveries = listeners_.broadcast(event);
  }
  // The payload is serialized once and shared by every delivery.
  deliver(deliveries, event, compact(payload));
  return ok();
}

// Unlike emit, an empty name is not refused here and the observer's `emitted` is not called.
void BridgeCore::emit_to(const EventTarget& target, std::string_view event, const Json& payload) {
  std::vector<Delivery> deliveries;
  {
    std::lock_guard lock(listeners_mu_);
    deliveries = listeners_.emit_to(target, event);
  }
  deliver(deliveries, event, compact(payload));
}

void BridgeCore::deliver(const std::vector<Delivery>& deliveries, std::string_view event,
                         const std::string& payload_json) {
  // Each delivery carries the event id of its own subscription, so a page with two listeners gets
  // two calls with different ids.
  for (const Delivery& d : deliveries) sink_.call_back(d.view, d.handler, event_value(event, d.event_id, payload_json));
}

std::function<void(const Json& message)> BridgeCore::channel(std::string view, uint64_t id) {
  // The counter is shared by all copies of the returned function and is atomic, so messages are
  // numbered 0, 1, 2 in the order they are sent, even from several threads.
  auto index = std::make_shared<std::atomic<uint64_t>>(0);
  return [this, view = std::move(view), id, index](const Json& message) {
    sink_.call_back(view, id, channel_value((*index)++, compact(message)));
  };
}

Json BridgeCore::subscriptions() const {
  std::lock_guard lock(listeners_mu_);
  // A snapshot of the table taken under the lock.
  return listeners_.describe();
}

void BridgeCore::register_builtin_commands() {
  // ---- Windows. A command on a label without a window answers an error.
  auto on_window = [this](std::function<Result<Json>(Windows&, const std::string& label)> body) -> ShellCommand {
    return [this, body](const ShellCall& call, std::function<void(CommandReply)> answer) {
      if (!options_.windows) return answer(CommandReply::error("windows are not available"));
      const std::string label = target_label(call);
      if (!options_.windows->exists(label)) return answer(CommandReply::error("window not found: " + label));
      answer(CommandReply::of(body(*options_.windows, label)));
    };
  };
  // Turns a Status into a reply value: JSON null on success, the error message otherwise.
  auto done = [](const Status& s) -> Result<Json> {
    if (!s) return fail(s.error().message);
    return Json(nullptr);
  };
  // Reads the current state first: a maximized window is restored, any other one maximized.
  auto toggle = [done](Windows& w, const std::string& label) -> Result<Json> {
    VELMORA_ASSIGN(WindowState state, w.state(label));
    return done(state.maximized ? w.unmaximize(label) : w.maximize(label));
  };
  // Builds a query that reads the window's state and returns one field of it as JSON.
  auto from_state = [](std::function<Json(const WindowState&)> pick) {
    return [pick](Windows& w, const std::string& label) -> Result<Json> {
      VELMORA_ASSIGN(WindowState state, w.state(label));
      return pick(state);
    };
  };
  // Same as from_state, but reading the window's spec (how it was made) rather than its current
  // state.
  auto from_spec = [](std::function<Json(const WindowSpec&)> pick) {
    return [pick](Windows& w, const std::string& label) -> Result<Json> {
      VELMORA_ASSIGN(WindowSpec spec, w.spec(label));
      return pick(spec);
    };
  };

  add_shell_command("plugin:window|minimize",
                    on_window([done](Windows& w, const std::string& l) { return done(w.minimize(l)); }));
  add_shell_command("plugin:window|maximize",
                    on_window([done](Windows& w, const std::string& l) { return done(w.maximize(l)); }));
  add_shell_command("plugin:window|unmaximize",
                    on_window([done](Windows& w, const std::string& l) { return done(w.unmaximize(l)); }));
  add_shell_command("plugin:window|toggle_maximize", on_window(toggle));
  add_shell_command("plugin:window|internal_toggle_maximize",
                    on_window([toggle](Windows& w, const std::string& label) -> Result<Json> {
                      // A double press on a drag region: only where the user
                      // may resize the window at all.
                      VELMORA_ASSIGN(WindowSpec spec, w.spec(label));
                      // A window that is not resizable answers null with no change, which the page
                      // cannot tell from a toggle that succeeded.
                      if (!spec.resizable) return Json(nullptr);
                      return toggle(w, label);
                    }));
  add_shell_command("plugin:window|start_dragging",
                    on_window([done](Windows& w, const std::string& l) { return done(w.start_dragging(l)); }));
  add_shell_command("plugin:window|show",
                    on_window([done](Windows& w, const std::string& l) { return done(w.show(l)); }));
  add_shell_command("plugin:window|hide",
                    on_window([done](Windows& w, const std::string& l) { return done(w.hide(l)); }));
  add_shell_command("plugin:window|set_focus",
                    on_window([done](Windows& w, const std::string& l) { return done(w.focus(l)); }));
  // Checks the back end and the label like on_window, but cannot use it, as it must answer before
  // acting.
  add_shell_command("plugin:window|close", [this](const ShellCall& call, std::function<void(CommandReply)> answer) {
    if (!options_.windows) return answer(CommandReply::error("windows are not available"));
    const std::string label = target_label(call);
    if (!options_.windows->exists(label)) return answer(CommandReply::error("window not found: " + label));
    // The same close request as the window frame's: the back end's handler
    // hides the window or ends the program. Answered first, as the page
    // does not wait for the outcome (and an ending leaves no one to answer).
    answer(CommandReply::value("null"));
    (void)options_.windows->request_close(label);
  });
  add_shell_command("plugin:window|is_maximized",
                    on_window(from_state([](const WindowState& s) { return Json(s.maximized); })));
  add_shell_command("plugin:window|is_minimized",
                    on_window(from_state([](const WindowState& s) { return Json(s.minimized); })));
  add_shell_command("plugin:window|is_visible",
                    on_window(from_state([](const WindowState& s) { return Json(s.visible); })));
  add_shell_command("plugin:window|is_focused",
                    on_window(from_state([](const WindowState& s) { return Json(s.focused); })));
  add_shell_command("plugin:window|title", on_window(from_state([](const WindowState& s) { return Json(s.title); })));
  add_shell_command("plugin:window|scale_factor",
                    on_window(from_state([](const WindowState& s) { return Json(s.scale_factor); })));
  // Sent to the page as an object {"width": …, "height": …}.
  add_shell_command("plugin:window|inner_size", on_window(from_state([](const WindowState& s) {
                      Json size = Json::object();
                      size["width"] = s.inner_size.width;
                      size["height"] = s.inner_size.height;
                      return size;
                    })));
  // Sent as {"x": …, "y": …}, the position of the window's outer frame.
  add_shell_command("plugin:window|outer_position", on_window(from_state([](const WindowState& s) {
                      Json pos = Json::object();
                      pos["x"] = s.outer_position.x;
                      pos["y"] = s.outer_position.y;
                      return pos;
                    })));
  add_shell_command("plugin:window|is_decorated",
                    on_window(from_spec([](const WindowSpec& s) { return Json(s.decorations); })));
  add_shell_command("plugin:window|is_resizable",
                    on_window(from_spec([](const WindowSpec& s) { return Json(s.resizable); })));
  add_shell_command("plugin:window|is_always_on_top",
                    on_window(from_spec([](const WindowSpec& s) { return Json(s.always_on_top); })));

  // ---- Events.
  add_shell_command("plugin:event|listen", [this](const ShellCall& call, std::function<void(CommandReply)> answer) {
    // The event, the handler and the target are checked in that order; the first failure is the
    // one answered.
    auto event = event_arg(call.args);
    if (!event) return answer(CommandReply::error(event.error().message));
    auto handler = unsigned_arg(call.args, "handler");
    if (!handler) return answer(CommandReply::error(handler.error().message));
    auto target = target_arg(call.args);
    if (!target) return answer(CommandReply::error(target.error().message));
    uint64_t id = 0;
    {
      std::lock_guard lock(listeners_mu_);
      // The subscription is tied to the sending view and its webview label; the returned id is
      // what unlisten takes as `eventId`.
      id = listeners_.listen(call.page.view, call.page.webview_label, *event, *target, *handler);
    }
    answer(CommandReply::value(std::to_string(id)));
  });
  add_shell_command("plugin:event|unlisten", [this](const ShellCall& call, std::function<void(CommandReply)> answer) {
    auto id = unsigned_arg(call.args, "eventId");
    if (!id) return answer(CommandReply::error(id.error().message));
    {
      std::lock_guard lock(listeners_mu_);
      // Only the sender's own view is searched, so a page cannot remove another page's listener by
      // its id.
      listeners_.unlisten(call.page.view, *id);
    }
    answer(CommandReply::value("null"));
  });
  // One builder for both emit commands; `targeted` decides whether a `target` argument is required
  // and which delivery path is used.
  auto emit_command = [this](bool targeted) -> ShellCommand {
    return [this, targeted](const ShellCall& call, std::function<void(CommandReply)> answer) {
      auto event = event_arg(call.args);
      if (!event) return answer(CommandReply::error(event.error().message));
      EventTarget target;
      if (targeted) {
        auto parsed = target_arg(call.args);
        if (!parsed) return answer(CommandReply::error(parsed.error().message));
        target = *parsed;
      }
      // A missing payload is sent as JSON null.
      const Json payload = call.args.contains("payload") ? call.args["payload"] : Json(nullptr);
      // Answered before the deliveries leave, so the sender's own listener
      // sees the event as a later one.
      answer(CommandReply::value("null"));
      if (targeted)
        emit_to(target, *event, payload);
      else
        (void)emit(*event, payload);
    };
  };
  add_shell_command("plugin:event|emit", emit_command(false));
  add_shell_command("plugin:event|emit_to", emit_command(true));

  // ---- The application's identity.
  auto constant = [](Json value) -> ShellCommand {
    // The value is serialized once, at registration, from the options as they were when the core
    // was built.
    const std::string text = compact(value);
    return [text](const ShellCall&, std::function<void(CommandReply)> answer) { answer(CommandReply::value(text)); };
  };
  add_shell_command("plugin:app|version", constant(Json(options_.app_version)));
  add_shell_command("plugin:app|name", constant(Json(options_.app_name)));
  add_shell_command("plugin:app|identifier", constant(Json(options_.app_identifier)));
  add_shell_command("plugin:app|shell_version", constant(Json(options_.shell_version)));
  add_shell_command("plugin:app|supports_multiple_windows", constant(Json(true)));
  add_shell_command("plugin:app|bundle_type", constant(Json(nullptr)));

  // ---- The self-update and the updates it keeps for the pages.
  for (const char* command : {"check", "download", "download_and_install", "install"}) {
    add_shell_command(std::string("plugin:updater|") + command,
                      [this, command](const ShellCall& call, std::function<void(CommandReply)> answer) {
                        if (!options_.updater) return answer(CommandReply::error("the self-update is not available"));
                        const std::string view = call.page.view;
                        // The updater gets a factory for channels bound to the calling view, so
                        // its progress messages go back to the page that asked.
                        options_.updater->invoke(
                            command, call.args, [this, view](uint64_t channel) { return this->channel(view, channel); },
                            [answer](Result<Json> result) { answer(CommandReply::of(result)); });
                      });
  }
  add_shell_command("plugin:resources|close", [this](const ShellCall& call, std::function<void(CommandReply)> answer) {
    auto rid = unsigned_arg(call.args, "rid");
    if (!rid) return answer(CommandReply::error(rid.error().message));
    // An update the page no longer wants is forgotten; other resources are
    // not kept at all, so there is nothing else to release.
    if (options_.updater && *rid <= UINT32_MAX) options_.updater->close(static_cast<uint32_t>(*rid));
    answer(CommandReply::value("null"));
  });

  // ---- The process.
  add_shell_command("plugin:process|restart", [this](const ShellCall&, std::function<void(CommandReply)> answer) {
    if (!options_.process) return answer(CommandReply::error("process control is not available"));
    // Does not return on success; the page waits for no answer.
    Status restarted = options_.process->restart();
    answer(restarted ? CommandReply::value("null") : CommandReply::error(restarted.error().message));
  });
  add_shell_command("plugin:process|exit", [this](const ShellCall& call, std::function<void(CommandReply)> answer) {
    if (!options_.process) return answer(CommandReply::error("process control is not available"));
    int code = 0;
    // A missing or non-integer `code` leaves the exit code at 0.
    if (auto it = call.args.find("code"); it != call.args.end() && it->is_number_integer()) code = it->get<int>();
    options_.process->exit(code);
    answer(CommandReply::value("null"));
  });
}

}  // namespace velmora::bridge

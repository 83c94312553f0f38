// velmora-pagehost: the real pages against the real back end, for browser
// tests. It serves the embedded pages and stored files with the program's
// own serving rules, runs the program's set-up and every page command
// through the real dispatcher, and answers the shell's own commands after
// the real page grant decision. Only the transport differs from the desktop
// program: commands arrive as HTTP POST /ipc, events leave as Server-Sent
// Events on GET /events, and the shell services are the recording fakes.
// A /test/* control API lets a test seed the library and script the fakes.
//
// Test-only: it listens on 127.0.0.1 only and is never installed.
//
//   velmora-pagehost --data DIR [--port 0] [--monitors SPEC[,SPEC...]]
//   SPEC = WIDTHxHEIGHT[@SCALE][+X+Y], e.g. 1920x1080@1.25+0+0 (the first is primary)
//
// Prints "LISTENING http://127.0.0.1:PORT" once it is ready.
#define CPPHTTPLIB_THREAD_POOL_COUNT 64
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge_core.h"
#include "config/app_context.h"
#include "config/page_grant.h"
#include "desktop/dispatcher.h"
#include "desktop/page_commands.h"
#include "desktop/setup.h"
#include "fakes/fake_shell.h"
#include "fakes/fake_text_recognition.h"
#include "pagehost/event_hub.h"
#include "pagehost/seed.h"
#include "platform/asset_scope.h"
#include "serving/asset_provider.h"
#include "serving/asset_table.h"
#include "serving/page_serving.h"

namespace velmora::pagehost {
namespace {

using testing::DialogKind;
using testing::FakeShell;
using testing::FakeTextRecognitionService;

// Compact JSON text (indent -1, ensure_ascii false); invalid UTF-8 is replaced instead of raising
// an exception, so a control answer never fails to encode.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The host's updater: answers as a test scripted it (an offered update,
// errors, the progress of a download), behind the program's own update
// service, so rids and channels work as in the program.
class ScriptedUpdater;

// The bridge's callbacks reach the pages through their event streams.
class HubSink final : public bridge::PageSink {
 public:
  // The bridge's view name is the client id that keys the hub; it is the same string a page sends
  // as X-Velmora-Client and as the client parameter of /events.
  explicit HubSink(EventHub& hub) : hub_(hub) {}
  void call_back(const std::string& view, uint64_t handler, std::string value_json) override {
    hub_.push(view, handler, value_json);
  }

 private:
  EventHub& hub_;
};

struct MonitorSpec {
  Monitor monitor;
};

bool parse_monitors(const std::string& text, std::vector<Monitor>& out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string spec = text.substr(start, end - start);
    unsigned w = 0, h = 0;
    double scale = 1.0;
    int x = 0, y = 0;
    int n = std::sscanf(spec.c_str(), "%ux%u@%lf%d%d", &w, &h, &scale, &x, &y);
    if (n < 3) {
      // The first form may stop before the scale is read; 1.0 is kept for the form without a
      // scale.
      scale = 1.0;
      n = std::sscanf(spec.c_str(), "%ux%u%d%d", &w, &h, &x, &y);
      if (n < 2) return false;
    }
    if (w == 0 || h == 0 || scale <= 0) return false;
    out.push_back(Monitor{PhysicalPosition{x, y}, PhysicalSize{w, h}, scale});
    // The last spec ends at the end of the text; this break is the loop's normal exit.
    if (end == text.size()) break;
    start = end + 1;
  }
  return !out.empty();
}

// A scripted answer in place of one command (fault injection for tests).
struct Injection {
  // With an error set, the command is answered with it in place of running; without one, the
  // command runs normally after the delay.
  std::optional<std::string> error;
  int delay_ms = 0;
  // take_injection only counts down positive values, so 0 also stays until cleared; 1 means the
  // next call only.
  int times = -1;  // -1: until cleared
};

// By default no update is offered, and a download reports 3000 bytes in three 1000-byte chunks.
struct UpdaterScript {
  Json check = nullptr;  // null: no update; object: the offered update
  // When set, check() fails with this message whatever check holds.
  std::optional<std::string> check_error;
  std::optional<std::string> install_error;
  uint64_t content_length = 3000;
  std::vector<uint64_t> chunks = {1000, 1000, 1000};
};

// Each call copies the current script under the mutex, so a test can replace it from the control
// API while a check or download runs on another thread.
class ScriptedUpdater final : public Updater {
 public:
  explicit ScriptedUpdater(std::string current_version) : current_version_(std::move(current_version)) {}

  void set(UpdaterScript script) {
    std::lock_guard lock(mu_);
    script_ = std::move(script);
  }

  // An error wins over everything; a non-object check means no update. Otherwise the version
  // defaults to "0.0.0", and date and body are taken only when they are strings.
  Result<std::optional<Update>> check() override {
    const UpdaterScript script = get();
    if (script.check_error) return fail(*script.check_error);
    if (!script.check.is_object()) return std::optional<Update>();
    Update update;
    update.version = script.check.value("version", "0.0.0");
    update.current_version = current_version_;
    if (script.check.contains("date") && script.check["date"].is_string())
      update.date = script.check["date"].get<std::string>();
    if (script.check.contains("body") && script.check["body"].is_string())
      update.body = script.check["body"].get<std::string>();
    return std::optional<Update>(update);
  }

  // Reports Started with the scripted length, then one Progress per chunk; the chunks need not add
  // up to the length. An install error then fails without a Finished event; otherwise Finished
  // follows.
  Status download_and_install(const Update&, const std::function<void(const DownloadEvent&)>& on_event) override {
    const UpdaterScript script = get();
    DownloadEvent started;
    started.kind = DownloadEvent::Kind::Started;
    started.content_length = script.content_length;
    on_event(started);
    for (uint64_t chunk : script.chunks) {
      DownloadEvent progress;
      progress.kind = DownloadEvent::Kind::Progress;
      progress.chunk_length = chunk;
      on_event(progress);
    }
    if (script.install_error) return fail(*script.install_error);
    DownloadEvent finished;
    finished.kind = DownloadEvent::Kind::Finished;
    on_event(finished);
    return ok();
  }

 private:
  UpdaterScript get() {
    std::lock_guard lock(mu_);
    return script_;
  }
  std::mutex mu_;
  UpdaterScript script_;
  const std::string current_version_;
};

// Wires the fake shell, the event hub, the bridge core and the HTTP server into one host. Members
// are built in declaration order: sink_ uses hub_, and updater_ uses context_'s version, so those
// members must stay declared after what they use. pages_ and core_ are made later, in make_bridge,
// once the origin is known.
class PageHost {
 public:
  PageHost(std::string data_dir, std::vector<Monitor> monitors)
      : data_dir_(std::move(data_dir)),
        monitors_(std::move(monitors)),
        sink_(hub_),
        provider_(embedded_assets()),
        context_(build_context(&embedded_assets())),
        updater_(std::make_shared<ScriptedUpdater>(context_.identity.version)),
        update_service_(updater_) {}

  // The bridge needs the origin the pages are served from, known once the
  // port is bound.
  void make_bridge(const std::string& origin) {
    // The page commands serve the embedded assets and decide which URLs are the host's own pages
    // by this origin.
    pages_ = std::make_unique<PageCommands>(PageCommandsParts{
        .assets = provider_, .origin = origin, .scope = scope_, .table = command_table(), .managed = managed_});
    bridge::BridgeOptions options;
    options.grant = page_grant();
    // Both lambdas dereference pages_, which is set just above, before any request can reach the
    // core.
    options.is_own_page = [this](std::string_view url) { return pages_->is_own_page(url); };
    options.program = [this](const bridge::PageRef& page, std::string_view name, const std::string& args,
                             std::function<void(bridge::CommandReply)> answer) {
      pages_->run(page, name, args, std::move(answer));
    };
    options.app_version = context_.identity.version;
    options.app_name = context_.identity.product_name;
    options.app_identifier = context_.identity.identifier;
    options.shell_version = "velmora-pagehost";
    options.windows = &shell_.windows;
    options.updater = &update_service_;
    options.process = &shell_.process;
    // The core runs commands on executor_ and sends callbacks through sink_ to the event hub.
    core_ = std::make_unique<bridge::BridgeCore>(std::move(options), executor_, sink_);
    bridge::BridgeObserver observer;
    observer.arrived = [this](const bridge::RequestTrace& trace) { record(trace); };
    // slots_ maps the bridge's trace number to the request's index in requests_; after calls/clear
    // the lookup finds nothing and the time is dropped.
    observer.finished = [this](uint64_t seq, double run_ms) {
      // The time the command itself took on the executor (what the back end
      // costs, without the transport), for the page benchmark.
      std::lock_guard lock(control_mu_);
      if (auto it = slots_.find(seq); it != slots_.end() && it->second < requests_.size())
        requests_[it->second]["run_ms"] = run_ms;
    };
    // Runs before a command; returning nullopt lets the command run normally (after any delay),
    // while an error reply replaces it. The delay blocks the calling thread.
    observer.intercept = [this](const std::string& cmd) -> std::optional<bridge::CommandReply> {
      auto injected = take_injection(cmd);
      if (!injected) return std::nullopt;
      if (injected->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(injected->delay_ms));
      if (injected->error) return bridge::CommandReply::error(*injected->error);
      return std::nullopt;
    };
    // Broadcasts are recorded for host.events(), the back end's and the
    // pages' own alike.
    observer.emitted = [this](std::string_view event, const Json& payload) {
      (void)shell_.broadcaster.emit(event, payload);
    };
    core_->set_observer(std::move(observer));
  }

  // Runs `fn` on the bridge's executor, as a command would, and waits.
  template <class F>
  auto serial(F fn) -> decltype(fn()) {
    using R = decltype(fn());
    std::promise<R> done;
    auto future = done.get_future();
    core_->executor().submit([&] { done.set_value(fn()); });
    return future.get();
  }

  // Order matters: the bridge needs the origin; the services come from the fake shell with the
  // broadcaster and file protocol replaced by the core and the asset scope; the monitors and
  // recognition are set before set-up; and set-up runs on the executor like a command.
  Status start(const std::string& origin) {
    make_bridge(origin);
    services_ = shell_.services();
    services_.broadcaster = core_.get();
    services_.file_protocol = &scope_;
    pages_->attach(services_);

    shell_.windows.set_monitors(monitors_);
    std::vector<MonitorInfo> screens;
    for (size_t i = 0; i < monitors_.size(); ++i)
      screens.push_back(MonitorInfo{monitors_[i].position.x, monitors_[i].position.y, monitors_[i].size.width,
                                    monitors_[i].size.height, i == 0});
    shell_.screen.set_monitors(screens);
    // Both languages are installed with no lines, so recognition succeeds with empty text until a
    // test scripts it through /test/ocr.
    for (const char* tag : {"ja-JP", "en-US"}) recognition_.install(tag, std::vector<RecognizedLine>{});
    recognition_.set_profile_languages({"ja-JP", "en-US"});

    // The shell makes the configured main window before the set-up runs.
    VELMORA_TRY(shell_.windows.create(context_.main_window));

    SetupOptions options;
    const std::string data_dir = data_dir_;
    // Set-up sees only these two variables; HOME inside the data directory keeps it away from the
    // real home.
    options.env = [data_dir](const char* name) -> std::optional<std::string> {
      if (std::string_view(name) == "VELMORA_DATA_DIR") return data_dir;
      if (std::string_view(name) == "HOME") return data_dir + "/.home";
      return std::nullopt;
    };
    options.recognition = &recognition_;
    options.tray_icon =
        WindowIcon{context_.default_icon.width, context_.default_icon.height, context_.default_icon.rgba};
    return serial([&]() -> Status {
      // state_ stays null until set-up succeeds; the seed and state control requests dereference
      // it.
      VELMORA_ASSIGN(state_, setup(services_, managed_, options));
      return ok();
    });
  }

  // Binds 127.0.0.1:`port` (0: any free port); the origin of the pages.
  std::string bind(int port) {
    const int bound =
        port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
      std::cerr << "velmora-pagehost: cannot listen on 127.0.0.1:" << port << "\n";
      std::_Exit(1);
    }
    origin_ = "http://127.0.0.1:" + std::to_string(bound);
    return origin_;
  }

  void serve() {
    // The default 64-thread pool: each open /events stream keeps a pool thread busy while it runs,
    // so a small pool could leave none for /ipc.
    server_.new_task_queue = [] { return new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT); };
    server_.set_keep_alive_timeout(2);
    // Request bodies up to 256 << 20 bytes (256 MiB).
    server_.set_payload_max_length(size_t{256} << 20);

    server_.Post("/ipc", [this](const httplib::Request& req, httplib::Response& res) { ipc(req, res); });
    server_.Get("/events", [this](const httplib::Request& req, httplib::Response& res) { events(req, res); });
    server_.Post(R"(/test/([a-z_\-/]+))",
                 [this](const httplib::Request& req, httplib::Response& res) { control(req, res, req.matches[1]); });
    server_.Get(R"(/test/([a-z_\-/]+))",
                [this](const httplib::Request& req, httplib::Response& res) { control(req, res, req.matches[1]); });
    // Registered last: cpp-httplib tries GET handlers in the order they were added, so this
    // catch-all only gets paths the routes above did not take.
    server_.Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) { page_file(req, res); });

    // std::endl flushes, so a runner reading stdout sees the line as soon as the port is bound.
    std::cout << "LISTENING " << origin_ << std::endl;
    server_.listen_after_bind();
  }

  // Closing the hub first wakes the waiting streams, so their pool threads can return while the
  // server stops.
  void stop() {
    hub_.close();
    server_.stop();
  }

 private:
  // ---- transport

  void page_file(const httplib::Request& req, httplib::Response& res) {
    // req.target holds the path with its query; the page serving rules decide the status, headers
    // and body.
    const ServedResponse served = pages_->serve(req.target);
    res.status = served.status;
    for (const auto& [name, value] : served.headers) res.set_header(name, value);
    // no-store keeps the browser from reusing a file between tests.
    res.set_header("Cache-Control", "no-store");
    res.set_content(std::string(served.body.begin(), served.body.end()), served.content_type);
  }

  void events(const httplib::Request& req, httplib::Response& res) {
    const std::string client = req.get_param_value("client");
    // Without a client id there is no queue to drain, so the stream is refused with 400.
    if (client.empty()) {
      res.status = 400;
      return;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, client, first = true](size_t, httplib::DataSink& sink) mutable {
          // The first chunk is an SSE comment line, so the response starts at once and the browser
          // opens the stream without waiting for an event.
          if (first) {
            first = false;
            const std::string hello = ": connected\n\n";
            return sink.write(hello.data(), hello.size());
          }
          // Waits up to one second; with nothing queued an idle comment is sent, and a failed
          // write shows the page has gone.
          auto next = hub_.next(client, std::chrono::milliseconds(1000));
          const std::string text = next ? "data: " + *next + "\n\n" : ": idle\n\n";
          if (!sink.write(text.data(), text.size())) return false;
          return !stopping_.load();
        },
        [this, client](bool) {
          // The page is gone with its stream: so are its subscriptions.
          core_->page_gone(client);
          hub_.drop_client(client);
        });
  }

  // Blocks this pool thread until the bridge answers through the callback, which may run on
  // another thread. The promise is shared so it lives as long as the callback does.
  void ipc(const httplib::Request& req, httplib::Response& res) {
    bridge::PageRef page;
    page.view = req.get_header_value("X-Velmora-Client");
    page.window_label = req.get_header_value("X-Velmora-Window");
    page.webview_label = req.get_header_value("X-Velmora-Webview");
    // A page that sends no webview label is taken to be the window's own webview.
    if (page.webview_label.empty()) page.webview_label = page.window_label;
    // The sending document, as the browser names it: a page of ours, or
    // anything else (another origin, a stored file) that gets nothing.
    page.document_url = req.get_header_value("Referer");
    auto answered = std::make_shared<std::promise<std::string>>();
    auto reply = answered->get_future();
    core_->request(std::move(page), req.body,
                   [answered](std::string envelope) { answered->set_value(std::move(envelope)); });
    res.set_header("Cache-Control", "no-store");
    res.set_content(reply.get(), "application/json");
  }

  // Returns a copy of the injection; a positive count is lowered on each use and the entry removed
  // when it reaches 0, so times=2 affects exactly two calls.
  std::optional<Injection> take_injection(const std::string& cmd) {
    std::lock_guard lock(control_mu_);
    auto it = injections_.find(cmd);
    if (it == injections_.end()) return std::nullopt;
    Injection out = it->second;
    if (it->second.times > 0 && --it->second.times == 0) injections_.erase(it);
    return out;
  }

  // Arrays longer than 64 become {"__array_length__": n}, for example 100 items give
  // {"__array_length__": 100}; objects are walked recursively, while shorter arrays are kept
  // whole, their elements unchanged.
  static Json shorten(const Json& value) {
    if (value.is_array() && value.size() > 64) {
      Json j = Json::object();
      j["__array_length__"] = value.size();
      return j;
    }
    if (value.is_object()) {
      Json out = Json::object();
      for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = shorten(it.value());
      return out;
    }
    return value;
  }

  void record(const bridge::RequestTrace& trace) {
    Json entry = Json::object();
    entry["seq"] = ++seq_;
    entry["cmd"] = trace.cmd;
    entry["window"] = trace.page.window_label;
    entry["webview"] = trace.page.webview_label;
    entry["client"] = trace.page.view;
    entry["args"] = shorten(trace.args);
    entry["admitted"] = trace.admitted;
    // Milliseconds of the steady clock; only differences between entries have meaning.
    entry["time_ms"] =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::lock_guard lock(control_mu_);
    // The updater's install requests are also kept apart, for the calls report.
    if (trace.cmd == "plugin:updater|download_and_install") installs_.push_back(trace.args);
    slots_[trace.seq] = requests_.size();
    requests_.push_back(std::move(entry));
  }

  // ---- the control API

  void control(const httplib::Request& req, httplib::Response& res, const std::string& what) {
    // An empty body counts as {}; parsing without exceptions marks bad JSON as discarded instead
    // of throwing.
    Json body = req.body.empty() ? Json::object() : Json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
      res.status = 400;
      res.set_content("{\"error\":\"body is not JSON\"}", "application/json");
      return;
    }
    Result<Json> answer = control_answer(what, body);
    if (!answer) {
      res.status = 400;
      Json j = Json::object();
      j["error"] = answer.error().message;
      res.set_content(dump(j), "application/json");
      return;
    }
    res.set_content(dump(*answer), "application/json");
  }

  // REQUIRES: on the bridge's executor.
  Result<Json> run_command(const std::string& cmd, const Json& args) {
    auto answer = invoke_handler(command_table(), services_, managed_, cmd, CommandPayload::json(dump(args)));
    if (!answer) return fail(command_not_found(cmd));
    return std::move(*answer);
  }

  static std::optional<DialogKind> dialog_kind(const std::string& name) {
    if (name == "folder") return DialogKind::kFolder;
    if (name == "open") return DialogKind::kOpenFile;
    if (name == "save") return DialogKind::kSavePath;
    return std::nullopt;
  }

  Result<Json> control_answer(const std::string& what, const Json& body) {
    if (what == "seed") {
      return serial([&]() -> Result<Json> {
        // The seeder may run commands itself; they go straight to the handler, since this code is
        // already on the executor.
        SeedContext seed{*state_, services_, [this](const std::string& c, const Json& a) { return run_command(c, a); }};
        return seed_captures(seed, body.value("captures", Json::array()));
      });
    }
    if (what == "command") {
      // Runs a program command as a page would, outside any page (set-up of
      // a test: settings, language, PIN).
      return serial([&] { return run_command(body.value("cmd", ""), body.value("args", Json::object())); });
    }
    if (what == "has-commands") {
      Json missing = Json::array();
      // A name is reported missing when it is not a string or not in the command table; size is
      // the table's entry count.
      for (const Json& name : body.value("names", Json::array()))
        if (!name.is_string() || !command_table().find(name.get<std::string>())) missing.push_back(name);
      Json j = Json::object();
      j["missing"] = missing;
      j["size"] = command_table().size();
      return j;
    }
    if (what == "calls") {
      // One lock for the whole snapshot, so requests_ and installs_ are read together.
      std::lock_guard lock(control_mu_);
      Json j = Json::object();
      j["requests"] = Json(requests_);
      j["windows"] = shell_.windows.calls();
      j["installs"] = Json(installs_);
      return j;
    }
    if (what == "calls/clear") {
      {
        std::lock_guard lock(control_mu_);
        requests_.clear();
        slots_.clear();
        installs_.clear();
      }
      // Also clears the fake windows' call log and the recorded broadcasts, so a test starts from
      // empty records.
      shell_.windows.clear_calls();
      shell_.broadcaster.clear();
      return Json::object();
    }
    if (what == "state") {
      Json j = Json::object();
      Json windows = Json::array();
      for (const std::string& label : shell_.windows.labels()) {
        // A label without a window gives an empty page and false flags.
        auto w = shell_.windows.window(label);
        Json e = Json::object();
        e["label"] = label;
        e["page"] = w ? w->spec.page : "";
        e["visible"] = w && w->visible;
        e["minimized"] = w && w->minimized;
        e["maximized"] = w && w->maximized;
        windows.push_back(std::move(e));
      }
      j["windows"] = windows;
      j["focused"] = shell_.windows.focused() ? Json(*shell_.windows.focused()) : Json();
      j["exit_codes"] = shell_.process.exit_codes();
      j["restarts"] = shell_.process.restarts();
      j["opened"] = shell_.process.opened();
      j["revealed"] = shell_.process.revealed();
      j["data_dir"] = state_->data_dir;
      j["scope"] = scope_.folders();
      Json subscriptions = Json::array();
      for (const Json& s : core_->subscriptions()) {
        Json e = Json::object();
        e["client"] = s["view"];
        // The subscription holds one label, reported as both window and webview.
        e["window"] = s["label"];
        e["webview"] = s["label"];
        e["event"] = s["event"];
        e["target"] = s["target"];
        e["id"] = s["id"];
        subscriptions.push_back(std::move(e));
      }
      j["subscriptions"] = std::move(subscriptions);
      return j;
    }
    if (what == "events") {
      Json all = Json::array();
      for (const auto& e : shell_.broadcaster.events()) {
        Json j = Json::object();
        j["event"] = e.name;
        j["payload"] = e.payload;
        all.push_back(std::move(j));
      }
      return all;
    }
    if (what == "emit") {
      const std::string event = body.value("event", "");
      if (event.empty()) return fail("event missing");
      // With a target the event goes only there; without one it goes to every page, and an error
      // from that emit fails the request.
      if (body.contains("target")) {
        VELMORA_ASSIGN(bridge::EventTarget target, bridge::parse_event_target(body["target"]));
        core_->emit_to(target, event, body.value("payload", Json()));
      } else {
        VELMORA_TRY(core_->emit(event, body.value("payload", Json())));
      }
      return Json::object();
    }
    if (what == "dialog") {
      auto kind = dialog_kind(body.value("kind", ""));
      if (!kind) return fail("kind must be folder, open or save");
      // The next dialog of this kind answers with the error if one is given, else with the path if
      // it is a string, else as cancelled.
      if (body.contains("error")) {
        shell_.dialogs.answer_error(*kind, body["error"].get<std::string>());
      } else if (body.contains("path") && body["path"].is_string()) {
        shell_.dialogs.answer_path(*kind, body["path"].get<std::string>());
      } else {
        shell_.dialogs.answer_cancel(*kind);
      }
      return Json::object();
    }
    if (what == "dialogs") {
      Json all = Json::array();
      for (const auto& r : shell_.dialogs.requests()) {
        Json j = Json::object();
        j["kind"] = r.kind == DialogKind::kFolder ? "folder" : r.kind == DialogKind::kOpenFile ? "open" : "save";
        j["suggested_name"] = r.suggested_name;
        all.push_back(std::move(j));
      }
      return all;
    }
    if (what == "clipboard") {
      // Preloads text, or a seeded image (64x48, seed 1 by default), or clears; in every case it
      // answers with the clipboard's contents and write counts.
      if (body.contains("text") && body["text"].is_string()) {
        shell_.clipboard.preload_text(body["text"].get<std::string>());
      } else if (body.contains("image") && body["image"].is_object()) {
        const Json& im = body["image"];
        RgbaImage picture = seeded_picture(im.value("width", 64u), im.value("height", 48u), im.value("seed", 1u));
        shell_.clipboard.preload_image(ClipboardImage{picture.width, picture.height, picture.pixels});
      } else if (body.value("clear", false)) {
        shell_.clipboard.clear();
      }
      Json j = Json::object();
      auto text = shell_.clipboard.text();
      auto image = shell_.clipboard.image();
      j["text"] = text ? Json(*text) : Json();
      if (image) {
        j["image"] = Json::object();
        j["image"]["width"] = image->width;
        j["image"]["height"] = image->height;
      } else {
        j["image"] = nullptr;
      }
      j["image_writes"] = shell_.clipboard.image_writes();
      j["text_writes"] = shell_.clipboard.text_writes();
      return j;
    }
    if (what == "screen") {
      // Sets the picture the fake screen returns for this monitor index, 1920x1080 with seed 1
      // unless given.
      const size_t monitor = body.value("monitor", 0u);
      shell_.screen.set_image(monitor,
                              to_pixel_image(seeded_picture(body.value("width", 1920u), body.value("height", 1080u),
                                                            body.value("seed", 1u))));
      return Json::object();
    }
    if (what == "ocr") {
      std::vector<RecognizedLine> lines;
      for (const Json& l : body.value("lines", Json::array())) lines.push_back(recognized_line(l));
      // Both languages get the same answer, so the result does not depend on which one is chosen.
      for (const char* tag : {"ja-JP", "en-US"}) {
        if (body.contains("error"))
          recognition_.install(tag, fail(body["error"].get<std::string>()));
        else
          recognition_.install(tag, lines);
      }
      return Json::object();
    }
    if (what == "updater") {
      // The whole script is replaced: fields not given return to their defaults.
      UpdaterScript script;
      if (body.contains("check")) script.check = body["check"];
      if (body.contains("check_error")) script.check_error = body["check_error"].get<std::string>();
      if (body.contains("install_error")) script.install_error = body["install_error"].get<std::string>();
      if (body.contains("content_length")) script.content_length = body["content_length"].get<uint64_t>();
      if (body.contains("chunks")) script.chunks = body["chunks"].get<std::vector<uint64_t>>();
      updater_->set(std::move(script));
      return Json::object();
    }
    if (what == "fail") {
      const std::string cmd = body.value("cmd", "");
      if (cmd.empty()) return fail("cmd missing");
      std::lock_guard lock(control_mu_);
      if (body.value("clear", false)) {
        injections_.erase(cmd);
        return Json::object();
      }
      Injection inj;
      if (body.contains("error") && body["error"].is_string()) inj.error = body["error"].get<std::string>();
      inj.delay_ms = body.value("delay_ms", 0);
      inj.times = body.value("times", -1);
      // A new injection replaces any earlier one for the same command.
      injections_[cmd] = inj;
      return Json::object();
    }
    if (what == "close-window") {
      // The user or the system asks to close a window.
      Json j = Json::object();
      const std::string label = body.value("label", "main");
      // Runs on the executor like a command; no answer from request_close counts as not closed.
      j["closed"] = serial([&] { return shell_.windows.request_close(label).value_or(false); });
      return j;
    }
    return fail("unknown control request " + what);
  }

  std::string data_dir_;
  std::vector<Monitor> monitors_;
  FakeShell shell_;
  EventHub hub_;
  HubSink sink_;
  AssetScope scope_;
  AssetProvider provider_;
  AppContext context_;
  std::shared_ptr<ScriptedUpdater> updater_;
  UpdateService update_service_;
  bridge::WorkerExecutor executor_;
  std::unique_ptr<PageCommands> pages_;
  std::unique_ptr<bridge::BridgeCore> core_;
  FakeTextRecognitionService recognition_;
  ManagedState managed_;
  ShellServices services_;
  AppState* state_ = nullptr;

  httplib::Server server_;
  std::string origin_;
  // Read by each event stream after a write; a true value ends the stream.
  std::atomic<bool> stopping_{false};
  // Guards requests_, slots_, installs_ and injections_, which the HTTP threads, the bridge
  // observer and the control API share.
  std::mutex control_mu_;
  std::vector<Json> requests_;
  std::map<uint64_t, size_t> slots_;  // a request's trace number -> its record
  std::vector<Json> installs_;
  // Numbers the recorded requests from 1 for the calls report.
  uint64_t seq_ = 0;
  // Keyed by command name; at most one entry per command.
  std::map<std::string, Injection> injections_;
};

PageHost* g_host = nullptr;

}  // namespace
}  // namespace velmora::pagehost

int main(int argc, char** argv) {
  using namespace velmora;
  std::string data_dir;
  int port = 0;
  std::vector<Monitor> monitors;
  bool stdin_lifetime = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as this option's value; a missing value ends the process with status
    // 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "velmora-pagehost: " << arg << " needs a value\n";
        std::_Exit(2);
      }
      return argv[++i];
    };
    if (arg == "--data") {
      data_dir = value();
    } else if (arg == "--port") {
      // atoi yields 0 for text that is not a number, which bind treats as "any free port".
      port = std::atoi(value().c_str());
    } else if (arg == "--stdin-lifetime") {
      stdin_lifetime = true;
    } else if (arg == "--monitors") {
      if (!pagehost::parse_monitors(value(), monitors)) {
        std::cerr << "velmora-pagehost: bad --monitors\n";
        return 2;
      }
    } else {
      std::cerr
          << "usage: velmora-pagehost --data DIR [--port N] [--monitors WxH[@SCALE][+X+Y],...] [--stdin-lifetime]\n";
      return 2;
    }
  }
  if (data_dir.empty()) {
    std::cerr << "velmora-pagehost: --data DIR is required\n";
    return 2;
  }
  // Without --monitors one 1920x1080 monitor at scale 1 at the origin is used.
  if (monitors.empty()) monitors.push_back(Monitor{PhysicalPosition{0, 0}, PhysicalSize{1920, 1080}, 1.0});

  // Static storage, and every exit goes through std::_Exit, so the host's destructor never runs
  // while server threads may still use it.
  static pagehost::PageHost host(data_dir, monitors);
  // Bound before start, because the bridge and page commands need the origin with its real port.
  const std::string origin = host.bind(port);
  if (auto started = host.start(origin); !started) {
    std::cerr << "velmora-pagehost: set-up failed: " << started.error().message << "\n";
    return 1;
  }
  pagehost::g_host = &host;
  // Writing to a socket the browser has closed then returns an error, which ends that stream,
  // instead of a signal that would end the process.
  signal(SIGPIPE, SIG_IGN);
  // With --stdin-lifetime the host ends when its standard input closes, so
  // a test runner that dies never leaves it behind.
  if (stdin_lifetime)
    std::thread([] {
      char buf[256];
      // Reads until end of input or an error; the data itself is discarded.
      while (::read(0, buf, sizeof buf) > 0) {
      }
      std::cout.flush();
      std::_Exit(0);
    }).detach();
  // Blocks until the server stops; the process then ends without destructors.
  host.serve();
  std::_Exit(0);
}

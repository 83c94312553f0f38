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
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/app_context.h"
#include "config/asset_provider.h"
#include "config/asset_table.h"
#include "config/page_grant.h"
#include "config/page_serving.h"
#include "desktop/dispatcher.h"
#include "desktop/setup.h"
#include "fakes/fake_shell.h"
#include "fakes/fake_text_recognition.h"
#include "pagehost/event_hub.h"
#include "pagehost/seed.h"
#include "platform/asset_scope.h"

namespace velmora::pagehost {
namespace {

using testing::DialogKind;
using testing::FakeShell;
using testing::FakeTextRecognitionService;

std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ok_envelope_text(std::string_view value_json) {
  return std::string("{\"ok\":true,\"value\":") + std::string(value_json) + "}";
}
std::string error_envelope_text(std::string_view message) {
  Json j = Json::object();
  j["ok"] = false;
  j["error"] = std::string(message);
  return dump(j);
}

// Broadcasts of the back end: recorded by the fake, delivered to the pages.
class HostBroadcaster final : public Broadcaster {
 public:
  HostBroadcaster(testing::FakeBroadcaster& record, EventHub& hub) : record_(record), hub_(hub) {}
  Status emit(std::string_view event, const Json& payload) override {
    VELMORA_TRY(record_.emit(event, payload));
    hub_.broadcast(std::string(event), payload);
    return ok();
  }

 private:
  testing::FakeBroadcaster& record_;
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
      scale = 1.0;
      n = std::sscanf(spec.c_str(), "%ux%u%d%d", &w, &h, &x, &y);
      if (n < 2) return false;
    }
    if (w == 0 || h == 0 || scale <= 0) return false;
    out.push_back(Monitor{PhysicalPosition{x, y}, PhysicalSize{w, h}, scale});
    if (end == text.size()) break;
    start = end + 1;
  }
  return !out.empty();
}

// A scripted answer in place of one command (fault injection for tests).
struct Injection {
  std::optional<std::string> error;
  int delay_ms = 0;
  int times = -1;  // -1: until cleared
};

struct UpdaterScript {
  Json check = nullptr;                // null: no update; object: the offered update
  std::optional<std::string> check_error;
  std::optional<std::string> install_error;
  uint64_t content_length = 3000;
  std::vector<uint64_t> chunks = {1000, 1000, 1000};
};

class PageHost {
 public:
  PageHost(std::string data_dir, std::vector<Monitor> monitors)
      : data_dir_(std::move(data_dir)),
        monitors_(std::move(monitors)),
        broadcaster_(shell_.broadcaster, hub_),
        provider_(embedded_assets()),
        context_(build_context(&embedded_assets())) {}

  Status start() {
    services_ = shell_.services();
    services_.broadcaster = &broadcaster_;
    services_.file_protocol = &scope_;

    shell_.windows.set_monitors(monitors_);
    std::vector<MonitorInfo> screens;
    for (size_t i = 0; i < monitors_.size(); ++i)
      screens.push_back(MonitorInfo{monitors_[i].position.x, monitors_[i].position.y, monitors_[i].size.width,
                                    monitors_[i].size.height, i == 0});
    shell_.screen.set_monitors(screens);
    for (const char* tag : {"ja-JP", "en-US"}) recognition_.install(tag, std::vector<RecognizedLine>{});
    recognition_.set_profile_languages({"ja-JP", "en-US"});

    // The shell makes the configured main window before the set-up runs.
    VELMORA_TRY(shell_.windows.create(context_.main_window));
    provider_.setup();

    SetupOptions options;
    const std::string data_dir = data_dir_;
    options.env = [data_dir](const char* name) -> std::optional<std::string> {
      if (std::string_view(name) == "VELMORA_DATA_DIR") return data_dir;
      if (std::string_view(name) == "HOME") return data_dir + "/.home";
      return std::nullopt;
    };
    options.recognition = &recognition_;
    options.tray_icon = WindowIcon{context_.default_icon.width, context_.default_icon.height, context_.default_icon.rgba};
    VELMORA_ASSIGN(state_, setup(services_, managed_, options));
    return ok();
  }

  void serve(int port) {
    server_.new_task_queue = [] { return new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT); };
    server_.set_keep_alive_timeout(2);
    server_.set_payload_max_length(size_t{256} << 20);

    server_.Post("/ipc", [this](const httplib::Request& req, httplib::Response& res) { ipc(req, res); });
    server_.Get("/events", [this](const httplib::Request& req, httplib::Response& res) { events(req, res); });
    server_.Post(R"(/test/([a-z_\-/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      control(req, res, req.matches[1]);
    });
    server_.Get(R"(/test/([a-z_\-/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      control(req, res, req.matches[1]);
    });
    server_.Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) { page_file(req, res); });

    const int bound = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
      std::cerr << "velmora-pagehost: cannot listen on 127.0.0.1:" << port << "\n";
      std::_Exit(1);
    }
    origin_ = "http://127.0.0.1:" + std::to_string(bound);
    std::cout << "LISTENING " << origin_ << std::endl;
    server_.listen_after_bind();
  }

  void stop() {
    hub_.close();
    server_.stop();
  }

 private:
  // ---- transport

  void page_file(const httplib::Request& req, httplib::Response& res) {
    const ServedResponse served = serve_request(provider_, scope_, req.target);
    res.status = served.status;
    for (const auto& [name, value] : served.headers) res.set_header(name, value);
    res.set_header("Cache-Control", "no-store");
    res.set_content(std::string(served.body.begin(), served.body.end()), served.content_type);
  }

  void events(const httplib::Request& req, httplib::Response& res) {
    const std::string client = req.get_param_value("client");
    if (client.empty()) {
      res.status = 400;
      return;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, client, first = true](size_t, httplib::DataSink& sink) mutable {
          if (first) {
            first = false;
            const std::string hello = ": connected\n\n";
            return sink.write(hello.data(), hello.size());
          }
          auto next = hub_.next(client, std::chrono::milliseconds(1000));
          const std::string text = next ? "data: " + *next + "\n\n" : ": idle\n\n";
          if (!sink.write(text.data(), text.size())) return false;
          return !stopping_.load();
        },
        [this, client](bool) { hub_.drop_client(client); });
  }

  void ipc(const httplib::Request& req, httplib::Response& res) {
    PageClient client{req.get_header_value("X-Velmora-Client"), req.get_header_value("X-Velmora-Window"),
                      req.get_header_value("X-Velmora-Webview")};
    if (client.webview_label.empty()) client.webview_label = client.window_label;
    const bool local = req.get_header_value("Origin") == origin_;
    const std::string reply = handle_request(client, local, req.body);
    res.set_header("Cache-Control", "no-store");
    res.set_content(reply, "application/json");
  }

  // One request, as the shell's bridge takes it: refused or run on the
  // serial executor, answered with an envelope.
  std::string handle_request(const PageClient& client, bool local, const std::string& text) {
    auto parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string())
      return error_envelope_text("invalid request");
    const std::string cmd = parsed["cmd"].get<std::string>();
    Json args = parsed.contains("args") && !parsed["args"].is_null() ? parsed["args"] : Json::object();

    auto decision = decide_access(page_grant(), cmd, client.window_label, local);
    const size_t slot = record(client, cmd, args, decision.has_value());
    if (!decision) return error_envelope_text(decision.error().message);

    std::lock_guard executor(executor_);  // one request at a time, like the shell's serial executor
    const auto started = std::chrono::steady_clock::now();
    std::string reply = run_admitted(client, cmd, args, *decision);
    // The time the command itself took on the executor (what the back end
    // costs, without the transport), for the page benchmark.
    const double run_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    {
      std::lock_guard lock(control_mu_);
      if (slot < requests_.size()) requests_[slot]["run_ms"] = run_ms;
    }
    return reply;
  }

  std::string run_admitted(const PageClient& client, const std::string& cmd, const Json& args, CommandKind kind) {
    if (auto injected = take_injection(cmd)) {
      if (injected->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(injected->delay_ms));
      if (injected->error) return error_envelope_text(*injected->error);
    }
    if (kind == CommandKind::kShell) return shell_command(client, cmd, args);
    auto answer = invoke_handler(command_table(), services_, managed_, cmd, CommandPayload::json(dump(args)));
    if (!answer) return error_envelope_text(command_not_found(cmd));
    if (answer->ok) return ok_envelope_text(answer->json);
    return "{\"ok\":false,\"error\":" + answer->json + "}";
  }

  std::optional<Injection> take_injection(const std::string& cmd) {
    std::lock_guard lock(control_mu_);
    auto it = injections_.find(cmd);
    if (it == injections_.end()) return std::nullopt;
    Injection out = it->second;
    if (it->second.times > 0 && --it->second.times == 0) injections_.erase(it);
    return out;
  }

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

  // Returns the record's index (until the records are cleared).
  size_t record(const PageClient& client, const std::string& cmd, const Json& args, bool admitted) {
    Json entry = Json::object();
    entry["seq"] = ++seq_;
    entry["cmd"] = cmd;
    entry["window"] = client.window_label;
    entry["webview"] = client.webview_label;
    entry["client"] = client.id;
    entry["args"] = shorten(args);
    entry["admitted"] = admitted;
    entry["time_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    std::lock_guard lock(control_mu_);
    requests_.push_back(std::move(entry));
    return requests_.size() - 1;
  }

  // ---- the shell's own commands

  std::string shell_command(const PageClient& client, const std::string& cmd, const Json& args) {
    const std::string name = cmd.substr(kShellCommandPrefix.size());
    auto label_arg = [&]() {
      return args.contains("label") && args["label"].is_string() ? args["label"].get<std::string>()
                                                                 : client.window_label;
    };
    auto status_reply = [](const Status& s) {
      return s ? ok_envelope_text("null") : error_envelope_text(s.error().message);
    };

    if (name == "event|listen") {
      if (!args.contains("event") || !args["event"].is_string() || !args.contains("handler") ||
          !args["handler"].is_number_unsigned())
        return error_envelope_text("invalid listen arguments");
      const uint64_t id = hub_.listen(client, args["event"].get<std::string>(),
                                      EventTarget::from_json(args.value("target", Json::object())),
                                      args["handler"].get<uint64_t>());
      return ok_envelope_text(std::to_string(id));
    }
    if (name == "event|unlisten") {
      if (args.contains("event") && args["event"].is_string() && args.contains("eventId") &&
          args["eventId"].is_number_unsigned())
        hub_.unlisten(client.id, args["event"].get<std::string>(), args["eventId"].get<uint64_t>());
      return ok_envelope_text("null");
    }
    if (name == "event|emit") {
      if (!args.contains("event") || !args["event"].is_string()) return error_envelope_text("invalid emit arguments");
      // Recorded with the back end's broadcasts (host.events()), delivered alike.
      return status_reply(broadcaster_.emit(args["event"].get<std::string>(), args.value("payload", Json())));
    }
    if (name == "event|emit_to") {
      if (!args.contains("event") || !args["event"].is_string()) return error_envelope_text("invalid emit arguments");
      hub_.emit_to(EventTarget::from_json(args.value("target", Json::object())), args["event"].get<std::string>(),
                   args.value("payload", Json()));
      return ok_envelope_text("null");
    }
    if (name == "app|version") return ok_envelope_text(dump(Json(context_.identity.version)));
    if (name == "app|name") return ok_envelope_text(dump(Json(context_.identity.product_name)));
    if (name == "app|identifier") return ok_envelope_text(dump(Json(context_.identity.identifier)));

    if (name == "window|minimize") {
      const std::string label = label_arg();
      if (!shell_.windows.exists(label)) return error_envelope_text("window not found");
      shell_.windows.minimize(label);
      return ok_envelope_text("null");
    }
    if (name == "window|maximize" || name == "window|unmaximize" || name == "window|toggle_maximize" ||
        name == "window|internal_toggle_maximize") {
      const std::string label = name == "window|internal_toggle_maximize" ? client.window_label : label_arg();
      if (!shell_.windows.exists(label)) return error_envelope_text("window not found");
      std::lock_guard lock(control_mu_);
      bool& maximized = maximized_[label];
      maximized = name == "window|maximize" ? true : name == "window|unmaximize" ? false : !maximized;
      return ok_envelope_text("null");
    }
    if (name == "window|is_maximized") {
      std::lock_guard lock(control_mu_);
      return ok_envelope_text(maximized_[label_arg()] ? "true" : "false");
    }
    if (name == "window|close") {
      const std::string label = label_arg();
      if (!shell_.windows.exists(label)) return error_envelope_text("window not found");
      shell_.windows.request_close(label);
      return ok_envelope_text("null");
    }
    if (name == "window|show") return status_reply(shell_.windows.show(label_arg()));
    if (name == "window|hide") return status_reply(shell_.windows.hide(label_arg()));
    if (name == "window|set_focus") return status_reply(shell_.windows.focus(label_arg()));
    if (name == "window|start_dragging") return ok_envelope_text("null");  // recorded; nothing to move

    if (name == "updater|check") return updater_check();
    if (name == "updater|download_and_install") return updater_install(client, args);
    if (name == "resources|close") {
      std::lock_guard lock(control_mu_);
      if (args.contains("rid") && args["rid"].is_number_unsigned()) updates_.erase(args["rid"].get<uint64_t>());
      return ok_envelope_text("null");
    }
    if (name == "process|restart") {
      // The program would end here and start again; the host records it.
      return status_reply(shell_.process.restart());
    }
    if (name == "process|exit") {
      shell_.process.exit(args.value("code", 0));
      return ok_envelope_text("null");
    }
    return error_envelope_text("the page host does not carry out " + cmd);
  }

  std::string updater_check() {
    std::lock_guard lock(control_mu_);
    if (updater_.check_error) return error_envelope_text(*updater_.check_error);
    if (updater_.check.is_null()) return ok_envelope_text("null");
    const uint64_t rid = next_rid_++;
    updates_[rid] = updater_.check;
    Json meta = Json::object();
    meta["rid"] = rid;
    meta["currentVersion"] = context_.identity.version;
    meta["version"] = updater_.check.value("version", "0.0.0");
    meta["date"] = updater_.check.value("date", Json());
    meta["body"] = updater_.check.value("body", Json());
    meta["rawJson"] = updater_.check;
    return ok_envelope_text(dump(meta));
  }

  std::string updater_install(const PageClient& client, const Json& args) {
    UpdaterScript script;
    {
      std::lock_guard lock(control_mu_);
      script = updater_;
      if (!args.contains("rid") || !args["rid"].is_number_unsigned() || !updates_.contains(args["rid"].get<uint64_t>()))
        return error_envelope_text("resource id not found");
      installs_.push_back(args);
    }
    const Json channel = args.value("onEvent", Json::object());
    const bool has_channel = channel.is_object() && channel.contains("__channel__") &&
                             channel["__channel__"].is_number_unsigned();
    uint64_t index = 0;
    auto send = [&](Json message) {
      if (has_channel) hub_.channel_message(client.id, channel["__channel__"].get<uint64_t>(), index++, message);
    };
    Json started = Json::object();
    started["event"] = "Started";
    started["data"] = Json::object();
    started["data"]["contentLength"] = script.content_length;
    send(started);
    for (uint64_t chunk : script.chunks) {
      Json progress = Json::object();
      progress["event"] = "Progress";
      progress["data"] = Json::object();
      progress["data"]["chunkLength"] = chunk;
      send(progress);
    }
    if (script.install_error) return error_envelope_text(*script.install_error);
    Json finished = Json::object();
    finished["event"] = "Finished";
    send(finished);
    return ok_envelope_text("null");
  }

  // ---- the control API

  void control(const httplib::Request& req, httplib::Response& res, const std::string& what) {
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

  Result<Json> run_command(const std::string& cmd, const Json& args) {
    auto answer = invoke_handler(command_table(), services_, managed_, cmd, CommandPayload::json(dump(args)));
    if (!answer) return fail(command_not_found(cmd));
    auto value = Json::parse(answer->json, nullptr, false);
    if (!answer->ok) return fail(value.is_string() ? value.get<std::string>() : answer->json);
    return value;
  }

  static std::optional<DialogKind> dialog_kind(const std::string& name) {
    if (name == "folder") return DialogKind::kFolder;
    if (name == "open") return DialogKind::kOpenFile;
    if (name == "save") return DialogKind::kSavePath;
    return std::nullopt;
  }

  Result<Json> control_answer(const std::string& what, const Json& body) {
    if (what == "seed") {
      std::lock_guard executor(executor_);
      SeedContext seed{*state_, services_, [this](const std::string& c, const Json& a) { return run_command(c, a); }};
      return seed_captures(seed, body.value("captures", Json::array()));
    }
    if (what == "command") {
      // Runs a program command as a page would, outside any page (set-up of
      // a test: settings, language, PIN).
      std::lock_guard executor(executor_);
      return run_command(body.value("cmd", ""), body.value("args", Json::object()));
    }
    if (what == "has-commands") {
      Json missing = Json::array();
      for (const Json& name : body.value("names", Json::array()))
        if (!name.is_string() || !command_table().find(name.get<std::string>())) missing.push_back(name);
      Json j = Json::object();
      j["missing"] = missing;
      j["size"] = command_table().size();
      return j;
    }
    if (what == "calls") {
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
        installs_.clear();
      }
      shell_.windows.clear_calls();
      shell_.broadcaster.clear();
      return Json::object();
    }
    if (what == "state") {
      Json j = Json::object();
      Json windows = Json::array();
      for (const std::string& label : shell_.windows.labels()) {
        auto w = shell_.windows.window(label);
        Json e = Json::object();
        e["label"] = label;
        e["page"] = w ? w->spec.page : "";
        e["visible"] = w && w->visible;
        e["minimized"] = w && w->minimized;
        {
          std::lock_guard lock(control_mu_);
          e["maximized"] = maximized_[label];
        }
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
      j["subscriptions"] = hub_.subscriptions();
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
      if (body.contains("target")) {
        hub_.emit_to(EventTarget::from_json(body["target"]), event, body.value("payload", Json()));
      } else {
        VELMORA_TRY(broadcaster_.emit(event, body.value("payload", Json())));
      }
      return Json::object();
    }
    if (what == "dialog") {
      auto kind = dialog_kind(body.value("kind", ""));
      if (!kind) return fail("kind must be folder, open or save");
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
      const size_t monitor = body.value("monitor", 0u);
      shell_.screen.set_image(monitor, to_pixel_image(seeded_picture(body.value("width", 1920u),
                                                                     body.value("height", 1080u),
                                                                     body.value("seed", 1u))));
      return Json::object();
    }
    if (what == "ocr") {
      std::vector<RecognizedLine> lines;
      for (const Json& l : body.value("lines", Json::array())) lines.push_back(recognized_line(l));
      for (const char* tag : {"ja-JP", "en-US"}) {
        if (body.contains("error"))
          recognition_.install(tag, fail(body["error"].get<std::string>()));
        else
          recognition_.install(tag, lines);
      }
      return Json::object();
    }
    if (what == "updater") {
      std::lock_guard lock(control_mu_);
      updater_ = UpdaterScript{};
      if (body.contains("check")) updater_.check = body["check"];
      if (body.contains("check_error")) updater_.check_error = body["check_error"].get<std::string>();
      if (body.contains("install_error")) updater_.install_error = body["install_error"].get<std::string>();
      if (body.contains("content_length")) updater_.content_length = body["content_length"].get<uint64_t>();
      if (body.contains("chunks")) updater_.chunks = body["chunks"].get<std::vector<uint64_t>>();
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
      injections_[cmd] = inj;
      return Json::object();
    }
    if (what == "close-window") {
      // The user or the system asks to close a window.
      Json j = Json::object();
      j["closed"] = shell_.windows.request_close(body.value("label", "main"));
      return j;
    }
    return fail("unknown control request " + what);
  }

  std::string data_dir_;
  std::vector<Monitor> monitors_;
  FakeShell shell_;
  EventHub hub_;
  HostBroadcaster broadcaster_;
  AssetScope scope_;
  AssetProvider provider_;
  AppContext context_;
  FakeTextRecognitionService recognition_;
  ManagedState managed_;
  ShellServices services_;
  AppState* state_ = nullptr;

  httplib::Server server_;
  std::string origin_;
  std::atomic<bool> stopping_{false};
  std::mutex executor_;
  std::mutex control_mu_;
  std::vector<Json> requests_;
  std::vector<Json> installs_;
  uint64_t seq_ = 0;
  std::map<std::string, Injection> injections_;
  std::map<std::string, bool> maximized_;
  UpdaterScript updater_;
  std::map<uint64_t, Json> updates_;
  uint64_t next_rid_ = 1;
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
      port = std::atoi(value().c_str());
    } else if (arg == "--stdin-lifetime") {
      stdin_lifetime = true;
    } else if (arg == "--monitors") {
      if (!pagehost::parse_monitors(value(), monitors)) {
        std::cerr << "velmora-pagehost: bad --monitors\n";
        return 2;
      }
    } else {
      std::cerr << "usage: velmora-pagehost --data DIR [--port N] [--monitors WxH[@SCALE][+X+Y],...] [--stdin-lifetime]\n";
      return 2;
    }
  }
  if (data_dir.empty()) {
    std::cerr << "velmora-pagehost: --data DIR is required\n";
    return 2;
  }
  if (monitors.empty()) monitors.push_back(Monitor{PhysicalPosition{0, 0}, PhysicalSize{1920, 1080}, 1.0});

  static pagehost::PageHost host(data_dir, monitors);
  if (auto started = host.start(); !started) {
    std::cerr << "velmora-pagehost: set-up failed: " << started.error().message << "\n";
    return 1;
  }
  pagehost::g_host = &host;
  signal(SIGPIPE, SIG_IGN);
  // With --stdin-lifetime the host ends when its standard input closes, so
  // a test runner that dies never leaves it behind.
  if (stdin_lifetime) std::thread([] {
    char buf[256];
    while (::read(0, buf, sizeof buf) > 0) {
    }
    std::cout.flush();
    std::_Exit(0);
  }).detach();
  host.serve(port);
  std::_Exit(0);
}

// The bridge core: the texts that cross the bridge, the serial executor, the
// listener registry, and the core's own decisions (admission, grant, order,
// answers, events, the shell commands) over the recording fakes.
#include "bridge/bridge_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <future>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge_text.h"
#include "bridge/listeners.h"
#include "bridge/serial_executor.h"
#include "config/page_grant.h"
#include "fakes/fake_shell.h"

namespace velmora::bridge {
namespace {

// Each case runs a whole request text through parse_bridge_request, and a null cmd means the text
// must be refused. Arguments are compared as exact strings, so they must come back byte for byte
// as the page wrote them. For example, 9007199254740993 is 2^53+1, which a double cannot hold, and
// it must not become ...992. Likewise 5.0 must not become 5. Absent or null arguments come back as
// "{}".
TEST(BridgeText, RequestsKeepTheirArgumentsAsRawText) {
  struct Case {
    const char* name;
    const char* text;
    const char* cmd;  // nullptr: refused
    const char* args;
  } cases[] = {
      {"plain", R"({"cmd":"search","args":{"query":"a","offset":5.0}})", "search", R"({"query":"a","offset":5.0})"},
      {"keys_in_any_order", R"({ "args" : [1,2,3] , "cmd" : "x" })", "x", "[1,2,3]"},
      {"big_integer_untouched", R"({"cmd":"c","args":{"id":9007199254740993}})", "c", R"({"id":9007199254740993})"},
      {"braces_inside_strings", R"({"cmd":"c","args":{"q":"}\"{]"}})", "c", R"({"q":"}\"{]"})"},
      {"no_args", R"({"cmd":"app_names"})", "app_names", "{}"},
      {"null_args", R"({"cmd":"a","args":null})", "a", "{}"},
      {"unicode_command", R"({"cmd":"\u0061bc","args":{}})", "abc", "{}"},
      {"not_an_object", R"(["cmd"])", nullptr, nullptr},
      {"cmd_not_a_string", R"({"cmd":5,"args":{}})", nullptr, nullptr},
      {"missing_cmd", R"({"args":{}})", nullptr, nullptr},
      {"unterminated_args", R"({"cmd":"a","args":{"q":"x"})", nullptr, nullptr},
      {"trailing_text", R"({"cmd":"a"} x)", nullptr, nullptr},
      {"empty", "", nullptr, nullptr},
  };
  // SCOPED_TRACE adds the case name to any failure reported inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = parse_bridge_request(c.text);
    if (!c.cmd) {
      EXPECT_FALSE(request.has_value());
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference the result. The parser's
    // message is printed when it refuses a text it should have accepted.
    ASSERT_TRUE(request.has_value()) << request.error().message;
    EXPECT_EQ(request->cmd, c.cmd);
    EXPECT_EQ(request->args, c.args);
  }
}

// nested(n) builds n opening brackets followed by n closing ones. The 200,000-deep cases check
// three things: the bound is applied inside a member that is skipped, before cmd is seen; it is
// applied to arguments; and it is applied before the text is found to be unterminated. All of
// these must be refused with the depth message, not some other error.
TEST(BridgeText, ArgumentsNestedDeeperThanTheBoundAreRefused) {
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // The request's own object is one level: its arguments may hold 126.
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"arguments 126 deep", R"({"cmd":"c","args":)" + nested(kMaxJsonDepth - 1) + "}", true},
      {"arguments 127 deep", R"({"cmd":"c","args":)" + nested(kMaxJsonDepth) + "}", false},
      {"an unknown member 200,000 deep before cmd", R"({"x":)" + nested(200000) + R"(,"cmd":"c"})", false},
      {"arguments 200,000 deep", R"({"cmd":"c","args":)" + nested(200000) + "}", false},
      {"arguments 200,000 deep never closed", R"({"cmd":"c","args":)" + std::string(200000, '['), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = parse_bridge_request(c.text);
    EXPECT_EQ(request.has_value(), c.accepted) << (request ? "" : request.error().message);
    // The message is checked only when the text was refused. An unexpected acceptance has already
    // failed on the line above.
    if (!c.accepted && !request) {
      EXPECT_EQ(request.error().message, json_too_deep_message());
    }
  }
}

// The escaped case is reported as a duplicate `cmd`, so keys are compared after their escapes are
// read. Duplicates inside args pass through untouched, and keys differing only in letter case are
// two different keys.
TEST(BridgeText, AKeyGivenTwiceRefusesTheRequest) {
  // A reader that kept the first or the last of two names would run a
  // command the page's own reader never saw.
  struct Case {
    const char* name;
    const char* text;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"cmd twice", R"({"cmd":"app_locked","cmd":"list_recent"})", "malformed request: duplicate field `cmd`"},
      {"cmd twice, once escaped", R"({"cmd":"app_locked","c\u006dd":"list_recent"})",
       "malformed request: duplicate field `cmd`"},
      {"args twice", R"({"cmd":"c","args":{"id":1},"args":{"id":2}})", "malformed request: duplicate field `args`"},
      {"an ignored key twice", R"({"x":1,"cmd":"c","x":2})", "malformed request: duplicate field `x`"},
      {"a key twice inside the arguments is theirs to judge", R"({"cmd":"c","args":{"id":1,"id":2}})", nullptr},
      {"keys that differ by case", R"({"cmd":"c","Cmd":"d"})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = parse_bridge_request(c.text);
    // Refused cases must give exactly the expected message, which names the repeated key.
    if (c.error) {
      ASSERT_FALSE(request.has_value());
      EXPECT_EQ(request.error().message, c.error);
    } else {
      // The message is printed only when an accepted case is wrongly refused.
      EXPECT_TRUE(request.has_value()) << request.error().message;
    }
  }
}

// ok_envelope places the value text as it is. error_envelope escapes quotes and keeps non-ASCII
// text unescaped. An invalid byte such as 0xff becomes U+FFFD, the three bytes EF BF BD, so the
// envelope stays valid UTF-8. event_value and channel_value put their members in a fixed order,
// which these string compares rely on.
TEST(BridgeText, EnvelopesAndCallbackValues) {
  EXPECT_EQ(ok_envelope("[1,2]"), R"({"ok":true,"value":[1,2]})");
  EXPECT_EQ(error_envelope("キャンセルしました \"<b>\""), R"({"ok":false,"error":"キャンセルしました \"<b>\""})");
  EXPECT_EQ(Json::parse(error_envelope(std::string("bad \xff byte")))["error"], "bad \xef\xbf\xbd byte");
  EXPECT_EQ(event_value("velmora://captured", 3, R"({"id":1})"),
            R"({"event":"velmora://captured","id":3,"payload":{"id":1}})");
  EXPECT_EQ(channel_value(2, R"({"event":"Finished"})"), R"({"index":2,"message":{"event":"Finished"}})");
}

// A scheduler like the main loop's idle queue, drained by hand; a "nested
// loop" inside a job drains it too, as a dialog's loop would.
struct FakeLoop {
  // Jobs run in the order they were scheduled, and nothing runs until drain is called.
  std::deque<std::function<void()>> pending;
  SerialExecutor::Scheduler scheduler() {
    return [this](std::function<void()> fn) { pending.push_back(std::move(fn)); };
  }
  // The loop keeps going until the queue is empty, so jobs scheduled by a job that is running also
  // run in this same call.
  void drain() {
    while (!pending.empty()) {
      // The job is moved out and popped before it is called. A job that schedules or drains again
      // then works on a queue that no longer holds it.
      auto fn = std::move(pending.front());
      pending.pop_front();
      fn();
    }
  }
};

// B is submitted while A is running, and the nested drain runs the loop's queue. The executor must
// still hold B until A has returned, so B runs only after "A end". waiting() is zero afterwards,
// which shows that no job was left queued.
TEST(SerialExecutorTest, AJobArrivingInsideANestedLoopRunsAfterTheRunningOne) {
  FakeLoop loop;
  SerialExecutor executor(loop.scheduler());
  std::vector<std::string> log;
  executor.submit([&] {
    log.push_back("A start");
    executor.submit([&] { log.push_back("B"); });
    loop.drain();  // the dialog's nested loop
    log.push_back("A end");
  });
  loop.drain();
  EXPECT_EQ(log, (std::vector<std::string>{"A start", "A end", "B"}));
  EXPECT_EQ(executor.waiting(), 0u);
}

// While held, the loop is drained and nothing runs. After release, the submit_first job goes ahead
// of the two that were submitted before it.
TEST(SerialExecutorTest, HeldJobsWaitAndTheFirstRunsFirst) {
  FakeLoop loop;
  SerialExecutor executor(loop.scheduler());
  std::vector<int> log;
  executor.hold();
  executor.submit([&] { log.push_back(2); });
  executor.submit([&] { log.push_back(3); });
  executor.submit_first([&] { log.push_back(1); });
  loop.drain();
  EXPECT_TRUE(log.empty());
  executor.release();
  loop.drain();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(SerialExecutorTest, EveryJobRunsExactlyOnceAlsoWithManyNestedArrivals) {
  FakeLoop loop;
  SerialExecutor executor(loop.scheduler());
  int runs = 0;
  // std::function lets the lambda call itself. The depth is captured by value because the
  // submitted job runs after this call has returned.
  std::function<void(int)> job = [&](int depth) {
    ++runs;
    if (depth < 5) {
      executor.submit([&, depth] { job(depth + 1); });
      executor.submit([&, depth] { job(depth + 1); });
      loop.drain();
    }
  };
  executor.submit([&] { job(0); });
  loop.drain();
  EXPECT_EQ(runs, 63);  // 1 + 2 + 4 + ... + 32
}

// listen returns a subscription id, and a and b must differ. broadcast reaches every listener of
// the event. emit_to reaches only listeners on the named page, so settings hears "captured" but
// not main's drag-drop.
TEST(ListenerRegistryTest, BroadcastAndTargetedEmits) {
  ListenerRegistry r;
  const uint64_t a = r.listen("main", "main", "velmora://captured", EventTarget{}, 11);
  const uint64_t b = r.listen("settings", "settings", "velmora://captured", EventTarget{}, 21);
  const uint64_t drop = r.listen("main", "main", "shell://drag-drop", EventTarget{false, "main"}, 12);
  r.listen("help", "help", "velmora://language-changed", EventTarget{}, 31);
  EXPECT_NE(a, b);

  // Turns deliveries into "view:handler" strings so that the whole result can be compared in
  // order.
  auto views = [](const std::vector<Delivery>& ds) {
    std::vector<std::string> out;
    for (const auto& d : ds) out.push_back(d.view + ":" + std::to_string(d.handler));
    return out;
  };
  EXPECT_EQ(views(r.broadcast("velmora://captured")), (std::vector<std::string>{"main:11", "settings:21"}));
  EXPECT_EQ(views(r.emit_to(EventTarget{false, "main"}, "shell://drag-drop")), std::vector<std::string>{"main:12"});
  EXPECT_TRUE(r.emit_to(EventTarget{false, "settings"}, "shell://drag-drop").empty());
  EXPECT_EQ(views(r.emit_to(EventTarget{false, "settings"}, "velmora://captured")),
            std::vector<std::string>{"settings:21"});

  // The id belongs to main, so unlistening it in the name of settings removes nothing.
  r.unlisten("settings", drop);  // another page's subscription stays
  EXPECT_EQ(r.emit_to(EventTarget{false, "main"}, "shell://drag-drop").size(), 1u);
  r.unlisten("main", drop);
  EXPECT_TRUE(r.emit_to(EventTarget{false, "main"}, "shell://drag-drop").empty());
  // forget_view drops every subscription held by main, whatever its event.
  r.forget_view("main");
  EXPECT_EQ(views(r.broadcast("velmora://captured")), std::vector<std::string>{"settings:21"});
}

// A null target and kind "Any" both give the default EventTarget. A label without a kind, an
// unknown kind, or a value that is not an object gives no target.
TEST(ListenerRegistryTest, EventTargets) {
  EXPECT_EQ(parse_event_target(Json(nullptr)), EventTarget{});
  EXPECT_EQ(parse_event_target(Json::parse(R"({"kind":"Any"})")), EventTarget{});
  EXPECT_EQ(parse_event_target(Json::parse(R"({"kind":"Webview","label":"main"})")), (EventTarget{false, "main"}));
  // Every kind with a label addresses the page of that label: one rule for
  // what shell-core.js sends for a plain label and for the shell's own kinds.
  for (const char* kind : {"Webview", "Window", "WebviewWindow", "AnyLabel"})
    EXPECT_EQ(parse_event_target(Json{{"kind", kind}, {"label", "help"}}), (EventTarget{false, "help"})) << kind;
  EXPECT_FALSE(parse_event_target(Json::parse(R"({"kind":"Webview"})")).has_value());
  EXPECT_FALSE(parse_event_target(Json::parse(R"({"kind":"Elsewhere","label":"x"})")).has_value());
  EXPECT_FALSE(parse_event_target(Json("Any")).has_value());
}

// ---------------------------------------------------------------------------
// The core

constexpr const char* kOwnPage = "velmora-app://localhost/index.html";
// Same scheme and host as kOwnPage but a different path. The harness's is_own_page compares the
// whole URL, so this document counts as foreign.
constexpr const char* kStoredFile = "velmora-app://localhost/asset/%2Fhome%2Fu%2Fdata%2Fx.svg";

// Records every callback the core sends to the pages.
struct RecordingSink final : PageSink {
  // value is parsed from the text the core sent, so tests compare JSON values rather than
  // spellings.
  struct Call {
    std::string view;
    uint64_t handler;
    Json value;
  };
  // Locked because callbacks may come from a thread other than the test's own.
  void call_back(const std::string& view, uint64_t handler, std::string value_json) override {
    std::lock_guard lock(mu);
    calls.push_back({view, handler, Json::parse(value_json)});
  }
  // Returns the calls and clears them, so each check sees only what happened since the last call
  // to taken.
  std::vector<Call> taken() {
    std::lock_guard lock(mu);
    return std::exchange(calls, {});
  }
  std::mutex mu;
  std::vector<Call> calls;
};

// An updater that offers one update and installs it without a network.
struct OfferingUpdater final : Updater {
  // Every check offers version 9.0.0 over the current 0.3.0.
  Result<std::optional<Update>> check() override {
    Update u;
    u.version = "9.0.0";
    u.current_version = "0.3.0";
    return std::optional<Update>(u);
  }
  // Reports success without calling the progress callback.
  Status download_and_install(const Update&, const std::function<void(const DownloadEvent&)>&) override { return ok(); }
};

struct CoreHarness {
  FakeLoop loop;
  // Declared after loop, so loop already exists when scheduler captures it.
  SerialExecutor executor{loop.scheduler()};
  RecordingSink sink;
  testing::FakeWindows windows;
  testing::FakeProcess process;
  UpdateService updater{std::make_shared<OfferingUpdater>()};
  std::vector<std::string> program_calls;
  std::function<void(CommandReply)> later;  // the answer "answers-later" still owes
  // Declared last, so core is destroyed before the fakes and the executor it was given.
  std::unique_ptr<BridgeCore> core;

  // Only the main window is created here. Tests that need windows create them themselves.
  CoreHarness() {
    BridgeOptions options;
    options.grant = page_grant();
    options.is_own_page = [](std::string_view url) { return url == kOwnPage; };
    // Records every call as "name args". "answers-later" keeps its answer for the test to send
    // later, "fails" answers with an error, and every other name answers {"ran":name}.
    options.program = [this](const PageRef&, std::string_view name, const std::string& args,
                             std::function<void(CommandReply)> answer) {
      program_calls.push_back(std::string(name) + " " + args);
      if (name == "answers-later") {
        later = std::move(answer);
        return;
      }
      if (name == "fails") return answer(CommandReply::error("キャプチャが見つかりません"));
      answer(CommandReply::value(R"({"ran":")" + std::string(name) + "\"}"));
    };
    options.app_version = "0.3.0";
    options.windows = &windows;
    options.process = &process;
    options.updater = &updater;
    // The options are moved into the core, so the program lambda's this is the harness.
    core = std::make_unique<BridgeCore>(std::move(options), executor, sink);
  }

  // Sends a request from `label`'s page and returns the envelope once the
  // executor has run (or "(unanswered)").
  Json send(const std::string& label, const std::string& text, const std::string& url = kOwnPage) {
    // Shared so that the callback can still write after send has returned. A request still
    // unanswered is returned as the JSON string "(unanswered)".
    auto answer = std::make_shared<std::string>("(unanswered)");
    core->request(PageRef{label, label, label, url}, text, [answer](std::string e) { *answer = std::move(e); });
    // Runs whatever the request left on the executor.
    loop.drain();
    return *answer == "(unanswered)" ? Json(*answer) : Json::parse(*answer);
  }
  // Builds the request text by dumping cmd and args as JSON.
  Json send(const std::string& label, const std::string& cmd, const Json& args, const std::string& url = kOwnPage) {
    return send(label, Json{{"cmd", cmd}, {"args", args}}.dump(), url);
  }
};

// Fails the test unless ok is true, and returns value, or null when it is absent.
Json ok_value(const Json& envelope) {
  EXPECT_EQ(envelope.value("ok", false), true) << envelope.dump();
  return envelope.value("value", Json());
}

// A request is admitted only from a URL equal to kOwnPage. Commands starting with "plugin:" must
// also be in the grant for the sender's exact label, so "about" gets program commands but not
// shell commands. A refused request gets a string error and never calls the program.
TEST(BridgeCoreTest, OnlyTheProgramsOwnPagesAreHeardAndTheGrantDecidesShellCommands) {
  struct Case {
    const char* name;
    const char* label;
    const char* url;
    const char* cmd;
    bool admitted;
  } cases[] = {
      {"own page, program command", "main", kOwnPage, "search", true},
      {"own page, granted shell command", "main", kOwnPage, "plugin:app|version", true},
      {"own page of an overlay", "overlay-7", kOwnPage, "plugin:window|minimize", true},
      {"a stored file shown in the view", "main", kStoredFile, "search", false},
      {"a stored file asks for a shell command", "settings", kStoredFile, "plugin:app|version", false},
      {"another origin", "main", "https://example.com/", "search", false},
      {"no document yet", "main", "", "search", false},
      {"shell command outside the grant", "main", kOwnPage, "plugin:window|set_title", false},
      {"clipboard is never granted", "main", kOwnPage, "plugin:clipboard-manager|read_text", false},
      {"a window outside the grant: shell command", "about", kOwnPage, "plugin:app|version", false},
      {"a window outside the grant: program command", "about", kOwnPage, "search", true},
      {"letter case of the label counts", "Main", kOwnPage, "plugin:app|version", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh harness for each case, so no window or call carries over between cases.
    CoreHarness h;
    // The sender's window is created as well, unless it is main, which the next line always
    // creates.
    if (std::string_view(c.label) != "main") (void)h.windows.create(WindowSpec{c.label, "index.html", "t"});
    (void)h.windows.create(WindowSpec{"main", "index.html", "velmora"});
    const Json answer = h.send(c.label, c.cmd, Json::object(), c.url);
    EXPECT_EQ(answer.value("ok", false), c.admitted) << answer.dump();
    if (!c.admitted) {
      EXPECT_TRUE(answer["error"].is_string());
      EXPECT_TRUE(h.program_calls.empty()) << "a refused request never reaches the program";
    }
  }
}

// The first command stashes its answer and returns. search still runs and answers, which shows the
// executor does not wait for the owed answer. The late value "42" is raw JSON and becomes the
// number 42 in the envelope.
TEST(BridgeCoreTest, AProgramCommandThatAnswersLaterHoldsNoneOfTheCommandsBehindIt) {
  CoreHarness h;
  (void)h.windows.create(WindowSpec{"main", "index.html", "velmora"});
  auto first = std::make_shared<std::string>("(unanswered)");
  h.core->request(PageRef{"main", "main", "main", kOwnPage}, R"({"cmd":"answers-later","args":{}})",
                  [first](std::string e) { *first = std::move(e); });
  h.loop.drain();
  EXPECT_EQ(*first, "(unanswered)");
  // The next command runs and answers while the first still owes its answer.
  EXPECT_EQ(ok_value(h.send("main", "search", Json::object())), Json({{"ran", "search"}}));
  ASSERT_TRUE(h.later);
  h.later(CommandReply::value("42"));
  EXPECT_EQ(Json::parse(*first), Json({{"ok", true}, {"value", 42}}));
}

TEST(BridgeCoreTest, ARequestFinishesWhenItsAnswerIsSentNotWhenItsCommandReturns) {
  CoreHarness h;
  (void)h.windows.create(WindowSpec{"main", "index.html", "velmora"});
  // The late answer arrives on another thread, so writes to log are locked.
  std::mutex mu;
  std::vector<std::string> log;  // envelopes sent and runs finished, in order
  auto note = [&](std::string line) {
    std::lock_guard lock(mu);
    log.push_back(std::move(line));
  };
  BridgeObserver observer;
  // finished fires with the request's sequence number. Requests are numbered from 1 in the order
  // they were sent.
  observer.finished = [&](uint64_t seq, double) { note("finished " + std::to_string(seq)); };
  // Returning nullopt lets the command run as usual. A reply here becomes the request's answer.
  observer.intercept = [](const std::string& cmd) -> std::optional<CommandReply> {
    if (cmd == "intercepted") return CommandReply::error("injected");
    return std::nullopt;
  };
  h.core->set_observer(std::move(observer));
  auto send = [&](const char* text) {
    h.core->request(PageRef{"main", "main", "main", kOwnPage}, text, [&](std::string e) { note(e); });
    h.loop.drain();
  };

  send(R"({"cmd":"answers-later"})");
  EXPECT_TRUE(log.empty()) << "the command returned without its answer: nothing is sent, nothing finished";
  send(R"({"cmd":"search"})");
  send(R"({"cmd":"intercepted"})");
  send(R"({"cmd":"plugin:app|version"})");
  ASSERT_TRUE(h.later);
  // The late answer comes from the command's own thread.
  std::thread([&] { h.later(CommandReply::value("42")); }).join();
  EXPECT_EQ(log, (std::vector<std::string>{
                     R"({"ok":true,"value":{"ran":"search"}})",
                     "finished 2",
                     R"({"ok":false,"error":"injected"})",
                     "finished 3",
                     R"({"ok":true,"value":"0.3.0"})",
                     "finished 4",
                     R"({"ok":true,"value":42})",
                     "finished 1",
                 }));
}

// The request carries its PageRef with the stored file's URL. Holding and releasing the executor
// makes it run later, and it is still refused by that URL.
TEST(BridgeCoreTest, ARequestIsJudgedByTheDocumentThatSentIt) {
  // The request left a stored file that was shown in the view; by its turn
  // the view shows the library again. It stays refused.
  CoreHarness h;
  h.executor.hold();
  auto answer = std::make_shared<std::string>();
  h.core->request(PageRef{"main", "main", "main", kStoredFile}, R"({"cmd":"open_help"})",
                  [answer](std::string e) { *answer = std::move(e); });
  h.executor.release();
  h.loop.drain();
  EXPECT_EQ(Json::parse(*answer)["ok"], false);
  EXPECT_TRUE(h.program_calls.empty());
}

// Four requests are sent before any drain. "not json" is refused synchronously, so its answer
// comes first. The other three run in the order they were sent. Arguments reach the program as raw
// text, and null arguments or none at all arrive as "{}".
TEST(BridgeCoreTest, ProgramCommandsRunInOrderOneAtATimeWithTheirArgumentsUntouched) {
  CoreHarness h;
  std::vector<std::string> answers;
  for (const char* text : {R"({"cmd":"a","args":{"id":9007199254740993,"x":5.0}})", R"({"cmd":"fails"})",
                           R"({"cmd":"c","args":null})", "not json"}) {
    h.core->request(PageRef{"main", "main", "main", kOwnPage}, text, [&](std::string e) { answers.push_back(e); });
  }
  EXPECT_EQ(answers.size(), 1u) << "only the unreadable request is answered before the executor runs";
  h.loop.drain();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(Json::parse(answers[0])["ok"], false);  // "not json", refused at once
  EXPECT_EQ(answers[1], R"({"ok":true,"value":{"ran":"a"}})");
  EXPECT_EQ(answers[2], R"({"ok":false,"error":"キャプチャが見つかりません"})");
  EXPECT_EQ(answers[3], R"({"ok":true,"value":{"ran":"c"}})");
  EXPECT_EQ(h.program_calls, (std::vector<std::string>{R"(a {"id":9007199254740993,"x":5.0})", "fails {}", "c {}"}));
}

// With the executor held, list_recent waits in the queue. listen and unlisten are answered without
// the executor. An emit in between reaches handler 7, and after unlisten it reaches no one.
// Release finally runs list_recent.
TEST(BridgeCoreTest, SubscriptionsAreAnsweredWhileALongJobHoldsTheExecutor) {
  // A restore at start holds the executor for seconds; the page subscribes
  // to hear its progress meanwhile, and its other commands wait their turn.
  CoreHarness h;
  h.executor.hold();
  std::vector<std::string> answers;
  auto request = [&](const Json& text) {
    h.core->request(PageRef{"main", "main", "main", kOwnPage}, text.dump(),
                    [&](std::string e) { answers.push_back(std::move(e)); });
  };
  request({{"cmd", "list_recent"}, {"args", Json::object()}});
  request({{"cmd", "plugin:event|listen"},
           {"args", {{"event", "velmora://restore-progress"}, {"handler", 7}, {"target", {{"kind", "Any"}}}}}});
  ASSERT_EQ(answers.size(), 1u) << "the subscription is answered at once";
  // listen answers with the subscription id, which unlisten later sends as eventId.
  const uint64_t id = ok_value(Json::parse(answers[0])).get<uint64_t>();
  ASSERT_TRUE(h.core->emit("velmora://restore-progress", Json{{"done", 1}, {"total", 2}}));
  const auto calls = h.sink.taken();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].handler, 7u);
  EXPECT_TRUE(h.program_calls.empty()) << "the program command still waits";

  request({{"cmd", "plugin:event|unlisten"}, {"args", {{"event", "velmora://restore-progress"}, {"eventId", id}}}});
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(Json::parse(answers[1])["ok"], true);
  ASSERT_TRUE(h.core->emit("velmora://restore-progress", Json{{"done", 2}, {"total", 2}}));
  EXPECT_TRUE(h.sink.taken().empty());

  h.executor.release();
  h.loop.drain();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], R"({"ok":true,"value":{"ran":"list_recent"}})");
}

// Subscriptions are made through the bridge from three pages. A broadcast's callback value holds
// the event, the subscriber's own id and the payload. After page_gone, main's subscription no
// longer receives anything.
TEST(BridgeCoreTest, SubscriptionsReceiveBroadcastsAndTargetedEmitsUntilTheirPageIsGone) {
  CoreHarness h;
  const Json any = Json{{"kind", "Any"}};
  const uint64_t main_id = ok_value(
      h.send("main", "plugin:event|listen", {{"event", "velmora://captured"}, {"handler", 11}, {"target", any}}));
  ok_value(
      h.send("settings", "plugin:event|listen", {{"event", "velmora://captured"}, {"handler", 21}, {"target", any}}));
  ok_value(h.send("help", "plugin:event|listen",
                  {{"event", "velmora://language-changed"}, {"handler", 31}, {"target", any}}));
  EXPECT_GT(main_id, 0u);

  ASSERT_TRUE(h.core->emit("velmora://captured", Json{{"id", 5}}));
  auto calls = h.sink.taken();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].view, "main");
  EXPECT_EQ(calls[0].handler, 11u);
  EXPECT_EQ(calls[0].value, (Json{{"event", "velmora://captured"}, {"id", main_id}, {"payload", {{"id", 5}}}}));
  EXPECT_EQ(calls[1].view, "settings");

  // A page's targeted emit with a plain label (what shell-core.js sends for a
  // string target) reaches that page only; the sender is answered first.
  const Json answer = h.send("settings", "plugin:event|emit_to",
                             {{"event", "velmora://language-changed"},
                              {"target", {{"kind", "AnyLabel"}, {"label", "help"}}},
                              {"payload", "de"}});
  // The sender's answer is checked before the sink, and only help's handler has been called.
  EXPECT_EQ(answer["ok"], true);
  calls = h.sink.taken();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].view, "help");
  EXPECT_EQ(calls[0].value["payload"], "de");

  h.core->page_gone("main");
  ASSERT_TRUE(h.core->emit("velmora://captured", Json{{"id", 6}}));
  calls = h.sink.taken();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].view, "settings");
}

// Labeled commands act on the named window, and the internal toggle acts on the sender's window,
// so main maximises and then restores. settings is not resizable, so the internal toggle leaves it
// unmaximised.
TEST(BridgeCoreTest, WindowCommandsActOnTheWindowsService) {
  CoreHarness h;
  WindowSpec fixed{"settings", "settings.html", "velmora 設定"};
  fixed.resizable = false;
  (void)h.windows.create(WindowSpec{"main", "index.html", "velmora"});
  (void)h.windows.create(fixed);
  // Dereferences the window the label names, so it is only used for labels created above.
  auto maximized = [&](const char* label) { return h.windows.window(label)->maximized; };

  ok_value(h.send("main", "plugin:window|toggle_maximize", {{"label", "main"}}));
  EXPECT_TRUE(maximized("main"));
  EXPECT_EQ(ok_value(h.send("main", "plugin:window|is_maximized", {{"label", "main"}})), true);
  ok_value(h.send("main", "plugin:window|internal_toggle_maximize", Json::object()));
  EXPECT_FALSE(maximized("main"));
  // A double press on a drag region maximises only a window the user may resize.
  ok_value(h.send("settings", "plugin:window|internal_toggle_maximize", Json::object()));
  EXPECT_FALSE(maximized("settings"));
  EXPECT_EQ(ok_value(h.send("settings", "plugin:window|is_resizable", Json::object())), false);

  // Two labels would leave the window acted on to the reader's choice.
  EXPECT_EQ(h.send("main", R"({"cmd":"plugin:window|minimize","args":{"label":"main","label":"settings"}})")["error"],
            "duplicate field `label`");
  // The duplicated label was refused before any window was acted on.
  EXPECT_FALSE(h.windows.window("main")->minimized);
  EXPECT_FALSE(h.windows.window("settings")->minimized);
  ok_value(h.send("main", "plugin:window|minimize", {{"label", "main"}}));
  EXPECT_TRUE(h.windows.window("main")->minimized);
  EXPECT_EQ(h.send("main", "plugin:window|minimize", {{"label", "nowhere"}})["error"], "window not found: nowhere");

  // A close from the page is the window's close request: the handler decides.
  (void)h.windows.set_event_handler("main", [](const WindowEvent&) { return CloseVerdict::kKeepOpen; });
  ok_value(h.send("main", "plugin:window|close", {{"label", "main"}}));
  EXPECT_TRUE(h.windows.exists("main"));
  ok_value(h.send("main", "plugin:window|close", {{"label", "settings"}}));
  EXPECT_FALSE(h.windows.exists("settings"));
}

// check answers with an object holding an rid. Closing that rid through resources makes a later
// install with it fail as unknown.
TEST(BridgeCoreTest, AClosedUpdateResourceIsForgotten) {
  CoreHarness h;
  // The update service answers from a thread of its own; wait for it.
  auto send_and_wait = [&](const std::string& cmd, const Json& args) {
    // The answer may come from the update service's thread, so a promise carries it and future.get
    // blocks until it arrives.
    auto answered = std::make_shared<std::promise<std::string>>();
    auto future = answered->get_future();
    h.core->request(PageRef{"settings", "settings", "settings", kOwnPage}, Json{{"cmd", cmd}, {"args", args}}.dump(),
                    [answered](std::string e) { answered->set_value(std::move(e)); });
    h.loop.drain();
    return Json::parse(future.get());
  };
  const Json update = ok_value(send_and_wait("plugin:updater|check", Json::object()));
  ASSERT_TRUE(update.is_object());
  const uint64_t rid = update["rid"];
  EXPECT_EQ(update["version"], "9.0.0");
  ok_value(send_and_wait("plugin:resources|close", {{"rid", rid}}));
  const Json install = send_and_wait("plugin:updater|download_and_install", {{"rid", rid}});
  EXPECT_EQ(install["ok"], false);
  EXPECT_NE(install["error"].get<std::string>().find("unknown update resource id"), std::string::npos) << install;
}

// fail_restart makes the next restart fail, and its message becomes the envelope's error.
TEST(BridgeCoreTest, ProcessCommandsReachTheProcessService) {
  CoreHarness h;
  ok_value(h.send("settings", "plugin:process|restart", Json::object()));
  EXPECT_EQ(h.process.restarts(), 1);
  h.process.fail_restart("exec failed");
  EXPECT_EQ(h.send("settings", "plugin:process|restart", Json::object())["error"], "exec failed");
}

// Fifty jobs are submitted in order. running counts the jobs in progress, and seeing it above zero
// at a job's start marks an overlap. in_job is true inside jobs and false on the submitting
// thread. The last job fulfils the promise, so the checks run after all 50 jobs have finished.
TEST(WorkerExecutorTest, JobsRunOneAtATimeInOrderOffTheCallersThread) {
  WorkerExecutor executor;
  std::mutex mu;
  std::vector<int> order;
  std::promise<void> last;
  bool overlapped = false;
  std::atomic<int> running{0};
  for (int i = 0; i < 50; ++i) {
    executor.submit([&, i] {
      if (running.fetch_add(1) != 0) overlapped = true;
      EXPECT_TRUE(executor.in_job());
      {
        std::lock_guard lock(mu);
        order.push_back(i);
      }
      running.fetch_sub(1);
      if (i == 49) last.set_value();
    });
  }
  EXPECT_FALSE(executor.in_job());
  last.get_future().wait();
  EXPECT_FALSE(overlapped);
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace velmora::bridge

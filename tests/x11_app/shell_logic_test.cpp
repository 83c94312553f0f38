// The parts of the GTK shell that need no display: the bridge's texts, the
// serial executor, the listener registry, hotkeys in X11 terms, clipboard
// pixels, the autostart entry, the origin check and file-dialog globs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "config/app_context.h"
#include "desktop/windows_tray.h"
#include "platform/gtk/bridge_text.h"
#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/hotkey_keys.h"
#include "platform/gtk/listeners.h"
#include "platform/gtk/serial_executor.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/xdg_autostart.h"
#include "support/temp_dir.h"

namespace velmora::gtk {
namespace {

// The core protocol's modifier masks (X.h defines them as macros beside
// `None`, which clashes with the test framework).
constexpr unsigned ShiftMask = 1u << 0, LockMask = 1u << 1, ControlMask = 1u << 2, Mod1Mask = 1u << 3,
                   Mod2Mask = 1u << 4, Mod4Mask = 1u << 6;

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = parse_bridge_request(c.text);
    if (!c.cmd) {
      EXPECT_FALSE(request.has_value());
      continue;
    }
    ASSERT_TRUE(request.has_value()) << request.error().message;
    EXPECT_EQ(request->cmd, c.cmd);
    EXPECT_EQ(request->args, c.args);
  }
}

TEST(BridgeText, EnvelopesAndDeliveryScripts) {
  EXPECT_EQ(ok_envelope("[1,2]"), R"({"ok":true,"value":[1,2]})");
  EXPECT_EQ(error_envelope("キャンセルしました \"<b>\""), R"({"ok":false,"error":"キャンセルしました \"<b>\""})");
  EXPECT_EQ(Json::parse(error_envelope(std::string("bad \xff byte")))["error"], "bad \xef\xbf\xbd byte");
  const std::string script = event_delivery_script(7, "velmora://captured", 3, R"({"id":1})");
  EXPECT_NE(script.find(R"(runCallback(7,{"event":"velmora://captured","id":3,"payload":{"id":1}}))"),
            std::string::npos)
      << script;
  EXPECT_NE(channel_delivery_script(9, 2, R"({"event":"Finished"})").find(R"(runCallback(9,{"index":2,"message":{"event":"Finished"}}))"),
            std::string::npos);
  EXPECT_EQ(labels_script("overlay-1", "overlay-1"),
            "window.__VELMORA_LABELS__ = {\"window\":\"overlay-1\",\"webview\":\"overlay-1\"};\n");
}

// A scheduler like the main loop's idle queue, drained by hand; a "nested
// loop" inside a job drains it too, as a dialog's loop would.
struct FakeLoop {
  std::deque<std::function<void()>> pending;
  SerialExecutor::Scheduler scheduler() {
    return [this](std::function<void()> fn) { pending.push_back(std::move(fn)); };
  }
  void drain() {
    while (!pending.empty()) {
      auto fn = std::move(pending.front());
      pending.pop_front();
      fn();
    }
  }
};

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

TEST(ListenerRegistryTest, BroadcastAndTargetedEmits) {
  ListenerRegistry r;
  const uint64_t a = r.listen("main", "velmora://captured", EventTarget{}, 11);
  const uint64_t b = r.listen("settings", "velmora://captured", EventTarget{}, 21);
  const uint64_t drop = r.listen("main", "shell://drag-drop", EventTarget{false, "main"}, 12);
  r.listen("help", "velmora://language-changed", EventTarget{}, 31);
  EXPECT_NE(a, b);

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

  r.unlisten("settings", drop);  // another page's subscription stays
  EXPECT_EQ(r.emit_to(EventTarget{false, "main"}, "shell://drag-drop").size(), 1u);
  r.unlisten("main", drop);
  EXPECT_TRUE(r.emit_to(EventTarget{false, "main"}, "shell://drag-drop").empty());
  r.forget_view("main");
  EXPECT_EQ(views(r.broadcast("velmora://captured")), std::vector<std::string>{"settings:21"});
}

TEST(ListenerRegistryTest, EventTargets) {
  EXPECT_EQ(parse_event_target(Json(nullptr)), EventTarget{});
  EXPECT_EQ(parse_event_target(Json::parse(R"({"kind":"Any"})")), EventTarget{});
  EXPECT_EQ(parse_event_target(Json::parse(R"({"kind":"Webview","label":"main"})")), (EventTarget{false, "main"}));
  EXPECT_FALSE(parse_event_target(Json::parse(R"({"kind":"Webview"})")).has_value());
  EXPECT_FALSE(parse_event_target(Json::parse(R"({"kind":"Elsewhere","label":"x"})")).has_value());
  EXPECT_FALSE(parse_event_target(Json("Any")).has_value());
}

TEST(HotkeyKeys, KeySymbolsModifiersAndLockVariants) {
  EXPECT_EQ(keysym_for_key("KeyF"), std::optional<unsigned long>(XK_f));
  EXPECT_EQ(keysym_for_key("Digit2"), std::optional<unsigned long>(XK_2));
  EXPECT_EQ(keysym_for_key("F12"), std::optional<unsigned long>(XK_F12));
  EXPECT_EQ(keysym_for_key("F24"), std::optional<unsigned long>(XK_F24));
  EXPECT_EQ(keysym_for_key("Numpad7"), std::optional<unsigned long>(XK_KP_7));
  EXPECT_EQ(keysym_for_key("ArrowLeft"), std::optional<unsigned long>(XK_Left));
  EXPECT_EQ(keysym_for_key("Backquote"), std::optional<unsigned long>(XK_grave));
  EXPECT_FALSE(keysym_for_key("F25").has_value());
  EXPECT_FALSE(keysym_for_key("Keyf").has_value());
  EXPECT_EQ(x_modifier_mask(Hotkey::kControl | Hotkey::kShift), unsigned(ControlMask | ShiftMask));
  EXPECT_EQ(x_modifier_mask(Hotkey::kAlt | Hotkey::kSuper), unsigned(Mod1Mask | Mod4Mask));

  const unsigned base = ControlMask | ShiftMask;
  EXPECT_EQ(lock_variants(base, Mod2Mask),
            (std::vector<unsigned>{base, base | LockMask, base | Mod2Mask, base | LockMask | Mod2Mask}));
  EXPECT_EQ(lock_variants(base, 0), (std::vector<unsigned>{base, base | LockMask}));
  // xdotool's ctrl+shift+2 arrives as 0x5, with Num Lock on as 0x15.
  EXPECT_EQ(significant_state(0x15), base);
  EXPECT_EQ(significant_state(0x5 | LockMask), base);
}

TEST(ClipboardPixels, RowstrideIsHonouredAndAlphaAdded) {
  // A 5x4 RGB image with rows padded to 16 bytes, as GTK hands it over.
  std::vector<uint8_t> rgb(16 * 4, 0xEE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) rgb[y * 16 + x * 3 + c] = static_cast<uint8_t>(y * 50 + x * 10 + c);
  auto image = rgba_from_pixels(rgb.data(), 5, 4, 16, 3, 8);
  ASSERT_TRUE(image.has_value()) << image.error().message;
  ASSERT_EQ(image->rgba.size(), 5u * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = &image->rgba[(y * 5 + x) * 4];
      EXPECT_EQ(p[0], y * 50 + x * 10);
      EXPECT_EQ(p[2], y * 50 + x * 10 + 2);
      EXPECT_EQ(p[3], 255);
    }
  std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0};  // 2x1 padded to 12
  auto with_alpha = rgba_from_pixels(rgba.data(), 2, 1, 12, 4, 8);
  ASSERT_TRUE(with_alpha.has_value());
  EXPECT_EQ(with_alpha->rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(rgba_from_pixels(rgb.data(), 5, 4, 16, 3, 16).has_value());
  EXPECT_FALSE(rgba_from_pixels(rgb.data(), 5, 4, 14, 3, 8).has_value());
  EXPECT_FALSE(rgba_from_pixels(rgb.data(), 0, 4, 16, 3, 8).has_value());
}

TEST(XdgAutostartTest, EntryIsWrittenReplacedAndRemoved) {
  testing::TempDir dir;
  const std::string config = dir.file("config");
  XdgAutostart autostart(
      [&](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "XDG_CONFIG_HOME") return config;
        return std::nullopt;
      },
      "/opt/velmora $x/velmora");
  ASSERT_TRUE(autostart.set_enabled(true));
  const std::string entry = config + "/autostart/velmora.desktop";
  const std::string text = testing::read_text_file(entry);
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=velmora\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Exec=\"/opt/velmora \\\\$x/velmora\"\n"), std::string::npos) << text;
  ASSERT_TRUE(autostart.set_enabled(true));  // renewing an entry is fine
  ASSERT_TRUE(autostart.set_enabled(false));
  EXPECT_FALSE(testing::file_exists(entry));
  EXPECT_TRUE(autostart.set_enabled(false)) << "no entry to remove is success";
}

TEST(XdgAutostartTest, ConfigFolderFallsBackToHomeAndRefusesRelativeOnes) {
  XdgAutostart relative([](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "XDG_CONFIG_HOME") return std::string("rel/config");
    if (std::string(name) == "HOME") return std::string("/home/u");
    return std::nullopt;
  });
  EXPECT_EQ(relative.entry_path(), std::string("/home/u/.config/autostart/velmora.desktop"));
  XdgAutostart none([](const char*) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_FALSE(none.entry_path().has_value());
  EXPECT_EQ(exec_argument("/a b/100%/v\"q`"), R"("/a b/100%%/v\\"q\\`")");
}

TEST(ShellOrigin, OnlyThePagesOwnOriginCounts) {
  struct Case {
    const char* uri;
    bool own;
  } cases[] = {
      {"velmora-app://localhost/index.html", true},
      {"velmora-app://localhost/asset/%2Fhome%2Fx.webp", true},
      {"velmora-app://localhost", false},
      {"velmora-app://localhost.evil/index.html", false},
      {"velmora-app://localhost@evil/index.html", false},
      {"velmora-app://other/index.html", false},
      {"file:///home/u/a.png", false},
      {"https://localhost/index.html", false},
      {"about:blank", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(is_own_uri(c.uri), c.own);
  }
}

TEST(FileDialogs, FilterGlobsIgnoreLetterCase) {
  EXPECT_EQ(case_insensitive_glob("json"), "*.[jJ][sS][oO][nN]");
  EXPECT_EQ(case_insensitive_glob("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(case_insensitive_glob("a*"), "*.[aA][*]");
}

TEST(MainWindowConfig, TheConfigurationAndTheBackEndDeclareTheSameWindow) {
  EXPECT_EQ(build_context(nullptr).main_window.label, main_window_spec().label);
  const WindowSpec a = build_context(nullptr).main_window;
  const WindowSpec b = main_window_spec();
  EXPECT_EQ(a.page, b.page);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.min_size, b.min_size);
  EXPECT_EQ(a.decorations, b.decorations);
  EXPECT_EQ(a.visible, b.visible);
  EXPECT_EQ(a.skip_taskbar, b.skip_taskbar);
}

}  // namespace
}  // namespace velmora::gtk

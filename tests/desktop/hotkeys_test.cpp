/*
 * Tests how hotkey text is parsed and how the region and search hotkeys are registered with the
 * shortcut service. It also tests how startup falls back to the defaults and how a press is
 * routed. parse_hotkey turns settings notation into a Hotkey, which is a modifier bit set plus a
 * normalized key name. The register functions compare the new value with the one stored in
 * AppState and talk to the fake shortcut service. They update the stored slot only on success.
 * on_global_shortcut reads those slots to decide between focusing library search and starting a
 * region selection. The handler built by global_shortcut_handler ignores presses until a state is
 * placed in ManagedState.
 */
#include "desktop/hotkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/windows_tray.h"
#include "support/app_fixture.h"

namespace velmora {
namespace {

using testing::AppFixture;

// Builds an expected Hotkey from a modifier bit set and a normalized key name such as "Digit2" or
// "KeyF".
Hotkey hk(uint32_t modifiers, std::string key) { return Hotkey{modifiers, std::move(key)}; }

constexpr uint32_t kCtrlShift = Hotkey::kControl | Hotkey::kShift;

// Names are matched without regard to case, and spaces around '+' are allowed. Aliases collapse:
// CmdOrCtrl and CommandOrControl become Control, Meta, Command and Super become Super, and Option
// becomes Alt. Keys normalize too: "2" becomes Digit2, "/" becomes Slash, "Up" becomes ArrowUp and
// "Esc" becomes Escape. Meta+Command sets the single Super bit, so it yields just kSuper.
TEST(ParseHotkey, AcceptsTheNotationOfTheSettings) {
  struct Case {
    const char* text;
    Hotkey expected;
  } cases[] = {
      {"CmdOrCtrl+Shift+2", hk(kCtrlShift, "Digit2")},
      {"CommandOrControl+Shift+F", hk(kCtrlShift, "KeyF")},
      {"ctrl + alt + f5", hk(Hotkey::kControl | Hotkey::kAlt, "F5")},
      {"Super+Space", hk(Hotkey::kSuper, "Space")},
      {"Meta+Command+Up", hk(Hotkey::kSuper, "ArrowUp")},
      {"Option+Shift+KeyA", hk(Hotkey::kAlt | Hotkey::kShift, "KeyA")},
      {"Control+/", hk(Hotkey::kControl, "Slash")},
      {"Ctrl+numpad3", hk(Hotkey::kControl, "Numpad3")},
      {"Shift+Digit9", hk(Hotkey::kShift, "Digit9")},
      {"F24", hk(0, "F24")},
      {"Alt+PageDown", hk(Hotkey::kAlt, "PageDown")},
      {"Ctrl+Esc", hk(Hotkey::kControl, "Escape")},
      {"Ctrl+`", hk(Hotkey::kControl, "Backquote")},
  };
  for (const auto& c : cases) {
    auto parsed = parse_hotkey(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
    EXPECT_EQ(*parsed, c.expected) << c.text << " gave " << describe_hotkey(*parsed);
  }
}

// Equality compares only the modifier bits and the normalized key, so order and letter case of the
// parts do not matter.
TEST(ParseHotkey, NotationsOfOneCombinationAreEqual) {
  EXPECT_EQ(parse_hotkey("CmdOrCtrl+Shift+2").value(), parse_hotkey("shift+CONTROL+digit2").value());
  EXPECT_NE(parse_hotkey("Ctrl+Shift+2").value(), parse_hotkey("Ctrl+Alt+2").value());
}

// Only the last part may be a key, and every earlier part must be a modifier, so "2+Ctrl" fails on
// "2". Whitespace alone counts as empty, a trailing '+' and a doubled '+' get their own messages,
// and function keys are accepted only from F1 to F24.
TEST(ParseHotkey, RefusesWhatNamesNoCombination) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "empty hotkey"},
      {"   ", "empty hotkey"},
      {"Ctrl+", "missing key after `+`"},
      {"Ctrl++2", "empty part in hotkey"},
      {"Ctrl+Shift", "missing key"},
      {"Ctrl+Foo", "unknown key `Foo`"},
      {"Ctrl+F25", "unknown key `F25`"},
      {"Ctrl+F0", "unknown key `F0`"},
      {"2+Ctrl", "unknown modifier `2`"},
      {"Hyper+A", "unknown modifier `Hyper`"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_hotkey(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error().message, c.error) << c.text;
  }
}

// A bare key is refused with kNeedsModifierMessage unless it is F1–F24 or Print/PrintScreen. Any
// one modifier lifts the rule. Print and PrintScreen parse to the same Hotkey.
TEST(ParseHotkey, AKeyAloneNeedsAModifierUnlessItIsAFunctionKeyOrPrint) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"F1", true},          {"f12", true},       {"F24", true},  {"PrintScreen", true}, {"Print", true},
      {"S", false},          {"s", false},        {"2", false},   {"KeyA", false},       {"Space", false},
      {"Enter", false},      {"Escape", false},   {"Tab", false}, {"Up", false},         {"Delete", false},
      {"Home", false},       {"Numpad1", false},  {"/", false},   {"`", false},          {"Shift+S", true},
      {"Super+Print", true}, {"Alt+Space", true},
  };
  for (const auto& c : cases) {
    auto parsed = parse_hotkey(c.text);
    if (c.accepted) {
      EXPECT_TRUE(parsed) << c.text << ": " << parsed.error().message;
    } else {
      ASSERT_FALSE(parsed) << c.text << " was accepted";
      EXPECT_EQ(parsed.error().message, kNeedsModifierMessage) << c.text;
    }
  }
  EXPECT_EQ(parse_hotkey("Print").value(), parse_hotkey("PrintScreen").value());
}

// Startup falls back to these defaults, so they must always parse.
TEST(ParseHotkey, TheDefaultsParse) {
  EXPECT_TRUE(parse_hotkey(kDefaultRegionHotkey));
  EXPECT_TRUE(parse_hotkey(kDefaultSearchHotkey));
}

// Both roles behave alike, each with its own slot and messages.
struct Role {
  // Label used only in failure output.
  const char* name;
  // register_region_hotkey or register_search_hotkey, called with the same arguments.
  Status (*register_fn)(const ShellServices&, AppState&, std::string_view);
  // Pointer to the AppState member that stores this role's registered hotkey, read as
  // (app.state.*role.slot).get().
  Locked<std::optional<Hotkey>> AppState::*slot;
  // Message prefix for text that does not parse, followed by " (text): " and the parser's error.
  std::string unparsable;
  // Prefix put before the service's message when it refuses the new combination.
  std::string register_failed;
  // Prefix put before the service's message when the previous combination cannot be unregistered.
  std::string unregister_failed;
};

const Role kRoles[] = {
    {"region", register_region_hotkey, &AppState::registered_region_hotkey, "ホットキーを解釈できません",
     "ホットキーの登録に失敗: ", "旧ホットキーの解除に失敗: "},
    {"search", register_search_hotkey, &AppState::registered_search_hotkey, "検索ホットキーを解釈できません",
     "検索ホットキーの登録に失敗: ", "旧検索ホットキーの解除に失敗: "},
};

// kA is what "CmdOrCtrl+Shift+2" parses to, and kB is what "Alt+F9" parses to.
const Hotkey kA = hk(kCtrlShift, "Digit2");
const Hotkey kB = hk(Hotkey::kAlt, "F9");

// Each role gets a fresh AppFixture, so the two registrations never see each other.
TEST(HotkeyRegistration, FirstRegistrationFillsTheSlot) {
  for (const auto& role : kRoles) {
    AppFixture app;
    ASSERT_TRUE(role.register_fn(app.shell(), app.state, "CmdOrCtrl+Shift+2")) << role.name;
    EXPECT_EQ((app.state.*role.slot).get(), kA) << role.name;
    EXPECT_EQ(app.fake.shortcuts.registered(), std::vector<Hotkey>{kA}) << role.name;
  }
}

// "ctrl+shift+2" equals the stored kA after parsing, so no register or unregister call reaches the
// service.
TEST(HotkeyRegistration, TheSameCombinationAgainLeavesTheServiceAlone) {
  for (const auto& role : kRoles) {
    AppFixture app;
    ASSERT_TRUE(role.register_fn(app.shell(), app.state, "CmdOrCtrl+Shift+2"));
    app.fake.shortcuts.clear_calls();
    ASSERT_TRUE(role.register_fn(app.shell(), app.state, "ctrl+shift+2")) << role.name;
    EXPECT_TRUE(app.fake.shortcuts.calls().empty()) << role.name;
    EXPECT_EQ((app.state.*role.slot).get(), kA);
  }
}

// The new combination is registered before the old one is given up, so a refusal of the new one
// never leaves the role without a hotkey. Service calls name hotkeys in canonical form, for
// example "Control+Shift+Digit2".
TEST(HotkeyRegistration, ANewCombinationIsTakenBeforeTheOldOneIsGivenUp) {
  for (const auto& role : kRoles) {
    AppFixture app;
    ASSERT_TRUE(role.register_fn(app.shell(), app.state, "CmdOrCtrl+Shift+2"));
    app.fake.shortcuts.clear_calls();
    ASSERT_TRUE(role.register_fn(app.shell(), app.state, "Alt+F9")) << role.name;
    EXPECT_EQ(app.fake.shortcuts.calls(),
              (std::vector<std::string>{"register Alt+F9", "unregister Control+Shift+Digit2"}))
        << role.name;
    EXPECT_EQ((app.state.*role.slot).get(), kB);
    EXPECT_EQ(app.fake.shortcuts.registered(), std::vector<Hotkey>{kB});
  }
}

// In all three faults the slot still holds kA and the service holds only kA. Even when
// unregistering the old combination fails after Alt+F9 was taken, Alt+F9 does not stay registered.
TEST(HotkeyRegistration, EveryFailureKeepsThePreviousHotkeyRegisteredAndStored) {
  enum class Fault { kUnparsable, kRefused, kOldWillNotGo };
  for (const auto& role : kRoles) {
    for (Fault fault : {Fault::kUnparsable, Fault::kRefused, Fault::kOldWillNotGo}) {
      AppFixture app;
      ASSERT_TRUE(role.register_fn(app.shell(), app.state, "CmdOrCtrl+Shift+2"));
      std::string text = "Alt+F9";
      std::string expected;
      switch (fault) {
        case Fault::kUnparsable:
          text = "Ctrl+Foo";
          expected = role.unparsable + " (Ctrl+Foo): unknown key `Foo`";
          break;
        case Fault::kRefused:
          app.fake.shortcuts.refuse(kB, "held by another program");
          expected = role.register_failed + "held by another program";
          break;
        case Fault::kOldWillNotGo:
          app.fake.shortcuts.fail_unregister(kA, "the server said no");
          expected = role.unregister_failed + "the server said no";
          break;
      }
      auto result = role.register_fn(app.shell(), app.state, text);
      ASSERT_FALSE(result) << role.name;
      EXPECT_EQ(result.error().message, expected) << role.name;
      EXPECT_EQ((app.state.*role.slot).get(), kA) << role.name << " " << expected;
      EXPECT_EQ(app.fake.shortcuts.registered(), std::vector<Hotkey>{kA}) << role.name << " " << expected;
    }
  }
}

// The service refuses a combination that the region role already holds. The search slot stays
// empty, and the refusal text follows the search prefix.
TEST(HotkeyRegistration, TheTwoRolesCanNeverHoldTheSameCombination) {
  AppFixture app;
  ASSERT_TRUE(register_region_hotkey(app.shell(), app.state, "CmdOrCtrl+Shift+2"));
  auto result = register_search_hotkey(app.shell(), app.state, "Control+Shift+Digit2");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "検索ホットキーの登録に失敗: hotkey already registered: Control+Shift+Digit2");
  EXPECT_EQ(app.state.registered_search_hotkey.get(), std::nullopt);
}

// restore_region_hotkey sets the slot to exactly the given value. nullopt unregisters and empties
// the slot. A refusal returns the service's message with no prefix, and the slot keeps its prior
// empty value.
TEST(HotkeyRegistration, RestoreGivesTheRegionSlotItsEarlierValue) {
  AppFixture app;
  ASSERT_TRUE(register_region_hotkey(app.shell(), app.state, "Alt+F9"));
  ASSERT_TRUE(restore_region_hotkey(app.shell(), app.state, kA));
  EXPECT_EQ(app.state.registered_region_hotkey.get(), kA);
  EXPECT_EQ(app.fake.shortcuts.registered(), std::vector<Hotkey>{kA});

  ASSERT_TRUE(restore_region_hotkey(app.shell(), app.state, std::nullopt));
  EXPECT_EQ(app.state.registered_region_hotkey.get(), std::nullopt);
  EXPECT_TRUE(app.fake.shortcuts.registered().empty());

  app.fake.shortcuts.refuse(kB, "held");
  auto refused = restore_region_hotkey(app.shell(), app.state, kB);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "held");
  EXPECT_EQ(app.state.registered_region_hotkey.get(), std::nullopt);
}

// ---- Start-up -------------------------------------------------------------

TEST(StartupHotkeys, StoredCombinationsAreRegisteredQuietly) {
  // Valid stored text registers both roles and writes nothing to stderr.
  AppFixture app;
  Settings s;
  s.region_hotkey = "Alt+F9";
  s.search_hotkey = "Ctrl+Shift+K";
  ::testing::internal::CaptureStderr();
  register_startup_hotkeys(app.shell(), app.state, s);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(app.state.registered_region_hotkey.get(), kB);
  EXPECT_EQ(app.state.registered_search_hotkey.get(), hk(kCtrlShift, "KeyK"));
}

// A failed role writes one stderr line: a role-specific prefix, then the registration error, then
// a fallback suffix. That role then gets its default. In each case refuse(kB) hits whichever role
// was given "Alt+F9".
TEST(StartupHotkeys, AStoredCombinationThatFailsFallsBackToTheDefault) {
  struct Case {
    const char* name;
    bool refuse_region;
    bool refuse_search;
    std::string region_text;
    std::string search_text;
    std::string log;
  } cases[] = {
      {"unparsable region text", false, false, "Ctrl+Foo", "Alt+F9",
       "ホットキー登録に失敗: ホットキーを解釈できません (Ctrl+Foo): unknown key `Foo` — 既定にフォールバック\n"},
      {"region held elsewhere", true, false, "Alt+F9", "Ctrl+Shift+K",
       "ホットキー登録に失敗: ホットキーの登録に失敗: held — 既定にフォールバック\n"},
      {"search held elsewhere", false, true, "Ctrl+Shift+K", "Alt+F9",
       "検索ホットキー登録に失敗: 検索ホットキーの登録に失敗: held — 既定にフォールバック\n"},
  };
  for (const auto& c : cases) {
    AppFixture app;
    if (c.refuse_region || c.refuse_search) app.fake.shortcuts.refuse(kB, "held");
    Settings s;
    s.region_hotkey = c.region_text;
    s.search_hotkey = c.search_text;
    ::testing::internal::CaptureStderr();
    register_startup_hotkeys(app.shell(), app.state, s);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.log) << c.name;
    if (c.refuse_search) {
      EXPECT_EQ(app.state.registered_search_hotkey.get(), parse_hotkey(kDefaultSearchHotkey).value()) << c.name;
    } else {
      EXPECT_EQ(app.state.registered_region_hotkey.get(), parse_hotkey(kDefaultRegionHotkey).value()) << c.name;
    }
  }
}

// When the default is refused too, the slot stays empty and only the first line is logged.
TEST(StartupHotkeys, AFailingDefaultLeavesItsSlotEmptyWithoutASecondLine) {
  AppFixture app;
  const Hotkey search_default = parse_hotkey(kDefaultSearchHotkey).value();
  app.fake.shortcuts.refuse(kB, "held");
  app.fake.shortcuts.refuse(search_default, "held");
  Settings s;
  s.search_hotkey = "Alt+F9";
  ::testing::internal::CaptureStderr();
  register_startup_hotkeys(app.shell(), app.state, s);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "検索ホットキー登録に失敗: 検索ホットキーの登録に失敗: held — 既定にフォールバック\n");
  EXPECT_EQ(app.state.registered_search_hotkey.get(), std::nullopt);

  // Without a search hotkey every press of the region hotkey still begins
  // a region selection.
  ASSERT_TRUE(app.fake.windows.create(overlay_window_spec(0, Monitor{{0, 0}, {800, 600}, 1.0})));
  on_global_shortcut(app.shell(), app.state, parse_hotkey(kDefaultRegionHotkey).value(), HotkeyState::kPressed);
  EXPECT_TRUE(app.fake.windows.visible("overlay-0"));
}

// ---- The handler ------------------------------------------------------------

class ShortcutHandler : public ::testing::Test {
 protected:
  // Creates the library window and one overlay and registers both defaults. It then clears the
  // window calls so that each test sees only the handler's own calls.
  void SetUp() override {
    ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
    ASSERT_TRUE(app.fake.windows.create(overlay_window_spec(0, Monitor{{0, 0}, {800, 600}, 1.0})));
    ASSERT_TRUE(register_region_hotkey(app.shell(), app.state, kDefaultRegionHotkey));
    ASSERT_TRUE(register_search_hotkey(app.shell(), app.state, kDefaultSearchHotkey));
    app.fake.windows.clear_calls();
  }
  Hotkey region() { return parse_hotkey(kDefaultRegionHotkey).value(); }
  Hotkey search() { return parse_hotkey(kDefaultSearchHotkey).value(); }

  AppFixture app;
};

// Only HotkeyState::kPressed acts, so releases touch no window and broadcast nothing.
TEST_F(ShortcutHandler, ReleasesDoNothing) {
  for (const Hotkey& key : {region(), search()}) {
    on_global_shortcut(app.shell(), app.state, key, HotkeyState::kReleased);
  }
  EXPECT_TRUE(app.fake.windows.calls().empty());
  EXPECT_TRUE(app.fake.broadcaster.events().empty());
}

// The library window is shown, unminimized and focused in that order. One focus-search event
// follows with a null payload, and the overlay stays hidden.
TEST_F(ShortcutHandler, TheSearchHotkeyBringsTheLibraryForwardAndFocusesSearch) {
  ASSERT_TRUE(app.fake.windows.hide("main"));
  app.fake.windows.minimize("main");
  app.fake.windows.clear_calls();
  on_global_shortcut(app.shell(), app.state, search(), HotkeyState::kPressed);
  EXPECT_EQ(app.fake.windows.calls(), (std::vector<std::string>{"show main", "unminimize main", "focus main"}));
  EXPECT_TRUE(app.fake.windows.visible("main"));
  EXPECT_EQ(app.fake.broadcaster.payloads("velmora://focus-search"), std::vector<Json>{Json(nullptr)});
  EXPECT_FALSE(app.fake.windows.visible("overlay-0"));
}

// `bare` has no library window, so a search press broadcasts nothing.
TEST_F(ShortcutHandler, NoBroadcastWithoutALibraryWindow) {
  testing::AppFixture bare;
  ASSERT_TRUE(register_search_hotkey(bare.shell(), bare.state, kDefaultSearchHotkey));
  on_global_shortcut(bare.shell(), bare.state, search(), HotkeyState::kPressed);
  EXPECT_TRUE(bare.fake.broadcaster.events().empty());
}

// Any press that is not the stored search hotkey starts a region selection, even Alt+F9, which was
// never registered. The region context is read from the front window: pid 77 maps to
// "/usr/bin/gedit", which is stored as "gedit" with the title "Report".
TEST_F(ShortcutHandler, EveryOtherHotkeyBeginsARegionSelection) {
  app.fake.window_inspector.add_window(7, {.title = "Report", .pid = 77});
  app.fake.window_inspector.set_executable(77, std::string("/usr/bin/gedit"));
  app.fake.window_inspector.set_front(7);
  for (const Hotkey& key : {region(), hk(Hotkey::kAlt, "F9")}) {
    ASSERT_TRUE(app.fake.windows.hide("overlay-0"));
    on_global_shortcut(app.shell(), app.state, key, HotkeyState::kPressed);
    EXPECT_TRUE(app.fake.windows.visible("overlay-0")) << describe_hotkey(key);
    EXPECT_EQ(app.fake.windows.focused(), "overlay-0");
  }
  EXPECT_EQ(app.state.region_context.get(), (WindowContext{"gedit", "Report"}));
  EXPECT_TRUE(app.fake.broadcaster.events().empty());
}

// A failed overlay show writes nothing to stderr, and the overlay stays hidden.
TEST_F(ShortcutHandler, AFailedRegionStartIsDroppedSilently) {
  app.fake.windows.fail_op(testing::WindowOp::kShow, "overlay-0", "cannot map");
  ::testing::internal::CaptureStderr();
  on_global_shortcut(app.shell(), app.state, region(), HotkeyState::kPressed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(app.fake.windows.visible("overlay-0"));
}

// `managed` starts empty, so presses delivered by the service are dropped until place() gives the
// handler the state.
TEST(HotkeyServiceHandler, FindsTheStateOncePlaced) {
  AppFixture app;
  ASSERT_TRUE(app.fake.windows.create(main_window_spec()));
  ASSERT_TRUE(app.fake.windows.create(overlay_window_spec(0, Monitor{{0, 0}, {800, 600}, 1.0})));
  ManagedState managed;
  // Given to the service before anything is registered, as the shell does.
  app.fake.shortcuts.set_handler(global_shortcut_handler(app.shell(), managed));
  ASSERT_TRUE(register_region_hotkey(app.shell(), app.state, kDefaultRegionHotkey));
  ASSERT_TRUE(register_search_hotkey(app.shell(), app.state, kDefaultSearchHotkey));
  const Hotkey region = parse_hotkey(kDefaultRegionHotkey).value();
  EXPECT_TRUE(app.fake.shortcuts.press(region));
  EXPECT_FALSE(app.fake.windows.visible("overlay-0"));  // no state yet: ignored
  managed.place(&app.state);
  EXPECT_TRUE(app.fake.shortcuts.press(region));
  EXPECT_TRUE(app.fake.windows.visible("overlay-0"));
  EXPECT_TRUE(app.fake.shortcuts.press(parse_hotkey(kDefaultSearchHotkey).value()));
  EXPECT_EQ(app.fake.broadcaster.count("velmora://focus-search"), 1u);
}

}  // namespace
}  // namespace velmora

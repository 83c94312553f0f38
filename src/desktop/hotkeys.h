// The two system-wide hotkeys of the desktop program: the region hotkey
// starts a region selection from anywhere, the search hotkey brings the
// library window forward with its search box focused.
//
// The settings table keeps the combinations as text ("CmdOrCtrl+Shift+2");
// the program holds the parsed Hotkey in AppState's two slots, each the
// combination it has registered for that role now. A registration takes the
// new combination before it gives up the old one, so at every moment one of
// them is active, and a failure leaves the previous one registered and
// stored.
//
// Thread contract: everything here runs on the program's command thread (the
// global shortcut service is used from it). A registration holds its slot's lock across
// the calls to the service; the handler holds the search slot's lock only to
// compare. No code holds both slot locks at once.
#pragma once

#include <optional>
#include <string_view>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/result.h"
#include "library/settings.h"
#include "platform/global_shortcuts.h"
#include "platform/shell.h"

namespace velmora {

// Parses the shortcut notation: parts joined by "+", modifiers first, then
// exactly one key; ASCII letter case and spaces around a part do not matter.
//   modifiers: CmdOrCtrl, CommandOrControl, CommandOrCtrl, CmdOrControl,
//              Ctrl, Control (all kControl on Linux); Alt, Option (kAlt);
//              Shift (kShift); Super, Meta, Cmd, Command (kSuper)
//   keys:      A-Z, 0-9, F1-F24, Space, Enter (Return), Tab, Escape (Esc),
//              Backspace, Delete (Del), Insert, Home, End, PageUp, PageDown,
//              Up/Down/Left/Right (or ArrowUp, ...), PrintScreen (Print),
//              Numpad0-Numpad9, the punctuation - = , . / ; ' [ ] \ `
//              (or their names Minus, Equal, ...), and every canonical name
//              of Hotkey::key itself (KeyF, Digit2, ...).
// A hotkey needs at least one modifier, since it takes its key away from
// every program; only F1-F24 and PrintScreen (Print) may stand alone.
// Returns the hotkey with its canonical key name, or an error that names the
// offending part ("unknown key `Foo`", "missing key", ...) or
// kNeedsModifierMessage.
Result<Hotkey> parse_hotkey(std::string_view text);

inline constexpr std::string_view kNeedsModifierMessage =
    "a hotkey needs a modifier (Ctrl, Alt, Shift or Super) with its key; only F1-F24 and Print work alone";

// Makes the combination in `text` the registered region hotkey. Returns
// success (also when it is registered already, without touching the
// service), or one of text::kRegionHotkeyUnparsable followed by " (TEXT): "
// and the reason, text::kRegionHotkeyRegisterFailed or
// text::kRegionHotkeyReleaseFailed followed by the service's error; after a
// failure the previous hotkey stays registered and stored.
Status register_region_hotkey(const ShellServices& app, AppState& state, std::string_view text);
// The same for the search hotkey, with text::kSearchHotkeyUnparsable,
// text::kSearchHotkeyRegisterFailed and text::kSearchHotkeyReleaseFailed.
Status register_search_hotkey(const ShellServices& app, AppState& state, std::string_view text);

// Makes the region slot hold `previous` again, the value it had before a
// registration that must be undone: registers `previous` (when set), then
// gives up what the slot holds now. nullopt empties the slot. Returns
// success, or the service's error with the slot unchanged.
Status restore_region_hotkey(const ShellServices& app, AppState& state, const std::optional<Hotkey>& previous);

// The set-up's registration of the stored combinations. A stored text that
// fails writes text::region_hotkey_fallback / text::search_hotkey_fallback
// (registering failed, with the error, and the default is taken) to
// standard error and registers the default instead; a failing default leaves its slot empty, silently. The
// stored settings are not changed.
void register_startup_hotkeys(const ShellServices& app, AppState& state, const Settings& settings);

// The handler of every registered hotkey. A press of the search slot's
// hotkey shows the library window and, when it exists, broadcasts
// velmora://focus-search with null; a press of any other hotkey begins a
// region selection (its error is dropped). Releases do nothing.
void on_global_shortcut(const ShellServices& app, AppState& state, const Hotkey& hotkey, HotkeyState key_state);

// The handler to give the global-shortcut service when the shell is built,
// before AppState exists: it finds the state in `managed` at each event.
// Hotkeys are registered only after the state is placed, so an event
// without it cannot happen; it would be ignored.
// REQUIRES: `managed` lives until the process ends.
HotkeyHandler global_shortcut_handler(const ShellServices& app, const ManagedState& managed);

}  // namespace velmora

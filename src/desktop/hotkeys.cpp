/*
 * Parses hotkey text into a Hotkey, which is a set of modifier bits plus a canonical key name, and
 * keeps the registered region and search hotkeys in AppState's two locked slots. parse_hotkey
 * splits the text on "+", maps every part but the last to a modifier bit and the last to a key
 * name, and refuses a plain key that may not stand alone. register_in_slot parses outside the
 * lock; under the lock it registers the new combination with the shortcut service before releasing
 * the old one, and it undoes the new registration if the release fails. A key event that matches
 * the search slot opens the search; every other press starts a region capture.
 */
#include "desktop/hotkeys.h"

#include <array>
#include <iostream>
#include <string>
#include <utility>

#include "desktop/region_capture.h"
#include "desktop/texts.h"
#include "desktop/windows_tray.h"
#include "library/text.h"

namespace velmora {

namespace {

// Only spaces and tabs are trimmed, so "Ctrl + A" and "Ctrl+A" give the same parts.
std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Exact match against lower-cased names; nullopt for anything else, which parse_hotkey also uses
// to tell a trailing modifier from a key.
std::optional<uint32_t> modifier_bit(std::string_view lower) {
  static constexpr std::array<std::pair<std::string_view, uint32_t>, 13> kModifiers{{
      // "Cmd" means Control where the platform has no Command key; Linux
      // has none, so the portable names all end on Control here.
      {"cmdorctrl", Hotkey::kControl},
      {"commandorcontrol", Hotkey::kControl},
      {"commandorctrl", Hotkey::kControl},
      {"cmdorcontrol", Hotkey::kControl},
      {"ctrl", Hotkey::kControl},
      {"control", Hotkey::kControl},
      {"alt", Hotkey::kAlt},
      {"option", Hotkey::kAlt},
      {"shift", Hotkey::kShift},
      {"super", Hotkey::kSuper},
      {"meta", Hotkey::kSuper},
      {"cmd", Hotkey::kSuper},
      {"command", Hotkey::kSuper},
  }};
  for (const auto& [name, bit] : kModifiers) {
    if (name == lower) return bit;
  }
  return std::nullopt;
}

bool is_decimal(std::string_view text) {
  // Empty is not decimal, so "f" alone is no function key and std::stoi below never sees an empty
  // or non-digit string.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The canonical key name of one part, or nullopt when it names no key.
std::optional<std::string> key_name(std::string_view part) {
  const std::string lower = ascii_lower(part);
  if (lower.size() == 1) {
    const char c = lower[0];
    // Single characters: "a" becomes "KeyA" and "7" becomes "Digit7"; punctuation falls through to
    // the table.
    if (c >= 'a' && c <= 'z') return std::string("Key") + static_cast<char>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return std::string("Digit") + c;
  }
  // Canonical forms are accepted back, so a name this function produced parses to itself: "keyq"
  // gives "KeyQ".
  if (lower.size() == 4 && lower.starts_with("key") && lower[3] >= 'a' && lower[3] <= 'z')
    return std::string("Key") + static_cast<char>(lower[3] - 'a' + 'A');
  if (lower.size() == 6 && lower.starts_with("digit") && lower[5] >= '0' && lower[5] <= '9')
    return std::string("Digit") + lower[5];
  if (lower.size() == 7 && lower.starts_with("numpad") && lower[6] >= '0' && lower[6] <= '9')
    return std::string("Numpad") + lower[6];
  // One or two digits after "f" with no leading zero: "f12" gives "F12"; "f0" and "f05" are
  // refused here, and "f25" passes the digit checks but fails the range, matches nothing in the
  // table and gives nullopt.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' && is_decimal(lower.substr(1)) && lower[1] != '0') {
    const int n = std::stoi(lower.substr(1));
    if (n >= 1 && n <= 24) return "F" + std::to_string(n);
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 44> kNamed{{
      {"space", "Space"},
      {"enter", "Enter"},
      {"return", "Enter"},
      {"tab", "Tab"},
      {"escape", "Escape"},
      {"esc", "Escape"},
      {"backspace", "Backspace"},
      {"delete", "Delete"},
      {"del", "Delete"},
      {"insert", "Insert"},
      {"home", "Home"},
      {"end", "End"},
      {"pageup", "PageUp"},
      {"pagedown", "PageDown"},
      {"up", "ArrowUp"},
      {"arrowup", "ArrowUp"},
      {"down", "ArrowDown"},
      {"arrowdown", "ArrowDown"},
      {"left", "ArrowLeft"},
      {"arrowleft", "ArrowLeft"},
      {"right", "ArrowRight"},
      {"arrowright", "ArrowRight"},
      {"printscreen", "PrintScreen"},
      {"print", "PrintScreen"},
      {"-", "Minus"},
      {"minus", "Minus"},
      {"=", "Equal"},
      {"equal", "Equal"},
      {",", "Comma"},
      {"comma", "Comma"},
      {".", "Period"},
      {"period", "Period"},
      {"/", "Slash"},
      {"slash", "Slash"},
      {";", "Semicolon"},
      {"semicolon", "Semicolon"},
      {"'", "Quote"},
      {"quote", "Quote"},
      {"[", "BracketLeft"},
      {"bracketleft", "BracketLeft"},
      {"]", "BracketRight"},
      {"bracketright", "BracketRight"},
      {"\\", "Backslash"},
      {"backslash", "Backslash"},
  }};
  for (const auto& [name, canonical] : kNamed) {
    if (name == lower) return std::string(canonical);
  }
  // The backquote is matched apart from the table, whose size of 44 is fixed in its type.
  if (lower == "`" || lower == "backquote") return std::string("Backquote");
  return std::nullopt;
}

// A system-wide hotkey takes its key from every program: a key that types
// something, or moves, edits or confirms, is refused without a modifier.
// Function keys and Print do nothing of that kind by themselves.
bool may_stand_alone(std::string_view key) {
  if (key == "PrintScreen") return true;
  // Called with a canonical name, so this matches only F1 to F24; "KeyF" has four characters and
  // is excluded.
  return key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && is_decimal(key.substr(1));
}

// The texts that a slot's errors begin with, one set per role, so both roles share
// register_in_slot.
struct SlotMessages {
  std::string_view unparsable;
  std::string_view register_failed;
  std::string_view unregister_failed;
};

constexpr SlotMessages kRegionMessages{desktop::text::kRegionHotkeyUnparsable,
                                       desktop::text::kRegionHotkeyRegisterFailed,
                                       desktop::text::kRegionHotkeyReleaseFailed};
constexpr SlotMessages kSearchMessages{desktop::text::kSearchHotkeyUnparsable,
                                       desktop::text::kSearchHotkeyRegisterFailed,
                                       desktop::text::kSearchHotkeyReleaseFailed};

Status register_in_slot(const ShellServices& app, Locked<std::optional<Hotkey>>& slot, std::string_view text,
                        const SlotMessages& messages) {
  // Parsing happens before the lock is taken; an unparsable text leaves the slot and the service
  // untouched.
  auto parsed = parse_hotkey(text);
  if (!parsed) {
    return fail(std::string(messages.unparsable) + " (" + std::string(text) + "): " + parsed.error().message);
  }
  const Hotkey wanted = std::move(*parsed);
  return slot.with([&](std::optional<Hotkey>& held) -> Status {
    // An unchanged combination returns without calling the service, so saving the same setting
    // again does not re-register it.
    if (held == wanted) return ok();
    // Take the new one first: should giving up the old one fail, the user
    // still has a working hotkey, and the old one is given back unchanged.
    if (auto taken = app.shortcuts->register_hotkey(wanted); !taken)
      return fail(std::string(messages.register_failed) + taken.error().message);
    if (held) {
      if (auto released = app.shortcuts->unregister_hotkey(*held); !released) {
        (void)app.shortcuts->unregister_hotkey(wanted);
        return fail(std::string(messages.unregister_failed) + released.error().message);
      }
    }
    // The slot changes only after both service calls have succeeded.
    held = wanted;
    return ok();
  });
}

}  // namespace

Result<Hotkey> parse_hotkey(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t plus = text.find('+', start);
    parts.push_back(
        trim_spaces(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  // Only an empty or all-space text is "empty hotkey"; "Ctrl++A" has an empty middle part and
  // fails in the loop.
  if (parts.size() == 1 && parts[0].empty()) return fail("empty hotkey");
  Hotkey hotkey;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) return fail("empty part in hotkey");
    const auto bit = modifier_bit(ascii_lower(parts[i]));
    if (!bit) return fail("unknown modifier `" + std::string(parts[i]) + "`");
    // Bits are OR-ed, so a repeated modifier, as in "Ctrl+Control+A", is accepted and counts once.
    hotkey.modifiers |= *bit;
  }
  const std::string_view last = parts.back();
  if (last.empty()) return fail("missing key after `+`");
  // A last part that is a modifier, as in "Ctrl+Shift", means the key is missing rather than
  // unknown.
  if (modifier_bit(ascii_lower(last))) return fail("missing key");
  auto key = key_name(last);
  if (!key) return fail("unknown key `" + std::string(last) + "`");
  hotkey.key = std::move(*key);
  // "Ctrl+Shift+2" gives kControl|kShift with "Digit2"; "A" alone fails here, while "F5" alone
  // passes.
  if (hotkey.modifiers == 0 && !may_stand_alone(hotkey.key)) return fail(std::string(kNeedsModifierMessage));
  return hotkey;
}

Status register_region_hotkey(const ShellServices& app, AppState& state, std::string_view text) {
  return register_in_slot(app, state.registered_region_hotkey, text, kRegionMessages);
}

Status register_search_hotkey(const ShellServices& app, AppState& state, std::string_view text) {
  return register_in_slot(app, state.registered_search_hotkey, text, kSearchMessages);
}

Status restore_region_hotkey(const ShellServices& app, AppState& state, const std::optional<Hotkey>& previous) {
  return state.registered_region_hotkey.with([&](std::optional<Hotkey>& held) -> Status {
    if (held == previous) return ok();
    // Registering previous first follows register_in_slot's order: if it fails, the function
    // returns before the slot or the service changes.
    if (previous) VELMORA_TRY(app.shortcuts->register_hotkey(*previous));
    if (held) {
      if (auto released = app.shortcuts->unregister_hotkey(*held); !released) {
        // Undoes the registration of previous, so the service again holds only what the slot
        // holds.
        if (previous) (void)app.shortcuts->unregister_hotkey(*previous);
        return released;
      }
    }
    held = previous;
    return ok();
  });
}

void register_startup_hotkeys(const ShellServices& app, AppState& state, const Settings& settings) {
  if (auto region = register_region_hotkey(app, state, settings.region_hotkey); !region) {
    std::cerr << desktop::text::region_hotkey_fallback(region.error().message) << std::endl;
    (void)register_region_hotkey(app, state, kDefaultRegionHotkey);
  }
  if (auto search = register_search_hotkey(app, state, settings.search_hotkey); !search) {
    std::cerr << desktop::text::search_hotkey_fallback(search.error().message) << std::endl;
    (void)register_search_hotkey(app, state, kDefaultSearchHotkey);
  }
}

void on_global_shortcut(const ShellServices& app, AppState& state, const Hotkey& hotkey, HotkeyState key_state) {
  if (key_state != HotkeyState::kPressed) return;
  // Compared and released before acting: showing a window or beginning a
  // capture must not run under a slot lock.
  const bool is_search = state.registered_search_hotkey.get() == hotkey;
  if (is_search) {
    show_library_window(app);
    // The focus event is emitted only when the main window exists after show_library_window, so it
    // is never sent to a window that is absent.
    if (app.windows->exists(kMainWindowLabel)) (void)app.broadcaster->emit("velmora://focus-search", Json(nullptr));
    return;
  }
  (void)begin_region_capture(app, state);
}

HotkeyHandler global_shortcut_handler(const ShellServices& app, const ManagedState& managed) {
  // A pointer to managed is captured rather than the state, because the handler is built before
  // AppState is placed; while get() returns null, events are skipped.
  const ManagedState* placed = &managed;
  return [app, placed](const Hotkey& hotkey, HotkeyState key_state) {
    if (AppState* state = placed->get()) on_global_shortcut(app, *state, hotkey, key_state);
  };
}

}  // namespace velmora

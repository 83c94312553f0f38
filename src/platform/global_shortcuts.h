// System-wide hotkeys: key combinations that reach the program while another
// program has the keyboard focus (region capture, search).
//
// Thread contract: accessed by one thread at a time, the program's command
// thread. The handler is called on that thread, one event at a time (an
// implementation hands its key events to the command queue).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "library/result.h"

namespace velmora {

// One key combination: a set of modifier keys and one key. Two hotkeys are
// the same combination exactly when both members are equal, so `key` always
// holds the canonical name.
struct Hotkey {
  // Modifier bits. "CmdOrCtrl" of the settings texts is kControl on Linux.
  static constexpr uint32_t kShift = 1u << 0;
  static constexpr uint32_t kControl = 1u << 1;
  static constexpr uint32_t kAlt = 1u << 2;
  static constexpr uint32_t kSuper = 1u << 3;

  uint32_t modifiers = 0;
  // The key's name as in the "code" of a web page's keyboard event, which
  // names a physical key independent of layout and modifiers: "KeyF",
  // "Digit2", "F5", "Space", "ArrowUp", "Numpad1", ...
  std::string key;

  bool operator==(const Hotkey&) const = default;
};

// "Control+Shift+Digit2": the modifiers that are set in the order Control,
// Alt, Shift, Super, then the key; for error texts and logs.
inline std::string describe_hotkey(const Hotkey& hotkey) {
  std::string text;
  const auto add = [&](uint32_t bit, const char* name) {
    if (hotkey.modifiers & bit) {
      text += name;
      text += '+';
    }
  };
  add(Hotkey::kControl, "Control");
  add(Hotkey::kAlt, "Alt");
  add(Hotkey::kShift, "Shift");
  add(Hotkey::kSuper, "Super");
  return text + hotkey.key;
}

enum class HotkeyState { kPressed, kReleased };

using HotkeyHandler = std::function<void(const Hotkey& hotkey, HotkeyState state)>;

class GlobalShortcuts {
 public:
  GlobalShortcuts() = default;
  GlobalShortcuts(const GlobalShortcuts&) = delete;
  GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;
  virtual ~GlobalShortcuts() = default;

  // Installs the one handler that receives every registered hotkey: once
  // with kPressed when the combination goes down (not again while it is held)
  // and once with kReleased when it comes up. Replaces an earlier handler.
  // REQUIRES: called before the first registration.
  virtual void set_handler(HotkeyHandler handler) = 0;

  // Takes the combination for this program. Returns success, or an error
  // with the service's text when the combination is already registered by
  // this program (so no two registrations are ever equal), when another
  // program holds it, or when the key has no equivalent on this keyboard.
  // A failed registration leaves every registration as it was.
  // REQUIRES: hotkey.key is not empty.
  virtual Status register_hotkey(const Hotkey& hotkey) = 0;

  // Gives the combination up; no further events for it. Returns success, or
  // an error when this program has not registered it or the system refuses;
  // the registration then stays as it was.
  virtual Status unregister_hotkey(const Hotkey& hotkey) = 0;

  // True while this program holds the combination.
  virtual bool is_registered(const Hotkey& hotkey) = 0;
};

}  // namespace velmora

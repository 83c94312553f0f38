/*
 * Turns a hotkey's canonical key name and modifier bits into an X11 key symbol and modifier mask,
 * lists the lock-key states a passive grab has to repeat, and reduces an event's state to the same
 * four modifiers, so that a grab's mask and an event's state compare directly.
 */
#include "platform/gtk/hotkey_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <string>

namespace velmora::gtk {

std::optional<unsigned long> keysym_for_key(std::string_view key) {
  // XK_a through XK_z are consecutive, so "KeyF" gives XK_a + 5, the lowercase f.
  if (key.size() == 4 && key.starts_with("Key") && key[3] >= 'A' && key[3] <= 'Z') return XK_a + (key[3] - 'A');
  if (key.size() == 6 && key.starts_with("Digit") && key[5] >= '0' && key[5] <= '9') return XK_0 + (key[5] - '0');
  if (key.size() == 7 && key.starts_with("Numpad") && key[6] >= '0' && key[6] <= '9') return XK_KP_0 + (key[6] - '0');
  // "F" with one or two digits: "F12" gives n = 12 and XK_F1 + 11; "F0", "F25" and "F1x" give
  // nullopt without reaching the named table.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 24) return XK_F1 + (n - 1);
    return std::nullopt;
  }
  // The transparent comparator lets find() take the string_view without building a std::string.
  static const std::map<std::string, unsigned long, std::less<>> named = {
      {"Space", XK_space},
      {"Enter", XK_Return},
      {"Tab", XK_Tab},
      {"Escape", XK_Escape},
      {"Backspace", XK_BackSpace},
      {"Delete", XK_Delete},
      {"Insert", XK_Insert},
      {"Home", XK_Home},
      {"End", XK_End},
      {"PageUp", XK_Prior},
      {"PageDown", XK_Next},
      {"ArrowUp", XK_Up},
      {"ArrowDown", XK_Down},
      {"ArrowLeft", XK_Left},
      {"ArrowRight", XK_Right},
      {"PrintScreen", XK_Print},
      {"Minus", XK_minus},
      {"Equal", XK_equal},
      {"Comma", XK_comma},
      {"Period", XK_period},
      {"Slash", XK_slash},
      {"Semicolon", XK_semicolon},
      {"Quote", XK_apostrophe},
      {"BracketLeft", XK_bracketleft},
      {"BracketRight", XK_bracketright},
      {"Backslash", XK_backslash},
      {"Backquote", XK_grave},
  };
  if (auto it = named.find(key); it != named.end()) return it->second;
  return std::nullopt;
}

unsigned int x_modifier_mask(uint32_t modifiers) {
  unsigned int mask = 0;
  if (modifiers & Hotkey::kShift) mask |= ShiftMask;
  if (modifiers & Hotkey::kControl) mask |= ControlMask;
  if (modifiers & Hotkey::kAlt) mask |= Mod1Mask;
  if (modifiers & Hotkey::kSuper) mask |= Mod4Mask;
  return mask;
}

std::vector<unsigned int> lock_variants(unsigned int mask, unsigned int numlock_mask) {
  // With numlock_mask 0 the four states are {m, m|Lock, m, m|Lock}; sorting and unique leave two.
  std::vector<unsigned int> out = {mask, mask | LockMask, mask | numlock_mask, mask | LockMask | numlock_mask};
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Every bit outside these four is dropped, LockMask and the Num Lock modifier among them.
unsigned int significant_state(unsigned int state) { return state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask); }

}  // namespace velmora::gtk

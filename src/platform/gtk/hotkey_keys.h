// The X11 form of a hotkey: the key symbol of a Hotkey's key name and the
// modifier masks of its modifiers, and the lock-key variants a passive grab
// must cover.
//
// Thread contract: pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/global_shortcuts.h"

namespace velmora::gtk {

// The X key symbol of a canonical key name ("KeyF" -> XK_f, "Digit2" ->
// XK_2, "F5", "Space", "ArrowUp", "Numpad1", "Minus", ...), or nullopt for a
// name this keyboard mapping does not know.
std::optional<unsigned long> keysym_for_key(std::string_view key);

// ShiftMask, ControlMask, Mod1Mask (Alt) and Mod4Mask (Super) of the
// hotkey's modifiers.
unsigned int x_modifier_mask(uint32_t modifiers);

// The modifier states a grab must be made for so that the combination fires
// whatever the state of Caps Lock and Num Lock: the mask alone, with
// LockMask, with `numlock_mask`, and with both (duplicates removed when
// numlock_mask is 0).
std::vector<unsigned int> lock_variants(unsigned int mask, unsigned int numlock_mask);

// The state of a key event with the lock modifiers taken out, comparable to
// x_modifier_mask. Only the four modifiers a hotkey can carry are kept.
unsigned int significant_state(unsigned int state);

}  // namespace velmora::gtk

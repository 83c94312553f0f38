// The app PIN lock: the main page covers the library with a PIN prompt
// while a PIN is set, and these commands set, clear, report and check it.
//
// Only a derived key of the PIN is kept, in the settings row app_lock_hash
// (absent or empty: no PIN). The form written is
//   "pbkdf2-sha256$ITERATIONS$SALT$KEY"
// with PBKDF2-HMAC-SHA256, ITERATIONS in decimal, a random 16-byte SALT and
// the 32-byte KEY in lower-case hex. The slow, salted derivation makes a
// copied database (a backup travels with the row) expensive to attack; a
// PIN is short, so a plain hash of it would fall to a search of every PIN
// in moments. Libraries written by earlier versions hold 64 hex digits, the
// SHA-256 of a fixed prefix and the PIN; that form still verifies, and a
// successful verify replaces it by the derived form.
//
// Every PIN is trimmed of Unicode white space at both ends before use, so a
// PIN typed with surrounding spaces is the same PIN. Comparisons take the
// same time whatever bytes differ.
//
// Thread contract: the commands run on the command thread inside the
// dispatcher and take the database lock for their settings access only; the
// derivation runs outside it. The pure functions are safe for concurrent use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/result.h"

namespace velmora {

// The production cost: about 50 to 100 ms for one derivation on a current
// desktop processor, which the user waits for once per unlock.
inline constexpr uint32_t kPinHashIterations = 310000;

// Stored values naming more iterations than this are not derived (they
// would hang the event loop) and never match.
inline constexpr uint32_t kPinHashMaxIterations = 50000000;

// set_app_pin, clear_app_pin, app_lock_enabled, verify_app_pin. Tests pass
// a small iteration count to stay fast; the format is the same.
// REQUIRES: 1 <= iterations <= kPinHashMaxIterations.
void register_pin_commands(CommandTable& table, uint32_t iterations = kPinHashIterations);

// The value to store for the (already trimmed) PIN, with a fresh random
// salt. Fails only when the system's random source or the derivation fails.
Result<std::string> derive_pin_record(std::string_view pin, uint32_t iterations);

// Whether `pin` (already trimmed) is the PIN of the stored record, in
// either form. A record of neither form never matches.
bool pin_matches(std::string_view pin, std::string_view stored);

// Whether the stored record is of the earlier, unsalted form.
bool is_legacy_pin_record(std::string_view stored);

// The earlier form: lower-case hex SHA-256 of "tovrak-pin-guard-z2:" + pin.
std::string legacy_pin_hash(std::string_view pin);

// The command bodies.
// "PINを入力してください" for a blank PIN; replaces any earlier PIN.
Status set_app_pin(AppState& state, const std::string& pin, uint32_t iterations);
// Empties the row when no PIN is set or `pin` is right; "PINが違います"
// otherwise.
Status clear_app_pin(AppState& state, const std::string& pin);
Result<bool> app_lock_enabled(AppState& state);
// False when no PIN is set or `pin` is wrong. A right PIN against a record
// of the earlier form rewrites it in the derived form (a failure to rewrite
// is ignored: the answer stays true).
Result<bool> verify_app_pin(AppState& state, const std::string& pin, uint32_t iterations);

}  // namespace velmora

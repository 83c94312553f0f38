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
// While a PIN is set, changing it needs the current one and so does
// removing it: whoever reaches a window without knowing the PIN cannot put
// a PIN of their own in its place.
//
// Guessing is slowed down: every wrong PIN given to any of the three
// commands that check one counts, and from the fifth wrong PIN in a row on
// each further check waits longer (kPinWaitAfterFifth, doubled per wrong
// PIN, at most kPinWaitLongest) from the last wrong one. During the wait a
// check is refused before the PIN is looked at, so the wait cannot be cut
// short by trying. A clock set back before the last wrong PIN neither ends
// the wait nor lengthens it by the time it went back. The count and the time of the last wrong PIN are kept in
// the settings rows app_lock_failures and app_lock_failed_at, so they
// survive a restart; the right PIN clears them.
//
// The run remembers (AppState::app_unlocked) that the right PIN was given
// to verify_app_pin; app_locked then answers false for the rest of the run,
// so the library window and the settings window are opened by one unlock.
// Every window learns of the unlock by the broadcast kAppUnlockedEvent.
//
// Thread contract: the commands run on the command thread inside the
// dispatcher and take the database lock for their settings access only; the
// derivation runs outside it. The pure functions are safe for concurrent use.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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

// Wrong PINs in a row that are answered at once; the next ones wait.
inline constexpr int64_t kPinFreeAttempts = 5;
inline constexpr std::chrono::seconds kPinWaitAfterFifth{30};
inline constexpr std::chrono::seconds kPinWaitLongest{3600};

// Sent to every window once the right PIN opened the lock: no payload.
inline constexpr std::string_view kAppUnlockedEvent = "velmora://app-unlocked";

// The wall clock in milliseconds since 1970.
using PinClock = std::function<int64_t()>;
int64_t pin_clock_now_ms();

struct PinLockOptions {
  // Tests pass a small iteration count to stay fast; the format is the same.
  // REQUIRES: 1 <= iterations <= kPinHashMaxIterations.
  uint32_t iterations = kPinHashIterations;
  PinClock now_ms = pin_clock_now_ms;
};

// set_app_pin, clear_app_pin, app_lock_enabled, app_locked, app_lock_wait,
// verify_app_pin.
void register_pin_commands(CommandTable& table, PinLockOptions options = {});

// How long a check waits after `failures` wrong PINs in a row: nothing up
// to kPinFreeAttempts, then kPinWaitAfterFifth doubled for each further
// one, at most kPinWaitLongest.
std::chrono::milliseconds pin_wait_after(int64_t failures);

// text::pin_wait: the PIN was wrong several times in a row, wait this many
// seconds.
std::string pin_wait_text(int64_t seconds);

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

// The command bodies. Each check of a PIN is refused with pin_wait_text
// while a wait runs, and counted when the PIN is wrong.
// text::kPinRequired (enter a PIN) for a blank PIN. While a PIN is set, the
// new one replaces it only when `current` is that PIN (text::kWrongPin
// otherwise, also when `current` is missing).
Status set_app_pin(AppState& state, const std::string& pin, const std::optional<std::string>& current,
                   const PinLockOptions& options);
// Empties the row when no PIN is set or `pin` is right; text::kWrongPin
// otherwise. The run is locked again by the next PIN set.
Status clear_app_pin(AppState& state, const std::string& pin, const PinLockOptions& options);
Result<bool> app_lock_enabled(AppState& state);
// Whether the windows must ask for the PIN: a PIN is set and the right one
// was not yet given to verify_app_pin in this run.
Result<bool> app_locked(AppState& state);
// The whole seconds (rounded up) until the next PIN is checked; 0 when
// none is waited for.
Result<int64_t> app_lock_wait(AppState& state, const PinLockOptions& options);
// False when no PIN is set or `pin` is wrong. A right PIN opens the run
// (app_locked is false from then on) and, against a record of the earlier
// form, rewrites it in the derived form (a failure to rewrite is ignored:
// the answer stays true).
Result<bool> verify_app_pin(AppState& state, const std::string& pin, const PinLockOptions& options);

}  // namespace velmora

/*
 * Keeps the app lock's PIN as a salted PBKDF2-HMAC-SHA256 record in a settings row and checks PINs
 * against it under a growing wait. derive_pin_record builds the record and parse_record reads it
 * back; pin_matches also accepts the 64-digit unsalted SHA-256 form, which verify_app_pin rewrites
 * after a right PIN. Every check goes through checked_pin. It reads the wrong-PIN count and its
 * time from two more rows via failures_at, refuses while remaining_ms is positive, and stores the
 * new count before answering. Each settings access takes the database lock on its own through
 * state.db->with, so derivations run outside it.
 */
#include "desktop/commands/pin_commands.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <vector>

#include "desktop/texts.h"
#include "library/hex.h"
#include "library/sha256.h"
#include "library/settings.h"
#include "library/text.h"

namespace velmora {

namespace {

// The first of the four '$'-separated fields of a record; parse_record refuses any other scheme.
constexpr std::string_view kRecordScheme = "pbkdf2-sha256";
constexpr std::string_view kLegacyPrefix = "tovrak-pin-guard-z2:";
// In hex, the 16 salt bytes become 32 digits in the record and the 32 key bytes become 64.
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
// Row keys in the settings table: the first holds the record, the other two hold the failure count
// and the time of the last wrong PIN as decimal text.
constexpr std::string_view kKey = "app_lock_hash";
constexpr std::string_view kFailuresKey = "app_lock_failures";
constexpr std::string_view kFailedAtKey = "app_lock_failed_at";

// Each byte gives two lower-case digits, high nibble first: 0x3c gives "3c". This matches
// kRecordHex, so from_hex reads back whatever is written here.
std::string to_hex(const unsigned char* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0x0f]);
  }
  return out;
}

// Upper case is not written by us, so not accepted either.
constexpr HexLetters kRecordHex = HexLetters::kLowerOnly;

// Returns nullopt for an odd length or any character that is not lower-case hex. An empty string
// gives an empty vector, which parse_record then refuses for both the salt and the key.
std::optional<std::vector<unsigned char>> from_hex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = hex_value(hex[2 * i], kRecordHex);
    const int lo = hex_value(hex[2 * i + 1], kRecordHex);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For example, "a7" gives hi 10 and lo 7, so the byte is 0xa7.
    out[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  return out;
}

// ERR_get_error takes the oldest queued OpenSSL error. Without one, only `what` is returned, e.g.
// "RAND_bytes failed".
std::string openssl_error(std::string_view what) {
  const unsigned long code = ERR_get_error();
  std::array<char, 256> text{};
  if (code != 0) ERR_error_string_n(code, text.data(), text.size());
  return std::string(what) + (code != 0 ? std::string(": ") + text.data() : std::string());
}

// False when OpenSSL reports failure; callers treat that as no match or as a failed record.
// Iterations are checked against kPinHashMaxIterations before any call, so the count fits in int.
bool derive(std::string_view pin, const unsigned char* salt, size_t salt_size, uint32_t iterations,
            unsigned char* key) {
  return PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), salt, static_cast<int>(salt_size),
                           static_cast<int>(iterations), EVP_sha256(), static_cast<int>(kKeyBytes), key) == 1;
}

// CRYPTO_memcmp takes the same time wherever the bytes differ; only equality is used here.
bool equal_in_constant_time(const unsigned char* a, const unsigned char* b, size_t size) {
  return CRYPTO_memcmp(a, b, size) == 0;
}

// A parsed record, with salt and key already decoded from hex.
struct DerivedRecord {
  uint32_t iterations = 0;
  std::vector<unsigned char> salt;
  std::vector<unsigned char> key;
};

std::optional<DerivedRecord> parse_record(std::string_view stored) {
  // scheme$iterations$salt$key
  std::array<std::string_view, 4> parts;
  size_t start = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The last part runs to the end of the string, so a string with fewer than three '$' returns
    // nullopt here. A fourth '$' stays inside parts[3] and is refused below.
    const size_t end = i + 1 < parts.size() ? stored.find('$', start) : stored.size();
    if (end == std::string_view::npos) return std::nullopt;
    parts[i] = stored.substr(start, end - start);
    start = end + 1;
  }
  if (parts[0] != kRecordScheme || parts[3].find('$') != std::string_view::npos) return std::nullopt;
  int64_t iterations = 0;
  // Sign characters are refused before parse_i64_strict, so "+5" and "-0" fail. The
  // 1..kPinHashMaxIterations range keeps a stored record from forcing a derivation that long.
  if (parts[1].empty() || parts[1].front() == '+' || parts[1].front() == '-' ||
      !parse_i64_strict(parts[1], iterations) || iterations < 1 || iterations > kPinHashMaxIterations)
    return std::nullopt;
  auto salt = from_hex(parts[2]);
  auto key = from_hex(parts[3]);
  // The salt may be of any nonzero length, but the key must be exactly 32 bytes to compare with
  // derive's output.
  if (!salt || salt->empty() || !key || key->size() != kKeyBytes) return std::nullopt;
  return DerivedRecord{static_cast<uint32_t>(iterations), std::move(*salt), std::move(*key)};
}

// The outer Result carries a database error; the inner optional is empty when the row is absent.
Result<std::optional<std::string>> stored_record(AppState& state) {
  return state.db->with([](Database& db) { return get_setting(db, kKey); });
}

Status store_record(AppState& state, std::string_view value) {
  return state.db->with([&](Database& db) { return set_setting(db, kKey, value); });
}

// An empty row counts as no PIN, and it is what clear_app_pin writes.
bool lock_is_set(const std::optional<std::string>& stored) { return stored && !stored->empty(); }

// The wrong PINs in a row and the time of the last one. A row that does not
// read as a number counts as 0: the rows are ours, and whoever can write
// them can empty app_lock_hash as well.
struct Failures {
  int64_t count = 0;
  int64_t last_ms = 0;
};

// Absent, empty, non-numeric or negative text all give 0.
int64_t number_or_zero(const std::optional<std::string>& text) {
  int64_t value = 0;
  if (!text || text->empty() || !parse_i64_strict(*text, value) || value < 0) return 0;
  return value;
}

// Both rows are read under a single take of the lock.
Result<Failures> read_failures(AppState& state) {
  return state.db->with([](Database& db) -> Result<Failures> {
    VELMORA_ASSIGN(auto count, get_setting(db, kFailuresKey));
    VELMORA_ASSIGN(auto last, get_setting(db, kFailedAtKey));
    return Failures{number_or_zero(count), number_or_zero(last)};
  });
}

// Both values are stored as decimal text. If the first set_setting fails, its error is returned
// and the second is not attempted.
Status write_failures(AppState& state, const Failures& f) {
  return state.db->with([&](Database& db) -> Status {
    VELMORA_TRY(set_setting(db, kFailuresKey, std::to_string(f.count)));
    return set_setting(db, kFailedAtKey, std::to_string(f.last_ms));
  });
}

// The count as of `now_ms`. A clock set back before the last wrong PIN must
// neither end the wait nor stretch it by the time it went back: the last
// wrong PIN is moved to now, so the wait runs in full from now.
Result<Failures> failures_at(AppState& state, int64_t now_ms) {
  VELMORA_ASSIGN(Failures f, read_failures(state));
  // For example, with last_ms 10000 and now 4000, last_ms becomes 4000 and is stored, so
  // remaining_ms sees 0 elapsed rather than a negative span.
  if (f.count > 0 && now_ms < f.last_ms) {
    f.last_ms = now_ms;
    VELMORA_TRY(write_failures(state, f));
  }
  return f;
}

// Milliseconds until the next check may run.
// REQUIRES: now_ms >= f.last_ms (failures_at).
int64_t remaining_ms(const Failures& f, int64_t now_ms) {
  // For example, a count of 6 gives a wait of 60000 ms. With last_ms 1000 and now 31000, elapsed
  // is 30000, so 30000 ms remain.
  const int64_t wait = pin_wait_after(f.count).count();
  const int64_t elapsed = now_ms - f.last_ms;
  return elapsed >= wait ? 0 : wait - elapsed;
}

// Rounds up, so 1 ms left reports 1 s, not 0; 3000 ms stays 3 s.
int64_t whole_seconds_up(int64_t ms) { return (ms + 999) / 1000; }

// One check of a PIN against the stored record, under the wait: refused
// while a wait runs; a wrong PIN is counted, the right one clears the count.
// REQUIRES: a PIN is set (`stored` is not empty).
Result<bool> checked_pin(AppState& state, const std::string& trimmed, const std::string& stored,
                         const PinLockOptions& options) {
  // The clock is read once, so the wait test and the stored failure time use the same instant.
  const int64_t now = options.now_ms();
  VELMORA_ASSIGN(Failures failures, failures_at(state, now));
  // The refusal comes before pin_matches, so during a wait no derivation runs and the count does
  // not rise.
  if (const int64_t wait = remaining_ms(failures, now); wait > 0) return fail(pin_wait_text(whole_seconds_up(wait)));
  if (pin_matches(trimmed, stored)) {
    // The write is skipped when the count is already zero, so a normal unlock costs no database
    // write.
    if (failures.count != 0) VELMORA_TRY(write_failures(state, Failures{}));
    return true;
  }
  // The count is stored before the answer: a check whose count could not
  // be kept is no free guess.
  VELMORA_TRY(write_failures(state, Failures{failures.count + 1, now}));
  return false;
}

}  // namespace

// Milliseconds of system_clock since its epoch. This clock can be set back, which failures_at
// handles.
int64_t pin_clock_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// 4 failures give 0, 5 give 30 s, 6 give 60 s, and 12 give 3600 s (30 s doubled seven times is
// 3840 s, capped). The loop stops once the cap is reached, so a huge count cannot overflow the
// duration.
std::chrono::milliseconds pin_wait_after(int64_t failures) {
  if (failures < kPinFreeAttempts) return std::chrono::milliseconds(0);
  const int64_t doublings = failures - kPinFreeAttempts;
  std::chrono::milliseconds wait = kPinWaitAfterFifth;
  for (int64_t i = 0; i < doublings && wait < kPinWaitLongest; ++i) wait *= 2;
  return std::min<std::chrono::milliseconds>(wait, kPinWaitLongest);
}

std::string pin_wait_text(int64_t seconds) { return desktop::text::pin_wait(seconds); }

// The PIN is appended to kLegacyPrefix and hashed once, with no salt and no iterations.
std::string legacy_pin_hash(std::string_view pin) {
  std::string input(kLegacyPrefix);
  input.append(pin);
  return sha256_hex(input);
}

// Exactly 64 lower-case hex digits. A derived record contains '$', which is not hex, so it is
// never taken for this form.
bool is_legacy_pin_record(std::string_view stored) {
  if (stored.size() != 64) return false;
  for (char c : stored) {
    if (hex_value(c, kRecordHex) < 0) return false;
  }
  return true;
}

// The range is checked first, so no randomness is drawn for a bad count. The fresh salt makes two
// records of the same PIN differ.
Result<std::string> derive_pin_record(std::string_view pin, uint32_t iterations) {
  if (iterations < 1 || iterations > kPinHashMaxIterations) return fail("PIN hash iterations out of range");
  std::array<unsigned char, kSaltBytes> salt{};
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return fail(openssl_error("RAND_bytes failed"));
  std::array<unsigned char, kKeyBytes> key{};
  if (!derive(pin, salt.data(), salt.size(), iterations, key.data()))
    return fail(openssl_error("PKCS5_PBKDF2_HMAC failed"));
  return std::string(kRecordScheme) + "$" + std::to_string(iterations) + "$" + to_hex(salt.data(), salt.size()) + "$" +
         to_hex(key.data(), key.size());
}

// The unsalted form is compared as 64 hex characters. Any other record goes through parse_record,
// and one that fails to parse or derive never matches.
bool pin_matches(std::string_view pin, std::string_view stored) {
  if (is_legacy_pin_record(stored)) {
    const std::string computed = legacy_pin_hash(pin);
    return equal_in_constant_time(reinterpret_cast<const unsigned char*>(computed.data()),
                                  reinterpret_cast<const unsigned char*>(stored.data()), computed.size());
  }
  const auto record = parse_record(stored);
  if (!record) return false;
  std::array<unsigned char, kKeyBytes> key{};
  if (!derive(pin, record->salt.data(), record->salt.size(), record->iterations, key.data())) return false;
  return equal_in_constant_time(key.data(), record->key.data(), kKeyBytes);
}

Status set_app_pin(AppState& state, const std::string& pin, const std::optional<std::string>& current,
                   const PinLockOptions& options) {
  // Trimming comes before the blank test, so a PIN of only spaces is refused with kPinRequired.
  const std::string trimmed = trim_unicode(pin);
  if (trimmed.empty()) return fail(desktop::text::kPinRequired);
  VELMORA_ASSIGN(auto stored, stored_record(state));
  // The current PIN goes through checked_pin, so a wrong one is counted and the wait applies just
  // as for verify_app_pin.
  if (lock_is_set(stored)) {
    if (!current) return fail(desktop::text::kWrongPin);
    VELMORA_ASSIGN(bool right, checked_pin(state, trim_unicode(*current), *stored, options));
    if (!right) return fail(desktop::text::kWrongPin);
  }
  // The derivation runs without the lock; only the final write takes it.
  VELMORA_ASSIGN(std::string record, derive_pin_record(trimmed, options.iterations));
  return store_record(state, record);
}

Status clear_app_pin(AppState& state, const std::string& pin, const PinLockOptions& options) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  if (lock_is_set(stored)) {
    VELMORA_ASSIGN(bool right, checked_pin(state, trim_unicode(pin), *stored, options));
    if (!right) return fail(desktop::text::kWrongPin);
  }
  // Stores an empty string rather than removing the row; lock_is_set reads that as no PIN.
  // Clearing app_unlocked makes a PIN set later lock the run again.
  VELMORA_TRY(store_record(state, ""));
  state.app_unlocked.set(false);
  return ok();
}

Result<bool> app_lock_enabled(AppState& state) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  return lock_is_set(stored);
}

Result<bool> app_locked(AppState& state) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  // app_unlocked is set only by verify_app_pin and cleared by clear_app_pin in this file.
  return lock_is_set(stored) && !state.app_unlocked.get();
}

Result<int64_t> app_lock_wait(AppState& state, const PinLockOptions& options) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  // With no PIN, the answer is 0 and the failure rows are not read. Otherwise failures_at may
  // rewrite the time after a clock was set back.
  if (!lock_is_set(stored)) return int64_t{0};
  const int64_t now = options.now_ms();
  VELMORA_ASSIGN(Failures failures, failures_at(state, now));
  return whole_seconds_up(remaining_ms(failures, now));
}

Result<bool> verify_app_pin(AppState& state, const std::string& pin, const PinLockOptions& options) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  // With no PIN set, nothing is counted and the answer is false.
  if (!lock_is_set(stored)) return false;
  const std::string trimmed = trim_unicode(pin);
  VELMORA_ASSIGN(bool right, checked_pin(state, trimmed, *stored, options));
  if (!right) return false;
  // The run is opened before the rewrite, so a failed rewrite still leaves it unlocked.
  state.app_unlocked.set(true);
  if (is_legacy_pin_record(*stored)) {
    // Derives with the trimmed PIN just verified and a fresh salt. Errors from derivation or store
    // are dropped and the unsalted record stays.
    if (auto upgraded = derive_pin_record(trimmed, options.iterations)) (void)store_record(state, *upgraded);
  }
  return true;
}

void register_pin_commands(CommandTable& table, PinLockOptions options) {
  table.add("set_app_pin", true, [options](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    // A missing "pin" fails in args.text before any check is counted. "current_pin" is optional;
    // if it is absent while a PIN is set, set_app_pin answers kWrongPin.
    VELMORA_ASSIGN(std::string pin, args.text("pin"));
    VELMORA_ASSIGN(std::optional<std::string> current, args.opt_text("current_pin"));
    VELMORA_TRY(set_app_pin(*c.state, pin, current, options));
    return Json(nullptr);
  });
  table.add("clear_app_pin", true, [options](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string pin, args.text("pin"));
    VELMORA_TRY(clear_app_pin(*c.state, pin, options));
    return Json(nullptr);
  });
  table.add("app_lock_enabled", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(bool enabled, app_lock_enabled(*c.state));
    return Json(enabled);
  });
  table.add("app_locked", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(bool locked, app_locked(*c.state));
    return Json(locked);
  });
  table.add("app_lock_wait", true, [options](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(int64_t seconds, app_lock_wait(*c.state, options));
    return Json(seconds);
  });
  table.add("verify_app_pin", true, [options](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string pin, args.text("pin"));
    VELMORA_ASSIGN(bool right, verify_app_pin(*c.state, pin, options));
    // The other window may be showing its prompt: it opens with this one.
    if (right && c.app.broadcaster != nullptr) (void)c.app.broadcaster->emit(kAppUnlockedEvent, Json(nullptr));
    return Json(right);
  });
}

}  // namespace velmora

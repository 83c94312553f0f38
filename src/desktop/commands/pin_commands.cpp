#include "desktop/commands/pin_commands.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <vector>

#include "intake/image_codec.h"
#include "library/settings.h"
#include "library/text.h"

namespace velmora {

namespace {

constexpr std::string_view kRecordScheme = "pbkdf2-sha256";
constexpr std::string_view kLegacyPrefix = "tovrak-pin-guard-z2:";
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
constexpr std::string_view kKey = "app_lock_hash";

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

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not written by us, so not accepted either
}

std::optional<std::vector<unsigned char>> from_hex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = hex_value(hex[2 * i]);
    const int lo = hex_value(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  return out;
}

std::string openssl_error(std::string_view what) {
  const unsigned long code = ERR_get_error();
  std::array<char, 256> text{};
  if (code != 0) ERR_error_string_n(code, text.data(), text.size());
  return std::string(what) + (code != 0 ? std::string(": ") + text.data() : std::string());
}

bool derive(std::string_view pin, const unsigned char* salt, size_t salt_size, uint32_t iterations,
            unsigned char* key) {
  return PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), salt, static_cast<int>(salt_size),
                           static_cast<int>(iterations), EVP_sha256(), static_cast<int>(kKeyBytes), key) == 1;
}

bool equal_in_constant_time(const unsigned char* a, const unsigned char* b, size_t size) {
  return CRYPTO_memcmp(a, b, size) == 0;
}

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
    const size_t end = i + 1 < parts.size() ? stored.find('$', start) : stored.size();
    if (end == std::string_view::npos) return std::nullopt;
    parts[i] = stored.substr(start, end - start);
    start = end + 1;
  }
  if (parts[0] != kRecordScheme || parts[3].find('$') != std::string_view::npos) return std::nullopt;
  int64_t iterations = 0;
  if (parts[1].empty() || parts[1].front() == '+' || parts[1].front() == '-' ||
      !parse_i64_strict(parts[1], iterations) || iterations < 1 || iterations > kPinHashMaxIterations)
    return std::nullopt;
  auto salt = from_hex(parts[2]);
  auto key = from_hex(parts[3]);
  if (!salt || salt->empty() || !key || key->size() != kKeyBytes) return std::nullopt;
  return DerivedRecord{static_cast<uint32_t>(iterations), std::move(*salt), std::move(*key)};
}

Result<std::optional<std::string>> stored_record(AppState& state) {
  return state.db->with([](Database& db) { return get_setting(db, kKey); });
}

Status store_record(AppState& state, std::string_view value) {
  return state.db->with([&](Database& db) { return set_setting(db, kKey, value); });
}

bool lock_is_set(const std::optional<std::string>& stored) { return stored && !stored->empty(); }

}  // namespace

std::string legacy_pin_hash(std::string_view pin) {
  std::string input(kLegacyPrefix);
  input.append(pin);
  return sha256_hex(input);
}

bool is_legacy_pin_record(std::string_view stored) {
  if (stored.size() != 64) return false;
  for (char c : stored) {
    if (hex_value(c) < 0) return false;
  }
  return true;
}

Result<std::string> derive_pin_record(std::string_view pin, uint32_t iterations) {
  if (iterations < 1 || iterations > kPinHashMaxIterations) return fail("PIN hash iterations out of range");
  std::array<unsigned char, kSaltBytes> salt{};
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return fail(openssl_error("RAND_bytes failed"));
  std::array<unsigned char, kKeyBytes> key{};
  if (!derive(pin, salt.data(), salt.size(), iterations, key.data()))
    return fail(openssl_error("PKCS5_PBKDF2_HMAC failed"));
  return std::string(kRecordScheme) + "$" + std::to_string(iterations) + "$" + to_hex(salt.data(), salt.size()) +
         "$" + to_hex(key.data(), key.size());
}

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

Status set_app_pin(AppState& state, const std::string& pin, uint32_t iterations) {
  const std::string trimmed = trim_unicode(pin);
  if (trimmed.empty()) return fail("PINを入力してください");
  VELMORA_ASSIGN(std::string record, derive_pin_record(trimmed, iterations));
  return store_record(state, record);
}

Status clear_app_pin(AppState& state, const std::string& pin) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  if (lock_is_set(stored) && !pin_matches(trim_unicode(pin), *stored)) return fail("PINが違います");
  return store_record(state, "");
}

Result<bool> app_lock_enabled(AppState& state) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  return lock_is_set(stored);
}

Result<bool> verify_app_pin(AppState& state, const std::string& pin, uint32_t iterations) {
  VELMORA_ASSIGN(auto stored, stored_record(state));
  if (!lock_is_set(stored)) return false;
  const std::string trimmed = trim_unicode(pin);
  if (!pin_matches(trimmed, *stored)) return false;
  if (is_legacy_pin_record(*stored)) {
    if (auto upgraded = derive_pin_record(trimmed, iterations)) (void)store_record(state, *upgraded);
  }
  return true;
}

void register_pin_commands(CommandTable& table, uint32_t iterations) {
  table.add("set_app_pin", true, [iterations](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string pin, args.text("pin"));
    VELMORA_TRY(set_app_pin(*c.state, pin, iterations));
    return Json(nullptr);
  });
  table.add("clear_app_pin", true, [](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string pin, args.text("pin"));
    VELMORA_TRY(clear_app_pin(*c.state, pin));
    return Json(nullptr);
  });
  table.add("app_lock_enabled", true, [](CommandContext& c, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(bool enabled, app_lock_enabled(*c.state));
    return Json(enabled);
  });
  table.add("verify_app_pin", true, [iterations](CommandContext& c, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(std::string pin, args.text("pin"));
    VELMORA_ASSIGN(bool right, verify_app_pin(*c.state, pin, iterations));
    return Json(right);
  });
}

}  // namespace velmora

/*
 * Reads minisign public key and signature files and checks an Ed25519 signature against a message
 * with OpenSSL. The parsers split the text into lines, decode the base64 lines and cut the bytes
 * into algorithm, key id and key or signature fields by fixed offsets. verify_minisign first
 * compares key ids, then checks the signature over the message or over its BLAKE2b-512 digest, and
 * last checks the global signature over the signature and the trusted comment.
 */
#include "platform/minisign.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <vector>

namespace velmora {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
// The space after the colon is part of the prefix, so the trusted comment kept begins at its first
// real character.
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// The standard alphabet only; characters of the URL-safe one give -1 and fail decoding.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Splits at "\n", dropping one "\r" before it.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // The last line may lack a newline; it is still kept.
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  // Trailing empty lines carry nothing.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Exactly N bytes are copied, so the caller must pass at least N; each caller cuts them from a
// decoded value whose size it has checked.
template <std::size_t N>
void copy_bytes(std::array<std::uint8_t, N>& out, std::string_view bytes) {
  std::memcpy(out.data(), bytes.data(), N);
}

struct PkeyDeleter {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};

// Ed25519 in OpenSSL is one-shot: the init takes no digest and EVP_DigestVerify gets the whole
// message; the signature is always 64 bytes.
bool ed25519_verify(const std::array<std::uint8_t, 32>& key, const std::uint8_t* sig, const std::uint8_t* message,
                    std::size_t length) {
  std::unique_ptr<EVP_PKEY, PkeyDeleter> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
  // A failed allocation gives false, which callers report as a signature mismatch.
  if (!pkey || !ctx) return false;
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), sig, 64, message, length) == 1;
}

}  // namespace

// Each character adds 6 bits to acc; four make 24 bits, written out as three bytes. With two
// characters and "==", the two pads shift acc to 24 bits and only its top byte is written.
Result<std::string> decode_base64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int count = 0;    // characters in the current group of four
  int padding = 0;  // "=" seen so far
  for (char c : text) {
    if (is_space(c)) continue;
    if (c == '=') {
      // Padding fills the last group only: after two or three characters.
      if (count < 2 || padding >= 2) return fail("invalid base64 text: misplaced padding");
      ++padding;
      acc <<= 6;
      if (++count == 4) {
        out.push_back(static_cast<char>((acc >> 16) & 0xff));
        if (padding == 1) out.push_back(static_cast<char>((acc >> 8) & 0xff));
        count = 0;
        acc = 0;
      }
      continue;
    }
    // Only whitespace may follow padding, so padding can only end the text.
    if (padding > 0) return fail("invalid base64 text: characters after padding");
    const int v = base64_value(c);
    if (v < 0) return fail("invalid base64 text: unexpected character");
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<char>((acc >> 16) & 0xff));
      out.push_back(static_cast<char>((acc >> 8) & 0xff));
      out.push_back(static_cast<char>(acc & 0xff));
      count = 0;
      acc = 0;
    }
  }
  // Text without its padding, such as three characters alone, fails here.
  if (count != 0) return fail("invalid base64 text: length is not a multiple of four");
  return out;
}

// The id is printed as a number whose most significant byte comes last in the array: bytes 2A, 00,
// …, 00 print as "2A".
std::string minisign_key_id_text(const MinisignKeyId& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = id.size(); i-- > 0;) {
    out.push_back(kHex[id[i] >> 4]);
    out.push_back(kHex[id[i] & 0xf]);
  }
  // The tool prints the number without leading zeros.
  const std::size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

Result<MinisignPublicKey> parse_minisign_public_key_file(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix))
    return fail("invalid minisign public key: expected a comment line and a key line");
  auto bytes = decode_base64(lines[1]);
  // 42 bytes hold two bytes of algorithm, an 8-byte key id and a 32-byte key.
  if (!bytes || bytes->size() != 42) return fail("invalid minisign public key: the key line is not a key");
  if (bytes->compare(0, 2, "Ed") != 0) return fail("unsupported minisign public key algorithm");
  MinisignPublicKey key;
  copy_bytes(key.key_id, std::string_view(*bytes).substr(2, 8));
  copy_bytes(key.key, std::string_view(*bytes).substr(10, 32));
  return key;
}

// The argument is the whole two-line key file encoded once more in base64.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_of_file) {
  auto text = decode_base64(base64_of_file);
  if (!text) return fail("invalid minisign public key: " + text.error().message);
  return parse_minisign_public_key_file(*text);
}

Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix))
    return fail("invalid minisign signature: expected four lines with an untrusted and a trusted comment");
  auto sig = decode_base64(lines[1]);
  // 74 bytes hold two bytes of algorithm, an 8-byte key id and a 64-byte signature.
  if (!sig || sig->size() != 74) return fail("invalid minisign signature: the signature line is not a signature");
  MinisignSignature out;
  // "ED" marks a signature over the message's BLAKE2b-512 digest, "Ed" one over the message
  // itself.
  if (sig->compare(0, 2, "ED") == 0) {
    out.prehashed = true;
  } else if (sig->compare(0, 2, "Ed") == 0) {
    out.prehashed = false;
  } else {
    return fail("unsupported minisign signature algorithm");
  }
  copy_bytes(out.key_id, std::string_view(*sig).substr(2, 8));
  copy_bytes(out.signature, std::string_view(*sig).substr(10, 64));
  out.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  auto global = decode_base64(lines[3]);
  if (!global || global->size() != 64)
    return fail("invalid minisign signature: the global signature line is not a signature");
  copy_bytes(out.global_signature, *global);
  return out;
}

Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                       std::span<const std::uint8_t> message) {
  // Ids are compared first, so a signature from another key is named by its id rather than
  // reported as a mismatch.
  if (key.key_id != signature.key_id)
    return fail("the signature was made with another key (key id " + minisign_key_id_text(signature.key_id) +
                ", expected " + minisign_key_id_text(key.key_id) + ")");
  bool valid = false;
  if (signature.prehashed) {
    std::array<std::uint8_t, 64> digest{};
    unsigned int length = 0;
    // Both the call's result and the length are checked, so a short digest is never verified.
    if (EVP_Digest(message.data(), message.size(), digest.data(), &length, EVP_blake2b512(), nullptr) != 1 ||
        length != digest.size())
      return fail("could not compute the BLAKE2b-512 digest of the package");
    valid = ed25519_verify(key.key, signature.signature.data(), digest.data(), digest.size());
  } else {
    valid = ed25519_verify(key.key, signature.signature.data(), message.data(), message.size());
  }
  if (!valid) return fail("the signature does not match the package");
  // The global signature covers the signature bytes followed by the trusted comment, so a comment
  // moved from another signature fails here.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (!ed25519_verify(key.key, signature.global_signature.data(), global.data(), global.size()))
    return fail("the trusted comment of the signature does not verify");
  return ok();
}

}  // namespace velmora

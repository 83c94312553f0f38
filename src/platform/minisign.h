// Minisign signatures: the public-key and signature files of the minisign
// tool, and their verification with Ed25519 (OpenSSL). An update package is
// installed only after verify_minisign() accepts it, so everything here
// treats its input as hostile: every length is checked before use.
//
// Both signature forms the tool writes are accepted: "ED" (the default:
// Ed25519 over the BLAKE2b-512 digest of the file) and "Ed" (legacy: Ed25519
// over the file itself). Either way the trusted comment is covered by a
// second, global signature over the signature bytes and the comment text.
//
// Thread contract: plain values and pure functions, safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "library/result.h"

namespace velmora {

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  // True for the "ED" form (the signed message is the BLAKE2b-512 digest).
  bool prehashed = true;
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  // The text after "trusted comment: ", without the line end.
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// Standard base64 (RFC 4648, "=" padding required); ASCII white space
// between characters is skipped, so a wrapped text reads too. Returns the
// bytes, or an error for any other character, a bad length or padding.
Result<std::string> decode_base64(std::string_view text);

// The key id as the minisign tool prints it: the eight bytes read as a
// little-endian number, in upper-case hex digits without leading zeros.
std::string minisign_key_id_text(const MinisignKeyId& id);

// Reads a public-key file: an "untrusted comment:" line, then the base64 of
// "Ed", the key id and the 32-byte Ed25519 key. Returns an error naming what
// is wrong (a key of another algorithm included).
Result<MinisignPublicKey> parse_minisign_public_key_file(std::string_view text);

// Reads a public key in the form the update settings carry it: the base64
// text of a whole public-key file.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_of_file);

// Reads a signature file: the "untrusted comment:" line, the base64 of the
// algorithm ("ED" or "Ed"), the key id and the 64-byte signature, the
// "trusted comment: " line and the base64 of the 64-byte global signature.
// Lines may end in "\n" or "\r\n"; nothing but empty lines may follow.
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// Checks `message` against `signature` and `key`: the key ids are equal, the
// signature verifies over the message (or its BLAKE2b-512 digest for the
// "ED" form) and the global signature over the signature bytes followed by
// the trusted comment. Returns success only when all three hold, otherwise
// an error that says which failed.
Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                       std::span<const std::uint8_t> message);

}  // namespace velmora

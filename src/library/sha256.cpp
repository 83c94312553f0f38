#include "library/sha256.h"

// SHA256_Init and its kin are marked deprecated in OpenSSL 3 in favour of
// the provider interface, and stay supported.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace velmora {

std::string sha256_hex(std::string_view bytes) {
  // The digest function itself rather than the generic digest interface:
  // that one brings OpenSSL's whole provider machinery into velmora-mcp,
  // most of its size and of the relocations its every start pays for.
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_CTX ctx;
  if (SHA256_Init(&ctx) != 1 || SHA256_Update(&ctx, bytes.data(), bytes.size()) != 1 ||
      SHA256_Final(digest, &ctx) != 1) {
    // Only a broken OpenSSL installation gets here; an empty text can never
    // match a stored hash.
    return std::string();
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(64, '0');
  for (unsigned i = 0; i < 32; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace velmora

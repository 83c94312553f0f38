// SHA-256 as the library writes it: a capture's identity, a legacy PIN's
// record.
//
// Thread contract: pure; safe for concurrent use from any number of threads.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace velmora

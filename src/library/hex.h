// Hexadecimal digits as the library's formats, the JSON wire and the pages'
// percent-encoded addresses read them.
//
// Thread contract: pure functions, safe for concurrent use.
#pragma once

namespace velmora {

// Which letters count as digits: the records the library writes itself carry
// lower case only, so upper case there is a sign of a foreign or damaged
// record; JSON's \u escapes and percent-encoding take either.
enum class HexLetters { kLowerOnly, kEitherCase };

// The value (0-15) of the hexadecimal digit `c`, or -1 when it is none.
constexpr int hex_value(char c, HexLetters letters) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (letters == HexLetters::kEitherCase && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace velmora

#include "library/text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Only A-Z change: the names it lowers are the program's own, and a locale's
// rules (a Turkish dotless i, Latin-1 bytes read as letters) must not touch
// them or the bytes of the UTF-8 around them.
TEST(AsciiLower, ChangesOnlyAsciiCapitals) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"PNG", "png"},
      {"CmdOrCtrl+Shift+F", "cmdorctrl+shift+f"},
      {"@[`{", "@[`{"},                      // the neighbours of A-Z and a-z
      {"\xC3\x84rger", "\xC3\x84rger"},      // Ä stays, its bytes untouched
      {"\xC4\xB0I", "\xC4\xB0i"},            // İ stays, I is lowered
      {"\xEF\xBC\xB0NG", "\xEF\xBC\xB0ng"},  // full-width Ｐ stays
      {"\xC0\xDE\xFF", "\xC0\xDE\xFF"},      // Latin-1 capitals, not UTF-8: kept
  };
  for (const auto& c : cases) EXPECT_EQ(ascii_lower(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace velmora

// Text helpers shared by every layer: Unicode normalisation, Unicode white
// space, UTF-8 walking and the clock. All functions are pure apart from
// now_secs and are safe for concurrent use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Unicode Normalization Form KC of UTF-8 text. Invalid UTF-8 sequences are
// replaced by U+FFFD first. Nothing else changes (no trimming, no case change).
std::string normalize_text(std::string_view text);

// Current Unix seconds from the wall clock, truncated; 0 for a clock before 1970.
int64_t now_secs();

// Replaces invalid UTF-8 sequences by U+FFFD; valid text is returned unchanged.
std::string sanitize_utf8(std::string_view text);

// Decodes UTF-8 into Unicode scalar values (invalid sequences become U+FFFD).
std::u32string utf8_to_u32(std::string_view text);
std::string u32_to_utf8(std::u32string_view text);

// The Unicode White_Space property (includes U+3000 IDEOGRAPHIC SPACE).
bool is_unicode_whitespace(char32_t c);

// Removes Unicode white space from both ends.
std::string trim_unicode(std::string_view text);

// True when the text holds at least one character that is not Unicode white space.
bool has_non_whitespace(std::string_view text);

// Number of Unicode scalar values in UTF-8 text.
size_t count_scalars(std::string_view text);

// Full Unicode lower-case mapping (locale independent), e.g. "İ" -> "i̇".
std::string to_lower_full(std::string_view text);

// The text with the ASCII letters A-Z lower-cased and every other byte kept,
// whatever the locale: for names the program itself defines (extensions,
// key names, host labels), where a locale's case rules must not apply.
std::string ascii_lower(std::string_view text);

// Parses an optional '+' or '-' followed by one or more ASCII digits and
// nothing else into a signed 64-bit value; false when the text does not parse
// or the value does not fit.
bool parse_i64_strict(std::string_view text, int64_t& out);

}  // namespace velmora

/*
 * Provides UTF-8 helpers built on ICU's UTF-8 macros and services, plus a wall-clock reader and a
 * strict integer parser. Each ill-formed byte sequence is decoded as one U+FFFD. sanitize_utf8
 * rebuilds the text only when such a sequence is found. normalize_text and to_lower_full sanitize
 * first, so ICU always receives valid UTF-8.
 */
#include "library/text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <chrono>
#include <limits>

namespace velmora {

std::u32string utf8_to_u32(std::string_view text) {
  std::u32string out;
  // Never more scalars than bytes, so one allocation is enough.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t i = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

std::string u32_to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    uint8_t buf[4];
    int32_t len = 0;
    [[maybe_unused]] UBool err = false;
    // Surrogates and values above U+10FFFF are replaced before encoding, so U8_APPEND always
    // receives a valid code point that fits the four-byte buffer.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    U8_APPEND(buf, len, 4, static_cast<UChar32>(c), err);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
  }
  return out;
}

std::string sanitize_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t i = 0;
  const auto n = static_cast<int32_t>(text.size());
  bool valid = true;
  while (i < n) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) {
      valid = false;
      break;
    }
  }
  // Valid input is copied as is; only text with an ill-formed sequence pays for the round trip
  // through scalars.
  if (valid) return std::string(text);
  return u32_to_utf8(utf8_to_u32(text));
}

std::string normalize_text(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  // When ICU cannot supply the NFKC data, the text is returned sanitized but not normalised; the
  // same holds when normalisation itself fails.
  if (U_FAILURE(status)) return sanitize_utf8(text);
  const std::string clean = sanitize_utf8(text);
  icu::UnicodeString src = icu::UnicodeString::fromUTF8(clean);
  icu::UnicodeString dst = nfkc->normalize(src, status);
  if (U_FAILURE(status)) return clean;
  std::string out;
  dst.toUTF8String(out);
  return out;
}

int64_t now_secs() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  const int64_t secs = duration_cast<seconds>(since).count();
  // A clock set before 1970 reads as 0, never as a negative time.
  return secs < 0 ? 0 : secs;
}

bool is_unicode_whitespace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

std::string trim_unicode(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < n) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, n, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = n;
  // The backward scan stops at begin, so text that is all white space gives an empty result
  // without being walked twice.
  while (end > begin) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(s, 0, prev, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = prev;
  }
  return std::string(text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

// Ill-formed bytes count as non-white space, since the trim keeps them.
bool has_non_whitespace(std::string_view text) { return !trim_unicode(text).empty(); }

size_t count_scalars(std::string_view text) { return utf8_to_u32(text).size(); }

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string to_lower_full(std::string_view text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(sanitize_utf8(text));
  // The root locale keeps language-specific rules, such as Turkish dotless i, out of the mapping.
  s.toLower(icu::Locale::getRoot());
  std::string out;
  s.toUTF8String(out);
  return out;
}

bool parse_i64_strict(std::string_view text, int64_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return false;
  // Accumulate as a negative number so that INT64_MIN parses too.
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch < '0' || ch > '9') return false;
    const int digit = ch - '0';
    // Overflow check before the multiply: for "-9223372036854775808", at the last digit 8 the
    // value is -922337203685477580, which equals (INT64_MIN + 8) / 10, so the step goes through to
    // exactly INT64_MIN.
    if (value < (std::numeric_limits<int64_t>::min() + digit) / 10) return false;
    value = value * 10 - digit;
  }
  if (!negative) {
    // INT64_MIN has no positive counterpart, so "9223372036854775808" without a minus fails here;
    // out is left untouched on every failure.
    if (value == std::numeric_limits<int64_t>::min()) return false;
    value = -value;
  }
  out = value;
  return true;
}

}  // namespace velmora

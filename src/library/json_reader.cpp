/*
 * The out-of-line parts of JsonReader. read() first checks the whole text with valid_utf8_prefix.
 * string() then decodes escapes through escape, unicode_escape and hex4, with append_utf8 writing
 * the result. number() hands a fraction or exponent to fraction_and_exponent and the finished text
 * to read_double. skip_value serves callers that walk a text by hand. Every fault leaves fault_
 * and fault_index_ set, and fault_message turns that index into a line and a column.
 */
#include "library/json_reader.h"

#include <locale.h>

#include <cstdlib>

#include "library/hex.h"

namespace velmora {

namespace {

// Picks the length by range, e.g. U+00E9 becomes 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) =
// 0xA9. unicode_escape never passes a surrogate: it refuses a lone trailing surrogate and turns a
// leading one into a pair.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string_view json_fault_text(JsonFault fault) {
  switch (fault) {
    case JsonFault::kNone:
      return "";
    case JsonFault::kEofList:
      return "EOF while parsing a list";
    case JsonFault::kEofObject:
      return "EOF while parsing an object";
    case JsonFault::kEofString:
      return "EOF while parsing a string";
    case JsonFault::kEofValue:
      return "EOF while parsing a value";
    case JsonFault::kExpectedColon:
      return "expected `:`";
    case JsonFault::kExpectedListCommaOrEnd:
      return "expected `,` or `]`";
    case JsonFault::kExpectedObjectCommaOrEnd:
      return "expected `,` or `}`";
    case JsonFault::kExpectedIdent:
      return "expected ident";
    case JsonFault::kExpectedValue:
      return "expected value";
    case JsonFault::kKeyMustBeString:
      return "key must be a string";
    case JsonFault::kInvalidEscape:
      return "invalid escape";
    case JsonFault::kInvalidNumber:
      return "invalid number";
    case JsonFault::kNumberOutOfRange:
      return "number out of range";
    case JsonFault::kControlCharacter:
      return "control character (\\u0000-\\u001F) found while parsing a string";
    case JsonFault::kLoneSurrogate:
      return "lone leading surrogate in hex escape";
    case JsonFault::kTrailingComma:
      return "trailing comma";
    case JsonFault::kTrailingCharacters:
      return "trailing characters";
    case JsonFault::kUnexpectedEndOfHexEscape:
      return "unexpected end of hex escape";
    case JsonFault::kTooDeep:
      return "recursion limit exceeded";
    case JsonFault::kInvalidUtf8:
      return "invalid UTF-8";
    case JsonFault::kStopped:
      return "";
  }
  // Reached only for a value outside the enumerators, since each enumerator returns inside the
  // switch.
  return "";
}

// Returns the index of the lead byte of the first bad sequence. read() stores it as fault_index_,
// so the message names that byte, e.g. "a\xC0\x80" gives 1 because 0xC0 can only start an overlong
// form.
size_t valid_utf8_prefix(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    // E0 9F BF would encode U+07FF, which fits two bytes; ED A0 starts U+D800; F4 90 starts
    // U+110000. Narrowing the second byte's range refuses each of these.
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;  // overlong
      if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      return i;
    }
    // A sequence cut off by the end of the text is invalid at its lead byte.
    if (i + len > n) return i;
    if (p[i + 1] < lo || p[i + 1] > hi) return i;
    for (size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
    i += len;
  }
  return n;
}

std::string JsonReader::fault_message() const {
  size_t line_start = 0;
  size_t line = 1;
  for (size_t k = 0; k < fault_index_; ++k) {
    if (s_[k] == '\n') {
      ++line;
      line_start = k + 1;
    }
  }
  return std::string(json_fault_text(fault_)) + " at line " + std::to_string(line) + " column " +
         std::to_string(fault_index_ - line_start);
}

// Only brackets are counted, and both kinds alike, so the text is found by its shape. Every return
// of nullopt except the kTooDeep one leaves fault() as it was.
std::optional<std::string_view> JsonReader::skip_value(int enclosing) {
  // Skips a string from its opening quote; false when it does not end.
  auto skip_string = [this] {
    ++i_;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '\\') {
        if (i_ >= s_.size()) return false;
        ++i_;
      } else if (c == '"') {
        return true;
      }
    }
    return false;
  };
  skip_space();
  const size_t start = i_;
  if (at_end()) return std::nullopt;
  const char c = s_[i_];
  if (c == '"') {
    if (!skip_string()) return std::nullopt;
  } else if (c == '{' || c == '[') {
    int depth = 0;
    while (i_ < s_.size()) {
      const char d = s_[i_];
      if (d == '"') {
        if (!skip_string()) return std::nullopt;
        continue;
      }
      if (d == '{' || d == '[') {
        // With enclosing 126, the outer '{' brings the count to 127 and is accepted; one more
        // level inside reaches 128 and is refused.
        if (enclosing + ++depth > kMaxJsonDepth) {
          ahead(JsonFault::kTooDeep);
          return std::nullopt;
        }
      }
      if (d == '}' || d == ']') {
        if (--depth == 0) {
          ++i_;
          break;
        }
      }
      ++i_;
    }
    // The text ended before the outermost bracket closed.
    if (depth != 0) return std::nullopt;
  } else {
    while (i_ < s_.size() && !is_space(s_[i_]) && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']') ++i_;
    // An empty scalar, e.g. the value starts with ',' or '}', has no text.
    if (i_ == start) return std::nullopt;
  }
  return s_.substr(start, i_ - start);
}

// Called just after the backslash; the escape letter is taken before the switch, so a bad letter
// is named after it.
bool JsonReader::escape(std::string& out) {
  if (at_end()) return here(JsonFault::kEofString);
  switch (s_[i_++]) {
    case '"':
      out.push_back('"');
      return true;
    case '\\':
      out.push_back('\\');
      return true;
    case '/':
      out.push_back('/');
      return true;
    case 'b':
      out.push_back('\b');
      return true;
    case 'f':
      out.push_back('\f');
      return true;
    case 'n':
      out.push_back('\n');
      return true;
    case 'r':
      out.push_back('\r');
      return true;
    case 't':
      out.push_back('\t');
      return true;
    case 'u':
      return unicode_escape(out);
    default:
      return here(JsonFault::kInvalidEscape);
  }
}

// When fewer than four bytes remain, the reader moves to the end, so the fault names the end of
// the text.
bool JsonReader::hex4(uint32_t& n) {
  if (s_.size() < i_ + 4) {
    i_ = s_.size();
    return here(JsonFault::kEofString);
  }
  n = 0;
  for (int k = 0; k < 4; ++k) {
    const int v = hex_value(s_[i_++], HexLetters::kEitherCase);
    if (v < 0) return here(JsonFault::kInvalidEscape);
    n = (n << 4) | static_cast<uint32_t>(v);
  }
  return true;
}

bool JsonReader::unicode_escape(std::string& out) {
  uint32_t n = 0;
  if (!hex4(n)) return false;
  if (n >= 0xDC00 && n <= 0xDFFF) return here(JsonFault::kLoneSurrogate);
  if (n < 0xD800 || n > 0xDBFF) {
    append_utf8(out, n);
    return true;
  }
  // A leading surrogate must be followed by an escaped trailing one.
  if (at_end()) return here(JsonFault::kEofString);
  if (s_[i_] != '\\') {
    ++i_;
    return here(JsonFault::kUnexpectedEndOfHexEscape);
  }
  ++i_;
  if (at_end()) return here(JsonFault::kEofString);
  if (s_[i_] != 'u') {
    ++i_;
    return here(JsonFault::kUnexpectedEndOfHexEscape);
  }
  ++i_;
  uint32_t n2 = 0;
  if (!hex4(n2)) return false;
  if (n2 < 0xDC00 || n2 > 0xDFFF) return here(JsonFault::kLoneSurrogate);
  append_utf8(out, (((n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000);
  return true;
}

double JsonReader::read_double(std::string_view text) {
  // strtod follows the program's locale, which GTK sets from the user's (a
  // decimal comma in many of them); JSON's decimal point is always '.'.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  // The copy gives strtod_l the NUL-terminated text that a string_view does not guarantee. The C
  // locale is made once, on the first call.
  return strtod_l(std::string(text).c_str(), nullptr, c_locale);
}

// `nonzero` lets zero take any exponent: "0e9999999999" reads as 0, while "1e9999999999" is out of
// range.
bool JsonReader::fraction_and_exponent(bool nonzero) {
  if (!at_end() && s_[i_] == '.') {
    ++i_;
    size_t digits = 0;
    while (!at_end() && is_digit(s_[i_])) {
      if (s_[i_] != '0') nonzero = true;
      ++i_;
      ++digits;
    }
    // "1." at the end of the text is EOF while parsing a value; "1.x" is an invalid number.
    if (digits == 0) return at_end() ? ahead(JsonFault::kEofValue) : ahead(JsonFault::kInvalidNumber);
  }
  if (!at_end() && (s_[i_] == 'e' || s_[i_] == 'E')) {
    ++i_;
    bool positive_exp = true;
    if (!at_end() && (s_[i_] == '+' || s_[i_] == '-')) positive_exp = s_[i_++] == '+';
    if (at_end()) return here(JsonFault::kEofValue);
    const char d = s_[i_++];
    if (!is_digit(d)) return here(JsonFault::kInvalidNumber);
    int64_t exp = d - '0';
    bool exp_overflow = false;
    while (!at_end() && is_digit(s_[i_])) {
      exp = exp * 10 + (s_[i_++] - '0');
      // Once the exponent passes 32 bits it is held at INT32_MAX, so int64 accumulation cannot
      // overflow. A zero or a negative exponent then goes on to read_double, which yields 0 rather
      // than infinity.
      if (!exp_overflow && exp > INT32_MAX) {
        // An exponent beyond 32 bits makes any nonzero number infinite.
        if (nonzero && positive_exp) return here(JsonFault::kNumberOutOfRange);
        exp_overflow = true;
      }
      if (exp_overflow) exp = INT32_MAX;
    }
  }
  return true;
}

}  // namespace velmora

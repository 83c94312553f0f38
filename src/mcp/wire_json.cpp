#include "mcp/wire_json.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "library/hex.h"
#include "library/text.h"

namespace velmora::mcp {

namespace {

constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kEofValue = "EOF while parsing a value";
constexpr const char* kExpectedColon = "expected `:`";
constexpr const char* kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr const char* kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr const char* kExpectedIdent = "expected ident";
constexpr const char* kExpectedValue = "expected value";
constexpr const char* kKeyMustBeString = "key must be a string";
constexpr const char* kInvalidEscape = "invalid escape";
constexpr const char* kInvalidNumber = "invalid number";
constexpr const char* kNumberOutOfRange = "number out of range";
constexpr const char* kControlCharacter = "control character (\\u0000-\\u001F) found while parsing a string";
constexpr const char* kLoneSurrogate = "lone leading surrogate in hex escape";
constexpr const char* kTrailingComma = "trailing comma";
constexpr const char* kTrailingCharacters = "trailing characters";
constexpr const char* kUnexpectedEndOfHexEscape = "unexpected end of hex escape";
constexpr const char* kRecursionLimit = "recursion limit exceeded";

bool is_digit(char c) { return c >= '0' && c <= '9'; }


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

// A recursive-descent reader. Each fault is reported at one of two places:
// where the reader stands (after the byte it has just taken: "here"), or at
// the byte it is looking at without having taken it ("ahead"). Clients that
// log the column rely on the same byte being named for the same fault.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  Result<WireJson> parse() {
    WireJson value;
    if (!value_(value)) return fail_result();
    skip_ws();
    if (i_ < s_.size()) {
      ahead(kTrailingCharacters);
      return fail_result();
    }
    return value;
  }

 private:
  bool at_end() const { return i_ >= s_.size(); }

  void skip_ws() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++i_;
    }
  }

  bool here(const char* fault) {
    fault_ = fault;
    fault_index_ = i_;
    return false;
  }
  bool ahead(const char* fault) {
    fault_ = fault;
    fault_index_ = std::min(s_.size(), i_ + 1);
    return false;
  }

  std::unexpected<Error> fail_result() const {
    size_t line_start = 0;
    size_t line = 1;
    for (size_t k = 0; k < fault_index_; ++k) {
      if (s_[k] == '\n') {
        ++line;
        line_start = k + 1;
      }
    }
    return fail(std::string(fault_) + " at line " + std::to_string(line) + " column " +
                std::to_string(fault_index_ - line_start));
  }

  bool value_(WireJson& out) {
    skip_ws();
    if (at_end()) return ahead(kEofValue);
    switch (s_[i_]) {
      case 'n':
        ++i_;
        if (!ident("ull")) return false;
        out = nullptr;
        return true;
      case 't':
        ++i_;
        if (!ident("rue")) return false;
        out = true;
        return true;
      case 'f':
        ++i_;
        if (!ident("alse")) return false;
        out = false;
        return true;
      case '-':
        ++i_;
        return number(false, out);
      case '"': {
        ++i_;
        std::string text;
        if (!string(text)) return false;
        out = std::move(text);
        return true;
      }
      case '[':
        if (--remaining_depth_ == 0) return ahead(kRecursionLimit);
        ++i_;
        if (!array(out)) return false;
        ++remaining_depth_;
        return true;
      case '{':
        if (--remaining_depth_ == 0) return ahead(kRecursionLimit);
        ++i_;
        if (!object(out)) return false;
        ++remaining_depth_;
        return true;
      default:
        if (is_digit(s_[i_])) return number(true, out);
        return ahead(kExpectedValue);
    }
  }

  bool ident(const char* rest) {
    for (const char* p = rest; *p; ++p) {
      if (at_end()) return here(kEofValue);
      if (s_[i_++] != *p) return here(kExpectedIdent);
    }
    return true;
  }

  bool array(WireJson& out) {
    out = WireJson::array();
    bool first = true;
    for (;;) {
      skip_ws();
      if (at_end()) return ahead(kEofList);
      char c = s_[i_];
      if (c == ']') break;
      if (c == ',' && !first) {
        ++i_;
        skip_ws();
        if (at_end()) return ahead(kEofValue);
        c = s_[i_];
      } else if (first) {
        first = false;
      } else {
        return ahead(kExpectedListCommaOrEnd);
      }
      if (c == ']') return ahead(kTrailingComma);
      WireJson element;
      if (!value_(element)) return false;
      out.push_back(std::move(element));
    }
    ++i_;  // the ']'
    return true;
  }

  bool object(WireJson& out) {
    out = WireJson::object();
    bool first = true;
    for (;;) {
      skip_ws();
      if (at_end()) return ahead(kEofObject);
      char c = s_[i_];
      if (c == '}') break;
      if (c == ',' && !first) {
        ++i_;
        skip_ws();
        if (at_end()) return ahead(kEofValue);
        c = s_[i_];
      } else if (first) {
        first = false;
      } else {
        return ahead(kExpectedObjectCommaOrEnd);
      }
      if (c == '}') return ahead(kTrailingComma);
      if (c != '"') return ahead(kKeyMustBeString);
      ++i_;
      std::string key;
      if (!string(key)) return false;
      skip_ws();
      if (at_end()) return ahead(kEofObject);
      if (s_[i_] != ':') return ahead(kExpectedColon);
      ++i_;
      WireJson member;
      if (!value_(member)) return false;
      // A key named twice keeps its last value.
      out[std::move(key)] = std::move(member);
    }
    ++i_;  // the '}'
    return true;
  }

  // After the opening quote; leaves the reader after the closing one.
  bool string(std::string& out) {
    for (;;) {
      const size_t start = i_;
      while (i_ < s_.size()) {
        const unsigned char c = static_cast<unsigned char>(s_[i_]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++i_;
      }
      out.append(s_.substr(start, i_ - start));
      if (at_end()) return here(kEofString);
      const unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c != '\\') {
        ++i_;
        return here(kControlCharacter);
      }
      ++i_;
      if (!escape(out)) return false;
    }
  }

  bool escape(std::string& out) {
    if (at_end()) return here(kEofString);
    switch (s_[i_++]) {
      case '"': out.push_back('"'); return true;
      case '\\': out.push_back('\\'); return true;
      case '/': out.push_back('/'); return true;
      case 'b': out.push_back('\b'); return true;
      case 'f': out.push_back('\f'); return true;
      case 'n': out.push_back('\n'); return true;
      case 'r': out.push_back('\r'); return true;
      case 't': out.push_back('\t'); return true;
      case 'u': return unicode_escape(out);
      default: return here(kInvalidEscape);
    }
  }

  bool hex4(uint32_t& n) {
    if (s_.size() < i_ + 4) {
      i_ = s_.size();
      return here(kEofString);
    }
    n = 0;
    for (int k = 0; k < 4; ++k) {
      const int v = hex_value(s_[i_++], HexLetters::kEitherCase);
      if (v < 0) return here(kInvalidEscape);
      n = (n << 4) | static_cast<uint32_t>(v);
    }
    return true;
  }

  bool unicode_escape(std::string& out) {
    uint32_t n = 0;
    if (!hex4(n)) return false;
    if (n >= 0xDC00 && n <= 0xDFFF) return here(kLoneSurrogate);
    if (n < 0xD800 || n > 0xDBFF) {
      append_utf8(out, n);
      return true;
    }
    // A leading surrogate must be followed by an escaped trailing one.
    if (at_end()) return here(kEofString);
    if (s_[i_] != '\\') {
      ++i_;
      return here(kUnexpectedEndOfHexEscape);
    }
    ++i_;
    if (at_end()) return here(kEofString);
    if (s_[i_] != 'u') {
      ++i_;
      return here(kUnexpectedEndOfHexEscape);
    }
    ++i_;
    uint32_t n2 = 0;
    if (!hex4(n2)) return false;
    if (n2 < 0xDC00 || n2 > 0xDFFF) return here(kLoneSurrogate);
    append_utf8(out, (((n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000);
    return true;
  }

  // Called with the reader on the first digit (positive) or just after the
  // minus sign. Integers are accumulated exactly; a float's value is read by
  // strtod from the whole number's text, which rounds correctly.
  bool number(bool positive, WireJson& out) {
    const size_t start = positive ? i_ : i_ - 1;
    if (at_end()) return here(kEofValue);
    const char first = s_[i_++];
    uint64_t significand = 0;
    bool integral_fits = true;
    bool nonzero = false;
    if (first == '0') {
      if (!at_end() && is_digit(s_[i_])) return ahead(kInvalidNumber);
    } else if (first >= '1' && first <= '9') {
      significand = static_cast<uint64_t>(first - '0');
      nonzero = true;
      while (!at_end() && is_digit(s_[i_])) {
        const uint64_t digit = static_cast<uint64_t>(s_[i_] - '0');
        if (integral_fits && significand > (UINT64_MAX - digit) / 10) integral_fits = false;
        if (integral_fits) significand = significand * 10 + digit;
        ++i_;
      }
    } else {
      return here(kInvalidNumber);
    }

    bool is_float = !integral_fits;
    if (!at_end() && s_[i_] == '.') {
      is_float = true;
      ++i_;
      size_t digits = 0;
      while (!at_end() && is_digit(s_[i_])) {
        if (s_[i_] != '0') nonzero = true;
        ++i_;
        ++digits;
      }
      if (digits == 0) return at_end() ? ahead(kEofValue) : ahead(kInvalidNumber);
    }
    if (!at_end() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      is_float = true;
      ++i_;
      bool positive_exp = true;
      if (!at_end() && (s_[i_] == '+' || s_[i_] == '-')) positive_exp = s_[i_++] == '+';
      if (at_end()) return here(kEofValue);
      const char d = s_[i_++];
      if (!is_digit(d)) return here(kInvalidNumber);
      int64_t exp = d - '0';
      bool exp_overflow = false;
      while (!at_end() && is_digit(s_[i_])) {
        exp = exp * 10 + (s_[i_++] - '0');
        if (!exp_overflow && exp > INT32_MAX) {
          // An exponent beyond 32 bits makes any nonzero number infinite.
          if (nonzero && positive_exp) return here(kNumberOutOfRange);
          exp_overflow = true;
        }
        if (exp_overflow) exp = INT32_MAX;
      }
    }

    if (!is_float) {
      if (positive) {
        out = significand;
      } else if (significand == 0) {
        out = -0.0;  // "-0" has no integer form with its sign
      } else if (significand <= static_cast<uint64_t>(INT64_MAX) + 1) {
        out = static_cast<int64_t>(0 - significand);
      } else {
        out = -static_cast<double>(significand);
      }
      return true;
    }
    const std::string text(s_.substr(start, i_ - start));
    const double v = std::strtod(text.c_str(), nullptr);
    if (std::isinf(v)) return here(kNumberOutOfRange);
    out = v;
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
  int remaining_depth_ = kMaxNesting + 1;
  const char* fault_ = nullptr;
  size_t fault_index_ = 0;
};

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void write_string(std::string_view raw, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Answers are mostly valid text without anything to escape: such text is
  // checked once and copied in runs, not rebuilt character by character.
  std::string repaired;
  std::string_view text = raw;
  if (!is_valid_utf8(raw)) {
    repaired = sanitize_utf8(raw);
    text = repaired;
  }
  out.push_back('"');
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!needs_escape(c)) continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
  }
  out.append(text, run, text.size() - run);
  out.push_back('"');
}

void write_value(const WireJson& v, std::string& out) {
  switch (v.type()) {
    case WireJson::value_t::null:
    case WireJson::value_t::discarded:
    case WireJson::value_t::binary:
      out += "null";
      return;
    case WireJson::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      return;
    case WireJson::value_t::number_integer:
      out += std::to_string(v.get<int64_t>());
      return;
    case WireJson::value_t::number_unsigned:
      out += std::to_string(v.get<uint64_t>());
      return;
    case WireJson::value_t::number_float: {
      const double d = v.get<double>();
      out += std::isfinite(d) ? format_wire_double(d) : "null";
      return;
    }
    case WireJson::value_t::string:
      write_string(v.get_ref<const std::string&>(), out);
      return;
    case WireJson::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& element : v) {
        if (!first) out.push_back(',');
        first = false;
        write_value(element, out);
      }
      out.push_back(']');
      return;
    }
    case WireJson::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        write_string(it.key(), out);
        out.push_back(':');
        write_value(it.value(), out);
      }
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

Result<WireJson> parse_wire_json(std::string_view text) { return Reader(text).parse(); }

bool is_valid_utf8(std::string_view text) {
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
      return false;
    }
    if (i + len > n) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    i += len;
  }
  return true;
}

std::string write_wire_json(const WireJson& value) {
  std::string out;
  write_value(value, out);
  return out;
}

std::string format_wire_double(double value) {
  // to_chars gives the shortest digits that read back as the value; only the
  // layout around them is chosen here.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
  std::string out;
  size_t p = 0;
  if (sci[p] == '-') {
    out.push_back('-');
    ++p;
  }
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t k = p; k < e; ++k)
    if (sci[k] != '.') digits.push_back(sci[k]);
  const int exp10 = std::atoi(std::string(sci.substr(e + 1)).c_str());
  if (digits == "0") return out + "0.0";

  const int length = static_cast<int>(digits.size());
  const int point = exp10 + 1;  // digits before the decimal point
  const int k = point - length;
  if (k >= 0 && point <= 16) {
    out += digits;
    out.append(static_cast<size_t>(k), '0');
    out += ".0";
  } else if (point > 0 && point <= 16) {
    out += digits.substr(0, static_cast<size_t>(point));
    out.push_back('.');
    out += digits.substr(static_cast<size_t>(point));
  } else if (point > -5 && point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out += std::to_string(point - 1);
  }
  return out;
}

}  // namespace velmora::mcp

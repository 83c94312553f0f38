// The one reader of JSON text that comes from outside: MCP lines, page
// requests and their arguments, sidecars, settings files, backup manifests,
// search filters, update manifests. It walks the text once and hands each
// value to a handler (the caller builds what it needs: a DOM, a record, a
// byte vector), keeps integers exact (unsigned or signed 64-bit), stops at
// the first array or object beyond kMaxJsonDepth before going deeper, and
// names every fault with the byte where it was found. What a caller answers
// for a fault (the MCP wire text, a record's error) is the caller's choice;
// the fault texts and the "{fault} at line {line} column {column}" form are
// the reader's.
//
// Handler (every member returns false to stop the reader, which then ends
// with JsonFault::kStopped; the handler keeps its own reason):
//   bool null(); bool boolean(bool);
//   bool unsigned_integer(uint64_t);  // a number without fraction or exponent, >= 0
//   bool signed_integer(int64_t);     // the same, negative
//   bool floating(double, std::string_view text);  // any other number, and "-0"
//   bool string(std::string&);        // decoded; the handler may move from it
//   bool start_object(); bool key(std::string&); bool end_object();
//   bool start_array(); bool end_array();
// The reader recurses once per open array or object, so at most
// kMaxJsonDepth frames deep.
//
// Thread contract: a reader is used by one thread; distinct readers share
// nothing.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The most arrays and objects open at once that any reader of outside data
// accepts (sidecars, settings files, backup manifests, page requests, MCP
// lines); the top-level value counts as one. Copying, comparing and writing
// a value recurse one stack frame per level, so a sidecar nested 200,000
// deep would end the program there. Every document the program writes or
// its pages send is at most four levels deep; 127 is the bound the MCP
// protocol reader has always had, so one number holds everywhere.
inline constexpr int kMaxJsonDepth = 127;

enum class JsonFault : uint8_t {
  kNone,
  kEofList,                   // "EOF while parsing a list"
  kEofObject,                 // "EOF while parsing an object"
  kEofString,                 // "EOF while parsing a string"
  kEofValue,                  // "EOF while parsing a value"
  kExpectedColon,             // "expected `:`"
  kExpectedListCommaOrEnd,    // "expected `,` or `]`"
  kExpectedObjectCommaOrEnd,  // "expected `,` or `}`"
  kExpectedIdent,             // "expected ident"
  kExpectedValue,             // "expected value"
  kKeyMustBeString,           // "key must be a string"
  kInvalidEscape,             // "invalid escape"
  kInvalidNumber,             // "invalid number"
  kNumberOutOfRange,          // "number out of range"
  kControlCharacter,          // "control character (\u0000-\u001F) found while parsing a string"
  kLoneSurrogate,             // "lone leading surrogate in hex escape"
  kTrailingComma,             // "trailing comma"
  kTrailingCharacters,        // "trailing characters"
  kUnexpectedEndOfHexEscape,  // "unexpected end of hex escape"
  kTooDeep,                   // "recursion limit exceeded": beyond kMaxJsonDepth
  kInvalidUtf8,               // "invalid UTF-8" (only with JsonReadOptions::check_utf8)
  kStopped,                   // the handler stopped the reader; it has the reason
};

// The fault's text, as in the comments above ("" for kNone and kStopped).
std::string_view json_fault_text(JsonFault fault);

// The length of the longest prefix of `text` that is well-formed UTF-8: no
// stray continuation byte, no overlong form, no surrogate code point,
// nothing above U+10FFFF. The whole text is valid when it is text.size().
size_t valid_utf8_prefix(std::string_view text);

struct JsonReadOptions {
  // A UTF-8 byte-order mark before the value is skipped (files written by
  // other programs may carry one).
  bool skip_bom = false;
  // The text is checked to be valid UTF-8 before it is read; otherwise the
  // caller REQUIRES that it is (strings are passed on as they are).
  bool check_utf8 = false;
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text, JsonReadOptions options = {}) : s_(text), options_(options) {}

  // Reads the whole text as exactly one value with optional white space
  // (space, tab, CR, LF) around it. False on a fault (see fault()).
  template <class Handler>
  bool read(Handler& handler) {
    if (options_.check_utf8) {
      const size_t valid = valid_utf8_prefix(s_);
      if (valid != s_.size()) {
        fault_ = JsonFault::kInvalidUtf8;
        fault_index_ = valid;
        return false;
      }
    }
    if (options_.skip_bom && s_.starts_with("\xEF\xBB\xBF")) i_ = 3;
    if (!value(handler)) return false;
    skip_space();
    if (i_ < s_.size()) return ahead(JsonFault::kTrailingCharacters);
    return true;
  }

  // --- Walking a text by hand (the page bridge reads its request object
  // member by member and hands the members' values on as text) ---

  void skip_space() {
    while (i_ < s_.size() && is_space(s_[i_])) ++i_;
  }
  bool at_end() const { return i_ >= s_.size(); }
  char peek() const { return at_end() ? '\0' : s_[i_]; }
  // Skips white space, then takes `c` if it is there.
  bool consume(char c) {
    skip_space();
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  // The text of the value that starts here (after white space), found by
  // its structure alone: strings with their escapes, and brackets. Whether
  // the value is well-formed is left to whoever reads that text. `enclosing`
  // arrays and objects are open around it; a value that would put more than
  // kMaxJsonDepth open at once is refused (fault() is then kTooDeep).
  std::optional<std::string_view> skip_value(int enclosing);

  // The fault that ended reading, and the text
  // "{fault} at line {line} column {column}" (line counted from 1 by LF,
  // column in bytes from the line's start) of the byte it names.
  JsonFault fault() const { return fault_; }
  std::string fault_message() const;

 private:
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // A fault where the reader stands (after the byte it has just taken), or
  // at the byte it looks at without having taken it. Clients that log the
  // column rely on the same byte being named for the same fault.
  bool here(JsonFault fault) {
    fault_ = fault;
    fault_index_ = i_;
    return false;
  }
  bool ahead(JsonFault fault) {
    fault_ = fault;
    fault_index_ = std::min(s_.size(), i_ + 1);
    return false;
  }
  bool stopped() { return here(JsonFault::kStopped); }

  template <class Handler>
  bool value(Handler& h) {
    skip_space();
    if (at_end()) return ahead(JsonFault::kEofValue);
    switch (s_[i_]) {
      case 'n':
        ++i_;
        if (!ident("ull")) return false;
        return h.null() || stopped();
      case 't':
        ++i_;
        if (!ident("rue")) return false;
        return h.boolean(true) || stopped();
      case 'f':
        ++i_;
        if (!ident("alse")) return false;
        return h.boolean(false) || stopped();
      case '-':
        ++i_;
        return number(false, h);
      case '"': {
        ++i_;
        std::string text;
        if (!string(text)) return false;
        return h.string(text) || stopped();
      }
      case '[':
        if (depth_ >= kMaxJsonDepth) return ahead(JsonFault::kTooDeep);
        ++i_;
        ++depth_;
        if (!array(h)) return false;
        --depth_;
        return true;
      case '{':
        if (depth_ >= kMaxJsonDepth) return ahead(JsonFault::kTooDeep);
        ++i_;
        ++depth_;
        if (!object(h)) return false;
        --depth_;
        return true;
      default:
        if (is_digit(s_[i_])) return number(true, h);
        return ahead(JsonFault::kExpectedValue);
    }
  }

  bool ident(const char* rest) {
    for (const char* p = rest; *p; ++p) {
      if (at_end()) return here(JsonFault::kEofValue);
      if (s_[i_++] != *p) return here(JsonFault::kExpectedIdent);
    }
    return true;
  }

  template <class Handler>
  bool array(Handler& h) {
    if (!h.start_array()) return stopped();
    bool first = true;
    for (;;) {
      skip_space();
      if (at_end()) return ahead(JsonFault::kEofList);
      char c = s_[i_];
      if (c == ']') break;
      if (c == ',' && !first) {
        ++i_;
        skip_space();
        if (at_end()) return ahead(JsonFault::kEofValue);
        c = s_[i_];
      } else if (first) {
        first = false;
      } else {
        return ahead(JsonFault::kExpectedListCommaOrEnd);
      }
      if (c == ']') return ahead(JsonFault::kTrailingComma);
      if (!value(h)) return false;
    }
    ++i_;  // the ']'
    return h.end_array() || stopped();
  }

  template <class Handler>
  bool object(Handler& h) {
    if (!h.start_object()) return stopped();
    bool first = true;
    std::string key;
    for (;;) {
      skip_space();
      if (at_end()) return ahead(JsonFault::kEofObject);
      char c = s_[i_];
      if (c == '}') break;
      if (c == ',' && !first) {
        ++i_;
        skip_space();
        if (at_end()) return ahead(JsonFault::kEofValue);
        c = s_[i_];
      } else if (first) {
        first = false;
      } else {
        return ahead(JsonFault::kExpectedObjectCommaOrEnd);
      }
      if (c == '}') return ahead(JsonFault::kTrailingComma);
      if (c != '"') return ahead(JsonFault::kKeyMustBeString);
      ++i_;
      key.clear();
      if (!string(key)) return false;
      skip_space();
      if (at_end()) return ahead(JsonFault::kEofObject);
      if (s_[i_] != ':') return ahead(JsonFault::kExpectedColon);
      ++i_;
      if (!h.key(key)) return stopped();
      if (!value(h)) return false;
    }
    ++i_;  // the '}'
    return h.end_object() || stopped();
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
      if (at_end()) return here(JsonFault::kEofString);
      const unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c != '\\') {
        ++i_;
        return here(JsonFault::kControlCharacter);
      }
      ++i_;
      if (!escape(out)) return false;
    }
  }

  bool escape(std::string& out);
  bool hex4(uint32_t& n);
  bool unicode_escape(std::string& out);

  // Called with the reader on the first digit (positive) or just after the
  // minus sign. Integers are accumulated exactly; a float's value is read by
  // strtod from the whole number's text, which rounds correctly.
  template <class Handler>
  bool number(bool positive, Handler& h) {
    const size_t start = positive ? i_ : i_ - 1;
    if (at_end()) return here(JsonFault::kEofValue);
    const char first = s_[i_++];
    uint64_t significand = 0;
    bool integral_fits = true;
    if (first == '0') {
      if (!at_end() && is_digit(s_[i_])) return ahead(JsonFault::kInvalidNumber);
    } else if (first >= '1' && first <= '9') {
      significand = static_cast<uint64_t>(first - '0');
      while (!at_end() && is_digit(s_[i_])) {
        const uint64_t digit = static_cast<uint64_t>(s_[i_] - '0');
        if (integral_fits && significand > (UINT64_MAX - digit) / 10) integral_fits = false;
        if (integral_fits) significand = significand * 10 + digit;
        ++i_;
      }
    } else {
      return here(JsonFault::kInvalidNumber);
    }
    const bool fraction_or_exponent = !at_end() && (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E');
    if (!fraction_or_exponent && integral_fits) {
      if (positive) return h.unsigned_integer(significand) || stopped();
      if (significand != 0 && significand <= static_cast<uint64_t>(INT64_MAX) + 1)
        return h.signed_integer(static_cast<int64_t>(0 - significand)) || stopped();
      // "-0" has no integer form with its sign; a larger magnitude is a float.
    }
    if (fraction_or_exponent && !fraction_and_exponent(first != '0' || significand != 0)) return false;
    const std::string_view text = s_.substr(start, i_ - start);
    const double v = read_double(text);
    if (std::isinf(v)) return here(JsonFault::kNumberOutOfRange);
    return h.floating(v, text) || stopped();
  }
  // The value of a number's text, rounded correctly, whatever the locale.
  static double read_double(std::string_view text);
  // The fraction and exponent of a number, from the '.' or 'e' on;
  // `nonzero` tells whether the digits before them are not all zero.
  bool fraction_and_exponent(bool nonzero);

  std::string_view s_;
  JsonReadOptions options_;
  size_t i_ = 0;
  int depth_ = 0;
  JsonFault fault_ = JsonFault::kNone;
  size_t fault_index_ = 0;
};

}  // namespace velmora

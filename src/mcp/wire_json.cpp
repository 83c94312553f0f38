#include "mcp/wire_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "library/json_reader.h"
#include "library/text.h"

namespace velmora::mcp {

namespace {

// Builds the value of a line from the reader's events. A key named twice in
// one object stops the reader: which of the two a tool would act on must not
// depend on how a client's library reads them.
class WireBuilder {
 public:
  WireJson root;
  std::optional<std::string> error;

  bool null() { return add(WireJson(nullptr)); }
  bool boolean(bool v) { return add(WireJson(v)); }
  bool unsigned_integer(uint64_t v) { return add(WireJson(v)); }
  bool signed_integer(int64_t v) { return add(WireJson(v)); }
  bool floating(double v, std::string_view) { return add(WireJson(v)); }
  bool string(std::string& v) { return add(WireJson(std::move(v))); }
  bool start_object() { return open(WireJson::object()); }
  bool key(std::string& k) {
    if (stack_.back()->contains(k)) {
      error = "duplicate field `" + k + "`";
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array() { return open(WireJson::array()); }
  bool end_array() { return close(); }

 private:
  WireJson* place(WireJson v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    WireJson& top = *stack_.back();
    if (top.is_object()) {
      WireJson& slot = top[key_];
      slot = std::move(v);
      return &slot;
    }
    top.push_back(std::move(v));
    return &top.back();
  }
  bool add(WireJson v) {
    place(std::move(v));
    return true;
  }
  bool open(WireJson v) {
    stack_.push_back(place(std::move(v)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  std::vector<WireJson*> stack_;
  std::string key_;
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
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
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

Result<WireJson> parse_wire_json(std::string_view text) {
  // Each fault names the byte where the reader met it, and a line nested
  // too deep is this protocol's "recursion limit exceeded": the texts the
  // clients see are the reader's own.
  JsonReader reader(text);
  WireBuilder builder;
  if (!reader.read(builder)) {
    // A repeated key is named where the reader stood, as the reader's own
    // faults are.
    if (reader.fault() == JsonFault::kStopped) return fail(builder.error.value_or("") + reader.fault_message());
    return fail(reader.fault_message());
  }
  return std::move(builder.root);
}

bool is_valid_utf8(std::string_view text) { return valid_utf8_prefix(text) == text.size(); }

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

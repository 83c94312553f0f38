#include "bridge/bridge_text.h"

#include <optional>

namespace velmora::bridge {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  }
  bool at_end() const { return pos_ >= text_.size(); }
  bool too_deep() const { return too_deep_; }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  bool consume(char c) {
    skip_space();
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  // The span of one JSON value starting here (after white space); validity
  // beyond the structure is left to the reader of that value. `enclosing`
  // arrays and objects are open around it; a span that would put more than
  // kMaxJsonDepth open at once is refused and marks the text as too deep.
  std::optional<std::string_view> value(int enclosing = 0) {
    skip_space();
    const size_t start = pos_;
    if (at_end()) return std::nullopt;
    const char c = text_[pos_];
    if (c == '"') {
      if (!skip_string()) return std::nullopt;
    } else if (c == '{' || c == '[') {
      int depth = 0;
      while (pos_ < text_.size()) {
        const char d = text_[pos_];
        if (d == '"') {
          if (!skip_string()) return std::nullopt;
          continue;
        }
        if (d == '{' || d == '[') {
          if (enclosing + ++depth > kMaxJsonDepth) {
            too_deep_ = true;
            return std::nullopt;
          }
        }
        if (d == '}' || d == ']') {
          if (--depth == 0) {
            ++pos_;
            break;
          }
        }
        ++pos_;
      }
      if (depth != 0) return std::nullopt;
    } else {
      while (pos_ < text_.size() && !is_space(text_[pos_]) && text_[pos_] != ',' && text_[pos_] != '}' &&
             text_[pos_] != ']')
        ++pos_;
      if (pos_ == start) return std::nullopt;
    }
    return text_.substr(start, pos_ - start);
  }

 private:
  bool skip_string() {
    ++pos_;  // opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '\\') {
        if (pos_ >= text_.size()) return false;
        ++pos_;
      } else if (c == '"') {
        return true;
      }
    }
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool too_deep_ = false;
};

}  // namespace

Result<BridgeRequest> parse_bridge_request(std::string_view text) {
  const auto malformed = [] { return fail("malformed request: expected {\"cmd\":\"...\",\"args\":{...}}"); };
  Scanner s(text);
  if (!s.consume('{')) return malformed();
  BridgeRequest request;
  bool have_cmd = false;
  std::optional<std::string_view> args;
  s.skip_space();
  if (s.peek() != '}') {
    for (;;) {
      auto key_span = s.value();
      if (!key_span || key_span->front() != '"') return malformed();
      const Json key = Json::parse(*key_span, nullptr, false);
      if (!key.is_string() || !s.consume(':')) return malformed();
      auto value_span = s.value(/*enclosing=*/1);
      if (!value_span) return s.too_deep() ? fail(json_too_deep_message()) : malformed();
      const std::string name = key.get<std::string>();
      if (name == "cmd") {
        const Json cmd = Json::parse(*value_span, nullptr, false);
        if (!cmd.is_string()) return fail("malformed request: \"cmd\" must be a string");
        request.cmd = cmd.get<std::string>();
        have_cmd = true;
      } else if (name == "args") {
        args = value_span;
      }
      if (s.consume(',')) continue;
      if (s.consume('}')) break;
      return malformed();
    }
  } else {
    s.consume('}');
  }
  s.skip_space();
  if (!s.at_end() || !have_cmd) return malformed();
  request.args = (!args || *args == "null") ? std::string("{}") : std::string(*args);
  return request;
}

std::string ok_envelope(std::string_view value_json) {
  std::string out = "{\"ok\":true,\"value\":";
  out += value_json;
  out += '}';
  return out;
}

std::string error_envelope(std::string_view error_text) {
  return "{\"ok\":false,\"error\":" + Json(std::string(error_text)).dump(-1, ' ', false, Json::error_handler_t::replace) +
         "}";
}

std::string event_value(std::string_view event, uint64_t event_id, std::string_view payload_json) {
  std::string value = "{\"event\":" + Json(std::string(event)).dump(-1, ' ', false, Json::error_handler_t::replace) +
                      ",\"id\":" + std::to_string(event_id) + ",\"payload\":";
  value += payload_json;
  value += '}';
  return value;
}

std::string channel_value(uint64_t index, std::string_view message_json) {
  std::string value = "{\"index\":" + std::to_string(index) + ",\"message\":";
  value += message_json;
  value += '}';
  return value;
}

}  // namespace velmora::bridge

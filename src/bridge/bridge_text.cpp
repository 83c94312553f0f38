#include "bridge/bridge_text.h"

#include <optional>
#include <set>

namespace velmora::bridge {

namespace {

// Takes the one JSON string a text holds (a member's key, the command's
// name), decoded; anything else is no string.
struct StringOnly {
  std::optional<std::string> error;
  std::optional<std::string> value;

  bool string(std::string& v) {
    value = std::move(v);
    return true;
  }
  bool null() { return false; }
  bool boolean(bool) { return false; }
  bool unsigned_integer(uint64_t) { return false; }
  bool signed_integer(int64_t) { return false; }
  bool floating(double, std::string_view) { return false; }
  bool start_object() { return false; }
  bool key(std::string&) { return false; }
  bool end_object() { return false; }
  bool start_array() { return false; }
  bool end_array() { return false; }
};

std::optional<std::string> string_of(std::string_view text) {
  StringOnly only;
  if (!read_json(text, only)) return std::nullopt;
  return std::move(only.value);
}

}  // namespace

Result<BridgeRequest> parse_bridge_request(std::string_view text) {
  const auto malformed = [] { return fail("malformed request: expected {\"cmd\":\"...\",\"args\":{...}}"); };
  // The request object is walked member by member: a member's value is
  // found by its structure and handed on as text (the arguments' reader
  // checks them), so the bytes of a large argument are looked at once here.
  JsonReader s(text);
  if (!s.consume('{')) return malformed();
  BridgeRequest request;
  bool have_cmd = false;
  std::optional<std::string_view> args;
  std::set<std::string> seen;
  s.skip_space();
  if (s.peek() != '}') {
    for (;;) {
      auto key_span = s.skip_value(/*enclosing=*/0);
      if (!key_span || key_span->front() != '"') return malformed();
      const auto name = string_of(*key_span);
      if (!name || !s.consume(':')) return malformed();
      // Which command runs must not depend on which of two names a reader
      // keeps.
      if (!seen.insert(*name).second) return fail("malformed request: duplicate field `" + *name + "`");
      auto value_span = s.skip_value(/*enclosing=*/1);
      if (!value_span) return s.fault() == JsonFault::kTooDeep ? fail(json_too_deep_message()) : malformed();
      if (*name == "cmd") {
        auto cmd = string_of(*value_span);
        if (!cmd) return fail("malformed request: \"cmd\" must be a string");
        request.cmd = std::move(*cmd);
        have_cmd = true;
      } else if (*name == "args") {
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
  return "{\"ok\":false,\"error\":" +
         Json(std::string(error_text)).dump(-1, ' ', false, Json::error_handler_t::replace) + "}";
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

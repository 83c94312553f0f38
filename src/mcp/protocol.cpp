/*
 * Turns one JSON-RPC line into at most one answer. handle_line parses the line and checks method
 * and jsonrpc. It sends tools/call to call_tool and wraps the outcome with tool_call_response;
 * every other method becomes a MethodOutcome that ends as a success, an error or nothing. The
 * response builders are also used by the server loop for its own refusals, and no state is kept
 * between lines.
 */
#include "mcp/protocol.h"

#include <string>
#include <variant>

#include "mcp/catalogue.h"

namespace velmora::mcp {

namespace {

// A protocol-level failure with its JSON-RPC code, answered only when the request carries an id.
struct MethodError {
  int64_t code;
  std::string message;
};

// A method's result, a protocol error, or nothing to answer at all.
struct NoAnswer {};
using MethodOutcome = std::variant<WireJson, MethodError, NoAnswer>;

// The member `key` of `object`, or nullptr when `object` is not an object or lacks it; a member
// whose value is null still yields a pointer.
const WireJson* member(const WireJson& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

WireJson success_response(const WireJson& id, WireJson result) {
  return WireJson{{"id", id}, {"jsonrpc", "2.0"}, {"result", std::move(result)}};
}

WireJson error_response(const WireJson& id, int64_t code, std::string_view message) {
  WireJson error = WireJson::object();
  error["code"] = code;
  error["message"] = std::string(message);
  return WireJson{{"error", std::move(error)}, {"id", id}, {"jsonrpc", "2.0"}};
}

WireJson invalid_request_response(const WireJson& id) { return error_response(id, kInvalidRequest, "Invalid Request"); }

std::optional<WireJson> tool_call_response(const std::optional<WireJson>& id, const ToolOutcome& outcome) {
  if (!id) return std::nullopt;
  // A successful tool value is sent as compact JSON text inside the content item, not as a
  // structured JSON member.
  const std::string text = outcome ? write_wire_json(*outcome) : outcome.error().message;
  WireJson content = WireJson::array();
  content.push_back(WireJson{{"type", "text"}, {"text", text}});
  WireJson result = WireJson::object();
  result["content"] = std::move(content);
  result["isError"] = !outcome.has_value();
  return success_response(*id, std::move(result));
}

WireJson initialize_result() {
  WireJson capabilities = WireJson::object();
  capabilities["tools"] = WireJson::object();
  WireJson result = WireJson::object();
  result["capabilities"] = std::move(capabilities);
  result["protocolVersion"] = kProtocolVersion;
  result["serverInfo"] = WireJson{{"name", kServerName}, {"version", kServerVersion}};
  return result;
}

std::optional<WireJson> handle_line(ToolContext& ctx, std::string_view line) {
  Result<WireJson> parsed = parse_wire_json(line);
  if (!parsed) return error_response(nullptr, kParseError, "Parse error: " + parsed.error().message);
  const WireJson& message = *parsed;

  // An id of any type, null included, counts as present; only a missing member makes the message a
  // notification.
  std::optional<WireJson> id;
  if (const WireJson* v = member(message, "id")) id = *v;

  const WireJson* method = member(message, "method");
  const WireJson* jsonrpc = member(message, "jsonrpc");
  if (!method || !method->is_string() || !jsonrpc || !jsonrpc->is_string() ||
      jsonrpc->get_ref<const std::string&>() != "2.0") {
    return invalid_request_response(id ? *id : WireJson(nullptr));
  }
  const std::string& name = method->get_ref<const std::string&>();

  if (name == "tools/call") {
    const WireJson* params = member(message, "params");
    const WireJson* tool = params ? member(*params, "name") : nullptr;
    if (!tool || !tool->is_string()) {
      // Without an id the call is a notification, so even a malformed tools/call gets no answer.
      if (!id) return std::nullopt;
      return error_response(*id, kInvalidParams, "Missing tools/call params.name");
    }
    const WireJson* arguments = member(*params, "arguments");
    const ToolOutcome outcome =
        call_tool(ctx, tool->get_ref<const std::string&>(), arguments ? *arguments : WireJson(nullptr));
    return tool_call_response(id, outcome);
  }

  MethodOutcome outcome;
  if (name == "initialize") {
    outcome = initialize_result();
  } else if (name == "ping") {
    outcome = WireJson::object();
  } else if (name == "tools/list") {
    outcome = tools_list();
  } else if (name == "notifications/initialized") {
    outcome = NoAnswer{};
  } else {
    outcome = MethodError{kMethodNotFound, "Method not found: " + name};
  }

  // The id is checked before the outcome, so an unknown method without an id produces no error
  // either.
  if (!id || std::holds_alternative<NoAnswer>(outcome)) return std::nullopt;
  if (auto* result = std::get_if<WireJson>(&outcome)) return success_response(*id, std::move(*result));
  const auto& error = std::get<MethodError>(outcome);
  return error_response(*id, error.code, error.message);
}

}  // namespace velmora::mcp

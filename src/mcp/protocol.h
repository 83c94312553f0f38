// The JSON-RPC 2.0 layer of velmora-mcp (Model Context Protocol revision
// "2024-11-05"): one message per line, parsed, validated and answered by the
// five methods "initialize", "ping", "tools/list", "tools/call" and
// "notifications/initialized". It keeps no state between messages: every
// method is answered the same way before, after or without "initialize".
// A failing tool is a "tools/call" result with isError true, never a
// JSON-RPC error.
//
// Thread contract: as tools.h; handle_line runs one message to its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "mcp/tools.h"
#include "mcp/wire_json.h"

namespace velmora::mcp {

inline constexpr const char* kProtocolVersion = "2024-11-05";
inline constexpr const char* kServerName = "velmora";
inline constexpr const char* kServerVersion = "0.3.0";

// The four error codes the server sends.
inline constexpr int64_t kParseError = -32700;
inline constexpr int64_t kInvalidRequest = -32600;
inline constexpr int64_t kMethodNotFound = -32601;
inline constexpr int64_t kInvalidParams = -32602;

// {"id", "jsonrpc": "2.0", "result"}
WireJson success_response(const WireJson& id, WireJson result);
// {"error": {"code", "message"}, "id", "jsonrpc": "2.0"}
WireJson error_response(const WireJson& id, int64_t code, std::string_view message);
// error_response(id, -32600, "Invalid Request")
WireJson invalid_request_response(const WireJson& id);

// The "tools/call" answer: nothing without an id; otherwise a success whose
// result is {"content": [{"text", "type": "text"}], "isError"}, the text
// being the tool's value as compact JSON (isError false) or its error text
// (isError true).
std::optional<WireJson> tool_call_response(const std::optional<WireJson>& id, const ToolOutcome& outcome);

// {"capabilities": {"tools": {}}, "protocolVersion", "serverInfo": {"name",
// "version"}}
WireJson initialize_result();

// Answers one input line (its line end removed): the answer to write, or
// nothing (a notification, or "notifications/initialized"). A line that is
// not one JSON value is answered -32700 with id null; a message without a
// string `method` or without `jsonrpc` "2.0" -32600 (id null when it has
// none); an unknown method -32601 and "tools/call" without a string
// params.name -32602, both only when the message has an id. A tool named in
// "tools/call" runs whether or not the message has an id.
std::optional<WireJson> handle_line(ToolContext& ctx, std::string_view line);

}  // namespace velmora::mcp

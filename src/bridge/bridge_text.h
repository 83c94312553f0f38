// The texts that cross the command bridge between a page and the shell:
// the request a page sends, the envelope the shell answers with, and the
// values with which the shell calls a page's callbacks (an event for a
// listener, a message of a channel). How a value reaches the page is the
// transport's business.
//
// A request's arguments are kept as the raw JSON text the page sent: the
// dispatcher reads them itself (integers stay integers, large byte arrays
// are never turned into one JSON node per byte here).
//
// Thread contract: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/json.h"
#include "library/result.h"

namespace velmora::bridge {

struct BridgeRequest {
  std::string cmd;
  std::string args;  // raw JSON text of the "args" value; "{}" when absent or null
};

// Reads {"cmd":"<name>","args":<value>} (other keys are ignored, in any
// order). Returns the request, or an error when the text is not a JSON
// object, "cmd" is missing or not a string, a key is given twice
// ("malformed request: duplicate field `cmd`"), or the text has anything after
// the object; json_too_deep_message() when a member's value would put more
// than kMaxJsonDepth arrays and objects open at once (the request's own
// object counts).
Result<BridgeRequest> parse_bridge_request(std::string_view text);

// {"ok":true,"value":VALUE} where `value_json` is already compact JSON.
std::string ok_envelope(std::string_view value_json);
// {"ok":false,"error":"TEXT"}
std::string error_envelope(std::string_view error_text);

// The value a listener callback receives: {"event":NAME,"id":EVENT_ID,
// "payload":PAYLOAD}; `payload_json` is compact JSON.
std::string event_value(std::string_view event, uint64_t event_id, std::string_view payload_json);

// The value a channel callback receives: {"index":INDEX,"message":MESSAGE}
// (updater progress).
std::string channel_value(uint64_t index, std::string_view message_json);

}  // namespace velmora::bridge

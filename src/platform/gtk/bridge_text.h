// The texts that cross the command bridge between a page and the shell:
// the request a page sends, the envelope the shell answers with, and the
// script that delivers an event to a page's listener.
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

namespace velmora::gtk {

struct BridgeRequest {
  std::string cmd;
  std::string args;  // raw JSON text of the "args" value; "{}" when absent or null
};

// Reads {"cmd":"<name>","args":<value>} (other keys are ignored, in any
// order). Returns the request, or an error when the text is not a JSON
// object, "cmd" is missing or not a string, or the text has anything after
// the object.
Result<BridgeRequest> parse_bridge_request(std::string_view text);

// {"ok":true,"value":VALUE} where `value_json` is already compact JSON.
std::string ok_envelope(std::string_view value_json);
// {"ok":false,"error":"TEXT"}
std::string error_envelope(std::string_view error_text);

// The script that calls a page's listener callback `handler` with
// {"event":NAME,"id":EVENT_ID,"payload":PAYLOAD}; `payload_json` is compact
// JSON. The call is skipped when the page has no shell script (yet).
std::string event_delivery_script(uint64_t handler, std::string_view event, uint64_t event_id,
                                  std::string_view payload_json);

// The script that calls `handler` with {"index":INDEX,"message":MESSAGE}, a
// message of a channel (updater progress).
std::string channel_delivery_script(uint64_t handler, uint64_t index, std::string_view message_json);

// The first line of every page's document-start script: its labels.
std::string labels_script(std::string_view window_label, std::string_view webview_label);

}  // namespace velmora::gtk

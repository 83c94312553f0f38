// The page host's event delivery: the subscriptions pages make with
// "plugin:event|listen", and one queue per page (client) that its
// Server-Sent Events stream drains. A delivery is the JSON text
// {"handler": <callback id>, "value": <value>} that the test transport shim
// hands to window.__velmoraShell.runCallback.
//
// Thread contract: safe for concurrent use; broadcasts arrive from the OCR
// worker and import threads while requests add and remove subscriptions.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "library/json.h"

namespace velmora::pagehost {

// Who sent a request: the page's client id and its labels.
struct PageClient {
  std::string id;
  std::string window_label;
  std::string webview_label;
};

// An event target: {"kind":"Any"}, or {"kind":"Webview"|"Window"|"AnyLabel","label":...}.
struct EventTarget {
  std::string kind = "Any";
  std::string label;
  static EventTarget from_json(const Json& j);
  Json to_json() const;
};

class EventHub {
 public:
  // Subscribes the client's callback `handler` to `event`; returns the new
  // event id.
  uint64_t listen(const PageClient& client, const std::string& event, const EventTarget& target, uint64_t handler);
  // Ends one subscription of the client; false when there was none.
  bool unlisten(const std::string& client_id, const std::string& event, uint64_t event_id);

  // Sends to every subscription of `event`, whatever its target.
  void broadcast(const std::string& event, const Json& payload);
  // Sends to the subscriptions of `event` in pages whose labels match
  // `target`; a subscription with a target of its own must match it too.
  void emit_to(const EventTarget& target, const std::string& event, const Json& payload);
  // Sends one message of a channel to the client that opened it.
  void channel_message(const std::string& client_id, uint64_t channel, uint64_t index, const Json& message);

  // Blocks up to `wait` for the client's next delivery; nullopt on time-out
  // or once the hub is closing.
  std::optional<std::string> next(const std::string& client_id, std::chrono::milliseconds wait);
  // The client's stream has ended: its subscriptions and queue go.
  void drop_client(const std::string& client_id);
  // Wakes every waiting stream for the end of the host.
  void close();

  // The subscriptions, for the control API: [{client, window, webview, event, target, id}].
  Json subscriptions() const;

 private:
  struct Subscription {
    PageClient client;
    std::string event;
    EventTarget target;
    uint64_t handler = 0;
    uint64_t id = 0;
  };
  void push_locked(const std::string& client_id, std::string delivery);

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Subscription> subscriptions_;
  std::map<std::string, std::deque<std::string>> queues_;
  uint64_t next_event_id_ = 1;
  bool closing_ = false;
};

}  // namespace velmora::pagehost

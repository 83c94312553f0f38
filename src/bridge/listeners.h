// Who listens to which event: the subscriptions the pages make with
// "plugin:event|listen", per page, and the choice of receivers for a
// broadcast or a targeted emit.
//
// A page is named twice: by its view, the transport's own name for the
// document that subscribed (a window's web view, or a test client), and by
// its web view label, which targeted emits address.
//
// Thread contract: not synchronised; the bridge core guards it with a lock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/json.h"
#include "library/result.h"

namespace velmora::bridge {

// A listener's or an emit's target: any receiver, or the web view with
// this label.
struct EventTarget {
  bool any = true;
  std::string label;  // when !any
  bool operator==(const EventTarget&) const = default;
};

// Reads {kind:"Any"} or {kind:"Webview"|"Window"|"WebviewWindow"|"AnyLabel",
// label}: every kind with a label addresses the page of that label, since a
// window holds exactly one web view of the same label. A missing or null
// target is Any. Returns an error for anything else.
Result<EventTarget> parse_event_target(const Json& target);

struct Delivery {
  std::string view;      // the subscribing page's view
  uint64_t handler = 0;  // the page's callback id
  uint64_t event_id = 0;
};

class ListenerRegistry {
 public:
  // Adds a subscription of the view (whose web view label is `label`) and
  // returns its event id (unique for the program's life, starting at 1).
  uint64_t listen(std::string_view view, std::string_view label, std::string event, EventTarget target,
                  uint64_t handler);
  // Removes the view's subscription with that id; unknown ids are ignored.
  void unlisten(std::string_view view, uint64_t event_id);
  // Drops every subscription of the view (its page went away: reload,
  // navigation, closed window).
  void forget_view(std::string_view view);

  // A broadcast: every subscription to `event`, whatever its target.
  std::vector<Delivery> broadcast(std::string_view event) const;
  // An emit to `target`: for Any, as broadcast; for a label, the
  // subscriptions of the pages of that label whose target is Any or that
  // label, and the subscriptions of other pages that asked for that label
  // explicitly.
  std::vector<Delivery> emit_to(const EventTarget& target, std::string_view event) const;

  size_t size() const { return entries_.size(); }

  // Every subscription in order: [{view, label, event, target, id}].
  Json describe() const;

 private:
  struct Entry {
    std::string view;
    std::string label;
    std::string event;
    EventTarget target;
    uint64_t handler = 0;
  };
  uint64_t next_id_ = 1;
  std::map<uint64_t, Entry> entries_;  // by event id: deliveries in subscription order
};

}  // namespace velmora::bridge

// Who listens to which event: the subscriptions the pages make with
// "plugin:event|listen", per web view, and the choice of receivers for a
// broadcast or a targeted emit.
//
// Thread contract: accessed only on the main thread (by the shell).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/json.h"
#include "library/result.h"

namespace velmora::gtk {

// A listener's or an emit's target: any receiver, or the web view with
// this label.
struct EventTarget {
  bool any = true;
  std::string label;  // when !any
  bool operator==(const EventTarget&) const = default;
};

// Reads {kind:"Any"} or {kind:"Webview"|"Window"|"WebviewWindow", label}.
// A missing or null target is Any. Returns an error for anything else.
Result<EventTarget> parse_event_target(const Json& target);

struct Delivery {
  std::string view;     // the web view's label
  uint64_t handler = 0;  // the page's callback id
  uint64_t event_id = 0;
};

class ListenerRegistry {
 public:
  // Adds a subscription of the view and returns its event id (unique for
  // the program's life, starting at 1).
  uint64_t listen(std::string_view view, std::string event, EventTarget target, uint64_t handler);
  // Removes the view's subscription with that id; unknown ids are ignored.
  void unlisten(std::string_view view, uint64_t event_id);
  // Drops every subscription of the view (its page went away: reload,
  // navigation, closed window).
  void forget_view(std::string_view view);

  // A broadcast: every subscription to `event`, whatever its target.
  std::vector<Delivery> broadcast(std::string_view event) const;
  // An emit to `target`: for Any, as broadcast; for a label, the
  // subscriptions of that view whose target is Any or that label, and the
  // subscriptions of other views that asked for that label explicitly.
  std::vector<Delivery> emit_to(const EventTarget& target, std::string_view event) const;

  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string view;
    std::string event;
    EventTarget target;
    uint64_t handler = 0;
  };
  uint64_t next_id_ = 1;
  std::map<uint64_t, Entry> entries_;  // by event id: deliveries in subscription order
};

}  // namespace velmora::gtk

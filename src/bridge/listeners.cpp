/*
 * Keeps the page subscriptions and picks their receivers: parse_event_target turns a page's JSON
 * target into an EventTarget, listen, unlisten and forget_view add and remove entries in a map
 * keyed by event id, and broadcast, emit_to and describe walk that map in id order, so receivers
 * come back in subscription order. The registry takes no lock of its own.
 */
#include "bridge/listeners.h"

namespace velmora::bridge {

Result<EventTarget> parse_event_target(const Json& target) {
  // A null target gives the default EventTarget, whose any is true, the same as kind "Any".
  if (target.is_null()) return EventTarget{};
  if (!target.is_object() || !target.contains("kind") || !target["kind"].is_string())
    return fail("invalid event target: expected {kind, label}");
  const std::string kind = target["kind"].get<std::string>();
  if (kind == "Any") return EventTarget{};
  if (kind == "Webview" || kind == "Window" || kind == "WebviewWindow" || kind == "AnyLabel") {
    if (!target.contains("label") || !target["label"].is_string())
      return fail("invalid event target: " + kind + " needs a label");
    // All four labelled kinds become the same label target; the kind itself is not kept.
    return EventTarget{false, target["label"].get<std::string>()};
  }
  return fail("invalid event target kind: " + kind);
}

uint64_t ListenerRegistry::listen(std::string_view view, std::string_view label, std::string event, EventTarget target,
                                  uint64_t handler) {
  // The counter only grows, so an erased id is never handed out again and a stale unlisten finds
  // nothing.
  const uint64_t id = next_id_++;
  entries_.emplace(id, Entry{std::string(view), std::string(label), std::move(event), std::move(target), handler});
  return id;
}

void ListenerRegistry::unlisten(std::string_view view, uint64_t event_id) {
  auto it = entries_.find(event_id);
  // A page may only drop its own subscriptions.
  if (it != entries_.end() && it->second.view == view) entries_.erase(it);
}

void ListenerRegistry::forget_view(std::string_view view) {
  std::erase_if(entries_, [&](const auto& item) { return item.second.view == view; });
}

std::vector<Delivery> ListenerRegistry::broadcast(std::string_view event) const {
  std::vector<Delivery> out;
  for (const auto& [id, entry] : entries_)
    if (entry.event == event) out.push_back(Delivery{entry.view, entry.handler, id});
  return out;
}

std::vector<Delivery> ListenerRegistry::emit_to(const EventTarget& target, std::string_view event) const {
  if (target.any) return broadcast(event);
  std::vector<Delivery> out;
  for (const auto& [id, entry] : entries_) {
    if (entry.event != event) continue;
    // Example, emit to "main": page "main" subscribed with target Any or "main" matches here; page
    // "side" with target "main" matches below; page "side" with target Any matches neither.
    const bool in_target_view = entry.label == target.label && (entry.target.any || entry.target.label == target.label);
    const bool asked_for_target = !entry.target.any && entry.target.label == target.label;
    if (in_target_view || asked_for_target) out.push_back(Delivery{entry.view, entry.handler, id});
  }
  return out;
}

Json ListenerRegistry::describe() const {
  Json out = Json::array();
  for (const auto& [id, entry] : entries_) {
    Json e = Json::object();
    e["view"] = entry.view;
    e["label"] = entry.label;
    e["event"] = entry.event;
    Json target = Json::object();
    // Labelled targets keep no kind, so each is written back as "Webview".
    target["kind"] = entry.target.any ? "Any" : "Webview";
    if (!entry.target.any) target["label"] = entry.target.label;
    e["target"] = std::move(target);
    e["id"] = id;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace velmora::bridge

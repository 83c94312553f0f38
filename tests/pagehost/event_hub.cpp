#include "pagehost/event_hub.h"

#include <algorithm>

namespace velmora::pagehost {

EventTarget EventTarget::from_json(const Json& j) {
  EventTarget t;
  if (j.is_string()) {
    t.kind = "AnyLabel";
    t.label = j.get<std::string>();
  } else if (j.is_object()) {
    if (auto k = j.find("kind"); k != j.end() && k->is_string()) t.kind = k->get<std::string>();
    if (auto l = j.find("label"); l != j.end() && l->is_string()) t.label = l->get<std::string>();
  }
  return t;
}

Json EventTarget::to_json() const {
  Json j = Json::object();
  j["kind"] = kind;
  if (kind != "Any") j["label"] = label;
  return j;
}

namespace {

// Whether a page with these labels is addressed by `target`.
bool addresses(const EventTarget& target, const PageClient& page) {
  if (target.kind == "Any") return true;
  if (target.kind == "Webview") return page.webview_label == target.label;
  if (target.kind == "Window") return page.window_label == target.label;
  if (target.kind == "AnyLabel") return page.webview_label == target.label || page.window_label == target.label;
  return false;
}

std::string delivery(uint64_t handler, const Json& value) {
  Json d = Json::object();
  d["handler"] = handler;
  d["value"] = value;
  return d.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json event_value(const std::string& event, uint64_t id, const Json& payload) {
  Json v = Json::object();
  v["event"] = event;
  v["id"] = id;
  v["payload"] = payload;
  return v;
}

}  // namespace

uint64_t EventHub::listen(const PageClient& client, const std::string& event, const EventTarget& target,
                          uint64_t handler) {
  std::lock_guard lock(mu_);
  const uint64_t id = next_event_id_++;
  subscriptions_.push_back({client, event, target, handler, id});
  queues_.try_emplace(client.id);
  return id;
}

bool EventHub::unlisten(const std::string& client_id, const std::string& event, uint64_t event_id) {
  std::lock_guard lock(mu_);
  const size_t before = subscriptions_.size();
  std::erase_if(subscriptions_, [&](const Subscription& s) {
    return s.client.id == client_id && s.id == event_id && s.event == event;
  });
  return subscriptions_.size() != before;
}

void EventHub::push_locked(const std::string& client_id, std::string text) {
  queues_[client_id].push_back(std::move(text));
}

void EventHub::broadcast(const std::string& event, const Json& payload) {
  {
    std::lock_guard lock(mu_);
    for (const Subscription& s : subscriptions_)
      if (s.event == event) push_locked(s.client.id, delivery(s.handler, event_value(event, s.id, payload)));
  }
  cv_.notify_all();
}

void EventHub::emit_to(const EventTarget& target, const std::string& event, const Json& payload) {
  {
    std::lock_guard lock(mu_);
    for (const Subscription& s : subscriptions_) {
      if (s.event != event || !addresses(target, s.client)) continue;
      if (s.target.kind != "Any" && !(s.target.kind == target.kind && s.target.label == target.label) &&
          !addresses(s.target, s.client))
        continue;
      push_locked(s.client.id, delivery(s.handler, event_value(event, s.id, payload)));
    }
  }
  cv_.notify_all();
}

void EventHub::channel_message(const std::string& client_id, uint64_t channel, uint64_t index, const Json& message) {
  Json v = Json::object();
  v["index"] = index;
  v["message"] = message;
  {
    std::lock_guard lock(mu_);
    push_locked(client_id, delivery(channel, v));
  }
  cv_.notify_all();
}

std::optional<std::string> EventHub::next(const std::string& client_id, std::chrono::milliseconds wait) {
  std::unique_lock lock(mu_);
  auto& queue = queues_[client_id];
  if (!cv_.wait_for(lock, wait, [&] { return closing_ || !queues_[client_id].empty(); })) return std::nullopt;
  if (closing_) return std::nullopt;
  auto& q = queues_[client_id];
  (void)queue;
  std::string text = std::move(q.front());
  q.pop_front();
  return text;
}

void EventHub::drop_client(const std::string& client_id) {
  std::lock_guard lock(mu_);
  std::erase_if(subscriptions_, [&](const Subscription& s) { return s.client.id == client_id; });
  queues_.erase(client_id);
}

void EventHub::close() {
  {
    std::lock_guard lock(mu_);
    closing_ = true;
  }
  cv_.notify_all();
}

Json EventHub::subscriptions() const {
  std::lock_guard lock(mu_);
  Json all = Json::array();
  for (const Subscription& s : subscriptions_) {
    Json j = Json::object();
    j["client"] = s.client.id;
    j["window"] = s.client.window_label;
    j["webview"] = s.client.webview_label;
    j["event"] = s.event;
    j["target"] = s.target.to_json();
    j["id"] = s.id;
    all.push_back(std::move(j));
  }
  return all;
}

}  // namespace velmora::pagehost

/*
 * Keeps one queue of delivery texts per client behind one mutex: push appends and wakes every
 * waiter, next waits for its own client's queue, and close sets a flag that ends each wait.
 */
#include "pagehost/event_hub.h"

namespace velmora::pagehost {

void EventHub::push(const std::string& client_id, uint64_t handler, const std::string& value_json) {
  std::string text = "{\"handler\":" + std::to_string(handler) + ",\"value\":" + value_json + "}";
  {
    std::lock_guard lock(mu_);
    queues_[client_id].push_back(std::move(text));
  }
  cv_.notify_all();
}

std::optional<std::string> EventHub::next(const std::string& client_id, std::chrono::milliseconds wait) {
  std::unique_lock lock(mu_);
  // The predicate's queues_[client_id] creates an empty queue for a client not seen before; once
  // closing_ is set, next answers nullopt even when deliveries remain.
  if (!cv_.wait_for(lock, wait, [&] { return closing_ || !queues_[client_id].empty(); })) return std::nullopt;
  if (closing_) return std::nullopt;
  auto& q = queues_[client_id];
  std::string text = std::move(q.front());
  q.pop_front();
  return text;
}

void EventHub::drop_client(const std::string& client_id) {
  std::lock_guard lock(mu_);
  queues_.erase(client_id);
}

void EventHub::close() {
  {
    std::lock_guard lock(mu_);
    closing_ = true;
  }
  cv_.notify_all();
}

}  // namespace velmora::pagehost

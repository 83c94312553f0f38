// The page host's delivery queues: one per page (client), drained by that
// page's Server-Sent Events stream. A delivery is the JSON text
// {"handler": <callback id>, "value": <value>} that the test transport shim
// hands to window.__velmoraShell.runCallback. Who receives what is decided
// by the bridge core; this is only the way there.
//
// Thread contract: safe for concurrent use; deliveries arrive from the
// bridge's executor, the OCR worker and import threads while streams drain.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace velmora::pagehost {

class EventHub {
 public:
  // Queues a call of the client's callback `handler` with `value_json`.
  void push(const std::string& client_id, uint64_t handler, const std::string& value_json);

  // Blocks up to `wait` for the client's next delivery; nullopt on time-out
  // or once the hub is closing.
  std::optional<std::string> next(const std::string& client_id, std::chrono::milliseconds wait);
  // The client's stream has ended: its queue goes.
  void drop_client(const std::string& client_id);
  // Wakes every waiting stream for the end of the host.
  void close();

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::string, std::deque<std::string>> queues_;
  bool closing_ = false;
};

}  // namespace velmora::pagehost

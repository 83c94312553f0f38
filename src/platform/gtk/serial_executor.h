// The one queue through which every piece of program work reaches the back
// end on the main thread: page requests, window close requests, tray and
// hotkey events, and the set-up itself.
//
// Why: a command that iterates the main loop (a file dialog, a clipboard
// wait) lets GTK deliver the next page request while it still runs. Run
// inside it, that request would see half-done state and could even answer
// the outer page's promise out of order. Here a job that arrives while
// another runs waits in the queue and starts only after the running one has
// returned, so jobs never nest and each runs exactly once.
//
// Thread contract: main thread only. `schedule` must run its function later
// from the main loop (never inside the call).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace velmora::gtk {

class SerialExecutor {
 public:
  using Job = std::function<void()>;
  using Scheduler = std::function<void(std::function<void()>)>;

  explicit SerialExecutor(Scheduler schedule) : schedule_(std::move(schedule)) {}
  SerialExecutor(const SerialExecutor&) = delete;
  SerialExecutor& operator=(const SerialExecutor&) = delete;

  // Queues the job behind every job submitted before it.
  void submit(Job job);
  // Queues the job ahead of every waiting job (the set-up, which must run
  // before any request that reached the queue early).
  void submit_first(Job job);

  // While held, queued jobs wait; release() lets them run in order.
  void hold();
  void release();

  bool running() const { return running_; }
  size_t waiting() const { return queue_.size(); }

 private:
  void kick();
  void drain_one();

  Scheduler schedule_;
  std::deque<Job> queue_;
  bool running_ = false;
  bool held_ = false;
  bool scheduled_ = false;
};

}  // namespace velmora::gtk

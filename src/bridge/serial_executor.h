// The one queue through which every piece of program work reaches the back
// end: page requests, window close requests, tray and hotkey events, and the
// set-up itself. Jobs run one at a time, in the order they were submitted,
// and never nest.
//
// Why: a command that iterates a main loop (a file dialog, a clipboard wait)
// lets the loop deliver the next page request while it still runs. Run
// inside it, that request would see half-done state and could even answer
// the outer page's promise out of order. Here a job that arrives while
// another runs waits in the queue and starts only after the running one has
// returned, so each runs exactly once and sees the state the last one left.
//
// Two implementations: SerialExecutor runs its jobs from a scheduler (a
// main loop's idle callbacks), WorkerExecutor on a thread of its own, so a
// slow command is never time in which the windows cannot paint.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora::bridge {

class Executor {
 public:
  using Job = std::function<void()>;

  Executor() = default;
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;
  virtual ~Executor() = default;

  // Queues the job behind every job submitted before it. Safe from any
  // thread, also from inside a running job (the new job runs after it).
  virtual void submit(Job job) = 0;
  // Queues the job ahead of every waiting job (the set-up, which must run
  // before any request that reached the queue early).
  virtual void submit_first(Job job) = 0;
  // True on the thread (and inside the job) where jobs run now.
  virtual bool in_job() const = 0;
};

// Runs its jobs from `schedule`, which must call its function later, never
// inside the call (an idle callback of the main loop).
//
// Thread contract: accessed only from the thread that runs the scheduled
// functions.
class SerialExecutor final : public Executor {
 public:
  using Scheduler = std::function<void(std::function<void()>)>;

  explicit SerialExecutor(Scheduler schedule) : schedule_(std::move(schedule)) {}

  void submit(Job job) override;
  void submit_first(Job job) override;
  bool in_job() const override { return running_; }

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

// Runs its jobs on one thread of its own, started by the constructor and
// living as long as the program (it is detached: the process ends through
// _exit with the thread still waiting).
//
// Thread contract: safe for concurrent use from any thread.
class WorkerExecutor final : public Executor {
 public:
  WorkerExecutor();

  void submit(Job job) override;
  void submit_first(Job job) override;
  bool in_job() const override;

 private:
  struct Queue {
    std::mutex mu;
    std::condition_variable cv;
    std::deque<Job> jobs;
    std::thread::id worker;
  };
  static void run(Queue* queue);

  Queue* queue_;  // never freed: the detached worker may outlive this object
};

}  // namespace velmora::bridge

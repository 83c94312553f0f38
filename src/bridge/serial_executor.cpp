#include "bridge/serial_executor.h"

namespace velmora::bridge {

void SerialExecutor::submit(Job job) {
  queue_.push_back(std::move(job));
  kick();
}

void SerialExecutor::submit_first(Job job) {
  queue_.push_front(std::move(job));
  kick();
}

void SerialExecutor::hold() { held_ = true; }

void SerialExecutor::release() {
  held_ = false;
  kick();
}

void SerialExecutor::kick() {
  // A running job's nested loop must not start the next one: it is picked
  // up when the running job returns (drain_one kicks again).
  if (running_ || held_ || scheduled_ || queue_.empty()) return;
  scheduled_ = true;
  schedule_([this] {
    scheduled_ = false;
    drain_one();
  });
}

void SerialExecutor::drain_one() {
  if (running_ || held_ || queue_.empty()) return;
  Job job = std::move(queue_.front());
  queue_.pop_front();
  running_ = true;
  job();
  running_ = false;
  // One job per main-loop turn, so window and input events are handled
  // between two commands.
  kick();
}

WorkerExecutor::WorkerExecutor() : queue_(new Queue()) {
  std::thread worker(run, queue_);
  {
    std::lock_guard lock(queue_->mu);
    queue_->worker = worker.get_id();
  }
  worker.detach();
}

void WorkerExecutor::submit(Job job) {
  {
    std::lock_guard lock(queue_->mu);
    queue_->jobs.push_back(std::move(job));
  }
  queue_->cv.notify_one();
}

void WorkerExecutor::submit_first(Job job) {
  {
    std::lock_guard lock(queue_->mu);
    queue_->jobs.push_front(std::move(job));
  }
  queue_->cv.notify_one();
}

bool WorkerExecutor::in_job() const {
  std::lock_guard lock(queue_->mu);
  return std::this_thread::get_id() == queue_->worker;
}

void WorkerExecutor::run(Queue* queue) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(queue->mu);
      queue->cv.wait(lock, [queue] { return !queue->jobs.empty(); });
      job = std::move(queue->jobs.front());
      queue->jobs.pop_front();
    }
    job();
  }
}

}  // namespace velmora::bridge

#include "platform/gtk/serial_executor.h"

namespace velmora::gtk {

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

}  // namespace velmora::gtk

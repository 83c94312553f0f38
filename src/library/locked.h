// A value behind a lock of its own, for the pieces of shared state that
// change after start-up (OCR languages, region context, hotkey slots). The
// value is only copied out or replaced whole, so no caller can hold the lock
// while doing other work. Safe for concurrent use.
#pragma once

#include <mutex>
#include <utility>

namespace velmora {

template <class T>
class Locked {
 public:
  Locked() = default;
  explicit Locked(T value) : value_(std::move(value)) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  T get() const {
    std::lock_guard<std::mutex> lock(mu_);
    return value_;
  }
  void set(T value) {
    std::lock_guard<std::mutex> lock(mu_);
    value_ = std::move(value);
  }
  // Runs fn on the value under the lock; for the rare caller that must keep
  // the value locked across a call (a hotkey slot during registration).
  template <class F>
  auto with(F&& fn) {
    std::lock_guard<std::mutex> lock(mu_);
    return fn(value_);
  }

 private:
  mutable std::mutex mu_;
  T value_{};
};

}  // namespace velmora

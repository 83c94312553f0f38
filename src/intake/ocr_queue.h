// The OCR queue: unbounded, first in first out, many sending ends and one
// receiving end. Sending never blocks and never fails while the receiver
// lives; receiving blocks until a job arrives or every sending end is gone.
// Safe for concurrent use.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace velmora {

struct OcrJob {
  int64_t capture_id = 0;
  std::string image_path;  // absolute path of the stored image
};

namespace detail {
struct OcrChannel {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<OcrJob> jobs;
  size_t senders = 0;
};
}  // namespace detail

// A sending end. Copying makes another sending end; the receiver ends once
// the last one is destroyed and the queue is drained.
class OcrSender {
 public:
  OcrSender() = default;
  explicit OcrSender(std::shared_ptr<detail::OcrChannel> ch) : ch_(std::move(ch)) { attach(); }
  OcrSender(const OcrSender& other) : ch_(other.ch_) { attach(); }
  OcrSender(OcrSender&& other) noexcept : ch_(std::move(other.ch_)) {}
  OcrSender& operator=(OcrSender other) noexcept {
    std::swap(ch_, other.ch_);
    return *this;
  }
  ~OcrSender() { detach(); }

  // Queues the job. A sender that belongs to no queue (default-constructed,
  // as velmora-mcp's, which recognises synchronously) drops it.
  void send(OcrJob job) const {
    if (!ch_) return;
    {
      std::lock_guard<std::mutex> lock(ch_->mu);
      ch_->jobs.push_back(std::move(job));
    }
    ch_->cv.notify_one();
  }

 private:
  void attach() {
    if (!ch_) return;
    std::lock_guard<std::mutex> lock(ch_->mu);
    ++ch_->senders;
  }
  void detach() {
    if (!ch_) return;
    bool last;
    {
      std::lock_guard<std::mutex> lock(ch_->mu);
      last = --ch_->senders == 0;
    }
    if (last) ch_->cv.notify_all();
    ch_.reset();
  }
  std::shared_ptr<detail::OcrChannel> ch_;
};

class OcrReceiver {
 public:
  explicit OcrReceiver(std::shared_ptr<detail::OcrChannel> ch) : ch_(std::move(ch)) {}
  OcrReceiver(OcrReceiver&&) = default;
  OcrReceiver(const OcrReceiver&) = delete;
  OcrReceiver& operator=(const OcrReceiver&) = delete;

  // The next job, waiting without a time limit; nothing once the queue is
  // empty and every sending end has been dropped.
  std::optional<OcrJob> receive() {
    std::unique_lock<std::mutex> lock(ch_->mu);
    ch_->cv.wait(lock, [&] { return !ch_->jobs.empty() || ch_->senders == 0; });
    if (ch_->jobs.empty()) return std::nullopt;
    OcrJob job = std::move(ch_->jobs.front());
    ch_->jobs.pop_front();
    return job;
  }

 private:
  std::shared_ptr<detail::OcrChannel> ch_;
};

inline std::pair<OcrSender, OcrReceiver> make_ocr_queue() {
  auto ch = std::make_shared<detail::OcrChannel>();
  return {OcrSender(ch), OcrReceiver(ch)};
}

}  // namespace velmora

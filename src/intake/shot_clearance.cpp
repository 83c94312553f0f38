/*
 * Tickets count up under one mutex; clear raises a high-water mark capped at the last ticket
 * given, and wait sleeps on the condition variable until that mark reaches its ticket.
 */
#include "intake/shot_clearance.h"

#include <algorithm>

namespace velmora {

uint64_t ShotClearance::announce() {
  std::lock_guard<std::mutex> lock(mu_);
  return ++last_ticket_;
}

void ShotClearance::clear(uint64_t ticket) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    cleared_ = std::max(cleared_, std::min(ticket, last_ticket_));
  }
  changed_.notify_all();
}

bool ShotClearance::wait(uint64_t ticket, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mu_);
  return changed_.wait_for(lock, limit, [&] { return cleared_ >= ticket; });
}

}  // namespace velmora

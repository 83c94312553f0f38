// The handshake that keeps the main page's countdown out of the picture of a
// delayed capture. The page counts the seconds down in a notice on its own
// clock while the capture's thread sleeps on another; neither clock can tell
// when the other one is done, least of all on a loaded machine. So after its
// sleep the thread takes a ticket, tells the pages that the shot is due, and
// waits until a page answers that its countdown is off the screen and painted
// away, or until a limit passes when no page answers at all.
//
// Thread contract: safe for concurrent use; wait() blocks the calling thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace velmora {

class ShotClearance {
 public:
  ShotClearance() = default;
  ShotClearance(const ShotClearance&) = delete;
  ShotClearance& operator=(const ShotClearance&) = delete;

  // A new ticket for one shot, above every ticket given before.
  uint64_t announce();

  // A page has no countdown on the screen any more: every shot whose ticket
  // is at most `ticket` may go. A ticket not given yet clears nothing beyond
  // the last one given, so an early answer never lets a later shot through.
  void clear(uint64_t ticket);

  // Waits until `ticket` is cleared, or until `limit` has passed. Returns
  // true when it was cleared, false when the limit ended the wait.
  bool wait(uint64_t ticket, std::chrono::milliseconds limit);

 private:
  std::mutex mu_;
  std::condition_variable changed_;
  uint64_t last_ticket_ = 0;  // guarded by mu_
  uint64_t cleared_ = 0;      // guarded by mu_
};

}  // namespace velmora

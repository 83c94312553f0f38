// The X timestamp of the user action the program is handling now (the
// hotkey press, the tray click, the page click behind a command). Window
// managers refuse to raise or focus a window on behalf of an action older
// than the user's last one, so every focus request carries this time.
//
// Thread contract: the time is the calling thread's own (the hotkey handler
// on the command worker sets it there; call_on_main carries it over to the
// main thread for the window calls).
#pragma once

#include <cstdint>

namespace velmora::gtk {

// 0 while no action with a known time is being handled.
uint32_t current_user_time();

// Sets the time for the duration of one handler, restoring the previous one.
class ScopedUserTime {
 public:
  explicit ScopedUserTime(uint32_t time);
  ~ScopedUserTime();
  ScopedUserTime(const ScopedUserTime&) = delete;
  ScopedUserTime& operator=(const ScopedUserTime&) = delete;

 private:
  uint32_t previous_;
};

}  // namespace velmora::gtk

// Global shortcuts on X11: passive key grabs on the root window of GDK's own
// display connection, delivered through a GDK event filter on the main loop.
//
// Each combination is grabbed with every Caps Lock / Num Lock variant, so it
// fires whatever the lock keys are; detectable auto-repeat is switched on so
// that holding the keys gives one press and one release. A combination that
// another X client holds fails with the server's BadAccess, reported as the
// registration's error with the variants already taken released again. The
// server does not refuse a second grab by the same client, so a combination
// this program holds already is refused here.
//
// Thread contract: safe from any thread; the grabs are made on the main
// thread (GDK's connection), the caller waiting. Key events are read there
// and handed to the dispatch function (the program's command queue), which
// runs the handler with the X time of the key event set as the current user
// time (user_time.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/global_shortcuts.h"

namespace velmora::gtk {

class X11GlobalShortcuts final : public GlobalShortcuts {
 public:
  // How a hotkey event reaches the program: the shell passes every event
  // through its serial executor. The default calls the handler at once.
  using Dispatch = std::function<void(std::function<void()> run, uint32_t x_time)>;

  X11GlobalShortcuts();
  ~X11GlobalShortcuts() override;

  void set_dispatch(Dispatch dispatch) { dispatch_ = std::move(dispatch); }

  void set_handler(HotkeyHandler handler) override;
  Status register_hotkey(const Hotkey& hotkey) override;
  Status unregister_hotkey(const Hotkey& hotkey) override;
  bool is_registered(const Hotkey& hotkey) override;

  // For the event filter.
  bool handle_key_event(void* xevent);

 private:
  struct Grab {
    Hotkey hotkey;
    int keycode = 0;
    unsigned int mask = 0;
    bool held = false;  // pressed and not yet released
  };
  bool ensure_ready();

  HotkeyHandler handler_;
  Dispatch dispatch_;
  std::vector<Grab> grabs_;
  bool ready_ = false;
  bool filter_installed_ = false;
  unsigned int numlock_mask_ = 0;
};

}  // namespace velmora::gtk

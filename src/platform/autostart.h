// Start at login: the current user's entry that starts the desktop program
// when the user's session begins (no launch arguments).
//
// Thread contract: safe for concurrent use; in practice the set-up hook and
// the settings commands call it on the main thread.
#pragma once

#include "library/result.h"

namespace velmora {

class Autostart {
 public:
  Autostart() = default;
  Autostart(const Autostart&) = delete;
  Autostart& operator=(const Autostart&) = delete;
  virtual ~Autostart() = default;

  // true: creates the entry, or renews an existing one so that it starts the
  // executable that runs now. false: removes the entry; having none is
  // success. Returns success, or an error with the system's text; a failure
  // leaves the entry as it was.
  virtual Status set_enabled(bool enabled) = 0;
};

}  // namespace velmora

// Broadcast of named events to every page of the desktop program: the pages
// learn of new captures, finished OCR jobs, import progress, a changed theme
// and the search hotkey only through these events.
//
// Thread contract: safe for concurrent use from any thread. Worker threads
// (OCR, imports, delayed captures) and the command thread emit while the
// main thread runs the event loop, so an implementation that may touch its windows only on the main
// thread hands the event over to that thread and returns without waiting for
// the pages. Events emitted by one thread reach every page in the order that
// thread emitted them; there is no order between threads.
#pragma once

#include <string_view>

#include "library/json.h"
#include "library/result.h"

namespace velmora {

class Broadcaster {
 public:
  Broadcaster() = default;
  Broadcaster(const Broadcaster&) = delete;
  Broadcaster& operator=(const Broadcaster&) = delete;
  virtual ~Broadcaster() = default;

  // Sends `event` with `payload` to every open window. A window that is
  // created later does not receive it. Returns success once the event is on
  // its way (it may still be waiting for the main thread), or an error when
  // it cannot be delivered at all (the shell is gone, the payload cannot be
  // written). Every caller may ignore the error: no outcome depends on it.
  // REQUIRES: event is not empty. The payload is copied; the caller keeps it.
  virtual Status emit(std::string_view event, const Json& payload) = 0;
};

}  // namespace velmora

// Control of the program's own process (exit, restart) and hand-over of a
// folder, file or address to the desktop's own programs (file manager,
// default application), which run on their own, unobserved.
//
// Thread contract: safe for concurrent use from any thread.
#pragma once

#include <string_view>

#include "library/result.h"

namespace velmora {

class ProcessControl {
 public:
  ProcessControl() = default;
  ProcessControl(const ProcessControl&) = delete;
  ProcessControl& operator=(const ProcessControl&) = delete;
  virtual ~ProcessControl() = default;

  // Ends the program with `code` at once: no shutdown work, no destructors
  // of globals, so detached threads never meet destroyed objects; queued
  // work of other threads is dropped. Callers do nothing after this call (a
  // replacement for tests records the code and returns).
  virtual void exit(int code) = 0;

  // Starts the same executable again with the same command-line arguments
  // and environment, then ends this process with code 0 as exit() does. On
  // success the call does not return (a replacement for tests records it and
  // returns success). Returns an error with the system's text when the new
  // program cannot be started; this process then goes on unchanged.
  virtual Status restart() = 0;

  // Opens a folder in the file manager, a file in its default application,
  // or an address (a URI with a scheme, e.g. "https://...") in the program
  // registered for its scheme, without waiting for that program. No shell sees the text: it reaches the program as one
  // argument or one D-Bus value, whatever characters it holds. Returns
  // success once the request is handed over, or an error with the system's
  // text when no program could be started for it. Whether the target exists
  // is not checked.
  // REQUIRES: target is not empty.
  virtual Status open(std::string_view target) = 0;

  // Shows the folder that holds the file at `path` in the file manager with
  // the file selected (where the file manager cannot select, it opens the
  // folder). Waits for the file manager only a few seconds at most, to learn
  // whether one took the request. Returns success, or an error saying so
  // when no file manager could be reached or none opened the folder.
  // REQUIRES: path is absolute.
  virtual Status reveal(std::string_view path) = 0;
};

}  // namespace velmora

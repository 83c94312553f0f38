// The library window as the built-in configuration declares it: the shell
// makes it before the set-up, and the back end, which makes the other
// windows beside it, reads the same value (one spec, declared here, below
// the back end).
//
// Thread contract: a pure function.
#pragma once

#include <string>

#include "platform/windows.h"

namespace velmora {

inline WindowSpec main_window_spec() {
  WindowSpec spec;
  spec.label = "main";
  spec.page = "index.html";
  spec.title = "velmora";
  spec.size = {1100, 760};
  spec.min_size = LogicalSize{720, 480};
  spec.visible = true;
  spec.resizable = true;
  spec.decorations = false;  // the page draws its own title bar
  spec.transparent = false;
  spec.always_on_top = false;
  spec.skip_taskbar = false;
  spec.shadow = true;
  // The library imports what is dropped on it; no other page does.
  spec.accepts_file_drops = true;
  return spec;
}

}  // namespace velmora

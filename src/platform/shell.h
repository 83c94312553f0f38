// The application handle: the shell services that commands, handlers and
// the program's threads reach the desktop through. Commands receive it from
// the dispatcher; a thread that needs it (the OCR worker broadcasts, a
// delayed capture copies to the clipboard) gets a copy.
//
// Thread contract: a ShellServices value is copied freely and read from any
// thread. Each service keeps its own thread contract (broadcaster,
// clipboard, process control, autostart, file protocol, screen capture and
// window inspection may be used from any thread; windows, tray, global
// shortcuts and dialogs only from the main thread).
#pragma once

#include "platform/autostart.h"
#include "platform/broadcaster.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/file_protocol.h"
#include "platform/global_shortcuts.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/tray.h"
#include "platform/window_inspector.h"
#include "platform/windows.h"

namespace velmora {

// Pointers rather than references so that a test can swap one service for a
// wrapper in a copy. Every member is set (never null) and the services
// outlive every copy: the real ones live until the process ends.
struct ShellServices {
  Broadcaster* broadcaster = nullptr;
  Clipboard* clipboard = nullptr;
  Windows* windows = nullptr;
  Tray* tray = nullptr;
  GlobalShortcuts* shortcuts = nullptr;
  Dialogs* dialogs = nullptr;
  Autostart* autostart = nullptr;
  ProcessControl* process = nullptr;
  FileProtocol* file_protocol = nullptr;
  // The screen's pixels and the windows of other programs, for captures
  // and their context.
  ScreenCapture* screen = nullptr;
  WindowInspector* window_inspector = nullptr;
};

}  // namespace velmora

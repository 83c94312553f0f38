/*
 * Runs a test system tray on its own thread and X connection. The constructor starts run() and
 * waits briefly for it to claim the screen-0 tray selection. run() then announces the tray and
 * polls events, docking each window that sends a dock request. The destructor stops the poll and
 * joins the thread. The atomics stop_, written by the destructor, and icon_, written by run() and
 * read through icon(), are the state shared between the threads.
 */
#include "x11_app/tray_host.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>

namespace velmora::testing {

namespace {

// An icon window may be gone by the time the tray docks it (GTK makes its
// plug anew when it changes size); errors on the tray's own connection are
// ignored, those of other connections go to the handler before ours.
Display* g_tray_display = nullptr;
XErrorHandler g_previous_handler = nullptr;

int tray_error_handler(Display* display, XErrorEvent* error) {
  if (display == g_tray_display) return 0;
  return g_previous_handler ? g_previous_handler(display, error) : 0;
}

}  // namespace

TrayHost::TrayHost(int x, int y) : x_(x), y_(y) {
  // ready is a local captured by reference; the thread writes it only once, before run(), so it is
  // not used after the constructor's wait.
  std::atomic<int> ready{0};
  thread_ = std::thread([this, &ready] {
    ready = 1;
    run();
  });
  while (ready == 0) std::this_thread::yield();
  // The selection is taken in run(); give it a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  started_ = true;
}

TrayHost::~TrayHost() {
  // run() sees stop_ within one 10 ms poll pass, then destroys the tray window and closes its
  // display, so join returns shortly after.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TrayHost::run() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  g_tray_display = d;
  // The previous handler is kept so errors on other connections still reach it.
  g_previous_handler = XSetErrorHandler(tray_error_handler);
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  XSetWindowAttributes attributes{};
  // Override-redirect keeps a window manager from moving or decorating the tray, so it stays
  // exactly at (x_, y_).
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(d, screen);
  const Window tray = XCreateWindow(d, root, x_, y_, 120, 32, 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(d, tray);
  const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
  const Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
  const Atom manager = XInternAtom(d, "MANAGER", False);
  const Atom xembed = XInternAtom(d, "_XEMBED", False);
  const Atom orientation = XInternAtom(d, "_NET_SYSTEM_TRAY_ORIENTATION", False);
  // Under the system tray protocol, 0 means horizontal orientation.
  long horizontal = 0;
  XChangeProperty(d, tray, orientation, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&horizontal),
                  1);
  // Owning _NET_SYSTEM_TRAY_S0 makes this window the tray for screen 0; the MANAGER message below
  // tells clients that are already running.
  XSetSelectionOwner(d, selection, tray, CurrentTime);

  XEvent announce{};
  announce.xclient.type = ClientMessage;
  announce.xclient.window = root;
  announce.xclient.message_type = manager;
  announce.xclient.format = 32;
  announce.xclient.data.l[0] = CurrentTime;
  announce.xclient.data.l[1] = static_cast<long>(selection);
  announce.xclient.data.l[2] = static_cast<long>(tray);
  XSendEvent(d, root, False, StructureNotifyMask, &announce);
  XFlush(d);

  while (!stop_) {
    // XPending drains queued events without blocking, and the sleep below lets the loop check
    // stop_ every 10 ms.
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      // Opcode 0 in data.l[1] is a dock request, and data.l[2] holds the icon window to embed.
      if (e.type == ClientMessage && e.xclient.message_type == opcode && e.xclient.data.l[1] == 0) {
        const Window icon = static_cast<Window>(e.xclient.data.l[2]);
        XReparentWindow(d, icon, tray, 4, 4);
        XResizeWindow(d, icon, 24, 24);
        XEvent notify{};
        notify.xclient.type = ClientMessage;
        notify.xclient.window = icon;
        notify.xclient.message_type = xembed;
        notify.xclient.format = 32;
        notify.xclient.data.l[0] = CurrentTime;
        notify.xclient.data.l[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
        // data.l[3] names the embedder, and data.l[4] gives XEmbed protocol version 0.
        notify.xclient.data.l[3] = static_cast<long>(tray);
        notify.xclient.data.l[4] = 0;
        XSendEvent(d, icon, False, NoEventMask, &notify);
        XMapRaised(d, icon);
        XFlush(d);
        // Each docked icon replaces the previous one, so icon() reports the most recent.
        icon_ = icon;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XDestroyWindow(d, tray);
  XCloseDisplay(d);
}

}  // namespace velmora::testing

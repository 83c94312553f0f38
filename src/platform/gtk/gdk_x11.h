// The X11 facts the GTK shell and its tray ask of GDK, behind declarations
// that carry no Xlib header: Xlib's macros (`Status` first of all) would
// otherwise rename the program's own types in every file that includes one.
//
// Thread contract: main thread only, as GDK.
#pragma once

#include <gdk/gdk.h>

#include <cstdint>

namespace velmora::gtk {

// True when `display` is an X11 display (GDK may run on another backend).
bool is_x11_display(GdkDisplay* display);

// The X server's time of the last event `window` saw.
uint32_t x11_server_time(GdkWindow* window);

// The time of the last user event on `display`.
uint32_t x11_user_time(GdkDisplay* display);

// Marks `window` as raised on behalf of the user action of that time.
void set_x11_user_time(GdkWindow* window, uint32_t time);

// Whether the X server offers direct rendering (DRI3 or DRI2). Without it
// (a virtual framebuffer, a remote or VNC desktop, a machine without a
// graphics driver) OpenGL is Mesa's software renderer, which compiles a
// shader program for every new kind of drawing. Opens a connection of its
// own; true when none can be opened. Called before any other thread exists.
bool x_server_renders_directly();

// True when an XEmbed system tray owns the default screen's tray selection;
// false on a non-X11 display.
bool x11_system_tray_present();

}  // namespace velmora::gtk

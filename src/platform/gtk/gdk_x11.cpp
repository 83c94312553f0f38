/*
 * Answers the X11 questions through GDK's X11 calls and Xlib, so that no other file has to include
 * Xlib's headers. The direct-rendering probe opens a short-lived connection of its own. The tray
 * check asks the X server which client owns the screen's tray selection.
 */
#include "platform/gtk/gdk_x11.h"

#include <gdk/gdkx.h>

#include <string>

namespace velmora::gtk {

bool is_x11_display(GdkDisplay* display) { return display && GDK_IS_X11_DISPLAY(display); }

uint32_t x11_server_time(GdkWindow* window) { return gdk_x11_get_server_time(window); }

uint32_t x11_user_time(GdkDisplay* display) { return gdk_x11_display_get_user_time(display); }

void set_x11_user_time(GdkWindow* window, uint32_t time) { gdk_x11_window_set_user_time(window, time); }

bool x_server_renders_directly() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return true;
  int opcode = 0, event = 0, error = 0;
  // Either extension counts as direct rendering; the probe's own connection is closed before the
  // answer is returned.
  const bool direct = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                      XQueryExtension(display, "DRI2", &opcode, &event, &error);
  XCloseDisplay(display);
  return direct;
}

// An XEmbed system tray announces itself as the owner of this selection.
bool x11_system_tray_present() {
  GdkDisplay* display = gdk_display_get_default();
  if (!is_x11_display(display)) return false;
  GdkScreen* screen = gdk_display_get_default_screen(display);
  // The selection name ends in the screen number, e.g. screen 0 gives _NET_SYSTEM_TRAY_S0.
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  return XGetSelectionOwner(xdisplay, gdk_x11_get_xatom_by_name_for_display(display, name.c_str())) != 0;
}

}  // namespace velmora::gtk

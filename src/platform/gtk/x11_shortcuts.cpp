/*
 * Grabs hotkey combinations on the X root window and turns the matching key events into handler
 * calls. register_hotkey and unregister_hotkey run on the main thread, grab or release every lock
 * variant inside an X error trap, and keep grabs_ in step with what the server holds. The first
 * registration calls ensure_ready, which sets up auto-repeat detection, the Num Lock mask and the
 * event filter. The filter hands each X event to handle_key_event, which pairs presses with
 * releases per grab and passes each event through dispatch_ with its X time.
 */
#include "platform/gtk/x11_shortcuts.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
// Xlib names its status type `Status`, which is also ours.
#undef Status

#include <algorithm>

#include "platform/gtk/hotkey_keys.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/user_time.h"

namespace velmora::gtk {

namespace {

// Removing a matched event keeps GDK from handling the hotkey as an ordinary key press.
GdkFilterReturn key_filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* self = static_cast<X11GlobalShortcuts*>(data);
  return self->handle_key_event(xevent) ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
}

unsigned int find_numlock_mask(Display* display) {
  const KeyCode numlock = XKeysymToKeycode(display, XK_Num_Lock);
  if (numlock == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (!map) return 0;
  unsigned int mask = 0;
  for (int mod = 0; mod < 8; ++mod) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      // A modifier's index is its mask bit, so Num Lock on Mod2 (index 4) gives 1 << 4 = 0x10; if
      // the key sits on several modifiers, the last one found wins.
      if (map->modifiermap[mod * map->max_keypermod + k] == numlock) mask = 1u << mod;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

}  // namespace

// The default runs the handler on the thread of the filter and ignores the X time.
X11GlobalShortcuts::X11GlobalShortcuts() : dispatch_([](std::function<void()> run, uint32_t) { run(); }) {}

X11GlobalShortcuts::~X11GlobalShortcuts() {
  // The filter holds `this`, so it has to go before the object does.
  if (filter_installed_) gdk_window_remove_filter(nullptr, key_filter, this);
}

bool X11GlobalShortcuts::ensure_ready() {
  if (ready_) return true;
  GdkDisplay* gdisplay = gdk_display_get_default();
  // On a display that is not X11 nothing is set up and ready_ stays false, so each later
  // registration checks again and fails.
  if (!gdisplay || !GDK_IS_X11_DISPLAY(gdisplay)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdisplay);
  // Without it, holding the keys sends press/release pairs at the repeat
  // rate, which would start a capture for every repeat.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  numlock_mask_ = find_numlock_mask(display);
  // With no window given, the filter sees the events of every window, the root window's grabbed
  // keys among them.
  gdk_window_add_filter(nullptr, key_filter, this);
  filter_installed_ = true;
  ready_ = true;
  return true;
}

void X11GlobalShortcuts::set_handler(HotkeyHandler handler) {
  // The lambda captures by reference, which holds because the caller waits for the main thread, as
  // the header's contract states.
  if (!on_main_thread()) return call_on_main([&] { set_handler(std::move(handler)); });
  handler_ = std::move(handler);
}

bool X11GlobalShortcuts::is_registered(const Hotkey& hotkey) {
  if (!on_main_thread()) return call_on_main([&] { return is_registered(hotkey); });
  return std::any_of(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.hotkey == hotkey; });
}

Status X11GlobalShortcuts::register_hotkey(const Hotkey& hotkey) {
  if (!on_main_thread()) return call_on_main([&] { return register_hotkey(hotkey); });
  const std::string name = describe_hotkey(hotkey);
  // The X server would accept a second grab of the same keys from this client, so a duplicate is
  // caught here.
  if (is_registered(hotkey)) return fail(name + " is already registered by velmora");
  if (!ensure_ready()) return fail("global shortcuts need an X11 display");
  const auto keysym = keysym_for_key(hotkey.key);
  GdkDisplay* gdisplay = gdk_display_get_default();
  Display* display = GDK_DISPLAY_XDISPLAY(gdisplay);
  // A keycode of 0 covers both a key with no keysym and a keysym with no key on this keyboard.
  const KeyCode keycode = keysym ? XKeysymToKeycode(display, *keysym) : 0;
  if (keycode == 0) return fail("the key of " + name + " is not on this keyboard");
  const Window root = DefaultRootWindow(display);
  const unsigned int mask = x_modifier_mask(hotkey.modifiers);
  const std::vector<unsigned int> variants = lock_variants(mask, numlock_mask_);

  // Grab errors reach the client asynchronously; popping the trap waits for the server and gives
  // back an error code.
  gdk_x11_display_error_trap_push(gdisplay);
  for (unsigned int state : variants) XGrabKey(display, keycode, state, root, False, GrabModeAsync, GrabModeAsync);
  const int error = gdk_x11_display_error_trap_pop(gdisplay);
  if (error != 0) {
    // Undo the variants that were taken: an ungrab only ever releases this
    // client's own grabs, so the other program's stay untouched.
    gdk_x11_display_error_trap_push(gdisplay);
    // Every variant is released, because the trap reports an error code and not which variants it
    // came from.
    for (unsigned int state : variants) XUngrabKey(display, keycode, state, root);
    gdk_x11_display_error_trap_pop_ignored(gdisplay);
    if (error == BadAccess) return fail(name + " is already taken by another program");
    return fail("cannot grab " + name + " (X error " + std::to_string(error) + ")");
  }
  // The stored mask is the one without lock bits; handle_key_event compares key states against it.
  grabs_.push_back(Grab{hotkey, keycode, mask, false});
  return ok();
}

Status X11GlobalShortcuts::unregister_hotkey(const Hotkey& hotkey) {
  if (!on_main_thread()) return call_on_main([&] { return unregister_hotkey(hotkey); });
  auto it = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.hotkey == hotkey; });
  if (it == grabs_.end()) return fail(describe_hotkey(hotkey) + " is not registered");
  GdkDisplay* gdisplay = gdk_display_get_default();
  Display* display = GDK_DISPLAY_XDISPLAY(gdisplay);
  const Window root = DefaultRootWindow(display);
  gdk_x11_display_error_trap_push(gdisplay);
  // The variants are computed again from the stored mask and numlock_mask_. If the server reports
  // an error, the grab stays in grabs_.
  for (unsigned int state : lock_variants(it->mask, numlock_mask_)) XUngrabKey(display, it->keycode, state, root);
  const int error = gdk_x11_display_error_trap_pop(gdisplay);
  if (error != 0) return fail("cannot release " + describe_hotkey(hotkey) + " (X error " + std::to_string(error) + ")");
  grabs_.erase(it);
  return ok();
}

bool X11GlobalShortcuts::handle_key_event(void* raw) {
  auto* event = static_cast<XEvent*>(raw);
  if (event->type != KeyPress && event->type != KeyRelease) return false;
  const XKeyEvent& key = event->xkey;
  // Only events reported to the root window, where the grabs are, count; keys typed into the
  // program's own windows pass on.
  if (key.window != key.root) return false;
  const bool press = event->type == KeyPress;
  for (Grab& grab : grabs_) {
    if (grab.keycode != static_cast<int>(key.keycode)) continue;
    if (press) {
      // The state must equal the stored mask exactly, so a combination held with one more modifier
      // does not fire.
      if (significant_state(key.state) != grab.mask) continue;
      // Auto-repeat (detectable) sends further presses without releases.
      if (grab.held) return true;
      // Further presses while held are swallowed without calling the handler.
      grab.held = true;
    } else {
      // The modifiers may already be up when the key comes up; the grab is
      // active until then, so the release belongs to the held combination.
      if (!grab.held) continue;
      // A release with no matching press, such as one for a key already held before the grab, is
      // skipped.
      grab.held = false;
    }
    // Copies are taken because unregister_hotkey may erase this grab before the dispatched call
    // runs.
    const Hotkey hotkey = grab.hotkey;
    const HotkeyState state = press ? HotkeyState::kPressed : HotkeyState::kReleased;
    const uint32_t time = static_cast<uint32_t>(key.time);
    if (handler_) {
      // The handler is copied, so a later set_handler does not change an event already queued.
      HotkeyHandler handler = handler_;
      dispatch_(
          [handler, hotkey, state, time] {
            // The time is set on the thread that runs the handler, so window focus requests made
            // there carry the key's time.
            ScopedUserTime scoped(time);
            handler(hotkey, state);
          },
          time);
    }
    return true;
  }
  return false;
}

}  // namespace velmora::gtk

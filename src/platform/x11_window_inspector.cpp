/*
 * Answers window queries on X11 from window properties and geometry. Each query that takes a
 * window checks its id with to_window() and then runs inside connection_.with(), reading
 * properties through read() or Session::property(). The queries that return bool, a number or
 * optional turn a missing display or a failed read into their absent value through value_or().
 * is_hidden(), frame_bounds() and window_rect() return the error instead. executable_path() and
 * current_process_id() use /proc and the process, not the display.
 */
#include "platform/x11_window_inspector.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "library/text.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's macro would rename the project's own Status type.
#undef Status

namespace velmora {
namespace {

using x11::Property;
using x11::Session;

// X identifiers are 32 bits on the wire; a larger value would silently name
// another window once Xlib truncates it.
std::optional<Window> to_window(WindowId id) {
  // kNoWindow maps to nullopt as well, so the callers give their absent value without contacting
  // the server.
  if (id == kNoWindow || id > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<Window>(id);
}

// The property, or nullopt when it is absent or the window cannot be asked.
std::optional<Property> read(Session& s, Window w, const char* name, Atom type = AnyPropertyType) {
  auto prop = s.property(w, name, type);
  // Swallows the error case, so callers cannot tell a missing property from a failed request.
  return prop ? *prop : std::nullopt;
}

bool has_atom(const Property& prop, Atom atom) {
  // Atoms are compared as 32-bit items, as Property stores them; None never matches, so an atom
  // that could not be interned counts as absent.
  return atom != None &&
         std::find(prop.items.begin(), prop.items.end(), static_cast<uint32_t>(atom)) != prop.items.end();
}

std::string as_text(const Property& prop) { return std::string(prop.bytes.begin(), prop.bytes.end()); }

// A text property in UTF-8, from any of the encodings ICCCM and EWMH use.
std::optional<std::string> decode_text(Session& s, const Property& prop) {
  if (prop.format != 8) return std::nullopt;
  // UTF8_STRING goes through sanitize_utf8 because a client can store invalid bytes under that
  // type.
  if (prop.type == s.atom("UTF8_STRING")) return sanitize_utf8(as_text(prop));
  if (prop.type == XA_STRING) return x11::latin1_to_utf8(as_text(prop));
  // COMPOUND_TEXT is converted by Xlib; the property's bytes are lent to it and are not copied.
  if (prop.type == s.atom("COMPOUND_TEXT")) {
    XTextProperty text;
    text.value = const_cast<unsigned char*>(prop.bytes.data());
    text.encoding = prop.type;
    text.format = 8;
    text.nitems = prop.bytes.size();
    char** list = nullptr;
    int count = 0;
    // Xutf8TextPropertyToTextList returns a negative status on failure and a count of
    // unconvertible characters otherwise, so only values below Success are rejected.
    if (Xutf8TextPropertyToTextList(s.display(), &text, &list, &count) < Success || list == nullptr)
      return std::nullopt;
    std::string joined;
    // A multi-element text is joined with nothing in between.
    for (int i = 0; i < count; ++i) joined += list[i];
    XFreeStringList(list);
    return sanitize_utf8(joined);
  }
  return std::nullopt;
}

// The first label of a host name, lower-cased: "box.example.org" and "box"
// are the same machine.
std::string host_label(std::string_view host) { return ascii_lower(host.substr(0, host.find('.'))); }

Result<WindowBounds> geometry(Session& s, Window w) {
  s.clear_error();
  Window root = None;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  // XGetGeometry gives x and y relative to the parent, which under a reparenting window manager is
  // the frame, so only the size and root are used from it.
  if (!XGetGeometry(s.display(), w, &root, &x, &y, &width, &height, &border, &depth))
    return fail(s.error_text("XGetGeometry failed"));
  Window child = None;
  int root_x = 0, root_y = 0;
  // Translates the window's inner origin into root coordinates.
  if (!XTranslateCoordinates(s.display(), w, root, 0, 0, &root_x, &root_y, &child))
    return fail(s.error_text("XTranslateCoordinates failed"));
  // The border lies outside the origin, so it widens all four sides; for example root_x 100, width
  // 50 and border 2 give left 98 and right 152.
  const int b = static_cast<int>(border);
  return WindowBounds{root_x - b, root_y - b, root_x + static_cast<int>(width) + b,
                      root_y + static_cast<int>(height) + b};
}

}  // namespace

X11WindowInspector::X11WindowInspector(std::optional<std::string> display_name)
    : connection_(std::move(display_name)) {}

WindowId X11WindowInspector::foreground_window() {
  auto found = connection_.with([](Session& s) -> Result<WindowId> {
    auto active = read(s, s.root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // A missing, malformed or empty _NET_ACTIVE_WINDOW means no window is in front.
    if (!active || active->format != 32 || active->items.empty()) return kNoWindow;
    return WindowId{active->items[0]};
  });
  return found.value_or(kNoWindow);
}

std::optional<std::string> X11WindowInspector::title(WindowId window) {
  auto w = to_window(window);
  if (!w) return std::nullopt;
  auto found = connection_.with([&](Session& s) -> Result<std::optional<std::string>> {
    // _NET_WM_NAME is tried first. An empty or undecodable value falls through to WM_NAME.
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
      if (auto prop = read(s, *w, name)) {
        auto text = decode_text(s, *prop);
        if (text && !text->empty()) return text;
      }
    }
    return std::optional<std::string>();
  });
  return found.value_or(std::nullopt);
}

uint32_t X11WindowInspector::process_id(WindowId window) {
  auto w = to_window(window);
  if (!w) return 0;
  auto found = connection_.with([&](Session& s) -> Result<uint32_t> {
    auto pid = read(s, *w, "_NET_WM_PID", XA_CARDINAL);
    // Without _NET_WM_PID there is no process, and the host check below is skipped.
    if (!pid || pid->format != 32 || pid->items.empty()) return 0u;
    if (auto machine = read(s, *w, "WM_CLIENT_MACHINE")) {
      char local[HOST_NAME_MAX + 1] = {0};
      // One byte of the buffer is kept back so the name stays NUL-terminated even if gethostname
      // truncates it. Comparing first labels lets "box.example.org" match a local name of "box".
      if (gethostname(local, sizeof(local) - 1) == 0 && host_label(as_text(*machine)) != host_label(local)) return 0u;
    }
    return pid->items[0];
  });
  return found.value_or(0);
}

Result<std::string> X11WindowInspector::executable_path(uint32_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char buffer[PATH_MAX];
  // readlink does not terminate the text; n counts the bytes it wrote.
  const ssize_t n = readlink(link.c_str(), buffer, sizeof(buffer));
  if (n < 0) return fail(std::string(std::strerror(errno)));
  // n equal to the buffer size means the link may have been cut off.
  if (static_cast<size_t>(n) >= sizeof(buffer)) return fail("executable path is too long");
  std::string path(buffer, static_cast<size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  // A path that is only " (deleted)" is kept as it is.
  if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return path;
}

uint32_t X11WindowInspector::current_process_id() { return static_cast<uint32_t>(getpid()); }

bool X11WindowInspector::is_visible(WindowId window) {
  auto w = to_window(window);
  if (!w) return false;
  auto found = connection_.with([&](Session& s) -> Result<bool> {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(s.display(), *w, &attributes)) return false;
    // IsViewable requires the window and all its ancestors to be mapped; a mapped window under an
    // unmapped parent is not visible.
    return attributes.map_state == IsViewable;
  });
  return found.value_or(false);
}

bool X11WindowInspector::is_minimized(WindowId window) {
  auto w = to_window(window);
  if (!w) return false;
  auto found = connection_.with([&](Session& s) -> Result<bool> {
    auto state = read(s, *w, "WM_STATE", s.atom("WM_STATE"));
    // WM_STATE's first item is the ICCCM state; only IconicState counts as minimized.
    return state && state->format == 32 && !state->items.empty() && state->items[0] == IconicState;
  });
  return found.value_or(false);
}

Result<bool> X11WindowInspector::is_hidden(WindowId window) {
  auto w = to_window(window);
  if (!w) return fail("no such window");
  return connection_.with([&](Session& s) -> Result<bool> {
    // Errors on the window's own properties are returned; the current-desktop read below treats a
    // failure as "not hidden".
    VELMORA_ASSIGN(auto state, s.property(*w, "_NET_WM_STATE", XA_ATOM));
    if (state && has_atom(*state, s.atom("_NET_WM_STATE_HIDDEN"))) return true;
    VELMORA_ASSIGN(auto desktop, s.property(*w, "_NET_WM_DESKTOP", XA_CARDINAL));
    // No desktop, or 0xFFFFFFFF, which EWMH uses for a window on all desktops, means not hidden by
    // its desktop.
    if (!desktop || desktop->items.empty() || desktop->items[0] == 0xFFFFFFFFu) return false;
    auto current = read(s, s.root(), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    return current && !current->items.empty() && current->items[0] != desktop->items[0];
  });
}

std::optional<std::string> X11WindowInspector::class_name(WindowId window) {
  auto w = to_window(window);
  if (!w) return std::nullopt;
  auto found = connection_.with([&](Session& s) -> Result<std::optional<std::string>> {
    auto prop = read(s, *w, "WM_CLASS", XA_STRING);
    if (!prop || prop->format != 8 || prop->bytes.empty()) return std::optional<std::string>();
    // "instance\0class\0"
    const std::string all = as_text(*prop);
    const size_t end_of_instance = all.find('\0');
    std::string part = end_of_instance == std::string::npos ? all : all.substr(end_of_instance + 1);
    if (const size_t nul = part.find('\0'); nul != std::string::npos) part.resize(nul);
    // Without a NUL, end_of_instance is npos and the whole text is the instance.
    if (part.empty()) part = all.substr(0, end_of_instance);
    if (part.empty()) return std::optional<std::string>();
    return std::optional<std::string>(x11::latin1_to_utf8(part));
  });
  return found.value_or(std::nullopt);
}

bool X11WindowInspector::is_desktop_or_dock(WindowId window) {
  auto w = to_window(window);
  if (!w) return false;
  auto found = connection_.with([&](Session& s) -> Result<bool> {
    auto types = read(s, *w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    return types && (has_atom(*types, s.atom("_NET_WM_WINDOW_TYPE_DESKTOP")) ||
                     has_atom(*types, s.atom("_NET_WM_WINDOW_TYPE_DOCK")));
  });
  return found.value_or(false);
}

Result<WindowBounds> X11WindowInspector::frame_bounds(WindowId window) {
  auto w = to_window(window);
  if (!w) return fail("no such window");
  return connection_.with([&](Session& s) -> Result<WindowBounds> {
    // A missing _NET_FRAME_EXTENTS is an error here rather than zero extents.
    VELMORA_ASSIGN(auto extents, s.property(*w, "_NET_FRAME_EXTENTS", XA_CARDINAL));
    if (!extents || extents->format != 32 || extents->items.size() < 4)
      return fail("the window manager publishes no frame for this window");
    VELMORA_ASSIGN(WindowBounds bounds, geometry(s, *w));
    // left, right, top, bottom; a value beyond any screen is not a frame.
    for (size_t i = 0; i < 4; ++i)
      if (extents->items[i] > 0xFFFF) return fail("the window manager publishes no valid frame for this window");
    // For example bounds {98, 50, 152, 300} with extents {4, 4, 30, 4} give {94, 20, 156, 304}.
    bounds.left -= static_cast<int32_t>(extents->items[0]);
    bounds.right += static_cast<int32_t>(extents->items[1]);
    bounds.top -= static_cast<int32_t>(extents->items[2]);
    bounds.bottom += static_cast<int32_t>(extents->items[3]);
    return bounds;
  });
}

Result<WindowBounds> X11WindowInspector::window_rect(WindowId window) {
  auto w = to_window(window);
  if (!w) return fail("no such window");
  return connection_.with([&](Session& s) { return geometry(s, *w); });
}

}  // namespace velmora

#include "platform/x11_connection.h"

#include <cstdlib>
#include <mutex>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib's macro would rename the project's own Status type below.
#undef Status

namespace velmora::x11 {
namespace {

// The connections of this program's X11 services, so that the process-wide
// handlers can tell their errors from those of other code. Guarded by
// registry_mu; the handlers run on the thread whose request failed, which
// holds that connection's own lock, never this one.
std::mutex registry_mu;
std::map<Display*, ErrorRecord*>& registry() {
  static auto* connections = new std::map<Display*, ErrorRecord*>();
  return *connections;
}
XErrorHandler previous_error_handler = nullptr;
XIOErrorHandler previous_io_error_handler = nullptr;

ErrorRecord* record_of(Display* display) {
  std::lock_guard<std::mutex> lock(registry_mu);
  auto it = registry().find(display);
  return it == registry().end() ? nullptr : it->second;
}

int on_x_error(Display* display, XErrorEvent* event) {
  if (ErrorRecord* record = record_of(display)) {
    // The first error explains the failure best; later ones follow from it.
    if (record->error_code == 0) {
      record->error_code = event->error_code;
      record->request_code = event->request_code;
    }
    return 0;
  }
  return previous_error_handler ? previous_error_handler(display, event) : 0;
}

int on_x_io_error(Display* display) {
  if (ErrorRecord* record = record_of(display)) {
    record->broken = true;
    return 0;
  }
  return previous_io_error_handler ? previous_io_error_handler(display) : 0;
}

// Called by Xlib after the IO error handler; Xlib's own version exits the
// process. Returning leaves the display marked as failed: every later request
// on it fails at once, and the connection is dropped after the current call.
void on_x_io_exit(Display* display, void*) {
  if (ErrorRecord* record = record_of(display)) record->broken = true;
}

void install_handlers_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    previous_error_handler = XSetErrorHandler(on_x_error);
    previous_io_error_handler = XSetIOErrorHandler(on_x_io_error);
  });
}

}  // namespace

Window Session::root() const { return DefaultRootWindow(display_); }

Atom Session::atom(const char* name) {
  auto it = atoms_->find(name);
  if (it != atoms_->end()) return it->second;
  Atom atom = XInternAtom(display_, name, False);
  if (atom != None) atoms_->emplace(name, atom);
  return atom;
}

std::string Session::error_text(std::string_view fallback) const {
  if (errors_->broken) return "connection to the X server was lost";
  if (errors_->error_code == 0) return std::string(fallback);
  char text[256] = {0};
  XGetErrorText(display_, errors_->error_code, text, sizeof(text));
  std::string message = text[0] ? text : "X error " + std::to_string(errors_->error_code);
  // Core requests have names in Xlib's error database; extension requests
  // (major code 128 and up) only a number.
  const std::string code = std::to_string(errors_->request_code);
  char request[128] = {0};
  XGetErrorDatabaseText(display_, "XRequest", code.c_str(), "", request, sizeof(request));
  message += request[0] ? std::string(" in ") + request : " in request " + code;
  return message;
}

Result<std::optional<Property>> Session::property(Window window, const char* name, Atom type) {
  const Atom property_atom = atom(name);
  if (property_atom == None) return fail(error_text("cannot intern atom " + std::string(name)));
  clear_error();
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  // 4 MiB of 32-bit units: far beyond any title, class or state list, and a
  // bound against a property of absurd size.
  constexpr long kMaxUnits = 1L << 20;
  const int status = XGetWindowProperty(display_, window, property_atom, 0, kMaxUnits, False, type, &actual_type,
                                        &actual_format, &count, &bytes_after, &data);
  if (status != Success) {
    if (data) XFree(data);
    return fail(error_text("cannot read property " + std::string(name)));
  }
  struct Freer {
    unsigned char* p;
    ~Freer() {
      if (p) XFree(p);
    }
  } freer{data};
  if (actual_type == None || (type != AnyPropertyType && actual_type != type) || data == nullptr)
    return std::optional<Property>();
  Property prop;
  prop.type = actual_type;
  prop.format = actual_format;
  if (actual_format == 8) {
    prop.bytes.assign(data, data + count);
  } else if (actual_format == 32) {
    const long* items = reinterpret_cast<const long*>(data);
    prop.items.reserve(count);
    for (unsigned long i = 0; i < count; ++i) prop.items.push_back(static_cast<uint32_t>(items[i]));
  } else if (actual_format == 16) {
    const short* items = reinterpret_cast<const short*>(data);
    prop.items.reserve(count);
    for (unsigned long i = 0; i < count; ++i) prop.items.push_back(static_cast<uint16_t>(items[i]));
  }
  return std::optional<Property>(std::move(prop));
}

Connection::Connection(std::optional<std::string> display_name) : display_name_(std::move(display_name)) {}

Connection::~Connection() {
  std::lock_guard<std::mutex> lock(mu_);
  if (display_ != nullptr) drop_locked();
}

Status Connection::open_locked() {
  if (display_ != nullptr) return ok();
  install_handlers_once();
  const char* name = display_name_ ? display_name_->c_str() : std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return fail("cannot open X display (DISPLAY is not set)");
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return fail("cannot open X display \"" + std::string(name) + "\"");
  errors_ = ErrorRecord{};
  atoms_.clear();
  {
    std::lock_guard<std::mutex> registry_lock(registry_mu);
    registry()[display] = &errors_;
  }
  XSetIOErrorExitHandler(display, on_x_io_exit, nullptr);
  display_ = display;
  return ok();
}

void Connection::drop_locked() {
  // After a break this runs on the thread that saw it, right after the
  // failed call: Xlib keeps a broken display locked for that thread, so it
  // is closed here and never handed to another thread. The display stays
  // registered while it closes, so that an error on the way out is still
  // recorded here rather than handed to another handler.
  Display* display = display_;
  XCloseDisplay(display);
  {
    // Another connection may meanwhile have been given the freed address.
    std::lock_guard<std::mutex> registry_lock(registry_mu);
    auto it = registry().find(display);
    if (it != registry().end() && it->second == &errors_) registry().erase(it);
  }
  display_ = nullptr;
  errors_ = ErrorRecord{};
  atoms_.clear();
}

std::string latin1_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace velmora::x11

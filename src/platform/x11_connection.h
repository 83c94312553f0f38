// A private connection to the X server, shared by the calls of one X11
// service: opened on first use, reopened after the server connection broke,
// and guarded so that Xlib sees one caller at a time.
//
// Xlib's default handlers end the process on any protocol error (a window
// that vanished between two requests) and on a broken connection. While a
// connection exists, process-wide handlers are in place that record the
// errors of this program's own connections for the call that caused them and
// let the call fail; errors on displays opened by other code (the desktop
// toolkit's own connection) are passed on to the handler that was installed
// before, so their behaviour is unchanged.
//
// Thread contract: safe for concurrent use; with() serialises the callers.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"

// Xlib's display type, declared here so that Xlib's macros (Status, None,
// Bool, ...) stay out of every file that includes this header.
struct _XDisplay;

namespace velmora::x11 {

using Display = ::_XDisplay;
using Atom = unsigned long;    // as Xlib's Atom
using Window = unsigned long;  // as Xlib's Window
inline constexpr Atom kAnyPropertyType = 0;

// One window property as the server holds it. 32-bit items arrive from Xlib
// as `long`; they are kept here as the 32-bit values they are.
struct Property {
  Atom type = 0;
  int format = 0;                    // 8, 16 or 32
  std::vector<unsigned char> bytes;  // format 8
  std::vector<uint32_t> items;       // format 32
};

// What the X error handler recorded for one connection.
struct ErrorRecord {
  int error_code = 0;  // 0: no error since the last clear
  unsigned char request_code = 0;
  bool broken = false;  // the connection to the server is lost
};

// The open display, handed to the function that with() runs. Valid only
// during that call.
class Session {
 public:
  Session(Display* display, ErrorRecord* errors, std::map<std::string, Atom>* atoms)
      : display_(display), errors_(errors), atoms_(atoms) {}

  Display* display() const { return display_; }
  Window root() const;

  // The atom of `name`, interned once per connection. None when the server
  // cannot be asked.
  Atom atom(const char* name);

  // Forgets the error recorded so far, before a request whose failure the
  // caller wants to describe.
  void clear_error() { errors_->error_code = 0; }
  // True when an X error was recorded since clear_error().
  bool has_error() const { return errors_->error_code != 0; }
  // The text of the first X error since clear_error(), or `fallback` when
  // none was recorded (a request can fail without one).
  std::string error_text(std::string_view fallback) const;

  // Reads the property `name` of `window`, accepting any type when `type`
  // is kAnyPropertyType. Returns the property, nullopt when the window does
  // not have it (or has it with another type), or an error with the X
  // error's text when the window cannot be asked.
  Result<std::optional<Property>> property(Window window, const char* name, Atom type = kAnyPropertyType);

 private:
  Display* display_;
  ErrorRecord* errors_;
  std::map<std::string, Atom>* atoms_;
};

class Connection {
 public:
  // `display_name` as for XOpenDisplay; nullopt uses the DISPLAY variable.
  explicit Connection(std::optional<std::string> display_name = std::nullopt);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs fn(Session&) with the display open, holding the connection's lock.
  // fn returns a Result<T>; with() returns it, or the error "cannot open X
  // display ..." when no connection can be made (the next call tries
  // again). When the connection broke during fn, whatever fn made of the
  // failed requests is replaced by the error "connection to the X server
  // was lost", and the connection is dropped so that the next call
  // connects anew.
  template <class F>
  auto with(F&& fn) -> decltype(fn(std::declval<Session&>())) {
    std::lock_guard<std::mutex> lock(mu_);
    if (Status opened = open_locked(); !opened) return std::unexpected(opened.error());
    Session session(display_, &errors_, &atoms_);
    auto result = fn(session);
    if (errors_.broken) {
      drop_locked();
      return fail("connection to the X server was lost");
    }
    return result;
  }

 private:
  Status open_locked();
  void drop_locked();

  std::mutex mu_;
  std::optional<std::string> display_name_;
  Display* display_ = nullptr;
  ErrorRecord errors_;
  std::map<std::string, Atom> atoms_;
};

// Latin-1 (the encoding of the STRING property type) to UTF-8.
std::string latin1_to_utf8(std::string_view text);

}  // namespace velmora::x11

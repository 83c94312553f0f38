// Errors as values: every operation that can fail returns Result<T> (or Status)
// instead of throwing across a module boundary.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// An error carries the text a user or log line shows, plus the SQLite result
// code of the failure at the bottom of its chain of causes (0 when the cause
// was not SQLite). Wrapping keeps the code so that callers can still classify
// a wrapped database failure (for example as a corrupt database).
struct Error {
  std::string message;
  int sqlite_code = 0;

  Error() = default;
  explicit Error(std::string msg, int code = 0) : message(std::move(msg)), sqlite_code(code) {}

  // "context: message", keeping the classification of the cause.
  Error wrapped(std::string_view context) const {
    Error e(std::string(context) + ": " + message, sqlite_code);
    return e;
  }
  const std::string& text() const { return message; }
};

template <class T>
using Result = std::expected<T, Error>;
using Status = std::expected<void, Error>;

inline std::unexpected<Error> fail(std::string message) { return std::unexpected<Error>(Error(std::move(message))); }
inline std::unexpected<Error> fail(Error error) { return std::unexpected<Error>(std::move(error)); }

inline Status ok() { return {}; }

}  // namespace velmora

// Propagates the error of an expression returning Result/Status; otherwise
// yields nothing. Usage: VELMORA_TRY(stmt.bind(1, x));
#define VELMORA_TRY(expr)                                                \
  do {                                                                   \
    auto&& velmora_try_r_ = (expr);                                      \
    if (!velmora_try_r_) return std::unexpected(velmora_try_r_.error()); \
  } while (0)

#define VELMORA_CONCAT_INNER_(a, b) a##b
#define VELMORA_CONCAT_(a, b) VELMORA_CONCAT_INNER_(a, b)
// Declares `lhs` from the value of a Result expression, propagating its error.
// Usage: VELMORA_ASSIGN(auto row, find_by_id(...));
#define VELMORA_ASSIGN(lhs, expr) VELMORA_ASSIGN_IMPL_(VELMORA_CONCAT_(velmora_r_, __LINE__), lhs, expr)
#define VELMORA_ASSIGN_IMPL_(tmp, lhs, expr)                \
  auto tmp = (expr);                                        \
  if (!tmp) return std::unexpected(std::move(tmp).error()); \
  lhs = std::move(*tmp)

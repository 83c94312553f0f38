// The JSON arguments of one page command, read by key and kind. Reading
// never throws; every refusal is the page's error text, already prefixed
// "invalid args `KEY` for command `NAME`: ".
//
// Arrays of small integers given directly as arguments (whole images sent as
// byte arrays by copy_png and save_annotated) are kept as compact byte
// vectors while parsing, never as one JSON node per byte.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/json.h"
#include "library/result.h"
#include "library/search.h"
#include "library/settings.h"

namespace velmora {

// A request's payload as the shell hands it over: JSON text, or raw bytes.
struct CommandPayload {
  bool is_bytes = false;
  std::string data;

  static CommandPayload json(std::string text) { return CommandPayload{false, std::move(text)}; }
  static CommandPayload raw(std::string bytes) { return CommandPayload{true, std::move(bytes)}; }
};

class CommandArgs {
 public:
  // Parses the payload; a malformed payload, or one nested deeper than
  // kMaxJsonDepth, makes every read fail with the reader's message. A
  // payload that is JSON but not an object has no keys.
  CommandArgs(std::string command, const CommandPayload& payload);

  const std::string& command() const { return command_; }

  // Required arguments. Absent: "command NAME missing required key KEY";
  // null or another kind: a type error in json_type_error's words
  // ("invalid type: string \"5\", expected i64").
  Result<int64_t> integer(std::string_view key) const;
  Result<int32_t> i32(std::string_view key) const;
  Result<uint32_t> u32(std::string_view key) const;
  Result<uint64_t> u64(std::string_view key) const;
  Result<bool> boolean(std::string_view key) const;
  Result<std::string> text(std::string_view key) const;
  Result<std::vector<std::string>> texts(std::string_view key) const;
  Result<std::vector<int64_t>> integers(std::string_view key) const;
  Result<std::vector<uint8_t>> bytes(std::string_view key) const;
  Result<SearchFilters> filters(std::string_view key) const;
  Result<Settings> settings(std::string_view key) const;

  // Optional arguments: absent or null take the default / nothing.
  Result<int64_t> integer_or(std::string_view key, int64_t fallback) const;
  Result<bool> boolean_or(std::string_view key, bool fallback) const;
  Result<std::optional<std::string>> opt_text(std::string_view key) const;

 private:
  enum class Presence { kAbsent, kNull, kValue };
  Presence presence(std::string_view key) const;
  Error refuse(std::string_view key, const std::string& description) const;
  Error missing(std::string_view key) const;
  // The value of a present, non-null key (bytes arrays materialised).
  Json value(std::string_view key) const;

  std::string command_;
  bool bytes_payload_ = false;
  std::optional<std::string> parse_error_;
  Json root_;  // an object, or null when the payload was not an object
  std::map<std::string, std::vector<uint8_t>, std::less<>> byte_arrays_;
};

}  // namespace velmora

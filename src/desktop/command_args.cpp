/*
 * Reads the JSON payload of an IPC command once into a DOM and answers typed lookups by key,
 * wording each failure with the key and the command. The constructor drives PayloadReader through
 * read_json, and arrays of bytes at the top level are kept apart in byte_arrays_, so presence,
 * value and the typed getters look there before the DOM. Every required getter first runs
 * VELMORA_ARG_PREAMBLE, which refuses a bytes payload, then a parse error, then an absent or null
 * key, in that order. The numeric getters then check the range through ranged. The _or and opt_
 * getters give their fallback only for a parsed payload whose key is absent or null.
 */
#include "desktop/command_args.h"

#include <limits>
#include <set>

namespace velmora {

namespace {

// Builds the DOM of a payload from the reader's events, except that an
// array given directly as a member of the top-level object is collected
// into a byte vector for as long as all its elements are integers from 0
// to 255.
class PayloadReader {
 public:
  // The payload's top-level value, holding every member except the arrays that end up in
  // byte_arrays.
  Json root;
  // Top-level members whose arrays held only integers from 0 to 255, by key; such members never
  // appear in root. An empty array also lands here.
  std::map<std::string, std::vector<uint8_t>, std::less<>> byte_arrays;
  // Set only when a key repeats within one object; key() then returns false.
  std::optional<std::string> error;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool v) { return add(Json(v)); }
  bool signed_integer(int64_t v) { return add(Json(v)); }
  // Only unsigned integers can join the compact form, and any other value spills it. Example:
  // {"ids":[1,2,300]} collects 1 and 2, then 300 exceeds 255, so root["ids"] becomes [1,2,300] and
  // byte_arrays gets no entry.
  bool unsigned_integer(uint64_t v) {
    if (compact_ && v <= 255) {
      compact_bytes_.push_back(static_cast<uint8_t>(v));
      return true;
    }
    return add(Json(v));
  }
  bool floating(double v, std::string_view text) {
    // "-0" is the integer zero, as every other integer text is an integer.
    if (text == "-0") return add(Json(int64_t{0}));
    return add(Json(v));
  }
  bool string(std::string& v) { return add(Json(std::move(v))); }

  // Each object gets its own key set, so the same name may recur in different objects without
  // being a duplicate.
  bool start_object() {
    open(Json::object());
    keys_.emplace_back();
    return true;
  }
  bool key(std::string& k) {
    if (!keys_.back().insert(k).second) {
      error = "duplicate field `" + k + "`";
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  bool end_object() {
    keys_.pop_back();
    stack_.pop_back();
    return true;
  }
  bool start_array() {
    // Depth one with an object on top means a member of the top-level object. A nested array
    // inside the compact one finds compact_ already set, so it opens normally and spills first.
    if (stack_.size() == 1 && stack_.back()->is_object() && !compact_) {
      compact_ = true;
      compact_key_ = key_;
      compact_bytes_.clear();
      return true;
    }
    open(Json::array());
    return true;
  }
  bool end_array() {
    // Still compact at the close means every element was a byte, so the member is stored only in
    // byte_arrays. compact_bytes_ is reset after the move so that the next array does not start
    // from a moved-from vector.
    if (compact_) {
      compact_ = false;
      byte_arrays[compact_key_] = std::move(compact_bytes_);
      compact_bytes_ = {};
      return true;
    }
    stack_.pop_back();
    return true;
  }

 private:
  // An element that is not a byte ends the compact form: the bytes so far
  // become an ordinary array, which then takes this element.
  void spill() {
    compact_ = false;
    Json arr = Json::array();
    for (uint8_t b : compact_bytes_) arr.push_back(b);
    compact_bytes_.clear();
    // The member is created in the top-level object under the array's key and pushed onto the
    // stack, so the end_array that closes it pops it like any opened array.
    Json& slot = (*stack_.back())[compact_key_];
    slot = std::move(arr);
    stack_.push_back(&slot);
  }
  // A scalar becomes the root when nothing is open; otherwise it becomes a member under key_ or
  // the next element of the open array.
  bool add(Json v) {
    if (compact_) spill();
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    Json& top = *stack_.back();
    if (top.is_object()) {
      top[key_] = std::move(v);
    } else {
      top.push_back(std::move(v));
    }
    return true;
  }
  // Like add, but the container is also pushed so that later values go into it. Its address is
  // taken only after the move into the parent. Only the deepest open container is ever changed, so
  // the pointers held for its ancestors stay valid.
  void open(Json v) {
    if (compact_) spill();
    if (stack_.empty()) {
      root = std::move(v);
      stack_.push_back(&root);
      return;
    }
    Json& top = *stack_.back();
    Json* slot;
    if (top.is_object()) {
      top[key_] = std::move(v);
      slot = &top[key_];
    } else {
      top.push_back(std::move(v));
      slot = &top.back();
    }
    stack_.push_back(slot);
  }

  // Pointers to the open containers, outermost first.
  std::vector<Json*> stack_;
  std::vector<std::set<std::string>> keys_;
  std::string key_;
  // True while the array of a top-level member is being gathered as bytes.
  bool compact_ = false;
  std::string compact_key_;
  std::vector<uint8_t> compact_bytes_;
};

// Checks that v is an integer within lo..hi and converts it to T. Unsigned and signed JSON
// integers are compared separately, so no conversion wraps. Example: for i32 the unsigned
// 3000000000 exceeds hi and is refused as "invalid value: integer `3000000000`, expected i32". For
// u32 (lo 0), the signed -1 fails i >= lo. Any non-integer, a float included, gets
// json_type_error.
template <class T>
Result<T> ranged(const CommandArgs&, const Json& v, const char* expected, int64_t lo, uint64_t hi,
                 const std::function<Error(const std::string&)>& refuse) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u <= hi) return static_cast<T>(u);
    return fail(refuse("invalid value: integer `" + std::to_string(u) + "`, expected " + expected));
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i >= lo && (i < 0 || static_cast<uint64_t>(i) <= hi)) return static_cast<T>(i);
    return fail(refuse("invalid value: integer `" + std::to_string(i) + "`, expected " + expected));
  }
  return fail(refuse(json_type_error(v, expected)));
}

}  // namespace

// A bytes payload or a payload that fails to parse keeps no values, and every getter then reports
// that. A root that is not an object keeps neither its DOM nor its byte arrays, so every key reads
// as absent.
CommandArgs::CommandArgs(std::string command, const CommandPayload& payload) : command_(std::move(command)) {
  if (payload.is_bytes) {
    bytes_payload_ = true;
    return;
  }
  PayloadReader reader;
  if (auto read = read_json(payload.data, reader); !read) {
    parse_error_ = read.error().message;
    return;
  }
  if (reader.root.is_object()) {
    root_ = std::move(reader.root);
    byte_arrays_ = std::move(reader.byte_arrays);
  }
}

// Every argument error reads "invalid args `KEY` for command `CMD`: DESCRIPTION".
Error CommandArgs::refuse(std::string_view key, const std::string& description) const {
  return Error("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + description);
}

Error CommandArgs::missing(std::string_view key) const {
  return refuse(key, "command " + command_ + " missing required key " + std::string(key));
}

// Byte arrays are looked up first, since they were kept out of root_. A null member is told apart
// from a missing one, so the getters can word the two differently and the _or getters can treat
// both as unset.
CommandArgs::Presence CommandArgs::presence(std::string_view key) const {
  if (byte_arrays_.find(key) != byte_arrays_.end()) return Presence::kValue;
  if (!root_.is_object()) return Presence::kAbsent;
  auto it = root_.find(key);
  if (it == root_.end()) return Presence::kAbsent;
  return it->is_null() ? Presence::kNull : Presence::kValue;
}

// REQUIRES: presence(key) is kValue. A byte array is rebuilt as a JSON array for callers that want
// a DOM.
Json CommandArgs::value(std::string_view key) const {
  if (auto it = byte_arrays_.find(key); it != byte_arrays_.end()) {
    Json arr = Json::array();
    for (uint8_t b : it->second) arr.push_back(b);
    return arr;
  }
  return *root_.find(key);
}

// The shared start of every required getter. The checks run in this order, so a bytes payload is
// reported before a parse error, and both before anything about the key.
#define VELMORA_ARG_PREAMBLE(key, expected)                                                           \
  if (bytes_payload_)                                                                                 \
    return fail(refuse(key, "command " + command_ + " expected a value for key " + std::string(key) + \
                                " but the IPC call used a bytes payload"));                           \
  if (parse_error_) return fail(refuse(key, *parse_error_));                                          \
  switch (presence(key)) {                                                                            \
    case Presence::kAbsent:                                                                           \
      return fail(missing(key));                                                                      \
    case Presence::kNull:                                                                             \
      return fail(refuse(key, json_type_error(Json(nullptr), expected)));                             \
    case Presence::kValue:                                                                            \
      break;                                                                                          \
  }

Result<int64_t> CommandArgs::integer(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "i64");
  auto refuser = [&](const std::string& d) { return refuse(key, d); };
  return ranged<int64_t>(*this, value(key), "i64", std::numeric_limits<int64_t>::min(),
                         static_cast<uint64_t>(std::numeric_limits<int64_t>::max()), refuser);
}

Result<int32_t> CommandArgs::i32(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "i32");
  auto refuser = [&](const std::string& d) { return refuse(key, d); };
  return ranged<int32_t>(*this, value(key), "i32", std::numeric_limits<int32_t>::min(),
                         static_cast<uint64_t>(std::numeric_limits<int32_t>::max()), refuser);
}

Result<uint32_t> CommandArgs::u32(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "u32");
  auto refuser = [&](const std::string& d) { return refuse(key, d); };
  return ranged<uint32_t>(*this, value(key), "u32", 0, std::numeric_limits<uint32_t>::max(), refuser);
}

Result<uint64_t> CommandArgs::u64(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "u64");
  auto refuser = [&](const std::string& d) { return refuse(key, d); };
  return ranged<uint64_t>(*this, value(key), "u64", 0, std::numeric_limits<uint64_t>::max(), refuser);
}

Result<bool> CommandArgs::boolean(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "a boolean");
  const Json v = value(key);
  if (!v.is_boolean()) return fail(refuse(key, json_type_error(v, "a boolean")));
  return v.get<bool>();
}

Result<std::string> CommandArgs::text(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "a string");
  const Json v = value(key);
  if (!v.is_string()) return fail(refuse(key, json_type_error(v, "a string")));
  return v.get<std::string>();
}

Result<std::vector<std::string>> CommandArgs::texts(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "a sequence");
  const Json v = value(key);
  if (!v.is_array()) return fail(refuse(key, json_type_error(v, "a sequence")));
  std::vector<std::string> out;
  for (const auto& e : v) {
    if (!e.is_string()) return fail(refuse(key, json_type_error(e, "a string")));
    out.push_back(e.get<std::string>());
  }
  return out;
}

Result<std::vector<int64_t>> CommandArgs::integers(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "a sequence");
  // A byte array needs no range check, since every byte fits in i64.
  if (auto it = byte_arrays_.find(key); it != byte_arrays_.end())
    return std::vector<int64_t>(it->second.begin(), it->second.end());
  const Json v = value(key);
  if (!v.is_array()) return fail(refuse(key, json_type_error(v, "a sequence")));
  std::vector<int64_t> out;
  auto refuser = [&](const std::string& d) { return refuse(key, d); };
  for (const auto& e : v) {
    VELMORA_ASSIGN(int64_t n, ranged<int64_t>(*this, e, "i64", std::numeric_limits<int64_t>::min(),
                                              static_cast<uint64_t>(std::numeric_limits<int64_t>::max()), refuser));
    out.push_back(n);
  }
  return out;
}

Result<std::vector<uint8_t>> CommandArgs::bytes(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "a sequence");
  if (auto it = byte_arrays_.find(key); it != byte_arrays_.end()) return it->second;
  const Json v = value(key);
  if (!v.is_array()) return fail(refuse(key, json_type_error(v, "a sequence")));
  std::vector<uint8_t> out;
  auto refuser = [&](const std::string& d) { return refuse(key, d); };
  for (const auto& e : v) {
    // An array that spilled can hold bytes only at its front, so each element is checked for
    // 0..255. For example, [1, 300] is refused at 300 as u8.
    VELMORA_ASSIGN(uint8_t b, ranged<uint8_t>(*this, e, "u8", 0, 255, refuser));
    out.push_back(b);
  }
  return out;
}

// Errors of the struct parser are wrapped with the key and the command.
Result<SearchFilters> CommandArgs::filters(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "struct SearchFilters");
  auto parsed = parse_search_filters(value(key));
  if (!parsed) return fail(refuse(key, parsed.error().message));
  return parsed;
}

Result<Settings> CommandArgs::settings(std::string_view key) const {
  VELMORA_ARG_PREAMBLE(key, "struct Settings");
  auto parsed = settings_from_json(value(key));
  if (!parsed) return fail(refuse(key, parsed.error().message));
  return parsed;
}

// The fallback is used only for a parsed payload whose key is absent or null. Otherwise integer
// reports the bytes payload, the parse error or a value of the wrong type.
Result<int64_t> CommandArgs::integer_or(std::string_view key, int64_t fallback) const {
  if (!bytes_payload_ && !parse_error_ && presence(key) != Presence::kValue) return fallback;
  return integer(key);
}

Result<bool> CommandArgs::boolean_or(std::string_view key, bool fallback) const {
  if (!bytes_payload_ && !parse_error_ && presence(key) != Presence::kValue) return fallback;
  return boolean(key);
}

// The same rule as integer_or, with no value as the fallback.
Result<std::optional<std::string>> CommandArgs::opt_text(std::string_view key) const {
  if (!bytes_payload_ && !parse_error_ && presence(key) != Presence::kValue) return std::optional<std::string>();
  VELMORA_ASSIGN(std::string s, text(key));
  return std::optional<std::string>(std::move(s));
}

}  // namespace velmora

#include "library/json.h"

#include <optional>
#include <set>
#include <vector>

#include "library/texts.h"

namespace velmora {

namespace {

// Builds the value of a JSON text from the reader's events, keeping its
// place on a heap stack. Members are appended without a search for their
// key (an ordered object searches on every insertion, which makes an object
// of many keys cost their square).
class BoundedBuilder {
 public:
  enum class Mode {
    kStrict,  // any object naming a key twice is refused
    kRecord,  // only a field name given twice in the top-level object is;
              // the other top-level members are not built at all
  };

  BoundedBuilder(Mode mode, std::span<const std::string_view> fields) : mode_(mode), fields_(fields) {}

  Json root;
  std::optional<std::string> error;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool v) { return add(Json(v)); }
  bool unsigned_integer(uint64_t v) { return add(Json(v)); }
  bool signed_integer(int64_t v) { return add(Json(v)); }
  bool floating(double v, std::string_view text) {
    // "-0" is the integer zero, as every other integer text is an integer.
    if (text == "-0") return add(Json(int64_t{0}));
    return add(Json(v));
  }
  bool string(std::string& v) { return add(Json(std::move(v))); }

  bool start_object() {
    if (!open(Json::object())) return false;
    if (skipped_depth_ == 0) keys_.emplace_back();
    return true;
  }
  bool key(std::string& k) {
    if (skipped_depth_ > 0) return true;
    const bool top_level = stack_.size() == 1;
    if (mode_ == Mode::kRecord && top_level && !is_field(k)) {
      skip_next_ = true;
      return true;
    }
    repeated_ = !keys_.back().insert(k).second;
    if (repeated_ && (mode_ == Mode::kStrict || top_level)) {
      error = "duplicate field `" + k + "`";
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array() { return open(Json::array()); }
  bool end_array() { return close(); }

 private:
  using Members = Json::object_t::Container;

  bool is_field(const std::string& k) const {
    for (auto f : fields_)
      if (f == k) return true;
    return false;
  }
  // Puts a value where the reader stands; nothing while a member is skipped.
  Json* place(Json v) {
    if (skip_next_) {
      skip_next_ = false;
      return nullptr;
    }
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& top = *stack_.back();
    if (top.is_object()) {
      if (repeated_) {
        // A repeated key that is not refused keeps its last value.
        Json& slot = top[key_];
        slot = std::move(v);
        return &slot;
      }
      auto& members = static_cast<Members&>(top.get_ref<Json::object_t&>());
      members.emplace_back(key_, std::move(v));
      return &members.back().second;
    }
    top.push_back(std::move(v));
    return &top.back();
  }
  bool add(Json v) {
    if (skipped_depth_ == 0) place(std::move(v));
    return true;
  }
  bool open(Json v) {
    if (skipped_depth_ > 0) {
      ++skipped_depth_;
      return true;
    }
    Json* slot = place(std::move(v));
    if (!slot) {
      skipped_depth_ = 1;
      return true;
    }
    stack_.push_back(slot);
    return true;
  }
  bool close() {
    if (skipped_depth_ > 0) {
      --skipped_depth_;
      return true;
    }
    if (stack_.back()->is_object()) keys_.pop_back();
    stack_.pop_back();
    return true;
  }

  Mode mode_;
  std::span<const std::string_view> fields_;
  int skipped_depth_ = 0;   // levels open inside a skipped member
  bool skip_next_ = false;  // the next value is a skipped member's
  bool repeated_ = false;   // the current key was seen before in its object
  std::vector<Json*> stack_;
  std::vector<std::set<std::string>> keys_;
  std::string key_;
};

Result<Json> build(std::string_view text, BoundedBuilder& builder) {
  VELMORA_TRY(read_json(text, builder));
  return std::move(builder.root);
}

std::string quoted(const std::string& s) { return dump_compact(Json(s)); }

}  // namespace

std::string json_too_deep_message() { return library::text::json_too_deep(kMaxJsonDepth); }

Result<Json> parse_json_strict(std::string_view text) {
  BoundedBuilder builder(BoundedBuilder::Mode::kStrict, {});
  return build(text, builder);
}

Result<Json> parse_json_record(std::string_view text, std::span<const std::string_view> fields) {
  BoundedBuilder builder(BoundedBuilder::Mode::kRecord, fields);
  return build(text, builder);
}

std::string json_type_error(const Json& v, std::string_view expected) {
  std::string found;
  if (v.is_null()) {
    found = "null";
  } else if (v.is_boolean()) {
    found = std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
  } else if (v.is_number_unsigned()) {
    found = "integer `" + std::to_string(v.get<uint64_t>()) + "`";
  } else if (v.is_number_integer()) {
    found = "integer `" + std::to_string(v.get<int64_t>()) + "`";
  } else if (v.is_number_float()) {
    std::string num = dump_compact(v);
    if (num.find_first_of(".eE") == std::string::npos) num += ".0";
    found = "floating point `" + num + "`";
  } else if (v.is_string()) {
    found = "string " + quoted(v.get<std::string>());
  } else if (v.is_array()) {
    found = "sequence";
  } else {
    found = "map";
  }
  return "invalid type: " + found + ", expected " + std::string(expected);
}

std::string json_field_type_error(std::string_view field, const Json& value, std::string_view expected) {
  return "invalid type for `" + std::string(field) + "`: expected " + std::string(expected) + ", found " +
         json_kind(value);
}

std::string json_kind(const Json& v) {
  if (v.is_string()) return "string";
  if (v.is_boolean()) return "boolean";
  if (v.is_number_integer()) return "integer";
  if (v.is_number_float()) return "floating point number";
  if (v.is_array()) return "array";
  if (v.is_object()) return "object";
  if (v.is_null()) return "null";
  return "value";
}

std::string dump_compact(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string dump_pretty(const Json& value) {
  return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmora

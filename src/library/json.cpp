#include "library/json.h"

#include <optional>
#include <set>
#include <vector>

namespace velmora {

namespace {

// Builds the value of a JSON text from the reader's events. nlohmann's own
// builders recurse while they assemble a deep value; this one keeps its
// place on a heap stack and stops the reader at the first array or object
// beyond kMaxJsonDepth, so no deeper value is ever built. Members are
// appended without a search for their key (an ordered object searches on
// every insertion, which makes an object of many keys cost their square).
class BoundedBuilder final : public nlohmann::json_sax<Json> {
 public:
  enum class Mode {
    kStrict,  // any object naming a key twice is refused
    kRecord,  // only a field name given twice in the top-level object is;
              // the other top-level members are not built at all
  };

  BoundedBuilder(Mode mode, std::span<const std::string_view> fields) : mode_(mode), fields_(fields) {}

  Json root;
  std::optional<std::string> error;

  bool null() override { return add(Json(nullptr)); }
  bool boolean(bool v) override { return add(Json(v)); }
  bool number_integer(number_integer_t v) override { return add(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return add(Json(v)); }
  bool string(string_t& v) override { return add(Json(std::move(v))); }
  bool binary(binary_t& v) override { return add(Json::binary(std::move(v))); }

  bool start_object(std::size_t) override {
    if (!open(Json::object())) return false;
    if (skipped_depth_ == 0) keys_.emplace_back();
    return true;
  }
  bool key(string_t& k) override {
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
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    if (!error) error = ex.what();
    return false;
  }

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
    if (depth_ >= kMaxJsonDepth) {
      error = json_too_deep_message();
      return false;
    }
    ++depth_;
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
    --depth_;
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
  int depth_ = 0;
  int skipped_depth_ = 0;  // levels open inside a skipped member
  bool skip_next_ = false;  // the next value is a skipped member's
  bool repeated_ = false;   // the current key was seen before in its object
  std::vector<Json*> stack_;
  std::vector<std::set<std::string>> keys_;
  std::string key_;
};

Result<Json> build(std::string_view text, BoundedBuilder& builder) {
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                      /*strict=*/true, /*ignore_comments=*/false);
  if (!parsed || builder.error) return fail(builder.error.value_or("invalid JSON"));
  return std::move(builder.root);
}

}  // namespace

std::string json_too_deep_message() {
  return "JSON の入れ子が深すぎます（" + std::to_string(kMaxJsonDepth) + " 段まで）";
}

Result<Json> parse_json_strict(std::string_view text) {
  BoundedBuilder builder(BoundedBuilder::Mode::kStrict, {});
  return build(text, builder);
}

Result<Json> parse_json_record(std::string_view text, std::span<const std::string_view> fields) {
  BoundedBuilder builder(BoundedBuilder::Mode::kRecord, fields);
  return build(text, builder);
}

std::string dump_compact(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string dump_pretty(const Json& value) {
  return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmora

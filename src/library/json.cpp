#include "library/json.h"

#include <set>
#include <vector>

namespace velmora {

Result<Json> parse_json_strict(std::string_view text) {
  std::vector<std::set<std::string>> open_objects;
  std::string duplicate;
  bool has_duplicate = false;
  Json::parser_callback_t watch = [&](int /*depth*/, nlohmann::json::parse_event_t event, Json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start:
        open_objects.emplace_back();
        break;
      case E::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case E::key:
        if (!open_objects.empty() && parsed.is_string()) {
          const auto& key = parsed.get_ref<const std::string&>();
          if (!open_objects.back().insert(key).second && !has_duplicate) {
            has_duplicate = true;
            duplicate = key;
          }
        }
        break;
      default:
        break;
    }
    return true;
  };
  try {
    Json value = Json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/true,
                             /*ignore_comments=*/false);
    if (has_duplicate) return fail("duplicate field `" + duplicate + "`");
    return value;
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

Result<Json> parse_json_record(std::string_view text, std::span<const std::string_view> fields) {
  std::string duplicate;
  std::vector<std::string> seen;
  bool top_is_object = false;
  Json::parser_callback_t watch = [&](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start && depth == 0) top_is_object = true;
    if (event != E::key || depth != 1 || !top_is_object || !duplicate.empty()) return true;
    const auto& key = parsed.get_ref<const std::string&>();
    bool is_field = false;
    for (auto f : fields) is_field = is_field || f == key;
    if (!is_field) return true;
    for (const auto& k : seen)
      if (k == key) duplicate = key;
    seen.push_back(key);
    return true;
  };
  try {
    Json value = Json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/true,
                             /*ignore_comments=*/false);
    if (!duplicate.empty()) return fail("duplicate field `" + duplicate + "`");
    return value;
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

std::string dump_compact(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string dump_pretty(const Json& value) {
  return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmora

/*
 * Converts a JSON value, either an object keyed by field name or an array of exactly five values,
 * into SearchFilters. Both forms go through one reader, read_filters, which takes a getter
 * returning a field's JSON value. A null or missing value means the filter is absent. A value of
 * the wrong type stops the reading with an error naming that field.
 */
#include "library/search_filter.h"

#include <limits>

namespace velmora {

namespace {

std::unexpected<Error> type_error(std::string_view field, std::string_view expected, const Json& v) {
  return fail(json_field_type_error(field, v, expected));
}

Result<std::optional<std::string>> text_field(std::string_view field, const Json& v) {
  if (v.is_null()) return std::optional<std::string>();
  if (!v.is_string()) return type_error(field, "a string", v);
  return std::optional<std::string>(v.get<std::string>());
}

Result<std::optional<int64_t>> int_field(std::string_view field, const Json& v) {
  if (v.is_null()) return std::optional<int64_t>();
  // Non-negative integers are checked as unsigned first, so a value above INT64_MAX such as
  // 9223372036854775808 is refused instead of wrapping to a negative number.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return fail("invalid value for `" + std::string(field) + "`: " + std::to_string(u) +
                  " does not fit a signed 64-bit integer");
    }
    return std::optional<int64_t>(static_cast<int64_t>(u));
  }
  // Negative integers land here; floating point numbers fall through to the type error.
  if (v.is_number_integer()) return std::optional<int64_t>(v.get<int64_t>());
  return type_error(field, "a signed 64-bit integer", v);
}

Result<std::optional<bool>> bool_field(std::string_view field, const Json& v) {
  if (v.is_null()) return std::optional<bool>();
  if (!v.is_boolean()) return type_error(field, "a boolean", v);
  return std::optional<bool>(v.get<bool>());
}

// Reads the five fields from a getter that yields the JSON value of a field
// (null when the field is missing), so both JSON forms share one reading.
template <class Get>
Result<SearchFilters> read_filters(Get&& get) {
  SearchFilters f;
  // The indexes 0 to 4 follow the field order, and the first failing field returns its error at
  // once.
  VELMORA_ASSIGN(f.app_name, text_field("app_name", get(0, "app_name")));
  VELMORA_ASSIGN(f.since, int_field("since", get(1, "since")));
  VELMORA_ASSIGN(f.until, int_field("until", get(2, "until")));
  VELMORA_ASSIGN(f.tag, text_field("tag", get(3, "tag")));
  VELMORA_ASSIGN(f.favorite, bool_field("favorite", get(4, "favorite")));
  return f;
}

}  // namespace

Result<SearchFilters> parse_search_filters(const Json& value) {
  // A static null lets the getter return a reference for a missing key without pointing at a
  // temporary.
  static const Json kNull = nullptr;
  if (value.is_object()) {
    return read_filters([&](size_t, const char* key) -> const Json& {
      auto it = value.find(key);
      return it == value.end() ? kNull : *it;
    });
  }
  if (value.is_array()) {
    if (value.size() != 5) {
      return fail("invalid length " + std::to_string(value.size()) +
                  ", expected an array of 5 values (app_name, since, until, tag, favorite)");
    }
    // Indexing is in range because the size was checked to be exactly five.
    return read_filters([&](size_t index, const char*) -> const Json& { return value[index]; });
  }
  return fail(json_type_error(value, "an object or an array of 5 values"));
}

Result<SearchFilters> parse_search_filters_text(std::string_view json_text) {
  VELMORA_ASSIGN(Json value, parse_json_strict(json_text));
  return parse_search_filters(value);
}

}  // namespace velmora

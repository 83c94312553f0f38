/*
 * Turns a capture's sidecar record into the text of its file and back, and writes that file beside
 * the stored image. serialize_sidecar writes the object form, with null for each absent optional
 * text. parse_sidecar accepts either that object or a ten-element array. The array is first
 * rebuilt into an object so that both forms go through the same field readers. write_sidecar
 * resolves the target path, creates its folders and leaves any existing file in place.
 */
#include "library/sidecar.h"

#include <iterator>

#include "library/file_store.h"
#include "library/paths.h"

namespace velmora {

namespace {

// An absent optional text is written as JSON null, never left out, so the file always holds all
// ten keys.
Json opt_text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

// A missing key and a value of the wrong type are separate errors, each naming the key; null
// counts as the wrong type here.
Result<std::string> need_string(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return fail(std::string("missing field `") + key + "`");
  if (!it->is_string()) return fail(json_field_type_error(key, *it, "a string"));
  return it->get<std::string>();
}

// Absent and null both read as no value; any other non-string is an error.
Result<std::optional<std::string>> opt_string(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(json_field_type_error(key, *it, "a string or null"));
  return std::optional<std::string>(it->get<std::string>());
}

// Accepts a signed integer, or an unsigned one up to INT64_MAX; 9223372036854775808 and any
// fraction such as 7.0 fail with a type error.
Result<int64_t> need_i64(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return fail(std::string("missing field `") + key + "`");
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<int64_t>();
  if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
    return static_cast<int64_t>(it->get<uint64_t>());
  return fail(json_field_type_error(key, *it, "a signed 64-bit integer"));
}

// The array form names the ten fields by position, in file order; it is
// read by giving each value its key, so both forms obey the same type rules.
Result<Json> sidecar_object_from_array(const Json& arr) {
  static const char* const kKeys[] = {"sha256", "rel_path", "width",        "height",     "bytes",
                                      "format", "app_name", "window_title", "source_url", "created_at"};
  constexpr size_t kFields = std::size(kKeys);
  // Only an exact length is accepted: nine or eleven elements fail here instead of being padded or
  // cut.
  if (arr.size() != kFields)
    return fail("invalid length " + std::to_string(arr.size()) + ", expected a sidecar array of 10 elements");
  Json obj = Json::object();
  for (size_t i = 0; i < kFields; ++i) obj[kKeys[i]] = arr[i];
  return obj;
}

}  // namespace

std::string serialize_sidecar(const SidecarData& r) {
  Json obj = Json::object();
  obj["sha256"] = r.sha256;
  obj["rel_path"] = r.rel_path;
  obj["width"] = r.width;
  obj["height"] = r.height;
  obj["bytes"] = r.bytes;
  obj["format"] = r.format;
  obj["app_name"] = opt_text(r.app_name);
  obj["window_title"] = opt_text(r.window_title);
  obj["source_url"] = opt_text(r.source_url);
  obj["created_at"] = r.created_at;
  return dump_pretty(obj);
}

Result<SidecarData> parse_sidecar(std::string_view text) {
  static constexpr std::string_view kFields[] = {"sha256", "rel_path", "width",        "height",     "bytes",
                                                 "format", "app_name", "window_title", "source_url", "created_at"};
  VELMORA_ASSIGN(Json obj, parse_json_record(text, kFields));
  // An array is rebuilt into an object with the same keys, so the checks below apply to both forms
  // alike.
  if (obj.is_array()) {
    VELMORA_ASSIGN(obj, sidecar_object_from_array(obj));
  }
  if (!obj.is_object()) return fail(json_type_error(obj, "a sidecar object"));
  SidecarData r;
  // Fields are read in file order, so the error returned is that of the first bad field in that
  // order.
  VELMORA_ASSIGN(r.sha256, need_string(obj, "sha256"));
  VELMORA_ASSIGN(r.rel_path, need_string(obj, "rel_path"));
  VELMORA_ASSIGN(r.width, need_i64(obj, "width"));
  VELMORA_ASSIGN(r.height, need_i64(obj, "height"));
  VELMORA_ASSIGN(r.bytes, need_i64(obj, "bytes"));
  VELMORA_ASSIGN(r.format, need_string(obj, "format"));
  VELMORA_ASSIGN(r.app_name, opt_string(obj, "app_name"));
  VELMORA_ASSIGN(r.window_title, opt_string(obj, "window_title"));
  VELMORA_ASSIGN(r.source_url, opt_string(obj, "source_url"));
  VELMORA_ASSIGN(r.created_at, need_i64(obj, "created_at"));
  return r;
}

// An existing file at the target counts as success and is not rewritten.
Status write_sidecar(const std::string& data_dir, const std::string& sidecar_rel, const SidecarData& record) {
  VELMORA_ASSIGN(const std::string target, resolve_stored_file(data_dir, sidecar_rel));
  VELMORA_TRY(create_dir_all(parent_path(target)));
  return write_file_if_absent(target, serialize_sidecar(record));
}

}  // namespace velmora

/*
 * Builds the JSON that answers "tools/list". Three small helpers make property schemas: a bare
 * type, a type with a description, and the shared limit and id properties. tool_def wraps a
 * property object and a required-key list into one definition. tools_list appends twelve such
 * definitions in a fixed order under a "tools" key.
 */
#include "mcp/catalogue.h"

namespace velmora::mcp {

namespace {

WireJson typed(const char* type) { return WireJson{{"type", type}}; }

WireJson described(const char* type, const char* description) {
  return WireJson{{"type", type}, {"description", description}};
}

// The default of 20 is only stated in the schema for clients to read.
WireJson limit_property() { return WireJson{{"type", "integer"}, {"default", 20}}; }

WireJson id_property() { return described("integer", "Capture ID"); }

}  // namespace

WireJson tool_def(const std::string& name, const std::string& description, WireJson properties,
                  const std::vector<std::string>& required) {
  WireJson schema = WireJson::object();
  schema["type"] = "object";
  schema["properties"] = std::move(properties);
  // Set to an empty array before the loop, so a tool with no required keys still sends "required":
  // [].
  schema["required"] = WireJson::array();
  for (const auto& key : required) schema["required"].push_back(key);
  WireJson def = WireJson::object();
  def["name"] = name;
  def["description"] = description;
  def["inputSchema"] = std::move(schema);
  return def;
}

WireJson tools_list() {
  // An explicit empty object, so tools without arguments send "properties": {}.
  const WireJson none = WireJson::object();
  WireJson tools = WireJson::array();
  // Each braced pair names one property and its schema; only "query" is required here.
  tools.push_back(tool_def("search_screenshots", "Search screenshots by OCR text and metadata.",
                           {{"query", described("string", "Text to search for")},
                            {"limit", limit_property()},
                            {"app", described("string", "Filter by application name")},
                            {"since", described("integer", "Minimum creation time (Unix epoch seconds)")},
                            {"until", described("integer", "Maximum creation time (Unix epoch seconds)")}},
                           {"query"}));
  tools.push_back(
      tool_def("get_capture_text", "Get full OCR text and metadata for a capture.", {{"id", id_property()}}, {"id"}));
  tools.push_back(tool_def("list_recent", "List recent screenshots.", {{"limit", limit_property()}}, {}));
  tools.push_back(tool_def("ocr_stats", "Get OCR processing statistics.", none, {}));
  tools.push_back(tool_def("list_apps", "List application names in the screenshot library.", none, {}));
  tools.push_back(tool_def("capture_fullscreen", "Capture the primary display and synchronously run OCR.", none, {}));
  tools.push_back(tool_def("delete_capture", "Soft-delete a capture.", {{"id", id_property()}}, {"id"}));
  // These properties carry a type but no description, unlike the id built by id_property.
  tools.push_back(tool_def("hit_lines", "Get OCR lines matching text in a capture.",
                           {{"id", typed("integer")}, {"query", typed("string")}}, {"id", "query"}));
  tools.push_back(
      tool_def("import_folder", "Recursively import images from a folder.", {{"dir", typed("string")}}, {"dir"}));
  tools.push_back(tool_def("reocr_capture", "Run OCR again for one capture.", {{"id", typed("integer")}}, {"id"}));
  tools.push_back(tool_def("reocr_failed", "Run OCR for all pending or failed captures.", none, {}));
  tools.push_back(
      tool_def("reindex_from_disk", "Rebuild database entries from image sidecars and OCR them.", none, {}));
  // Example: the result is {"tools": [...]}, with search_screenshots first and reindex_from_disk
  // twelfth.
  return WireJson{{"tools", std::move(tools)}};
}

}  // namespace velmora::mcp

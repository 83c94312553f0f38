// The tool catalogue as a client receives it, compared byte for byte with
// the twelve definitions written out by hand in wire order (object members
// sorted by key, `required` in its own order).
#include "mcp/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "mcp/protocol.h"
#include "mcp_process.h"
#include "support/temp_dir.h"

namespace velmora::mcp::testing {
namespace {

// The twelve definitions in the order tools_list sends them. Keys inside each object are sorted,
// and tools without arguments still carry an empty properties object and an empty required array.
const char* const kDefinitions[] = {
    R"j({"description":"Search screenshots by OCR text and metadata.","inputSchema":{"properties":{)j"
    R"j("app":{"description":"Filter by application name","type":"string"},)j"
    R"j("limit":{"default":20,"type":"integer"},)j"
    R"j("query":{"description":"Text to search for","type":"string"},)j"
    R"j("since":{"description":"Minimum creation time (Unix epoch seconds)","type":"integer"},)j"
    R"j("until":{"description":"Maximum creation time (Unix epoch seconds)","type":"integer"}},)j"
    R"j("required":["query"],"type":"object"},"name":"search_screenshots"})j",

    R"j({"description":"Get full OCR text and metadata for a capture.","inputSchema":{"properties":{)j"
    R"j("id":{"description":"Capture ID","type":"integer"}},"required":["id"],"type":"object"},)j"
    R"j("name":"get_capture_text"})j",

    R"j({"description":"List recent screenshots.","inputSchema":{"properties":{)j"
    R"j("limit":{"default":20,"type":"integer"}},"required":[],"type":"object"},"name":"list_recent"})j",

    R"j({"description":"Get OCR processing statistics.","inputSchema":{"properties":{},"required":[],)j"
    R"j("type":"object"},"name":"ocr_stats"})j",

    R"j({"description":"List application names in the screenshot library.","inputSchema":{"properties":{},)j"
    R"j("required":[],"type":"object"},"name":"list_apps"})j",

    R"j({"description":"Capture the primary display and synchronously run OCR.","inputSchema":{"properties":{},)j"
    R"j("required":[],"type":"object"},"name":"capture_fullscreen"})j",

    R"j({"description":"Soft-delete a capture.","inputSchema":{"properties":{)j"
    R"j("id":{"description":"Capture ID","type":"integer"}},"required":["id"],"type":"object"},)j"
    R"j("name":"delete_capture"})j",

    R"j({"description":"Get OCR lines matching text in a capture.","inputSchema":{"properties":{)j"
    R"j("id":{"type":"integer"},"query":{"type":"string"}},"required":["id","query"],"type":"object"},)j"
    R"j("name":"hit_lines"})j",

    R"j({"description":"Recursively import images from a folder.","inputSchema":{"properties":{)j"
    R"j("dir":{"type":"string"}},"required":["dir"],"type":"object"},"name":"import_folder"})j",

    R"j({"description":"Run OCR again for one capture.","inputSchema":{"properties":{)j"
    R"j("id":{"type":"integer"}},"required":["id"],"type":"object"},"name":"reocr_capture"})j",

    R"j({"description":"Run OCR for all pending or failed captures.","inputSchema":{"properties":{},)j"
    R"j("required":[],"type":"object"},"name":"reocr_failed"})j",

    R"j({"description":"Rebuild database entries from image sidecars and OCR them.","inputSchema":{)j"
    R"j("properties":{},"required":[],"type":"object"},"name":"reindex_from_disk"})j",
};

// Joins the definitions with commas, in order, inside {"tools":[...]}, the shape of the tools/list
// result.
std::string golden_catalogue() {
  std::string out = R"({"tools":[)";
  bool first = true;
  for (const char* definition : kDefinitions) {
    if (!first) out += ",";
    first = false;
    out += definition;
  }
  return out + "]}";
}

// The comparison is on the serialized string, so any change in key order, spacing or wording
// fails.
TEST(Catalogue, IsTheTwelveDefinitionsByteForByte) { EXPECT_EQ(write_wire_json(tools_list()), golden_catalogue()); }

// The second request adds a cursor, yet the answer is still the whole catalogue. Its own keys, id,
// jsonrpc and result, are also in sorted order.
TEST(Catalogue, ToolsListAnswersTheWholeCatalogueWhateverItsParams) {
  ToolContext ctx;  // the catalogue touches neither the library nor a service
  const std::string expected = R"({"id":1,"jsonrpc":"2.0","result":)" + golden_catalogue() + "}";
  for (const char* line : {R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})",
                           R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"cursor":"2"}})"}) {
    const auto answer = handle_line(ctx, line);
    ASSERT_TRUE(answer) << line;
    EXPECT_EQ(write_wire_json(*answer), expected) << line;
  }
}

// Runs the program as a process, with one request line on its input and an empty data folder, and
// expects exactly that one answer line and exit code 0.
TEST(Catalogue, TheProgramSendsItOnTheWire) {
  velmora::testing::TempDir dir;
  McpRunOptions options;
  options.data_dir = dir.path();
  const McpRun r = run_mcp("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/list\"}\n", options);
  EXPECT_EQ(r.out, R"({"id":1,"jsonrpc":"2.0","result":)" + golden_catalogue() + "}\n") << r.err;
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
}  // namespace velmora::mcp::testing

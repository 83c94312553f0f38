// Prints the time the readers of outside JSON take on the texts of their hot
// paths, beside nlohmann's own DOM parse of the same text as the anchor:
//   json_bench [ROUNDS]
// - an MCP line (a tools/call of search_captures) read by parse_wire_json;
// - a page request as the bridge reads it: a small search request, and a
//   copy_png request carrying a 1 MB image as a byte array (the largest
//   request a page sends);
// - the arguments of those requests as the command dispatcher reads them;
// - a sidecar read by parse_json_record.
// Each figure is the median of ROUNDS rounds (default 31) of a loop long
// enough to take a few milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bridge/bridge_text.h"
#include "desktop/command_args.h"
#include "library/json.h"
#include "mcp/wire_json.h"

using namespace velmora;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Microseconds per call of `fn`, median over `rounds` rounds of `loops` calls.
double per_call_us(int rounds, int loops, const std::function<void()>& fn) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < loops; ++i) fn();
    const auto t1 = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / loops);
  }
  return median(samples);
}

volatile size_t g_sink;

void row(const char* name, size_t bytes, double ours, double anchor) {
  std::printf("%-40s %10zu %12.3f %12.3f %8.2f\n", name, bytes, ours, anchor, ours / anchor);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;

  const std::string mcp_line =
      R"({"jsonrpc":"2.0","id":17,"method":"tools/call","params":{"name":"search_captures",)"
      R"("arguments":{"query":"請求書 invoice 2026","limit":20,"app_name":"Firefox","since":1700000000}}})";

  std::string png = "[";
  for (int i = 0; i < 1'000'000; ++i) {
    if (i) png += ',';
    png += std::to_string((i * 131u + 7u) % 256u);
  }
  png += "]";
  const std::string png_args = R"({"png":)" + png + R"(,"title":"annotated"})";
  const std::string png_request = R"({"cmd":"copy_png","args":)" + png_args + "}";
  const std::string search_args =
      R"({"query":"請求書 invoice","offset":0,"filters":{"app_name":"Firefox","since":null,"until":null,"tag":"work","favorite":false}})";
  const std::string search_request = R"({"cmd":"search","args":)" + search_args + "}";

  const std::string sidecar = "{\n  \"sha256\": \"" + std::string(64, 'a') +
                              "\",\n  \"rel_path\": \"data/2026/12/17/capture.webp\",\n  \"width\": 2560,\n"
                              "  \"height\": 1440,\n  \"bytes\": 412345,\n  \"format\": \"webp\",\n"
                              "  \"app_name\": \"Firefox\",\n  \"window_title\": \"請求書 - Mozilla Firefox\",\n"
                              "  \"source_url\": null,\n  \"created_at\": 1765950000000\n}";
  static constexpr std::string_view kSidecarFields[] = {"sha256",     "rel_path",  "width",    "height",
                                                        "bytes",      "format",    "app_name", "window_title",
                                                        "source_url", "created_at"};

  auto anchor = [&](const std::string& text) { return [&text] { g_sink = nlohmann::json::parse(text).size(); }; };

  std::printf("%-40s %10s %12s %12s %8s\n", "reader", "bytes", "us/call", "anchor us", "ratio");
  row("mcp line (parse_wire_json)", mcp_line.size(),
      per_call_us(rounds, 20000, [&] { g_sink = mcp::parse_wire_json(mcp_line)->size(); }),
      per_call_us(rounds, 20000, anchor(mcp_line)));
  row("bridge request: search", search_request.size(),
      per_call_us(rounds, 20000, [&] { g_sink = bridge::parse_bridge_request(search_request)->args.size(); }),
      per_call_us(rounds, 20000, anchor(search_request)));
  row("bridge request: copy_png 1 MB", png_request.size(),
      per_call_us(rounds, 3, [&] { g_sink = bridge::parse_bridge_request(png_request)->args.size(); }),
      per_call_us(rounds, 3, anchor(png_request)));
  row("command args: search", search_args.size(),
      per_call_us(rounds, 20000,
                  [&] {
                    CommandArgs a("search", CommandPayload::json(search_args));
                    g_sink = a.text("query")->size();
                  }),
      per_call_us(rounds, 20000, anchor(search_args)));
  row("command args: copy_png 1 MB", png_args.size(),
      per_call_us(rounds, 3,
                  [&] {
                    CommandArgs a("copy_png", CommandPayload::json(png_args));
                    g_sink = a.bytes("png")->size();
                  }),
      per_call_us(rounds, 3, anchor(png_args)));
  row("sidecar (parse_json_record)", sidecar.size(),
      per_call_us(rounds, 20000, [&] { g_sink = parse_json_record(sidecar, kSidecarFields)->size(); }),
      per_call_us(rounds, 20000, anchor(sidecar)));
  return 0;
}

// velmora-mcp's request handling, every tool included, on a library of its
// own with the test fakes for the screen, the windows and the recognition:
// each line of the input is one request. A folder import runs only where it
// is refused before the walk: a path the fuzzer names could be any folder of
// this machine.
#include <memory>

#include "fakes/fake_screen.h"
#include "fakes/fake_text_recognition.h"
#include "fuzz_support.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "mcp/protocol.h"
#include "mcp/tool_args.h"
#include "mcp/wire_json.h"

using namespace velmora;
using namespace velmora::mcp;

namespace {

struct Server {
  velmora::testing::FakeScreenCapture screen;
  velmora::testing::FakeWindowInspector window_inspector;
  velmora::testing::FakeTextRecognitionService ocr;
  ToolContext ctx;

  Server() {
    const std::string dir = fuzzing::private_folder();
    (void)create_dir_all(join_path(dir, "data"));
    auto db = open_database(join_path(dir, "db.sqlite"));
    if (!db) fuzzing::finding("the library does not open: " + db.error().message);
    screen.set_monitors({MonitorInfo{0, 0, 32, 24, false}});
    window_inspector.add_window(7, velmora::testing::FakeInspectedWindow{std::string("Fuzzed window"), 99});
    window_inspector.set_executable(99, std::string("/usr/bin/fuzzed"));
    window_inspector.set_front(7);
    ocr.install("ja-JP",
                std::vector<RecognizedLine>{RecognizedLine{"fuzz text", {RecognizedWord{"fuzz", 1, 2, 3, 4}}}});
    ctx.db = std::make_shared<SharedDatabase>(std::move(*db));
    ctx.data_dir = dir;
    ctx.recognition = &ocr;
    ctx.screen = &screen;
    ctx.window_inspector = &window_inspector;
  }
};

// True for a request that would walk a folder of the machine.
bool walks_a_folder(std::string_view line) {
  auto parsed = parse_wire_json(line);
  if (!parsed || !parsed->is_object()) return false;
  const auto params = parsed->find("params");
  if (params == parsed->end() || !params->is_object()) return false;
  const auto name = params->find("name");
  if (name == params->end() || !name->is_string() || *name != "import_folder") return false;
  const auto arguments = params->find("arguments");
  if (arguments == params->end()) return false;
  const WireJson* dir = find_arg(*arguments, "dir");
  return dir && dir->is_string() && dir->get_ref<const std::string&>().starts_with('/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Server* server = new Server();  // lives as long as the process
  std::string_view rest = fuzzing::text_of(data, size);
  for (int lines = 0; lines < 8 && !rest.empty(); ++lines) {
    const size_t lf = rest.find('\n');
    const std::string_view line = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    if (!is_valid_utf8(line) || walks_a_folder(line)) continue;
    const std::optional<WireJson> answer = handle_line(server->ctx, line);
    if (answer) {
      const std::string written = write_wire_json(*answer);
      if (!parse_wire_json(written)) fuzzing::finding("an answer is no JSON: " + written);
    }
  }
  return 0;
}

// velmora-mcp's wire reader and writer: no line may crash them, an accepted
// line writes out as text that reads back as the same value, and writing is
// stable.
#include "fuzz_support.h"
#include "mcp/wire_json.h"

using namespace velmora;
using namespace velmora::mcp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzing::text_of(data, size);
  if (!is_valid_utf8(text)) return 0;  // the server refuses such a line before reading it
  auto parsed = parse_wire_json(text);
  if (!parsed) return 0;
  const std::string written = write_wire_json(*parsed);
  auto again = parse_wire_json(written);
  if (!again) fuzzing::finding("an answer's text does not read back: " + again.error().message);
  if (write_wire_json(*again) != written) fuzzing::finding("writing is not stable: " + written);
  return 0;
}

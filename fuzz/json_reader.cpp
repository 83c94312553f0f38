// The one reader of outside JSON, in its strict and its record form: no
// input may crash it, and what it accepts must write out and read back as
// the same value.
#include "fuzz_support.h"
#include "library/json.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzing::text_of(data, size);
  auto strict = parse_json_strict(text);
  if (strict) {
    const std::string written = dump_compact(*strict);
    auto again = parse_json_strict(written);
    if (!again) fuzzing::finding("a written value does not read back: " + again.error().message);
    if (*again != *strict) fuzzing::finding("a written value reads back otherwise: " + written);
    (void)dump_pretty(*strict);
  }
  static constexpr std::string_view kFields[] = {"a", "format", "images", "id"};
  auto record = parse_json_record(text, kFields);
  // Whatever the strict reader takes, the record reader takes too: it
  // refuses a subset of what the strict one refuses.
  if (strict && !record)
    fuzzing::finding("the record reader refuses what the strict one takes: " + record.error().message);
  return 0;
}

// A settings file as the import of settings reads it, in both of its forms:
// any text is refused or read, and the settings read write out as an object
// that reads back as the same settings.
#include "fuzz_support.h"
#include "library/settings.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzing::text_of(data, size);
  auto file = parse_settings_file(text);
  auto plain = parse_settings_json(text);
  if (file.has_value() != plain.has_value()) fuzzing::finding("the two readers of a settings file disagree");
  if (!file) return 0;
  if (file->settings != *plain) fuzzing::finding("the two readers of a settings file read different settings");
  const std::string written = dump_compact(settings_to_json(file->settings));
  auto again = parse_settings_json(written);
  if (!again) fuzzing::finding("written settings do not read back: " + again.error().message);
  if (*again != file->settings) fuzzing::finding("written settings read back otherwise: " + written);
  return 0;
}

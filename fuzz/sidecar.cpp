// A capture's sidecar file as the rebuild from disk reads it: any text is
// refused or read, and a record read writes out as a sidecar that reads back
// as the same record.
#include "fuzz_support.h"
#include "library/sidecar.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto record = parse_sidecar(fuzzing::text_of(data, size));
  if (!record) return 0;
  const std::string written = serialize_sidecar(*record);
  auto again = parse_sidecar(written);
  if (!again) fuzzing::finding("a written sidecar does not read back: " + again.error().message);
  if (serialize_sidecar(*again) != written) fuzzing::finding("a sidecar reads back otherwise: " + written);
  return 0;
}

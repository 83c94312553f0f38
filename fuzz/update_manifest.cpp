// What an update server sends: the manifest, and the signature with the
// public key that a package is checked against. The input is the manifest,
// or (first byte odd) a signature file, a NUL, a public-key file, a NUL and
// the signed message.
#include <span>

#include "fuzz_support.h"
#include "platform/minisign.h"
#include "platform/updater.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] % 2 == 0) {
    const std::string_view manifest = fuzzing::text_of(data + 1, size - 1);
    for (const char* current : {"0.3.0", "0.0.0", "99999999999999999999.1.2-rc.1+x"}) {
      auto update = read_update_manifest(manifest, current, update_target());
      if (update && *update) (void)dump_compact(update_to_json(**update));
    }
    return 0;
  }
  fuzzing::Pieces pieces(data + 1, size - 1);
  const std::string signature_text = pieces.text(4096);
  const std::string key_text = pieces.text(4096);
  const std::string message = pieces.rest();
  auto signature = parse_minisign_signature(signature_text);
  auto key = parse_minisign_public_key_file(key_text);
  (void)parse_minisign_public_key(key_text);
  (void)decode_base64(key_text);
  if (signature && key) {
    (void)verify_minisign(*key, *signature,
                          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(message.data()), message.size()));
  }
  return 0;
}

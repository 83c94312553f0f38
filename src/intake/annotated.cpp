/*
 * Turns image bytes into a stored capture: decode them to RGBA, re-encode them as WebP, store the
 * result with this app's row values, then finish with the decoded pixels. A failing step returns
 * its error, and no later step runs.
 */
#include "intake/annotated.h"

#include <string_view>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/store_pipeline.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

Result<CaptureRow> save_annotated(const ShellServices& shell, const AppState& state,
                                  std::span<const uint8_t> image_bytes, const std::optional<std::string>& title) {
  // No name: the format is only ever taken from the leading bytes.
  const std::string_view bytes(reinterpret_cast<const char*>(image_bytes.data()), image_bytes.size());
  VELMORA_ASSIGN(RgbaImage image, decode_image(bytes));
  const int64_t created_at = now_secs();
  // The fixed lossless WebP settings produce the SHA-256, so identical pixels hash alike whichever
  // format the page sent.
  VELMORA_ASSIGN(EncodedImage encoded, encode_webp(image));
  // The lambda returns the single time read above, not a fresh clock value.
  const NewCaptureValues values{[created_at] { return created_at; }, std::string(kAnnotatedAppName), title,
                                /*sidecar_required=*/true};
  VELMORA_ASSIGN(StoredCapture stored, store_image(state.library(), encoded, values));
  // Takes the decoded image as well as the stored result.
  finish_stored_capture(shell, state, stored, image);
  return std::move(stored.row);
}

}  // namespace velmora

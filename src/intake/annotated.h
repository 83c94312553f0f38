// Annotated captures: the picture the user drew on in the page's annotation
// editor, sent back as image file bytes, stored as a new capture of the
// application "annotated". The capture that was edited is not changed and
// nothing links the two.
//
// Thread contract: save_annotated may run on any thread. It takes the
// database lock of AppState only for the hash look-up (with the restore) and
// the insert, never while decoding, encoding, writing files, making the
// thumbnail or broadcasting.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "intake/app_state.h"
#include "library/captures.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// The application name every annotated capture is stored with.
inline constexpr std::string_view kAnnotatedAppName = "annotated";

// Decodes `image_bytes` (PNG, as the page sends, or any other format the
// image codec recognises from the leading bytes) and stores it: a known hash
// reuses that capture (out of the trash when it was there) and queues no OCR
// job; a new one writes the image file, the sidecar and the row with app
// name "annotated" and `title` (absent: no title) and queues an OCR job.
// Either way the thumbnail is made when missing (a failure is only logged)
// and "velmora://captured" is broadcast. No clipboard copy, no excluded-apps
// check.
// Returns the stored or reused row, or one error text: the decoder's for
// bytes that are no image, else the encoder's, database's or system's text
// (a sidecar that cannot be written fails the call).
Result<CaptureRow> save_annotated(const ShellServices& shell, const AppState& state,
                                  std::span<const uint8_t> image_bytes, const std::optional<std::string>& title);

}  // namespace velmora

// The steps every image entering the library goes through: lossless WebP and
// its hash, reuse of a known capture (out of the trash when it was there) or
// image file, sidecar and row; thumbnail, OCR job and the "captured" event.
// store_image runs the shared steps once; each storing path (screen capture,
// import, clipboard, masking, annotation) states its own policy around it.
//
// Thread contract: every function may run on any thread. The database lock is
// taken only for the look-up (with the restore) and for the insert, never
// while encoding, writing files, making thumbnails, copying or broadcasting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intake/app_state.h"
#include "intake/image_encode.h"
#include "intake/window_context.h"
#include "library/captures.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// Creates the missing parent folders of data_dir/rel_path and writes the bytes
// unless a file is there already (success too). A relative path that could
// leave the data folder, or leads out of it through a link, is refused (see
// resolve_stored_file).
Status store_bytes(const std::string& data_dir, const std::string& rel_path, std::string_view bytes);

// Fits the image into 480x480 (never enlarged), encodes it and stores it at
// the thumbnail path of `sha256`; an existing thumbnail is never replaced.
Status make_thumbnail(const std::string& data_dir, const std::string& sha256, const RgbaImage& image);
// make_thumbnail with its failure written to standard error only.
void ensure_thumbnail(const std::string& data_dir, const std::string& sha256, const RgbaImage& image);

// Sends one job; a queue whose worker is gone drops it silently.
void enqueue_ocr(const OcrSender& queue, int64_t capture_id, const std::string& image_abs_path);
// Sends the job of a stored capture, its image resolved by
// resolve_stored_file; an image path that leaves the library is not sent
// and gets a line on standard error instead.
void enqueue_stored_ocr(const OcrSender& queue, const std::string& data_dir, const CaptureRow& row);

// Hands the pixels to the clipboard service.
Status copy_image_to_clipboard(const ShellServices& shell, const RgbaImage& image);

// The excluded application names: cut at ',' and line feeds, trimmed,
// lower-cased, empty pieces dropped; order and duplicates kept.
std::vector<std::string> split_excluded_apps(std::string_view text);

// Announces a stored or reused capture; a broadcast failure is ignored.
void broadcast_captured(const ShellServices& shell, int64_t capture_id);

// How store_image found or made the capture.
enum class StoreKind {
  kInserted,     // a new row (or the row another writer inserted meanwhile)
  kRestored,     // a known capture taken out of the trash
  kAlreadyLive,  // a known capture outside the trash; nothing written
};

struct StoredCapture {
  CaptureRow row;
  StoreKind kind;
};

// The values a new capture gets; only used when the hash is not known.
struct NewCaptureValues {
  // Evaluated after the look-up, so a path may take the time then.
  std::function<int64_t()> created_at;
  std::optional<std::string> app_name;
  std::optional<std::string> window_title;
  // Whether a sidecar that cannot be written fails the store (else ignored).
  bool sidecar_required = true;
};

// The shared steps: look the hash up (trash included) and reuse the capture,
// restoring it when trashed; else write the image file and the sidecar
// outside the lock and insert the row. Errors are the underlying texts.
Result<StoredCapture> store_image(const LibraryHandle& library, const EncodedImage& encoded,
                                  const NewCaptureValues& values);

// What follows a store on the paths that neither copy to the clipboard nor
// force the thumbnail (clipboard import, annotated images): the thumbnail
// from `image` (failure only logged), an OCR job for a new row, the event.
void finish_stored_capture(const ShellServices& shell, const AppState& state, const StoredCapture& stored,
                           const RgbaImage& image);

// Told to the pages just before "velmora://captured" by a screen capture
// whose thumbnail was made: payload {"id": the capture's id, "thumbnail":
// the thumbnail's file as a "data:image/webp;base64," URL}, so that the new
// card shows its picture without reading the file.
inline constexpr std::string_view kCaptureThumbnailEvent = "velmora://capture-thumbnail";

// A screen capture's image and thumbnail, encoded. A thumbnail that could
// not be made does not fail the capture.
struct EncodedCapture {
  EncodedImage image;
  Result<EncodedImage> thumbnail;
};

// Encodes the image (encode_webp) and its thumbnail (make_thumbnail_pixels,
// then encode_webp) at once, the thumbnail on a thread of its own (on this
// one after the image when no thread can be had): it depends on the pixels
// alone, so it is ready when the image is. The bytes are those of the two
// calls made one after the other.
// `thumbnail_ready`, when given, is called with the thumbnail as soon as it
// is encoded (on the thumbnail's thread, before the image is done), and
// returns before encode_capture does.
// Returns both, or the image's encode error.
Result<EncodedCapture> encode_capture(const RgbaImage& image,
                                      const std::function<void(const EncodedImage&)>& thumbnail_ready = {});

// The card of a region capture shown before the capture is stored: a
// picture of the thumbnail's size (make_preview_pixels, encode_preview_webp)
// is made from the cut pixels in a few milliseconds, the stored thumbnail
// takes tens and the lossless image hundreds. Told to the pages as soon as
// that picture is there, with the payload {"token": a number of this process
// naming the pending capture, "thumbnail": the picture's WebP bytes as a
// "data:image/webp;base64," URL, "width", "height": the image's size,
// "created_at": its time in seconds, "app_name", "window_title": the window
// context's, null when absent}. Every pending capture is settled once,
// after "velmora://captured" when it was stored.
inline constexpr std::string_view kCapturePendingEvent = "velmora://capture-pending";
// How a pending capture ended: {"token", "id": the stored capture's id} or
// {"token", "error": the text the capture failed with}.
inline constexpr std::string_view kCaptureSettledEvent = "velmora://capture-settled";

// Announces a pending capture (kCapturePendingEvent) and returns its token.
uint64_t announce_pending_capture(const ShellServices& shell, std::string_view picture_webp, uint32_t width,
                                  uint32_t height, int64_t created_at, const WindowContext& context);
// Settles the pending capture `token` with the capture's outcome
// (kCaptureSettledEvent).
void settle_pending_capture(const ShellServices& shell, uint64_t token, const Result<CaptureRow>& outcome);

// True when the window context's application is one the user excluded from
// saving (the setting "excluded_apps"), or the setting cannot be read.
bool is_excluded_app(const AppState& state, const WindowContext& context);

// The complete pipeline of a screen capture: refuses excluded applications,
// stores the image and its thumbnail (encode_capture; a thumbnail failure is
// only written to standard error), announces the thumbnail
// (kCaptureThumbnailEvent), copies the image to the clipboard, queues OCR
// for a new row and announces the capture. Answers the stored or reused row,
// or one error text.
Result<CaptureRow> save_capture(const ShellServices& shell, const AppState& state, const RgbaImage& image,
                                const WindowContext& context);

// save_capture for pixels that the caller has encoded with
// encode_capture(image) already (while it did something else), taken at
// `created_at` (seconds since the epoch). The same steps, answers and errors,
// in the same order (an excluded application before an encode error).
Result<CaptureRow> save_encoded_capture(const ShellServices& shell, const AppState& state, const RgbaImage& image,
                                        const Result<EncodedCapture>& encoded, int64_t created_at,
                                        const WindowContext& context);

// Makes the thumbnails of the given captures from their stored images,
// writing a line to standard error for each failure.
void backfill_thumbnails(const std::vector<CaptureRow>& captures, const std::string& data_dir);

}  // namespace velmora

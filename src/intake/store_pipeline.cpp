#include "intake/store_pipeline.h"

#include <atomic>
#include <future>
#include <iostream>
#include <system_error>
#include <thread>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/texts.h"
#include "intake/thumbnail.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/settings.h"
#include "library/sidecar.h"
#include "library/text.h"

namespace velmora {

Status store_bytes(const std::string& data_dir, const std::string& rel_path, std::string_view bytes) {
  // A stored path comes from the database or a sidecar that another program
  // (or a restored backup) wrote, and a folder on the way may be a link: the
  // file must land inside the data folder.
  VELMORA_ASSIGN(const std::string target, resolve_stored_file(data_dir, rel_path));
  VELMORA_TRY(create_dir_all(parent_path(target)));
  return write_file_if_absent(target, bytes);
}

// The thumbnail's path is derived from the hash alone, not from the capture's stored path.
Status make_thumbnail(const std::string& data_dir, const std::string& sha256, const RgbaImage& image) {
  VELMORA_ASSIGN(EncodedImage thumb, encode_webp(make_thumbnail_pixels(image)));
  return store_bytes(data_dir, thumb_rel_path(sha256), thumb.bytes);
}

void ensure_thumbnail(const std::string& data_dir, const std::string& sha256, const RgbaImage& image) {
  // A thumbnail failure is only written to standard error; the capture it belongs to stands.
  if (auto made = make_thumbnail(data_dir, sha256, image); !made)
    std::cerr << intake::text::thumbnail_failed_for_image(sha256, made.error().message) << std::endl;
}

void enqueue_ocr(const OcrSender& queue, int64_t capture_id, const std::string& image_abs_path) {
  queue.send(OcrJob{capture_id, image_abs_path});
}

// A stored path that does not resolve inside the data folder gets no OCR job, only a message that
// names the capture id.
void enqueue_stored_ocr(const OcrSender& queue, const std::string& data_dir, const CaptureRow& row) {
  auto image = resolve_stored_file(data_dir, row.rel_path);
  if (!image) {
    std::cerr << intake::text::ocr_enqueue_failed(row.id, image.error().message) << std::endl;
    return;
  }
  enqueue_ocr(queue, row.id, *image);
}

Status copy_image_to_clipboard(const ShellServices& shell, const RgbaImage& image) {
  return shell.clipboard->write_image(image.width, image.height, image.pixels);
}

// Example: " Foo.exe,\nbar " gives "foo.exe" and "bar", and the empty piece between the comma and
// the newline is dropped; because the loop runs while start <= size, a final piece is looked at
// even after a trailing separator.
std::vector<std::string> split_excluded_apps(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(",\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string piece = to_lower_full(trim_unicode(text.substr(start, end - start)));
    if (!piece.empty()) names.push_back(std::move(piece));
    start = end + 1;
  }
  return names;
}

void broadcast_captured(const ShellServices& shell, int64_t capture_id) {
  (void)shell.broadcaster->emit("velmora://captured", Json(capture_id));
}

Result<StoredCapture> store_image(const LibraryHandle& library, const EncodedImage& encoded,
                                  const NewCaptureValues& values) {
  const std::string& data_dir = library.data_dir;
  // The first lock take only looks the hash up: a trashed capture is restored and returned as
  // kRestored, a live one is returned as kAlreadyLive, and neither case writes a file.
  VELMORA_ASSIGN(auto known, library.db->with([&](Database& db) -> Result<std::optional<StoredCapture>> {
    VELMORA_ASSIGN(auto existing, find_by_sha(db, data_dir, encoded.sha256));
    if (!existing) return std::optional<StoredCapture>();
    VELMORA_ASSIGN(auto live, find_active_by_sha(db, data_dir, encoded.sha256));
    if (live) return StoredCapture{std::move(*existing), StoreKind::kAlreadyLive};
    VELMORA_TRY(restore_from_trash(db, existing->id));
    return StoredCapture{std::move(*existing), StoreKind::kRestored};
  }));
  if (known) return std::move(*known);

  // created_at comes from the caller's function when one is given, else the current time; the
  // stored path is built from the hash and that time.
  const int64_t created_at = values.created_at ? values.created_at() : now_secs();
  const std::string rel_path = capture_rel_path(encoded.sha256, created_at);
  VELMORA_TRY(store_bytes(data_dir, rel_path, encoded.bytes));
  // The sidecar holds the same values as the row below, with no source URL.
  const SidecarData sidecar{
      encoded.sha256, rel_path,        encoded.width,       encoded.height, static_cast<int64_t>(encoded.bytes.size()),
      "webp",         values.app_name, values.window_title, std::nullopt,   created_at};
  // A failed sidecar write ends the store only when values.sidecar_required is set; otherwise the
  // capture goes on without its sidecar.
  if (auto written = write_sidecar(data_dir, sidecar_rel_path(rel_path), sidecar); !written && values.sidecar_required)
    return fail(written.error());

  NewCapture capture;
  capture.sha256 = encoded.sha256;
  capture.rel_path = rel_path;
  capture.width = encoded.width;
  capture.height = encoded.height;
  capture.bytes = static_cast<int64_t>(encoded.bytes.size());
  capture.format = "webp";
  capture.app_name = values.app_name;
  capture.window_title = values.window_title;
  capture.created_at = created_at;
  // The insert is a second, separate lock take, because the file and the sidecar are written
  // outside the lock.
  VELMORA_ASSIGN(CaptureRow row, library.db->with([&](Database& db) { return insert_capture(db, data_dir, capture); }));
  return StoredCapture{std::move(row), StoreKind::kInserted};
}

void finish_stored_capture(const ShellServices& shell, const AppState& state, const StoredCapture& stored,
                           const RgbaImage& image) {
  // Every stored capture gets its thumbnail made, but OCR is queued only for a row that was just
  // inserted.
  ensure_thumbnail(state.data_dir, stored.row.sha256, image);
  // A reused capture has been (or is being) recognised already.
  if (stored.kind == StoreKind::kInserted) enqueue_stored_ocr(state.ocr_queue, state.data_dir, stored.row);
  broadcast_captured(shell, stored.row.id);
}

namespace {

// RFC 4648 base64 with padding, as a data: URL carries it.
std::string base64_of(std::string_view bytes) {
  // Each three bytes become four characters of six bits each; a tail of one or two bytes is
  // shifted up to a full group, gives count + 1 characters and is padded with '=' to four.
  // Example: "Ma" becomes 0x4D6100, whose groups 19, 22 and 4 give "TWE", followed by one '='.
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The reserve is the padded length, 4 characters per started group of three bytes: 4 bytes need
  // 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t bits = 0;
  int count = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<uint8_t>(c);
    if (++count == 3) {
      for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(bits >> shift) & 63];
      bits = 0, count = 0;
    }
  }
  if (count > 0) {
    bits <<= 8 * (3 - count);
    for (int k = 0; k <= count; ++k) out += kAlphabet[(bits >> (18 - 6 * k)) & 63];
    out.append(static_cast<size_t>(3 - count), '=');
  }
  return out;
}

Status refuse_excluded(const AppState& state, const WindowContext& context) {
  // A capture without an application name is never excluded; otherwise names are compared in lower
  // case, so "Foo" matches the entry "foo".
  if (!context.app_name) return ok();
  // A failed read of the setting fails the whole call with that error.
  VELMORA_ASSIGN(auto setting, state.db->with([](Database& db) { return get_setting(db, "excluded_apps"); }));
  const std::string app = to_lower_full(*context.app_name);
  for (const auto& name : split_excluded_apps(setting.value_or("")))
    if (name == app) return fail(intake::text::kExcludedAppNotSaved);
  return ok();
}

Result<CaptureRow> store_encoded(const ShellServices& shell, const AppState& state, const RgbaImage& image,
                                 const EncodedCapture& encoded, int64_t created_at, const WindowContext& context) {
  // The time is fixed by the caller before encoding, and a missing sidecar does not stop the
  // capture.
  NewCaptureValues values{[created_at] { return created_at; }, context.app_name, context.window_title,
                          /*sidecar_required=*/false};
  const LibraryHandle library = state.library();
  VELMORA_ASSIGN(StoredCapture stored, store_image(library, encoded.image, values));

  const std::string& sha256 = stored.row.sha256;
  // A failed thumbnail encode is logged the same way as a failed write of the thumbnail.
  Status thumbnail = encoded.thumbnail ? store_bytes(state.data_dir, thumb_rel_path(sha256), encoded.thumbnail->bytes)
                                       : Status(fail(encoded.thumbnail.error()));
  if (!thumbnail) {
    std::cerr << intake::text::thumbnail_failed_for_image(sha256, thumbnail.error().message) << std::endl;
  } else {
    // The page would otherwise read the file it was just told of: one more
    // round trip before the new card has its picture.
    Json payload = Json::object();
    payload["id"] = stored.row.id;
    payload["thumbnail"] = "data:image/webp;base64," + base64_of(encoded.thumbnail->bytes);
    (void)shell.broadcaster->emit(kCaptureThumbnailEvent, payload);
  }
  // A clipboard failure is logged and does not fail the capture.
  if (auto copied = copy_image_to_clipboard(shell, image); !copied)
    std::cerr << intake::text::clipboard_copy_failed(copied.error().message) << std::endl;
  if (stored.kind == StoreKind::kInserted) enqueue_stored_ocr(state.ocr_queue, state.data_dir, stored.row);
  broadcast_captured(shell, stored.row.id);
  return std::move(stored.row);
}

}  // namespace

Result<EncodedCapture> encode_capture(const RgbaImage& image,
                                      const std::function<void(const EncodedImage&)>& thumbnail_ready) {
  // thumbnail_ready runs on whichever thread encodes the thumbnail, and only when that encoding
  // succeeded.
  const auto thumbnail_of = [&image, &thumbnail_ready] {
    Result<EncodedImage> thumbnail = encode_webp(make_thumbnail_pixels(image));
    if (thumbnail && thumbnail_ready) thumbnail_ready(*thumbnail);
    return thumbnail;
  };
  std::future<Result<EncodedImage>> pending;
  try {
    // std::async with launch::async throws std::system_error when no thread can be started;
    // pending then stays invalid.
    pending = std::async(std::launch::async, thumbnail_of);
  } catch (const std::system_error&) {
    // No thread to be had: the thumbnail follows the image on this one.
  }
  Result<EncodedImage> encoded = encode_webp(image);
  // The thumbnail is awaited even when the full encode failed, so the worker never outlives the
  // references it captured.
  Result<EncodedImage> thumbnail = pending.valid() ? pending.get() : thumbnail_of();
  if (!encoded) return fail(encoded.error());
  // A failed thumbnail does not fail the capture; its error travels inside EncodedCapture.
  return EncodedCapture{std::move(*encoded), std::move(thumbnail)};
}

uint64_t announce_pending_capture(const ShellServices& shell, std::string_view picture_webp, uint32_t width,
                                  uint32_t height, int64_t created_at, const WindowContext& context) {
  // There is one counter for the process, so tokens start at 1 and are unique across calls from
  // any thread; relaxed ordering is enough because only the value is used.
  static std::atomic<uint64_t> last_token{0};
  const uint64_t token = last_token.fetch_add(1, std::memory_order_relaxed) + 1;
  Json payload = Json::object();
  payload["token"] = token;
  payload["thumbnail"] = "data:image/webp;base64," + base64_of(picture_webp);
  payload["width"] = width;
  payload["height"] = height;
  payload["created_at"] = created_at;
  // An absent application name or window title is sent as JSON null.
  payload["app_name"] = context.app_name ? Json(*context.app_name) : Json(nullptr);
  payload["window_title"] = context.window_title ? Json(*context.window_title) : Json(nullptr);
  (void)shell.broadcaster->emit(kCapturePendingEvent, payload);
  return token;
}

void settle_pending_capture(const ShellServices& shell, uint64_t token, const Result<CaptureRow>& outcome) {
  Json payload = Json::object();
  payload["token"] = token;
  // The settled event carries either the new id or the error text, and the token ties it to its
  // pending event.
  if (outcome)
    payload["id"] = outcome->id;
  else
    payload["error"] = outcome.error().message;
  (void)shell.broadcaster->emit(kCaptureSettledEvent, payload);
}

// True whenever refuse_excluded fails, which includes a failed read of the excluded_apps setting.
bool is_excluded_app(const AppState& state, const WindowContext& context) { return !refuse_excluded(state, context); }

Result<CaptureRow> save_capture(const ShellServices& shell, const AppState& state, const RgbaImage& image,
                                const WindowContext& context) {
  // The exclusion is checked before the time is taken and the image encoded, so an excluded window
  // costs no encoding.
  VELMORA_TRY(refuse_excluded(state, context));
  const int64_t created_at = now_secs();
  VELMORA_ASSIGN(const EncodedCapture encoded, encode_capture(image));
  return store_encoded(shell, state, image, encoded, created_at, context);
}

Result<CaptureRow> save_encoded_capture(const ShellServices& shell, const AppState& state, const RgbaImage& image,
                                        const Result<EncodedCapture>& encoded, int64_t created_at,
                                        const WindowContext& context) {
  // The exclusion is checked before the encoding's result, so an excluded application reports
  // kExcludedAppNotSaved even when encoding failed.
  VELMORA_TRY(refuse_excluded(state, context));
  if (!encoded) return fail(encoded.error());
  return store_encoded(shell, state, image, *encoded, created_at, context);
}

// Each capture is decoded from its stored file and given a new thumbnail; any failure along the
// way is logged with the capture id, and the loop goes on to the next capture.
void backfill_thumbnails(const std::vector<CaptureRow>& captures, const std::string& data_dir) {
  for (const auto& capture : captures) {
    auto path = resolve_stored_file(data_dir, capture.rel_path);
    auto image = path ? decode_image_file(*path) : Result<RgbaImage>(std::unexpected(path.error()));
    Status made = image ? make_thumbnail(data_dir, capture.sha256, *image) : Status(fail(image.error()));
    if (!made) std::cerr << intake::text::thumbnail_failed_for_capture(capture.id, made.error().message) << std::endl;
  }
}

}  // namespace velmora

// The intake layer's own texts (taking pictures in, storing them, reading
// their text): its error messages and log lines in one place, each with its
// English meaning beside it. A text with parts filled in is a function that
// returns the finished text. The bytes are what users, logs and tests see:
// change one only on purpose.
//
// Thread contract: constants and pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::intake::text {

// ---- The screen -----------------------------------------------------------------

// "No monitor was found" (velmora-mcp and the desktop's region capture
// answer it too).
inline constexpr const char* kNoMonitorMessage = "モニタが見つかりません";

// "No monitor was found: INDEX": the overlay of that index is unknown.
inline std::string monitor_index_not_found(uint64_t index) {
  return std::string(kNoMonitorMessage) + ": " + std::to_string(index);
}

// "The region lies outside the monitor".
inline constexpr const char* kOutsideMonitor = "範囲がモニタ外です";

// "The region is empty" (the desktop's region capture).
inline constexpr const char* kEmptyRegion = "範囲が空です";

// "The window's area is empty".
inline constexpr const char* kEmptyWindow = "ウィンドウの範囲が空です";

// "Listing the monitors failed: ERROR".
inline std::string monitor_list_failed(std::string_view error) { return "モニタ列挙に失敗: " + std::string(error); }

// "Capturing failed: DETAIL" (the detail is the screen's error, or what
// came back wrong).
inline std::string capture_failed(std::string_view detail) { return "キャプチャに失敗: " + std::string(detail); }

// "Getting the window's position failed: ERROR".
inline std::string window_position_failed(std::string_view error) {
  return "ウィンドウ位置の取得に失敗: " + std::string(error);
}

// Log: "The delayed capture failed: ERROR".
inline std::string delayed_capture_failed(std::string_view error) {
  return "遅延キャプチャ失敗: " + std::string(error);
}

// ---- Storing a capture ---------------------------------------------------------------

// "Not saved because the application is excluded".
inline constexpr const char* kExcludedAppNotSaved = "除外アプリのため保存しませんでした";

// Log: "Copying to the clipboard failed (the capture is still saved): ERROR".
inline std::string clipboard_copy_failed(std::string_view error) {
  return "クリップボードへのコピーに失敗 (保存は継続): " + std::string(error);
}

// Log: "Making the thumbnail failed (SHA256): ERROR".
inline std::string thumbnail_failed_for_image(std::string_view sha256, std::string_view error) {
  return "サムネイル生成に失敗 (" + std::string(sha256) + "): " + std::string(error);
}

// Log: "Making the thumbnail failed (capture ID): ERROR".
inline std::string thumbnail_failed_for_capture(int64_t id, std::string_view error) {
  return "サムネイル生成に失敗 (capture " + std::to_string(id) + "): " + std::string(error);
}

// ---- Importing and rebuilding ---------------------------------------------------------

// Log: "Importing the image failed PATH: ERROR".
inline std::string import_failed(std::string_view path, std::string_view error) {
  return "画像の取り込みに失敗 " + std::string(path) + ": " + std::string(error);
}

// Log: "Rebuilding from the sidecar passed over (PATH): ERROR".
inline std::string sidecar_rebuild_skipped(std::string_view path, std::string_view error) {
  return "サイドカーの再構築をスキップ (" + std::string(path) + "): " + std::string(error);
}

// ---- Text recognition ---------------------------------------------------------------------

// Log: "The OCR cannot be queued (capture ID): ERROR".
inline std::string ocr_enqueue_failed(int64_t id, std::string_view error) {
  return "OCR をキューに入れられません (capture " + std::to_string(id) + "): " + std::string(error);
}

// Log: "Running OCR again passed over (capture ID): ERROR".
inline std::string ocr_rerun_skipped(int64_t id, std::string_view error) {
  return "再OCRをスキップ (capture " + std::to_string(id) + "): " + std::string(error);
}

// ---- Masking -----------------------------------------------------------------------------------

// "The image was not found".
inline constexpr std::string_view kMaskCaptureNotFound = "画像が見つかりませんでした";
// "Nothing to mask (mail addresses / API keys) was found".
inline constexpr std::string_view kMaskNothingSensitive = "マスク対象（メール/APIキー）が見つかりませんでした";
// " (masked)": follows the source's title in the masked copy's title.
inline constexpr const char* kMaskedTitleSuffix = " (マスク)";
// "Masked": the masked copy's title when the source has none.
inline constexpr const char* kMaskedTitle = "マスク";

}  // namespace velmora::intake::text

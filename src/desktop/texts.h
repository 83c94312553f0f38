// The desktop program's own texts (its windows, tray, hotkeys, backups and
// the answers of the page commands): error messages, labels and log lines
// in one place, each with its English meaning beside it. A text with parts
// filled in is a function that returns the finished text. The bytes are what
// users, logs, pages and tests see: change one only on purpose.
//
// Thread contract: constants and pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::desktop::text {

// ---- Start-up -------------------------------------------------------------------------

// Fatal: "Starting velmora failed: ERROR".
inline std::string startup_failed(std::string_view error) {
  return "velmora の起動に失敗しました: " + std::string(error);
}

// Log: "Rebuilt N items from the sidecars".
inline std::string rebuilt_from_sidecars(uint64_t count) {
  return "サイドカーから" + std::to_string(count) + "件を再構築しました";
}
// The fill of the search's table of text ends stopped: "preparing the
// search index failed: <error>".
inline std::string search_index_fill_failed(std::string_view error) {
  return "検索用の索引の準備に失敗: " + std::string(error);
}

// ---- Windows and tray -------------------------------------------------------------------

// The tray icon's tooltip: "velmora — the screenshots you took, always found later".
inline constexpr std::string_view kTrayTooltip = "velmora — 撮ったスクショが後から必ず見つかる";
// Window titles: "velmora Settings", "velmora Help", "velmora — Select a region".
inline constexpr const char* kSettingsWindowTitle = "velmora 設定";
inline constexpr const char* kHelpWindowTitle = "velmora ヘルプ";
inline constexpr const char* kOverlayWindowTitle = "velmora — 範囲選択";
// Tray menu items: "Capture a region", "Capture the full screen", "Open the
// library", "Settings…", "Quit".
inline constexpr const char* kTrayRegionItem = "範囲キャプチャ";
inline constexpr const char* kTrayFullScreenItem = "全画面キャプチャ";
inline constexpr const char* kTrayLibraryItem = "ライブラリを開く";
inline constexpr const char* kTraySettingsItem = "設定…";
inline constexpr const char* kTrayQuitItem = "終了";

// Fatal log: "There is no default window icon".
inline constexpr const char* kNoDefaultWindowIcon = "既定ウィンドウアイコンがありません";

// Log: "The full-screen capture failed: ERROR".
inline std::string fullscreen_capture_failed(std::string_view error) {
  return "全画面キャプチャ失敗: " + std::string(error);
}

// ---- Hotkeys ------------------------------------------------------------------------------

// Refusals of the region hotkey, each followed by its detail: "The hotkey
// cannot be read", "Registering the hotkey failed: ", "Releasing the old
// hotkey failed: ".
inline constexpr std::string_view kRegionHotkeyUnparsable = "ホットキーを解釈できません";
inline constexpr std::string_view kRegionHotkeyRegisterFailed = "ホットキーの登録に失敗: ";
inline constexpr std::string_view kRegionHotkeyReleaseFailed = "旧ホットキーの解除に失敗: ";
// The same for the search hotkey: "The search hotkey cannot be read",
// "Registering the search hotkey failed: ", "Releasing the old search hotkey
// failed: ".
inline constexpr std::string_view kSearchHotkeyUnparsable = "検索ホットキーを解釈できません";
inline constexpr std::string_view kSearchHotkeyRegisterFailed = "検索ホットキーの登録に失敗: ";
inline constexpr std::string_view kSearchHotkeyReleaseFailed = "旧検索ホットキーの解除に失敗: ";

// Log: "Registering the hotkey failed: ERROR — falling back to the default".
inline std::string region_hotkey_fallback(std::string_view error) {
  return "ホットキー登録に失敗: " + std::string(error) + " — 既定にフォールバック";
}
// Log: "Registering the search hotkey failed: ERROR — falling back to the default".
inline std::string search_hotkey_fallback(std::string_view error) {
  return "検索ホットキー登録に失敗: " + std::string(error) + " — 既定にフォールバック";
}

// ---- Dialogs and settings -------------------------------------------------------------------

// "Cancelled": the user closed a file or folder dialog without a choice.
inline constexpr const char* kDialogCancelledMessage = "キャンセルしました";

// Log: "The window's place could not be kept: ERROR".
inline std::string window_place_not_kept(std::string_view error) {
  return "ウィンドウの位置を保存できません: " + std::string(error);
}

// Log: "Switching start at login failed (the settings are still saved): ERROR".
inline std::string autostart_switch_failed(std::string_view error) {
  return "自動起動の設定に失敗 (保存は継続): " + std::string(error);
}

// "The settings file's format is invalid".
inline constexpr const char* kSettingsFileInvalid = "設定ファイルの形式が不正です";
// "This is not a settings file (it holds not one setting)".
inline constexpr const char* kNotASettingsFileMessage = "設定ファイルではありません（設定の項目がひとつもありません）";

// ---- Backup and restore -----------------------------------------------------------------------

// "Choose a backup destination outside the library".
inline constexpr const char* kBackupInsideLibraryMessage = "バックアップ先はライブラリの外を選んでください";
// "Choose a folder to restore from outside the library".
inline constexpr const char* kRestoreInsideLibraryMessage = "復元元はライブラリの外を選んでください";
// "Not a valid backup folder (db.sqlite and data/ are needed)".
inline constexpr const char* kNotABackupMessage =
    "有効なバックアップフォルダではありません（db.sqlite と data/ が必要です）";

// Why a backup folder is not restored:
// "The backup is not complete (velmora-backup.json is missing)".
inline constexpr const char* kBackupNotCompleteMessage =
    "バックアップが完了していません（velmora-backup.json がありません）";
// "The backup's completion record velmora-backup.json is invalid".
inline constexpr const char* kBackupManifestInvalidMessage = "バックアップの完了記録 velmora-backup.json が不正です";
// "The backup's db.sqlite is not an SQLite database, or it is damaged".
inline constexpr const char* kBackupDbInvalidMessage =
    "バックアップの db.sqlite が SQLite データベースではないか、壊れています";
// "The backup's db.sqlite is not this program's".
inline constexpr const char* kBackupDbForeignMessage = "バックアップの db.sqlite はこのプログラムのものではありません";
// "The backup lacks images".
inline constexpr const char* kBackupImagesMissingMessage = "バックアップに画像が足りません";
// Why a backup is not made complete: "Images could not be copied into the backup".
inline constexpr const char* kBackupCopyIncompleteMessage = "バックアップに画像をコピーできませんでした";
// "db.sqlite is in use by another process".
inline constexpr const char* kDatabaseInUseMessage = "db.sqlite を別のプロセスが使用中です";

// The detail after a count of missing images: "(N items, e.g.: PATH)".
inline std::string backup_missing_detail(size_t count, std::string_view first) {
  return "（" + std::to_string(count) + " 件、例: " + std::string(first) + "）";
}
// kBackupImagesMissingMessage + "(N items, e.g.: PATH)".
inline std::string backup_images_missing(size_t count, std::string_view first) {
  return kBackupImagesMissingMessage + backup_missing_detail(count, first);
}
// kBackupCopyIncompleteMessage + "(N items, e.g.: PATH)".
inline std::string backup_copy_incomplete(size_t count, std::string_view first) {
  return kBackupCopyIncompleteMessage + backup_missing_detail(count, first);
}
// kBackupDbForeignMessage + "(the definition of table NAME differs)".
inline std::string backup_table_differs(std::string_view table) {
  return std::string(kBackupDbForeignMessage) + "（テーブル " + std::string(table) + " の定義が異なります）";
}
// kBackupDbForeignMessage + "(ERROR)".
inline std::string backup_db_foreign_because(std::string_view error) {
  return std::string(kBackupDbForeignMessage) + "（" + std::string(error) + "）";
}
// kBackupManifestInvalidMessage + "(the number of images differs from db.sqlite)".
inline std::string backup_image_count_differs() {
  return std::string(kBackupManifestInvalidMessage) + "（画像の数が db.sqlite と異なります）";
}

// The reasons a restore at start-up passes a backup over: "It lies inside
// the library", "db.sqlite and data/ are missing".
inline constexpr const char* kRestoreSourceInsideLibrary = "ライブラリの中にあります";
inline constexpr const char* kRestoreSourceNotABackup = "db.sqlite と data/ がありません";

// Log: "The backup to restore is invalid and was passed over (PATH)".
inline std::string restore_skipped(std::string_view backup) {
  return "復元バックアップが無効なためスキップしました (" + std::string(backup) + ")";
}
// Log, the line after it: "Reason: REASON".
inline std::string restore_skip_reason(std::string_view reason) { return "理由: " + std::string(reason); }
// Log: "Applying the restore failed: ERROR".
inline std::string restore_apply_failed(std::string_view error) {
  return "復元の適用に失敗しました: " + std::string(error);
}
// Log: "Removed from the restored database: OBJECT" (a foreign schema object).
inline std::string restore_dropped_object(std::string_view object) {
  return "復元したデータベースから削除しました: " + std::string(object);
}
// Log: "Restored from the backup".
inline constexpr const char* kRestoredFromBackup = "バックアップから復元しました";

// ---- Captures, clipboard, trash, import, export -------------------------------------------------

// "The target window was not found".
inline constexpr const char* kTargetWindowNotFound = "対象ウィンドウが見つかりませんでした";
// "There is no image on the clipboard".
inline constexpr const char* kNoClipboardImage = "クリップボードに画像がありません";
// "There is no OCR text".
inline constexpr const char* kNoOcrText = "OCRテキストがありません";
// "The capture was not found".
inline constexpr const char* kCaptureNotFound = "キャプチャが見つかりません";
// "Not an item in the trash".
inline constexpr const char* kNotInTrash = "ゴミ箱の項目ではありません";

// "The folder was not found: DIR".
inline std::string folder_not_found(std::string_view dir) { return "フォルダが見つかりません: " + std::string(dir); }

// "The format is not supported".
inline constexpr const char* kUnsupportedFormatMessage = "未対応の形式です";
// "There is nothing to export" (no id given).
inline constexpr const char* kNothingToExportMessage = "エクスポート対象がありません";
// "There was no item that could be exported" (none of the ids has a capture).
inline constexpr const char* kNothingExportedMessage = "エクスポートできる項目がありませんでした";
// "None of them has recognised text to export (OCR pending or no text)".
inline constexpr const char* kNoOcrTextToExportMessage =
    "エクスポートできる OCR テキストがありません (OCR 待ちか文字なし)";

// ---- PIN lock -------------------------------------------------------------------------------------

// "The PIN is wrong".
inline constexpr const char* kWrongPin = "PINが違います";
// "Enter a PIN".
inline constexpr const char* kPinRequired = "PINを入力してください";
// "The PIN was entered wrong several times in a row. Wait SECONDS more seconds".
inline std::string pin_wait(int64_t seconds) {
  return "PINの入力が続けて違いました。あと" + std::to_string(seconds) + "秒待ってください";
}

}  // namespace velmora::desktop::text

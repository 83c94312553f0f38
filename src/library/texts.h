// The library layer's own texts: its error messages and log lines, in one
// place, each with its English meaning beside it. A text with parts filled
// in is a function that returns the finished text, so the words around the
// parts stay together here. The bytes are what users, logs and tests see:
// change one only on purpose. (library/text.h beside this is the toolkit for
// working on text, not a table.)
//
// Thread contract: constants and pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::library::text {

// ---- The program as a whole (read by the desktop and config layers too) ----

// "A tool with which the screenshots you take are always found later": the
// program's one-line description (package data, desktop entry's Comment).
inline constexpr const char* kProgramDescription = "撮ったスクリーンショットが、後から必ず見つかるツール";

// ---- The data folder ----------------------------------------------------------

// "The folder to store into cannot be resolved": no candidate data folder.
inline constexpr const char* kNoDataDirMessage = "保存先ディレクトリを解決できません";

// ---- The database schema --------------------------------------------------------

// "The definition of table NAME differs from this program's".
inline std::string table_definition_differs(std::string_view table) {
  return "テーブル " + std::string(table) + " の定義がこのプログラムのものと異なります";
}

// "Row ROWID of table TABLE holds a TYPE in column COLUMN".
inline std::string mistyped_row(std::string_view table, int64_t rowid, std::string_view column, std::string_view type) {
  return "テーブル " + std::string(table) + " の行 " + std::to_string(rowid) + " の列 " + std::string(column) +
         " の型が違います (" + std::string(type) + ")";
}

// "The full-text index is damaged: ERROR".
inline std::string full_text_index_damaged(std::string_view error) {
  return "全文検索インデックスが壊れています: " + std::string(error);
}

// Log: "The list passed over a row it cannot read (id ID): ERROR".
inline std::string listing_row_skipped(int64_t id, std::string_view error) {
  return "一覧で読めない行をスキップしました (id " + std::to_string(id) + "): " + std::string(error);
}

// Log: "The database cannot be opened, so it is made anew (PATH): ERROR".
inline std::string database_recreated(std::string_view path, std::string_view error) {
  return "DBを開けないため再作成します (" + std::string(path) + "): " + std::string(error);
}

// ---- The trash ---------------------------------------------------------------------

// Log: "Permanent deletion passed over an invalid path: REL".
inline std::string purge_invalid_path_skipped(std::string_view rel) {
  return "完全削除で不正なパスをスキップしました: " + std::string(rel);
}

// Log: "Permanent deletion could not delete the file (PATH): ERROR".
inline std::string purge_unlink_failed(std::string_view path, std::string_view error) {
  return "完全削除でファイルを削除できませんでした (" + std::string(path) + "): " + std::string(error);
}

// Log: "Emptying the trash automatically failed: ERROR".
inline std::string trash_auto_purge_failed(std::string_view error) {
  return "ゴミ箱の自動削除に失敗しました: " + std::string(error);
}

// Log: "Deleted N items from the trash automatically".
inline std::string trash_auto_purged(int64_t count) {
  return "ゴミ箱から" + std::to_string(count) + "件を自動削除しました";
}

// ---- Search ------------------------------------------------------------------------

// "The search text is too long (up to MAX characters)".
inline std::string query_too_long(size_t max_chars) {
  return "検索文字列が長すぎます（" + std::to_string(max_chars) + " 文字まで）";
}

// "A search word is too long (up to MAX characters per word)".
inline std::string query_word_too_long(size_t max_word_chars) {
  return "検索語が長すぎます（1 語 " + std::to_string(max_word_chars) + " 文字まで）";
}

// ---- JSON ------------------------------------------------------------------------------

// "The JSON is nested too deep (up to MAX levels)".
inline std::string json_too_deep(int max_depth) {
  return "JSON の入れ子が深すぎます（" + std::to_string(max_depth) + " 段まで）";
}

}  // namespace velmora::library::text

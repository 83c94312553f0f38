// Capture records: the row of one stored image as the rest of the system sees
// it, the insert that never stores the same content twice, and the look-ups.
// Every function runs on the caller's connection (REQUIRES: the caller holds
// it exclusively, e.g. inside SharedDatabase::with).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/db.h"
#include "library/json.h"
#include "library/result.h"

namespace velmora {

struct CaptureRow {
  int64_t id = 0;
  std::string sha256;
  std::string rel_path;
  std::string abs_path;
  std::string thumb_abs;
  int64_t width = 0;
  int64_t height = 0;
  int64_t bytes = 0;
  std::string format;
  std::optional<std::string> app_name;
  std::optional<std::string> window_title;
  std::optional<std::string> source_url;
  int64_t created_at = 0;
  int64_t ocr_state = 0;
  bool favorite = false;
};

struct NewCapture {
  std::string sha256;
  std::string rel_path;
  int64_t width = 0;
  int64_t height = 0;
  int64_t bytes = 0;
  std::string format = "webp";
  std::optional<std::string> app_name;
  std::optional<std::string> window_title;
  std::optional<std::string> source_url;
  std::optional<std::string> display_id;
  int64_t created_at = 0;
};

// The columns every query that yields capture records selects.
extern const char* const kCaptureColumns;

// Maps the current row of `stmt` (columns read by name).
Result<CaptureRow> capture_from_row(const std::string& data_dir, const Statement& stmt);
// The row as capture_from_row reads it, or none after a log line naming the
// row and why it cannot be read.
std::optional<CaptureRow> capture_or_skip(const std::string& data_dir, const Statement& stmt);
// Steps `stmt` to the end, mapping every row; a row that cannot be read is
// passed over (capture_or_skip). Fails only on the statement's own error.
Result<std::vector<CaptureRow>> collect_captures(const std::string& data_dir, Statement& stmt);

Result<std::optional<CaptureRow>> find_by_id(Database& db, const std::string& data_dir, int64_t id);
Result<std::optional<CaptureRow>> find_by_sha(Database& db, const std::string& data_dir, const std::string& sha256);
Result<std::optional<CaptureRow>> find_active_by_sha(Database& db, const std::string& data_dir,
                                                     const std::string& sha256);

// Inserts the capture with its full-text row in one transaction, or returns
// the existing capture with the same hash, taken out of the trash.
Result<CaptureRow> insert_capture(Database& db, const std::string& data_dir, const NewCapture& capture);

// Takes a capture out of the trash; returns the number of rows changed.
Result<int64_t> restore_from_trash(Database& db, int64_t id);

// The record's JSON object: the fifteen keys in order, absent texts as null.
Json capture_row_json(const CaptureRow& row);
// Stays for tests: they compare whole rows and the search answer with this text.
std::string serialize_capture_row(const CaptureRow& row);

// The capture's recognised lines joined with "\n" ("" when none).
Result<std::string> capture_ocr_text(Database& db, int64_t capture_id);

}  // namespace velmora

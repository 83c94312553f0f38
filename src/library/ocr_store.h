// Storing recognised text: the one transaction that replaces a capture's
// text lines, its full-text row and its OCR state, the line normalisation,
// and the failure mark. Both programs store OCR results through these, so
// either one reads and searches what the other wrote.
// REQUIRES for every function taking a Database: the caller holds it
// exclusively (in the desktop program, inside SharedDatabase::with).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/db.h"
#include "library/result.h"

namespace velmora {

// One recognised line; the box is in pixels of the stored image, origin top left.
struct TextLine {
  std::string text;
  float confidence = 1.0f;
  double x = 0, y = 0, w = 0, h = 0;
};

// The lines of one recognition in reading order, with the pixel size of the
// image in which the boxes are measured.
struct RecognizedText {
  std::vector<TextLine> lines;
  int64_t width = 0;
  int64_t height = 0;
};

// The contentless full-text row of a capture can only be changed by removing
// it with exactly the values it indexed, then adding the new ones, in the
// same transaction as the change. These two statements are the only way any
// module touches that row after the insert.
// Removes the row, given the OCR text it indexed; the other columns come from
// the captures row as it stands.
Status unindex_capture(Database& db, int64_t capture_id, std::string_view indexed_ocr_text);
// Adds the row with the given OCR text and the captures row's current values.
Status index_capture(Database& db, int64_t capture_id, std::string_view ocr_text);

// The ends of a capture's indexed texts, beside its full-text row: the last
// character, the one before it and the last two, of the OCR text and of the
// title, application and URL, ASCII letters in lower case. A word of one or
// two characters that a text holds starts one of the text's trigrams unless
// it lies at one of these ends, so the two together name every capture the
// word may be in (search_short.cpp). index_capture and unindex_capture keep
// them with the row; insert_capture adds them with its own row. Like the
// row, they are removed given the OCR text they were made from, with the
// captures row as it stands.
Status index_text_ends(Database& db, int64_t capture_id, std::string_view ocr_text);
Status unindex_text_ends(Database& db, int64_t capture_id, std::string_view indexed_ocr_text);

// The capture's recognised lines with their boxes, in line id order.
Result<std::vector<TextLine>> read_ocr_lines(Database& db, int64_t capture_id);
// Maps a row whose first six columns are text, confidence, x, y, w, h.
TextLine text_line_from_row(const Statement& stmt);

// NFKC, then every U+0020 between two CJK characters is dropped.
std::string normalize_ocr_line(std::string_view text);

// True for the CJK ranges that lose the space between them.
bool is_cjk_char(char32_t c);

// Replaces the capture's lines and full-text row, fills an empty title from
// the first non-blank line (80 characters at most) and sets the state done,
// in one transaction; rolled back on the first failing statement.
Status store_ocr_result(Database& db, int64_t capture_id, const RecognizedText& result);

// Marks the capture failed with the error text; a missing capture is no error.
Status mark_ocr_failed(Database& db, int64_t capture_id, std::string_view error_text);

}  // namespace velmora

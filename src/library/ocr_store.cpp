/*
 * Stores and reads recognised text, keeping each capture's ocr_lines rows, full-text row and
 * text-end grams matched to one OCR text. store_ocr_result does all of it in one transaction: it
 * reads the old text, rewrites the lines, unindexes with the old text, perhaps fills an empty
 * title, reindexes with the new text and marks the capture done. The index helpers read title,
 * application and URL from the captures row as it stands.
 */
#include "library/ocr_store.h"

#include "library/captures.h"
#include "library/text.h"
#include "library/text_ends.h"

namespace velmora {

namespace {
// Counted in code points, since the cut is taken on the UTF-32 form, so a title never ends in part
// of a multi-byte UTF-8 character.
constexpr size_t kTitleChars = 80;
}

bool is_cjk_char(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::string normalize_ocr_line(std::string_view text) {
  const std::u32string in = utf8_to_u32(normalize_text(text));
  std::u32string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char32_t c = in[i];
    // A space is dropped only when both the last kept character and the next input character are
    // CJK. With two spaces between CJK characters, the first sees a space next and the second sees
    // a space last kept, so both stay.
    if (c == U' ' && !out.empty() && i + 1 < in.size() && is_cjk_char(out.back()) && is_cjk_char(in[i + 1])) continue;
    out.push_back(c);
  }
  return u32_to_utf8(out);
}

namespace {

// The grams of a capture's ends: ?1 is the capture, ?2 its OCR text.
constexpr const char* kTextEndGrams =
    "WITH texts(t) AS (SELECT ?2 UNION ALL SELECT window_title FROM captures WHERE id = ?1\n"
    "  UNION ALL SELECT app_name FROM captures WHERE id = ?1\n"
    "  UNION ALL SELECT source_url FROM captures WHERE id = ?1),\n"
    "grams(g) AS (SELECT lower(substr(t, -1)) FROM texts UNION ALL SELECT lower(substr(t, -2, 1)) FROM texts\n"
    "  UNION ALL SELECT lower(substr(t, -2)) FROM texts)\n";

}  // namespace

Status index_text_ends(Database& db, int64_t capture_id, std::string_view ocr_text) {
  // Binds the id to ?1 and the text to ?2 of the shared CTE. A NULL column gives NULL grams, which
  // fail g <> '' as empty ones do, and OR IGNORE skips a conflicting row instead of failing.
  VELMORA_ASSIGN(Statement stmt,
                 db.cached(std::string(kTextEndGrams) + "INSERT OR IGNORE INTO capture_text_ends(gram, capture_id)\n"
                                                        "SELECT g, ?1 FROM grams WHERE g <> ''"));
  VELMORA_TRY(stmt.bind_all(capture_id, ocr_text));
  VELMORA_TRY(stmt.run());
  return ok();
}

Status unindex_text_ends(Database& db, int64_t capture_id, std::string_view indexed_ocr_text) {
  // The grams are recomputed here, so a different text, or a title, application or URL changed
  // since indexing, leaves the old grams behind.
  VELMORA_ASSIGN(Statement stmt,
                 db.cached(std::string(kTextEndGrams) + "DELETE FROM capture_text_ends\n"
                                                        "WHERE capture_id = ?1 AND gram IN (SELECT g FROM grams)"));
  VELMORA_TRY(stmt.bind_all(capture_id, indexed_ocr_text));
  VELMORA_TRY(stmt.run());
  return ok();
}

Status unindex_capture(Database& db, int64_t capture_id, std::string_view indexed_ocr_text) {
  // Uses the FTS5 'delete' command and then removes the grams. Both take the other columns from
  // the captures row, so this must run before those columns change.
  VELMORA_ASSIGN(Statement stmt,
                 db.cached("INSERT INTO captures_fts(captures_fts, rowid, ocr_text, window_title, app_name, "
                           "source_url)\nSELECT 'delete', id, ?2, window_title, app_name, source_url FROM captures "
                           "WHERE id = ?1"));
  VELMORA_TRY(stmt.bind_all(capture_id, indexed_ocr_text));
  VELMORA_TRY(stmt.run());
  return unindex_text_ends(db, capture_id, indexed_ocr_text);
}

Status index_capture(Database& db, int64_t capture_id, std::string_view ocr_text) {
  VELMORA_ASSIGN(Statement stmt, db.cached("INSERT INTO captures_fts(rowid, ocr_text, window_title, app_name, "
                                           "source_url)\nSELECT id, ?2, window_title, app_name, source_url FROM "
                                           "captures WHERE id = ?1"));
  VELMORA_TRY(stmt.bind_all(capture_id, ocr_text));
  VELMORA_TRY(stmt.run());
  return index_text_ends(db, capture_id, ocr_text);
}

TextLine text_line_from_row(const Statement& stmt) {
  TextLine line;
  line.text = stmt.column_text(0);
  line.confidence = static_cast<float>(stmt.column_double(1));
  line.x = stmt.column_double(2);
  line.y = stmt.column_double(3);
  line.w = stmt.column_double(4);
  line.h = stmt.column_double(5);
  return line;
}

Result<std::vector<TextLine>> read_ocr_lines(Database& db, int64_t capture_id) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT text, confidence, x, y, w, h FROM ocr_lines\n"
                                           "WHERE capture_id = ?1 ORDER BY id"));
  VELMORA_TRY(stmt.bind(1, capture_id));
  std::vector<TextLine> lines;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    lines.push_back(text_line_from_row(stmt));
  }
  return lines;
}

Status store_ocr_result(Database& db, int64_t capture_id, const RecognizedText& result) {
  VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
  // Read before anything changes, because removing the old full-text row and grams needs exactly
  // the text they were built from.
  VELMORA_ASSIGN(std::string old_text, capture_ocr_text(db, capture_id));
  {
    VELMORA_ASSIGN(Statement del, db.cached("DELETE FROM ocr_lines WHERE capture_id = ?1"));
    VELMORA_TRY(del.bind(1, capture_id));
    VELMORA_TRY(del.run());
  }
  std::vector<std::string> texts;
  texts.reserve(result.lines.size());
  std::optional<std::string> title;
  for (const auto& line : result.lines) {
    texts.push_back(normalize_ocr_line(line.text));
    // Only the first line whose trimmed text is not empty gives the title; a 100-character line is
    // cut to its first 80.
    if (!title) {
      const std::u32string trimmed = utf8_to_u32(trim_unicode(texts.back()));
      // Trimmed again after the cut: a line of words and then wide gaps
      // must not leave a title ending in spaces.
      if (!trimmed.empty()) title = trim_unicode(u32_to_utf8(trimmed.substr(0, kTitleChars)));
    }
  }
  {
    VELMORA_ASSIGN(Statement insert, db.cached("INSERT INTO ocr_lines (capture_id, text, confidence, x, y, w, h)\n"
                                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    for (size_t i = 0; i < result.lines.size(); ++i) {
      const auto& line = result.lines[i];
      VELMORA_TRY(
          insert.bind_all(capture_id, texts[i], static_cast<double>(line.confidence), line.x, line.y, line.w, line.h));
      VELMORA_TRY(insert.run());
      sqlite3_reset(insert.raw());
    }
  }
  std::string new_text;
  // Lines are joined with single newlines: lines "a" and "b" give "a\nb", and no lines give an
  // empty text.
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) new_text += "\n";
    new_text += texts[i];
  }
  VELMORA_ASSIGN(IndexWrite index, IndexWrite::begin(db));
  // Unindexing comes before the retitle and indexing after it, so the removal matches the old
  // title and the new row holds the new one.
  VELMORA_TRY(unindex_capture(db, capture_id, old_text));
  if (title) {
    VELMORA_ASSIGN(Statement retitle, db.cached("UPDATE captures SET window_title = ?2\n"
                                                "WHERE id = ?1 AND (window_title IS NULL OR TRIM(window_title) = '')"));
    VELMORA_TRY(retitle.bind_all(capture_id, *title));
    VELMORA_TRY(retitle.run());
  }
  VELMORA_TRY(index_capture(db, capture_id, new_text));
  VELMORA_TRY(index.finish());
  {
    // The state becomes done only after every earlier write has succeeded; any failure returns
    // early and the transaction is not committed.
    VELMORA_ASSIGN(Statement done, db.cached("UPDATE captures SET ocr_state = 1, ocr_error = NULL WHERE id = ?1"));
    VELMORA_TRY(done.bind(1, capture_id));
    VELMORA_TRY(done.run());
  }
  return tx.commit();
}

Status mark_ocr_failed(Database& db, int64_t capture_id, std::string_view error_text) {
  // A single update with no transaction of its own.
  VELMORA_ASSIGN(Statement stmt, db.cached("UPDATE captures SET ocr_state = 2, ocr_error = ?2 WHERE id = ?1"));
  VELMORA_TRY(stmt.bind_all(capture_id, error_text));
  VELMORA_TRY(stmt.run());
  return ok();
}

}  // namespace velmora

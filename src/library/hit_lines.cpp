#include "library/hit_lines.h"

#include "library/search.h"
#include "library/text.h"

namespace velmora {

std::optional<std::string> choose_hit_term(std::string_view query) {
  const std::u32string chars = utf8_to_u32(normalize_text(trim_unicode(query)));
  std::optional<std::u32string> best;
  size_t start = 0;
  for (size_t i = 0; i <= chars.size(); ++i) {
    if (i < chars.size() && !is_unicode_whitespace(chars[i])) continue;
    if (i > start && (!best || i - start >= best->size())) best = chars.substr(start, i - start);
    start = i + 1;
  }
  if (!best) return std::nullopt;
  return u32_to_utf8(*best);
}

Result<std::vector<TextLine>> find_hit_lines(Database& db, int64_t capture_id, std::string_view term) {
  // No ORDER BY: the rows come through the capture_id index, which yields
  // them in ascending line id.
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT text, confidence, x, y, w, h FROM ocr_lines\n"
                                           "WHERE capture_id = ?1 AND text LIKE '%'||?2||'%' ESCAPE '\\'"));
  VELMORA_TRY(stmt.bind_all(capture_id, escape_like(term)));
  std::vector<TextLine> lines;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    lines.push_back(text_line_from_row(stmt));
  }
  return lines;
}

}  // namespace velmora

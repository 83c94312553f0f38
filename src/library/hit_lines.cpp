#include "library/hit_lines.h"

#include <algorithm>
#include <functional>

#include "library/search.h"
#include "library/text.h"

namespace velmora {

namespace {

bool separates(char32_t c) { return c == U'\0' || is_unicode_whitespace(c); }

// SQLite's LIKE '%term%' without wildcards in the term: ASCII letters match
// without regard to case, every other character only itself. On UTF-8 this
// is a byte search with ASCII letters folded: bytes of other characters are
// never folded, and valid UTF-8 only matches at character boundaries.
class LikeMatcher {
 public:
  explicit LikeMatcher(std::string_view term) : term_(ascii_lower(term)), searcher_(term_.begin(), term_.end()) {}
  bool found_in(std::string_view text) const {
    const std::string folded = ascii_lower(text);
    return std::search(folded.begin(), folded.end(), searcher_) != folded.end();
  }

 private:
  std::string term_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
};

}  // namespace

std::optional<std::string> choose_hit_term(std::string_view query) {
  const std::u32string chars = utf8_to_u32(normalize_text(trim_unicode(query)));
  std::optional<std::u32string> best;
  size_t start = 0;
  for (size_t i = 0; i <= chars.size(); ++i) {
    if (i < chars.size() && !separates(chars[i])) continue;
    if (i > start && (!best || i - start >= best->size())) best = chars.substr(start, i - start);
    start = i + 1;
  }
  if (!best) return std::nullopt;
  return u32_to_utf8(*best);
}

Result<std::vector<TextLine>> find_hit_lines(Database& db, int64_t capture_id, std::string_view term) {
  const std::string pattern = escape_like(term);
  // SQLite's LIKE reads its pattern only up to a NUL and refuses one longer
  // than its limit; such a term is compared here, with the same rule.
  const bool in_sqlite =
      term.find('\0') == std::string_view::npos &&
      pattern.size() + 2 <= static_cast<size_t>(sqlite3_limit(db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1));
  // No ORDER BY: the rows come through the capture_id index, which yields
  // them in ascending line id.
  VELMORA_ASSIGN(Statement stmt, in_sqlite ? db.cached("SELECT text, confidence, x, y, w, h FROM ocr_lines\n"
                                                       "WHERE capture_id = ?1 AND text LIKE '%'||?2||'%' ESCAPE '\\'")
                                           : db.cached("SELECT text, confidence, x, y, w, h FROM ocr_lines\n"
                                                       "WHERE capture_id = ?1"));
  VELMORA_TRY(stmt.bind(1, capture_id));
  if (in_sqlite) VELMORA_TRY(stmt.bind(2, pattern));
  std::optional<LikeMatcher> matcher;
  if (!in_sqlite) matcher.emplace(term);
  std::vector<TextLine> lines;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    TextLine line = text_line_from_row(stmt);
    if (!matcher || matcher->found_in(line.text)) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace velmora

#include "library/search_short.h"

#include <algorithm>
#include <unordered_set>

#include "library/search_index.h"
#include "library/text.h"

namespace velmora::search_detail {

namespace {

// A word of two characters has no trigram of its own, so the reference
// statement tests every line of every capture until it has a page: a rare
// one reads most of the library. But every text of three or more characters
// that contains the word holds a trigram beginning with it (where the word
// is followed by a character) or ending with it (where it is the text's
// end), and the index folds case as LIKE does for ASCII and more widely
// beyond, so the captures that hold any such trigram, found through the
// index's own vocabulary, are a superset of the rows LIKE accepts in texts
// of three or more characters. Shorter texts have no trigram at all: the
// captures with a title, application or URL of one or two characters, or an
// OCR text the index counted no trigram in, join the candidates. The
// reference statement restricted to the candidates then gives its own rows
// in its own order. A word found in too many captures keeps the reference
// statement, whose walk stops early there.

// More candidates than this make a short word common.
constexpr int64_t kMaxShortCandidates = 4000;
// Seeks into the vocabulary after which the enumeration gives up.
constexpr int64_t kMaxVocabularySeeks = 20000;

// The smallest byte string that sorts after every string starting with `s`
// (UTF-8 bytes compare as their code points do). Empty when there is none.
std::string after_prefix(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) == 0xff) s.pop_back();
  if (!s.empty()) s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
  return s;
}

size_t utf8_lead_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  return 1;
}

// The index's vocabulary, one row per occurrence of a term (the "instance"
// kind): a seek lands on a term, and the rows from there name the captures
// that hold it without a query of their own per term.
class Vocabulary {
 public:
  Result<bool> open(Database& db) {
    db_ = &db;
    // A TEMP table: the user's schema stays the schema script's.
    if (!db.exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp.velmora_trigram_terms "
                 "USING fts5vocab(main, captures_fts, instance)"))
      return false;
    return true;
  }
  // The first term at or after `from`, or nothing past the last.
  Result<std::optional<std::string>> first_from(const std::string& from) {
    VELMORA_TRY(count_seek());
    VELMORA_ASSIGN(Statement stmt, db_->cached("SELECT term FROM temp.velmora_trigram_terms WHERE term >= ?1 LIMIT 1"));
    VELMORA_TRY(stmt.bind(1, from));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    std::optional<std::string> term;
    if (has_row) term = stmt.column_text(0);
    sqlite3_reset(stmt.raw());
    return term;
  }
  // Adds the captures holding a term in [from, to) to `ids`; false when
  // they grow past `most` (the rest is not read).
  Result<bool> add_holders(const std::string& from, const std::string& to, std::unordered_set<int64_t>& ids,
                           size_t most) {
    VELMORA_TRY(count_seek());
    VELMORA_ASSIGN(Statement stmt,
                   db_->cached("SELECT doc FROM temp.velmora_trigram_terms WHERE term >= ?1 AND term < ?2"));
    VELMORA_TRY(stmt.bind_all(from, to));
    bool few = true;
    while (true) {
      VELMORA_ASSIGN(bool has_row, stmt.step());
      if (!has_row) break;
      ids.insert(stmt.column_int(0));
      if (ids.size() > most) {
        few = false;
        break;
      }
    }
    sqlite3_reset(stmt.raw());
    return few;
  }

 private:
  Status count_seek() {
    if (++seeks_ > kMaxVocabularySeeks) return fail("too many seeks");
    return ok();
  }
  Database* db_ = nullptr;
  int64_t seeks_ = 0;
};

// Adds the captures holding a trigram that begins with the folded
// two-character word `folded` (one range of the vocabulary), then those
// holding one that ends with it (one look per first character of the
// vocabulary). False when they grow past `most`: the range alone tells a
// common word before the looks are paid for.
Result<bool> add_holders_around(Vocabulary& vocabulary, const std::string& folded, std::unordered_set<int64_t>& ids,
                                size_t most) {
  VELMORA_ASSIGN(bool few, vocabulary.add_holders(folded, after_prefix(folded), ids, most));
  if (!few) return false;
  for (std::string from;;) {
    VELMORA_ASSIGN(auto term, vocabulary.first_from(from));
    if (!term || term->empty()) break;
    const std::string first = term->substr(0, utf8_lead_length(static_cast<unsigned char>((*term)[0])));
    const std::string wanted = first + folded;
    if (*term <= wanted && wanted.compare(0, folded.size(), folded) != 0) {
      VELMORA_ASSIGN(few, vocabulary.add_holders(wanted, after_prefix(wanted), ids, most));
      if (!few) return false;
    }
    from = after_prefix(first);
    if (from.empty()) break;
  }
  return true;
}

// The index's folding of a word of two characters (nothing for another
// length): the first token of the word followed by a space, without it.
std::optional<std::string> folded_short_word(IndexTokenizer& tokenizer, const std::string& word) {
  const size_t chars = count_scalars(word);
  if (chars != 2) return std::nullopt;
  std::vector<Token> tokens;
  if (!tokenizer.tokenize(word + " ", FTS5_TOKENIZE_DOCUMENT, tokens) || tokens.empty()) return std::nullopt;
  const Token& t = tokens.front();
  const auto bytes = static_cast<size_t>(t.bytes[15]);
  if (bytes < 2 || t.bytes[bytes - 1] != ' ') return std::nullopt;
  return std::string(t.bytes.data(), bytes - 1);
}

}  // namespace

Result<std::optional<std::vector<int64_t>>> short_word_candidates(Database& db, const std::string& word) {
  using Ids = std::optional<std::vector<int64_t>>;
  // Lines of a capture whose OCR was not stored (or is queued again) may
  // not be the texts its full-text row was written from: then the index
  // cannot vouch for the captures it does not name.
  {
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT EXISTS (SELECT 1 FROM captures c WHERE c.ocr_state = 0 AND "
                                             "EXISTS (SELECT 1 FROM ocr_lines l WHERE l.capture_id = c.id))"));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    const bool unsure = has_row && stmt.column_int(0) != 0;
    sqlite3_reset(stmt.raw());
    if (unsure) return Ids();
  }
  IndexTokenizer tokenizer;
  if (!tokenizer.open(db)) return Ids();
  const auto folded = folded_short_word(tokenizer, word);
  if (!folded) return Ids();
  Vocabulary vocabulary;
  VELMORA_ASSIGN(bool opened, vocabulary.open(db));
  if (!opened) return Ids();
  std::unordered_set<int64_t> holders;
  auto few = add_holders_around(vocabulary, *folded, holders, kMaxShortCandidates);
  if (!few || !*few) return Ids();  // common, or too many seeks: the reference answers
  std::vector<int64_t> ids(holders.begin(), holders.end());
  // Texts too short for a trigram. An OCR text without trigrams starts its
  // sizes record with a zero.
  {
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT id FROM captures_fts_docsize WHERE substr(sz, 1, 1) = X'00'\n"
                                             "UNION SELECT id FROM captures WHERE deleted_at IS NULL AND (\n"
                                             // The condition of idx_captures_short_texts, word for word.
                                             "length(window_title) BETWEEN 1 AND 2 OR length(app_name) BETWEEN 1 AND 2\n"
                                             "     OR length(source_url) BETWEEN 1 AND 2)"));
    VELMORA_ASSIGN(std::vector<int64_t> found, stmt.collect_ints());
    ids.insert(ids.end(), found.begin(), found.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (static_cast<int64_t>(ids.size()) > kMaxShortCandidates) return Ids();
  }
  return Ids(std::move(ids));
}

}  // namespace velmora::search_detail

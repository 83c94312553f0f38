#include "library/search_short.h"

#include <algorithm>
#include <unordered_set>

#include "library/json.h"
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
  // The smallest term of each first character, in ascending order; an
  // error after kMaxVocabularySeeks of them.
  Result<std::vector<std::string>> first_terms() {
    VELMORA_ASSIGN(Statement stmt,
                   db_->cached("WITH RECURSIVE firsts(term, n) AS (\n"
                               "  SELECT (SELECT term FROM temp.velmora_trigram_terms WHERE term >= '' LIMIT 1), 1\n"
                               "  UNION ALL\n"
                               "  SELECT (SELECT term FROM temp.velmora_trigram_terms\n"
                               "          WHERE term >= char(unicode(firsts.term) + 1) LIMIT 1), n + 1\n"
                               "  FROM firsts WHERE firsts.term IS NOT NULL AND unicode(firsts.term) < 1114111\n"
                               "                AND n <= ?1)\n"
                               "SELECT term, n FROM firsts WHERE term IS NOT NULL"));
    VELMORA_TRY(stmt.bind(1, kMaxVocabularySeeks));
    std::vector<std::string> terms;
    while (true) {
      VELMORA_ASSIGN(bool has_row, stmt.step());
      if (!has_row) break;
      if (stmt.column_int(1) > kMaxVocabularySeeks) {
        sqlite3_reset(stmt.raw());
        return fail("too many seeks");
      }
      terms.push_back(stmt.column_text(0));
    }
    seeks_ += static_cast<int64_t>(terms.size());
    return terms;
  }

  // Adds the captures holding a term that starts with one of the texts of
  // the JSON array `prefixes_json` to `ids`, prefix after prefix; false when
  // they grow past `most` (the rest is not read). One statement: its one
  // cursor seeks the prefixes in turn, where a statement per prefix would
  // open the index anew each time. A text starting with P lies in
  // [P, P || X'F5'): no byte of UTF-8 is F5 or above.
  Result<bool> add_holders_in(const std::string& prefixes_json, std::unordered_set<int64_t>& ids, size_t most) {
    VELMORA_TRY(count_seek());
    VELMORA_ASSIGN(Statement stmt, db_->cached("SELECT v.doc FROM json_each(?1) AS r\n"
                                               "CROSS JOIN temp.velmora_trigram_terms AS v\n"
                                               "WHERE v.term >= r.value AND v.term < r.value || CAST(X'F5' AS TEXT)"));
    VELMORA_TRY(stmt.bind(1, prefixes_json));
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

// The smallest term of each first character of the vocabulary, in
// ascending order: one seek per first character, all from one statement
// (the code point after a term's first character starts the next seek; UTF-8
// bytes sort as their code points do).
Result<std::vector<std::string>> read_first_terms(Vocabulary& vocabulary) { return vocabulary.first_terms(); }

std::string hex_of(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xf];
  }
  return out;
}

std::optional<std::string> bytes_of_hex(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]);
    const int lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// The smallest term of each first character, as read_first_terms gives
// them. They change only when the index's terms do, so they are kept for the
// connection in a TEMP table beside the index's structure record they were
// read under: FTS5 rewrites that record whenever a write reaches the index's
// segments, from this connection or another, so an equal record means the
// same segments and the same terms (stale terms of deleted captures only
// cost a seek). Inside an open transaction the index may hold terms its
// segments do not have yet: nothing is reused or kept there.
Result<std::vector<std::string>> first_terms(Database& db, Vocabulary& vocabulary) {
  if (!sqlite3_get_autocommit(db.handle())) return read_first_terms(vocabulary);
  std::string structure;
  {
    // FTS5 keeps its structure record in the row with id 10.
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT hex(block) FROM captures_fts_data WHERE id = 10"));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (has_row) structure = stmt.column_text(0);
    sqlite3_reset(stmt.raw());
  }
  if (structure.empty()) return read_first_terms(vocabulary);
  if (!db.exec(
          "CREATE TEMP TABLE IF NOT EXISTS velmora_vocabulary_firsts(structure TEXT NOT NULL, term TEXT NOT NULL)"))
    return read_first_terms(vocabulary);
  {
    VELMORA_ASSIGN(Statement stmt,
                   db.cached("SELECT structure, term FROM temp.velmora_vocabulary_firsts ORDER BY rowid"));
    std::vector<std::string> kept;
    bool same = true;
    while (same) {
      VELMORA_ASSIGN(bool has_row, stmt.step());
      if (!has_row) break;
      auto term = bytes_of_hex(stmt.column_text(1));
      same = stmt.column_text(0) == structure && term;
      if (same) kept.push_back(std::move(*term));
    }
    sqlite3_reset(stmt.raw());
    if (same && !kept.empty()) return kept;
  }
  VELMORA_ASSIGN(std::vector<std::string> firsts, read_first_terms(vocabulary));
  Json hexes = Json::array();
  for (const auto& term : firsts) hexes.push_back(hex_of(term));
  // Keeping them is only a saving: a failure to write leaves them unkept.
  if (db.exec("DELETE FROM temp.velmora_vocabulary_firsts")) {
    auto stmt = db.cached(
        "INSERT INTO temp.velmora_vocabulary_firsts(structure, term) "
        "SELECT ?1, value FROM json_each(?2)");
    if (stmt && stmt->bind_all(structure, dump_compact(hexes))) (void)stmt->run();
  }
  return firsts;
}

// Adds the captures holding a trigram that begins with the folded
// two-character word `folded` (one range of the vocabulary), then those
// holding one that ends with it (one look per first character of the
// vocabulary). False when they grow past `most`: the range alone tells a
// common word before the looks are paid for.
Result<bool> add_holders_around(Database& db, Vocabulary& vocabulary, const std::string& folded,
                                std::unordered_set<int64_t>& ids, size_t most) {
  // The beginning range first, on its own, so that a common word is told
  // before the first characters are read.
  VELMORA_ASSIGN(bool few, vocabulary.add_holders_in(dump_compact(Json::array({folded})), ids, most));
  if (!few) return false;
  VELMORA_ASSIGN(std::vector<std::string> firsts, first_terms(db, vocabulary));
  Json prefixes = Json::array();
  for (const auto& smallest : firsts) {
    const std::string first = smallest.substr(0, utf8_lead_length(static_cast<unsigned char>(smallest[0])));
    std::string term = first + folded;
    if (smallest <= term && term.compare(0, folded.size(), folded) != 0) prefixes.push_back(std::move(term));
  }
  return vocabulary.add_holders_in(dump_compact(prefixes), ids, most);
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
  auto few = add_holders_around(db, vocabulary, *folded, holders, kMaxShortCandidates);
  if (!few || !*few) return Ids();  // common, or too many seeks: the reference answers
  std::vector<int64_t> ids(holders.begin(), holders.end());
  // Texts too short for a trigram. An OCR text without trigrams starts its
  // sizes record with a zero.
  {
    VELMORA_ASSIGN(Statement stmt,
                   db.cached("SELECT id FROM captures_fts_docsize WHERE substr(sz, 1, 1) = X'00'\n"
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

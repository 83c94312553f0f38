#include "library/search_short.h"

#include <algorithm>
#include <unordered_set>

#include "library/search_index.h"
#include "library/text.h"
#include "library/text_ends.h"

namespace velmora::search_detail {

namespace {

// A word of one or two characters has no trigram of its own, so the
// reference statement tests every line of every capture until it has a
// page: a rare one reads most of the library. But where a text holds the
// word, either a trigram of the text begins with it (there are at least two
// more characters after the word's first) or the word lies at the text's
// end: in its last two characters. The index folds case as LIKE does for
// ASCII and more widely beyond, so the captures holding a trigram that
// begins with the word (one range of the index's own vocabulary) and those
// whose texts end with it (capture_text_ends, kept with the full-text row,
// ASCII folded as LIKE folds) are a superset of the rows LIKE accepts. The
// reference statement restricted to them then gives its own rows in its own
// order. A word found in too many captures keeps the reference statement,
// whose walk stops early there.

// The first holders of a word's first term that tell a common word: when
// this many of them lie within this many times as many ids.
constexpr int64_t kDenseProbe = 256;
constexpr int64_t kDenseSpan = 4;

// More candidates than this, or than one in kCandidateShare of the ids on
// a larger library, make a short word common. The statement meets a page of
// a word held by one capture in N after about 100 N captures, each tested on
// every line; the candidates are read from the index and only they tested,
// so they win up to a share of a few per cent on any size of library.
constexpr int64_t kMaxShortCandidates = 4000;
constexpr double kCandidateShare = 20;

// The index's vocabulary, one row per occurrence of a term (the "instance"
// kind): the rows from a seek name the captures that hold the terms there
// without a query of their own per term.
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

  // Adds the captures holding a term that starts with `prefix` to `ids`;
  // false when they grow past `most` (the rest is not read), or as soon as
  // one term alone is held by most captures of the ids its first holders
  // span: the word is then common, as the reading of `most` would tell only
  // later. Any term counts, not only the first: where a word is followed by
  // many different characters (会議室, 会議の, 会議で ...), the first term
  // in byte order is often a rare one. A text starting with P lies in
  // [P, P || X'F5'): no byte of UTF-8 is F5 or above.
  Result<bool> add_holders_of(const std::string& prefix, std::unordered_set<int64_t>& ids, size_t most) {
    VELMORA_ASSIGN(Statement stmt, db_->cached("SELECT term, doc FROM temp.velmora_trigram_terms\n"
                                               "WHERE term >= ?1 AND term < ?1 || CAST(X'F5' AS TEXT)"));
    VELMORA_TRY(stmt.bind(1, prefix));
    bool few = true;
    std::string term;
    int64_t term_first_doc = -1;
    int64_t last_doc = -1;
    int64_t term_docs = 0;  // distinct holders of the term read so far
    while (true) {
      VELMORA_ASSIGN(bool has_row, stmt.step());
      if (!has_row) break;
      const int64_t doc = stmt.column_int(1);
      const auto* raw_text = sqlite3_column_text(stmt.raw(), 0);
      const char* text = raw_text ? reinterpret_cast<const char*>(raw_text) : "";
      const auto text_bytes = static_cast<size_t>(sqlite3_column_bytes(stmt.raw(), 0));
      if (term_first_doc < 0 || std::string_view(text, text_bytes) != term) {
        term.assign(text, text_bytes);
        term_first_doc = doc;
        term_docs = 0;
        last_doc = -1;
      }
      // A term's instances come in ascending doc order.
      if (doc != last_doc) {
        last_doc = doc;
        int64_t spread = 0;
        if (++term_docs == kDenseProbe && !__builtin_sub_overflow(doc, term_first_doc, &spread) &&
            spread < kDenseProbe * kDenseSpan) {
          few = false;
          break;
        }
      }
      ids.insert(doc);
      if (ids.size() > most) {
        few = false;
        break;
      }
    }
    sqlite3_reset(stmt.raw());
    return few;
  }

 private:
  Database* db_ = nullptr;
};

// The index's folding of a word of one or two characters (nothing for
// another length): the first token of the word followed by spaces up to
// three characters, without them.
std::optional<std::string> folded_short_word(IndexTokenizer& tokenizer, const std::string& word) {
  const size_t chars = count_scalars(word);
  if (chars != 1 && chars != 2) return std::nullopt;
  const std::string padding(3 - chars, ' ');
  std::vector<Token> tokens;
  if (!tokenizer.tokenize(word + padding, FTS5_TOKENIZE_DOCUMENT, tokens) || tokens.empty()) return std::nullopt;
  const Token& t = tokens.front();
  const auto bytes = static_cast<size_t>(t.bytes[15]);
  if (bytes <= padding.size() || std::string_view(t.bytes.data() + bytes - padding.size(), padding.size()) != padding)
    return std::nullopt;
  return std::string(t.bytes.data(), bytes - padding.size());
}

}  // namespace

Result<std::optional<std::vector<int64_t>>> short_word_candidates(Database& db, const std::string& word) {
  using Ids = std::optional<std::vector<int64_t>>;
  // The table of ends while it is still being filled, or after a writer
  // that does not know it has changed the index, or none at all (a library
  // opened without the schema script): the reference statement answers.
  if (!text_ends_usable(db)) return Ids();
  IndexTokenizer tokenizer;
  if (!tokenizer.open(db)) return Ids();
  const auto folded = folded_short_word(tokenizer, word);
  if (!folded) return Ids();
  Vocabulary vocabulary;
  VELMORA_ASSIGN(bool opened, vocabulary.open(db));
  if (!opened) return Ids();
  int64_t most = kMaxShortCandidates;
  {
    // Each bound on its own: SQLite reads min() or max() from the end of the
    // table only when it is the whole query.
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT (SELECT min(id) FROM captures), (SELECT max(id) FROM captures)"));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    // In doubles: a restored library's ids may lie at both ends of the integers.
    const double all =
        has_row ? static_cast<double>(stmt.column_int(1)) - static_cast<double>(stmt.column_int(0)) + 1 : 0;
    sqlite3_reset(stmt.raw());
    most = static_cast<int64_t>(std::clamp(all / kCandidateShare, static_cast<double>(kMaxShortCandidates),
                                           static_cast<double>(kMaxShortCandidates) * 25));
  }
  std::unordered_set<int64_t> holders;
  VELMORA_ASSIGN(bool few, vocabulary.add_holders_of(*folded, holders, static_cast<size_t>(most)));
  if (!few) return Ids();  // common: the reference answers
  // Lines of a capture whose OCR was not stored (or is queued again) may
  // not be the texts its full-text row was written from: then the index
  // cannot vouch for the captures it does not name. (Asked after the
  // vocabulary, which tells a common word sooner.)
  {
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT EXISTS (SELECT 1 FROM captures c WHERE c.ocr_state = 0 AND "
                                             "EXISTS (SELECT 1 FROM ocr_lines l WHERE l.capture_id = c.id))"));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    const bool unsure = has_row && stmt.column_int(0) != 0;
    sqlite3_reset(stmt.raw());
    if (unsure) return Ids();
  }
  // The texts that end with the word.
  auto ends = db.cached("SELECT capture_id FROM capture_text_ends WHERE gram = lower(?1) LIMIT ?2");
  if (!ends) return Ids();
  VELMORA_TRY(ends->bind_all(word, most + 1));
  VELMORA_ASSIGN(std::vector<int64_t> ending, ends->collect_ints());
  holders.insert(ending.begin(), ending.end());
  if (static_cast<int64_t>(holders.size()) > most) return Ids();
  std::vector<int64_t> ids(holders.begin(), holders.end());
  std::sort(ids.begin(), ids.end());
  return Ids(std::move(ids));
}

}  // namespace velmora::search_detail

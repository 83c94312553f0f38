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

// More candidates than this make a short word common.
constexpr int64_t kMaxShortCandidates = 4000;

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
  // the first term alone is held by most captures of the ids its first
  // holders span: the word is then common, as the reading of `most` would
  // tell only later. A text starting with P lies in [P, P || X'F5'): no
  // byte of UTF-8 is F5 or above.
  Result<bool> add_holders_of(const std::string& prefix, std::unordered_set<int64_t>& ids, size_t most) {
    VELMORA_ASSIGN(Statement stmt, db_->cached("SELECT term, doc FROM temp.velmora_trigram_terms\n"
                                               "WHERE term >= ?1 AND term < ?1 || CAST(X'F5' AS TEXT)"));
    VELMORA_TRY(stmt.bind(1, prefix));
    bool few = true;
    std::string first_term;
    int64_t first_doc = -1;
    int64_t first_docs = 0;  // distinct holders of the first term; -1 past it
    while (true) {
      VELMORA_ASSIGN(bool has_row, stmt.step());
      if (!has_row) break;
      const int64_t doc = stmt.column_int(1);
      if (first_doc < 0) {
        first_term = stmt.column_text(0);
        first_doc = doc;
      }
      const bool added = ids.insert(doc).second;
      if (first_docs >= 0) {
        if (stmt.column_text(0) != first_term) {
          first_docs = -1;
        } else if (added && ++first_docs == kDenseProbe && doc - first_doc < kDenseProbe * kDenseSpan) {
          few = false;
          break;
        }
      }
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
  std::unordered_set<int64_t> holders;
  VELMORA_ASSIGN(bool few, vocabulary.add_holders_of(*folded, holders, kMaxShortCandidates));
  if (!few) return Ids();  // common: the reference answers
  // The texts that end with the word.
  auto ends = db.cached("SELECT capture_id FROM capture_text_ends WHERE gram = lower(?1) LIMIT ?2");
  if (!ends) return Ids();
  VELMORA_TRY(ends->bind_all(word, kMaxShortCandidates + 1));
  VELMORA_ASSIGN(std::vector<int64_t> ending, ends->collect_ints());
  holders.insert(ending.begin(), ending.end());
  if (static_cast<int64_t>(holders.size()) > kMaxShortCandidates) return Ids();
  std::vector<int64_t> ids(holders.begin(), holders.end());
  std::sort(ids.begin(), ids.end());
  return Ids(std::move(ids));
}

}  // namespace velmora::search_detail

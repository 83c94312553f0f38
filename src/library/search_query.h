// The query language of the search box: plain words, double-quoted phrases,
// exclusions with a leading "-" and an "app:" token that replaces the
// application filter; its reading into terms, the bounds on its size, and
// the escaping of a term for LIKE and for FTS5.
//
// Thread contract: pure functions, safe for concurrent use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"

namespace velmora {

// Puts a backslash before every backslash, then every "%", then every "_",
// for use with LIKE ... ESCAPE '\'.
std::string escape_like(std::string_view text);

// The text as one FTS5 string: every double quote doubled, enclosed in
// double quotes.
std::string quote_fts_term(std::string_view text);

// True when the word has fewer than 3 Unicode scalar values, too short for
// the trigram index.
bool is_short_term(std::string_view word);

// One token of the query as read at a position.
struct QueryToken {
  std::string text;     // UTF-8, trimmed of Unicode white space; may be empty
  bool phrase = false;  // it began with a double quote
};

// Reads the token that starts at `position` in `chars` and moves `position`
// past it. A token starting with a double quote is a phrase that runs to the
// next double quote (or the end), and `position` moves past that closing
// quote; any other token runs to the next Unicode white space character or
// the end. REQUIRES: position <= chars.size(); at the end the token is empty.
QueryToken read_query_token(const std::u32string& chars, size_t& position);

// The query as the engine understands it. Terms are NFKC-normalised and
// never empty; include holds the plain terms then the phrases, exclude the
// plain excluded terms then the excluded phrases, each in the order typed.
struct ParsedQuery {
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  std::optional<std::string> app_override;  // from the last non-empty "app:" token, trimmed

  bool operator==(const ParsedQuery&) const = default;
};

// Tokenises a query. Never fails: every input has a reading. A NUL
// character separates words as white space does.
ParsedQuery parse_query(std::string_view query);

// The most terms (included and excluded together) a search may have. Each
// term of the substring statement nests its expression one level deeper, and
// SQLite refuses a tree deeper than 1000 (at about 980 terms); the same
// bound holds on every path, so that adding a short word to a long query
// does not make it fail.
inline constexpr size_t kMaxQueryTerms = 900;

// The longest query, and the longest word in it (a run of characters
// without Unicode white space or NUL, also inside a phrase), in Unicode
// scalar values. The cost of a search grows with its text (a word of 1 MB
// took two minutes and 6.5 GB), so a longer one is refused before any such
// work. No typed or pasted search comes near them: a line of screen text is
// rarely over 200 characters and a long URL or token about 2,000, and
// 8,192 characters are two pages of text (kMaxQueryTerms words of eight
// characters fit); the search box of the main page takes no more than
// kMaxQueryChars either.
inline constexpr size_t kMaxQueryChars = 8192;
inline constexpr size_t kMaxQueryWordChars = 2048;

// text::query_too_long and text::query_word_too_long: the search text, or
// one of its words, is too long, with the limit (kMaxQueryChars,
// kMaxQueryWordChars).
std::string query_too_long_message();
std::string query_word_too_long_message();

// Refuses a query beyond kMaxQueryChars or kMaxQueryWordChars with the
// messages above, in time proportional to no more than kMaxQueryChars
// characters however long the text (invalid UTF-8 counts one character per
// byte it replaces). Returns success otherwise.
Status check_query_bounds(std::string_view query);

// The search engine's own steps (search_plan.cpp, search.cpp): the query
// read in two halves, so that the terms are counted before any is
// normalised.
namespace search_detail {

// The terms as typed, before normalisation.
struct RawQuery {
  std::vector<std::string> plain_include, phrase_include, plain_exclude, phrase_exclude;
  std::optional<std::string> app_override;

  size_t terms() const {
    return plain_include.size() + phrase_include.size() + plain_exclude.size() + phrase_exclude.size();
  }
};

// The tokens of the query (the first half of parse_query).
RawQuery tokenize_query(std::string_view query);

// The terms NFKC-normalised, empty ones dropped (the second half).
ParsedQuery normalize_query(RawQuery raw);

// True when a term holds a word (a run without Unicode white space) of
// fewer than three characters.
bool has_short_word(const std::vector<std::string>& terms);

// Refuses more than kMaxQueryTerms terms with
// "the search has too many words: N, at most 900".
Status check_term_count(size_t terms);

}  // namespace search_detail

}  // namespace velmora

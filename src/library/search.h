// The search engine: turns the text typed into the search box into one SQL
// query over the live captures and returns a page of capture records.
//
// The query language has plain words, double-quoted phrases, exclusions with
// a leading "-" and an "app:" token that replaces the application filter.
// Text is matched through the FTS5 trigram index when every word has at least
// three characters (the index cannot answer shorter ones) and by LIKE
// substring tests otherwise; a query without any term is the plain listing.
// Every term reaches SQLite as a bound value, never as SQL text, so quotes,
// "%", "_" and "\" in a term match only themselves.
//
// Thread contract: the engine keeps no state. The query functions run on the
// caller's connection (REQUIRES: the caller holds it exclusively, e.g. inside
// SharedDatabase::with); the pure helpers are safe for concurrent use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "library/json.h"
#include "library/result.h"

namespace velmora {

// The filters of the browse view. Field order is the order of the array form.
struct SearchFilters {
  std::optional<std::string> app_name;  // equality after NFKC of the filter
  std::optional<int64_t> since;         // created_at >= since (Unix seconds)
  std::optional<int64_t> until;         // created_at <= until (Unix seconds)
  std::optional<std::string> tag;       // exact, case-sensitive tag name
  std::optional<bool> favorite;         // filters only when true

  bool operator==(const SearchFilters&) const = default;
};

// Reads the filters from their JSON form: an object whose keys may be
// missing or null (both mean absent; unknown keys are ignored), or an array
// of exactly five values in declared order (each may be null). Returns the
// filters, or an error naming the field and the type expected when a value
// has the wrong type, or when the value is neither such an object nor such an
// array. A key given twice cannot be seen in a parsed Json value; callers
// that read text use parse_search_filters_text.
Result<SearchFilters> parse_search_filters(const Json& value);

// As parse_search_filters, reading the JSON text strictly: a key given
// twice, trailing characters or malformed JSON are errors.
Result<SearchFilters> parse_search_filters_text(std::string_view json_text);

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

// A value bound to a statement parameter.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

// The statement a search runs and its parameter values, ?1 first.
struct SearchPlan {
  enum class Path { kFullText, kSubstring, kListing };
  Path path = Path::kListing;
  std::string sql;
  std::vector<SqlValue> params;
};

// Builds the plain listing by filters alone, newest first when descending.
SearchPlan plan_listing(const SearchFilters& filters, int64_t limit, int64_t offset, bool descending);

// Parses the query and builds the statement that answers it: the full-text
// path, the substring path, or the plain listing when the query has no
// include term, no exclude term and no "app:" value.
SearchPlan plan_search(std::string_view query, const SearchFilters& filters, int64_t limit, int64_t offset,
                       bool descending);

// Runs a plan on the connection and maps every row. Returns the records in
// the statement's order, or the database error (a failing row fails all).
Result<std::vector<CaptureRow>> run_search_plan(Database& db, const std::string& data_dir, const SearchPlan& plan);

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

// "検索文字列が長すぎます（8192 文字まで）" and
// "検索語が長すぎます（1 語 2048 文字まで）".
std::string query_too_long_message();
std::string query_word_too_long_message();

// Refuses a query beyond kMaxQueryChars or kMaxQueryWordChars with the
// messages above, in time proportional to no more than kMaxQueryChars
// characters however long the text (invalid UTF-8 counts one character per
// byte it replaces). Returns success otherwise.
Status check_query_bounds(std::string_view query);

// Returns up to `limit` live captures that match the query and the filters,
// ordered by created_at (descending when asked; equal times by ascending id
// when descending, by descending id otherwise) after skipping `offset`, or
// the database error. The rows are exactly those of the plan_search
// statement in its order; where that statement would sort a great many
// matches or test every line, the same rows are found a faster way (see
// search.cpp). There is no fallback from one path to another.
//
// Queries beyond what SQLite accepts fail with an error of their own before
// any statement runs, in this order: check_query_bounds, more than
// kMaxQueryTerms terms (counted before the terms are normalised or a
// statement is built), or, on the substring path, a term whose LIKE pattern
// exceeds SQLite's pattern length limit.
Result<std::vector<CaptureRow>> search_captures(Database& db, const std::string& data_dir, std::string_view query,
                                                const SearchFilters& filters, int64_t limit, int64_t offset,
                                                bool descending);

// Returns up to `limit` live captures by filters alone, ordered and paged as
// search_captures does, or the database error.
Result<std::vector<CaptureRow>> list_captures(Database& db, const std::string& data_dir, int64_t limit,
                                              int64_t offset, const SearchFilters& filters, bool descending);

// The application names for the filter chips: at most 20, the one with the
// most live captures first (equal counts in no defined order), counting only
// captures outside the trash whose name is neither absent nor empty.
// Returns the names, or the database error.
Result<std::vector<std::string>> list_app_names(Database& db);

}  // namespace velmora

#include "library/search_query.h"

#include <algorithm>
#include <utility>

#include "library/text.h"
#include "library/texts.h"

namespace velmora {

namespace {

bool is_app_prefix(const std::u32string& chars, size_t pos) {
  static constexpr char32_t kLower[] = {U'a', U'p', U'p', U':'};
  if (chars.size() - pos < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    char32_t c = chars[pos + i];
    // ASCII case folding only: a full-width "ＡＰＰ:" is an ordinary word.
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    if (c != kLower[i]) return false;
  }
  return true;
}

std::u32string trim_u32(std::u32string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && is_unicode_whitespace(s[begin])) ++begin;
  while (end > begin && is_unicode_whitespace(s[end - 1])) --end;
  return std::u32string(s.substr(begin, end - begin));
}

// The words of a term: maximal runs without Unicode white space.
std::vector<std::u32string> words_of(std::string_view term) {
  std::vector<std::u32string> words;
  std::u32string current;
  for (char32_t c : utf8_to_u32(term)) {
    if (is_unicode_whitespace(c)) {
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

}  // namespace

std::string escape_like(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass gives the same text as replacing "\" first, then "%", then "_":
  // the later replacements never meet a backslash added by an earlier one.
  for (char ch : text) {
    if (ch == '\\' || ch == '%' || ch == '_') out += '\\';
    out += ch;
  }
  return out;
}

std::string quote_fts_term(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

bool is_short_term(std::string_view word) { return count_scalars(word) < 3; }

QueryToken read_query_token(const std::u32string& chars, size_t& position) {
  QueryToken token;
  if (position >= chars.size()) {
    position = chars.size();
    return token;
  }
  const size_t start = position;
  std::u32string_view raw;
  if (chars[start] == U'"') {
    token.phrase = true;
    const size_t close = chars.find(U'"', start + 1);
    if (close == std::u32string::npos) {
      raw = std::u32string_view(chars).substr(start + 1);
      position = chars.size();
    } else {
      raw = std::u32string_view(chars).substr(start + 1, close - start - 1);
      position = close + 1;
    }
  } else {
    size_t end = start;
    while (end < chars.size() && !is_unicode_whitespace(chars[end])) ++end;
    raw = std::u32string_view(chars).substr(start, end - start);
    position = end;
  }
  token.text = u32_to_utf8(trim_u32(raw));
  return token;
}

namespace search_detail {

bool has_short_word(const std::vector<std::string>& terms) {
  for (const auto& term : terms) {
    for (const auto& word : words_of(term)) {
      if (word.size() < 3) return true;
    }
  }
  return false;
}

RawQuery tokenize_query(std::string_view query) {
  std::u32string chars = utf8_to_u32(trim_unicode(query));
  // No stored text holds a NUL, and SQLite reads some texts only up to one:
  // it separates words like a space, so it never reaches a statement.
  std::replace(chars.begin(), chars.end(), U'\0', U' ');
  RawQuery raw;
  auto& [plain_include, phrase_include, plain_exclude, phrase_exclude, app_override] = raw;
  size_t pos = 0;
  while (pos < chars.size()) {
    const char32_t c = chars[pos];
    if (is_unicode_whitespace(c)) {
      ++pos;
      continue;
    }
    if (c == U'-') {
      ++pos;
      // A lone "-" (last, or before white space) is skipped on its own.
      if (pos >= chars.size() || is_unicode_whitespace(chars[pos])) continue;
      QueryToken token = read_query_token(chars, pos);
      if (!token.text.empty()) (token.phrase ? phrase_exclude : plain_exclude).push_back(std::move(token.text));
      continue;
    }
    if (is_app_prefix(chars, pos)) {
      pos += 4;
      QueryToken token = read_query_token(chars, pos);
      if (!token.text.empty()) app_override = std::move(token.text);
      continue;
    }
    QueryToken token = read_query_token(chars, pos);
    if (!token.text.empty()) (token.phrase ? phrase_include : plain_include).push_back(std::move(token.text));
  }
  return raw;
}

ParsedQuery normalize_query(RawQuery raw) {
  ParsedQuery parsed;
  parsed.app_override = std::move(raw.app_override);

  auto add_normalized = [](std::vector<std::string>& out, const std::vector<std::string>& terms) {
    for (const auto& term : terms) {
      std::string n = normalize_text(term);
      if (!n.empty()) out.push_back(std::move(n));
    }
  };
  add_normalized(parsed.include, raw.plain_include);
  add_normalized(parsed.include, raw.phrase_include);
  add_normalized(parsed.exclude, raw.plain_exclude);
  add_normalized(parsed.exclude, raw.phrase_exclude);
  return parsed;
}

// See kMaxQueryTerms (search.h); the search tests run a query of exactly
// that many terms on the substring path.
constexpr size_t kMaxSearchTerms = kMaxQueryTerms;

Status check_term_count(size_t terms) {
  if (terms > kMaxSearchTerms) {
    return fail("the search has too many words: " + std::to_string(terms) + ", at most " +
                std::to_string(kMaxSearchTerms));
  }
  return ok();
}

}  // namespace search_detail

ParsedQuery parse_query(std::string_view query) {
  return search_detail::normalize_query(search_detail::tokenize_query(query));
}

std::string query_too_long_message() { return library::text::query_too_long(kMaxQueryChars); }

std::string query_word_too_long_message() { return library::text::query_word_too_long(kMaxQueryWordChars); }

Status check_query_bounds(std::string_view query) {
  // A character takes at most four bytes: a longer text is refused unread.
  if (query.size() > 4 * kMaxQueryChars) return fail(query_too_long_message());
  const std::u32string chars = utf8_to_u32(query);
  if (chars.size() > kMaxQueryChars) return fail(query_too_long_message());
  size_t word = 0;
  for (char32_t c : chars) {
    word = (c == U'\0' || is_unicode_whitespace(c)) ? 0 : word + 1;
    if (word > kMaxQueryWordChars) return fail(query_word_too_long_message());
  }
  return ok();
}

}  // namespace velmora

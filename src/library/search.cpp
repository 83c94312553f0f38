#include "library/search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

#include "library/text.h"

namespace velmora {

namespace {

// ---- Filters ---------------------------------------------------------------

std::unexpected<Error> type_error(std::string_view field, std::string_view expected, const Json& v) {
  return fail(json_field_type_error(field, v, expected));
}

Result<std::optional<std::string>> text_field(std::string_view field, const Json& v) {
  if (v.is_null()) return std::optional<std::string>();
  if (!v.is_string()) return type_error(field, "a string", v);
  return std::optional<std::string>(v.get<std::string>());
}

Result<std::optional<int64_t>> int_field(std::string_view field, const Json& v) {
  if (v.is_null()) return std::optional<int64_t>();
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return fail("invalid value for `" + std::string(field) + "`: " + std::to_string(u) +
                  " does not fit a signed 64-bit integer");
    }
    return std::optional<int64_t>(static_cast<int64_t>(u));
  }
  if (v.is_number_integer()) return std::optional<int64_t>(v.get<int64_t>());
  return type_error(field, "a signed 64-bit integer", v);
}

Result<std::optional<bool>> bool_field(std::string_view field, const Json& v) {
  if (v.is_null()) return std::optional<bool>();
  if (!v.is_boolean()) return type_error(field, "a boolean", v);
  return std::optional<bool>(v.get<bool>());
}

// Reads the five fields from a getter that yields the JSON value of a field
// (null when the field is missing), so both JSON forms share one reading.
template <class Get>
Result<SearchFilters> read_filters(Get&& get) {
  SearchFilters f;
  VELMORA_ASSIGN(f.app_name, text_field("app_name", get(0, "app_name")));
  VELMORA_ASSIGN(f.since, int_field("since", get(1, "since")));
  VELMORA_ASSIGN(f.until, int_field("until", get(2, "until")));
  VELMORA_ASSIGN(f.tag, text_field("tag", get(3, "tag")));
  VELMORA_ASSIGN(f.favorite, bool_field("favorite", get(4, "favorite")));
  return f;
}

// ---- Query tokens ----------------------------------------------------------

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

bool has_short_word(const std::vector<std::string>& terms) {
  for (const auto& term : terms) {
    for (const auto& word : words_of(term)) {
      if (word.size() < 3) return true;
    }
  }
  return false;
}

// ---- Statements ------------------------------------------------------------

// The capture column list with "c." before every column.
const std::string& prefixed_columns() {
  static const std::string columns = [] {
    const std::string plain = kCaptureColumns;
    std::string out = "c.";
    for (size_t i = 0; i < plain.size(); ++i) {
      if (plain.compare(i, 2, ", ") == 0) {
        out += ", c.";
        ++i;
      } else {
        out += plain[i];
      }
    }
    return out;
  }();
  return columns;
}

std::string param(int number) { return "?" + std::to_string(number); }

// The filter lines every path shares. `col` is the prefix of the capture
// columns ("c." or ""), `owner_id` names the capture id seen from the tag
// sub-query.
std::string filter_lines(std::string_view col, std::string_view owner_id, int app, int since, int until, int tag,
                         int favorite) {
  const std::string c(col);
  return "AND (" + param(app) + " IS NULL OR " + c + "app_name = " + param(app) + ")\n" +  //
         "AND (" + param(since) + " IS NULL OR " + c + "created_at >= " + param(since) + ")\n" +
         "AND (" + param(until) + " IS NULL OR " + c + "created_at <= " + param(until) + ")\n" +
         "AND (" + param(tag) + " IS NULL OR EXISTS (\n" +
         "SELECT 1 FROM capture_tags ct JOIN tags t ON t.id = ct.tag_id\n" +
         "WHERE ct.capture_id = " + std::string(owner_id) + " AND t.name = " + param(tag) + "))\n" +
         "AND (" + param(favorite) + " = 0 OR " + c + "favorite = 1)\n";
}

// Captures with equal times come in one fixed order: ascending id in a
// newest-first list, descending id in an oldest-first one. That is the order
// in which the index on created_at holds them (its entries end with the row
// id), so every path, the walk of search_captures included, gets it without
// a sort of its own.
std::string order_by(std::string_view col, bool descending) {
  const std::string c(col);
  return "ORDER BY " + c + "created_at " + (descending ? "DESC, " : "ASC, ") + c + "id " +
         (descending ? "ASC" : "DESC");
}

std::string order_line(std::string_view col, bool descending, int limit, int offset) {
  return order_by(col, descending) + " LIMIT " + param(limit) + " OFFSET " + param(offset);
}

// One term's substring test: the title, the application, the source URL or
// any single OCR line contains it.
std::string like_condition(int k) {
  const std::string like = " LIKE '%'||" + param(k) + "||'%' ESCAPE '\\'";
  return "(COALESCE(c.window_title, '')" + like +                       //
         " OR COALESCE(c.app_name, '')" + like +                        //
         " OR COALESCE(c.source_url, '')" + like +                      //
         " OR EXISTS (SELECT 1 FROM ocr_lines l WHERE l.capture_id = c.id AND l.text" + like + "))";
}

SqlValue opt_value(const std::optional<std::string>& v) {
  if (!v) return nullptr;
  return *v;
}
SqlValue opt_value(const std::optional<int64_t>& v) {
  if (!v) return nullptr;
  return *v;
}
SqlValue favorite_value(const SearchFilters& f) { return int64_t{f.favorite.value_or(false) ? 1 : 0}; }

std::optional<std::string> normalized(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return normalize_text(*text);
}

SearchPlan plan_full_text(const ParsedQuery& q, const std::optional<std::string>& app, const SearchFilters& f,
                          int64_t limit, int64_t offset, bool descending) {
  std::string match;
  for (const auto& term : q.include) {
    if (!match.empty()) match += ' ';
    match += quote_fts_term(term);
  }
  for (const auto& term : q.exclude) match += " NOT " + quote_fts_term(term);

  SearchPlan plan;
  plan.path = SearchPlan::Path::kFullText;
  plan.sql = "SELECT " + prefixed_columns() + " FROM captures_fts f\n" +
             "JOIN captures c ON c.id = f.rowid\n" +
             "WHERE f.captures_fts MATCH ?1 AND c.deleted_at IS NULL\n" +
             filter_lines("c.", "c.id", 2, 3, 4, 5, 6) + order_line("c.", descending, 7, 8);
  plan.params = {std::move(match), opt_value(app),  opt_value(f.since), opt_value(f.until),
                 opt_value(f.tag), favorite_value(f), limit,             offset};
  return plan;
}

// `narrow`, when given, is a MATCH expression that every row the LIKE tests
// accept also matches; it becomes one more condition (the last parameter).
// `filters_first` writes the filter lines before the LIKE tests: the same
// conjunction, so the same rows, but SQLite then evaluates the cheap filters
// first and runs the LIKE tests (every line of a capture) only on captures
// that pass them.
SearchPlan plan_substring(const ParsedQuery& q, const std::optional<std::string>& app, const SearchFilters& f,
                          int64_t limit, int64_t offset, bool descending,
                          const std::optional<std::string>& narrow = std::nullopt, bool filters_first = false,
                          const std::optional<std::string>& narrow_ids = std::nullopt) {
  SearchPlan plan;
  plan.path = SearchPlan::Path::kSubstring;
  int k = 0;
  std::string include_part;
  for (const auto& term : q.include) {
    plan.params.emplace_back(escape_like(term));
    if (!include_part.empty()) include_part += " AND ";
    include_part += like_condition(++k);
  }
  std::string exclude_part;
  for (const auto& term : q.exclude) {
    plan.params.emplace_back(escape_like(term));
    if (!exclude_part.empty()) exclude_part += " AND ";
    exclude_part += "NOT " + like_condition(++k);
  }
  std::string condition;
  if (!include_part.empty() && !exclude_part.empty()) {
    condition = include_part + " AND " + exclude_part;
  } else if (!include_part.empty()) {
    condition = include_part;
  } else if (!exclude_part.empty()) {
    condition = exclude_part;
  } else {
    condition = "1 = 1";
  }
  const int n = k;
  if (narrow) condition += "\nAND c.id IN (SELECT rowid FROM captures_fts WHERE captures_fts MATCH " + param(n + 8) + ")";
  if (narrow_ids) condition += "\nAND c.id IN (SELECT value FROM json_each(" + param(n + 8) + "))";
  const std::string filters = filter_lines("c.", "c.id", n + 1, n + 2, n + 3, n + 6, n + 7);
  plan.sql = "SELECT DISTINCT " + prefixed_columns() + " FROM captures c\n" +
             (filters_first ? "WHERE c.deleted_at IS NULL\n" + filters + "AND " + condition + "\n"
                            : "WHERE c.deleted_at IS NULL AND " + condition + "\n" + filters) +
             order_line("c.", descending, n + 4, n + 5);
  plan.params.push_back(opt_value(app));
  plan.params.push_back(opt_value(f.since));
  plan.params.push_back(opt_value(f.until));
  plan.params.emplace_back(limit);
  plan.params.emplace_back(offset);
  plan.params.push_back(opt_value(f.tag));
  plan.params.push_back(favorite_value(f));
  if (narrow) plan.params.emplace_back(*narrow);
  if (narrow_ids) plan.params.emplace_back(*narrow_ids);
  return plan;
}

Status bind_value(Statement& stmt, int index, const SqlValue& value) {
  return std::visit([&](const auto& v) { return stmt.bind(index, v); }, value);
}

}  // namespace

Result<SearchFilters> parse_search_filters(const Json& value) {
  static const Json kNull = nullptr;
  if (value.is_object()) {
    return read_filters([&](size_t, const char* key) -> const Json& {
      auto it = value.find(key);
      return it == value.end() ? kNull : *it;
    });
  }
  if (value.is_array()) {
    if (value.size() != 5) {
      return fail("invalid length " + std::to_string(value.size()) +
                  ", expected an array of 5 values (app_name, since, until, tag, favorite)");
    }
    return read_filters([&](size_t index, const char*) -> const Json& { return value[index]; });
  }
  return fail(json_type_error(value, "an object or an array of 5 values"));
}

Result<SearchFilters> parse_search_filters_text(std::string_view json_text) {
  VELMORA_ASSIGN(Json value, parse_json_strict(json_text));
  return parse_search_filters(value);
}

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

namespace {

// The terms as typed, before normalisation.
struct RawQuery {
  std::vector<std::string> plain_include, phrase_include, plain_exclude, phrase_exclude;
  std::optional<std::string> app_override;

  size_t terms() const {
    return plain_include.size() + phrase_include.size() + plain_exclude.size() + phrase_exclude.size();
  }
};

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

}  // namespace

ParsedQuery parse_query(std::string_view query) { return normalize_query(tokenize_query(query)); }

std::string query_too_long_message() {
  return "検索文字列が長すぎます（" + std::to_string(kMaxQueryChars) + " 文字まで）";
}

std::string query_word_too_long_message() {
  return "検索語が長すぎます（1 語 " + std::to_string(kMaxQueryWordChars) + " 文字まで）";
}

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

SearchPlan plan_listing(const SearchFilters& f, int64_t limit, int64_t offset, bool descending) {
  SearchPlan plan;
  plan.path = SearchPlan::Path::kListing;
  plan.sql = std::string("SELECT ") + kCaptureColumns + " FROM captures\n" + "WHERE deleted_at IS NULL\n" +
             filter_lines("", "captures.id", 1, 2, 3, 4, 5) + order_line("", descending, 6, 7);
  plan.params = {opt_value(normalized(f.app_name)), opt_value(f.since), opt_value(f.until), opt_value(f.tag),
                 favorite_value(f),                 limit,              offset};
  return plan;
}

namespace {

// The application value of a query: the override when one was typed, the
// filter otherwise (never both), normalised.
std::optional<std::string> app_value(const ParsedQuery& q, const SearchFilters& filters) {
  return normalized(q.app_override ? q.app_override : filters.app_name);
}

SearchPlan plan_parsed(const ParsedQuery& q, const SearchFilters& filters, int64_t limit, int64_t offset,
                       bool descending) {
  if (q.include.empty() && q.exclude.empty() && !q.app_override) {
    return plan_listing(filters, limit, offset, descending);
  }
  const std::optional<std::string> app = app_value(q, filters);
  if (!q.include.empty() && !has_short_word(q.include) && !has_short_word(q.exclude)) {
    return plan_full_text(q, app, filters, limit, offset, descending);
  }
  return plan_substring(q, app, filters, limit, offset, descending);
}

// ---- Limits ------------------------------------------------------------------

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

Status check_limits(Database& db, const ParsedQuery& q, SearchPlan::Path path) {
  VELMORA_TRY(check_term_count(q.include.size() + q.exclude.size()));
  if (path != SearchPlan::Path::kSubstring) return ok();
  // LIKE refuses a pattern longer than its limit; the pattern is the escaped
  // term between two "%".
  const int max_pattern = sqlite3_limit(db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
  for (const auto* terms_of : {&q.include, &q.exclude}) {
    for (const auto& term : *terms_of) {
      const size_t pattern = escape_like(term).size() + 2;
      if (pattern > static_cast<size_t>(max_pattern)) {
        return fail("a search word is too long: " + std::to_string(term.size()) + " bytes, at most " +
                    std::to_string(max_pattern - 2) + " (\"%\", \"_\" and \"\\\" count twice) when the query " +
                    "has a word of one or two characters");
      }
    }
  }
  return ok();
}

// ---- Faster execution with the same rows -----------------------------------
//
// The statements above are the reference: search_captures returns exactly
// their rows in their order. Some shapes of query are answered another way,
// because the reference statement costs more there than needed:
// - a full-text word found in most captures: the reference sorts every match
//   to return the newest hundred; walking the captures newest first and
//   keeping those the index matches stops after about a page;
// - a rare full-text word: telling it from a common one already lists all
//   its matches, so their rows are read by id;
// - a substring query with a short word and a long one: the reference tests
//   every line of every capture; the full-text index names the few captures
//   that contain the long word (every row the LIKE test accepts contains it,
//   as the index holds the same texts and folds case more widely than LIKE);
// - the same common word where ids and times are unrelated (imports): the
//   captures are walked in result order and each one's own texts tested
//   (see "Walks that test each capture" below);
// - a substring query with filters: the same statement with its filter
//   lines first, so that LIKE runs only on captures that pass them.
// - a substring query with a word of two characters that few captures hold:
//   the index's vocabulary names the candidates (see "Short words" below)
//   and the statement runs on them alone.

// Fewer matches than this in the whole index make a full-text word rare.
constexpr int64_t kRareMatches = 256;
// Matches of the long words below which a substring query is narrowed.
constexpr int64_t kNarrowMatches = 500;
// The walk gives up (and the reference statement runs) after this many
// captures, when the page lies deeper than this, or when a batch of
// captures spans ids far wider than the batch (ids and times unrelated, as
// after imports of old files, or filters that keep few captures).
constexpr int64_t kMaxWalk = 20000;
constexpr int64_t kMaxSpanPerCapture = 64;

Result<int64_t> count_matches_up_to(Database& db, const std::string& match, int64_t bound) {
  VELMORA_ASSIGN(Statement stmt,
                 db.cached("SELECT count(*) FROM (SELECT 1 FROM captures_fts WHERE captures_fts MATCH ?1 LIMIT ?2)"));
  VELMORA_TRY(stmt.bind_all(match, bound));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  return has_row ? stmt.column_int(0) : 0;
}

Result<std::vector<int64_t>> matches_between(Database& db, const std::string& match, int64_t lo, int64_t hi) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1 "
                                           "AND rowid BETWEEN ?2 AND ?3 ORDER BY rowid"));
  VELMORA_TRY(stmt.bind_all(match, lo, hi));
  return stmt.collect_ints();
}

// Walks the ids of the live captures that pass the filters in result order,
// in batches, and keeps those whose full-text row matches; then maps the
// rows of the page. Returns the page, or nothing when the walk gave up (the
// caller then runs the reference statement).
Result<std::optional<std::vector<CaptureRow>>> walk_full_text(Database& db, const std::string& data_dir,
                                                              const std::string& match,
                                                              const std::optional<std::string>& app,
                                                              const SearchFilters& f, int64_t limit,
                                                              int64_t offset, bool descending) {
  using Page = std::optional<std::vector<CaptureRow>>;
  const std::string sql = "SELECT c.id FROM captures c\nWHERE c.deleted_at IS NULL\n" +
                          filter_lines("c.", "c.id", 1, 2, 3, 4, 5) + order_by("c.", descending) + " LIMIT ?6";
  std::vector<int64_t> page_ids;
  {
    VELMORA_ASSIGN(Statement walk, db.cached(sql));
    const SqlValue values[] = {opt_value(app),   opt_value(f.since), opt_value(f.until),
                               opt_value(f.tag), favorite_value(f),  kMaxWalk + 1};
    for (int i = 0; i < 6; ++i) VELMORA_TRY(bind_value(walk, i + 1, values[i]));
    const int64_t wanted = offset + limit;
    int64_t skipped = 0;
    int64_t walked = 0;
    size_t batch_size = static_cast<size_t>(std::max<int64_t>(64, wanted + wanted / 4 + 16));
    std::vector<int64_t> batch;
    bool full = false;
    for (bool exhausted = false; !exhausted && !full;) {
      batch.clear();
      while (batch.size() < batch_size) {
        VELMORA_ASSIGN(bool has_row, walk.step());
        if (!has_row) {
          exhausted = true;
          break;
        }
        if (++walked > kMaxWalk) return Page();
        batch.push_back(walk.column_int(0));
      }
      if (batch.empty()) break;
      const auto [lo, hi] = std::minmax_element(batch.begin(), batch.end());
      if (*hi - *lo >= kMaxSpanPerCapture * static_cast<int64_t>(batch.size()) + 1024) return Page();
      VELMORA_ASSIGN(std::vector<int64_t> ids, matches_between(db, match, *lo, *hi));
      for (int64_t id : batch) {
        if (!std::binary_search(ids.begin(), ids.end(), id)) continue;
        if (skipped < offset) {
          ++skipped;
          continue;
        }
        page_ids.push_back(id);
        if (static_cast<int64_t>(page_ids.size()) == limit) {
          full = true;
          break;
        }
      }
      batch_size *= 2;
    }
  }
  std::vector<CaptureRow> page;
  page.reserve(page_ids.size());
  VELMORA_ASSIGN(Statement row, db.cached("SELECT " + prefixed_columns() + " FROM captures c WHERE c.id = ?1"));
  for (int64_t id : page_ids) {
    VELMORA_TRY(row.bind(1, id));
    VELMORA_ASSIGN(bool has_row, row.step());
    if (!has_row) return Page();  // cannot happen inside one read; let the reference answer
    VELMORA_ASSIGN(CaptureRow mapped, capture_from_row(data_dir, row));
    page.push_back(std::move(mapped));
    sqlite3_reset(row.raw());
  }
  return Page(std::move(page));
}

// ---- Walks that test each capture ----------------------------------------
//
// When ids and times are unrelated (imports of old files), the walk above
// finds no narrow id range to ask the index about, and asking the index
// about one capture at a time costs a seek per trigram and per index
// segment (about half a millisecond). Instead the captures are walked in
// result order and each one's own texts are tested the way the statement
// tests them:
// - full-text: the texts of the capture's full-text row are split by the
//   index's own tokenizer, and the phrases of the MATCH expression are
//   looked for among the tokens as FTS5 does (consecutive positions in one
//   column; every included phrase somewhere, no excluded one anywhere). The
//   full-text row holds exactly the capture's joined OCR lines, title,
//   application and URL: every writer indexes and unindexes it from those
//   (the contentless table could not delete it otherwise). As a guard, the
//   token counts of each tested capture must equal those the index stored
//   for it; any difference gives the walk up.
// A walk also gives up after kMaxTested captures; the reference statement
// then answers. (Substring queries keep the reference statement: SQLite's
// own walk with LIKE stops at the first matching line and was not beaten.)

constexpr int64_t kMaxTested = 1000;

// The texts of a walked capture that the tests read.
struct WalkedCapture {
  int64_t id;
  std::string window_title, app_name, source_url;  // NULL read as empty
};

// What a test says of one capture; kGiveUp stops the walk.
enum class Verdict { kKeep, kSkip, kGiveUp };

// Walks the live captures that pass the filters in result order and keeps
// those the test accepts; then maps the rows of the page. Returns the page,
// or nothing when the walk gave up.
template <class Test>
Result<std::optional<std::vector<CaptureRow>>> walk_testing(Database& db, const std::string& data_dir,
                                                            const std::optional<std::string>& app,
                                                            const SearchFilters& f, int64_t limit, int64_t offset,
                                                            bool descending, Test&& test) {
  using Page = std::optional<std::vector<CaptureRow>>;
  const std::string sql =
      "SELECT c.id, c.window_title, c.app_name, c.source_url FROM captures c\nWHERE c.deleted_at IS NULL\n" +
      filter_lines("c.", "c.id", 1, 2, 3, 4, 5) + order_by("c.", descending) + " LIMIT ?6";
  std::vector<int64_t> page_ids;
  {
    VELMORA_ASSIGN(Statement walk, db.cached(sql));
    const SqlValue values[] = {opt_value(app),   opt_value(f.since), opt_value(f.until),
                               opt_value(f.tag), favorite_value(f),  kMaxTested + 1};
    for (int i = 0; i < 6; ++i) VELMORA_TRY(bind_value(walk, i + 1, values[i]));
    int64_t skipped = 0;
    int64_t tested = 0;
    WalkedCapture capture;
    while (static_cast<int64_t>(page_ids.size()) < limit) {
      VELMORA_ASSIGN(bool has_row, walk.step());
      if (!has_row) break;
      if (++tested > kMaxTested) return Page();
      capture.id = walk.column_int(0);
      capture.window_title = walk.column_text(1);
      capture.app_name = walk.column_text(2);
      capture.source_url = walk.column_text(3);
      VELMORA_ASSIGN(Verdict verdict, test(capture));
      if (verdict == Verdict::kGiveUp) return Page();
      if (verdict == Verdict::kSkip) continue;
      if (skipped < offset) {
        ++skipped;
        continue;
      }
      page_ids.push_back(capture.id);
    }
  }
  std::vector<CaptureRow> page;
  page.reserve(page_ids.size());
  VELMORA_ASSIGN(Statement row, db.cached("SELECT " + prefixed_columns() + " FROM captures c WHERE c.id = ?1"));
  for (int64_t id : page_ids) {
    VELMORA_TRY(row.bind(1, id));
    VELMORA_ASSIGN(bool has_row, row.step());
    if (!has_row) return Page();
    VELMORA_ASSIGN(CaptureRow mapped, capture_from_row(data_dir, row));
    page.push_back(std::move(mapped));
    sqlite3_reset(row.raw());
  }
  return Page(std::move(page));
}

// One token of the full-text index, compared by value. Trigram tokens hold
// at most 12 bytes; a longer one makes the test give up.
struct Token {
  std::array<char, 16> bytes{};
  bool operator==(const Token&) const = default;
};

// The tokenizer of captures_fts, created with the arguments the schema gives
// it ("trigram case_sensitive 0").
class IndexTokenizer {
 public:
  IndexTokenizer() = default;
  IndexTokenizer(const IndexTokenizer&) = delete;
  IndexTokenizer& operator=(const IndexTokenizer&) = delete;
  ~IndexTokenizer() {
    if (instance_) methods_.xDelete(instance_);
  }

  Status open(Database& db) {
    fts5_api* api = nullptr;
    {
      VELMORA_ASSIGN(Statement stmt, db.cached("SELECT fts5(?1)"));
      if (sqlite3_bind_pointer(stmt.raw(), 1, &api, "fts5_api_ptr", nullptr) != SQLITE_OK || !stmt.step())
        return fail("no full-text API");
    }
    if (!api || api->iVersion < 2) return fail("no full-text API");
    void* user_data = nullptr;
    if (api->xFindTokenizer(api, "trigram", &user_data, &methods_) != SQLITE_OK) return fail("no trigram tokenizer");
    const char* args[] = {"case_sensitive", "0"};
    if (methods_.xCreate(user_data, args, 2, &instance_) != SQLITE_OK) {
      instance_ = nullptr;
      return fail("trigram tokenizer refused its arguments");
    }
    return ok();
  }

  // Appends the tokens of `text` in position order. Returns false when a
  // token does not fit a Token or shares a position with another.
  bool tokenize(std::string_view text, int flags, std::vector<Token>& out) {
    Sink sink{&out, true};
    if (text.empty()) return true;
    const int rc = methods_.xTokenize(instance_, &sink, flags, text.data(), static_cast<int>(text.size()), &on_token);
    return rc == SQLITE_OK && sink.fits;
  }

 private:
  struct Sink {
    std::vector<Token>* out;
    bool fits;
  };
  static int on_token(void* ctx, int tflags, const char* token, int bytes, int, int) {
    auto* sink = static_cast<Sink*>(ctx);
    if ((tflags & FTS5_TOKEN_COLOCATED) || bytes < 0 || bytes >= 16) {
      sink->fits = false;
      return SQLITE_DONE;
    }
    Token t;
    std::memcpy(t.bytes.data(), token, static_cast<size_t>(bytes));
    t.bytes[15] = static_cast<char>(bytes);
    sink->out->push_back(t);
    return SQLITE_OK;
  }
  fts5_tokenizer methods_{};
  Fts5Tokenizer* instance_ = nullptr;
};

bool holds_phrase(const std::vector<Token>& column, const std::vector<Token>& phrase) {
  if (phrase.empty() || column.size() < phrase.size()) return false;
  const auto end = column.end() - static_cast<std::ptrdiff_t>(phrase.size()) + 1;
  for (auto it = std::find(column.begin(), end, phrase.front()); it != end;
       it = std::find(it + 1, end, phrase.front())) {
    if (std::equal(phrase.begin(), phrase.end(), it)) return true;
  }
  return false;
}

// Reads one of FTS5's varints (SQLite's format) at `pos`; false at the end.
bool read_varint(std::string_view blob, size_t& pos, uint64_t& value) {
  value = 0;
  for (int i = 0; i < 9 && pos < blob.size(); ++i) {
    const auto byte = static_cast<unsigned char>(blob[pos++]);
    if (i == 8) {
      value = (value << 8) | byte;
      return true;
    }
    value = (value << 7) | (byte & 0x7f);
    if (!(byte & 0x80)) return true;
  }
  return false;
}

// Tests captures against the MATCH expression of a full-text query.
class FullTextTest {
 public:
  // False when the expression cannot be tested here (the walk is not tried).
  Result<bool> prepare(Database& db, const ParsedQuery& q) {
    db_ = &db;
    if (!tokenizer_.open(db)) return false;
    for (const auto* terms : {&q.include, &q.exclude}) {
      auto& phrases = terms == &q.include ? include_ : exclude_;
      for (const auto& term : *terms) {
        std::vector<Token> tokens;
        if (!tokenizer_.tokenize(term, FTS5_TOKENIZE_QUERY, tokens) || tokens.empty()) return false;
        phrases.push_back(std::move(tokens));
      }
    }
    return true;
  }

  Result<Verdict> operator()(const WalkedCapture& c) {
    VELMORA_ASSIGN(std::string ocr_text, capture_ocr_text(*db_, c.id));
    // Column order of captures_fts.
    const std::string_view texts[] = {ocr_text, c.window_title, c.app_name, c.source_url};
    for (size_t i = 0; i < 4; ++i) {
      columns_[i].clear();
      if (!tokenizer_.tokenize(texts[i], FTS5_TOKENIZE_DOCUMENT, columns_[i])) return Verdict::kGiveUp;
    }
    VELMORA_ASSIGN(bool same_sizes, sizes_match_index(c.id));
    if (!same_sizes) return Verdict::kGiveUp;
    auto anywhere = [&](const std::vector<Token>& phrase) {
      return std::any_of(std::begin(columns_), std::end(columns_),
                         [&](const std::vector<Token>& column) { return holds_phrase(column, phrase); });
    };
    if (!std::all_of(include_.begin(), include_.end(), anywhere)) return Verdict::kSkip;
    if (std::any_of(exclude_.begin(), exclude_.end(), anywhere)) return Verdict::kSkip;
    return Verdict::kKeep;
  }

 private:
  Result<bool> sizes_match_index(int64_t id) {
    VELMORA_ASSIGN(Statement stmt, db_->cached("SELECT sz FROM captures_fts_docsize WHERE id = ?1"));
    VELMORA_TRY(stmt.bind(1, id));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) return false;
    const std::string blob = stmt.column_text(0);
    size_t pos = 0;
    for (const auto& column : columns_) {
      uint64_t size = 0;
      if (!read_varint(blob, pos, size) || size != column.size()) return false;
    }
    return pos == blob.size();
  }

  Database* db_ = nullptr;
  IndexTokenizer tokenizer_;
  std::vector<std::vector<Token>> include_, exclude_;
  std::vector<Token> columns_[4];
};

// ---- Short words -------------------------------------------------------------
//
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

// The candidates of a short word in ascending id order, or nothing when the
// word is common or the vocabulary cannot tell.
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

// Whether the first captures in result order lie in a narrow id range, as
// the walk over id ranges needs; when they do not (imports of old files), the
// walk would only find that out after reading its first batch through the
// filters. The index on created_at answers this alone.
Result<bool> ids_follow_times(Database& db, bool descending) {
  constexpr int64_t kProbe = 256;
  VELMORA_ASSIGN(Statement stmt, db.cached(std::string("SELECT min(id), max(id), count(*) FROM (SELECT id FROM ") +
                                           "captures ORDER BY created_at " + (descending ? "DESC" : "ASC") +
                                           " LIMIT ?1)"));
  VELMORA_TRY(stmt.bind(1, kProbe));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  if (!has_row) return true;
  const int64_t span = stmt.column_int(1) - stmt.column_int(0);
  return span < kMaxSpanPerCapture * stmt.column_int(2) + 1024;
}

// True when a walk can stand in for the statement's LIMIT and OFFSET (SQLite
// reads a negative limit as none).
bool walkable_page(int64_t limit, int64_t offset) { return limit > 0 && offset >= 0 && offset + limit <= kMaxWalk; }
bool testable_page(int64_t limit, int64_t offset) {
  return limit > 0 && offset >= 0 && offset + limit <= kMaxTested;
}

// Every match of a full-text expression, in ascending id order, when there
// are fewer than kRareMatches; nothing otherwise, and then `first` holds the
// first kRareMatches of them.
Result<std::optional<std::vector<int64_t>>> rare_matches(Database& db, const std::string& match,
                                                         std::vector<int64_t>& first) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1 LIMIT ?2"));
  VELMORA_TRY(stmt.bind_all(match, kRareMatches));
  VELMORA_ASSIGN(std::vector<int64_t> ids, stmt.collect_ints());
  if (static_cast<int64_t>(ids.size()) >= kRareMatches) {
    first = std::move(ids);
    return std::optional<std::vector<int64_t>>();
  }
  return std::optional<std::vector<int64_t>>(std::move(ids));
}

// Whether a walk should find `wanted` matches within half of kMaxTested
// captures (the other half absorbs matches that lie unevenly in time),
// judged by the share of matches among the captures whose ids the first
// matches span. The ids' span bounds that count from above, and the count
// itself is read only up to the most captures that still promise success,
// so a sparse expression costs no count of the whole library.
Result<bool> dense_enough(Database& db, const std::vector<int64_t>& first, int64_t wanted) {
  if (first.size() < 2 || wanted <= 0) return false;
  const auto matches = static_cast<int64_t>(first.size());
  // More spanned captures than this put the expected tests over the bound.
  const int64_t most_spanned = matches * (kMaxTested / 2) / wanted;
  if (first.back() - first.front() + 1 <= most_spanned) return true;
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT count(*) FROM (SELECT 1 FROM captures WHERE id BETWEEN ?1 AND ?2 "
                                           "LIMIT ?3)"));
  VELMORA_TRY(stmt.bind_all(first.front(), first.back(), most_spanned + 1));
  VELMORA_ASSIGN(bool has_row, stmt.step());
  return has_row && stmt.column_int(0) <= most_spanned;
}

// The reference statement with its full-text condition replaced by the
// known set of matching ids: the same filters, order and page.
SearchPlan plan_matching_ids(const SearchPlan& full_text, const std::vector<int64_t>& ids, bool descending) {
  SearchPlan plan;
  plan.path = SearchPlan::Path::kFullText;
  plan.sql = "SELECT " + prefixed_columns() + " FROM captures c\n" +
             "WHERE c.id IN (SELECT value FROM json_each(?1)) AND c.deleted_at IS NULL\n" +
             filter_lines("c.", "c.id", 2, 3, 4, 5, 6) + order_line("c.", descending, 7, 8);
  plan.params = full_text.params;
  plan.params[0] = dump_compact(Json(ids));
  return plan;
}

// Captures of a tag or an application beyond this count keep the other ways.
constexpr int64_t kMaxFilteredCaptures = 30000;

// The matches of `match` among the captures of the tag, or else of the
// application, in ascending id order; nothing when neither filter is given
// or its captures are too many.
Result<std::optional<std::vector<int64_t>>> filtered_matches(Database& db, const std::string& match,
                                                             const std::optional<std::string>& app,
                                                             const SearchFilters& f) {
  using Ids = std::optional<std::vector<int64_t>>;
  std::vector<int64_t> kept;
  if (f.tag) {
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT ct.capture_id FROM capture_tags ct JOIN tags t ON t.id = ct.tag_id "
                                             "WHERE t.name = ?1 LIMIT ?2"));
    VELMORA_TRY(stmt.bind_all(*f.tag, kMaxFilteredCaptures + 1));
    VELMORA_ASSIGN(kept, stmt.collect_ints());
  } else if (app) {
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT id FROM captures WHERE app_name = ?1 LIMIT ?2"));
    VELMORA_TRY(stmt.bind_all(*app, kMaxFilteredCaptures + 1));
    VELMORA_ASSIGN(kept, stmt.collect_ints());
  } else {
    return Ids();
  }
  if (static_cast<int64_t>(kept.size()) > kMaxFilteredCaptures) return Ids();
  std::sort(kept.begin(), kept.end());
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1"));
  VELMORA_TRY(stmt.bind(1, match));
  std::vector<int64_t> both;
  while (true) {
    VELMORA_ASSIGN(bool has_row, stmt.step());
    if (!has_row) break;
    const int64_t id = stmt.column_int(0);
    if (std::binary_search(kept.begin(), kept.end(), id)) both.push_back(id);
  }
  return Ids(std::move(both));
}

Result<std::vector<CaptureRow>> run_full_text(Database& db, const std::string& data_dir, const ParsedQuery& q,
                                              const SearchPlan& plan, const SearchFilters& filters, int64_t limit,
                                              int64_t offset, bool descending) {
  // A rare expression: its few matches are all known after one pass over the
  // index, and their rows come by id (the reference would evaluate the
  // expression again to join it).
  const std::string& match = std::get<std::string>(plan.params[0]);
  std::vector<int64_t> dense_ids;
  VELMORA_ASSIGN(auto rare, rare_matches(db, match, dense_ids));
  if (rare) return run_search_plan(db, data_dir, plan_matching_ids(plan, *rare, descending));
  // A common one: the newest captures are walked and tested against it.
  VELMORA_ASSIGN(bool ids_follow, ids_follow_times(db, descending));
  if (ids_follow && walkable_page(limit, offset)) {
    VELMORA_ASSIGN(auto page,
                   walk_full_text(db, data_dir, match, app_value(q, filters), filters, limit, offset, descending));
    if (page) return std::move(*page);
  }
  // A tag or an application: the captures that carry it, read from their
  // indexes, and the matches, read from the full-text index, meet in memory;
  // the statement then runs on the few that hold both (the reference would
  // look up every match to test the filter).
  if (!ids_follow) {
    VELMORA_ASSIGN(auto both, filtered_matches(db, match, app_value(q, filters), filters));
    if (both) return run_search_plan(db, data_dir, plan_matching_ids(plan, *both, descending));
  }
  // Testing one capture costs about as much as the reference statement
  // spends on a hundred matches, so the walk is tried only where it wins: no
  // filter that may keep few captures, and a density of matches (from the
  // ids the rare check read) that fills the page within a few hundred tests.
  const bool unfiltered = !app_value(q, filters) && !filters.tag && !filters.favorite.value_or(false);
  if (unfiltered && testable_page(limit, offset)) {
    VELMORA_ASSIGN(bool dense, dense_enough(db, dense_ids, limit + offset));
    if (!dense) return run_search_plan(db, data_dir, plan);
    FullTextTest test;
    VELMORA_ASSIGN(bool testable, test.prepare(db, q));
    if (testable) {
      VELMORA_ASSIGN(auto page,
                     walk_testing(db, data_dir, app_value(q, filters), filters, limit, offset, descending, test));
      if (page) return std::move(*page);
    }
  }
  return run_search_plan(db, data_dir, plan);
}

Result<std::vector<CaptureRow>> run_substring(Database& db, const std::string& data_dir, const ParsedQuery& q,
                                              const SearchPlan& plan, const SearchFilters& filters, int64_t limit,
                                              int64_t offset, bool descending) {
  std::string narrow;
  for (const auto& term : q.include) {
    if (is_short_term(term)) continue;
    if (!narrow.empty()) narrow += ' ';
    narrow += quote_fts_term(term);
  }
  if (!narrow.empty()) {
    VELMORA_ASSIGN(int64_t matches, count_matches_up_to(db, narrow, kNarrowMatches));
    if (matches < kNarrowMatches) {
      return run_search_plan(db, data_dir,
                             plan_substring(q, app_value(q, filters), filters, limit, offset, descending, narrow));
    }
  }
  // The first word of two characters names the candidates.
  for (const auto& term : q.include) {
    if (count_scalars(term) != 2) continue;
    VELMORA_ASSIGN(auto candidates, short_word_candidates(db, term));
    if (candidates) {
      return run_search_plan(db, data_dir,
                             plan_substring(q, app_value(q, filters), filters, limit, offset, descending, std::nullopt,
                                            /*filters_first=*/false, dump_compact(Json(*candidates))));
    }
    break;
  }
  const bool filtered = app_value(q, filters) || filters.since || filters.until || filters.tag ||
                        filters.favorite.value_or(false);
  if (filtered) {
    return run_search_plan(db, data_dir,
                           plan_substring(q, app_value(q, filters), filters, limit, offset, descending, std::nullopt,
                                          /*filters_first=*/true));
  }
  return run_search_plan(db, data_dir, plan);
}

}  // namespace

SearchPlan plan_search(std::string_view query, const SearchFilters& filters, int64_t limit, int64_t offset,
                       bool descending) {
  return plan_parsed(parse_query(query), filters, limit, offset, descending);
}

Result<std::vector<CaptureRow>> run_search_plan(Database& db, const std::string& data_dir, const SearchPlan& plan) {
  VELMORA_ASSIGN(Statement stmt, db.cached(plan.sql));
  for (size_t i = 0; i < plan.params.size(); ++i) {
    VELMORA_TRY(bind_value(stmt, static_cast<int>(i + 1), plan.params[i]));
  }
  return collect_captures(data_dir, stmt);
}

Result<std::vector<CaptureRow>> search_captures(Database& db, const std::string& data_dir, std::string_view query,
                                                const SearchFilters& filters, int64_t limit, int64_t offset,
                                                bool descending) {
  // Everything after the bounds grows with the query: they come first, then
  // the count of terms, before a term is normalised.
  VELMORA_TRY(check_query_bounds(query));
  RawQuery raw = tokenize_query(query);
  VELMORA_TRY(check_term_count(raw.terms()));
  const ParsedQuery q = normalize_query(std::move(raw));
  const SearchPlan plan = plan_parsed(q, filters, limit, offset, descending);
  VELMORA_TRY(check_limits(db, q, plan.path));
  switch (plan.path) {
    case SearchPlan::Path::kFullText:
      return run_full_text(db, data_dir, q, plan, filters, limit, offset, descending);
    case SearchPlan::Path::kSubstring:
      return run_substring(db, data_dir, q, plan, filters, limit, offset, descending);
    case SearchPlan::Path::kListing:
      break;
  }
  return run_search_plan(db, data_dir, plan);
}

Result<std::vector<CaptureRow>> list_captures(Database& db, const std::string& data_dir, int64_t limit,
                                              int64_t offset, const SearchFilters& filters, bool descending) {
  return run_search_plan(db, data_dir, plan_listing(filters, limit, offset, descending));
}

Result<std::vector<std::string>> list_app_names(Database& db) {
  VELMORA_ASSIGN(Statement stmt, db.cached("SELECT app_name, COUNT(*) c FROM captures\n"
                                           "WHERE deleted_at IS NULL AND app_name IS NOT NULL AND app_name <> ''\n"
                                           "GROUP BY app_name ORDER BY c DESC LIMIT 20"));
  return stmt.collect_texts();
}

}  // namespace velmora

/*
 * Tests capture search at three levels: the pure helpers that escape LIKE text, quote full-text
 * terms, split and bound a query and parse filter JSON; the exact SQL text and positional
 * parameters plan_search builds for each of its three paths; and real searches over a small SQLite
 * library built in a temporary directory. The SearchLibrary fixture inserts eight captures at
 * distinct times through insert_capture and store_ocr_result, then sets favourites, tags and trash
 * with direct SQL. It maps row ids back to fixture names, so every expected result reads as a list
 * of names, newest first unless a case asks for ascending order.
 */
#include "library/search.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/text.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using Path = SearchPlan::Path;

// Turns a path into readable text for failure messages; the trailing "?" covers any value the
// switch does not name.
const char* path_name(Path p) {
  switch (p) {
    case Path::kFullText:
      return "full-text";
    case Path::kSubstring:
      return "substring";
    case Path::kListing:
      return "listing";
  }
  return "?";
}

// ---- Pure helpers ------------------------------------------------------------

TEST(SearchText, EscapeLikeAndQuoteFtsTerm) {
  // Each case gives an input, its LIKE-escaped form and its quoted full-text form. Worked:
  // backslash, percent, underscore becomes a doubled backslash, then an escaped percent, then an
  // escaped underscore, which is the backslash escape that like_test's ESCAPE clause expects. The
  // full-text form leaves those characters alone, only doubles embedded double quotes (as "say
  // \"hi\"" shows) and wraps the result in quotes, so even the empty input becomes a pair of
  // quotes.
  struct Case {
    const char* text;
    const char* like;
    const char* fts;
  } cases[] = {
      {"plain", "plain", "\"plain\""},
      {"50%", "50\\%", "\"50%\""},
      {"snake_case", "snake\\_case", "\"snake_case\""},
      {"C:\\temp", "C:\\\\temp", "\"C:\\temp\""},
      {"\\%_", "\\\\\\%\\_", "\"\\%_\""},
      {"say \"hi\"", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"it's", "it's", "\"it's\""},
      {"", "", "\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escape_like(c.text), c.like) << c.text;
    EXPECT_EQ(quote_fts_term(c.text), c.fts) << c.text;
  }
}

// Shortness counts Unicode scalar values, not bytes. "日本" is six UTF-8 bytes but two scalars, so
// it is short, while "日本語" has three and is not. The emoji pair is eight bytes yet two scalars, so
// it is also short. The bound sits at three: zero, one or two scalars is short.
TEST(SearchText, ShortTermsCountUnicodeScalars) {
  struct Case {
    const char* word;
    bool is_short;
  } cases[] = {
      {"", true}, {"ab", true}, {"abc", false}, {"日本", true}, {"日本語", false}, {"é", true}, {"😀😀", true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_short_term(c.word), c.is_short) << c.word;
}

// read_query_token reads from pos and moves pos past what it consumed. A leading quote starts a
// phrase that ends at the closing quote, with pos just after it (7 for "\"ab cd\" ef"), and
// padding spaces trimmed. An unclosed phrase runs to the end (12). A plain token stops at white
// space but not at a quote, so "ab\"cd" stays one token. At the end of input, or at white space,
// the token is empty and pos does not move.
TEST(ReadQueryToken, PhraseOrPlainAndWhereItStops) {
  struct Case {
    const char* query;
    size_t start;
    const char* text;
    bool phrase;
    size_t end;
  } cases[] = {
      {"\"ab cd\" ef", 0, "ab cd", true, 7},
      {"ab cd", 3, "cd", false, 5},
      {"ab\"cd ef", 0, "ab\"cd", false, 5},
      {"\"abc\"def", 0, "abc", true, 5},
      {"\" padded \"", 0, "padded", true, 10},
      {"\"open phrase", 0, "open phrase", true, 12},
      {"ab", 2, "", false, 2},
      {"ab cd", 2, "", false, 2},  // white space ends a plain token at once
  };
  for (const auto& c : cases) {
    // Positions index the UTF-32 form, so start and end count code points; every case here is
    // ASCII, so they also equal byte offsets.
    const std::u32string chars = utf8_to_u32(c.query);
    size_t pos = c.start;
    const QueryToken token = read_query_token(chars, pos);
    EXPECT_EQ(token.text, c.text) << c.query;
    EXPECT_EQ(token.phrase, c.phrase) << c.query;
    EXPECT_EQ(pos, c.end) << c.query;
  }
}

// Each list keeps plain terms first in query order and phrases after them. A leading minus
// excludes, a lone minus is skipped and "--x" excludes "-x". The app: prefix is matched without
// regard to ASCII case, may take a phrase and the last one wins; an empty value sets no filter.
// Full-width "ＡＰＰ:" is kept as an ordinary term that normalises to "APP:x", so the prefix is
// tested before NFKC normalisation, which turns full-width letters into ASCII and composes
// half-width kana.
TEST(ParseQuery, Tokenizer) {
  using V = std::vector<std::string>;
  const std::optional<std::string> none;
  struct Case {
    const char* name;
    const char* query;
    V include;
    V exclude;
    // Unset unless an app: token with a non-empty value appears; this overrides, rather than
    // narrows, the app_name filter.
    std::optional<std::string> app;
  } cases[] = {
      {"words", "foo bar", {"foo", "bar"}, {}, none},
      {"plain terms come before phrases", "\"b c\" a \"d\" e", {"a", "e", "b c", "d"}, {}, none},
      {"exclusions: plain then phrases", "-\"y z\" -x w -v", {"w"}, {"x", "v", "y z"}, none},
      {"lone minus is skipped", "- foo -", {"foo"}, {}, none},
      {"minus inside a word is ordinary", "a-b", {"a-b"}, {}, none},
      {"double minus excludes a minus term", "--x", {}, {"-x"}, none},
      {"app: in mixed case", "aPp:Code x", {"x"}, {}, "Code"},
      {"app: in upper case", "APP:Code", {}, {}, "Code"},
      {"later app: wins", "app:one app:two", {}, {}, "two"},
      {"app: then space sets no filter", "app: foo", {"foo"}, {}, none},
      {"app: alone", "app:", {}, {}, none},
      {"app: with a phrase", "app:\"Visual Studio\" x", {"x"}, {}, "Visual Studio"},
      {"minus before app: is an exclusion", "-app:foo", {}, {"app:foo"}, none},
      {"full-width APP is not the prefix", "ＡＰＰ:x", {"APP:x"}, {}, none},
      {"unclosed phrase runs to the end", "a \"open phrase -x", {"a", "open phrase -x"}, {}, none},
      {"quote inside a plain token", "say\"hello\" x\"", {"say\"hello\"", "x\""}, {}, none},
      {"text right after a closing quote", "\"abc\"def", {"def", "abc"}, {}, none},
      {"minus right after a closing quote", "\"abc\"-def", {"abc"}, {"def"}, none},
      {"ideographic space separates", "\u3000日本語\u3000テスト\u3000", {"日本語", "テスト"}, {}, none},
      {"empty and blank phrases are dropped", "\"\" \"  \" -\"\" -\"", {}, {}, none},
      {"terms are NFKC-normalised", "ｆｏｏ -ＢＡＲ \"ｶﾞ ①\"", {"foo", "ガ 1"}, {"BAR"}, none},
      {"only white space", " \t\u3000\n", {}, {}, none},
  };
  for (const auto& c : cases) {
    const ParsedQuery q = parse_query(c.query);
    EXPECT_EQ(q.include, c.include) << c.name;
    EXPECT_EQ(q.exclude, c.exclude) << c.name;
    EXPECT_EQ(q.app_override, c.app) << c.name;
  }
}

// check_query_bounds checks the total length against kMaxQueryChars and each word against
// kMaxQueryWordChars, both counted in characters. Worked: "abc " is four characters, so
// kMaxQueryChars / 4 copies sit exactly at the bound and one extra "d" goes over it. "日本語 " is
// also four characters but ten bytes, and it is still accepted. A NUL or an ideographic space
// separates words. Each invalid UTF-8 byte counts as one character. A 1 MB single word reports the
// total limit rather than the word limit, so the total is checked first.
TEST(SearchBounds, LongQueriesAndWordsAreRefusedBeforeAnyWork) {
  EXPECT_EQ(query_too_long_message(), "検索文字列が長すぎます（8192 文字まで）");
  EXPECT_EQ(query_word_too_long_message(), "検索語が長すぎます（1 語 2048 文字まで）");
  auto repeat = [](const std::string& unit, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += unit;
    return out;
  };
  // Exactly the per-word limit, used to show that the limit itself is accepted and one more
  // character is refused.
  const std::string word(kMaxQueryWordChars, 'x');
  const std::string ok_text;
  struct Case {
    const char* name;
    std::string query;
    std::string error;  // empty: accepted
  } cases[] = {
      {"empty", "", ok_text},
      {"the longest query", repeat("abc ", kMaxQueryChars / 4), ok_text},
      {"one character more", repeat("abc ", kMaxQueryChars / 4) + "d", query_too_long_message()},
      {"characters, not bytes: Japanese at the bound", repeat("日本語 ", kMaxQueryChars / 4), ok_text},
      {"the longest word", word, ok_text},
      {"the longest word twice, separated by a NUL", word + '\0' + word, ok_text},
      {"the longest word twice, separated by an ideographic space", word + "\u3000" + word, ok_text},
      {"one character more", word + "x", query_word_too_long_message()},
      {"a long word inside a phrase", "a \"b " + word + "\"", query_word_too_long_message()},
      {"a long excluded word", "-" + word, query_word_too_long_message()},
      {"a long Japanese word", repeat("語", kMaxQueryWordChars + 1), query_word_too_long_message()},
      {"invalid UTF-8 counts per byte", std::string(kMaxQueryWordChars + 1, '\xff'), query_word_too_long_message()},
      {"a 1 MB word", std::string(1 << 20, 'x'), query_too_long_message()},
      {"349,525 words", repeat("ab ", 349525), query_too_long_message()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Status checked = check_query_bounds(c.query);
    // A Status that tests true means accepted; it maps to the empty string, which is what ok_text
    // holds.
    EXPECT_EQ(checked ? std::string() : checked.error().message, c.error);
  }
}

// Each query runs through search_captures on an empty database, so a refusal must come before the
// path-specific work, whichever path the query would have taken.
TEST(SearchBounds, SearchesCheckThemFirstOnEveryPath) {
  testing::TempDir dir;
  auto db = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(db) << db.error().message;
  auto search = [&](const std::string& query) {
    // The double dereference unwraps the Result and then the owning pointer; no filters, limit
    // 100, offset 0, newest first.
    auto rows = search_captures(**db, dir.path(), query, {}, 100, 0, true);
    return rows ? std::string() : rows.error().message;
  };
  const std::string word(kMaxQueryWordChars + 1, 'x');
  EXPECT_EQ(search(word), query_word_too_long_message());           // full-text path
  EXPECT_EQ(search("ab " + word), query_word_too_long_message());   // substring path
  EXPECT_EQ(search("-" + word), query_word_too_long_message());     // exclusions only
  EXPECT_EQ(search("app:" + word), query_word_too_long_message());  // application alone
  std::string many;
  for (int i = 0; i < 349525; ++i) many += "ab ";
  EXPECT_EQ(search(many), query_too_long_message());
  // Within the bounds, too many terms are refused by their count.
  std::string terms;
  // The loop runs kMaxQueryTerms + 1 times and adds three characters per term, one term over the
  // count limit; the message reports the actual count and then the limit.
  for (size_t i = 0; i <= kMaxQueryTerms; ++i) terms += "ab ";
  EXPECT_EQ(search(terms), "the search has too many words: " + std::to_string(kMaxQueryTerms + 1) + ", at most " +
                               std::to_string(kMaxQueryTerms));
}

// The positional order of the array form matches the field order of SearchFilters: app_name,
// since, until, tag, favorite. Object keys may come in any order. A null value leaves its field
// unset, and unknown keys are ignored. Negative times and INT64_MAX are accepted. An explicit
// false is kept as false, which differs from unset.
TEST(SearchFiltersJson, ObjectAndArrayForms) {
  const SearchFilters all{"Code", 10, 20, "work", true};
  struct Case {
    const char* json;
    SearchFilters expected;
  } cases[] = {
      {"{}", {}},
      {R"({"app_name":"Code","since":10,"until":20,"tag":"work","favorite":true})", all},
      {R"({"favorite":true,"tag":"work","until":20,"since":10,"app_name":"Code"})", all},
      {R"({"app_name":null,"since":null,"until":null,"tag":null,"favorite":null})", {}},
      {R"({"unknown":[1,2],"since":-5})", {std::nullopt, -5, std::nullopt, std::nullopt, std::nullopt}},
      {R"({"favorite":false})", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false}},
      {R"(["Code",10,20,"work",true])", all},
      {R"([null,null,null,null,null])", {}},
      {R"({"since":9223372036854775807})", {std::nullopt, INT64_MAX, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    auto parsed = parse_search_filters_text(c.json);
    ASSERT_TRUE(parsed.has_value()) << c.json << ": " << parsed.error().message;
    EXPECT_EQ(*parsed, c.expected) << c.json;
  }
}

// Errors name the field in backticks, with the expected and found types. 2^63 is refused because
// it does not fit a signed 64-bit value. An array must have exactly five entries and is typed by
// position, so a leading number reports `app_name`. A bare string or null at the top level is
// refused, and so is a repeated key.
TEST(SearchFiltersJson, RefusedValuesSayWhy) {
  struct Case {
    const char* json;
    const char* message_part;
  } cases[] = {
      {R"({"since":"10"})", "`since`: expected a signed 64-bit integer, found string"},
      {R"({"until":1.5})", "`until`: expected a signed 64-bit integer, found floating point number"},
      {R"({"since":9223372036854775808})", "`since`"},
      {R"({"app_name":5})", "`app_name`: expected a string, found integer"},
      {R"({"tag":["a"]})", "`tag`: expected a string, found array"},
      {R"({"favorite":1})", "`favorite`: expected a boolean, found integer"},
      {R"(["Code",10,20,"work"])", "invalid length 4"},
      {R"(["Code",10,20,"work",true,null])", "invalid length 6"},
      {R"([1,null,null,null,null])", "`app_name`"},
      {R"("Code")", "expected an object or an array"},
      {R"(null)", "expected an object or an array"},
      {R"({"tag":"a","tag":"b"})", "duplicate field `tag`"},
      {R"({"since":1)", ""},
  };
  for (const auto& c : cases) {
    auto parsed = parse_search_filters_text(c.json);
    ASSERT_FALSE(parsed.has_value()) << c.json;
    // find of an empty part returns 0, so the truncated-JSON case only requires that parsing
    // fails, with any message.
    EXPECT_NE(parsed.error().message.find(c.message_part), std::string::npos)
        << c.json << ": " << parsed.error().message;
  }
}

// ---- Statements --------------------------------------------------------------
//
// The statements are compared as text, byte for byte, because their text is
// the definition of a search: every faster way must return exactly their
// rows in their order (search_equality_test runs both on the same
// libraries), and the parameter numbers are bound by position. A change of
// a clause, of its order or of a parameter's number changes what every way
// must answer, so it has to show here as a deliberate change, not pass as
// an equivalent rewording.

const char* const kPrefixedColumns =
    "c.id, c.sha256, c.rel_path, c.width, c.height, c.bytes, c.format, c.app_name, c.window_title, "
    "c.source_url, c.created_at, c.ocr_state, c.favorite";

// Builds the substring test for term parameter k. The term matches if it occurs in the title, app
// name or URL, with NULL treated as empty through COALESCE, or in any single OCR line of the
// capture. The term is wrapped in % wildcards with backslash as the escape, so its own %, _ and
// backslash match literally only when escaped; SpecialCharactersMatchOnlyThemselves checks this on
// real rows.
std::string like_test(int k) {
  const std::string like = " LIKE '%'||?" + std::to_string(k) + "||'%' ESCAPE '\\'";
  return "(COALESCE(c.window_title, '')" + like + " OR COALESCE(c.app_name, '')" + like +
         " OR COALESCE(c.source_url, '')" + like +
         " OR EXISTS (SELECT 1 FROM ocr_lines l WHERE l.capture_id = c.id AND l.text" + like + "))";
}

// On the full-text path, ?1 is the MATCH expression and the filters follow in clause order from ?2
// to ?6, then limit and offset. The app filter is NFKC-normalised, so "ＥＸＣＥＬ" binds as "EXCEL".
// favorite true binds as 1. Descending order sorts by created_at DESC with id ASC as the
// tie-break.
TEST(SearchPlanSql, FullTextStatementAndParameters) {
  const SearchFilters filters{"ＥＸＣＥＬ", 10, 20, "work", true};
  const SearchPlan plan = plan_search("東京都 -会議メモ", filters, 100, 5, true);
  EXPECT_EQ(plan.path, Path::kFullText);
  EXPECT_EQ(plan.sql, std::string("SELECT ") + kPrefixedColumns +
                          " FROM captures_fts f\n"
                          "JOIN captures c ON c.id = f.rowid\n"
                          "WHERE f.captures_fts MATCH ?1 AND c.deleted_at IS NULL\n"
                          "AND (?2 IS NULL OR c.app_name = ?2)\n"
                          "AND (?3 IS NULL OR c.created_at >= ?3)\n"
                          "AND (?4 IS NULL OR c.created_at <= ?4)\n"
                          "AND (?5 IS NULL OR EXISTS (\n"
                          "SELECT 1 FROM capture_tags ct JOIN tags t ON t.id = ct.tag_id\n"
                          "WHERE ct.capture_id = c.id AND t.name = ?5))\n"
                          "AND (?6 = 0 OR c.favorite = 1)\n"
                          "ORDER BY c.created_at DESC, c.id ASC LIMIT ?7 OFFSET ?8");
  // Included terms are quoted, and each excluded term is appended after NOT.
  const std::vector<SqlValue> params = {std::string("\"東京都\" NOT \"会議メモ\""),
                                        std::string("EXCEL"),
                                        int64_t{10},
                                        int64_t{20},
                                        std::string("work"),
                                        int64_t{1},
                                        int64_t{100},
                                        int64_t{5}};
  EXPECT_EQ(plan.params, params);
}

// Terms take the first numbers: "ab" is ?1 and the excluded "cd" is ?2, under NOT. The filters and
// paging then follow in a fixed binding order that is not the clause order: app ?3, since ?4,
// until ?5, limit ?6, offset ?7, tag ?8, favorite ?9. Ascending order flips both keys, created_at
// ASC and id DESC. DISTINCT keeps one row per capture.
TEST(SearchPlanSql, SubstringStatementNumbersFiltersAfterTerms) {
  const SearchPlan plan = plan_search("ab -cd", SearchFilters{}, 100, 0, false);
  EXPECT_EQ(plan.path, Path::kSubstring);
  EXPECT_EQ(plan.sql, std::string("SELECT DISTINCT ") + kPrefixedColumns +
                          " FROM captures c\n"
                          "WHERE c.deleted_at IS NULL AND " +
                          like_test(1) + " AND NOT " + like_test(2) +
                          "\n"
                          "AND (?3 IS NULL OR c.app_name = ?3)\n"
                          "AND (?4 IS NULL OR c.created_at >= ?4)\n"
                          "AND (?5 IS NULL OR c.created_at <= ?5)\n"
                          "AND (?8 IS NULL OR EXISTS (\n"
                          "SELECT 1 FROM capture_tags ct JOIN tags t ON t.id = ct.tag_id\n"
                          "WHERE ct.capture_id = c.id AND t.name = ?8))\n"
                          "AND (?9 = 0 OR c.favorite = 1)\n"
                          "ORDER BY c.created_at ASC, c.id DESC LIMIT ?6 OFFSET ?7");
  // Unset filters bind as null, and an unset favorite binds as 0, so "?9 = 0" turns that filter
  // off.
  const std::vector<SqlValue> params = {std::string("ab"), std::string("cd"), nullptr, nullptr,   nullptr,
                                        int64_t{100},      int64_t{0},        nullptr, int64_t{0}};
  EXPECT_EQ(plan.params, params);
}

// With no terms, the term test becomes "1 = 1" and the app takes ?1. The normalised override
// replaces the Slack filter. There are seven parameters because no term takes a number.
TEST(SearchPlanSql, AppTokenAloneIsSubstringOverEverything) {
  const SearchPlan plan = plan_search("app:ＥＸＣＥＬ", SearchFilters{.app_name = "Slack"}, 100, 0, true);
  EXPECT_EQ(plan.path, Path::kSubstring);
  EXPECT_NE(plan.sql.find("WHERE c.deleted_at IS NULL AND 1 = 1\nAND (?1 IS NULL OR c.app_name = ?1)\n"),
            std::string::npos)
      << plan.sql;
  ASSERT_EQ(plan.params.size(), 7u);
  EXPECT_EQ(plan.params[0], SqlValue(std::string("EXCEL")));  // the override, normalised, replaces the filter
}

// A query of an ideographic space and a space parses to nothing and goes to the listing path. That
// path reads captures alone, with unprefixed columns and seven parameters. plan_listing with the
// same filters gives identical SQL, so a blank search and a plain listing share one statement.
TEST(SearchPlanSql, ListingStatementAndParameters) {
  const SearchFilters filters{"ＥＸＣＥＬ", std::nullopt, 20, std::nullopt, false};
  const SearchPlan plan = plan_search("\u3000 ", filters, 50, 10, true);
  EXPECT_EQ(plan.path, Path::kListing);
  EXPECT_EQ(plan.sql,
            "SELECT id, sha256, rel_path, width, height, bytes, format, app_name, window_title, source_url, "
            "created_at, ocr_state, favorite FROM captures\n"
            "WHERE deleted_at IS NULL\n"
            "AND (?1 IS NULL OR app_name = ?1)\n"
            "AND (?2 IS NULL OR created_at >= ?2)\n"
            "AND (?3 IS NULL OR created_at <= ?3)\n"
            "AND (?4 IS NULL OR EXISTS (\n"
            "SELECT 1 FROM capture_tags ct JOIN tags t ON t.id = ct.tag_id\n"
            "WHERE ct.capture_id = captures.id AND t.name = ?4))\n"
            "AND (?5 = 0 OR favorite = 1)\n"
            "ORDER BY created_at DESC, id ASC LIMIT ?6 OFFSET ?7");
  const std::vector<SqlValue> params = {std::string("EXCEL"), nullptr,     int64_t{20}, nullptr,
                                        int64_t{0},           int64_t{50}, int64_t{10}};
  EXPECT_EQ(plan.params, params);
  EXPECT_EQ(plan_listing(filters, 50, 10, true).sql, plan.sql);
}

// Full text is chosen only when there is at least one included term and every term, including each
// word inside a phrase, has three or more characters. So "\"price 10\"" goes to substring because
// of "10", and an exclusion or app token alone goes to substring too. An app token does not count
// as a term, as "50% app:x" shows. A query with nothing left after parsing goes to the listing
// path. In the match expression, plain includes come first, then phrases, then NOT for each
// exclusion in the order parse_query gives.
TEST(SearchPlanSql, PathChoiceAndMatchExpression) {
  struct Case {
    const char* query;
    Path path;
    const char* match;  // ?1 of the full-text path
  } cases[] = {
      {"請求書", Path::kFullText, "\"請求書\""},
      {"請求", Path::kSubstring, nullptr},
      {"請求書 -AI", Path::kSubstring, nullptr},
      {"請求書 ab", Path::kSubstring, nullptr},
      {"東京都 -会議メモ", Path::kFullText, "\"東京都\" NOT \"会議メモ\""},
      {"\"price 100\"", Path::kFullText, "\"price 100\""},
      {"\"price 10\"", Path::kSubstring, nullptr},
      {"a\"quoted\"", Path::kFullText, "\"a\"\"quoted\"\"\""},
      {"-\"foo bar\" abc \"xyz www\" def -ghi", Path::kFullText,
       "\"abc\" \"def\" \"xyz www\" NOT \"ghi\" NOT \"foo bar\""},
      {"ＡＢＣ", Path::kFullText, "\"ABC\""},
      {"50% app:x", Path::kFullText, "\"50%\""},
      {"-AI", Path::kSubstring, nullptr},
      {"-請求書", Path::kSubstring, nullptr},
      {"app:Slack", Path::kSubstring, nullptr},
      {"", Path::kListing, nullptr},
      {"\u3000", Path::kListing, nullptr},
      {"app:", Path::kListing, nullptr},
      {"app: ", Path::kListing, nullptr},
      {" - ", Path::kListing, nullptr},
  };
  for (const auto& c : cases) {
    const SearchPlan plan = plan_search(c.query, SearchFilters{}, 100, 0, true);
    EXPECT_EQ(plan.path, c.path) << c.query << " took " << path_name(plan.path);
    // Only the full-text path binds a match expression as its first parameter, so other paths skip
    // this check.
    if (c.match && plan.path == Path::kFullText) {
      EXPECT_EQ(plan.params.at(0), SqlValue(std::string(c.match))) << c.query;
    }
  }
}

// ---- Searching a real library -------------------------------------------------

struct Spec {
  const char* name;
  std::optional<std::string> app;
  std::optional<std::string> title;
  std::optional<std::string> url;
  // Distinct for every capture, so that ordering by time never ties.
  int64_t created_at;
  std::vector<std::string> lines;
  bool favorite = false;
  std::vector<std::string> tags = {};
  // When set, the capture gets deleted_at after everything else is stored.
  bool trashed = false;
};

// Every capture is created at a distinct time, so every order is defined.
const std::vector<Spec>& fixture_specs() {
  // "trashed" copies the invoice text, "50%", snake_case, the work tag and the favourite flag, so
  // any query that leaked trash would show it. "chat" carries the tag "Work" to test tag
  // case-sensitivity. "excel" stores a full-width app name. "bare" has every text column NULL and
  // no lines.
  static const std::vector<Spec> specs = {
      {"invoice",
       "chrome",
       "請求書 - Google Chrome",
       "https://example.com/bill",
       100,
       {"東京都港区の請求書", "合計 ¥12,000"}},
      {"code",
       "Code",
       "search.cpp - velmora",
       std::nullopt,
       200,
       {"snake_case value", "C:\\temp\\file.txt"},
       /*favorite=*/true,
       {"work"}},
      {"chat", "Slack", "チャット", std::nullopt, 300, {"日本語の会議メモ", "AI 担当"}, false, {"Work"}},
      {"sale", "chrome", "Sale", "https://shop.example/sale", 400, {"50% off today", "price 100 AI"}},
      {"quote", "notepad", "say \"hello\" now", std::nullopt, 500, {"it's x=\"quoted\" text"}},
      {"excel", "ＥＸＣＥＬ", "Budget 2024", std::nullopt, 600, {"budget 500 table"}},
      {"trashed",
       "chrome",
       "請求書 old",
       std::nullopt,
       700,
       {"東京都港区の請求書", "50% off", "snake_case"},
       true,
       {"work"},
       /*trashed=*/true},
      {"bare", std::nullopt, std::nullopt, std::nullopt, 800, {}},
  };
  return specs;
}

class SearchLibrary : public ::testing::Test {
 protected:
  // Captures are numbered from 1 in spec order; that number becomes each capture's sha256 text.
  void SetUp() override {
    auto opened = open_database(dir_.file("db.sqlite"));
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    db_ = std::move(*opened);
    int n = 0;
    for (const Spec& spec : fixture_specs()) add(spec, ++n);
  }

  void exec(const std::string& sql) {
    auto status = db_->exec(sql);
    ASSERT_TRUE(status.has_value()) << sql << ": " << status.error().message;
  }

  void add(const Spec& spec, int n) {
    char sha[65];
    // "%064x" left-pads n with zeros to 64 hex digits, for example n = 3 gives 63 zeros then "3".
    // Each capture thus gets a distinct 64-character hash; the 65th byte holds the terminator.
    std::snprintf(sha, sizeof sha, "%064x", n);
    NewCapture c;
    c.sha256 = sha;
    c.rel_path = capture_rel_path(c.sha256, spec.created_at);
    c.width = 10;
    c.height = 10;
    c.bytes = 100;
    c.app_name = spec.app;
    c.window_title = spec.title;
    c.source_url = spec.url;
    c.created_at = spec.created_at;
    auto row = insert_capture(*db_, dir_.path(), c);
    ASSERT_TRUE(row.has_value()) << row.error().message;
    const int64_t id = row->id;
    // names() looks ids up with at(), so a returned id that was not inserted here throws instead
    // of reading as an empty name.
    names_[id] = spec.name;
    store_ocr_lines(id, spec.lines);
    const std::string where = " WHERE id = " + std::to_string(id);
    if (spec.favorite) exec("UPDATE captures SET favorite = 1" + where);
    for (const auto& tag : spec.tags) {
      // Tag names are pasted into the SQL text, which works because the fixture names contain no
      // quotes. OR IGNORE keeps a name used again, such as "work" for code and trashed, from
      // failing the insert.
      exec("INSERT OR IGNORE INTO tags(name) VALUES ('" + tag + "')");
      exec("INSERT INTO capture_tags(capture_id, tag_id) SELECT " + std::to_string(id) +
           ", id FROM tags WHERE name = '" + tag + "'");
    }
    // Trash is set last, so the trashed row has every OCR line and tag a live row would have, and
    // only deleted_at can hide it.
    if (spec.trashed) exec("UPDATE captures SET deleted_at = 1000" + where);
  }

  // Stores recognised lines through the OCR store both programs use, so the
  // index the searches read is the one the program keeps, however that
  // indexing changes.
  void store_ocr_lines(int64_t id, const std::vector<std::string>& lines) {
    RecognizedText text;
    // The numeric fields are fixed for every line; the searches read only the text.
    for (const auto& line : lines) text.lines.push_back(TextLine{line, 1.0f, 0, 0, 10, 10});
    auto stored = store_ocr_result(*db_, id, text);
    ASSERT_TRUE(stored.has_value()) << stored.error().message;
  }

  // A failed search becomes a single "error: …" entry, so a case that compares name lists shows
  // the error message instead of a bare mismatch.
  std::vector<std::string> names(const Result<std::vector<CaptureRow>>& rows) {
    std::vector<std::string> out;
    if (!rows) {
      out.push_back("error: " + rows.error().message);
      return out;
    }
    for (const auto& row : *rows) out.push_back(names_.at(row.id));
    return out;
  }

  // The default limit of 100 covers all eight captures, so no case is cut short unless it asks for
  // paging.
  std::vector<std::string> search(const std::string& query, const SearchFilters& filters = {}, bool descending = true,
                                  int64_t limit = 100, int64_t offset = 0) {
    return names(search_captures(*db_, dir_.path(), query, filters, limit, offset, descending));
  }

  testing::TempDir dir_;
  std::unique_ptr<Database> db_;
  std::map<int64_t, std::string> names_;
};

using Names = std::vector<std::string>;
// The seven live captures, newest first; trashed, at 700, is never among them.
const Names kAllLive = {"bare", "excel", "quote", "sale", "chat", "code", "invoice"};

// Each case checks the chosen path as well as the rows, so a query that drifted to another path
// fails even if its rows stay the same. "-AI" drops sale and chat, whose lines contain "AI".
// "\"value C:\"" finds nothing because a LIKE test covers one OCR line at a time. "ApP:Chrome"
// finds nothing because the app comparison is exact.
TEST_F(SearchLibrary, QueriesFindTheirCaptures) {
  struct Case {
    const char* name;
    const char* query;
    Path path;
    Names expected;  // newest first
  } cases[] = {
      {"3-char Japanese word", "請求書", Path::kFullText, {"invoice"}},
      {"2-char Japanese word", "請求", Path::kSubstring, {"invoice"}},
      {"word found in OCR, title and app columns", "chrome", Path::kFullText, {"sale", "invoice"}},
      {"excluded 2-letter word switches path", "chrome -AI", Path::kSubstring, {"invoice"}},
      {"excluded long word", "chrome -today", Path::kFullText, {"invoice"}},
      {"LIKE ignores ASCII case", "chrome -ai", Path::kSubstring, {"invoice"}},
      {"trigram index ignores case", "CHROME -TODAY", Path::kFullText, {"invoice"}},
      {"only an exclusion", "-AI", Path::kSubstring, {"bare", "excel", "quote", "code", "invoice"}},
      {"only an app token", "app:chrome", Path::kSubstring, {"sale", "invoice"}},
      {"app token is exact", "ApP:Chrome", Path::kSubstring, {}},
      {"app token plus a word", "app:chrome 請求書", Path::kFullText, {"invoice"}},
      {"phrase keeps its order", "\"price 100\"", Path::kFullText, {"sale"}},
      {"phrase in another order", "\"100 price\"", Path::kFullText, {}},
      {"words in any order", "100 price", Path::kFullText, {"sale"}},
      {"word across lines does not match a line", "\"value C:\"", Path::kSubstring, {}},
      {"full-width query is normalised", "ｂｕｄｇｅｔ", Path::kFullText, {"excel"}},
      {"empty query lists", "", Path::kListing, kAllLive},
      {"blank query lists", "\u3000 \t", Path::kListing, kAllLive},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plan_search(c.query, {}, 100, 0, true).path, c.path) << c.name;
    EXPECT_EQ(search(c.query), c.expected) << c.name;
  }
}

// Most pairs give a full-text query and then a shorter one that forces the substring path, so both
// the FTS quoting and the LIKE escaping are tested on real rows. An extra trailing quote finds
// nothing because the doubled quote must occur literally. The last query's quote and SQL words are
// matched only as literal text, which appears in no capture.
TEST_F(SearchLibrary, SpecialCharactersMatchOnlyThemselves) {
  struct Case {
    const char* query;
    Path path;
    Names expected;
  } cases[] = {
      {"50%", Path::kFullText, {"sale"}},
      {"0%", Path::kSubstring, {"sale"}},  // a bare "%" would match every "0"
      {"e_c", Path::kFullText, {"code"}},
      {"e_", Path::kSubstring, {"code"}},  // a bare "_" would match "e" and any character
      {":\\t", Path::kFullText, {"code"}},
      {"\\t", Path::kSubstring, {"code"}},  // "\t" unescaped would mean a plain "t"
      {"\\", Path::kSubstring, {"code"}},
      {"it's", Path::kFullText, {"quote"}},
      {"'s", Path::kSubstring, {"quote"}},
      {"x=\"quoted\"", Path::kFullText, {"quote"}},
      {"x=\"quoted\"\"", Path::kFullText, {}},
      {"d\"", Path::kSubstring, {"quote"}},
      {"' OR 1=1 --", Path::kSubstring, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plan_search(c.query, {}, 100, 0, true).path, c.path) << c.query;
    EXPECT_EQ(search(c.query), c.expected) << c.query;
  }
}

// Each filter must give the same rows through list_captures, the listing path of search and the
// substring path.
TEST_F(SearchLibrary, FiltersApplyOnEveryPath) {
  struct Case {
    const char* name;
    SearchFilters filters;
    Names expected;  // newest first
  } cases[] = {
      {"since == until keeps that second only", {.since = 300, .until = 300}, {"chat"}},
      {"since and until are inclusive", {.since = 200, .until = 400}, {"sale", "chat", "code"}},
      {"tag is exact and case-sensitive", {.tag = "work"}, {"code"}},
      {"favorite true keeps favourites only", {.favorite = true}, {"code"}},
      {"favorite false does not filter", {.favorite = false}, kAllLive},
      {"app name filter in full-width letters", {.app_name = "ＥＸＣＥＬ"}, {"excel"}},
      {"app name filter in ASCII", {.app_name = "EXCEL"}, {"excel"}},
      {"app name filter is case-sensitive", {.app_name = "excel"}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(list_captures(*db_, dir_.path(), 100, 0, c.filters, true)), c.expected) << c.name;
    EXPECT_EQ(search("", c.filters), c.expected) << c.name;
    // "-zz" excludes nothing, so the substring path must keep exactly the same rows.
    EXPECT_EQ(search("-zz", c.filters), c.expected) << c.name;
  }

  struct FullTextCase {
    const char* query;
    SearchFilters filters;
    Names expected;
  } full_text[] = {
      {"東京都", {.tag = "work"}, {}},  // only the trashed capture has both
      {"請求書", {.since = 100, .until = 100}, {"invoice"}},
      {"請求書", {.since = 101}, {}},
      {"snake", {.tag = "work", .favorite = true}, {"code"}},
      {"budget", {.app_name = "ＥＸＣＥＬ"}, {"excel"}},
      {"budget", {.app_name = "Code"}, {}},
      {"Sale", {.favorite = false}, {"sale"}},
      {"Sale", {.favorite = true}, {}},
  };
  for (const auto& c : full_text) {
    ASSERT_EQ(plan_search(c.query, c.filters, 100, 0, true).path, Path::kFullText) << c.query;
    EXPECT_EQ(search(c.query, c.filters), c.expected) << c.query;
  }

  // An app token replaces the filter instead of narrowing it.
  EXPECT_EQ(search("app:ＥＸＣＥＬ", {.app_name = "Slack"}), Names{"excel"});
  // The short exclusion sends this query to the substring path, where the app token still replaces
  // the Slack filter.
  EXPECT_EQ(search("app:chrome -AI", {.app_name = "Slack"}), Names{"invoice"});
  EXPECT_EQ(search("app:chrome 請求書", {.app_name = "Slack"}), Names{"invoice"});
}

// The filters include the trashed capture's exact second and its tag, so neither the time filter
// nor the tag filter can bring it back.
TEST_F(SearchLibrary, TrashIsNeverReturned) {
  // Each query matches the trashed capture's title, OCR text or tag.
  for (const char* query : {"", "請求書", "請求", "old", "東京都港区", "50%", "snake_case", "app:chrome", "-AI"}) {
    for (const SearchFilters& filters :
         {SearchFilters{}, SearchFilters{.since = 700, .until = 700}, SearchFilters{.tag = "work"}}) {
      for (const std::string& name : search(query, filters)) EXPECT_NE(name, "trashed") << query;
    }
  }
  // "old" occurs only in the trashed title, so the full-text path must return no rows at all.
  EXPECT_EQ(search("old"), Names{});
}

// Limit and offset apply after ordering. Ascending order over the listing gives code at offset 1.
// Offset 7 is past the seven live captures and gives an empty list. For "-AI" ascending, the order
// invoice, code, quote, excel, bare, with offset 1 and limit 2, leaves code and quote.
TEST_F(SearchLibrary, OrderAndPaging) {
  struct Case {
    const char* query;
    bool descending;
    int64_t limit;
    int64_t offset;
    Names expected;
  } cases[] = {
      {"", true, 3, 0, {"bare", "excel", "quote"}},
      {"", true, 3, 3, {"sale", "chat", "code"}},
      {"", false, 2, 1, {"code", "chat"}},
      {"", false, 100, 6, {"bare"}},
      {"", true, 100, 7, {}},
      {"chrome", false, 100, 0, {"invoice", "sale"}},
      {"chrome", true, 1, 1, {"invoice"}},
      {"-AI", false, 2, 1, {"code", "quote"}},
      {"-AI", true, 2, 0, {"bare", "excel"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(search(c.query, {}, c.descending, c.limit, c.offset), c.expected)
        << '"' << c.query << "\" " << (c.descending ? "DESC" : "ASC") << " limit " << c.limit << " offset " << c.offset;
  }
}

// "budget" matches only excel, whose app name comes back as "EXCEL". abs_path and thumb_abs join
// the data directory with "/" and the relative paths. ocr_state reads 1 after store_ocr_result has
// run.
TEST_F(SearchLibrary, RowsCarryAbsolutePathsUnderTheDataDirectory) {
  auto rows = search_captures(*db_, dir_.path(), "budget", {}, 100, 0, true);
  ASSERT_TRUE(rows.has_value()) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  const CaptureRow& row = rows->front();
  EXPECT_EQ(row.app_name, "EXCEL");
  EXPECT_EQ(row.abs_path, dir_.path() + "/" + row.rel_path);
  EXPECT_EQ(row.thumb_abs, dir_.path() + "/" + thumb_rel_path(row.sha256));
  EXPECT_EQ(row.ocr_state, 1);
}

}  // namespace
}  // namespace velmora

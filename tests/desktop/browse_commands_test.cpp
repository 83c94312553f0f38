/*
 * Tests the browse commands that register_browse_commands puts in the command table: list_recent,
 * search, app_names, hit_lines and ocr_text, plus the choose_hit_term helper behind hit_lines.
 * Each test seeds the fixture library with lib.add, tag, set_favorite, trash or set_ocr_lines,
 * sends a JSON payload through h.ok or h.error, and compares the answer's ids, texts or error
 * text. Some tests change the database directly, by casting a column to a blob or renaming a
 * table, to reach the paths where rows are skipped or queries fail.
 */
#include "desktop/commands/browse_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_harness.h"
#include "library/hit_lines.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::missing_key;

// Each test gets a fresh harness. lib binds to h.app.lib, so h must stay declared above it:
// members are built in declaration order.
class BrowseCommands : public ::testing::Test {
 protected:
  CommandHarness h{register_browse_commands};
  testing::LibraryFixture& lib = h.app.lib;

  // Keeps the answer's order, so each comparison checks the sort as well as membership; at()
  // throws if a row has no id.
  static std::vector<int64_t> ids_of(const Json& rows) {
    std::vector<int64_t> ids;
    for (const auto& row : rows) ids.push_back(row.at("id").get<int64_t>());
    return ids;
  }
  static std::vector<std::string> texts_of(const Json& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.at("text").get<std::string>());
    std::sort(texts.begin(), texts.end());  // the statement asks for no order
    return texts;
  }
};

// A restored row with a path stored as a blob: the grid and the search of
// the library window list every other capture.
TEST_F(BrowseCommands, ARowOfTheWrongTypesLeavesTheOthersListed) {
  // Three captures with identical text, so search matches all of them and only the broken row can
  // drop out.
  const int64_t a = lib.add(1, 1000, "App", "shared words").id;
  const int64_t bad = lib.add(2, 2000, "App", "shared words").id;
  const int64_t c = lib.add(3, 3000, "App", "shared words").id;
  ASSERT_TRUE(lib.db().exec("UPDATE captures SET rel_path = CAST(rel_path AS BLOB) WHERE id = " + std::to_string(bad)));
  ::testing::internal::CaptureStderr();
  const auto listed = ids_of(h.ok("list_recent", R"({"limit":10,"offset":0,"filters":{}})"));
  const auto found = ids_of(h.ok("search", R"({"query":"shared","filters":{}})"));
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Newest created_at first: c (3000), then a (1000). The blob row is left out rather than failing
  // the whole answer.
  EXPECT_EQ(listed, (std::vector<int64_t>{c, a}));
  EXPECT_EQ(found, (std::vector<int64_t>{c, a}));
  // The log must name the skipped row's id and the column type that could not be read.
  EXPECT_NE(log.find("(id " + std::to_string(bad) + "): Invalid column type Blob"), std::string::npos) << log;
}

// Only the exact lowercase "asc" gives oldest first; "ASC", "desc", an empty string, null and an
// absent member all give newest first.
TEST_F(BrowseCommands, OnlyExactlyAscListsOldestFirst) {
  const int64_t a = lib.add(1, 1000, "App", "shared words").id;
  const int64_t b = lib.add(2, 2000, "App", "shared words").id;
  const int64_t c = lib.add(3, 3000, "App", "shared words").id;
  // A trashed fourth capture with the same text must appear in no listing under any order.
  lib.trash(lib.add(4, 4000, "App", "shared words").id, 5);
  const std::vector<int64_t> oldest_first = {a, b, c}, newest_first = {c, b, a};

  struct Case {
    const char* order;  // the member as written into the payload; "" leaves it out
    // Refers to one of the two vectors above, which outlive the loop.
    const std::vector<int64_t>& expected;
  } cases[] = {
      {R"(,"order":"asc")", oldest_first}, {R"(,"order":"ASC")", newest_first}, {R"(,"order":"desc")", newest_first},
      {R"(,"order":"")", newest_first},    {R"(,"order":null)", newest_first},  {"", newest_first},
  };
  for (const auto& c : cases) {
    // The order member is spliced in just before the closing brace, e.g.
    // {"limit":10,"offset":0,"filters":{},"order":"asc"}.
    EXPECT_EQ(ids_of(h.ok("list_recent", std::string(R"({"limit":10,"offset":0,"filters":{})") + c.order + "}")),
              c.expected)
        << "list_recent" << c.order;
    EXPECT_EQ(ids_of(h.ok("search", std::string(R"({"query":"shared","filters":{})") + c.order + "}")), c.expected)
        << "search" << c.order;
    // An empty query lists captures instead of matching nothing, and follows the same order rule.
    EXPECT_EQ(ids_of(h.ok("search", std::string(R"({"query":"","filters":{})") + c.order + "}")), c.expected)
        << "search with an empty query lists" << c.order;
  }
}

// 101 matching captures with created_at 1 to 101 plus one unrelated capture: the first page holds
// 100, offset 100 leaves only the oldest, and offset 101 is past the end.
TEST_F(BrowseCommands, SearchAnswersPagesOfAHundred) {
  for (int n = 1; n <= 101; ++n) lib.add(n, n, "App", "page item");
  lib.add(500, 500, "App", "unrelated");
  const Json first = h.ok("search", R"({"query":"item","filters":{}})");
  ASSERT_EQ(first.size(), 100u);
  // A null offset reads the same as a missing one, i.e. the first page.
  EXPECT_EQ(ids_of(h.ok("search", R"({"query":"item","filters":{},"offset":null})")), ids_of(first));
  const Json rest = h.ok("search", R"({"query":"item","filters":{},"offset":100})");
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].at("created_at"), Json(1)) << "newest first, so the oldest comes last";
  EXPECT_EQ(h.ok("search", R"({"query":"item","filters":{},"offset":101})"), Json::array());
}

TEST_F(BrowseCommands, ListingsPassTheirArgumentsAndFilters) {
  // Capture 1 (Editor, 1000) is tagged "work", capture 2 (Browser, 2000) is a favourite, and
  // capture 3 (Browser, 3000) has other text.
  const CaptureRow editor = lib.add(1, 1000, "Editor", "draft");
  const CaptureRow browser = lib.add(2, 2000, "Browser", "draft");
  lib.add(3, 3000, "Browser", "other");
  lib.tag(editor.id, "work");
  lib.set_favorite(browser.id);

  struct Case {
    const char* name;
    const char* command;
    const char* payload;
    std::vector<int64_t> ids;
  } cases[] = {
      {"app filter", "list_recent", R"({"limit":10,"offset":0,"filters":{"app_name":"Browser"}})", {3, 2}},
      {"limit and offset as given", "list_recent", R"({"limit":1,"offset":1,"filters":{}})", {2}},
      {"tag filter", "search", R"({"query":"draft","filters":{"tag":"work"}})", {1}},
      {"favourite filter", "search", R"({"query":"draft","filters":{"favorite":true}})", {2}},
      {"time bounds", "list_recent", R"({"limit":10,"offset":0,"filters":{"since":2000,"until":2000}})", {2}},
      {"array form of filters",
       "list_recent",
       R"({"limit":10,"offset":0,"filters":["Editor",null,null,null,null]})",
       {1}},
      {"nothing found", "search", R"({"query":"absent","filters":{}})", {}},
  };
  // The ids are written as 1, 2 and 3, so they assume add numbers captures from 1. Limit 1 with
  // offset 1 skips the newest (3) and yields 2, and since and until of 2000 include that bound on
  // both ends.
  for (const auto& c : cases) EXPECT_EQ(ids_of(h.ok(c.command, c.payload)), c.ids) << c.name;

  const Json row = h.ok("search", R"({"query":"draft","filters":{"tag":"work"}})")[0];
  // The whole row must equal capture_row_json of the stored record, not just carry the same id.
  EXPECT_EQ(row, capture_row_json(editor)) << "the full record, in the answer form of a CaptureRow";
}

// Only the first bad argument is reported: list_recent with both limit and offset missing names
// limit.
TEST_F(BrowseCommands, ArgumentsAreReadInTableOrder) {
  struct Case {
    const char* command;
    const char* payload;
    std::string error;
  } cases[] = {
      {"list_recent", R"({"offset":0,"filters":{}})", missing_key("list_recent", "limit")},
      {"list_recent", R"({"limit":10,"filters":{}})", missing_key("list_recent", "offset")},
      {"list_recent", R"({"limit":10,"offset":0})", missing_key("list_recent", "filters")},
      {"list_recent", R"({"filters":{}})", missing_key("list_recent", "limit")},
      {"list_recent", R"({"limit":null,"offset":0,"filters":{}})",
       "invalid args `limit` for command `list_recent`: invalid type: null, expected i64"},
      {"search", R"({"query":"x"})", missing_key("search", "filters")},
      {"search", R"({"filters":{}})", missing_key("search", "query")},
      {"search", R"({"query":5,"filters":{}})",
       "invalid args `query` for command `search`: invalid type: integer `5`, expected a string"},
      {"search", R"({"query":"x","filters":{},"offset":"1"})",
       "invalid args `offset` for command `search`: invalid type: string \"1\", expected i64"},
      {"hit_lines", R"({"query":"x"})", missing_key("hit_lines", "id")},
      {"hit_lines", R"({"id":1})", missing_key("hit_lines", "query")},
      {"hit_lines", R"({"id":1,"query":null})",
       "invalid args `query` for command `hit_lines`: invalid type: null, expected a string"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error(c.command, c.payload), c.error) << c.command << " " << c.payload;
  // rfind with position 0 tests whether the text starts with the prefix, so only the argument name
  // of the order and filters errors is fixed here.
  EXPECT_EQ(h.error("search", R"({"query":"x","filters":{},"order":7})")
                .rfind("invalid args `order` for command `search`: ", 0),
            0u);
  EXPECT_EQ(h.error("search", R"({"query":"x","filters":{"since":"yesterday"}})")
                .rfind("invalid args `filters` for command `search`: ", 0),
            0u);
}

// Live named counts are Editor 3, Browser 2, Term 1. If the four trashed Term captures counted,
// Term would have 5 and come first; null and empty names never appear.
TEST_F(BrowseCommands, AppNamesCountOnlyLiveNamedCaptures) {
  int n = 0;
  // n gives each capture its own id seed and timestamp.
  auto add = [&](std::optional<std::string> app) {
    ++n;
    return lib.add(n, n, std::move(app)).id;
  };
  for (int i = 0; i < 3; ++i) add("Editor");
  for (int i = 0; i < 2; ++i) add("Browser");
  add("Term");
  for (int i = 0; i < 4; ++i) lib.trash(add("Term"), 1);
  add(std::nullopt);
  add("");
  EXPECT_EQ(h.ok("app_names"), (Json{"Editor", "Browser", "Term"}));
}

// 25 names used once and "App 7" twice: the most used name leads and the list stops at 20.
TEST_F(BrowseCommands, AppNamesListsNoMoreThanTwenty) {
  EXPECT_EQ(h.ok("app_names"), Json::array());
  for (int i = 0; i < 25; ++i) lib.add(i, i, "App " + std::to_string(i));
  lib.add(100, 100, "App 7");
  const Json names = h.ok("app_names");
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names[0], Json("App 7"));
}

// hit_lines picks one word of the query and returns the capture's OCR lines containing it as a
// substring, so SQL wildcards and backslashes match only themselves.
TEST_F(BrowseCommands, HitLinesMatchTheLongestWordAsAPlainSubstring) {
  const int64_t id = lib.add(1, 1000).id;
  const int64_t other = lib.add(2, 2000).id;
  lib.set_ocr_lines(id, {"abcdefg only", "hijklmn only", "fives here", "sixsix there", "100% sure", "a_b thing",
                         "axb thing", "Report final", "see -flag now", "see flag now", "back\\slash"});
  // The other capture also has a "Report" line, which must never appear in answers about id.
  lib.set_ocr_lines(other, {"Report elsewhere"});

  struct Case {
    const char* name;
    std::string query;
    std::vector<std::string> lines;
  } cases[] = {
      {"equal lengths take the later word", "abcdefg hijklmn", {"hijklmn only"}},
      {"the longer word wins when it comes first", "sixsix fives", {"sixsix there"}},
      {"the longer word wins when it comes last", "fives sixsix", {"sixsix there"}},
      {"percent is literal", "%", {"100% sure"}},
      {"underscore is literal", "a_b", {"a_b thing"}},
      {"backslash is literal", "k\\s", {"back\\slash"}},
      {"full-width letters meet ASCII of either case", "ＲＥＰＯＲＴ", {"Report final"}},
      {"ASCII case is ignored", "rEpOrT", {"Report final"}},
      {"a leading hyphen is part of the word", "-flag", {"see -flag now"}},
      {"characters are counted, not bytes", "ほんと abcd", {"abcdefg only"}},
      {"split on ideographic space too", "fives\u3000sixsix", {"sixsix there"}},
  };
  // Lines are compared sorted, e.g. "ほんと abcd": three characters against four, so abcd is chosen
  // and only "abcdefg only" matches.
  for (const auto& c : cases) {
    EXPECT_EQ(texts_of(h.ok("hit_lines", Json{{"id", id}, {"query", c.query}}.dump())), c.lines) << c.name;
  }
  // An unknown capture id answers an empty array, not an error.
  EXPECT_EQ(h.ok("hit_lines", R"({"id":12345,"query":"Report"})"), Json::array()) << "unknown capture";
}

// choose_hit_term splits on ASCII, ideographic and no-break spaces, folds full-width letters, and
// on equal lengths keeps the later word. For example "\"quoted phrase\"" yields two
// seven-character words, and the later one wins with its quote.
TEST_F(BrowseCommands, HitTermTable) {
  struct Case {
    std::string query;
    std::optional<std::string> term;
  } cases[] = {
      {"", std::nullopt},
      {" \t\u3000\u00a0 ", std::nullopt},
      {"  one  ", "one"},
      {"\"quoted phrase\"", "phrase\""},
      {"app:Editor x", "app:Editor"},
      {"ｆｕｌｌ", "full"},
      {"ab cd", "cd"},
      {"日本語 abc", "abc"},
      {"日本語です abcd", "日本語です"},
  };
  // A query that is blank or only spaces yields no term at all.
  for (const auto& c : cases) EXPECT_EQ(choose_hit_term(c.query), c.term) << c.query;
}

// With ocr_lines renamed, any real read fails, so the blank queries' empty answers show they never
// touched the database; the final call confirms the table is gone.
TEST_F(BrowseCommands, HitLinesOfABlankQueryNeverReadTheDatabase) {
  const int64_t id = lib.add(1, 1000).id;
  lib.set_ocr_lines(id, {"text"});
  ASSERT_TRUE(lib.db().exec("ALTER TABLE ocr_lines RENAME TO ocr_lines_gone"));
  for (const char* query : {"", "   ", "\u3000"}) {
    EXPECT_EQ(h.ok("hit_lines", Json{{"id", id}, {"query", query}}.dump()), Json::array()) << query;
  }
  EXPECT_NE(h.error("hit_lines", Json{{"id", id}, {"query", "text"}}.dump()).find("no such table: ocr_lines"),
            std::string::npos);
}

TEST_F(BrowseCommands, HitLineAnswerForm) {
  const int64_t id = lib.add(1, 1000).id;
  lib.set_ocr_lines(id, {"first", "second"});
  // Exact JSON text is compared, so whole numbers such as y 2 and h 12 must be written as 2.0 and
  // 12.0.
  ASSERT_TRUE(
      lib.db().exec("UPDATE ocr_lines SET confidence = 0.9, x = 1.5, y = 2, w = 30.25, h = 12 "
                    "WHERE text = 'first'"));
  // SQLite reads 1e999 as infinity; the answer turns these non-finite values into null. The second
  // line's y, w and h stay as set_ocr_lines stored them.
  ASSERT_TRUE(lib.db().exec("UPDATE ocr_lines SET x = 1e999, confidence = -1e999 WHERE text = 'second'"));
  EXPECT_EQ(h.call("hit_lines", Json{{"id", id}, {"query", "first"}}.dump()).json,
            R"([{"text":"first","confidence":0.9,"x":1.5,"y":2.0,"w":30.25,"h":12.0}])");
  EXPECT_EQ(h.call("hit_lines", Json{{"id", id}, {"query", "second"}}.dump()).json,
            R"([{"text":"second","confidence":null,"x":null,"y":12.0,"w":10.0,"h":10.0}])");
}

// With captures renamed, each of these commands answers an error whose text includes the database
// message.
TEST_F(BrowseCommands, DatabaseErrorsAnswerTheirText) {
  ASSERT_TRUE(lib.db().exec("ALTER TABLE captures RENAME TO captures_gone"));
  for (const auto& [name, payload] : std::vector<std::pair<std::string, std::string>>{
           {"search", R"({"query":"x","filters":{}})"},
           {"list_recent", R"({"limit":1,"offset":0,"filters":{}})"},
           {"app_names", "{}"},
       }) {
    EXPECT_NE(h.error(name, payload).find("no such table"), std::string::npos) << name;
  }
}

TEST_F(BrowseCommands, OcrTextIsTheLinesInOrderAndEmptyWithoutAny) {
  const int64_t read = lib.add(1, 1000).id;
  lib.set_ocr_lines(read, {"  first line", "second\u3000", "third"});
  const int64_t pending = lib.add(2, 2000).id;
  const int64_t other = lib.add(3, 3000).id;
  lib.set_ocr_lines(other, {"not this one"});
  // Lines are joined with "\n" in their stored order, with their own leading and trailing spaces
  // kept.
  EXPECT_EQ(h.ok("ocr_text", R"({"id":)" + std::to_string(read) + "}"), Json("  first line\nsecond\u3000\nthird"));
  // A capture with no OCR lines and an unknown id both answer an empty string rather than an
  // error.
  EXPECT_EQ(h.ok("ocr_text", R"({"id":)" + std::to_string(pending) + "}"), Json(""));
  EXPECT_EQ(h.ok("ocr_text", R"({"id":999})"), Json(""));
  EXPECT_EQ(h.error("ocr_text", R"({})"), missing_key("ocr_text", "id"));
}

}  // namespace
}  // namespace velmora

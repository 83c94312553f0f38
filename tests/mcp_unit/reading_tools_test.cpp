/*
 * Runs the reading tools through the tool context and checks their answers. Each test seeds
 * capture rows and OCR lines through the ToolTest fixture, then calls a tool by name with JSON
 * argument text. It compares either the compact written result, prefixed with "=", or the error
 * text, prefixed with "!". The tests fix argument checking and its order, the exact key sets of
 * results, newest-first ordering, and that trashed rows are kept out of listings, searches and
 * statistics while lookups by id still answer for them.
 */
#include "mcp/reading_tools.h"

#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace velmora::mcp::testing {
namespace {

// Adds nothing to ToolTest: gtest builds a new fixture for each test, so each test starts on its
// own database in a new temporary directory.
class ReadingToolsTest : public ToolTest {};

// Tool names are compared as exact bytes: a change of case, a trailing space and the empty name
// all fail, with the name echoed back unchanged.
TEST_F(ReadingToolsTest, ToolNamesAreMatchedExactly) {
  EXPECT_EQ(call("OCR_STATS"), "!Unknown tool: OCR_STATS");
  EXPECT_EQ(call("ocr_stats "), "!Unknown tool: ocr_stats ");
  EXPECT_EQ(call(""), "!Unknown tool: ");
  // No argument is read for an unknown tool.
  EXPECT_EQ(call("get_capture_texts", R"({"id":"x"})"), "!Unknown tool: get_capture_texts");
}

// Null, an array, a string and a number are treated like an empty object. Tools whose arguments
// are all optional fall back to their defaults, and tools with a required argument report it with
// the same message as a wrong type.
TEST_F(ReadingToolsTest, ArgumentsThatAreNotAnObjectCountAsAbsent) {
  add(1, 1000, "chrome");
  for (const char* args : {"null", "[]", "\"x\"", "5"}) {
    EXPECT_EQ(value("list_recent", args).size(), 1u) << args;
    // The one row has no stored lines, so the statistics count it as pending.
    EXPECT_EQ(call("ocr_stats", args), R"(={"done":0,"failed":0,"pending":1,"skipped":0,"total":1})") << args;
    EXPECT_EQ(call("list_apps", args), R"(=["chrome"])") << args;
    EXPECT_EQ(call("get_capture_text", args), "!Argument 'id' must be an integer") << args;
    EXPECT_EQ(call("search_screenshots", args), "!Argument 'query' must be a string") << args;
  }
}

// A hit has exactly these eight keys, in byte order. After set_lines the row reports ocr_state 1,
// and the snippet joins the two lines with one space.
TEST_F(ReadingToolsTest, SearchHitsCarryTheirSnippetAndOnlyTheirKeys) {
  const CaptureRow row = add(1, 1700000000, "Chrome", "Invoice");
  set_lines(row.id, {"invoice total", "due tomorrow"});
  EXPECT_EQ(call("search_screenshots", R"({"query":"invoice"})"),
            "=[{\"abs_path\":\"" + row.abs_path + "\",\"app_name\":\"Chrome\",\"created_at\":1700000000,\"id\":" +
                std::to_string(row.id) + ",\"ocr_state\":1,\"rel_path\":\"" + row.rel_path +
                "\",\"snippet\":\"invoice total due tomorrow\",\"window_title\":\"Invoice\"}]");
}

TEST_F(ReadingToolsTest, SnippetsJoinTheFirstSixLinesAndKeep300Characters) {
  const int64_t a = add(1, 100).id;
  // Six lines of 50 characters and five spaces: 305 characters, cut to 300.
  std::vector<std::string> lines(6, std::string(50, 'x'));
  lines.push_back("seventh line never shows");
  set_lines(a, lines);
  const int64_t b = add(2, 200).id;
  // 301 characters of which 300 are ideographs: one character each.
  std::string ideographs;
  for (int i = 0; i < 300; ++i) ideographs += "語";
  set_lines(b, {ideographs, "z"});
  const int64_t c = add(3, 300).id;  // no lines

  // An empty query matches every live capture, and hits come newest first by created_at: c at 300,
  // b at 200, a at 100.
  const WireJson hits = value("search_screenshots", R"({"query":""})");
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]["id"], c);
  // A capture with no stored lines still matches the empty query and gets an empty snippet.
  EXPECT_EQ(hits[0]["snippet"], "");
  EXPECT_EQ(hits[1]["id"], b);
  // b keeps exactly its 300 ideographs, so the cut counts characters, not bytes; the space and "z"
  // after them are dropped.
  EXPECT_EQ(hits[1]["snippet"], ideographs);
  EXPECT_EQ(hits[2]["id"], a);
  std::string joined;
  // Rebuilds a's text: six runs of x joined by single spaces, which makes 305 characters before
  // the cut to 300.
  for (int i = 0; i < 6; ++i) joined += (i ? " " : "") + std::string(50, 'x');
  EXPECT_EQ(hits[2]["snippet"], joined.substr(0, 300));
}

// Four captures share the phrase and one of them is trashed; each call checks which ids come back
// and in what order.
TEST_F(ReadingToolsTest, SearchAppliesItsFiltersAndLimitAndLeavesOutTheTrash) {
  const int64_t chrome_old = add(1, 1000, "chrome").id;
  const int64_t chrome_new = add(2, 3000, "chrome").id;
  const int64_t slack = add(3, 2000, "slack").id;
  const int64_t trashed = add(4, 4000, "chrome").id;
  for (int64_t id : {chrome_old, chrome_new, slack, trashed}) set_lines(id, {"quarterly report"});
  // Setting deleted_at moves the newest chrome row to the trash, so none of the searches below
  // return it.
  exec("UPDATE captures SET deleted_at = 5000 WHERE id = " + std::to_string(trashed));

  // Collects the hit ids in result order, so one comparison checks both which hits come back and
  // their order.
  auto ids = [&](const std::string& args) {
    std::vector<int64_t> out;
    for (const auto& hit : value("search_screenshots", args)) out.push_back(hit["id"].get<int64_t>());
    return out;
  };
  // With no filters, hits come newest first by created_at: 3000, 2000, 1000.
  EXPECT_EQ(ids(R"({"query":"report"})"), (std::vector<int64_t>{chrome_new, slack, chrome_old}));
  // The limit is applied after ordering, so only the newest hit is kept.
  EXPECT_EQ(ids(R"({"query":"report","limit":1})"), (std::vector<int64_t>{chrome_new}));
  EXPECT_EQ(ids(R"({"query":"report","app":"chrome"})"), (std::vector<int64_t>{chrome_new, chrome_old}));
  // The application filter compares after NFKC: full-width letters match.
  EXPECT_EQ(ids(R"({"query":"report","app":"ｓｌａｃｋ"})"), (std::vector<int64_t>{slack}));
  // An app: term written inside the query decides over the app argument: only slack comes back.
  EXPECT_EQ(ids(R"({"query":"report app:slack","app":"chrome"})"), (std::vector<int64_t>{slack}));
  // since and until both include their bounds: 2000 and 3000 are kept and 1000 is left out.
  EXPECT_EQ(ids(R"({"query":"report","since":2000,"until":3000})"), (std::vector<int64_t>{chrome_new, slack}));
  EXPECT_EQ(ids(R"({"query":"re"})"), (std::vector<int64_t>{chrome_new, slack, chrome_old}));  // substring path
  // A query made only of an excluded word returns no hits.
  EXPECT_EQ(ids(R"({"query":"-report"})"), (std::vector<int64_t>{}));
  // No match gives an empty array, not an error.
  EXPECT_EQ(call("search_screenshots", R"({"query":"nothing here"})"), "=[]");
}

// No rows are added, so each of these errors comes from checking the arguments alone.
TEST_F(ReadingToolsTest, SearchRejectsWrongArgumentsBeforeReading) {
  const struct {
    const char* args;
    const char* error;
  } cases[] = {
      {R"({})", "!Argument 'query' must be a string"},
      {R"({"query":1})", "!Argument 'query' must be a string"},
      {R"({"query":"a","limit":0})", "!Argument 'limit' must be at least 1"},
      {R"({"query":"a","limit":null})", "!Argument 'limit' must be an integer"},
      {R"({"query":"a","app":null})", "!Argument 'app' must be a string"},
      {R"({"query":"a","since":"1"})", "!Argument 'since' must be an integer"},
      {R"({"query":"a","until":1.5})", "!Argument 'until' must be an integer"},
      // The first wrong argument in reading order wins.
      {R"({"query":"a","until":"x","limit":-1})", "!Argument 'limit' must be at least 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(call("search_screenshots", c.args), c.error) << c.args;
}

// get_capture_text finds rows by id whatever their deleted_at. It joins the stored lines with
// newlines and writes a missing app name as JSON null.
TEST_F(ReadingToolsTest, GetCaptureTextAnswersForAnyStateIncludingTheTrash) {
  const CaptureRow row = add(1, 1234, std::nullopt, "Title");
  set_lines(row.id, {"first", "second"});
  exec("UPDATE captures SET deleted_at = 9 WHERE id = " + std::to_string(row.id));
  EXPECT_EQ(call("get_capture_text", R"({"id":)" + std::to_string(row.id) + "}"),
            R"(={"app_name":null,"created_at":1234,"id":)" + std::to_string(row.id) +
                R"(,"text":"first\nsecond","window_title":"Title"})");
  // A capture with no stored lines answers with an empty text, not an error.
  const CaptureRow bare = add(2, 5);
  EXPECT_EQ(value("get_capture_text", R"({"id":)" + std::to_string(bare.id) + "}")["text"], "");
  // -3 is a valid integer, so it passes the argument check and fails at the lookup as not found.
  EXPECT_EQ(call("get_capture_text", R"({"id":-3})"), "!Capture -3 not found");
  EXPECT_EQ(call("get_capture_text", R"({"id":"7"})"), "!Argument 'id' must be an integer");
  // 7.0 is refused although its value is whole: the id must be written as an integer.
  EXPECT_EQ(call("get_capture_text", R"({"id":7.0})"), "!Argument 'id' must be an integer");
}

// A restored row with a path stored as a blob: the listing and the search
// answer the other captures.
TEST_F(ReadingToolsTest, ARowOfTheWrongTypesLeavesTheOthersListed) {
  const CaptureRow a = add(1, 100, "mail", "Invoice one");
  const CaptureRow bad = add(2, 200, "mail", "Invoice two");
  const CaptureRow b = add(3, 300, "mail", "Invoice three");
  // Casting rel_path to a blob makes that row fail to read. The listing and the search skip it and
  // write the reason, with the row's id, to stderr.
  exec("UPDATE captures SET rel_path = CAST(rel_path AS BLOB) WHERE id = " + std::to_string(bad.id));
  ::testing::internal::CaptureStderr();
  const WireJson listed = value("list_recent");
  const WireJson found = value("search_screenshots", R"({"query":"invoice"})");
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Only the two readable rows are listed, newest first: b at 300, then a at 100.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["id"], b.id);
  EXPECT_EQ(listed[1]["id"], a.id);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(log.find("(id " + std::to_string(bad.id) + "): Invalid column type Blob"), std::string::npos) << log;
}

// With no limit, 20 of the 25 live rows come back, newest first: created_at runs from 1024 down to
// 1005.
TEST_F(ReadingToolsTest, ListRecentWritesFullRecordsNewestFirst) {
  // One row for each created_at from 1000 to 1024.
  for (int i = 0; i < 25; ++i) add(i, 1000 + i);
  const CaptureRow trashed = add(99, 5000);
  exec("UPDATE captures SET deleted_at = 6000 WHERE id = " + std::to_string(trashed.id));

  const WireJson all = value("list_recent");
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all[0]["created_at"], 1024);
  EXPECT_EQ(all[19]["created_at"], 1005);
  // A limit far above the row count returns every live row, which is 25; the trashed row stays
  // out.
  EXPECT_EQ(value("list_recent", R"({"limit":100000})").size(), 25u);
  EXPECT_EQ(call("list_recent", R"({"limit":0})"), "!Argument 'limit' must be at least 1");

  const WireJson& first = all[0];
  std::vector<std::string> keys;
  for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
  // A full record carries these fifteen keys, in sorted order.
  EXPECT_EQ(keys, (std::vector<std::string>{"abs_path", "app_name", "bytes", "created_at", "favorite", "format",
                                            "height", "id", "ocr_state", "rel_path", "sha256", "source_url",
                                            "thumb_abs", "width", "window_title"}));
  // favorite is a JSON boolean, and source_url, which add never sets, is null.
  EXPECT_TRUE(first["favorite"].is_boolean());
  EXPECT_TRUE(first["source_url"].is_null());
}

TEST_F(ReadingToolsTest, StatisticsAndAppNamesCountOnlyLiveCaptures) {
  // On an empty library every count is zero and the app list is empty.
  EXPECT_EQ(call("ocr_stats"), R"(={"done":0,"failed":0,"pending":0,"skipped":0,"total":0})");
  EXPECT_EQ(call("list_apps"), "=[]");
  add(1, 1, "code");
  set_lines(add(2, 2, "slack").id, {"x"});
  set_lines(add(3, 3, "slack").id, {"y"});
  // The two rows forced to ocr_state 2 and 3 fill the failed and skipped counts; the two rows with
  // stored lines count as done, and the untouched code row as pending.
  exec("UPDATE captures SET ocr_state = 2 WHERE id = " + std::to_string(add(4, 4, "gone").id));
  exec("UPDATE captures SET ocr_state = 3 WHERE id = " + std::to_string(add(5, 5, "").id));
  const int64_t trashed = add(6, 6, "trashed-app").id;
  exec("UPDATE captures SET deleted_at = 7 WHERE id = " + std::to_string(trashed));
  EXPECT_EQ(call("ocr_stats"), R"(={"done":2,"failed":1,"pending":1,"skipped":1,"total":5})");
  const WireJson apps = value("list_apps");
  // Five live rows carry four distinct app names, counting the empty one, and three names are
  // listed; slack, the only name on two rows, comes first.
  ASSERT_EQ(apps.size(), 3u);
  EXPECT_EQ(apps[0], "slack");
}

// hit_lines splits the query on white space, including the ideographic space, and takes its
// longest word after NFKC. It returns each stored line that contains that word, ignoring case.
TEST_F(ReadingToolsTest, HitLinesLooksForTheLongestWordOfTheQuery) {
  const int64_t id = add(1, 1).id;
  set_lines(id, {"ab cdef gh", "xyz only", "abc only", "100% sure", "100 percent", "MiXeD Case", "cdef again"});
  // Builds the arguments with the writer, so queries that hold quotes or escapes stay valid JSON.
  auto texts = [&](const std::string& query) {
    WireJson q = WireJson::object();
    q["id"] = id;
    q["query"] = query;
    std::vector<std::string> out;
    for (const auto& line : value("hit_lines", write_wire_json(q))) out.push_back(line["text"].get<std::string>());
    return out;
  };
  using Lines = std::vector<std::string>;
  // cdef is the longest of the three words, so both lines that hold it come back, in stored order.
  EXPECT_EQ(texts("ab cdef gh"), (Lines{"ab cdef gh", "cdef again"}));
  EXPECT_EQ(texts("abc xyz"), (Lines{"xyz only"}));  // equal length: the later word
  EXPECT_EQ(texts(" \t\u3000 "), Lines{});
  // A word made only of punctuation is still matched literally inside the line.
  EXPECT_EQ(texts("%"), (Lines{"100% sure"}));
  EXPECT_EQ(texts("mixed"), (Lines{"MiXeD Case"}));
  EXPECT_EQ(texts("ＭＩＸＥＤ"), (Lines{"MiXeD Case"}));  // NFKC first
  EXPECT_EQ(texts("\"cdef"), Lines{});                    // quotes stay part of the word
}

TEST_F(ReadingToolsTest, HitLinesAnswersBoxesAndLooksTheCaptureUpFirst) {
  const int64_t id = add(1, 1).id;
  set_lines(id, {"alpha"});
  // Each hit carries the box and confidence that set_lines stored: x 1, y 0 for the first line,
  // width 50, height 8, confidence 1. The writer gives whole floats a trailing .0.
  EXPECT_EQ(call("hit_lines", R"({"id":)" + std::to_string(id) + R"(,"query":"alpha"})"),
            R"(=[{"confidence":1.0,"h":8.0,"text":"alpha","w":50.0,"x":1.0,"y":0.0}])");
  exec("UPDATE captures SET deleted_at = 3 WHERE id = " + std::to_string(id));
  // A trashed capture still answers.
  EXPECT_EQ(value("hit_lines", R"({"id":)" + std::to_string(id) + R"(,"query":"alpha"})").size(), 1u);
  // With an unknown id and no query, the error is "not found": the capture is looked up before the
  // query is checked.
  EXPECT_EQ(call("hit_lines", R"({"id":999})"), "!Capture 999 not found");
  EXPECT_EQ(call("hit_lines", R"({"id":)" + std::to_string(id) + "}"), "!Argument 'query' must be a string");
  EXPECT_EQ(call("hit_lines", R"({"query":"alpha"})"), "!Argument 'id' must be an integer");
}

TEST_F(ReadingToolsTest, HitLinesWritesNullForAConfidenceThatIsNotFinite) {
  const int64_t id = add(1, 1).id;
  set_lines(id, {"alpha"});
  exec("UPDATE ocr_lines SET confidence = 9e999 WHERE capture_id = " + std::to_string(id));
  // SQLite reads 9e999 as infinity, and the writer turns it into null while the other fields stay
  // as they were.
  EXPECT_EQ(call("hit_lines", R"({"id":)" + std::to_string(id) + R"(,"query":"alpha"})"),
            R"(=[{"confidence":null,"h":8.0,"text":"alpha","w":50.0,"x":1.0,"y":0.0}])");
}

}  // namespace
}  // namespace velmora::mcp::testing

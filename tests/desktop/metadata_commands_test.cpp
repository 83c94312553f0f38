/*
 * Exercises the metadata commands that register_metadata_commands installs, calling them through a
 * CommandHarness and checking both the answer and the library database behind it. The tests cover
 * renaming captures, setting the favorite flag, adding and removing tags, and listing tags. Each
 * test builds captures in the harness's library fixture, sends JSON payloads through the fixture
 * helpers, then reads rows, search results or the full-text index directly. The last two tests fix
 * the exact argument-error texts and show that SQL failures come back as the command's error text.
 */
#include "desktop/commands/metadata_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_harness.h"
#include "library/search.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::missing_key;

class MetadataCommands : public ::testing::Test {
 protected:
  // The library fixture lives inside the harness, so h must be declared before lib; members are
  // initialised in declaration order, and lib binds to h.app.lib.
  CommandHarness h{register_metadata_commands};
  testing::LibraryFixture& lib = h.app.lib;

  // The lookup result has two layers: an outer result and an optional row inside it. Both must be
  // present, or the expectation fails and nullopt is returned without dereferencing anything. For
  // a row that exists, a nullopt title means the stored title was removed.
  std::optional<std::string> title_of(int64_t id) {
    auto row = find_by_id(lib.db(), lib.data_dir(), id);
    EXPECT_TRUE(row && *row);
    return (row && *row) ? (*row)->window_title : std::nullopt;
  }
  std::vector<int64_t> found_by(const std::string& query) {
    // Searches with default filters, taking up to 100 rows from offset 0, and returns the ids in
    // result order. Tests compare whole vectors, so they depend on that order.
    auto rows = search_captures(lib.db(), lib.data_dir(), query, SearchFilters{}, 100, 0, true);
    EXPECT_TRUE(rows) << rows.error().message;
    std::vector<int64_t> ids;
    for (const auto& r : *rows) ids.push_back(r.id);
    return ids;
  }
  Json rename(int64_t id, const std::string& title) {
    return h.ok("rename_capture", Json{{"id", id}, {"title", title}}.dump());
  }
  // The command name is a parameter, so one helper serves both add_tag and remove_tag with the
  // same {"id","name"} payload.
  Json tag_call(const char* command, int64_t id, const std::string& name) {
    return h.ok(command, Json{{"id", id}, {"name", name}}.dump());
  }
  Json tags_for(int64_t id) { return h.ok("tags_for", Json{{"id", id}}.dump()); }
};

TEST_F(MetadataCommands, RenameStoresTheTrimmedNormalisedTitle) {
  const int64_t id = lib.add(1, 1000, "Editor", "original").id;
  // Every case renames the same capture, so each one overwrites the title left by the previous
  // case. A stored value of nullopt means the title is cleared, not set to empty text.
  struct Case {
    const char* name;
    std::string title;
    std::optional<std::string> stored;
  } cases[] = {
      {"padding is trimmed", "  quarterly notes \t", "quarterly notes"},
      {"full-width letters become ASCII", "ｑｕａｒｔｅｒｌｙ　ｐｌａｎ", "quarterly plan"},
      {"ideographic space trims too", "\u3000memo\u3000", "memo"},
      {"spaces only remove the title", "   ", std::nullopt},
      {"empty removes the title", "", std::nullopt},
      {"inner spacing is kept", "a  b", "a  b"},
  };
  for (const auto& c : cases) {
    // A successful rename answers JSON null.
    EXPECT_EQ(rename(id, c.title), Json(nullptr)) << c.name;
    EXPECT_EQ(title_of(id), c.stored) << c.name;
  }
}

TEST_F(MetadataCommands, RenameReindexesTheTitleAndKeepsTheText) {
  const int64_t id = lib.add(1, 1000, "Editor", "alphabet soup").id;
  const int64_t other = lib.add(2, 2000, "Editor", "unrelated").id;
  lib.set_ocr_lines(id, {"recognised paragraph"});
  // Asserted first, so the later empty results prove the old title was removed from the index
  // rather than never indexed.
  ASSERT_EQ(found_by("alphabet"), (std::vector<int64_t>{id}));

  // The full-width letters are folded to ASCII before indexing, which is why the plain "betamax"
  // query finds the capture.
  rename(id, "ｂｅｔａｍａｘ tape");
  EXPECT_TRUE(found_by("alphabet").empty()) << "the old title is gone from the index";
  EXPECT_EQ(found_by("betamax"), (std::vector<int64_t>{id})) << "found by the ASCII form of its new title";
  // The OCR lines added before the rename are still indexed afterwards.
  EXPECT_EQ(found_by("recognised"), (std::vector<int64_t>{id}));
  // "Editor" matches both captures; the expected order puts other before id.
  EXPECT_EQ(found_by("Editor"), (std::vector<int64_t>{other, id}));

  // A whitespace-only title clears the title, as in the first test, and also drops it from the
  // index.
  rename(id, "  ");
  EXPECT_TRUE(found_by("betamax").empty());
  EXPECT_EQ(found_by("paragraph"), (std::vector<int64_t>{id}));
  // The index holds exactly one row per capture, with the current values.
  EXPECT_EQ(lib.fts_match("window_title:unrelated"), (std::vector<int64_t>{other}));
  // fts_match queries the window_title column of the index directly, so an empty result shows that
  // no leftover index row still holds the earlier title.
  EXPECT_TRUE(lib.fts_match("window_title:tape").empty());
}

TEST_F(MetadataCommands, RenameOfATrashedOrUnknownCapture) {
  const int64_t id = lib.add(1, 1000, "App", "before").id;
  // Renaming still works on a trashed capture.
  lib.trash(id, 5);
  rename(id, "after");
  EXPECT_EQ(title_of(id), "after");
  // An unknown id still answers null, and the row count of 1 shows that rename never creates a
  // capture.
  EXPECT_EQ(rename(4242, "ghost"), Json(nullptr));
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM captures"), 1);
}

TEST_F(MetadataCommands, ToggleFavoriteSetsTheGivenValue) {
  const int64_t id = lib.add(1, 1000).id;
  const std::string sql = "SELECT favorite FROM captures WHERE id = " + std::to_string(id);
  // Repeating each value shows that the command sets the flag instead of flipping it: a second
  // true leaves it at 1.
  for (bool on : {true, true, false, false, true}) {
    EXPECT_EQ(h.ok("toggle_favorite", Json{{"id", id}, {"on", on}}.dump()), Json(nullptr));
    EXPECT_EQ(lib.scalar(sql), on ? 1 : 0);
  }
  EXPECT_EQ(h.ok("toggle_favorite", R"({"id":999,"on":true})"), Json(nullptr));
}

TEST_F(MetadataCommands, TagNamesAreTrimmedButOtherwiseKept) {
  const int64_t id = lib.add(1, 1000).id;
  // Both "work" spellings trim to the same name, so only one link is stored. "Work" differs by
  // case and is kept. Blank names are dropped, and full-width letters stay as given, unlike in
  // titles. That leaves four tags.
  for (const char* name : {"work", "  work ", "work", "Work", "\u3000apple", "   ", "", "ｆｕｌｌ"}) {
    EXPECT_EQ(tag_call("add_tag", id, name), Json(nullptr)) << name;
  }
  // Byte order: 'W' sorts before 'a' and 'w', and the multi-byte full-width name sorts last.
  EXPECT_EQ(tags_for(id), (Json{"Work", "apple", "work", "ｆｕｌｌ"})) << "byte order, upper case first";
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM tags"), 4);
  // Four links as well, so duplicate adds create neither a second tag nor a second link.
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM capture_tags"), 4);
}

TEST_F(MetadataCommands, RemoveTagKeepsTheTagRow) {
  const int64_t a = lib.add(1, 1000).id;
  const int64_t b = lib.add(2, 2000).id;
  tag_call("add_tag", a, "shared");
  tag_call("add_tag", b, "shared");
  tag_call("add_tag", a, "solo");
  const int64_t solo_id = lib.scalar("SELECT id FROM tags WHERE name = 'solo'");

  // Removing a tag the capture does not carry, or a name with no tag row, still answers null and
  // changes nothing.
  EXPECT_EQ(tag_call("remove_tag", b, "solo"), Json(nullptr)) << "a tag the capture does not carry";
  EXPECT_EQ(tag_call("remove_tag", b, "never"), Json(nullptr));
  EXPECT_EQ(h.ok("all_tags"), (Json{"shared", "solo"}));

  // The name is trimmed before it is looked up, so " solo " removes the "solo" link.
  tag_call("remove_tag", a, " solo ");
  EXPECT_EQ(tags_for(a), (Json{"shared"}));
  // With no capture left carrying it, "solo" drops out of all_tags, but its tags row stays (the
  // count is still 2 below).
  EXPECT_EQ(h.ok("all_tags"), (Json{"shared"}));
  tag_call("add_tag", b, "solo");
  EXPECT_EQ(lib.scalar("SELECT id FROM tags WHERE name = 'solo'"), solo_id) << "the old tag row is reused";
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM tags"), 2);
}

TEST_F(MetadataCommands, AllTagsListsTagsOfLiveCapturesOnce) {
  const int64_t a = lib.add(1, 1000).id;
  const int64_t b = lib.add(2, 2000).id;
  const int64_t gone = lib.add(3, 3000).id;
  for (int64_t id : {a, b, gone}) tag_call("add_tag", id, "common");
  tag_call("add_tag", gone, "only-trashed");
  lib.trash(gone, 5);
  // No capture 777 exists, so this link never shows up in all_tags, which only lists tags linked
  // to live captures.
  tag_call("add_tag", 777, "no-capture");  // nothing checks the id; the link names no capture

  EXPECT_EQ(h.ok("all_tags"), (Json{"common"}));
  EXPECT_EQ(tags_for(gone), (Json{"common", "only-trashed"})) << "a trashed capture still lists its tags";
  // An unknown id gives an empty array, not an error.
  EXPECT_EQ(tags_for(4242), Json::array());
}

TEST_F(MetadataCommands, ArgumentsAreReadInTableOrder) {
  const int64_t id = lib.add(1, 1000, "App", "kept").id;
  // Only one fault is reported per call, checked in the order the keys appear in the table. With
  // {"id":"1","title":5} the id is named. The value -9223372036854775809 is one below the int64
  // minimum, so the parser reads it as floating point and the error shows it in that form.
  struct Case {
    const char* command;
    const char* payload;
    std::string error;
  } cases[] = {
      {"rename_capture", R"({"title":"x"})", missing_key("rename_capture", "id")},
      {"rename_capture", R"({"id":1})", missing_key("rename_capture", "title")},
      {"rename_capture", R"({"id":1,"title":null})",
       "invalid args `title` for command `rename_capture`: invalid type: null, expected a string"},
      {"rename_capture", R"({"id":"1","title":5})",
       "invalid args `id` for command `rename_capture`: invalid type: string \"1\", expected i64"},
      {"toggle_favorite", R"({"id":1})", missing_key("toggle_favorite", "on")},
      {"toggle_favorite", R"({"id":1,"on":1})",
       "invalid args `on` for command `toggle_favorite`: invalid type: integer `1`, expected a boolean"},
      {"toggle_favorite", R"({"id":1,"on":"true"})",
       "invalid args `on` for command `toggle_favorite`: invalid type: string \"true\", expected a boolean"},
      {"add_tag", R"({"id":1,"name":["a"]})",
       "invalid args `name` for command `add_tag`: invalid type: sequence, expected a string"},
      {"add_tag", R"({"name":"a"})", missing_key("add_tag", "id")},
      {"remove_tag", R"({"id":1.5,"name":"a"})",
       "invalid args `id` for command `remove_tag`: invalid type: floating point `1.5`, expected i64"},
      {"tags_for", "{}", missing_key("tags_for", "id")},
      {"tags_for", R"({"id":-9223372036854775809})",
       "invalid args `id` for command `tags_for`: invalid type: floating point `-9.223372036854776e+18`, expected i64"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error(c.command, c.payload), c.error) << c.command << " " << c.payload;
  EXPECT_EQ(title_of(id), "kept");
  EXPECT_EQ(lib.scalar("SELECT COUNT(*) FROM tags"), 0);
  EXPECT_EQ(lib.scalar("SELECT favorite FROM captures"), 0);
}

TEST_F(MetadataCommands, DatabaseErrorsAnswerTheirText) {
  const int64_t id = lib.add(1, 1000, "App", "kept").id;
  // Renaming the tags table makes every tag query fail, and each command's error carries SQLite's
  // message.
  ASSERT_TRUE(lib.db().exec("ALTER TABLE tags RENAME TO tags_gone"));
  for (const char* command : {"add_tag", "remove_tag"}) {
    EXPECT_NE(h.error(command, Json{{"id", id}, {"name", "x"}}.dump()).find("no such table: tags"), std::string::npos)
        << command;
  }
  EXPECT_NE(h.error("tags_for", R"({"id":1})").find("no such table"), std::string::npos);
  EXPECT_NE(h.error("all_tags").find("no such table"), std::string::npos);
}

}  // namespace
}  // namespace velmora

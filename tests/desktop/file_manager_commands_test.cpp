/*
 * Tests how file paths become file URIs and how the open_data_dir and reveal_capture commands
 * behave. The commands run through a CommandHarness with only the file manager commands
 * registered. The harness's fake process records each URI it opens and each path it reveals, and
 * it can be told to fail. open_data_dir hands the data folder over as a URI. reveal_capture looks
 * up a capture row and hands over data_dir plus the row's rel_path as a plain path.
 */
#include "desktop/commands/file_manager_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_harness.h"
#include "library/paths.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::missing_key;

TEST(FileUri, EncodesEverythingButUnreservedCharactersAndSlashes) {
  struct Case {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/home/u/Pictures/velmora", "file:///home/u/Pictures/velmora"},
      {"/a b/c#d?e%f", "file:///a%20b/c%23d%3Fe%25f"},
      {"/-rf/--help", "file:///-rf/--help"},
      {"/写真/é", "file:///%E5%86%99%E7%9C%9F/%C3%A9"},
      {"/x;y&z'\"\\", "file:///x%3By%26z%27%22%5C"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_uri(c.path), c.uri) << c.path;
}

class FileManagerCommands : public ::testing::Test {
 protected:
  // `process` is a reference into the harness's fake, so fail_open, fail_reveal and heal called on
  // it change what the registered commands meet.
  CommandHarness h{register_file_manager_commands};
  testing::FakeProcess& process = h.app.fake.process;
};

// The command answers null and opens exactly one URI while revealing nothing. An open failure
// comes back as the command's error text, word for word.
TEST_F(FileManagerCommands, OpenDataDirHandsTheFolderOverAsOneUri) {
  EXPECT_EQ(h.ok("open_data_dir"), Json(nullptr));
  EXPECT_EQ(process.opened(), std::vector<std::string>{file_uri(h.app.state.data_dir)});
  EXPECT_TRUE(process.revealed().empty());

  process.fail_open("no file manager (os error 2)");
  EXPECT_EQ(h.error("open_data_dir"), "no file manager (os error 2)");
}

// Trashed captures are revealed as well. Reveal receives data_dir + "/" + rel_path, not a URI, and
// rel_path begins with a year/month folder taken from the timestamp.
TEST_F(FileManagerCommands, RevealShowsTheImageFileWithItsSlashes) {
  const CaptureRow live = h.app.lib.add(1, 1715000000);
  const CaptureRow trashed = h.app.lib.add(2, 1715000000);
  h.app.lib.trash(trashed.id, 1715000100);

  for (const CaptureRow& row : {live, trashed}) {
    EXPECT_EQ(h.ok("reveal_capture", R"({"id":)" + std::to_string(row.id) + "}"), Json(nullptr));
  }
  const std::string dir = h.app.state.data_dir;
  EXPECT_EQ(process.revealed(), (std::vector<std::string>{dir + "/" + live.rel_path, dir + "/" + trashed.rel_path}));
  EXPECT_EQ(live.rel_path.rfind("data/2024/05/", 0), 0u) << live.rel_path;
  EXPECT_TRUE(process.opened().empty());
}

// heal clears the injected failure, so the same payload succeeds right afterwards.
TEST_F(FileManagerCommands, RevealAnswersTheFailureWhenNoFileManagerShowsTheFile) {
  const CaptureRow row = h.app.lib.add(3, 1715000000);
  const std::string payload = R"({"id":)" + std::to_string(row.id) + "}";
  process.fail_reveal("no file manager could open /lib/data (xdg-open exit status 3)");
  EXPECT_EQ(h.error("reveal_capture", payload), "no file manager could open /lib/data (xdg-open exit status 3)");
  process.heal();
  EXPECT_EQ(h.ok("reveal_capture", payload), Json(nullptr));
}

// An unknown id, a missing key and a string id are each refused before anything reaches the
// process.
TEST_F(FileManagerCommands, RevealRefusesUnknownCapturesAndBadArguments) {
  struct Case {
    const char* payload;
    std::string error;
  } cases[] = {
      {R"({"id":404})", "capture not found: 404"},
      {R"({})", missing_key("reveal_capture", "id")},
      {R"({"id":"1"})", "invalid args `id` for command `reveal_capture`: invalid type: string \"1\", expected i64"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.error("reveal_capture", c.payload), c.error) << c.payload;
  EXPECT_TRUE(process.revealed().empty());
}

// rel_path is rewritten straight in the database to hold "..", and the command refuses it instead
// of revealing the path.
TEST_F(FileManagerCommands, RevealRefusesAStoredPathThatLeavesTheLibrary) {
  // A row from a restored backup or another program.
  const CaptureRow row = h.app.lib.add(4, 1715000000);
  ASSERT_TRUE(
      h.app.lib.db().exec("UPDATE captures SET rel_path = 'data/../../home' WHERE id = " + std::to_string(row.id)));
  EXPECT_EQ(h.error("reveal_capture", R"({"id":)" + std::to_string(row.id) + "}"),
            "unsafe relative path: data/../../home");
  EXPECT_TRUE(process.revealed().empty());
}

}  // namespace
}  // namespace velmora

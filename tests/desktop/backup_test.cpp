/*
 * Tests backup and restore of the library: the path helpers, the backup_library and
 * restore_library commands, and apply_pending_restore. The commands run through a CommandHarness
 * whose dialogs and process are fakes, while apply_pending_restore runs on closed libraries built
 * in temporary folders. Restore takes two steps: the command checks the chosen folder, writes its
 * resolved path to .pending_restore and asks for a restart; at the next start
 * apply_pending_restore checks the folder again, swaps it in and reports on stderr. Fixtures come
 * from make_closed_library and make_backup_folder and are then damaged with altered or filesystem
 * calls. The same executable also serves as a helper process that holds a database open.
 */
#include "desktop/backup.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command_harness.h"
#include "desktop/commands/backup_commands.h"
#include "desktop/commands/file_manager_commands.h"
#include "library/captures.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/text.h"
#include "support/file_modes.h"
#include "support/stored_image.h"

// The process environment, handed on to the spawned helper so that it runs under the same settings
// as the tests.
extern char** environ;

namespace {

// When this variable names a database path, the process runs as the helper instead of as the test
// program.
constexpr const char* kHoldDbVariable = "VELMORA_TEST_HOLD_DB";

// When this test program is started with VELMORA_TEST_HOLD_DB set, it is the
// helper of HeldOpenByAnotherProcess: it opens that database the way
// velmora-mcp does, says "ready" and keeps it open until its input ends.
// This runs before main, so the helper never starts the tests.
const bool kIsHoldDbHelper = [] {
  // Without the variable the lambda yields false and the tests run as usual.
  const char* path = std::getenv(kHoldDbVariable);
  if (!path) return false;
  auto db = velmora::open_database(path);
  // If the open fails, the helper exits with status 2 and prints no "ready", which the parent's
  // check of the line reports. _exit skips static destructors and never returns to gtest.
  if (!db) ::_exit(2);
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  char c;
  // The loop blocks until the parent closes its end of the pipe (end of input), and the database
  // stays open the whole time.
  while (::read(STDIN_FILENO, &c, 1) > 0) {
  }
  ::_exit(0);
}();

}  // namespace

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::CommandHarness;
using testing::DialogKind;
using testing::file_exists;
using ::testing::HasSubstr;
using testing::pattern_image;
using testing::read_text_file;
using testing::store_pattern;
using testing::TempDir;
using testing::write_text_file;

// Every regular file below `root`, relative path to content.
std::map<std::string, std::string> tree_files(const std::string& root) {
  // directory_entry::is_regular_file follows links, so is_symlink is tested first and a link to a
  // file is left out. The iterator does not descend through linked folders.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_symlink() && entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] = read_text_file(entry.path());
  }
  return files;
}

// Returns the integer in the first column of the first row of sql. The callers use it for COUNT(*)
// queries.
int64_t scalar(Database& db, const std::string& sql) {
  auto stmt = db.prepare(sql);
  EXPECT_TRUE(stmt) << stmt.error().message;
  auto row = stmt->step();
  EXPECT_TRUE(row && *row) << sql;
  return stmt->column_int(0);
}

// Names of the tags on capture id, in name order, so they can be compared with a sorted vector.
std::vector<std::string> tag_names(Database& db, int64_t id) {
  auto stmt = db.prepare(
      "SELECT t.name FROM tags t JOIN capture_tags ct ON ct.tag_id = t.id WHERE ct.capture_id = ?1 ORDER BY t.name");
  EXPECT_TRUE(stmt);
  EXPECT_TRUE(stmt->bind(1, id));
  std::vector<std::string> names;
  while (stmt->step().value_or(false)) names.push_back(stmt->column_text(0));
  // value_or(false) ends the loop at the last row and also on a step error.
  return names;
}

// A library that no connection of this process holds: made, filled, closed.
void make_closed_library(const std::string& dir, int captures) {
  // The database connection closes when db leaves scope at the end of the function, so no
  // connection of this process holds the library afterwards.
  fs::create_directories(dir + "/data");
  auto db = open_database(dir + "/db.sqlite");
  ASSERT_TRUE(db) << db.error().message;
  for (int n = 0; n < captures; ++n) {
    NewCapture c;
    // Seeds run 500, 501 and so on, so the first capture of any such library has sha_for(500). The
    // expected messages below build their example paths from these seeds.
    c.sha256 = testing::LibraryFixture::sha_for(500 + n);
    c.rel_path = capture_rel_path(c.sha256, 1000);
    c.width = c.height = 1;
    c.created_at = 1000;
    ASSERT_TRUE(insert_capture(**db, dir, c));
    // The image files hold only text. The tests compare files byte for byte and never decode them
    // as images.
    write_text_file(dir + "/" + c.rel_path, "old image " + std::to_string(n));
  }
}

// A minimal valid backup folder (a real database, a data folder holding its
// images, and the manifest that says it is complete).
void make_backup_folder(const std::string& dir, int captures) {
  make_closed_library(dir, captures);
  // complete_backup gets the folder as both of its arguments, so the folder's own library serves
  // as the backup's source.
  auto completed = complete_backup(dir, dir);
  ASSERT_TRUE(completed) << completed.error().message;
}

// The backup's images, as its database names them.
std::vector<std::string> backup_images(const std::string& dir) {
  // Opened read-only so that listing leaves the backup as it is. Ordering by id makes index 0 the
  // first capture inserted.
  auto db = Database::open(dir + "/db.sqlite", SQLITE_OPEN_READONLY);
  EXPECT_TRUE(db);
  auto stmt = (*db)->prepare("SELECT rel_path FROM captures ORDER BY id");
  EXPECT_TRUE(stmt);
  return stmt->collect_texts().value();
}

// Runs `sql` on a backup's database the way another program would, with
// none of the library's guards.
void altered(const std::string& backup, const std::string& sql) {
  // Database::open is used directly rather than open_database, so that nothing of the library's
  // own setup runs on the backup.
  auto db = Database::open(backup + "/db.sqlite", SQLITE_OPEN_READWRITE);
  ASSERT_TRUE(db) << db.error().message;
  auto done = (*db)->exec(sql);
  ASSERT_TRUE(done) << sql << ": " << done.error().message;
}

// apply_pending_restore writes its outcome to stderr, so the captured text is what the tests
// check. The options passed here hold a zero duration.
std::string apply_and_capture_stderr(const std::string& data_dir) {
  ::testing::internal::CaptureStderr();
  apply_pending_restore(data_dir, RestoreOptions{std::chrono::milliseconds(0)});
  return ::testing::internal::GetCapturedStderr();
}

// ------------------------------------------------------------ helpers

TEST(IsSameOrInside, ComparesWholePathComponents) {
  // Containment is decided by whole path components. "/a/b2" and "/a/bc/d" are not inside "/a/b",
  // a trailing slash on the root changes nothing, and "/" contains every path.
  struct Case {
    const char* path;
    const char* root;
    bool inside;
  } cases[] = {
      {"/a/b", "/a/b", true},     {"/a/b/c", "/a/b", true}, {"/a/b2", "/a/b", false},  {"/a", "/a/b", false},
      {"/a/bc/d", "/a/b", false}, {"/a/b", "/", true},      {"/a/b/c", "/a/b/", true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_same_or_inside(c.path, c.root), c.inside) << c.path << " in " << c.root;
}

// The source holds three regular files, links to a folder and to a file, and a FIFO. Only the
// three files may reach the destination.
TEST(CopyDirRecursive, CopiesFoldersAndRegularFilesButNoLinksOrSpecialFiles) {
  TempDir tmp;
  const std::string src = tmp.file("src");
  write_text_file(src + "/a.txt", "A");
  write_text_file(src + "/sub/b.txt", "B");
  write_text_file(src + "/sub/deeper/c.txt", "C");
  fs::create_directory_symlink(src + "/sub", src + "/link-to-dir");
  fs::create_symlink(src + "/a.txt", src + "/link-to-file");
  ASSERT_EQ(::mkfifo((src + "/fifo").c_str(), 0600), 0);
  // This file is longer than the "A" that replaces it. The tree comparison below therefore shows
  // that the old content is replaced in full rather than written over from the start.
  write_text_file(tmp.file("dst/a.txt"), "stale content that is longer");

  auto copied = copy_dir_recursive(src, tmp.file("dst"));
  ASSERT_TRUE(copied) << copied.error().message;
  // The count covers only the regular files copied, not the folders.
  EXPECT_EQ(*copied, 3u);
  const std::map<std::string, std::string> expected = {{"a.txt", "A"}, {"sub/b.txt", "B"}, {"sub/deeper/c.txt", "C"}};
  EXPECT_EQ(tree_files(tmp.file("dst")), expected);
  EXPECT_FALSE(file_exists(tmp.file("dst/link-to-dir")));
  EXPECT_FALSE(file_exists(tmp.file("dst/link-to-file")));
  EXPECT_FALSE(file_exists(tmp.file("dst/fifo")));

  // The folder named is not followed through a link either.
  auto linked = copy_dir_recursive(src + "/link-to-dir", tmp.file("dst-of-link"));
  // The failure reports ELOOP's message, and nothing is created at the destination.
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error().message, os_error(ELOOP).message);
  EXPECT_FALSE(file_exists(tmp.file("dst-of-link")));
}

// The destination may not be the source or any path below it, even one that does not exist yet
// ("/new"). The sibling "lib2", which shares the name's prefix, is accepted, which shows that the
// check compares components. A relative name is refused because it has no parent.
TEST(CopyDirRecursive, RefusesDestinationsInsideTheSource) {
  TempDir tmp;
  const std::string src = tmp.file("lib");
  write_text_file(src + "/sub/x", "x");
  struct Case {
    std::string destination;
    std::optional<std::string> error;
  } cases[] = {
      {src, "copy destination is inside source"},
      {src + "/sub", "copy destination is inside source"},
      {src + "/new", "copy destination is inside source"},
      {src + "2", std::nullopt},  // a sibling sharing the name's prefix
      {"relative-name", "destination has no parent"},
  };
  for (const auto& c : cases) {
    auto copied = copy_dir_recursive(src, c.destination);
    if (c.error) {
      ASSERT_FALSE(copied) << c.destination;
      EXPECT_EQ(copied.error().message, *c.error) << c.destination;
    } else {
      EXPECT_TRUE(copied) << c.destination << ": " << copied.error().message;
    }
  }
  // Removes the copy that the accepted sibling case made.
  fs::remove_all(src + "2");
  auto missing = copy_dir_recursive(tmp.file("nowhere"), tmp.file("out"));
  ASSERT_FALSE(missing);
  // A missing source reports the OS error text with its number, in the form "... (os error 2)".
  EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");
}

// ------------------------------------------------------------ backup_library

class BackupCommands : public ::testing::Test {
 protected:
  // The members are built in the order they are declared, so h exists before dialogs and data_dir
  // bind to parts of it.
  CommandHarness h{register_backup_commands};
  testing::FakeDialogs& dialogs = h.app.fake.dialogs;
  const std::string& data_dir = h.app.state.data_dir;
  // A temporary folder outside the library, for backups and for folders that look like backups.
  TempDir outside;
};

// Each case queues one answer for the folder dialog and then runs the command. Refusals include
// the data directory, a folder below it, and "data/..", which resolves back to the data directory,
// so the check works on the resolved path.
TEST_F(BackupCommands, BackupRefusesTheLibraryItselfAndCancelledOrFailedDialogs) {
  fs::create_directories(data_dir + "/data/2024");
  struct Case {
    const char* name;
    std::function<void()> answer;
    std::string error;
  } cases[] = {
      {"cancelled", [&] { dialogs.answer_cancel(DialogKind::kFolder); }, "キャンセルしました"},
      {"not a path", [&] { dialogs.answer_error(DialogKind::kFolder, "not a local folder"); }, "not a local folder"},
      {"the data directory", [&] { dialogs.answer_path(DialogKind::kFolder, data_dir); }, kBackupInsideLibraryMessage},
      {"below it", [&] { dialogs.answer_path(DialogKind::kFolder, data_dir + "/data/2024"); },
       kBackupInsideLibraryMessage},
      {"through a dot path", [&] { dialogs.answer_path(DialogKind::kFolder, data_dir + "/data/.."); },
       kBackupInsideLibraryMessage},
      {"missing folder", [&] { dialogs.answer_path(DialogKind::kFolder, outside.file("gone")); },
       "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    c.answer();
    EXPECT_EQ(h.error("backup_library"), c.error) << c.name;
  }
  // No refusal may leave a velmora-backup- folder anywhere in the library.
  for (const auto& entry : fs::recursive_directory_iterator(data_dir))
    EXPECT_EQ(entry.path().filename().string().find("velmora-backup-"), std::string::npos) << entry.path();
  // Nothing was opened in a file manager either.
  EXPECT_TRUE(h.app.fake.process.opened().empty());
}

TEST_F(BackupCommands, BackupHoldsASnapshotAndTheDataFolderWithoutLinks) {
  const CaptureRow a = store_pattern(h.app.state.library(), pattern_image(8, 6, 1), "first");
  const CaptureRow b = store_pattern(h.app.state.library(), pattern_image(5, 9, 2), "second");
  // A link in the library's data folder. tree_files skips links on both sides, so the check below
  // that the link is absent is what shows it was not copied.
  fs::create_symlink("/etc/hostname", data_dir + "/data/outside-link");
  // A sibling whose name only starts like the data directory's is outside.
  const std::string sibling = data_dir + "2";
  // "<data_dir>2" shares the data directory's name as a prefix, but it must count as outside.
  fs::create_directories(sibling);
  dialogs.answer_path(DialogKind::kFolder, sibling);

  const Json answer = h.ok("backup_library");
  ASSERT_TRUE(answer.is_string());
  const std::string folder = answer.get<std::string>();
  // On success the answer is the new folder's path, velmora-backup- followed by digits, made
  // inside the chosen folder.
  EXPECT_THAT(folder, ::testing::MatchesRegex(sibling + "/velmora-backup-[0-9]+"));
  EXPECT_TRUE(is_valid_backup(folder));

  auto copy = open_database(folder + "/db.sqlite");
  ASSERT_TRUE(copy) << copy.error().message;
  EXPECT_EQ(scalar(**copy, "SELECT COUNT(*) FROM captures"), 2);
  for (const CaptureRow& row : {a, b}) {
    auto found = find_by_id(**copy, folder, row.id);
    ASSERT_TRUE(found && *found);
    EXPECT_EQ((*found)->sha256, row.sha256);
  }
  // Closes the backup's connection before the folder trees are read and compared.
  copy->reset();
  auto original = tree_files(data_dir + "/data");
  EXPECT_EQ(tree_files(folder + "/data"), original);
  EXPECT_FALSE(file_exists(folder + "/data/outside-link"));
  // The new folder is shown once, through its file URI.
  EXPECT_EQ(h.app.fake.process.opened(), std::vector<std::string>{file_uri(folder)});
  fs::remove_all(sibling);
}

// When showing the folder fails, the answer turns from a plain string into an object holding the
// folder and open_error. The backup itself is still made and valid.
TEST_F(BackupCommands, AFolderThatCannotBeShownIsStillABackupAndSaysWhy) {
  store_pattern(h.app.state.library(), pattern_image(4, 4, 5));
  dialogs.answer_path(DialogKind::kFolder, outside.path());
  h.app.fake.process.fail_open("no file manager is installed to open the folder");
  const Json answer = h.ok("backup_library");
  ASSERT_TRUE(answer.is_object()) << answer.dump();
  EXPECT_EQ(answer.at("open_error"), "no file manager is installed to open the folder");
  const std::string folder = answer.at("folder").get<std::string>();
  EXPECT_THAT(folder, ::testing::MatchesRegex(outside.path() + "/velmora-backup-[0-9]+"));
  EXPECT_TRUE(is_valid_backup(folder));
  EXPECT_EQ(h.app.fake.process.opened(), std::vector<std::string>{file_uri(folder)});
}

TEST_F(BackupCommands, ASecondBackupIntoTheSameFolderNameFailsInsteadOfOverwriting) {
  store_pattern(h.app.state.library(), pattern_image(4, 4, 3));
  // Whichever second the command runs in, its folder holds a backup already.
  // One backup is made and copied under each name, so that the names are laid
  // in well under the seconds they cover however slow the machine is.
  const std::string made = outside.file("made");
  make_backup_folder(made, 1);
  const std::string earlier = read_text_file(made + "/db.sqlite");
  // Six names, now through now+5, are filled in advance so that every second the command might run
  // in is already taken.
  const int64_t now = now_secs();
  for (int64_t t = now; t <= now + 5; ++t)
    fs::copy(made, outside.file("velmora-backup-" + std::to_string(t)), fs::copy_options::recursive);
  dialogs.answer_path(DialogKind::kFolder, outside.path());
  EXPECT_THAT(h.error("backup_library"), HasSubstr("already exists"));
  // Each backup made in advance still has the same db.sqlite bytes, so nothing was overwritten.
  for (int64_t t = now; t <= now + 5; ++t)
    EXPECT_EQ(read_text_file(outside.file("velmora-backup-" + std::to_string(t) + "/db.sqlite")), earlier);
  EXPECT_TRUE(h.app.fake.process.opened().empty());
}

// ------------------------------------------------------------ restore_library

TEST_F(BackupCommands, RestoreRefusesWhatIsNotABackupOutsideTheLibrary) {
  write_text_file(outside.file("db-only/db.sqlite"), "x");
  fs::create_directories(outside.file("data-only/data"));
  fs::create_directories(data_dir + "/data");
  // A valid backup inside the library's data folder, to be refused for where it is.
  make_backup_folder(data_dir + "/data/nested-backup", 0);
  // Backups whose data folder or database is a link to one elsewhere.
  make_backup_folder(outside.file("linked-data"), 1);
  fs::rename(outside.file("linked-data/data"), outside.file("elsewhere"));
  // The data folder is swapped for a link to its moved contents. The contents are still valid, but
  // the link alone makes the folder no backup.
  fs::create_directory_symlink(outside.file("elsewhere"), outside.file("linked-data/data"));
  make_backup_folder(outside.file("linked-db"), 1);
  fs::rename(outside.file("linked-db/db.sqlite"), outside.file("elsewhere.sqlite"));
  fs::create_symlink(outside.file("elsewhere.sqlite"), outside.file("linked-db/db.sqlite"));
  struct Case {
    const char* name;
    std::function<void()> answer;
    std::string error;
  } cases[] = {
      {"data a link", [&] { dialogs.answer_path(DialogKind::kFolder, outside.file("linked-data")); },
       kNotABackupMessage},
      {"db.sqlite a link", [&] { dialogs.answer_path(DialogKind::kFolder, outside.file("linked-db")); },
       kNotABackupMessage},
      {"cancelled", [&] { dialogs.answer_cancel(DialogKind::kFolder); }, "キャンセルしました"},
      {"not a path", [&] { dialogs.answer_error(DialogKind::kFolder, "remote location"); }, "remote location"},
      {"no data folder", [&] { dialogs.answer_path(DialogKind::kFolder, outside.file("db-only")); },
       kNotABackupMessage},
      {"no database", [&] { dialogs.answer_path(DialogKind::kFolder, outside.file("data-only")); }, kNotABackupMessage},
      {"the library itself", [&] { dialogs.answer_path(DialogKind::kFolder, data_dir); }, kRestoreInsideLibraryMessage},
      {"a backup inside the library",
       [&] { dialogs.answer_path(DialogKind::kFolder, data_dir + "/data/nested-backup"); },
       kRestoreInsideLibraryMessage},
  };
  for (const auto& c : cases) {
    c.answer();
    EXPECT_EQ(h.error("restore_library"), c.error) << c.name;
    // Choosing first refuses the same folders, before the user is asked.
    c.answer();
    // Each command call takes one queued dialog answer, so the answer is queued again before this
    // call.
    EXPECT_EQ(h.error("restore_library", R"({"choose":true})"), c.error) << c.name << " (choose)";
  }
  // No refusal may write a marker or ask for a restart.
  EXPECT_FALSE(file_exists(data_dir + "/.pending_restore"));
  EXPECT_EQ(h.app.fake.process.restarts(), 0);
}

// With choose:true, the command resolves the link and "." and returns the canonical path, and it
// writes and restarts nothing. A later call that names the folder checks it again before it acts.
TEST_F(BackupCommands, ChoosingABackupNamesItAndChangesNothingUntilItIsRestoredByName) {
  make_backup_folder(outside.file("real/backup"), 1);
  fs::create_directory_symlink(outside.file("real"), outside.file("via-link"));
  const std::string resolved = fs::canonical(outside.file("real/backup")).string();
  dialogs.answer_path(DialogKind::kFolder, outside.file("via-link/./backup"));

  EXPECT_EQ(h.ok("restore_library", R"({"choose":true})"), Json(resolved));
  EXPECT_FALSE(file_exists(data_dir + "/.pending_restore"));
  EXPECT_EQ(h.app.fake.process.restarts(), 0);

  // The named folder is checked again: one that stopped being a backup
  // meanwhile is refused without a restart.
  write_text_file(outside.file("not-a-backup/db.sqlite"), "x");
  EXPECT_EQ(h.error("restore_library", Json{{"folder", outside.file("not-a-backup")}}.dump()), kNotABackupMessage);
  // When named in this way, the data directory is refused as kNotABackupMessage, not as a folder
  // inside the library.
  EXPECT_EQ(h.error("restore_library", Json{{"folder", data_dir}}.dump()), kNotABackupMessage);
  EXPECT_FALSE(file_exists(data_dir + "/.pending_restore"));
  EXPECT_EQ(h.app.fake.process.restarts(), 0);

  // A valid named folder returns null, writes its path as the whole marker and restarts once. The
  // only dialog was the one from the choose step.
  EXPECT_EQ(h.ok("restore_library", Json{{"folder", resolved}}.dump()), Json(nullptr));
  EXPECT_EQ(read_text_file(data_dir + "/.pending_restore"), resolved);
  EXPECT_EQ(h.app.fake.process.restarts(), 1);
  EXPECT_EQ(dialogs.requests().size(), 1u) << "restoring a named folder opens no dialog";
}

// The marker holds the canonical path, not the link path the dialog gave. The live library, which
// holds no captures, stays as it is until the next start.
TEST_F(BackupCommands, RestoreRecordsTheResolvedFolderAndRestarts) {
  make_backup_folder(outside.file("real/backup"), 1);
  fs::create_directory_symlink(outside.file("real"), outside.file("via-link"));
  dialogs.answer_path(DialogKind::kFolder, outside.file("via-link/./backup"));

  EXPECT_EQ(h.ok("restore_library"), Json(nullptr));
  EXPECT_EQ(read_text_file(data_dir + "/.pending_restore"), fs::canonical(outside.file("real/backup")).string());
  EXPECT_EQ(h.app.fake.process.restarts(), 1);
  EXPECT_EQ(h.app.state.db->with([](Database& db) { return scalar(db, "SELECT COUNT(*) FROM captures"); }), 0)
      << "the live library is not touched";

  // When the restart fails, the command reports the restart's own error text.
  h.app.fake.process.fail_restart("cannot exec");
  dialogs.answer_path(DialogKind::kFolder, outside.file("real/backup"));
  EXPECT_EQ(h.error("restore_library"), "cannot exec");
}

TEST_F(BackupCommands, ABackupAndTheLibraryRestoredFromItAreTheOwnersOnly) {
  // With umask 022, new files would be readable by group and others. The backup must still contain
  // nothing that is not private.
  testing::ScopedUmask umask(022);
  const CaptureRow a = store_pattern(h.app.state.library(), pattern_image(8, 6, 20), "private");
  // A file an earlier version left open to everyone is copied private too.
  ::chmod(join_path(data_dir, a.rel_path).c_str(), 0644);
  // The folder the user picked stays as it is.
  const std::string picked = outside.file("picked");
  // The folder the user picked is given mode 0755, and the test checks that the backup leaves that
  // mode as it is.
  fs::create_directories(picked);
  ::chmod(picked.c_str(), 0755);
  dialogs.answer_path(DialogKind::kFolder, picked);
  const std::string backup = h.ok("backup_library").get<std::string>();
  EXPECT_EQ(testing::not_private(backup), std::vector<std::string>{});
  EXPECT_EQ(testing::mode_of(picked), 0755);

  const std::string target = outside.file("target");
  make_closed_library(target, 1);
  // The target is a closed library, so writing its marker by hand and then applying it stands in
  // for the restart.
  write_text_file(target + "/.pending_restore", backup);
  EXPECT_EQ(apply_and_capture_stderr(target), "バックアップから復元しました\n");
  EXPECT_EQ(testing::not_private(target + "/data"), std::vector<std::string>{});
  // The restored database file is readable and writable by its owner only.
  EXPECT_EQ(testing::mode_of(target + "/db.sqlite"), 0600);
}

// Every case must be refused by the command itself, before any restart. At the end the library
// must show no marker, no incoming database, no restart and an unchanged data tree.
TEST_F(BackupCommands, RestoreRefusesAnIncompleteOrForeignBackupBeforeTheRestart) {
  const LibraryHandle library = h.app.state.library();
  store_pattern(library, pattern_image(4, 4, 20), "kept");
  const auto library_before = tree_files(data_dir + "/data");
  auto made = [&](const std::string& name, int captures) {
    const std::string folder = outside.file(name);
    make_backup_folder(folder, captures);
    return folder;
  };
  auto manifest_of = [&](const std::string& folder, const std::string& text) {
    write_text_file(folder + "/velmora-backup.json", text);
    return folder;
  };
  // 200000 opening brackets nest the manifest deeper than the JSON parser accepts. The expected
  // message appends json_too_deep_message.
  const std::string deep(200000, '[');
  struct Case {
    const char* name;
    std::function<std::string()> make;
    std::string error;
  } cases[] = {
      {"a half-written backup: the database passes its check, some images are there, no manifest",
       [&] {
         const std::string folder = outside.file("half");
         make_closed_library(folder, 3);
         // The image files are removed while db.sqlite still lists all captures, so backup_images
         // keeps naming every image.
         fs::remove(folder + "/" + backup_images(folder)[0]);
         return folder;
       },
       kBackupNotCompleteMessage},
      {"a manifest but two images gone",
       [&] {
         const std::string folder = made("two-gone", 3);
         // Removes images 0 and 2 of three. The message counts 2 and names the first missing image
         // as its example, capture 0's path built from sha_for(500) at time 1000.
         for (int i : {0, 2}) fs::remove(folder + "/" + backup_images(folder)[i]);
         return folder;
       },
       std::string(kBackupImagesMissingMessage) +
           "（2 件、例: " + capture_rel_path(testing::LibraryFixture::sha_for(500), 1000) + "）"},
      {"random bytes as db.sqlite",
       [&] {
         const std::string folder = made("random", 0);
         std::string bytes;
         // 8192 bytes from a fixed formula of i, so that the file is no SQLite database and the
         // case is the same on every run.
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) & 0xff));
         write_text_file(folder + "/db.sqlite", bytes);
         return folder;
       },
       kBackupDbInvalidMessage},
      {"a manifest nested 200,000 deep", [&] { return manifest_of(made("deep", 1), "{\"x\":" + deep + "}"); },
       std::string(kBackupManifestInvalidMessage) + ": " + json_too_deep_message()},
      {"a manifest of another program",
       [&] { return manifest_of(made("other", 1), R"({"format":"zip","version":1,"images":1,"absent":[]})"); },
       kBackupManifestInvalidMessage},
      {"a manifest counting other images",
       [&] {
         // The manifest claims 5 images while db.sqlite holds 2.
         return manifest_of(made("count", 2), R"({"format":"velmora-backup","version":1,"images":5,"absent":[]})");
       },
       std::string(kBackupManifestInvalidMessage) + "（画像の数が db.sqlite と異なります）"},
      {"a table of another definition",
       [&] {
         const std::string folder = made("foreign", 0);
         auto db = Database::open(folder + "/db.sqlite", SQLITE_OPEN_READWRITE);
         EXPECT_TRUE(db);
         // Replaces tags with a table of another definition. The error names the table whose
         // definition differs.
         EXPECT_TRUE((*db)->exec("DROP TABLE tags; CREATE TABLE tags (id INTEGER PRIMARY KEY, name TEXT)"));
         return folder;
       },
       std::string(kBackupDbForeignMessage) + "（テーブル tags の定義が異なります）"},
      {"the index's sizes table recreated with a check of its own",
       [&] {
         const std::string folder = made("docsize", 1);
         // Recreates a shadow table of the full-text index with an added CHECK, which the
         // definition comparison catches.
         altered(folder,
                 "DROP TABLE captures_fts_docsize; "
                 "CREATE TABLE captures_fts_docsize(id INTEGER PRIMARY KEY, sz BLOB, CHECK(length(sz)<0))");
         return folder;
       },
       std::string(kBackupDbForeignMessage) + "（テーブル captures_fts_docsize の定義が異なります）"},
      {"the index's format version changed",
       [&] {
         const std::string folder = made("fts-version", 1);
         // Here the reason ends with SQLite's own fts5 error text.
         altered(folder, "UPDATE captures_fts_config SET v = 99 WHERE k = 'version'");
         return folder;
       },
       "全文検索インデックスが壊れています: invalid fts5 file format (found 99, expected 4) - run 'rebuild'"},
      {"a path stored as a blob",
       [&] {
         const std::string folder = made("blob-path", 2);
         // Row 2 keeps its path as a blob. The check looks at each row's stored type per column
         // and names the row, the column and the type it found.
         altered(folder, "UPDATE captures SET rel_path = CAST(rel_path AS BLOB) WHERE id = 2");
         return folder;
       },
       std::string(kBackupDbForeignMessage) + "（テーブル captures の行 2 の列 rel_path の型が違います (blob)）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is built first and then queued as the dialog's answer.
    dialogs.answer_path(DialogKind::kFolder, c.make());
    EXPECT_EQ(h.error("restore_library"), c.error);
  }
  EXPECT_FALSE(file_exists(data_dir + "/.pending_restore"));
  // kRestoreIncomingDb is the name of the incoming database file used during a swap. It must not
  // be left behind by a refusal.
  EXPECT_FALSE(file_exists(data_dir + "/" + kRestoreIncomingDb));
  EXPECT_EQ(h.app.fake.process.restarts(), 0);
  EXPECT_EQ(tree_files(data_dir + "/data"), library_before);
}

// A library that has lost an image gives a complete backup: the manifest counts all 3 images and
// lists the lost one under absent. An image that the copy cannot take makes the backup fail
// instead.
TEST_F(BackupCommands, ABackupIsCompleteWhenEveryImageItsDatabaseNamesIsInIt) {
  const LibraryHandle library = h.app.state.library();
  const CaptureRow kept = store_pattern(library, pattern_image(4, 4, 30), "kept");
  const CaptureRow lost = store_pattern(library, pattern_image(5, 4, 31), "lost");
  const CaptureRow linked = store_pattern(library, pattern_image(6, 4, 32), "linked");
  // The library itself lost one image: the backup is as complete as it can be.
  fs::remove(data_dir + "/" + lost.rel_path);
  dialogs.answer_path(DialogKind::kFolder, outside.path());
  const std::string folder = h.ok("backup_library").get<std::string>();
  const Json manifest = Json::parse(read_text_file(folder + "/velmora-backup.json"));
  EXPECT_EQ(manifest["format"], "velmora-backup");
  EXPECT_EQ(manifest["images"], 3);
  EXPECT_EQ(manifest["absent"], Json::array({lost.rel_path}));
  EXPECT_TRUE(verify_backup(folder)) << "the backup restores";
  EXPECT_TRUE(file_exists(folder + "/" + kept.rel_path));

  // An image the library has but the copy cannot take (a link is never
  // copied) leaves the folder without a manifest.
  const std::string image = data_dir + "/" + linked.rel_path;
  // Turns the library's image into a link, which the copy never follows.
  fs::rename(image, outside.file("picture.webp"));
  fs::create_symlink(outside.file("picture.webp"), image);
  const std::string second = outside.file("second");
  fs::create_directories(second);
  dialogs.answer_path(DialogKind::kFolder, second);
  EXPECT_EQ(h.error("backup_library"),
            std::string(kBackupCopyIncompleteMessage) + "（1 件、例: " + linked.rel_path + "）");
  // Each folder the failed backup left has no manifest, so restoring it is refused as not
  // complete.
  for (const auto& entry : fs::directory_iterator(second)) {
    EXPECT_FALSE(file_exists(entry.path().string() + "/velmora-backup.json"));
    dialogs.answer_path(DialogKind::kFolder, entry.path().string());
    EXPECT_EQ(h.error("restore_library"), kBackupNotCompleteMessage);
  }
}

// ------------------------------------------------------------ apply_pending_restore

TEST_F(BackupCommands, BackupThenRestoreGivesBackTheWholeLibrary) {
  LibraryHandle library = h.app.state.library();
  const CaptureRow a = store_pattern(library, pattern_image(8, 6, 10), "invoice");
  const CaptureRow b = store_pattern(library, pattern_image(6, 8, 11), "chat");
  const CaptureRow c = store_pattern(library, pattern_image(3, 3, 12), "old");
  h.app.lib.tag(a.id, "work");
  h.app.lib.tag(a.id, "2024");
  h.app.lib.tag(b.id, "home");
  h.app.lib.set_favorite(b.id);
  h.app.lib.set_ocr_lines(a.id, {"total 42 EUR", "due friday"});
  h.app.lib.trash(c.id, 5000);
  dialogs.answer_path(DialogKind::kFolder, outside.path());
  const std::string backup = h.ok("backup_library").get<std::string>();

  // Another library, closed, takes the backup at its next start; a stale
  // log beside its database must not be replayed into the restored one.
  const std::string target = outside.file("target");
  make_closed_library(target, 2);
  // Stale log and index files beside the target's database. The restored database must not take
  // them up.
  write_text_file(target + "/db.sqlite-wal", "stale log");
  write_text_file(target + "/db.sqlite-shm", "stale index");
  // Spaces before the path and a newline after it: the marker's path is trimmed before use.
  write_text_file(target + "/.pending_restore", "  " + backup + "\n");

  EXPECT_EQ(apply_and_capture_stderr(target), "バックアップから復元しました\n");
  // The marker, the stale files and each intermediate name of the swap are gone afterwards.
  for (const char* gone :
       {".pending_restore", "data.restore-old", "data.restore-incoming", "db.restore-incoming.sqlite", "db.sqlite-wal",
        "db.sqlite-shm", "db.restore-old.sqlite", "db.restore-old.sqlite-wal", "db.restore-old.sqlite-shm"})
    EXPECT_FALSE(file_exists(target + "/" + gone)) << gone;
  // The restored data tree equals the library's own.
  EXPECT_EQ(tree_files(target + "/data"), tree_files(data_dir + "/data"));

  auto restored = open_database(target + "/db.sqlite");
  ASSERT_TRUE(restored) << restored.error().message;
  Database& db = **restored;
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM captures"), 3);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM captures WHERE deleted_at IS NOT NULL"), 1);
  EXPECT_EQ(tag_names(db, a.id), (std::vector<std::string>{"2024", "work"}));
  EXPECT_EQ(tag_names(db, b.id), std::vector<std::string>{"home"});
  auto fav = find_by_id(db, target, b.id);
  ASSERT_TRUE(fav && *fav);
  EXPECT_TRUE((*fav)->favorite);
  EXPECT_EQ((*fav)->window_title, "chat");
  // Text lines come back joined with newlines.
  EXPECT_EQ(capture_ocr_text(db, a.id).value(), "total 42 EUR\ndue friday");
  // The full-text index answers in the restored database: searching for "friday" finds capture a.
  auto stmt = db.prepare("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1");
  ASSERT_TRUE(stmt);
  ASSERT_TRUE(stmt->bind(1, "\"friday\""));
  ASSERT_TRUE(stmt->step().value_or(false));
  EXPECT_EQ(stmt->column_int(0), a.id);
}

// The backup's commits exist only in its write-ahead log. A restore that copied the file's bytes
// alone would lose them, and the test checks that the restore keeps them.
TEST(ApplyPendingRestore, KeepsCommitsThatTheBackupHoldsOnlyInItsLog) {
  TempDir tmp;
  const std::string live = tmp.file("live");
  const std::string backup = tmp.file("backup");
  fs::create_directories(live);
  fs::create_directories(backup + "/data");
  {
    auto db = open_database(live + "/db.sqlite");
    ASSERT_TRUE(db);
    // Turning off automatic checkpoints keeps the insert in db.sqlite-wal instead of db.sqlite.
    ASSERT_TRUE((*db)->exec("PRAGMA wal_autocheckpoint = 0"));
    NewCapture c;
    c.sha256 = testing::LibraryFixture::sha_for(77);
    c.rel_path = capture_rel_path(c.sha256, 1000);
    c.width = c.height = 1;
    c.created_at = 1000;
    ASSERT_TRUE(insert_capture(**db, live, c));
    // A copy taken while the connection is open: the commits sit in the log.
    fs::copy_file(live + "/db.sqlite", backup + "/db.sqlite");
    fs::copy_file(live + "/db.sqlite-wal", backup + "/db.sqlite-wal");
  }
  // Runs after the live connection has closed, on the copies taken while it was open.
  ASSERT_TRUE(complete_backup(backup, live));
  {
    // What a copy of the database file's bytes alone would have restored.
    fs::create_directories(tmp.file("bytes-only"));
    fs::copy_file(backup + "/db.sqlite", tmp.file("bytes-only/db.sqlite"));
    auto bytes_only = open_database(tmp.file("bytes-only/db.sqlite"));
    ASSERT_TRUE(bytes_only);
    // Without its log, the backup's db.sqlite holds no captures.
    ASSERT_EQ(scalar(**bytes_only, "SELECT COUNT(*) FROM captures"), 0);
  }
  const std::string target = tmp.file("target");
  make_closed_library(target, 0);
  write_text_file(target + "/.pending_restore", backup);

  EXPECT_EQ(apply_and_capture_stderr(target), "バックアップから復元しました\n");
  auto restored = open_database(target + "/db.sqlite");
  ASSERT_TRUE(restored) << restored.error().message;
  // The restored library holds the capture that was only in the log.
  EXPECT_EQ(scalar(**restored, "SELECT COUNT(*) FROM captures"), 1);
}

// An invalid backup named by the marker is skipped with its reason on stderr, and the marker is
// removed. The data tree is unchanged and no kRestoreOldData folder is left.
TEST(ApplyPendingRestore, SkipsAndRemovesAMarkerOfAnInvalidBackup) {
  TempDir tmp;
  const std::string target = tmp.file("lib");
  struct Case {
    const char* name;
    std::function<std::string()> make;  // returns the backup path named by the marker
    std::string reason;
  } cases[] = {
      {"deleted folder", [&] { return tmp.file("deleted"); }, "db.sqlite と data/ がありません"},
      {"no data folder",
       [&] {
         make_backup_folder(tmp.file("no-data"), 1);
         fs::remove_all(tmp.file("no-data/data"));
         return tmp.file("no-data");
       },
       "db.sqlite と data/ がありません"},
      {"database fails its check",
       [&] {
         // 8192 'x' bytes are no database. The manifest is copied from a real empty backup, so
         // that the database check is what fails.
         write_text_file(tmp.file("garbage/db.sqlite"), std::string(8192, 'x'));
         fs::create_directories(tmp.file("garbage/data"));
         make_backup_folder(tmp.file("garbage-made"), 0);
         fs::copy_file(tmp.file("garbage-made/velmora-backup.json"), tmp.file("garbage/velmora-backup.json"));
         return tmp.file("garbage");
       },
       kBackupDbInvalidMessage},
      {"a backup that stopped half-way",
       [&] {
         // No manifest and a missing image, refused as not complete.
         make_closed_library(tmp.file("half"), 3);
         fs::remove(tmp.file("half/" + backup_images(tmp.file("half"))[1]));
         return tmp.file("half");
       },
       kBackupNotCompleteMessage},
      {"an image removed after the backup was made",
       [&] {
         // A manifest and then a missing image 2, so the example path comes from sha_for(502).
         make_backup_folder(tmp.file("lost"), 3);
         fs::remove(tmp.file("lost/" + backup_images(tmp.file("lost"))[2]));
         return tmp.file("lost");
       },
       std::string(kBackupImagesMissingMessage) +
           "（1 件、例: " + capture_rel_path(testing::LibraryFixture::sha_for(502), 1000) + "）"},
      {"data a link to another folder",
       [&] {
         make_backup_folder(tmp.file("linked"), 1);
         fs::rename(tmp.file("linked/data"), tmp.file("linked-target"));
         fs::create_directory_symlink(tmp.file("linked-target"), tmp.file("linked/data"));
         return tmp.file("linked");
       },
       "db.sqlite と data/ がありません"},
      {"the library itself", [&] { return target; }, "ライブラリの中にあります"},
      {"a backup inside the library",
       [&] {
         // Built after the target is recreated, inside the target's own data folder.
         make_backup_folder(target + "/data/inner", 1);
         return target + "/data/inner";
       },
       "ライブラリの中にあります"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh library with one capture.
    fs::remove_all(target);
    make_closed_library(target, 1);
    const std::string backup = c.make();
    write_text_file(target + "/.pending_restore", backup);
    const auto before = tree_files(target + "/data");

    // Stderr holds two lines: the skip with the backup's path, then the reason.
    EXPECT_EQ(apply_and_capture_stderr(target),
              "復元バックアップが無効なためスキップしました (" + backup + ")\n理由: " + c.reason + "\n")
        << c.name;
    EXPECT_FALSE(file_exists(target + "/.pending_restore")) << c.name;
    EXPECT_EQ(tree_files(target + "/data"), before) << c.name;
    EXPECT_FALSE(file_exists(target + "/" + kRestoreOldData)) << c.name;
  }
}

// Backups that pass SQLite's quick check and hold every image, but whose
// full-text index or rows would leave the restored library unable to store
// or find a capture. Each is passed over with its reason before the swap,
// and the library keeps working as it was.
TEST(ApplyPendingRestore, RefusesABackupWhoseIndexOrRowsWouldBreakTheLibrary) {
  TempDir tmp;
  const std::string target = tmp.file("lib");
  const std::string foreign = std::string(kBackupDbForeignMessage);
  const std::string damaged = "全文検索インデックスが壊れています: ";
  struct Case {
    const char* name;
    const char* sql;
    std::string reason_start;
    std::string reason_part;  // SQLite's own words, where they are the reason
  } cases[] = {
      {"index format version 99", "UPDATE captures_fts_config SET v = 99 WHERE k = 'version'", damaged,
       "found 99, expected 4"},
      {"index sizes table recreated with a check",
       "DROP TABLE captures_fts_docsize; "
       "CREATE TABLE captures_fts_docsize(id INTEGER PRIMARY KEY, sz BLOB, CHECK(length(sz)<0))",
       foreign + "（テーブル captures_fts_docsize の定義が異なります）", ""},
      {"random bytes in the index's segments",
       "UPDATE captures_fts_data SET block = X'DEADBEEF0102030405060708090A0B0C0D0E0F10' WHERE id > 10", damaged,
       "malformed"},
      {"index configuration table dropped", "DROP TABLE captures_fts_config", damaged, ""},
      {"path as a blob", "UPDATE captures SET rel_path = CAST(rel_path AS BLOB) WHERE id = 2",
       foreign + "（テーブル captures の行 2 の列 rel_path の型が違います (blob)）", ""},
      {"width as text", "UPDATE captures SET width = 'wide' WHERE id = 1",
       foreign + "（テーブル captures の行 1 の列 width の型が違います (text)）", ""},
      {"title as a blob", "UPDATE captures SET window_title = X'41' WHERE id = 2",
       foreign + "（テーブル captures の行 2 の列 window_title の型が違います (blob)）", ""},
      {"trash time as text", "UPDATE captures SET deleted_at = 'soon' WHERE id = 1",
       foreign + "（テーブル captures の行 1 の列 deleted_at の型が違います (text)）", ""},
      {"tag name as a blob", "INSERT INTO tags(id, name) VALUES (7, X'00')",
       foreign + "（テーブル tags の行 7 の列 name の型が違います (blob)）", ""},
      {"text line position as text",
       "INSERT INTO ocr_lines(id, capture_id, text, confidence, x, y, w, h) VALUES (3, 1, 'a', 0.5, 'left', 0, 0, 0)",
       foreign + "（テーブル ocr_lines の行 3 の列 x の型が違います (text)）", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(target);
    make_closed_library(target, 1);
    // The folder is named by the case's index in the array, so the fourth case uses backup-3.
    const std::string backup = tmp.file(std::string("backup-") + std::to_string(&c - cases));
    make_backup_folder(backup, 2);
    // Words in the index, so that its segments hold data.
    altered(backup,
            "INSERT INTO captures_fts(rowid, ocr_text, window_title, app_name, source_url) "
            "VALUES (1000, 'total due friday', 'Invoice', 'mail', NULL)");
    // The damage comes after the index has been given content, so that updates to its segments
    // touch real rows.
    altered(backup, c.sql);
    write_text_file(target + "/.pending_restore", backup);
    const auto before = tree_files(target + "/data");

    const std::string log = apply_and_capture_stderr(target);
    // Only the start of the log is compared exactly, because SQLite's wording follows it.
    const std::string head = "復元バックアップが無効なためスキップしました (" + backup + ")\n理由: " + c.reason_start;
    EXPECT_EQ(log.substr(0, head.size()), head) << log;
    // An empty reason_part is contained in every log, so those rows check only the head.
    EXPECT_THAT(log, HasSubstr(c.reason_part));
    EXPECT_FALSE(file_exists(target + "/.pending_restore"));
    EXPECT_FALSE(file_exists(target + "/" + kRestoreIncomingDb));
    EXPECT_EQ(tree_files(target + "/data"), before);

    // The library is the one it was, and still stores and finds.
    auto db = open_database(target + "/db.sqlite");
    // After the skip, the old library still opens, stores a new capture and keeps its full-text
    // index sound.
    ASSERT_TRUE(db) << db.error().message;
    EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM captures"), 1);
    NewCapture added;
    added.sha256 = testing::LibraryFixture::sha_for(900);
    added.rel_path = capture_rel_path(added.sha256, 2000);
    added.width = added.height = 1;
    added.created_at = 2000;
    added.window_title = "Receipt";
    auto stored = insert_capture(**db, target, added);
    ASSERT_TRUE(stored) << stored.error().message;
    EXPECT_TRUE(check_full_text_index(**db));
  }
}

// A backup holds what the program copied into it; links planted in it
// afterwards are not followed into the library, whatever they point at.
TEST(ApplyPendingRestore, CopiesNoLinkOfTheBackup) {
  TempDir tmp;
  const std::string backup = tmp.file("backup");
  make_backup_folder(backup, 2);
  const auto held = tree_files(backup + "/data");
  write_text_file(tmp.file("private/secret.txt"), "not a picture");
  fs::create_directory_symlink(tmp.file("private"), backup + "/data/linked-folder");
  // A link to the private file, placed beside the backup's first image under a ".link" name.
  fs::create_symlink(tmp.file("private/secret.txt"), backup + "/" + backup_images(backup)[0] + ".link");
  const std::string target = tmp.file("target");
  make_closed_library(target, 0);
  write_text_file(target + "/.pending_restore", backup);

  EXPECT_EQ(apply_and_capture_stderr(target), "バックアップから復元しました\n");
  EXPECT_EQ(tree_files(target + "/data"), held);
  struct stat st {};
  // lstat fails for both link paths, so not even the links themselves reached the library.
  EXPECT_NE(::lstat((target + "/data/linked-folder").c_str(), &st), 0);
  EXPECT_NE(::lstat((target + "/" + backup_images(backup)[0] + ".link").c_str(), &st), 0);
}

// A missing marker, one holding only whitespace (an ideographic space included), and one starting
// with bytes that are not valid UTF-8 all produce no output.
TEST(ApplyPendingRestore, IgnoresAMissingBlankOrUnreadableMarker) {
  TempDir tmp;
  make_closed_library(tmp.path(), 1);
  EXPECT_EQ(apply_and_capture_stderr(tmp.path()), "");
  for (const std::string& content : {std::string(" \n\t\u3000"), std::string("\xff\xfe/backup")}) {
    write_text_file(tmp.file(".pending_restore"), content);
    EXPECT_EQ(apply_and_capture_stderr(tmp.path()), "");
    // Unlike a marker naming an invalid backup, such a marker is left exactly as it was.
    EXPECT_EQ(read_text_file(tmp.file(".pending_restore")), content);
  }
}

// Applies the marker while `hold` keeps the library database open; the
// swap must not happen and the marker must stay for the next start.
void expect_swap_refused_while_open(const std::string& target, const std::string& backup) {
  // The inode of db.sqlite is recorded so that a rename would show.
  const auto before = tree_files(target + "/data");
  struct stat st_before {};
  ASSERT_EQ(::stat((target + "/db.sqlite").c_str(), &st_before), 0);
  // The refusal message is followed by kDatabaseInUseMessage. The marker stays for the next start.
  EXPECT_EQ(apply_and_capture_stderr(target), std::string("復元の適用に失敗しました: ") + kDatabaseInUseMessage + "\n");
  EXPECT_EQ(read_text_file(target + "/.pending_restore"), backup);
  EXPECT_EQ(tree_files(target + "/data"), before);
  struct stat st_after {};
  ASSERT_EQ(::stat((target + "/db.sqlite").c_str(), &st_after), 0);
  // An unchanged inode shows that db.sqlite was not replaced.
  EXPECT_EQ(st_after.st_ino, st_before.st_ino) << "the open database was renamed away";
}

// While a connection of this process is open, the swap is refused. Once the scope closes it, the
// same marker applies.
TEST(ApplyPendingRestore, WaitsForNoConnectionOfThisProcess) {
  TempDir tmp;
  const std::string target = tmp.file("lib");
  make_closed_library(target, 1);
  make_backup_folder(tmp.file("backup"), 2);
  write_text_file(target + "/.pending_restore", tmp.file("backup"));
  {
    auto open = open_database(target + "/db.sqlite");
    ASSERT_TRUE(open);
    expect_swap_refused_while_open(target, tmp.file("backup"));
  }
  EXPECT_EQ(apply_and_capture_stderr(target), "バックアップから復元しました\n");
}

// A second program (velmora-mcp, or a velmora still ending) with the library
// open: this test program started again as the helper above.
class HeldOpenByAnotherProcess {
 public:
  // Starts the helper and returns once it has opened the database and said "ready".
  explicit HeldOpenByAnotherProcess(const std::string& db_path) {
    int to_child[2], from_child[2];
    // O_CLOEXEC keeps these pipes out of the helper. The dup2 actions give the helper copies as
    // stdin and stdout without that flag, so only those copies stay open in it.
    EXPECT_EQ(::pipe2(to_child, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(from_child, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    // The variable is placed first, ahead of the inherited environment.
    std::vector<std::string> env_text = {std::string(kHoldDbVariable) + "=" + db_path};
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    // /proc/self/exe runs this same test program again, which the variable turns into the helper.
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    EXPECT_EQ(::posix_spawn(&pid_, self, &actions, nullptr, argv, env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    // The write end is kept, and closing it ends the helper's read loop. The parent closes its
    // copies of the helper's ends, so the helper's input ends once input_ is closed, and a helper
    // that dies gives this process end of file.
    input_ = to_child[1];
    // Reads one byte at a time up to a newline or end of file. A helper that exits early leaves
    // the line short of "ready".
    std::string line;
    char c;
    while (::read(from_child[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(from_child[0]);
    EXPECT_EQ(line, "ready");
  }
  ~HeldOpenByAnotherProcess() { release(); }
  // Calling release again does nothing, because input_ is set to -1. waitpid reaps the helper, so
  // its connection is closed by the time release returns.
  void release() {
    if (input_ < 0) return;
    ::close(input_);
    input_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

// While the helper holds the database, database_in_use is true and the swap is refused. After
// release it is false, and the restore brings in the backup's 2 captures.
TEST(ApplyPendingRestore, WaitsForNoOtherProgramWithTheDatabaseOpen) {
  TempDir tmp;
  const std::string target = tmp.file("lib");
  make_closed_library(target, 1);
  make_backup_folder(tmp.file("backup"), 2);
  write_text_file(target + "/.pending_restore", tmp.file("backup"));
  HeldOpenByAnotherProcess other(target + "/db.sqlite");
  EXPECT_TRUE(database_in_use(target + "/db.sqlite"));
  expect_swap_refused_while_open(target, tmp.file("backup"));

  other.release();
  EXPECT_FALSE(database_in_use(target + "/db.sqlite"));
  EXPECT_EQ(apply_and_capture_stderr(target), "バックアップから復元しました\n");
  auto restored = open_database(target + "/db.sqlite");
  ASSERT_TRUE(restored);
  EXPECT_EQ(scalar(**restored, "SELECT COUNT(*) FROM captures"), 2);
}

}  // namespace
}  // namespace velmora

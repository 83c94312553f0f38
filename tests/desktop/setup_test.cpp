/*
 * Runs the desktop start-up routine `setup` against a fake shell and fake text recognition, and
 * checks what it leaves behind. Each test builds a library folder on disk, runs setup once or
 * twice through Program, and inspects the returned state, the captured stderr, windows, tray,
 * hotkeys, autostart calls and file modes. Program owns the fakes and the ManagedState and keeps
 * them for the whole process, because the threads setup starts keep references to them.
 * make_library and add_row prepare a database that setup then opens itself. Tests that check
 * recognized text wait for ocr-done events on the fake broadcaster, since OCR runs on a worker
 * thread after setup returns.
 */
#include "desktop/setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/backup.h"
#include "desktop/hotkeys.h"
#include "fakes/fake_shell.h"
#include "fakes/fake_text_recognition.h"
#include "library/captures.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/settings.h"
#include "intake/ocr_worker.h"
#include "library/trash.h"
#include "support/file_modes.h"
#include "support/library_fixture.h"
#include "support/stored_image.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::file_exists;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::TempDir;
using testing::write_text_file;

// Calls value() on the parse result, so the text must be a valid hotkey; every caller passes a
// literal that parses.
Hotkey parsed(std::string_view text) { return parse_hotkey(text).value(); }

// Keeps `made` until the process ends, reachable from a list that is never
// freed: a leak check then tells these from objects nothing holds.
template <class T>
T& kept_for_the_process(T* made) {
  // Built on the first call and never deleted; because the pointer is static, every object pushed
  // here stays reachable until exit.
  static auto* const all = new std::vector<const void*>();
  all->push_back(made);
  return *made;
}

// What a set-up hands to the threads it starts (the OCR worker keeps the
// broadcaster and the recognition service) must live until the process
// ends, as the real services do: made per test and never freed.
struct Program {
  // Members initialize in declaration order, so fake exists before app is built from
  // fake.services() below; reordering them would read an unbuilt shell.
  testing::FakeShell& fake = kept_for_the_process(new testing::FakeShell);
  testing::FakeTextRecognitionService& ocr = kept_for_the_process(new testing::FakeTextRecognitionService);
  ManagedState& managed = kept_for_the_process(new ManagedState);
  ShellServices app = fake.services();
  // Holds only the output of the most recent run, overwritten by each run_with.
  std::string stderr_text;

  Program() {
    // The shell installs the hotkey handler when it is built, before set-up.
    fake.shortcuts.set_handler([](const Hotkey&, HotkeyState) {});
    // Only "ja-JP" gets a result: one line "hello world" with one box. Tests that check stored OCR
    // text expect exactly this string.
    ocr.install("ja-JP", std::vector<RecognizedLine>{{"hello world", {{"hello world", 0, 0, 20, 8}}}});
  }

  // The env lookup answers only VELMORA_DATA_DIR and returns data_dir as given, so passing nullopt
  // makes the variable look unset. A zero in_use_wait keeps restore from pausing, and the tray
  // icon is set, which is why the step-order test sees "tray with icon".
  SetupOptions options(std::optional<std::string> data_dir) {
    SetupOptions o;
    o.env = [data_dir](const char* name) -> std::optional<std::string> {
      if (std::string_view(name) == "VELMORA_DATA_DIR") return data_dir;
      return std::nullopt;
    };
    o.recognition = &ocr;
    o.tray_icon = WindowIcon{1, 1, {0, 0, 0, 255}};
    o.restore.in_use_wait = std::chrono::milliseconds(0);
    return o;
  }

  Result<AppState*> run(std::optional<std::string> data_dir) { return run_with(options(std::move(data_dir))); }
  // Capture starts before setup and ends after it, so messages from a failing setup are kept as
  // well. The result is returned unchanged.
  Result<AppState*> run_with(const SetupOptions& o) {
    ::testing::internal::CaptureStderr();
    auto result = setup(app, managed, o);
    stderr_text = ::testing::internal::GetCapturedStderr();
    return result;
  }
};

// `where` is spliced into the SQL text as is. The default "1" counts every row, trashed ones
// included; for example, count_captures(s, "deleted_at IS NOT NULL") counts only trashed rows.
int64_t count_captures(AppState& state, const char* where = "1") {
  return state.db->with([&](Database& db) {
    auto stmt = db.prepare(std::string("SELECT COUNT(*) FROM captures WHERE ") + where);
    EXPECT_TRUE(stmt);
    EXPECT_TRUE(stmt->step().value_or(false));
    return stmt->column_int(0);
  });
}

// A library on disk that no connection holds any more.
void make_library(const std::string& dir, const std::function<void(Database&, const LibraryHandle&)>& fill) {
  fs::create_directories(dir + "/data");
  auto db = open_database(dir + "/db.sqlite");
  ASSERT_TRUE(db) << db.error().message;
  auto shared = std::make_shared<SharedDatabase>(std::move(*db));
  const LibraryHandle library{make_ocr_queue().first, dir, shared};
  shared->with([&](Database& conn) { fill(conn, library); });
}

// The same with real captures stored first (the store takes the lock).
void make_library(const std::string& dir, const std::function<void(const LibraryHandle&)>& store,
                  const std::function<void(Database&)>& fill) {
  fs::create_directories(dir + "/data");
  auto db = open_database(dir + "/db.sqlite");
  ASSERT_TRUE(db) << db.error().message;
  auto shared = std::make_shared<SharedDatabase>(std::move(*db));
  store(LibraryHandle{make_ocr_queue().first, dir, shared});
  shared->with([&](Database& conn) { fill(conn); });
}

// Each distinct n gives a distinct sha from the fixture, so rows never collide. No image file is
// written, so these rows point at files that do not exist. A given deleted_at is applied
// afterwards by id, which turns the row into a trashed one.
void add_row(Database& db, const std::string& dir, int n, std::optional<int64_t> deleted_at = std::nullopt) {
  NewCapture c;
  c.sha256 = testing::LibraryFixture::sha_for(n);
  c.rel_path = capture_rel_path(c.sha256, 1000);
  c.width = c.height = 1;
  c.created_at = 1000;
  auto row = insert_capture(db, dir, c);
  ASSERT_TRUE(row);
  if (deleted_at) {
    ASSERT_TRUE(db.exec("UPDATE captures SET deleted_at = " + std::to_string(*deleted_at) +
                        " WHERE id = " + std::to_string(row->id)));
  }
}

// The nested path does not exist yet, so setup must create every level. The two monitors should
// yield overlay-0 and overlay-1, all windows hidden. With no stored settings, the defaults apply:
// two hotkeys, one autostart call with false, and the languages ja-JP then en-US.
TEST(Setup, AFolderThatDoesNotExistBecomesANewLibrary) {
  TempDir tmp;
  const std::string dir = tmp.file("new/nested/lib");
  Program p;
  p.fake.windows.set_monitors({Monitor{{0, 0}, {1920, 1080}, 1.0}, Monitor{{1920, 0}, {1280, 1024}, 1.0}});

  auto state = p.run(dir);
  ASSERT_TRUE(state) << state.error().message;
  EXPECT_EQ(p.managed.get(), *state);
  EXPECT_EQ((*state)->data_dir, dir);
  EXPECT_TRUE(fs::is_directory(dir + "/data"));
  EXPECT_TRUE(fs::is_regular_file(dir + "/db.sqlite"));
  EXPECT_THAT(p.stderr_text, HasSubstr("サイドカーから0件を再構築しました\n"));
  // The file protocol is opened to the data folder alone, not the library root that holds the
  // database.
  EXPECT_EQ(p.fake.file_protocol.allowed(), std::vector<std::string>{dir + "/data"});

  for (const char* label : {"overlay-0", "overlay-1", "settings", "help"}) {
    EXPECT_TRUE(p.fake.windows.exists(label)) << label;
    EXPECT_FALSE(p.fake.windows.visible(label)) << label;
  }
  EXPECT_EQ((*state)->overlay_monitors.get().size(), 2u);
  EXPECT_EQ(p.fake.tray.icon_count(), 1u);
  EXPECT_EQ(p.fake.shortcuts.registered(),
            (std::vector<Hotkey>{parsed("CmdOrCtrl+Shift+2"), parsed("CommandOrControl+Shift+F")}));
  EXPECT_EQ(p.fake.autostart.calls(), std::vector<bool>{false});
  EXPECT_EQ((*state)->ocr_languages->get(), (std::vector<std::string>{"ja-JP", "en-US"}));
}

TEST(Setup, RebuildsExactlyWhenTheCaptureTableIsEmpty) {
  // A trashed row still counts as a row, so only a table with no rows at all triggers the rebuild
  // from sidecars.
  struct Case {
    const char* name;
    std::function<void(Database&, const std::string&)> rows;
    bool rebuilds;
  } cases[] = {
      {"no rows", [](Database&, const std::string&) {}, true},
      {"only trashed rows", [](Database& db, const std::string& dir) { add_row(db, dir, 1, 5); }, false},
      {"a live row", [](Database& db, const std::string& dir) { add_row(db, dir, 2); }, false},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder and Program, so no output or state carries over between cases.
    TempDir tmp;
    make_library(tmp.path(), [&](Database& db, const LibraryHandle&) { c.rows(db, tmp.path()); });
    Program p;
    auto state = p.run(tmp.path());
    ASSERT_TRUE(state) << c.name << ": " << state.error().message;
    if (c.rebuilds) {
      EXPECT_THAT(p.stderr_text, HasSubstr("サイドカーから0件を再構築しました")) << c.name;
    } else {
      EXPECT_THAT(p.stderr_text, Not(HasSubstr("サイドカーから"))) << c.name;
    }
  }
}

// Stored settings override every default; the comma list " en-US , fr ," comes back trimmed and
// without the empty last item, giving {"en-US", "fr"}.
TEST(Setup, AnExistingLibraryKeepsItsRowsAndItsSettingsApply) {
  TempDir tmp;
  make_library(tmp.path(), [&](Database& db, const LibraryHandle&) {
    add_row(db, tmp.path(), 3);
    ASSERT_TRUE(set_setting(db, "ocr_langs", " en-US , fr ,"));
    ASSERT_TRUE(set_setting(db, "autostart", "true"));
    ASSERT_TRUE(set_setting(db, "region_hotkey", "Alt+Shift+R"));
    ASSERT_TRUE(set_setting(db, "search_hotkey", "Ctrl+Alt+S"));
  });
  Program p;
  auto state = p.run(tmp.path());
  ASSERT_TRUE(state) << state.error().message;
  EXPECT_EQ(count_captures(**state), 1);
  EXPECT_EQ((*state)->ocr_languages->get(), (std::vector<std::string>{"en-US", "fr"}));
  EXPECT_EQ(p.fake.shortcuts.registered(), (std::vector<Hotkey>{parsed("Alt+Shift+R"), parsed("Ctrl+Alt+S")}));
  EXPECT_EQ(p.fake.autostart.calls(), std::vector<bool>{true});
}

TEST(Setup, ACorruptDatabaseIsSetAsideAndRefilledFromTheSidecars) {
  TempDir tmp;
  std::vector<CaptureRow> stored;
  {
    // This block closes the database before the file is overwritten, so no open connection holds
    // the old contents.
    auto db = open_database(tmp.file("db.sqlite"));
    ASSERT_TRUE(db);
    const LibraryHandle library{make_ocr_queue().first, tmp.path(), std::make_shared<SharedDatabase>(std::move(*db))};
    stored.push_back(testing::store_pattern(library, testing::pattern_image(6, 4, 1), "one"));
    stored.push_back(testing::store_pattern(library, testing::pattern_image(4, 6, 2), "two"));
  }
  // 8192 'x' bytes are not a readable database, which forces setup to move the file aside with a
  // corrupt- suffix and rebuild the two rows from their sidecars.
  write_text_file(tmp.file("db.sqlite"), std::string(8192, 'x'));

  Program p;
  auto state = p.run(tmp.path());
  ASSERT_TRUE(state) << state.error().message;
  bool set_aside = false;
  for (const auto& entry : fs::directory_iterator(tmp.path()))
    set_aside |= entry.path().filename().string().starts_with("db.sqlite.corrupt-");
  EXPECT_TRUE(set_aside);
  EXPECT_THAT(p.stderr_text, HasSubstr("サイドカーから2件を再構築しました\n"));
  EXPECT_EQ(count_captures(**state), 2);

  // Each restored capture was queued for the worker, which stores its text.
  ASSERT_TRUE(p.fake.broadcaster.wait_for_count("velmora://ocr-done", 2));
  for (const CaptureRow& row : stored) {
    // Rows are found by sha, because ids in the rebuilt table need not match the ones from the
    // first store.
    auto id = (*state)->db->with([&](Database& db) { return find_by_sha(db, tmp.path(), row.sha256); });
    ASSERT_TRUE(id && *id) << row.sha256;
    EXPECT_EQ((*state)->db->with([&](Database& db) { return capture_ocr_text(db, (**id).id); }).value(), "hello world");
  }
}

TEST(Setup, APendingRestoreIsAppliedBeforeTheDatabaseOpens) {
  TempDir tmp;
  const std::string dir = tmp.file("lib");
  const std::string backup = tmp.file("backup");
  // The live library has one row and the backup has two, so a count of 2 afterwards shows the
  // backup replaced it.
  make_library(dir, [&](Database& db, const LibraryHandle&) { add_row(db, dir, 10); });
  make_library(backup, [&](Database& db, const LibraryHandle&) {
    add_row(db, backup, 11);
    add_row(db, backup, 12);
  });
  // The backup is marked complete in place, and the marker file names its folder. Setup must
  // consume the marker, so it is gone afterwards.
  ASSERT_TRUE(complete_backup(backup, backup));
  write_text_file(dir + "/.pending_restore", backup);

  Program p;
  auto state = p.run(dir);
  ASSERT_TRUE(state) << state.error().message;
  EXPECT_THAT(p.stderr_text, HasSubstr("バックアップから復元しました\n"));
  // The restored table is not empty, so no rebuild from sidecars follows the restore.
  EXPECT_THAT(p.stderr_text, Not(HasSubstr("サイドカーから")));
  EXPECT_FALSE(file_exists(dir + "/.pending_restore"));
  EXPECT_EQ(count_captures(**state), 2);
}

// A backup whose database was given a trigger that trashes every other
// capture on each insert, and a retention of one day: restored as it was,
// new captures would send the library to the trash dated 1970 and the next
// start would delete it for good.
TEST(Setup, ARestoredDatabaseHoldsOnlyWhatTheProgramCreates) {
  // Real captures with image files go into the backup first; a second make_library then reopens it
  // to add the setting and the extra schema objects.
  TempDir tmp;
  const std::string dir = tmp.file("lib");
  const std::string backup = tmp.file("backup");
  make_library(dir, [&](Database&, const LibraryHandle&) {});
  {
    fs::create_directories(backup + "/data");
    auto opened = open_database(backup + "/db.sqlite");
    ASSERT_TRUE(opened) << opened.error().message;
    auto shared = std::make_shared<SharedDatabase>(std::move(*opened));
    const LibraryHandle library{make_ocr_queue().first, backup, shared};
    testing::store_pattern(library, testing::pattern_image(4, 4, 1), "restored one");
    testing::store_pattern(library, testing::pattern_image(5, 4, 2), "restored two");
  }
  make_library(backup, [&](Database& db, const LibraryHandle&) {
    ASSERT_TRUE(set_setting(db, "trash_retention_days", "1"));
    ASSERT_TRUE(
        db.exec("CREATE TRIGGER evil AFTER INSERT ON captures BEGIN "
                "UPDATE captures SET deleted_at=1 WHERE id<>NEW.id; END"));
    ASSERT_TRUE(db.exec("CREATE VIEW peek AS SELECT * FROM settings"));
    ASSERT_TRUE(db.exec("CREATE INDEX idx_evil ON captures(deleted_at)"));
    ASSERT_TRUE(db.exec("CREATE TABLE extra (x)"));
  });
  ASSERT_TRUE(complete_backup(backup, backup));
  write_text_file(dir + "/.pending_restore", backup);

  Program first;
  auto state = first.run(dir);
  ASSERT_TRUE(state) << state.error().message;
  // One removal line per foreign object, in the order trigger, view, index, table.
  EXPECT_THAT(first.stderr_text, HasSubstr("復元したデータベースから削除しました: trigger evil\n"
                                           "復元したデータベースから削除しました: view peek\n"
                                           "復元したデータベースから削除しました: index idx_evil\n"
                                           "復元したデータベースから削除しました: table extra\n"));
  EXPECT_THAT(first.stderr_text, HasSubstr("バックアップから復元しました\n"));
  EXPECT_EQ((*state)->db->with([](Database& db) {
    auto stmt = db.prepare("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('evil', 'peek', 'idx_evil', 'extra')");
    EXPECT_TRUE(stmt && stmt->step().value_or(false));
    return stmt->column_int(0);
  }),
            0);
  // The setting itself is a value the program reads as it reads any.
  EXPECT_EQ(load_settings(*(*state)->db).value().trash_retention_days, 1);
  // Seeds 10 to 12 give images distinct from seeds 1 and 2, so all three are new rows: 2 restored
  // plus 3 stored makes 5. With the trigger still in place, every row but the newest would have
  // been trashed.
  for (int seed = 10; seed < 13; ++seed)
    testing::store_pattern((*state)->library(), testing::pattern_image(6, 4, seed), "new");
  EXPECT_EQ(count_captures(**state), 5);
  EXPECT_EQ(count_captures(**state, "deleted_at IS NOT NULL"), 0);

  Program next;
  // A second start on the same folder, the point at which a one-day retention would have purged
  // trashed rows.
  auto again = next.run(dir);
  ASSERT_TRUE(again) << again.error().message;
  // The start's own purge runs on its thread; this one is its body, run to
  // its end here.
  EXPECT_EQ((*again)->db->with([&](Database& db) { return purge_expired_trash(db, dir); }).value(), 0);
  EXPECT_EQ(count_captures(**again), 5);
  EXPECT_EQ(count_captures(**again, "deleted_at IS NOT NULL"), 0);
  (*again)->db->with([&](Database& db) {
    // Every row's image must still exist under the library, proving no purge removed files.
    auto stmt = db.prepare("SELECT rel_path FROM captures");
    ASSERT_TRUE(stmt);
    const std::vector<std::string> images = stmt->collect_texts().value();
    EXPECT_EQ(images.size(), 5u);
    for (const auto& rel : images) EXPECT_TRUE(file_exists(dir + "/" + rel)) << rel;
  });
}

TEST(Setup, FailuresThatEndTheProgram) {
  // state_placed tells whether the state reached ManagedState before the failure. Data-folder
  // failures come before it is placed; monitor, window and tray failures come after.
  struct Case {
    const char* name;
    std::function<void(Program&)> arrange;
    std::function<std::optional<std::string>(const TempDir&)> data_dir;
    std::string error;
    bool state_placed;
  } cases[] = {
      {"no data directory", [](Program&) {}, [](const TempDir&) { return std::nullopt; },
       "保存先ディレクトリを解決できません", false},
      {"data folder cannot be made", [](Program&) {},
       [](const TempDir& t) {
         // A plain file where a folder is expected makes creating lib beneath it fail with the OS
         // error text, which is compared whole.
         write_text_file(t.file("plain-file"), "x");
         return std::optional(t.file("plain-file/lib"));
       },
       "Not a directory (os error 20)", false},
      {"monitors unknown", [](Program& p) { p.fake.windows.fail_monitors("display gone"); },
       [](const TempDir& t) { return std::optional(t.path()); }, "display gone", true},
      {"overlay window",
       [](Program& p) {
         p.fake.windows.set_monitors({Monitor{{0, 0}, {800, 600}, 1.0}});
         p.fake.windows.fail_op(testing::WindowOp::kCreate, "overlay-0", "no overlay");
       },
       [](const TempDir& t) { return std::optional(t.path()); }, "no overlay", true},
      {"settings window",
       [](Program& p) { p.fake.windows.fail_op(testing::WindowOp::kCreate, "settings", "no settings window"); },
       [](const TempDir& t) { return std::optional(t.path()); }, "no settings window", true},
      {"help window", [](Program& p) { p.fake.windows.fail_op(testing::WindowOp::kCreate, "help", "no help window"); },
       [](const TempDir& t) { return std::optional(t.path()); }, "no help window", true},
      {"tray", [](Program& p) { p.fake.tray.fail_create("no notification area"); },
       [](const TempDir& t) { return std::optional(t.path()); }, "no notification area", true},
  };
  // Each case starts from a fresh folder and Program, and the error message must match exactly.
  for (const auto& c : cases) {
    TempDir tmp;
    Program p;
    c.arrange(p);
    auto state = p.run(c.data_dir(tmp));
    ASSERT_FALSE(state) << c.name;
    EXPECT_EQ(state.error().message, c.error) << c.name;
    EXPECT_EQ(p.managed.get() != nullptr, c.state_placed) << c.name;
  }
}

// None of these failures stops setup: a file protocol error, an autostart error, and a hotkey
// another program holds.
TEST(Setup, ProblemsThatDoNotStopIt) {
  TempDir tmp;
  make_library(tmp.path(), [&](Database& db, const LibraryHandle&) {
    add_row(db, tmp.path(), 20);
    ASSERT_TRUE(set_setting(db, "region_hotkey", "Alt+Shift+R"));
  });
  Program p;
  p.fake.file_protocol.fail_with("cannot resolve");
  p.fake.autostart.fail_with("read-only config");
  p.fake.shortcuts.refuse(parsed("Alt+Shift+R"), "held by another program");
  // The main window exists before setup, so setup must find it and attach its handler.
  p.fake.windows.create(main_window_spec());

  auto state = p.run(tmp.path());
  ASSERT_TRUE(state) << state.error().message;
  EXPECT_THAT(p.stderr_text, HasSubstr("ホットキー登録に失敗: "));
  EXPECT_THAT(p.stderr_text, HasSubstr(" — 既定にフォールバック\n"));
  // A refused custom hotkey makes setup register the defaults, yet the stored setting is left as
  // the user wrote it.
  EXPECT_EQ(p.fake.shortcuts.registered(),
            (std::vector<Hotkey>{parsed("CmdOrCtrl+Shift+2"), parsed("CommandOrControl+Shift+F")}));
  EXPECT_EQ((*state)->db->with([](Database& db) { return get_setting(db, "region_hotkey"); }).value(), "Alt+Shift+R");
  EXPECT_EQ(p.fake.autostart.calls(), std::vector<bool>{false});
  EXPECT_TRUE(p.fake.windows.window("main")->has_handler);
}

TEST(Setup, AnUnreadableSettingsTableGivesTheDefaults) {
  TempDir tmp;
  // The settings table is replaced so that every read of it fails. Setup must then fall back to
  // the default languages, hotkeys and autostart off instead of failing.
  make_library(tmp.path(), [&](Database& db, const LibraryHandle&) {
    add_row(db, tmp.path(), 30);
    // Every read of this stand-in for the table fails while it is stepped.
    ASSERT_TRUE(
        db.exec("DROP TABLE settings; CREATE VIEW settings(key, value) AS "
                "SELECT 'ocr_langs', abs(-9223372036854775807 - 1)"));
  });
  Program p;
  auto state = p.run(tmp.path());
  ASSERT_TRUE(state) << state.error().message;
  EXPECT_EQ((*state)->ocr_languages->get(), (std::vector<std::string>{"ja-JP", "en-US"}));
  EXPECT_EQ(p.fake.shortcuts.registered(),
            (std::vector<Hotkey>{parsed("CmdOrCtrl+Shift+2"), parsed("CommandOrControl+Shift+F")}));
  EXPECT_EQ(p.fake.autostart.calls(), std::vector<bool>{false});
}

// Returns -1 when the statement cannot be prepared, so such a failure shows up as a mismatch
// instead of a crash.
int64_t ocr_state_of(AppState& state, int64_t id) {
  return state.db->with([&](Database& db) {
    auto stmt = db.prepare("SELECT ocr_state FROM captures WHERE id = " + std::to_string(id));
    EXPECT_TRUE(stmt && stmt->step().value_or(false));
    return stmt ? stmt->column_int(0) : -1;
  });
}

// Rows whose OCR is still pending are queued again at start, trashed ones included, while rows
// marked done or failed keep their state.
TEST(Setup, CapturesLeftPendingByTheLastRunAreQueuedAgain) {
  TempDir tmp;
  CaptureRow pending, trashed, done, failed, outside;
  // More than one batch of pending rows whose files are gone: their jobs
  // fail, which still ends each with its event.
  const int kWithoutFile = static_cast<int>(kPendingOcrBatch) + 44;
  // The five real captures are stored before the file-less rows; their ids are then used to give
  // each one its particular state.
  const auto store = [&](const LibraryHandle& library) {
    pending = testing::store_pattern(library, testing::pattern_image(6, 4, 1), "pending");
    trashed = testing::store_pattern(library, testing::pattern_image(6, 4, 2), "trashed");
    done = testing::store_pattern(library, testing::pattern_image(6, 4, 3), "done");
    failed = testing::store_pattern(library, testing::pattern_image(6, 4, 4), "failed");
    outside = testing::store_pattern(library, testing::pattern_image(6, 4, 5), "outside");
  };
  make_library(tmp.path(), store, [&](Database& db) {
    for (int n = 0; n < kWithoutFile; ++n) add_row(db, tmp.path(), 100 + n);
    const auto set = [&](const std::string& what, int64_t id) {
      ASSERT_TRUE(db.exec("UPDATE captures SET " + what + " WHERE id = " + std::to_string(id)));
    };
    set("deleted_at = 5", trashed.id);
    set("ocr_state = 1", done.id);
    set("ocr_state = 2, ocr_error = 'x'", failed.id);
    set("rel_path = 'data/../../elsewhere.webp'", outside.id);
  });
  Program p;
  auto state = p.run(tmp.path());
  ASSERT_TRUE(state) << state.error().message;

  // For example, with kPendingOcrBatch + 44 file-less rows, queued is that count plus 2, and the
  // wait covers jobs from more than one batch.
  const size_t queued = 2 + kWithoutFile;  // the live and the trashed one, and the rows without a file
  ASSERT_TRUE(p.fake.broadcaster.wait_for_count("velmora://ocr-done", queued));
  AppState& s = **state;
  EXPECT_EQ(ocr_state_of(s, pending.id), 1);
  EXPECT_EQ(ocr_state_of(s, trashed.id), 1);
  EXPECT_EQ(s.db->with([&](Database& db) { return capture_ocr_text(db, pending.id); }).value(), "hello world");
  EXPECT_EQ(ocr_state_of(s, done.id), 1);
  EXPECT_EQ(ocr_state_of(s, failed.id), 2);
  EXPECT_EQ(ocr_state_of(s, outside.id), 0);  // never read through a path that leaves the library
  // One row set to failed plus every file-less row, whose job failed for lack of an image.
  EXPECT_EQ(count_captures(s, "ocr_state = 2"), 1 + kWithoutFile);
}

TEST(Setup, ALibraryIsTheOwnersOnlyFromItsFirstStartWhateverTheUmask) {
  // The umask is run both at 022 and at 0, to show the modes come from setup and not from the
  // umask.
  for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
    TempDir tmp;
    testing::ScopedUmask umask(mask);
    const std::string dir = tmp.file("Pictures/velmora");
    Program p;
    auto state = p.run(dir);
    ASSERT_TRUE(state) << state.error().message;
    // The database is open, so its log and shared-memory files are there.
    ASSERT_TRUE(file_exists(dir + "/db.sqlite-wal"));
    ASSERT_TRUE(file_exists(dir + "/db.sqlite-shm"));
    // A capture is stored after start, so files written after setup are checked too.
    testing::store_pattern((*state)->library(), testing::pattern_image(5, 5, 9), "saved");
    // not_private lists entries under the temp folder that are not owner-only; an empty list means
    // every folder and file is private.
    EXPECT_EQ(testing::not_private(tmp.path()), std::vector<std::string>{}) << "umask " << testing::octal(mask);
  }
}

TEST(Setup, AnOpenLibraryIsTightenedAtStart) {
  TempDir tmp;
  const std::string dir = tmp.file("lib");
  make_library(
      dir,
      [](const LibraryHandle& library) { testing::store_pattern(library, testing::pattern_image(6, 4, 1), "one"); },
      [](Database&) {});
  write_text_file(dir + "/exports/1700000000/one_1.png", "png");
  write_text_file(dir + "/notes.txt", "the user's");
  // Everything is loosened first to 0755 for folders and 0644 for files, so any owner-only mode
  // afterwards was set by setup.
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
    ::chmod(it->path().c_str(), it->is_directory() ? 0755 : 0644);
  ::chmod(dir.c_str(), 0755);

  Program p;
  auto state = p.run(dir);
  ASSERT_TRUE(state) << state.error().message;
  // The database and its new log files before anything could read them.
  const std::pair<const char*, int> at_start[] = {
      {"", 0700},           {"/data", 0700},          {"/exports", 0700},
      {"/db.sqlite", 0600}, {"/db.sqlite-wal", 0600}, {"/db.sqlite-shm", 0600}};
  // The root, data, exports, the database and its log files must already be owner-only when setup
  // returns.
  for (const auto& [name, mode] : at_start)
    EXPECT_EQ(testing::octal(testing::mode_of(dir + name)), testing::octal(mode)) << name;
  // The rest off the start's path.
  std::vector<std::string> open = testing::not_private(dir);
  // Other files are tightened later, off the start path, so this polls up to 500 times at 20 ms,
  // about 10 seconds. The user's own notes.txt is expected to stay at 0644.
  for (int tries = 0; tries < 500 && open != std::vector<std::string>{dir + "/notes.txt 0644"}; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    open = testing::not_private(dir);
  }
  EXPECT_EQ(open, std::vector<std::string>{dir + "/notes.txt 0644"});
}

// Each step is swapped for a recorder, so the list shows the order in which setup calls them and
// the values it passes.
TEST(Setup, InjectedStepsRunInOrderWithTheStoredValues) {
  TempDir tmp;
  make_library(tmp.path(), [&](Database& db, const LibraryHandle&) {
    add_row(db, tmp.path(), 40);
    ASSERT_TRUE(set_setting(db, "autostart", "true"));
  });
  Program p;
  std::vector<std::string> order;
  SetupOptions o = p.options(tmp.path());
  o.steps.build_overlay_windows = [&](const ShellServices&, AppState& s, const std::vector<Monitor>& m) {
    // The fake has no monitors set, so the overlay step gets 0 of them; "placed" shows the state
    // is already in ManagedState when that step runs.
    order.push_back("overlays " + std::to_string(m.size()) + (p.managed.get() == &s ? " placed" : " unplaced"));
    return ok();
  };
  o.steps.build_settings_window = [&](const ShellServices&) { return order.push_back("settings"), ok(); };
  o.steps.build_help_window = [&](const ShellServices&) { return order.push_back("help"), ok(); };
  o.steps.build_tray = [&](const ShellServices&, AppState&, const std::optional<WindowIcon>& icon) {
    order.push_back(icon ? "tray with icon" : "tray");
    return ok();
  };
  o.steps.attach_main_window_handler = [&](const ShellServices&, AppState&) { order.push_back("close handler"); };
  // Only autostart is stored, so the hotkey step receives the default region hotkey.
  o.steps.register_hotkeys = [&](const ShellServices&, AppState&, const Settings& s) {
    order.push_back("hotkeys " + s.region_hotkey);
  };
  o.steps.set_autostart = [&](const ShellServices&, bool on) {
    order.push_back(std::string("autostart ") + (on ? "on" : "off"));
    // The failure returned by the autostart step is not passed on, so setup still succeeds.
    return fail("ignored");
  };
  auto state = p.run_with(o);
  ASSERT_TRUE(state) << state.error().message;
  EXPECT_EQ(order, (std::vector<std::string>{"overlays 0 placed", "settings", "help", "tray with icon", "close handler",
                                             "hotkeys CmdOrCtrl+Shift+2", "autostart on"}));
}

}  // namespace
}  // namespace velmora

/*
 * Checks rebuild_from_sidecars, which walks the JSON sidecars below a library's data folder and
 * inserts a capture row for each valid sidecar whose image is present and whose capture is not yet
 * in the database, sending one OCR job per inserted row. A sidecar it cannot use is passed over,
 * with one line on standard error when there is a named reason, or silently for a missing image, a
 * linked sidecar or a special file, and the others are still rebuilt. A capture already present,
 * even in the trash, adds nothing, so a second run inserts nothing. The sliced variant commits a
 * few sidecars at a time and calls a progress callback between slices while the lock is free.
 */
#include "intake/rebuild.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "fakes/fake_shell.h"
#include "intake/image_encode.h"
#include "intake/import.h"
#include "intake/store_pipeline.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/sidecar.h"
#include "support/app_fixture.h"
#include "support/stored_image.h"

namespace velmora {
namespace {

using testing::AppFixture;
using testing::FakeShell;
using testing::pattern_image;
using testing::TempDir;
using testing::write_text_file;

std::vector<CaptureRow> all_rows(Database& db, const std::string& data_dir) {
  // Ordered by hash, the rows of two databases line up one to one, whatever ids they were given.
  auto stmt = db.prepare(std::string("SELECT ") + kCaptureColumns + " FROM captures ORDER BY sha256");
  EXPECT_TRUE(stmt);
  auto rows = collect_captures(data_dir, *stmt);
  EXPECT_TRUE(rows);
  return *rows;
}

// Every job sent so far; REQUIRES: every sending end is gone.
std::vector<OcrJob> drain(OcrReceiver& receiver) {
  // receive() yields nothing only once the queue is empty and no sender remains; until then the
  // loop below waits.
  std::vector<OcrJob> jobs;
  while (auto job = receiver.receive()) jobs.push_back(std::move(*job));
  return jobs;
}

TEST(RebuildFromSidecars, DeletedDatabaseComesBackFromItsSidecars) {
  TempDir dir;
  const std::string db_path = dir.file("db.sqlite");
  std::vector<CaptureRow> before;
  {
    // A library filled by the storing paths themselves.
    auto opened = open_database(db_path);
    ASSERT_TRUE(opened);
    // This receiver goes away at the end of the block, and the jobs sent while filling the library
    // are never examined.
    auto [sender, receiver] = make_ocr_queue();
    const LibraryHandle library{sender, dir.path(), std::make_shared<SharedDatabase>(std::move(*opened))};
    FakeShell shell;
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
      const std::string path = dir.file("incoming/shot" + std::to_string(i) + ".png");
      // Three pictures with seeds 0 to 2, so each import stores a new capture.
      write_text_file(path, encode_png(pattern_image(30, 20, i)).value());
      files.push_back(path);
    }
    ASSERT_EQ(run_import(shell.services(), library, files), (ImportSummary{3, 0, 0, 3}));
    // One without an app name and with a title the database normalises.
    const NewCaptureValues values{[] { return int64_t{1700000000}; }, std::nullopt, "Ｔｅｒｍ"};
    ASSERT_TRUE(store_image(library, encode_webp(pattern_image(30, 20, 9)).value(), values));
    // The rows as the storing paths left them, the reference for the rebuilt ones.
    before = library.db->with([&](Database& db) { return all_rows(db, dir.path()); });
    ASSERT_EQ(before.size(), 4u);
  }
  // SQLite's -wal and -shm files are removed too, so none of the old rows can come back from them.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db_path + suffix);

  auto fresh = open_database(db_path);
  ASSERT_TRUE(fresh);
  Database& db = **fresh;
  auto [sender, receiver] = make_ocr_queue();
  ::testing::internal::CaptureStderr();
  // All four rows come back from their sidecars; the second run finds each capture already
  // present.
  EXPECT_EQ(rebuild_from_sidecars(db, dir.path(), sender), 4u);
  EXPECT_EQ(rebuild_from_sidecars(db, dir.path(), sender), 0u);  // a second run adds nothing
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Dropping the sender lets drain() below end.
  sender = OcrSender();

  const auto after = all_rows(db, dir.path());
  ASSERT_EQ(after.size(), before.size());
  std::map<int64_t, std::string> path_of;
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(before[i].rel_path);
    EXPECT_EQ(after[i].sha256, before[i].sha256);
    EXPECT_EQ(after[i].rel_path, before[i].rel_path);
    EXPECT_EQ(after[i].width, before[i].width);
    EXPECT_EQ(after[i].height, before[i].height);
    EXPECT_EQ(after[i].bytes, before[i].bytes);
    // Every capture is stored as WebP, the PNG imports included.
    EXPECT_EQ(after[i].format, "webp");
    EXPECT_EQ(after[i].app_name, before[i].app_name);
    EXPECT_EQ(after[i].window_title, before[i].window_title);
    EXPECT_EQ(after[i].created_at, before[i].created_at);
    // Rebuilt rows start without an OCR result; the queued jobs produce it again.
    EXPECT_EQ(after[i].ocr_state, 0);
    path_of[after[i].id] = after[i].abs_path;
  }
  // Queued once per inserted row (the second run queued nothing).
  const auto jobs = drain(receiver);
  ASSERT_EQ(jobs.size(), 4u);
  std::map<int64_t, std::string> queued;
  for (const auto& job : jobs) queued[job.capture_id] = job.image_path;
  // Each inserted row has one job, naming its absolute image path.
  EXPECT_EQ(queued, path_of);
}

TEST(RebuildFromSidecars, TrashedCaptureStaysTrashed) {
  AppFixture app;
  TempDir tmp;
  write_text_file(tmp.file("one.png"), encode_png(pattern_image(20, 20, 1)).value());
  ASSERT_EQ(run_import(app.shell(), app.state.library(), {tmp.file("one.png")}), (ImportSummary{1, 0, 0, 1}));
  const int64_t id = app.lib.scalar("SELECT id FROM captures");
  app.lib.trash(id, 1700000000);
  (void)app.queued_jobs();

  // The trashed capture's sidecar is still on disk, yet no row is added, deleted_at is kept and no
  // job is queued.
  const uint64_t count = app.state.db->with(
      [&](Database& db) { return rebuild_from_sidecars(db, app.state.data_dir, app.state.ocr_queue); });
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(app.lib.scalar("SELECT deleted_at FROM captures WHERE id = " + std::to_string(id)), 1700000000);
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 1);
  EXPECT_TRUE(app.queued_jobs().empty());
}

// One image stored as the save pipeline leaves it, without a row.
struct StoredImage {
  SidecarData sidecar;
  // The path of the image's sidecar relative to the data folder, from sidecar_rel_path;
  // store_image_file does not write the sidecar, each test does.
  std::string sidecar_rel;
};

StoredImage store_image_file(const std::string& data_dir, int seed) {
  // A 16 by 8 picture whose content depends on seed, so the tests' different seeds give different
  // hashes.
  const EncodedImage encoded = encode_webp(pattern_image(16, 8, seed)).value();
  StoredImage s;
  // The created_at of 1704067200 appears both in the path from capture_rel_path and in the sidecar
  // itself; the app name is "Editor" and the title "notes".
  s.sidecar = SidecarData{encoded.sha256,
                          capture_rel_path(encoded.sha256, 1704067200),
                          16,
                          8,
                          static_cast<int64_t>(encoded.bytes.size()),
                          "webp",
                          "Editor",
                          "notes",
                          std::nullopt,
                          1704067200};
  s.sidecar_rel = sidecar_rel_path(s.sidecar.rel_path);
  // Only the image bytes are written, at the path the sidecar names.
  write_text_file(join_path(data_dir, s.sidecar.rel_path), encoded.bytes);
  return s;
}

std::string with_field(const SidecarData& sidecar, const char* key, const Json& value) {
  // The sidecar is serialized and parsed back; a discarded value removes the key, and any other
  // value replaces or adds it.
  Json obj = parse_json_strict(serialize_sidecar(sidecar)).value();
  if (value.is_discarded())
    obj.erase(key);
  else
    obj[key] = value;
  return dump_pretty(obj);
}

// Passed to with_field to drop a field instead of setting it.
const Json kRemove = Json(Json::value_t::discarded);

TEST(RebuildFromSidecars, EachSidecarIsJudgedOnItsOwn) {
  // kNone expects nothing on standard error, kExact one exact line, and kAny one line with the
  // usual prefix and some reason.
  enum class Log { kNone, kExact, kAny };
  struct Case {
    const char* name;
    // Writes the sidecar (and whatever else) below the data directory and
    // returns the sidecar's path relative to it.
    std::function<std::string(const std::string& data_dir, const StoredImage& image)> write;
    uint64_t inserted;
    Log log;
    std::string error;  // for kExact: the text after "): "
    // The app name the rebuilt row must carry when the case inserts one row.
    std::optional<std::string> app_name = std::nullopt;
  };
  // Writes text at rel below the data folder and returns rel, which a case returns as its sidecar
  // path.
  auto at = [](const std::string& data_dir, const std::string& rel, const std::string& text) {
    write_text_file(join_path(data_dir, rel), text);
    return rel;
  };
  // A sha256 field shaped as a path that climbs out of the data folder.
  const std::string evil_sha = "../../../../../../tmp/velmora-thumb-escape";
  const std::string upper_sha(64, 'A');
  const std::string sha = encode_webp(pattern_image(16, 8, 1)).value().sha256;  // of the image each case stores
  // "data" followed by d1 to d24, so a sidecar in the last folder is 24 folders below data, the
  // deepest the walk still reaches.
  std::string deep24 = "data";
  for (int i = 1; i <= 24; ++i) deep24 += "/d" + std::to_string(i);

  const std::vector<Case> cases = {
      {"an intact sidecar", [&](auto& d, auto& img) { return at(d, img.sidecar_rel, serialize_sidecar(img.sidecar)); },
       1, Log::kNone, "", "Editor"},
      {"the array form",
       [&](auto& d, auto& img) {
         const auto& s = img.sidecar;
         // The values in field order without keys; the app name is null, so the row gets none.
         Json arr = Json::array(
             {s.sha256, s.rel_path, s.width, s.height, s.bytes, s.format, nullptr, "notes", nullptr, s.created_at});
         return at(d, img.sidecar_rel, dump_compact(arr));
       },
       1, Log::kNone, ""},
      {"app_name null",
       [&](auto& d, auto& img) { return at(d, img.sidecar_rel, with_field(img.sidecar, "app_name", nullptr)); }, 1,
       Log::kNone, ""},
      {"app_name missing",
       [&](auto& d, auto& img) { return at(d, img.sidecar_rel, with_field(img.sidecar, "app_name", kRemove)); }, 1,
       Log::kNone, ""},
      {"a sidecar 24 folders below data",
       [&](auto& d, auto& img) { return at(d, deep24 + "/x.json", serialize_sidecar(img.sidecar)); }, 1, Log::kNone, "",
       "Editor"},
      {"a sidecar 25 folders below data is not seen",
       [&](auto& d, auto& img) { return at(d, deep24 + "/d25/x.json", serialize_sidecar(img.sidecar)); }, 0, Log::kNone,
       ""},
      {"malformed JSON", [&](auto& d, auto& img) { return at(d, img.sidecar_rel, "{\"sha256\": \"ab"); }, 0, Log::kAny,
       ""},
      {"an exported settings file placed below data",
       [&](auto& d, auto&) { return at(d, "data/settings.json", R"({"language": "en", "onboarded": true})"); }, 0,
       Log::kExact, "missing field `sha256`"},
      {"created_at missing",
       [&](auto& d, auto& img) { return at(d, img.sidecar_rel, with_field(img.sidecar, "created_at", kRemove)); }, 0,
       Log::kExact, "missing field `created_at`"},
      {"a key given twice",
       [&](auto& d, auto& img) {
         std::string text = serialize_sidecar(img.sidecar);
         // Inserting right after the opening brace gives the object a second "format" key.
         text.insert(1, "\n  \"format\": \"webp\",");
         return at(d, img.sidecar_rel, text);
       },
       0, Log::kExact, "duplicate field `format`"},
      {"rel_path leaving data with ..",
       [&](auto& d, auto& img) {
         // The file this path leads to exists, yet the path is rejected.
         write_text_file(join_path(d, "outside.webp"), "x");
         return at(d, img.sidecar_rel, with_field(img.sidecar, "rel_path", "data/../outside.webp"));
       },
       0, Log::kExact, "invalid sidecar image path: data/../outside.webp"},
      {"rel_path outside data",
       [&](auto& d, auto& img) {
         return at(d, img.sidecar_rel, with_field(img.sidecar, "rel_path", "../outside.webp"));
       },
       0, Log::kExact, "invalid sidecar image path: ../outside.webp"},
      {"sha256 that is a path",
       [&](auto& d, auto& img) { return at(d, img.sidecar_rel, with_field(img.sidecar, "sha256", evil_sha)); }, 0,
       Log::kExact, "invalid sidecar sha256: " + evil_sha},
      {"sha256 in upper case",
       [&](auto& d, auto& img) { return at(d, img.sidecar_rel, with_field(img.sidecar, "sha256", upper_sha)); }, 0,
       Log::kExact, "invalid sidecar sha256: " + upper_sha},
      {"sha256 one digit short",
       [&](auto& d, auto& img) {
         // Dropping the first character leaves 63 digits.
         return at(d, img.sidecar_rel, with_field(img.sidecar, "sha256", img.sidecar.sha256.substr(1)));
       },
       0, Log::kExact, "invalid sidecar sha256: " + sha.substr(1)},
      {"image file missing",
       [&](auto& d, auto& img) {
         // A sidecar without its image is passed over silently.
         std::filesystem::remove(join_path(d, img.sidecar.rel_path));
         return at(d, img.sidecar_rel, serialize_sidecar(img.sidecar));
       },
       0, Log::kNone, ""},
      {"image path names a folder",
       [&](auto& d, auto& img) {
         std::filesystem::remove(join_path(d, img.sidecar.rel_path));
         // A folder at the image path is passed over like a missing file.
         std::filesystem::create_directories(join_path(d, img.sidecar.rel_path));
         return at(d, img.sidecar_rel, serialize_sidecar(img.sidecar));
       },
       0, Log::kNone, ""},
      {"upper-case extension JSON is not a sidecar",
       [&](auto& d, auto& img) { return at(d, "data/upper.JSON", serialize_sidecar(img.sidecar)); }, 0, Log::kNone, ""},
      {"a link to an intact sidecar is not followed",
       [&](auto& d, auto& img) {
         const std::string real = at(d, "elsewhere/real.json", serialize_sidecar(img.sidecar));
         // The link lies below data and its target in another folder; the walk does not follow it
         // and logs nothing.
         EXPECT_EQ(::symlink(join_path(d, real).c_str(), join_path(d, "data/link.json").c_str()), 0);
         return std::string("data/link.json");
       },
       0, Log::kNone, ""},
      {"the image is a link to a picture outside the library",
       [&](auto& d, auto& img) {
         const std::string image = join_path(d, img.sidecar.rel_path);
         std::filesystem::create_directories(join_path(d, "elsewhere"));
         std::filesystem::rename(image, join_path(d, "elsewhere/picture.webp"));
         // The image path is now a link to the moved picture, which the rebuild reports as lying
         // outside the library.
         EXPECT_EQ(::symlink(join_path(d, "elsewhere/picture.webp").c_str(), image.c_str()), 0);
         return at(d, img.sidecar_rel, serialize_sidecar(img.sidecar));
       },
       0, Log::kExact, "stored file lies outside the library: " + capture_rel_path(sha, 1704067200)},
      {"an unknown member nested 126 deep is skipped",
       [&](auto& d, auto& img) {
         std::string text = serialize_sidecar(img.sidecar);
         // kMaxJsonDepth - 1 opening and closing brackets inside the top-level object stay within
         // the parser's limit, so the unknown member is read and skipped.
         text.insert(1, "\"x\": " + std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']') + ",");
         return at(d, img.sidecar_rel, text);
       },
       1, Log::kNone, "", "Editor"},
      {"an unknown member nested 200,000 deep before the fields",
       [&](auto& d, auto& img) {
         std::string text = serialize_sidecar(img.sidecar);
         // Far past the limit: the sidecar is reported with the too-deep message and nothing is
         // inserted.
         text.insert(1, "\"x\": " + std::string(200000, '[') + std::string(200000, ']') + ",");
         return at(d, img.sidecar_rel, text);
       },
       0, Log::kExact, json_too_deep_message()},
      {"a FIFO named like a sidecar does not block",
       [&](auto& d, auto&) {
         // Opening a FIFO for reading waits for a writer, so the case expects the rebuild to
         // return, insert nothing and log nothing.
         EXPECT_EQ(::mkfifo(join_path(d, "data/pipe.json").c_str(), 0600), 0);
         return std::string("data/pipe.json");
       },
       0, Log::kNone, ""},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh application and data folder.
    AppFixture app;
    const std::string& data_dir = app.state.data_dir;
    const StoredImage image = store_image_file(data_dir, 1);
    // The case writes its files and yields the sidecar's absolute path, which the log line must
    // name.
    const std::string sidecar_path = join_path(data_dir, c.write(data_dir, image));
    ASSERT_EQ(image.sidecar.sha256, sha);

    ::testing::internal::CaptureStderr();
    const uint64_t count =
        app.state.db->with([&](Database& db) { return rebuild_from_sidecars(db, data_dir, app.state.ocr_queue); });
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(count, c.inserted);
    EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), static_cast<int64_t>(c.inserted));
    // One OCR job per inserted row.
    EXPECT_EQ(app.queued_jobs().size(), c.inserted);
    // Each log line starts with this Japanese text and the sidecar's absolute path in parentheses.
    const std::string prefix = "サイドカーの再構築をスキップ (" + sidecar_path + "): ";
    switch (c.log) {
      case Log::kNone:
        EXPECT_EQ(err, "");
        break;
      case Log::kExact:
        EXPECT_EQ(err, prefix + c.error + "\n");
        break;
      case Log::kAny:
        // A single line holding the prefix and a reason that is not empty.
        EXPECT_TRUE(err.starts_with(prefix) && err.size() > prefix.size() + 1 && err.ends_with("\n") &&
                    err.find('\n') == err.size() - 1)
            << err;
        break;
    }
    if (c.inserted == 1) {
      // The rebuilt row carries the sidecar's fields.
      auto row = find_by_sha(app.lib.db(), data_dir, image.sidecar.sha256).value();
      ASSERT_TRUE(row);
      EXPECT_EQ(row->app_name, c.app_name);
      EXPECT_EQ(row->window_title, "notes");
      EXPECT_EQ(row->created_at, 1704067200);
      EXPECT_EQ(row->rel_path, image.sidecar.rel_path);
    }
  }
}

// A sidecar that cannot be read is reported and passed over; the others are
// rebuilt and queued.
TEST(RebuildFromSidecars, ABadSidecarDoesNotStopTheOthers) {
  struct Case {
    const char* name;
    std::string text;
    // What the line after "(PATH): " says; empty: any reader error.
    std::string reason;
  } cases[] = {
      {"not JSON", "not json", ""},
      // What another program or a restored backup may leave below data: 400 KB
      // that ended the rebuild (and so every start) with a stack overflow.
      {"nested 200,000 deep before another member",
       "{\"x\":" + std::string(200000, '[') + std::string(200000, ']') + ",\"sha256\":\"00\"}",
       json_too_deep_message()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture app;
    const std::string& data_dir = app.state.data_dir;
    const StoredImage first = store_image_file(data_dir, 1);
    const StoredImage second = store_image_file(data_dir, 2);
    // Two good sidecars beside the bad one.
    write_text_file(join_path(data_dir, first.sidecar_rel), serialize_sidecar(first.sidecar));
    write_text_file(join_path(data_dir, second.sidecar_rel), serialize_sidecar(second.sidecar));
    const std::string bad = join_path(data_dir, "data/bad.json");
    write_text_file(bad, c.text);

    ::testing::internal::CaptureStderr();
    const uint64_t count =
        app.state.db->with([&](Database& db) { return rebuild_from_sidecars(db, data_dir, app.state.ocr_queue); });
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Both good sidecars are rebuilt and queued despite the bad one.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(app.lib.scalar("SELECT COUNT(*) FROM captures"), 2);
    EXPECT_EQ(app.queued_jobs().size(), 2u);
    const std::string line = "サイドカーの再構築をスキップ (" + bad + "): ";
    // An empty reason accepts any reader error after the prefix.
    if (c.reason.empty())
      EXPECT_TRUE(err.starts_with(line)) << err;
    else
      EXPECT_EQ(err, line + c.reason + "\n");
  }
}

TEST(RebuildFromSidecars, InSlicesTheLockIsFreeBetweenSlicesAndNothingIsInsertedTwice) {
  AppFixture app;
  const std::string& data_dir = app.state.data_dir;
  std::vector<StoredImage> stored;
  // Seven images with their sidecars, rebuilt below in slices of three.
  for (int i = 1; i <= 7; ++i) {
    stored.push_back(store_image_file(data_dir, i));
    write_text_file(join_path(data_dir, stored.back().sidecar_rel), serialize_sidecar(stored.back().sidecar));
  }
  std::vector<std::pair<size_t, size_t>> heard;
  std::vector<int64_t> rows_between;
  // Between slices the lock is free: another writer (here the progress
  // itself) gets the database and sees the slices so far committed. A
  // capture it inserts meanwhile is passed over by the later slices.
  const uint64_t count =
      rebuild_from_sidecars_in_slices(*app.state.db, data_dir, app.state.ocr_queue, 3, [&](size_t done, size_t total) {
        heard.emplace_back(done, total);
        // The row count at each call shows what the slices so far have committed.
        rows_between.push_back(app.lib.scalar("SELECT COUNT(*) FROM captures"));
        // After the first slice, the first image without a row, the fourth, is inserted here
        // through the same shared database under the app name "Elsewhere", which needs the lock
        // that the rebuild does not hold between slices.
        if (done == 3) {
          for (const auto& image : stored) {
            if (app.lib.scalar("SELECT COUNT(*) FROM captures WHERE sha256 = '" + image.sidecar.sha256 + "'") != 0)
              continue;
            app.state.db->with([&](Database& db) {
              NewCapture c{image.sidecar.sha256,
                           image.sidecar.rel_path,
                           16,
                           8,
                           image.sidecar.bytes,
                           "webp",
                           "Elsewhere",
                           std::nullopt,
                           std::nullopt,
                           std::nullopt,
                           1704067200};
              ASSERT_TRUE(insert_capture(db, data_dir, c));
            });
            break;
          }
        }
      });
  // Called before the first slice and after each one: 0, 3, 6, then 7 of 7.
  EXPECT_EQ((std::vector<std::pair<size_t, size_t>>{{0, 7}, {3, 7}, {6, 7}, {7, 7}}), heard);
  ASSERT_EQ(rows_between.size(), 4u);
  EXPECT_EQ(rows_between[0], 0);
  EXPECT_EQ(rows_between[1], 3) << "the first slice is committed before the second begins";
  // By the last call all seven are present: six rebuilt and one inserted by the callback.
  EXPECT_EQ(rows_between[3], 7);
  EXPECT_EQ(count, 6u) << "the capture stored between slices is not inserted again";
  EXPECT_EQ(app.lib.scalar("SELECT COUNT(DISTINCT sha256) FROM captures"), 7);
  // Jobs are queued only for the rows the rebuild itself inserted.
  EXPECT_EQ(app.queued_jobs().size(), 6u);
}

TEST(CollectSidecarFiles, MissingFolderIsSilent) {
  TempDir tmp;
  std::vector<std::string> files;
  ::testing::internal::CaptureStderr();
  // A folder that does not exist adds no file and prints nothing.
  collect_sidecar_files(tmp.file("nothing-here"), files, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(files.empty());
}

}  // namespace
}  // namespace velmora

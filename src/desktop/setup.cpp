#include "desktop/setup.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <string_view>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "desktop/commands/settings_commands.h"
#include "desktop/hotkeys.h"
#include "desktop/texts.h"
#include "desktop/window_place.h"
#include "intake/ocr_worker.h"
#include "intake/rebuild.h"
#include "library/file_store.h"
#include "library/index_merger.h"
#include "library/paths.h"
#include "library/private_modes.h"
#include "library/schema.h"
#include "library/trash.h"
#include "library/text_ends.h"
#include "library/wal_checkpointer.h"
#include "platform/thread_priority.h"

namespace velmora {

namespace {

// Step 6: a new database, or one without a single capture (trashed ones
// count), is refilled from the sidecar files.
Result<bool> rebuild_needed(Database& db, bool recreated) {
  if (recreated) return true;
  VELMORA_ASSIGN(auto stmt, db.prepare("SELECT COUNT(*) FROM captures"));
  VELMORA_ASSIGN(const bool has_row, stmt.step());
  if (!has_row) return fail("SELECT COUNT(*) FROM captures returned no row");
  return stmt.column_int(0) == 0;
}

// The highest capture id, up to which the worker queues the captures an
// earlier run left pending; 0 when it cannot be read (nothing is queued).
int64_t last_capture_id(Database& db) {
  auto stmt = db.prepare("SELECT COALESCE(MAX(id), 0) FROM captures");
  if (!stmt) return 0;
  auto row = stmt->step();
  return row && *row ? stmt->column_int(0) : 0;
}

// The pages hear how far a restore at start has come: the main window is
// up (and answers its listens) while the start waits for it. At most one
// event every kRestoreProgressEvery and the last count, then one that says
// it has ended. Used on the one thread that applies the restore.
constexpr std::chrono::milliseconds kRestoreProgressEvery{100};
constexpr std::string_view kRestoreProgressEvent = "velmora://restore-progress";
constexpr std::string_view kRebuildProgressEvent = "velmora://rebuild-progress";
constexpr std::string_view kSearchIndexProgressEvent = "velmora://search-index-progress";
// The pause between two slices of the fill, in which a waiting store or
// command takes the lock before the fill takes it again.
constexpr std::chrono::milliseconds kFillPause{5};

// Fills the table of text ends of a library that had none (or whose table
// was made again), kTextEndsFillSlice captures per take of the lock, on a
// thread of its own at background priority; the searches take the
// reference statement until it is done. The pages hear how far it has come,
// at most every kRestoreProgressEvery, and when it is done. A failed slice
// ends the fill: the next start goes on where it stopped.
void spawn_text_ends_fill(std::shared_ptr<SharedDatabase> db, Broadcaster& events, std::string language) {
  std::thread([db = std::move(db), &events, language = std::move(language)] {
    (void)lower_thread_priority();
    std::chrono::steady_clock::time_point last{};
    bool first = true;
    Status filled = fill_text_ends(*db, kFillPause, [&](const TextEndsFill& step) {
      const auto now = std::chrono::steady_clock::now();
      if (!step.finished && !first && now - last < kRestoreProgressEvery) return;
      first = false;
      last = now;
      (void)events.emit(
          kSearchIndexProgressEvent,
          Json{{"done", step.done}, {"total", step.total}, {"finished", step.finished}, {"language", language}});
    });
    if (!filled) std::cerr << desktop::text::search_index_fill_failed(filled.error().message) << std::endl;
  }).detach();
}

class RestoreProgress {
 public:
  // `db_path`: the library's database before the restore, whose language
  // the events name (the pages cannot ask for it until the start is done).
  RestoreProgress(Broadcaster& events, std::string db_path) : events_(events), db_path_(std::move(db_path)) {}

  RestoreOptions options(RestoreOptions base) {
    std::function<void(uint64_t, uint64_t)> inner = std::move(base.progress);
    base.progress = [this, inner = std::move(inner)](uint64_t done, uint64_t total) {
      if (inner) inner(done, total);
      const auto now = std::chrono::steady_clock::now();
      const bool last = total > 0 && done == total;
      if (begun_ && !last && now - last_ < kRestoreProgressEvery) return;
      begun_ = true;
      last_ = now;
      send(done, total, false);
    };
    return base;
  }

  void ended() {
    if (begun_) send(0, 0, true);
  }

 private:
  void send(uint64_t done, uint64_t total, bool finished) {
    if (!language_) language_ = peek_language(db_path_);
    (void)events_.emit(kRestoreProgressEvent,
                       Json{{"done", done}, {"total", total}, {"finished", finished}, {"language", *language_}});
  }

  Broadcaster& events_;
  const std::string db_path_;
  std::optional<std::string> language_;
  std::chrono::steady_clock::time_point last_{};
  bool begun_ = false;
};

}  // namespace

SetupSteps default_setup_steps() {
  SetupSteps steps;
  steps.build_overlay_windows = build_overlay_windows;
  steps.build_settings_window = build_settings_window;
  steps.build_help_window = build_help_window;
  steps.build_tray = build_tray;
  steps.attach_main_window_handler = attach_main_window_handler;
  steps.register_hotkeys = register_startup_hotkeys;
  steps.set_autostart = set_autostart;
  return steps;
}

std::string rebuild_message(uint64_t count) { return desktop::text::rebuilt_from_sidecars(count); }

Result<AppState*> setup(const ShellServices& app, ManagedState& managed, const SetupOptions& options) {
  VELMORA_ASSIGN(const std::string data_dir, resolve_data_dir(options.env));
  VELMORA_TRY(create_dir_all(join_path(data_dir, "data")));
  {
    RestoreProgress progress(*app.broadcaster, join_path(data_dir, "db.sqlite"));
    apply_pending_restore(data_dir, progress.options(options.restore));
    progress.ended();
  }
  // Before the database opens: SQLite gives its log files the database
  // file's mode.
  (void)tighten_library_entries(data_dir);
  // Files a killed run of either program left behind, and the modes of a
  // library written before its files were private, off the start's path.
  spawn_startup_file_upkeep(data_dir);
  (void)app.file_protocol->allow_folder(join_path(data_dir, "data"));

  VELMORA_ASSIGN(RepairedDatabase opened, open_database_with_repair(join_path(data_dir, "db.sqlite")));
  VELMORA_ASSIGN(const bool needs_rebuild, rebuild_needed(*opened.db, opened.recreated));
  const int64_t last_id = needs_rebuild ? 0 : last_capture_id(*opened.db);
  // An unreadable settings table leaves every setting at its default.
  std::map<std::string, std::string> rows;
  if (auto read = read_setting_rows(*opened.db)) rows = std::move(*read);
  const Settings settings = settings_from_map(rows);

  // The commits of the shared connection no longer copy the log into the
  // database themselves: a commit that did held the lock for that copy.
  std::shared_ptr<WalCheckpointer> checkpointer;
  if (auto started = WalCheckpointer::start(join_path(data_dir, "db.sqlite"))) {
    checkpointer = std::move(*started);
    checkpointer->attach(*opened.db);
  }
  const bool fill_ends = prepare_text_ends(*opened.db).value_or(TextEndsOpen::kComplete) == TextEndsOpen::kFilling;
  auto db = std::make_shared<SharedDatabase>(std::move(opened.db));
  // Nor do they merge the full-text index: the merger does, in small steps.
  std::shared_ptr<IndexMerger> merger = IndexMerger::start(db);
  spawn_startup_purge(db, data_dir);
  if (fill_ends) spawn_text_ends_fill(db, *app.broadcaster, settings.language);

  auto languages = std::make_shared<OcrLanguages>(parse_ocr_langs(settings.ocr_langs));
  auto [sender, receiver] = make_ocr_queue();
  TextRecognitionService& recognition = options.recognition ? *options.recognition : default_text_recognition_service();
  // The jobs an earlier run had queued ended with it. A rebuild queues every
  // row it makes itself.
  std::optional<PendingOcr> pending;
  if (!needs_rebuild) pending = PendingOcr{data_dir, sender, last_id};
  spawn_ocr_worker(std::move(receiver), *app.broadcaster, db, languages, recognition, std::move(pending));

  if (needs_rebuild) {
    // In slices, so the OCR worker's first results are stored while the
    // rest is read; the main page shows how far it has come.
    Broadcaster& events = *app.broadcaster;
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    auto progress = [&events, last, language = settings.language](size_t done, size_t total) {
      const auto now = std::chrono::steady_clock::now();
      if (total == 0 || (done != 0 && done != total && now - *last < kRestoreProgressEvery)) return;
      *last = now;
      (void)events.emit(kRebuildProgressEvent,
                        Json{{"done", done}, {"total", total}, {"finished", done == total}, {"language", language}});
    };
    const uint64_t restored = rebuild_from_sidecars_in_slices(*db, data_dir, sender, kRebuildSlice, progress);
    std::cerr << rebuild_message(restored) << std::endl;
  }

  // Never freed: commands, handlers and the hotkey handler reach it through
  // the managed state until the process ends.
  auto* state = new AppState();
  state->ocr_queue = std::move(sender);
  state->data_dir = data_dir;
  state->db = db;
  state->checkpointer = std::move(checkpointer);
  state->merger = std::move(merger);
  state->ocr_languages = languages;
  state->config_dir = config_folder(options.env).value_or("");
  managed.place(state);

  VELMORA_ASSIGN(const std::vector<Monitor> monitors, app.windows->monitors());
  const SetupSteps& steps = options.steps;
  VELMORA_TRY(steps.build_overlay_windows(app, *state, monitors));
  VELMORA_TRY(steps.build_settings_window(app));
  VELMORA_TRY(steps.build_help_window(app));
  VELMORA_TRY(steps.build_tray(app, *state, options.tray_icon));
  steps.attach_main_window_handler(app, *state);
  steps.register_hotkeys(app, *state, settings);
  (void)steps.set_autostart(app, settings.autostart);
  return state;
}

}  // namespace velmora

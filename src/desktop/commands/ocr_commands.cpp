/*
 * Serves the OCR commands: which recognition languages are installed, OCR counts, re-running
 * recognition for one capture or for every retry candidate, and rebuilding from sidecar files on a
 * detached, lower-priority thread. Each re-run first resolves the stored image path, then marks
 * the capture pending in the database, and only then enqueues it on the state's OCR queue. The
 * lookup of installed languages can be passed in, so register_ocr_commands can use another source
 * than the default tessdata folder.
 */
#include "desktop/commands/ocr_commands.h"

#include <iostream>
#include <optional>
#include <thread>
#include <utility>

#include "intake/rebuild.h"
#include "intake/store_pipeline.h"
#include "intake/texts.h"
#include "library/captures.h"
#include "library/ocr_rerun.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "platform/tesseract_recognition.h"
#include "platform/thread_priority.h"

namespace velmora {

std::vector<std::string> system_recognition_languages() { return installed_language_tags(default_tessdata_dir()); }

OcrStatus ocr_status(const InstalledLanguages& installed) {
  OcrStatus status;
  status.languages = installed();
  for (const std::string& tag : status.languages) {
    // A tag counts as Japanese when its first two characters are j and a in either case: "ja" and
    // "JA" match, "jpn" does not.
    if (tag.size() >= 2 && (tag[0] == 'j' || tag[0] == 'J') && (tag[1] == 'a' || tag[1] == 'A')) {
      status.japanese = true;
    }
  }
  return status;
}

Json ocr_status_json(const OcrStatus& status) {
  Json obj = Json::object();
  obj["languages"] = strings_json(status.languages);
  obj["japanese"] = status.japanese;
  return obj;
}

Result<OcrStats> ocr_stats(const AppState& state) {
  return state.db->with([](Database& db) { return load_ocr_stats(db); });
}

// Marks the capture's OCR as pending; reocr_capture calls it while holding the lock.
Result<int64_t> reset_ocr_state(Database& db, int64_t capture_id) { return mark_ocr_pending(db, capture_id); }

Status reocr_capture(const AppState& state, int64_t id) {
  // The lookup, the path check and the reset share one lock, so a refused path leaves the OCR
  // state untouched.
  VELMORA_ASSIGN(std::string image, state.db->with([&](Database& db) -> Result<std::string> {
    VELMORA_ASSIGN(std::optional<CaptureRow> found, find_by_id(db, state.data_dir, id));
    if (!found) return fail("capture not found: " + std::to_string(id));
    // A row from a restored backup or another program may name a file
    // outside the library: it is refused before its state changes.
    VELMORA_ASSIGN(std::string path, resolve_stored_file(state.data_dir, found->rel_path));
    VELMORA_TRY(reset_ocr_state(db, id));
    return path;
  }));
  // Enqueued only after the lock is released, with the resolved path rather than the stored
  // relative one.
  enqueue_ocr(state.ocr_queue, id, image);
  return ok();
}

Result<int64_t> reocr_failed(const AppState& state) {
  VELMORA_ASSIGN(std::vector<OcrRetryCandidate> pending,
                 state.db->with([](Database& db) { return list_ocr_retry_candidates(db); }));
  int64_t queued = 0;
  for (const auto& capture : pending) {
    // Resolved without the lock; each candidate takes the lock again only for its own mark, so a
    // bad path skips just that capture.
    auto image = resolve_stored_file(state.data_dir, capture.rel_path);
    if (!image) {
      // Passed over as it is; the others are still queued.
      std::cerr << intake::text::ocr_rerun_skipped(capture.id, image.error().message) << std::endl;
      continue;
    }
    // A database error ends the run with that error; captures enqueued before it stay on the
    // queue.
    VELMORA_TRY(state.db->with([&](Database& db) { return mark_ocr_pending(db, capture.id); }));
    enqueue_ocr(state.ocr_queue, capture.id, *image);
    ++queued;
  }
  return queued;
}

void reindex_from_disk(const AppState& state, std::function<void(uint64_t)> answer) {
  // The thread keeps its own copies of the database handle, data directory and queue, not the
  // state, because it outlives the command.
  std::thread([db = state.db, data_dir = state.data_dir, queue = state.ocr_queue, answer = std::move(answer)] {
    (void)lower_thread_priority();
    // Rebuilds in slices of kRebuildSlice and passes the returned count to answer on this thread.
    answer(rebuild_from_sidecars_in_slices(*db, data_dir, queue, kRebuildSlice));
  }).detach();
}

// The default registration uses the tessdata lookup; the other overload takes any lookup.
void register_ocr_commands(CommandTable& table) { register_ocr_commands(table, system_recognition_languages); }

void register_ocr_commands(CommandTable& table, InstalledLanguages installed) {
  table.add("ocr_stats", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(OcrStats stats, ocr_stats(*ctx.state));
    return ocr_stats_json(stats);
  });
  // The system is asked, not the ocr_langs setting: the page warns about
  // what cannot be recognised at all. Needs no state.
  table.add("ocr_status", false,
            [installed = std::move(installed)](CommandContext&, const CommandArgs&) -> Result<Json> {
              return ocr_status_json(ocr_status(installed));
            });
  table.add("reocr_capture", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_TRY(reocr_capture(*ctx.state, id));
    return Json(nullptr);
  });
  table.add("reocr_failed", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(int64_t count, reocr_failed(*ctx.state));
    return Json(count);
  });
  // Registered with add_late: the answer is sent from the rebuild thread once it finishes, not
  // when the handler returns.
  table.add_late("reindex_from_disk", true, [](CommandContext& ctx, const CommandArgs&, AnswerFn answer) {
    reindex_from_disk(*ctx.state, [answer = std::move(answer)](uint64_t count) { answer(Json(count)); });
  });
}

}  // namespace velmora

// The commands with which the user watches and steers text recognition: the
// counts by OCR state, the recognition languages installed on the system,
// recognising one capture or every pending and failed one again, and the
// rebuild of lost rows from the sidecar files. The recognition itself is done
// later by the OCR worker from the jobs queued here.
//
// Thread contract: the bodies run on the dispatcher's thread. reocr_failed
// takes the database lock once per capture, so that the worker can store the
// results of jobs queued earlier in the same call; reindex_from_disk runs on a
// thread of its own and takes it for a slice of sidecars at a time, so that
// neither the commands behind it nor the worker's stores wait for the whole
// walk. ocr_status takes no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/db.h"
#include "library/json.h"
#include "library/ocr_stats.h"
#include "library/result.h"

namespace velmora {

// The languages the system can recognise, as language tags, asked afresh on
// every call.
using InstalledLanguages = std::function<std::vector<std::string>()>;

// The languages of the system's Tesseract data folder (default_tessdata_dir).
std::vector<std::string> system_recognition_languages();

// What the main page needs to warn about missing Japanese recognition.
struct OcrStatus {
  std::vector<std::string> languages;
  bool japanese = false;  // some tag begins with "ja", ASCII case ignored
};

// The installed languages as the source lists them; never fails.
OcrStatus ocr_status(const InstalledLanguages& installed);
// {"languages": [...], "japanese": bool}
Json ocr_status_json(const OcrStatus& status);

// load_ocr_stats under the database lock.
Result<OcrStats> ocr_stats(const AppState& state);

// Makes the capture pending again and clears its last failure text; its
// lines and full-text row stay until the worker replaces them. Returns the
// number of rows changed, or the database error.
// REQUIRES: the caller holds `db` exclusively.
Result<int64_t> reset_ocr_state(Database& db, int64_t capture_id);

// Resets the capture (trashed or not) and queues it for recognition. Fails
// with "capture not found: <id>" for an unknown id, or a database error's
// text; then nothing is queued.
Status reocr_capture(const AppState& state, int64_t id);

// Resets and queues, in id order, every live capture that is pending or
// failed, and returns how many were collected. A database error in the
// collecting query queues nothing; one while resetting a capture ends the
// command, those before it stay reset and queued.
Result<int64_t> reocr_failed(const AppState& state);

// Rebuilds the rows of stored images whose sidecar the database does not
// know, queueing each for recognition, on a thread of its own at background
// priority, kRebuildSlice sidecars per take of the lock (a capture stored
// between two takes is known by its hash, so nothing is inserted twice);
// `answer` then hears how many rows were inserted, on that thread. Problems
// with single files are only logged.
void reindex_from_disk(const AppState& state, std::function<void(uint64_t)> answer);

// Adds ocr_stats, ocr_status, reocr_capture, reocr_failed and
// reindex_from_disk; ocr_status asks the system's recognition languages.
void register_ocr_commands(CommandTable& table);
// The same, with ocr_status asking `installed` instead (tests give a folder
// of their own).
void register_ocr_commands(CommandTable& table, InstalledLanguages installed);

}  // namespace velmora

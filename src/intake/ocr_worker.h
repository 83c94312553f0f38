// The OCR worker of the desktop program: one background thread that takes
// OcrJobs in queue order, recognises each stored image and stores the text,
// or marks the capture failed, then announces "velmora://ocr-done".
//
// Locks: the language list's lock only while it is copied at the start of a
// job, the database lock only for the store transaction or the failure mark;
// never both. Decoding, enlarging and recognition run without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "intake/app_state.h"
#include "intake/ocr_queue.h"
#include "library/db.h"
#include "intake/image.h"
#include "library/locked.h"
#include "library/ocr_store.h"
#include "library/result.h"
#include "platform/broadcaster.h"
#include "platform/text_recognition.h"

namespace velmora {

// The height in pixels of the picture's typical line of text: the median
// height of the bands of rows that something with many strokes is drawn
// across (a line of text), bands under kMinTextRows rows (rules, borders)
// not counted. 0 when the picture shows no such band.
inline constexpr uint32_t kMinTextRows = 4;
uint32_t typical_text_height(const RgbaImage& image);

// Pictures larger than clips are read from a copy enlarged twice only when
// their typical text is lower than this many pixels: there the reading as
// stored loses words the enlarged one finds (a seventh of 8 px text).
// Screens of interface text (13-16 px) read as stored find the words the
// engine finds in the file; the enlarged copy would find a few more
// Japanese words, but reading it takes about one and a half times the
// processor time of reading the file as it is, which no number of threads
// hides on a busy machine.
inline constexpr uint32_t kEnlargeBelowTextHeight = 10;

// Pictures larger than clips read as stored have the lines of other than
// ASCII text the engine is less sure of than this (of 100) read again
// from enlarged copies. Japanese lines misread in a band were read with
// 76 to 92; English lines mostly above 90, and they read alike enlarged.
// Each copy read costs about as much as a tenth of the whole screen's
// first reading; read again, the lines read with 85 to 92 added at most
// a Japanese word a screen, and without them a screen still reads at
// least the words the command line finds: they are left as read.
inline constexpr float kSecondLookBelowCertainty = 85;

// Pictures of at most this many pixels that may be enlarged are read both
// as stored and enlarged twice, and the two readings merged.
inline constexpr uint64_t kReadTwiceMaxPixels = 400 * 1000;

// One reading of a picture: its lines, boxes in the stored picture's
// pixels, and the engine's certainty of each.
struct Reading {
  std::vector<TextLine> lines;
  std::vector<float> certainties;
};

// The lines of two readings of one picture: every line of `first`, except
// that a line of `second` the engine was surer of replaces the lines of
// `first` at its place, and one where `first` has none is added, in
// reading order (before the first line that starts below it). When the
// engine gave no certainty (all 0) for either reading, the lines of `first`.
std::vector<TextLine> merge_readings(const Reading& first, const Reading& second);

// Recognises one stored image. Small images (height at most 799 and doubled
// width at most 8192) are read from a copy enlarged twice with Lanczos3:
// clips of at most kReadTwiceMaxPixels also as stored, at the same time, the
// readings merged (merge_readings); larger ones only when their typical text
// is small (typical_text_height below kEnlargeBelowTextHeight). The others
// are read as stored, and then each line of other than ASCII text the engine
// was less sure of than kSecondLookBelowCertainty once more from an enlarged
// copy of the line (the least sure first, up to an eighth of the picture),
// the readings merged. Copies are read from memory, no file is written.
// Boxes are always in the stored image's pixels.
Result<RecognizedText> recognize_stored_image(const std::string& image_path,
                                              const std::vector<std::string>& language_tags,
                                              TextRecognitionService& service);

// Runs one job to its end: recognition, then store or failure mark under the
// database lock, then the event. Never fails.
void run_ocr_job(const OcrJob& job, Broadcaster& events, SharedDatabase& db, const OcrLanguages& languages,
                 TextRecognitionService& service);

// Captures whose jobs an earlier run of the program dropped when it ended
// (queued jobs do not outlive the process): they are still pending (OCR
// state 0) at the next start.
struct PendingOcr {
  std::string data_dir;
  // A sending end of the worker's own queue, dropped once they are queued.
  OcrSender queue;
  // The highest capture id when the set-up looked; captures stored after
  // it are queued by whatever stored them.
  int64_t last_id = 0;
};

// How many pending captures are read under one taking of the database lock.
inline constexpr int64_t kPendingOcrBatch = 256;

// Queues every capture with an id up to pending.last_id whose OCR state is
// pending, in ascending id, the trash included (the worker recognises those
// too). Reads batches of kPendingOcrBatch rows through the partial index of
// pending captures, taking the database lock for each batch only, so the
// first page and the commands are not held up by a large backlog. A capture
// whose stored path leaves the library is passed over with the line
// text::ocr_rerun_skipped (the capture's id and the error) on standard
// error; a database
// error ends the queueing (the captures stay pending for the next start).
// Returns how many were queued.
uint64_t queue_pending_ocr(SharedDatabase& db, const PendingOcr& pending);

// The worker thread's body: queues the pending captures first (when given),
// then returns once the queue is drained and every sending end is gone.
void run_ocr_worker(OcrReceiver receiver, Broadcaster& events, std::shared_ptr<SharedDatabase> db,
                    std::shared_ptr<OcrLanguages> languages, TextRecognitionService& service,
                    std::optional<PendingOcr> pending = std::nullopt);

// Starts run_ocr_worker on a detached thread, so the pending captures are
// looked for off the start's path. REQUIRES: `events` and `service`
// outlive the program.
void spawn_ocr_worker(OcrReceiver receiver, Broadcaster& events, std::shared_ptr<SharedDatabase> db,
                      std::shared_ptr<OcrLanguages> languages, TextRecognitionService& service,
                      std::optional<PendingOcr> pending = std::nullopt);

// Creates a new private file "velmora-ocr-<pid>-<nanoseconds>.png" in the
// user's temporary folder (TMPDIR, else /tmp): create-new, no link followed,
// owner only; another name is tried when one exists. Returns the path and an
// open descriptor. The process id lets a later start-up tell the files of a
// killed process from those in use.
struct TempFile {
  std::string path;
  int fd = -1;
};
Result<TempFile> create_ocr_temp_file();

// Removes the files create_ocr_temp_file left in the temporary folder when
// its process was killed: only names of that form, only regular files of
// this user, only those whose process is gone. Returns how many.
uint64_t remove_stale_ocr_temp_files();

// At start-up of either program, on a detached thread, never blocking the
// start: removes the temporary files of killed processes, below
// data_dir/data and in the temporary folder (each file holds capture
// content), and takes group and other access away from every folder and
// file of the library (tighten_library_tree), which a library written by an
// earlier version, or copied in, may still give.
void spawn_startup_file_upkeep(std::string data_dir);

}  // namespace velmora

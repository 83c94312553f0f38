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
#include <string>
#include <vector>

#include "intake/app_state.h"
#include "intake/ocr_queue.h"
#include "library/db.h"
#include "library/locked.h"
#include "library/ocr_store.h"
#include "library/result.h"
#include "platform/broadcaster.h"
#include "platform/text_recognition.h"

namespace velmora {


// Recognises one stored image: small images (height at most 799 and doubled
// width at most 8192) are enlarged twice with Lanczos3 into a private
// temporary PNG first and their boxes scaled back, so the result is always in
// the stored image's pixels. The temporary file never outlives the call.
Result<RecognizedText> recognize_stored_image(const std::string& image_path,
                                              const std::vector<std::string>& language_tags,
                                              TextRecognitionService& service);

// Runs one job to its end: recognition, then store or failure mark under the
// database lock, then the event. Never fails.
void run_ocr_job(const OcrJob& job, Broadcaster& events, SharedDatabase& db, const OcrLanguages& languages,
                 TextRecognitionService& service);

// The worker thread's body: returns once the queue is drained and every
// sending end is gone.
void run_ocr_worker(OcrReceiver receiver, Broadcaster& events, std::shared_ptr<SharedDatabase> db,
                    std::shared_ptr<OcrLanguages> languages, TextRecognitionService& service);

// Starts run_ocr_worker on a detached thread. REQUIRES: `events` and
// `service` outlive the program.
void spawn_ocr_worker(OcrReceiver receiver, Broadcaster& events, std::shared_ptr<SharedDatabase> db,
                      std::shared_ptr<OcrLanguages> languages, TextRecognitionService& service);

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

// At start-up of either program: removes on a detached thread the
// temporary files of killed processes, below data_dir/data and in the
// temporary folder (each file holds capture content), never blocking the
// start.
void spawn_stale_temp_cleanup(std::string data_dir);

}  // namespace velmora

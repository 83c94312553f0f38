// The export command of the library page: the chosen captures as PNG files,
// as text files of their recognised text, or as one PDF document, in a new
// folder below the data directory that is then opened in the file manager.
// Runs on the event-loop thread; the database lock is held only while one
// capture or its text is loaded, never while decoding or writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <optional>
#include <string>
#include <vector>

#include "desktop/dispatcher.h"
#include "desktop/texts.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

using desktop::text::kNoOcrTextToExportMessage;
using desktop::text::kNothingExportedMessage;
using desktop::text::kNothingToExportMessage;
using desktop::text::kUnsupportedFormatMessage;

// Command export_captures: format "png", "text" or "pdf" (exactly). Writes
// into data_dir/exports/<now_secs>, one file per id in the given order (ids
// without a capture skipped, a capture in the trash exported too, a repeated
// id exported again), and answers that folder's path. Errors: the three
// messages above, the system's, the database's, the image decoder's or
// encoder's or the PDF writer's text. The files (0600, the folders 0700)
// get their names only once all are written: after an error none of them
// is left, nor the folder when this export made it, and the file manager is
// not opened. A text export in which every capture has no recognised text
// (OCR pending, failed or nothing read) would write only empty files: it is
// refused with kNoOcrTextToExportMessage.
// `opened` receives the file manager's error when the folder was written
// but could not be shown (nothing is started where no file manager is
// registered for folders); it is left alone otherwise.
Result<std::string> export_captures(const ShellServices& app, const AppState& state, const std::vector<int64_t>& ids,
                                    const std::string& format, std::optional<std::string>* open_error = nullptr);

// Adds export_captures.
void register_export_commands(CommandTable& table);

}  // namespace velmora

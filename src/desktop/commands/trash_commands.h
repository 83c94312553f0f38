// The trash commands of the pages: moving captures into the trash and out
// again, listing and counting the trash, and removing trashed captures for
// good (one, all, or those past the retention period). Moving to the trash
// only stamps the row; nothing is removed until a purge. No command
// broadcasts: the pages reload what they show from the answers.
//
// Thread contract: the bodies run on the dispatcher's thread. Each takes the
// database lock of the state once and holds it for all of its work, the file
// removals of a purge included, so that the OCR worker and imports wait
// until a purge is complete.
#pragma once

#include <cstdint>
#include <vector>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/captures.h"
#include "library/result.h"

namespace velmora {

// Page size of list_trash when the page gives none.
inline constexpr int64_t kDefaultTrashPage = 200;

// Puts the capture into the trash, stamped with the current time (again,
// when it is there already). An id that names no capture changes nothing.
// Fails only with a database error's text.
Status delete_capture(const AppState& state, int64_t id);

// Takes the capture out of the trash; a live capture or an unknown id
// changes nothing. Fails only with a database error's text.
Status restore_capture(const AppState& state, int64_t id);

// Trashed captures, most recently trashed first, paged by SQLite's rules (a
// negative limit means all, a negative offset counts as 0). Fails with a
// database error's text.
Result<std::vector<CaptureRow>> list_trash(const AppState& state, int64_t limit, int64_t offset);

// The number of trashed captures, or a database error's text.
Result<int64_t> trash_count(const AppState& state);

// Deletes one trashed capture for good with its rows and files. Fails with
// text::kCaptureNotFound for an unknown id, text::kNotInTrash (not an item
// of the trash) for a live capture (never purged here), or a database error's text.
Status purge_capture(const AppState& state, int64_t id);

// Deletes every trashed capture for good, most recently trashed first, and
// returns how many. The first failure ends the command with its text; those
// purged before it stay purged.
Result<int64_t> empty_trash(const AppState& state);

// The retention purge on demand: returns the number of captures trashed
// longer ago than the trash_retention_days setting (0 when the setting is
// below 1 or absent), or the purge's error text.
Result<int64_t> run_retention_now(const AppState& state);

// Adds delete_capture, restore_capture, list_trash, trash_count,
// purge_capture, empty_trash and run_retention_now.
void register_trash_commands(CommandTable& table);

}  // namespace velmora

// The commands that change or read what the user adds to a capture: its
// title, its favourite mark and its tags. None checks that the capture exists
// or is outside the trash (the pages only send ids they show), none emits an
// event and none touches a file: the sidecar keeps the title the capture had
// when it was stored.
//
// Thread contract: the bodies run on the dispatcher's thread and take the
// database lock of the state once, holding it until their last statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/dispatcher.h"
#include "intake/app_state.h"
#include "library/result.h"

namespace velmora {

// Sets the capture's title: trimmed of Unicode white space, then
// NFKC-normalised; blank stores no title. The full-text row is replaced in
// the same transaction, so the capture is found by its new title and no
// longer by its old one. On failure nothing changes; fails with a database
// error's text.
Status rename_capture(const AppState& state, int64_t id, std::string_view title);

// Sets (not flips) the favourite mark. Fails with a database error's text.
Status toggle_favorite(const AppState& state, int64_t id, bool on);

// Links the tag (trimmed, otherwise unchanged: no normalisation, no case
// change) to the capture, creating the tag when it is new. A blank name does
// nothing; a link that exists stays the only one. Fails with a database
// error's text.
Status add_tag(const AppState& state, int64_t id, std::string_view name);

// Unlinks the tag (trimmed) from the capture; the tag itself stays. Fails
// with a database error's text.
Status remove_tag(const AppState& state, int64_t id, std::string_view name);

// The capture's tag names in byte order, also for a trashed capture. Fails
// with a database error's text.
Result<std::vector<std::string>> tags_for(const AppState& state, int64_t id);

// Every tag carried by at least one capture outside the trash, once, in byte
// order. Fails with a database error's text.
Result<std::vector<std::string>> all_tags(const AppState& state);

// Adds rename_capture, toggle_favorite, add_tag, remove_tag, tags_for and
// all_tags.
void register_metadata_commands(CommandTable& table);

}  // namespace velmora

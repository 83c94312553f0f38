// Candidates for a word of one or two characters, which the trigram index
// cannot match itself: the captures that may hold it, read from the index's
// own vocabulary and the ends of the texts kept beside it, so that the
// substring statement runs on them alone.
//
// Thread contract: runs on the caller's connection (REQUIRES: the caller
// holds it exclusively, e.g. inside SharedDatabase::with).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/db.h"
#include "library/result.h"

namespace velmora::search_detail {

// The candidates of a word of one or two characters in ascending id order:
// a set of capture ids that holds every live capture the word's LIKE test
// accepts. Nothing when the word is common (more than a few thousand
// candidates, or than one in twenty captures of a larger library, or one
// trigram of it held by most captures its first holders span), when the
// word has another length, or when the index cannot
// vouch for the captures it does not name; the caller then runs the
// reference statement.
// Returns the database error otherwise.
Result<std::optional<std::vector<int64_t>>> short_word_candidates(Database& db, const std::string& word);

}  // namespace velmora::search_detail

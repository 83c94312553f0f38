// Where a searched text lies in one capture: the word of a query that is
// looked for, and the recognised lines of the capture that contain it. The
// viewer of the desktop program outlines these lines on the image, and
// velmora-mcp's hit_lines tool answers them.
//
// Thread contract: choose_hit_term is pure and safe for concurrent use;
// find_hit_lines REQUIRES that the caller holds `db` exclusively (in the
// desktop program, inside SharedDatabase::with).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/db.h"
#include "library/ocr_store.h"
#include "library/result.h"

namespace velmora {

// The word of the query that is looked for: the query trimmed of Unicode
// white space, NFKC-normalised and split at runs of Unicode white space,
// then the piece with the most Unicode scalar values (the later one among
// equals). A NUL character separates pieces as white space does. Quotes, a leading "-" or "app:" have no meaning here
// and stay part of the word. Nothing for a blank query.
std::optional<std::string> choose_hit_term(std::string_view query);

// The capture's recognised lines whose text contains `term` as a plain
// substring ("%", "_" and "\" match only themselves; ASCII letters match
// without regard to case, as SQLite's LIKE does), in ascending line id.
// An id without a capture, or a capture without lines, answers none. A term
// SQLite's LIKE cannot take (one holding a NUL, or longer than its pattern
// limit) is compared by the same rule outside SQLite.
// Returns the lines (text, confidence, box), or the database error.
Result<std::vector<TextLine>> find_hit_lines(Database& db, int64_t capture_id, std::string_view term);

}  // namespace velmora

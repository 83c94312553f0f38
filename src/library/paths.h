// The layout of the data directory: where an image, its sidecar and its
// thumbnail live, relative to the data directory, and the safety rule for
// stored relative paths. Pure functions, safe for concurrent use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// "data/YYYY/MM/hh/<sha256>.webp" with the UTC year and month of created_at.
std::string capture_rel_path(std::string_view sha256, int64_t created_at);

// "data/thumbs/hh/<sha256>.webp"; a hash shorter than two characters stands
// whole for the folder name.
std::string thumb_rel_path(std::string_view sha256);

// The text with everything from its last "." replaced by ".json" (appended
// when there is no ".").
std::string sidecar_rel_path(std::string_view rel_path);

// True only when the first component is exactly "data" and every further one
// is a plain name; "/" and "\" both separate, so a stored path can never
// reach outside the data folder.
bool is_safe_rel_path(std::string_view rel_path);

// True when the text holds a NUL character. A path from outside that holds
// one would be cut short by every system call (the file opened is another
// than the one named), so it is refused before any file call.
inline bool holds_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The path in the same directory with its last component replaced.
std::string sibling_path(std::string_view path, std::string_view file_name);

// The data directory joined with a relative path: one "/" between them unless
// the directory already ends in one; the relative path is kept as it is.
std::string join_path(std::string_view dir, std::string_view rel_path);

}  // namespace velmora

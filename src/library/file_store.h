// The write primitive of the library: a file is put in place atomically and an
// existing file is never overwritten. Safe for concurrent use by any number of
// threads and processes writing into the same folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/result.h"

namespace velmora {

// Puts `bytes` at `target` through a temporary sibling file unless something
// already exists there (which counts as success). Does not create
// directories. On failure neither the target nor the temporary file is left.
Status write_file_if_absent(const std::string& target, std::string_view bytes);

// Creates the directory and its missing parents; an existing one is success.
Status create_dir_all(const std::string& dir);

// The parent folder of a path ("" when it has none).
std::string parent_path(const std::string& path);

// Text of an OS error number, as every I/O failure of the library reports it.
Error os_error(int err);

}  // namespace velmora

// The protocol through which the pages load files of the library (images,
// thumbnails) by their absolute paths. Nothing outside the folders allowed
// here is served, so a page cannot read arbitrary files of the user.
//
// Thread contract: safe for concurrent use; the set-up hook calls it on the
// main thread before the pages ask for any library file.
#pragma once

#include <string_view>

#include "library/result.h"

namespace velmora {

class FileProtocol {
 public:
  FileProtocol() = default;
  FileProtocol(const FileProtocol&) = delete;
  FileProtocol& operator=(const FileProtocol&) = delete;
  virtual ~FileProtocol() = default;

  // Allows the pages to load every regular file below `folder`, in its
  // subfolders too. Paths are compared after resolving "." and ".." and
  // links, so a request cannot leave an allowed folder by either. Returns
  // success, or an error when the folder cannot be resolved. A relative
  // folder is taken relative to the working directory.
  virtual Status allow_folder(std::string_view folder) = 0;
};

}  // namespace velmora

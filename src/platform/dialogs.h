// Native file dialogs: the user picks a folder (backup, restore), a file to
// open (settings import) or a place to save (settings export).
//
// Thread contract: accessed by one thread at a time, the program's command
// thread. Each call blocks until the user closes the dialog, and while it
// waits the program runs no other command, window, tray or hotkey event
// (they wait in the command queue): the caller's state cannot change under
// it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/result.h"

namespace velmora {

// One file-type filter: files whose extension is one of `extensions` (given
// without the dot, e.g. "json"; compared without case).
struct FileFilter {
  std::string name;  // shown to the user, e.g. "JSON"
  std::vector<std::string> extensions;
  bool operator==(const FileFilter&) const = default;
};

class Dialogs {
 public:
  Dialogs() = default;
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;
  virtual ~Dialogs() = default;

  // Each of the following returns the absolute path the user chose,
  // std::nullopt when the user cancelled, or an error when the choice is not
  // a file-system path (a location of a remote or virtual file system) or
  // the dialog cannot be shown. No title and no start folder are given; the
  // look is the system's.

  // An existing folder.
  virtual Result<std::optional<std::string>> pick_folder() = 0;

  // One existing file, offering the filter.
  virtual Result<std::optional<std::string>> pick_file_to_open(const FileFilter& filter) = 0;

  // A place for a new or replaced file, proposing `suggested_name` in the
  // folder the dialog starts in and offering the filter. The file is neither
  // created nor checked here.
  virtual Result<std::optional<std::string>> pick_save_path(const std::string& suggested_name,
                                                            const FileFilter& filter) = 0;
};

}  // namespace velmora

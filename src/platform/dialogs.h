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
#include <string_view>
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
  // the dialog cannot be shown. No title is given; the look is the system's.
  // The dialog starts in the user's pictures folder (home where there is
  // none) and belongs to the window labelled `owner`, the one whose page
  // asked: it stays over that window and the user's answer lands there. An
  // empty or unknown label gives a dialog of the library window while that
  // is visible, else of none.

  // An existing folder.
  virtual Result<std::optional<std::string>> pick_folder(std::string_view owner) = 0;

  // One existing file, offering the filter.
  virtual Result<std::optional<std::string>> pick_file_to_open(std::string_view owner, const FileFilter& filter) = 0;

  // A place for a new or replaced file, proposing `suggested_name` in the
  // folder the dialog starts in and offering the filter. The file is neither
  // created nor checked here.
  virtual Result<std::optional<std::string>> pick_save_path(std::string_view owner, const std::string& suggested_name,
                                                            const FileFilter& filter) = 0;
};

}  // namespace velmora

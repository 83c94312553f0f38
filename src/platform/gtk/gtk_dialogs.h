// Native file dialogs through GtkFileChooserNative (the desktop portal's
// dialog where one runs, GTK's own otherwise), shown over the library
// window while it is visible.
//
// Thread contract: safe from any thread; the dialog runs on the main thread
// (a nested main loop until the user closes it) while the caller waits.
// Page requests that arrive meanwhile wait in the command queue.
#pragma once

#include <functional>

#include "platform/dialogs.h"

typedef struct _GtkWindow GtkWindow;

namespace velmora::gtk {

class GtkDialogs final : public Dialogs {
 public:
  // `parent` gives the window the dialogs belong to (nullptr: none).
  explicit GtkDialogs(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  Result<std::optional<std::string>> pick_folder() override;
  Result<std::optional<std::string>> pick_file_to_open(const FileFilter& filter) override;
  Result<std::optional<std::string>> pick_save_path(const std::string& suggested_name,
                                                    const FileFilter& filter) override;

 private:
  std::function<GtkWindow*()> parent_;
};

// "*.[jJ][sS][oO][nN]": a glob that matches the extension in any letter case.
std::string case_insensitive_glob(const std::string& extension);

}  // namespace velmora::gtk

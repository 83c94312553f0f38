// Native file dialogs through GtkFileChooserNative (the desktop portal's
// dialog where one runs, GTK's own otherwise), transient for the window
// that asked.
//
// Thread contract: safe from any thread; the dialog runs on the main thread
// (a nested main loop until the user closes it) while the caller waits.
// Page requests that arrive meanwhile wait in the command queue.
#pragma once

#include <functional>

#include "library/data_dir.h"
#include "platform/dialogs.h"

typedef struct _GtkWindow GtkWindow;

namespace velmora::gtk {

class GtkDialogs final : public Dialogs {
 public:
  // `parent` gives the window a dialog asked for by the window labelled
  // with its argument belongs to (nullptr: none). Called on the main thread.
  explicit GtkDialogs(std::function<GtkWindow*(std::string_view owner)> parent) : parent_(std::move(parent)) {}

  Result<std::optional<std::string>> pick_folder(std::string_view owner) override;
  Result<std::optional<std::string>> pick_file_to_open(std::string_view owner, const FileFilter& filter) override;
  Result<std::optional<std::string>> pick_save_path(std::string_view owner, const std::string& suggested_name,
                                                    const FileFilter& filter) override;

 private:
  GtkWindow* parent(std::string_view owner) const { return parent_ ? parent_(owner) : nullptr; }

  std::function<GtkWindow*(std::string_view owner)> parent_;
};

// "*.[jJ][sS][oO][nN]": a glob that matches the extension in any letter case.
std::string case_insensitive_glob(const std::string& extension);

// Where the dialogs start: the Pictures folder of pictures_dir (the XDG one,
// else ~/Pictures) when it is a folder, else the home folder. GTK's own
// start, "Recent", lists files only: a folder typed there cannot be chosen.
std::string dialog_start_folder(const EnvReader& env = read_process_env);

}  // namespace velmora::gtk

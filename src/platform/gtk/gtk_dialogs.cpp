/*
 * Runs GTK native file choosers for picking a folder, a file to open or a path to save to. Each
 * public method first moves itself to the main thread when needed. It then builds a dialog that
 * starts in the Pictures or home folder, adds an optional extension filter and hands the dialog to
 * run. run blocks until the dialog closes, converts the answer and destroys the dialog. A
 * cancelled dialog yields an empty optional rather than an error.
 */
#include "platform/gtk/gtk_dialogs.h"

#include <gtk/gtk.h>

#include <cctype>

#include "library/data_dir.h"
#include "platform/gtk/main_thread.h"

namespace velmora::gtk {

namespace {

void add_filter(GtkFileChooser* chooser, const FileFilter& filter) {
  // With no extensions no filter is added, so the chooser shows every file.
  if (filter.extensions.empty()) return;
  GtkFileFilter* f = gtk_file_filter_new();
  gtk_file_filter_set_name(f, filter.name.c_str());
  // Every extension adds a pattern to one shared filter, so a file that matches any of them is
  // shown.
  for (const std::string& ext : filter.extensions) gtk_file_filter_add_pattern(f, case_insensitive_glob(ext).c_str());
  gtk_file_chooser_add_filter(chooser, f);  // takes the floating reference
}

GtkFileChooserNative* new_dialog(GtkWindow* parent, GtkFileChooserAction action) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(nullptr, parent, action, nullptr, nullptr);
  const std::string start = dialog_start_folder();
  // An empty start folder leaves GTK's own default in place.
  if (!start.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start.c_str());
  return dialog;
}

Result<std::optional<std::string>> run(GtkFileChooserNative* dialog) {
  const gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
  // Starts as an empty optional, which stays the answer for cancel and for every other response
  // that is not accept.
  Result<std::optional<std::string>> result = std::optional<std::string>();
  if (response == GTK_RESPONSE_ACCEPT) {
    gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (path) {
      result = std::optional<std::string>(std::string(path));
      g_free(path);
    } else {
      // A null filename means the chosen location has no local path.
      result = fail("the chosen location is not a folder or file of this computer");
    }
  }
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog));
  g_object_unref(dialog);
  return result;
}

}  // namespace

std::string case_insensitive_glob(const std::string& extension) {
  std::string glob = "*.";
  // Letters become a bracketed lower/upper pair, glob metacharacters are bracketed so they match
  // literally, and all other characters pass through unchanged; e.g. "p?g" gives "*.[pP][?][gG]".
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      glob += '[';
      glob += static_cast<char>(std::tolower(c));
      glob += static_cast<char>(std::toupper(c));
      glob += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      glob += '[';
      glob += static_cast<char>(c);
      glob += ']';
    } else {
      glob += static_cast<char>(c);
    }
  }
  return glob;
}

std::string dialog_start_folder(const EnvReader& env) {
  // The Pictures folder as the library's own fallback finds it: also ~/Pictures
  // where no user-dirs file names one (GLib then knows none).
  const std::optional<std::string> pictures = pictures_dir(env);
  const std::optional<std::string> home = env("HOME");
  // Pictures is tried before home; a candidate must be non-empty and must name an existing folder.
  for (const std::optional<std::string>& folder : {pictures, home})
    if (folder && !folder->empty() && g_file_test(folder->c_str(), G_FILE_TEST_IS_DIR)) return *folder;
  return {};
}

Result<std::optional<std::string>> GtkDialogs::pick_folder(std::string_view owner) {
  // The caller waits for the main thread's answer, so capturing the arguments by reference is
  // enough.
  if (!on_main_thread()) return call_on_main([&] { return pick_folder(owner); });
  GtkFileChooserNative* dialog = new_dialog(parent(owner), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  return run(dialog);
}

Result<std::optional<std::string>> GtkDialogs::pick_file_to_open(std::string_view owner, const FileFilter& filter) {
  if (!on_main_thread()) return call_on_main([&] { return pick_file_to_open(owner, filter); });
  GtkFileChooserNative* dialog = new_dialog(parent(owner), GTK_FILE_CHOOSER_ACTION_OPEN);
  add_filter(GTK_FILE_CHOOSER(dialog), filter);
  return run(dialog);
}

Result<std::optional<std::string>> GtkDialogs::pick_save_path(std::string_view owner, const std::string& suggested_name,
                                                              const FileFilter& filter) {
  if (!on_main_thread()) return call_on_main([&] { return pick_save_path(owner, suggested_name, filter); });
  GtkFileChooserNative* dialog = new_dialog(parent(owner), GTK_FILE_CHOOSER_ACTION_SAVE);
  // GTK asks before replacing an existing file, so an accepted path may name a file the user
  // agreed to overwrite.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  if (!suggested_name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name.c_str());
  add_filter(GTK_FILE_CHOOSER(dialog), filter);
  return run(dialog);
}

}  // namespace velmora::gtk

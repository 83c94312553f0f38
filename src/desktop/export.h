// Export of captures out of the library: the file names an export gives its
// files, PNG files of stored images, and one PDF document with a page per
// image. The export command (commands/export_commands.h) puts these together.
//
// Thread contract: every function is independent of shared state and safe
// for concurrent use; each writes only the file it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "intake/image.h"
#include "library/result.h"

namespace velmora {

inline constexpr const char* kPdfExportFileName = "velmora_export.pdf";
inline constexpr const char* kPdfExportTitle = "velmora export";

// A base name keeps at most this many characters of the title ...
inline constexpr size_t kBaseNameMaxChars = 80;
// ... and at most this many bytes of UTF-8, so that with "_<id>.png" it stays
// well within the 255 bytes a Linux file name may have.
inline constexpr size_t kBaseNameMaxBytes = 200;

// Every control character (U+0000-U+001F, U+007F-U+009F) and each of
// " * / : < > ? \ | replaced by "_"; everything else unchanged. Invalid UTF-8
// becomes U+FFFD first.
std::string sanitize_file_name(std::string_view name);

// The title without its invisible format characters (Unicode general
// category Cf): the bidirectional controls (U+200E, U+200F, U+061C,
// U+202A-U+202E, U+2066-U+2069), which make a name read in a file manager
// other than it is (a right-to-left override shows "gpj.exe" as "exe.jpg"),
// and the zero-width and other invisible ones (U+200B, U+2060, U+FEFF,
// U+00AD, ...), which make two names look the same. Invalid UTF-8 becomes
// U+FFFD.
std::string drop_format_characters(std::string_view name);

// The base name of a capture's export files from its window title: its
// format characters dropped, trimmed of Unicode white space, its first 80
// characters, sanitised, cut to 200 bytes at a character boundary, trimmed
// again; "capture" when nothing is left.
std::string export_base_name(std::string_view window_title);

// The files of one export. Each is written under a temporary name of its
// own in the export folder (".export-<pid>-<n>.tmp", private like every file
// of the export) and gets its real name only once every file of the export
// is complete, so an export that fails half-way (a full disk, an unreadable
// image) leaves none of its files behind, and no file is ever seen half
// written under its real name. Whatever is not committed is removed when
// the object goes. Accessed by one thread at a time.
class ExportFiles {
 public:
  explicit ExportFiles(std::string folder);
  ExportFiles(const ExportFiles&) = delete;
  ExportFiles& operator=(const ExportFiles&) = delete;
  ~ExportFiles();

  // The path to write the file `name` of the folder to, a new temporary
  // name. A name staged twice ends with the content staged last.
  std::string stage(const std::string& name);

  // Gives every staged file its name, replacing a file of that name, in the
  // order staged. Returns success, or the system's error of the first rename
  // that fails; the files of the export are then all removed again.
  Status commit();

  // Removes every staged file and every file commit has put in place.
  void discard();

 private:
  struct Staged {
    std::string temp;
    std::string target;
  };
  std::string folder_;
  std::vector<Staged> staged_;
  std::vector<std::string> committed_;
};

// Writes the image as PNG (8 bits per channel, no alpha channel when every
// pixel is opaque), creating (0600) or truncating the file. Returns the encoder's
// or the system's error text. REQUIRES: the image is well formed.
Status write_png_file(const RgbaImage& image, const std::string& path);

// Writes a PDF document (0600) titled "velmora export" with one page per
// image, in order: each page has the image's size at 96 pixels per inch (0.75 points
// per pixel) and the image covering it exactly. Returns
// text::kNothingExportedMessage (nothing could be exported) for an empty
// list, the system's error
// text when the file cannot be created or written, or the PDF writer's error.
// REQUIRES: every image is well formed and at least 1 by 1.
Status export_pdf(const std::vector<RgbaImage>& images, const std::string& path);

}  // namespace velmora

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

#include "intake/image_codec.h"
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

// The base name of a capture's export files from its window title: trimmed
// of Unicode white space, its first 80 characters, sanitised, cut to 200
// bytes at a character boundary, trimmed again; "capture" when nothing is
// left.
std::string export_base_name(std::string_view window_title);

// Writes the image as PNG (8 bits per channel, no alpha channel when every
// pixel is opaque), creating or truncating the file. Returns the encoder's
// or the system's error text. REQUIRES: the image is well formed.
Status write_png_file(const RgbaImage& image, const std::string& path);

// Writes a PDF document titled "velmora export" with one page per image, in
// order: each page has the image's size at 96 pixels per inch (0.75 points
// per pixel) and the image covering it exactly. Returns
// "エクスポートできる項目がありませんでした" for an empty list, the system's error
// text when the file cannot be created or written, or the PDF writer's error.
// REQUIRES: every image is well formed and at least 1 by 1.
Status export_pdf(const std::vector<RgbaImage>& images, const std::string& path);

}  // namespace velmora

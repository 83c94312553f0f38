/*
 * Turns captured RGBA images into export files: PNG files through the encoder, and a multi-page
 * PDF drawn with Cairo whose output streams through a callback into a file descriptor. ExportFiles
 * gives each file a temporary name in the export folder and renames them all in staging order at
 * commit; when a rename fails, the temporaries and the targets already renamed are removed. Export
 * file names come from window titles: format characters are dropped, the title is trimmed, capped
 * by characters and then by bytes, and reserved characters are replaced.
 */
#include "desktop/export.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <utility>

#include "desktop/texts.h"
#include "intake/image_encode.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

namespace {

// PDF points are 1/72 inch and pixels are taken at 96 per inch, so one pixel is 0.75 points: a
// 1920 by 1080 image becomes a 1440 by 810 point page.
constexpr double kPointsPerPixel = 72.0 / 96.0;

// O_TRUNC makes an existing file at the path start empty, so a shorter export keeps no bytes of an
// older, longer one.
Result<int> create_or_truncate(const std::string& path) { return open_private_file(path, O_TRUNC); }

// Temporary names differ by process and by this counter; they do not carry
// the file's own name, which may already be as long as a name can be.
std::atomic<uint64_t> g_export_counter{0};

// State of Cairo's stream callback for one PDF: the descriptor every chunk goes to and the status
// of the writes so far.
struct PdfSink {
  int fd = -1;
  Status written = ok();  // the first failed write's error
};

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PdfSink*>(closure);
  // After one failed write nothing more is written and the first error is kept, so the caller can
  // report the system's text rather than Cairo's generic write error.
  if (!sink->written) return CAIRO_STATUS_WRITE_ERROR;
  sink->written = write_all(sink->fd, std::string_view(reinterpret_cast<const char*>(data), length));
  return sink->written ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Cairo's image surfaces hold premultiplied native-endian ARGB words.
SurfacePtr to_cairo_image(const RgbaImage& image) {
  SurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width), static_cast<int>(image.height)),
      cairo_surface_destroy);
  // A failed surface is handed back as is; add_image_page checks its status and reports it.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return surface;
  // Cairo needs a flush before its pixel memory is written directly and mark_dirty afterwards.
  cairo_surface_flush(surface.get());
  unsigned char* base = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const uint8_t* src = image.pixels.data();
  for (uint32_t y = 0; y < image.height; ++y) {
    // Rows start every stride bytes, which may be more than width times 4, so each row's start
    // comes from the stride, not from the end of the previous row.
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(stride));
    for (uint32_t x = 0; x < image.width; ++x, src += 4) {
      const uint32_t a = src[3];
      // Rounded premultiply: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100; at alpha 255
      // every colour is unchanged, and at alpha 0 every colour becomes 0.
      const auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
      // Source bytes are R, G, B, A in that order; they are packed into one 32-bit word with alpha
      // in the top byte, the ARGB32 layout in native byte order.
      row[x] = (a << 24) | (premultiply(src[0]) << 16) | (premultiply(src[1]) << 8) | premultiply(src[2]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// Draws the image over the whole current page: origin at the page's corner,
// unrotated, 96 pixels per inch.
Status add_image_page(cairo_t* cr, const RgbaImage& image) {
  SurfacePtr picture = to_cairo_image(image);
  if (const cairo_status_t s = cairo_surface_status(picture.get()); s != CAIRO_STATUS_SUCCESS)
    return fail(cairo_status_to_string(s));
  // Save and restore keep the scale from carrying over into the next page's drawing.
  cairo_save(cr);
  cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
  cairo_set_source_surface(cr, picture.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  // show_page ends the page; drawing errors collect in the context's status, which is read once
  // here.
  cairo_show_page(cr);
  if (const cairo_status_t s = cairo_status(cr); s != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(s));
  return ok();
}

}  // namespace

ExportFiles::ExportFiles(std::string folder) : folder_(std::move(folder)) {}

ExportFiles::~ExportFiles() {
  // Only temporaries that are still staged are removed; files that commit has put in place stay.
  for (const Staged& file : staged_) ::unlink(file.temp.c_str());
}

std::string ExportFiles::stage(const std::string& name) {
  const std::string temp = join_path(
      folder_, ".export-" + std::to_string(::getpid()) + "-" + std::to_string(g_export_counter.fetch_add(1)) + ".tmp");
  staged_.push_back({temp, join_path(folder_, name)});
  return temp;
}

Status ExportFiles::commit() {
  for (size_t i = 0; i < staged_.size(); ++i) {
    if (::rename(staged_[i].temp.c_str(), staged_[i].target.c_str()) != 0) {
      const int err = errno;
      // Entries before i were renamed and are already in committed_; dropping them leaves the
      // failed entry and the rest, whose temporaries discard unlinks, and discard also removes
      // every committed target.
      staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(i));
      discard();
      return fail(os_error(err));
    }
    committed_.push_back(staged_[i].target);
  }
  staged_.clear();
  return ok();
}

void ExportFiles::discard() {
  for (const Staged& file : staged_) ::unlink(file.temp.c_str());
  staged_.clear();
  for (const std::string& target : committed_) ::unlink(target.c_str());
  committed_.clear();
}

std::string sanitize_file_name(std::string_view name) {
  std::u32string chars = utf8_to_u32(name);
  for (char32_t& c : chars) {
    const bool control = c <= 0x1F || (c >= 0x7F && c <= 0x9F);
    const bool reserved = c == U'"' || c == U'*' || c == U'/' || c == U':' || c == U'<' || c == U'>' || c == U'?' ||
                          c == U'\\' || c == U'|';
    if (control || reserved) c = U'_';
  }
  return u32_to_utf8(chars);
}

std::string drop_format_characters(std::string_view name) {
  std::u32string chars = utf8_to_u32(name);
  std::erase_if(chars, [](char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR; });
  return u32_to_utf8(chars);
}

std::string export_base_name(std::string_view window_title) {
  std::u32string chars = utf8_to_u32(trim_unicode(drop_format_characters(window_title)));
  if (chars.size() > kBaseNameMaxChars) chars.resize(kBaseNameMaxChars);
  std::string name = sanitize_file_name(u32_to_utf8(chars));
  // The cut steps back to the lead byte of the character it would split: with 80 three-byte
  // characters (240 bytes), bytes 199 and 200 are continuation bytes, so the cut lands on 198 and
  // keeps 66 whole characters.
  if (name.size() > kBaseNameMaxBytes) {
    size_t cut = kBaseNameMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  // A cut can leave white space at the end, hence the second trim.
  name = trim_unicode(name);
  return name.empty() ? "capture" : name;
}

Status write_png_file(const RgbaImage& image, const std::string& path) {
  // Encoding comes before the file is opened, so an encoder failure neither creates nor truncates
  // the file.
  VELMORA_ASSIGN(const std::string png, encode_png(image));
  VELMORA_ASSIGN(const int raw_fd, create_or_truncate(path));
  FileDescriptor fd(raw_fd);
  VELMORA_TRY(write_all(fd.get(), png));
  // The close status is returned so that an error reported only by close is not lost.
  return fd.close();
}

Status export_pdf(const std::vector<RgbaImage>& images, const std::string& path) {
  if (images.empty()) return fail(desktop::text::kNothingExportedMessage);
  VELMORA_ASSIGN(const int raw_fd, create_or_truncate(path));
  FileDescriptor fd(raw_fd);
  PdfSink sink{fd.get()};

  const auto page_size = [](const RgbaImage& image) {
    return std::pair{image.width * kPointsPerPixel, image.height * kPointsPerPixel};
  };
  const auto [first_w, first_h] = page_size(images.front());
  SurfacePtr document(cairo_pdf_surface_create_for_stream(write_to_sink, &sink, first_w, first_h),
                      cairo_surface_destroy);
  cairo_pdf_surface_set_metadata(document.get(), CAIRO_PDF_METADATA_TITLE, kPdfExportTitle);
  ContextPtr cr(cairo_create(document.get()), cairo_destroy);

  Status drawn = ok();
  // Drawing stops at the first page that fails; the document is still finished and destroyed
  // below.
  for (size_t i = 0; i < images.size() && drawn; ++i) {
    if (i > 0) {
      const auto [w, h] = page_size(images[i]);
      // Each later page's size is set before anything is drawn on that page, which is what Cairo
      // requires of a size change.
      cairo_pdf_surface_set_size(document.get(), w, h);
    }
    drawn = add_image_page(cr.get(), images[i]);
  }
  // The context goes first, then finish writes the rest of the PDF through the sink; the status is
  // read before the surface is destroyed.
  cr.reset();
  cairo_surface_finish(document.get());
  const cairo_status_t status = cairo_surface_status(document.get());
  document.reset();
  // The sink's error is checked first, because a failed write also shows up in drawn and status as
  // Cairo's less specific write error.
  if (!sink.written) return sink.written;
  if (!drawn) return drawn;
  if (status != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(status));
  return fd.close();
}

}  // namespace velmora

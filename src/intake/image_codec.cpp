#include "intake/image_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <gif_lib.h>
// SHA256_Init and its kin are marked deprecated in OpenSSL 3 in favour of
// the provider interface, and stay supported.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include "library/file_store.h"

namespace velmora {
namespace {

// ---------------------------------------------------------------------------
// Shared pieces

std::string size_text(uint64_t width, uint64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Every decoder calls this as soon as it knows the declared size and before
// it allocates anything in proportion to it.
Status check_dimensions(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return fail("image is empty: " + size_text(width, height));
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return fail("image is too large: " + size_text(width, height) + " (limit " +
                std::to_string(kMaxImageSide) + " per side)");
  }
  if (width * height > kMaxImagePixels) {
    return fail("image is too large: " + size_text(width, height) + " (limit " +
                std::to_string(kMaxImagePixels) + " pixels)");
  }
  return ok();
}

std::string too_short_text(uint64_t width, uint64_t height) {
  return "the data is too short for an image of " + size_text(width, height);
}

bool well_formed(const RgbaImage& image) {
  return image.pixels.size() == static_cast<uint64_t>(image.width) * image.height * 4;
}

// The C decoders call back into this to get the pixel buffer once they know
// the size; it never throws into C code.
struct PixelSink {
  RgbaImage image;
  std::string error;

  uint8_t* allocate(uint32_t width, uint32_t height) {
    if (auto status = check_dimensions(width, height); !status) {
      error = status.error().message;
      return nullptr;
    }
    try {
      image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
      error = "not enough memory for an image of " + size_text(width, height);
      return nullptr;
    }
    image.width = width;
    image.height = height;
    return image.pixels.data();
  }
};

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

const uint8_t* bytes_of(std::string_view data) { return reinterpret_cast<const uint8_t*>(data.data()); }

// ---------------------------------------------------------------------------
// PNG (libpng). libpng reports errors by longjmp, so the functions that call
// it keep only trivially destructible locals and reach C++ objects through
// pointers.

struct PngRead {
  const uint8_t* data;
  size_t size;
  size_t pos;
  PixelSink* sink;
  char error[256];
};

void png_on_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  png_longjmp(png, 1);
}
void png_on_warning(png_structp, png_const_charp) {}

void png_read_from_memory(png_structp png, png_bytep out, size_t count) {
  auto* state = static_cast<PngRead*>(png_get_io_ptr(png));
  if (state->size - state->pos < count) png_error(png, "unexpected end of data (the file is truncated)");
  std::memcpy(out, state->data + state->pos, count);
  state->pos += count;
}

bool png_decode_into(png_structp png, png_infop info, PngRead* state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, state, png_read_from_memory);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, &interlace, nullptr, nullptr);
  uint8_t* pixels = state->sink->allocate(width, height);
  if (pixels == nullptr) return false;

  const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (has_trns) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_scale_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((color_type & PNG_COLOR_MASK_ALPHA) == 0 && !has_trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_error(png, "unexpected pixel layout after conversion to RGBA");
  }
  // Rows one at a time (each pass for interlaced files) straight into the
  // output, so no second full-size buffer is needed.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, pixels + static_cast<size_t>(y) * width * 4, nullptr);
    }
  }
  // The tail after the last image data (text chunks, IEND) is not needed.
  return true;
}

Result<RgbaImage> decode_png(std::string_view data) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) {
    return fail("cannot decode PNG image: not a PNG file (wrong signature)");
  }
  // The size is checked from the header chunk before libpng sees the file.
  if (data.size() >= 24 && std::memcmp(data.data() + 12, "IHDR", 4) == 0) {
    const uint32_t width = be32(bytes_of(data) + 16), height = be32(bytes_of(data) + 20);
    VELMORA_TRY(check_dimensions(width, height));
    // Deflate packs at most 1032 bytes into one (two bits for a match of 258
    // bytes): a header whose rows the data cannot hold is refused before any
    // pixel memory is taken for it.
    if (data.size() >= 29) {
      const uint8_t depth = bytes_of(data)[24], colour = bytes_of(data)[25];
      const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
      const uint64_t pixel_bytes = (uint64_t{width} * height * channels * depth + 7) / 8;
      if (static_cast<uint64_t>(data.size()) * 1032 < pixel_bytes)
        return fail("cannot decode PNG image: " + too_short_text(width, height));
    }
  }
  PixelSink sink;
  PngRead state{bytes_of(data), data.size(), 0, &sink, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, png_on_error, png_on_warning);
  if (png == nullptr) return fail("cannot decode PNG image: out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("cannot decode PNG image: out of memory");
  }
  const bool decoded = png_decode_into(png, info, &state);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!decoded) {
    if (!sink.error.empty()) return fail(sink.error);
    return fail(std::string("cannot decode PNG image: ") + state.error);
  }
  return std::move(sink.image);
}

struct PngWrite {
  std::string* out;
  char error[256];
};

void png_write_to_string(png_structp png, png_bytep data, size_t count) {
  auto* state = static_cast<PngWrite*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    state->out->append(reinterpret_cast<const char*>(data), count);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}
void png_flush_nothing(png_structp) {}

void png_on_write_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngWrite*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  png_longjmp(png, 1);
}

// zlib level 3: on screenshots nearly the size of level 6 (libpng's default)
// at the speed of level 1. The temporary file read by text recognition wants
// speed; an exported PNG a fair size.
constexpr int kPngCompressionLevel = 3;

bool png_encode_into(png_structp png, png_infop info, const RgbaImage* image, bool opaque, PngWrite* state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, state, png_write_to_string, png_flush_nothing);
  png_set_IHDR(png, info, image->width, image->height, 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngCompressionLevel);
  png_write_info(png, info);
  // An opaque image is written as RGB: the fourth byte of each pixel is
  // dropped by the writer.
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t stride = static_cast<size_t>(image->width) * 4;
  for (uint32_t y = 0; y < image->height; ++y) {
    png_write_row(png, image->pixels.data() + y * stride);
  }
  png_write_end(png, nullptr);
  return true;
}

// ---------------------------------------------------------------------------
// JPEG (libjpeg-turbo), which also reports errors by longjmp.

// More scans than any real progressive file has; a hostile file with
// thousands of tiny scans would otherwise take minutes to decode.
constexpr int kMaxJpegScans = 500;

struct JpegState {
  jpeg_error_mgr err;  // first member: libjpeg hands back a pointer to it
  jpeg_progress_mgr progress;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  PixelSink* sink;
};

[[noreturn]] void jpeg_on_error(j_common_ptr cinfo) {
  auto* state = reinterpret_cast<JpegState*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, state->message);
  std::longjmp(state->jump, 1);
}

// libjpeg fills missing or damaged data with grey and only warns; a file
// that ends early (also when an end marker follows the cut) or whose data is
// corrupt must fail instead of becoming a capture with a grey part.
void jpeg_on_message(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:          // the data ended
    case JWRN_HIT_MARKER:        // a marker came before the scan's data ended
    case JWRN_HUFF_BAD_CODE:     // corrupt entropy-coded data
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:       // a restart marker is missing
    case JWRN_NOT_SEQUENTIAL:    // scans out of order
    case JWRN_BOGUS_PROGRESSION: // a refinement before the data it refines
      jpeg_on_error(cinfo);
    default:
      break;
  }
}

// Each block of a component that a Huffman-coded scan covers costs at least
// one bit (its DC code), and the first scan covers some component whole, so
// the data must hold at least one bit per block of the smallest component.
// (Arithmetic coding has no such floor.)
bool jpeg_data_can_hold(const jpeg_decompress_struct* cinfo, size_t size) {
  if (cinfo->arith_code) return true;
  uint64_t fewest = UINT64_MAX;
  for (int i = 0; i < cinfo->num_components; ++i) {
    const jpeg_component_info& c = cinfo->comp_info[i];
    fewest = std::min<uint64_t>(fewest, uint64_t{c.width_in_blocks} * c.height_in_blocks);
  }
  return fewest == UINT64_MAX || static_cast<uint64_t>(size) * 8 >= fewest;
}

void jpeg_on_progress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (dinfo->input_scan_number > kMaxJpegScans) {
    auto* state = reinterpret_cast<JpegState*>(cinfo->err);
    std::snprintf(state->message, sizeof state->message, "too many scans (more than %d)", kMaxJpegScans);
    std::longjmp(state->jump, 1);
  }
}

bool jpeg_decode_into(jpeg_decompress_struct* cinfo, JpegState* state, const uint8_t* data, size_t size) {
  if (setjmp(state->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = &state->progress;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  if (auto dims = check_dimensions(cinfo->image_width, cinfo->image_height); !dims) {
    state->sink->error = dims.error().message;
    return false;
  }
  if (!jpeg_data_can_hold(cinfo, size)) {
    std::snprintf(state->message, sizeof state->message, "%s",
                  too_short_text(cinfo->image_width, cinfo->image_height).c_str());
    return false;
  }
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  uint8_t* pixels = state->sink->allocate(cinfo->image_width, cinfo->image_height);
  if (pixels == nullptr) return false;
  jpeg_start_decompress(cinfo);
  const uint32_t width = cinfo->output_width;
  if (width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
      cinfo->output_components != 4) {
    std::snprintf(state->message, sizeof state->message, "unexpected output layout");
    return false;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = pixels + static_cast<size_t>(cinfo->output_scanline) * width * 4;
    jpeg_read_scanlines(cinfo, &row, 1);
    if (cmyk) {
      // Adobe writers store CMYK inverted (as most CMYK JPEGs are); convert
      // naively, without a colour profile, as every other channel is read.
      const bool inverted = cinfo->saw_Adobe_marker;
      for (uint32_t x = 0; x < width; ++x) {
        uint8_t* p = row + x * 4;
        unsigned c = p[0], m = p[1], yel = p[2], k = p[3];
        if (!inverted) c = 255 - c, m = 255 - m, yel = 255 - yel, k = 255 - k;
        p[0] = static_cast<uint8_t>((c * k + 127) / 255);
        p[1] = static_cast<uint8_t>((m * k + 127) / 255);
        p[2] = static_cast<uint8_t>((yel * k + 127) / 255);
        p[3] = 255;
      }
    }
  }
  // Whatever follows the last scanline (a missing end marker included) is
  // not needed; jpeg_destroy_decompress releases everything.
  return true;
}

Result<RgbaImage> decode_jpeg(std::string_view data) {
  PixelSink sink;
  JpegState state{};
  state.sink = &sink;
  jpeg_decompress_struct cinfo{};
  cinfo.err = jpeg_std_error(&state.err);
  state.err.error_exit = jpeg_on_error;
  state.err.emit_message = jpeg_on_message;
  state.progress.progress_monitor = jpeg_on_progress;
  const bool decoded = jpeg_decode_into(&cinfo, &state, bytes_of(data), data.size());
  jpeg_destroy_decompress(&cinfo);
  if (!decoded) {
    if (!sink.error.empty()) return fail(sink.error);
    return fail(std::string("cannot decode JPEG image: ") + state.message);
  }
  return std::move(sink.image);
}

// ---------------------------------------------------------------------------
// GIF (giflib): the first frame, drawn on a transparent canvas of the
// declared screen size.

struct GifRead {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int gif_read_from_memory(GifFileType* gif, GifByteType* out, int count) {
  auto* state = static_cast<GifRead*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), state->size - state->pos);
  std::memcpy(out, state->data + state->pos, n);
  state->pos += n;
  return static_cast<int>(n);
}

std::unexpected<Error> gif_failure(int code) {
  const char* text = GifErrorString(code);
  return fail(std::string("cannot decode GIF image: ") + (text != nullptr ? text : "unknown error"));
}

Result<RgbaImage> decode_gif(std::string_view data) {
  GifRead state{bytes_of(data), data.size(), 0};
  int code = 0;
  GifFileType* gif = DGifOpen(&state, gif_read_from_memory, &code);
  if (gif == nullptr) return gif_failure(code);
  struct Closer {
    GifFileType* gif;
    ~Closer() {
      int ignored = 0;
      DGifCloseFile(gif, &ignored);
    }
  } closer{gif};

  if (gif->SWidth > 0 && gif->SHeight > 0) VELMORA_TRY(check_dimensions(gif->SWidth, gif->SHeight));
  int transparent_index = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return gif_failure(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) return fail("cannot decode GIF image: the file holds no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int ext_code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &ext_code, &block) != GIF_OK) return gif_failure(gif->Error);
      // Graphic control extension: byte 1 bit 0 flags a transparent index in byte 4.
      if (ext_code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0) {
        transparent_index = block[4];
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return gif_failure(gif->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) != GIF_OK) return gif_failure(gif->Error);
    break;
  }

  const GifImageDesc& frame = gif->Image;
  // Some writers leave the screen size 0; the frame's size stands in then.
  uint32_t canvas_w = static_cast<uint32_t>(std::max(gif->SWidth, 0));
  uint32_t canvas_h = static_cast<uint32_t>(std::max(gif->SHeight, 0));
  if (canvas_w == 0 || canvas_h == 0) {
    canvas_w = static_cast<uint32_t>(std::max(frame.Left, 0) + std::max(frame.Width, 0));
    canvas_h = static_cast<uint32_t>(std::max(frame.Top, 0) + std::max(frame.Height, 0));
  }
  const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (map == nullptr || map->Colors == nullptr) return fail("cannot decode GIF image: the image has no colour table");
  PixelSink sink;
  uint8_t* pixels = sink.allocate(canvas_w, canvas_h);
  if (pixels == nullptr) return fail(sink.error);

  const int frame_w = std::max(frame.Width, 0);
  const int frame_h = std::max(frame.Height, 0);
  // The frame is clipped to its screen before it is decoded: rows below the
  // screen are never read. LZW gives the rows in order, so an interlaced
  // frame needs every row of the passes before the last visible row; when
  // that is more pixels than the largest image stored, the frame is refused.
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  const int64_t visible_end = std::clamp<int64_t>(int64_t{canvas_h} - frame.Top, 0, frame_h);  // rows [0, end)
  uint64_t rows_to_read = static_cast<uint64_t>(visible_end);
  if (frame.Interlace && visible_end > 0) {
    rows_to_read = 0;
    for (int pass = 0; pass < 4; ++pass) {
      const int64_t in_pass = frame_h > kStart[pass] ? (frame_h - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
      const int64_t visible = visible_end > kStart[pass] ? (visible_end - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
      // The last pass holding a visible row ends the reading at that row.
      bool later_visible = false;
      for (int next = pass + 1; next < 4; ++next) later_visible = later_visible || visible_end > kStart[next];
      rows_to_read += static_cast<uint64_t>(later_visible ? in_pass : visible);
      if (!later_visible) break;
    }
  }
  if (rows_to_read * static_cast<uint64_t>(frame_w) > kMaxImagePixels) {
    return fail("cannot decode GIF image: the frame " + size_text(static_cast<uint64_t>(frame_w), static_cast<uint64_t>(frame_h)) +
                " reaches far outside its " + size_text(canvas_w, canvas_h) + " screen");
  }
  std::vector<GifPixelType> line(static_cast<size_t>(frame_w) + 1);
  auto draw_line = [&](int row) {
    const int64_t cy = int64_t{frame.Top} + row;
    if (cy < 0 || cy >= canvas_h) return;
    for (int x = 0; x < frame_w; ++x) {
      const int64_t cx = int64_t{frame.Left} + x;
      if (cx < 0 || cx >= canvas_w) continue;
      const int index = line[x];
      if (index == transparent_index) continue;  // stays transparent
      uint8_t* p = pixels + (static_cast<size_t>(cy) * canvas_w + static_cast<size_t>(cx)) * 4;
      if (index < map->ColorCount) {
        p[0] = map->Colors[index].Red;
        p[1] = map->Colors[index].Green;
        p[2] = map->Colors[index].Blue;
      }  // an index beyond the table is drawn black, as browsers do
      p[3] = 255;
    }
  };
  if (frame_w > 0) {
    uint64_t read = 0;
    if (frame.Interlace) {
      for (int pass = 0; pass < 4 && read < rows_to_read; ++pass) {
        for (int row = kStart[pass]; row < frame_h && read < rows_to_read; row += kStep[pass], ++read) {
          if (DGifGetLine(gif, line.data(), frame_w) != GIF_OK) return gif_failure(gif->Error);
          draw_line(row);
        }
      }
    } else {
      for (int row = 0; read < rows_to_read; ++row, ++read) {
        if (DGifGetLine(gif, line.data(), frame_w) != GIF_OK) return gif_failure(gif->Error);
        draw_line(row);
      }
    }
  }
  return std::move(sink.image);
}

// ---------------------------------------------------------------------------
// TIFF (libtiff): the first page.

struct TiffRead {
  const uint8_t* data;
  uint64_t size;
  uint64_t pos;
  std::string error;
};

tmsize_t tiff_read(thandle_t handle, void* out, tmsize_t count) {
  auto* state = static_cast<TiffRead*>(handle);
  if (count <= 0 || state->pos >= state->size) return 0;
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(count), state->size - state->pos);
  std::memcpy(out, state->data + state->pos, n);
  state->pos += n;
  return static_cast<tmsize_t>(n);
}
tmsize_t tiff_write(thandle_t, void*, tmsize_t) { return -1; }
toff_t tiff_seek(thandle_t handle, toff_t offset, int whence) {
  auto* state = static_cast<TiffRead*>(handle);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = state->pos;
  if (whence == SEEK_END) base = state->size;
  if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
  state->pos = base + offset;
  return state->pos;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t handle) { return static_cast<TiffRead*>(handle)->size; }
// The data is already in memory: "mapping" it hands libtiff the bytes, which
// it then reads in place instead of copying each strip and tile. libtiff
// never writes to a file it opened for reading.
int tiff_map(thandle_t handle, void** base, toff_t* size) {
  auto* state = static_cast<TiffRead*>(handle);
  *base = const_cast<uint8_t*>(state->data);
  *size = state->size;
  return 1;
}
void tiff_unmap(thandle_t, void*, toff_t) {}

int tiff_on_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* state = static_cast<TiffRead*>(user);
  if (state->error.empty()) {  // the first error is the cause; later ones follow from it
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    state->error = (module != nullptr && *module != '\0') ? std::string(module) + ": " + text : text;
  }
  return 1;
}
int tiff_on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

Result<RgbaImage> tiff_failure(const TiffRead& state, std::string_view fallback) {
  return fail("cannot decode TIFF image: " + (state.error.empty() ? std::string(fallback) : state.error));
}

// The name libtiff puts into its texts: the file's own, never one made up.
std::string tiff_name(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name.empty() ? std::string("unnamed image") : std::string(name);
}

// Plain 8-bit RGB(A) or grey(+alpha), in strips or tiles, is read as
// stored, so unassociated alpha keeps the exact colour under it.
bool tiff_plain_layout(TIFF* tif, uint16_t* channels) {
  uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, extra_count = 0;
  uint16_t* extra_types = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra_types);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
  if (bits != 8 || planar != PLANARCONFIG_CONTIG) return false;
  const bool unassociated_alpha = extra_count == 1 && extra_types != nullptr && extra_types[0] == EXTRASAMPLE_UNASSALPHA;
  const bool ok_rgb = photometric == PHOTOMETRIC_RGB &&
                      ((samples == 3 && extra_count == 0) || (samples == 4 && unassociated_alpha));
  const bool ok_grey = photometric == PHOTOMETRIC_MINISBLACK &&
                       ((samples == 1 && extra_count == 0) || (samples == 2 && unassociated_alpha));
  if (!ok_rgb && !ok_grey) return false;
  *channels = samples;
  return true;
}

// Converts `count` stored pixels of `channels` samples to RGBA.
void tiff_plain_to_rgba(const uint8_t* in, uint32_t count, uint16_t channels, uint8_t* out) {
  for (uint32_t x = 0; x < count; ++x, in += channels, out += 4) {
    if (channels >= 3) {
      out[0] = in[0], out[1] = in[1], out[2] = in[2];
      out[3] = channels == 4 ? in[3] : 255;
    } else {
      out[0] = out[1] = out[2] = in[0];
      out[3] = channels == 2 ? in[1] : 255;
    }
  }
}

Result<RgbaImage> tiff_read_plain(TIFF* tif, const TiffRead& state, uint32_t width, uint32_t height,
                                  uint16_t channels) {
  PixelSink sink;
  if (!TIFFIsTiled(tif)) {
    if (static_cast<uint64_t>(TIFFScanlineSize64(tif)) != uint64_t{width} * channels) {
      return tiff_failure(state, "unexpected row size");
    }
    uint8_t* pixels = sink.allocate(width, height);
    if (pixels == nullptr) return fail(sink.error);
    std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
    for (uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(tif, row.data(), y, 0) < 0 || !state.error.empty()) {
        return tiff_failure(state, "cannot read a row");
      }
      tiff_plain_to_rgba(row.data(), width, channels, pixels + static_cast<size_t>(y) * width * 4);
    }
    return std::move(sink.image);
  }
  // Tiles are read through TIFFReadTile, which takes exactly one tile's
  // bytes: uncompressed files whose tile byte counts exceed the tile are read
  // too (the RGBA reader refuses them).
  uint32_t tile_w = 0, tile_h = 0;
  if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tile_w) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tile_h) ||
      tile_w == 0 || tile_h == 0) {
    return tiff_failure(state, "the tile size is missing");
  }
  // A tile is never larger than the largest image, whatever its header says.
  if (uint64_t{tile_w} * tile_h > kMaxImagePixels) {
    return fail("cannot decode TIFF image: tiles of " + size_text(tile_w, tile_h) + " pixels are too large");
  }
  if (static_cast<uint64_t>(TIFFTileSize64(tif)) != uint64_t{tile_w} * tile_h * channels) {
    return tiff_failure(state, "unexpected tile size");
  }
  uint8_t* pixels = sink.allocate(width, height);
  if (pixels == nullptr) return fail(sink.error);
  std::vector<uint8_t> tile(static_cast<size_t>(tile_w) * tile_h * channels);
  for (uint32_t ty = 0; ty < height; ty += tile_h) {
    for (uint32_t tx = 0; tx < width; tx += tile_w) {
      if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0 || !state.error.empty()) {
        return tiff_failure(state, "cannot read a tile");
      }
      const uint32_t cols = std::min(tile_w, width - tx), rows = std::min(tile_h, height - ty);
      for (uint32_t r = 0; r < rows; ++r) {
        tiff_plain_to_rgba(tile.data() + static_cast<size_t>(r) * tile_w * channels, cols, channels,
                           pixels + ((static_cast<size_t>(ty) + r) * width + tx) * 4);
      }
    }
  }
  return std::move(sink.image);
}

// libtiff's reader of 8-bit CMYK drops the alpha sample; this one, put in its
// place, keeps it. The colour is computed as libtiff's reader computes it
// (no colour profile, as for every other format): R = (255 - K) * (255 - C) /
// 255, and so on. Associated alpha scales the inks, which are divided back
// first. The output is straight (not premultiplied) RGBA.
template <bool kAssociated>
void tiff_put_cmyk_alpha(TIFFRGBAImage* img, uint32_t* cp, uint32_t, uint32_t, uint32_t w, uint32_t h,
                         int32_t fromskew, int32_t toskew, unsigned char* pp) {
  const int samples = img->samplesperpixel;
  fromskew *= samples;
  for (; h > 0; --h) {
    for (uint32_t x = 0; x < w; ++x, pp += samples) {
      uint32_t c = pp[0], m = pp[1], y = pp[2], k = pp[3];
      const uint32_t a = pp[4];
      if (kAssociated) {
        if (a == 0) {
          c = m = y = k = 255;  // transparent black
        } else if (a != 255) {
          c = std::min<uint32_t>(255, (c * 255 + a / 2) / a);
          m = std::min<uint32_t>(255, (m * 255 + a / 2) / a);
          y = std::min<uint32_t>(255, (y * 255 + a / 2) / a);
          k = std::min<uint32_t>(255, (k * 255 + a / 2) / a);
        }
      }
      const uint32_t paper = 255 - k;
      const uint32_t r = paper * (255 - c) / 255, g = paper * (255 - m) / 255, b = paper * (255 - y) / 255;
      *cp++ = r | (g << 8) | (b << 16) | (a << 24);
    }
    cp += toskew;
    pp += fromskew;
  }
}

// Whether the reader is about to read 8-bit contiguous CMYK whose fifth
// sample is alpha; then its put routine is replaced by one that keeps it.
bool tiff_cmyk_with_alpha(TIFF* tif, const TIFFRGBAImage& reader) {
  uint16_t inkset = INKSET_CMYK, extra_count = 0;
  uint16_t* extra_types = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra_types);
  return reader.photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK && reader.isContig &&
         reader.bitspersample == 8 && reader.alpha != 0 && extra_count >= 1 &&
         reader.samplesperpixel - extra_count == 4 && reader.Map == nullptr;
}

Result<RgbaImage> decode_tiff(std::string_view data, std::string_view name) {
  TiffRead state{bytes_of(data), data.size(), 0, {}};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return fail("cannot decode TIFF image: out of memory");
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiff_on_error, &state);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiff_on_warning, &state);
  // No single buffer of a legitimate image within the size limit is larger.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxImageFileBytes));
  TIFF* tif = TIFFClientOpenExt(tiff_name(name).c_str(), "r", &state, tiff_read, tiff_write, tiff_seek, tiff_close,
                                tiff_size, tiff_map, tiff_unmap, options);
  TIFFOpenOptionsFree(options);
  if (tif == nullptr) return tiff_failure(state, "not a readable TIFF file");
  struct Closer {
    TIFF* tif;
    ~Closer() { TIFFClose(tif); }
  } closer{tif};
  uint32_t width = 0, height = 0;
  const bool sized = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  if (sized) VELMORA_TRY(check_dimensions(width, height));
  // libtiff reports some damage as an error and goes on (with the tag
  // dropped, the rows left blank); any error fails the image instead.
  if (!state.error.empty()) return tiff_failure(state, {});
  if (!sized) return tiff_failure(state, "the image has no size");

  uint16_t channels = 0;
  if (tiff_plain_layout(tif, &channels)) return tiff_read_plain(tif, state, width, height, channels);

  // Everything else (palette, 16-bit, YCbCr, planes, CMYK, bilevel, ...)
  // through libtiff's RGBA reader.
  char message[1024] = {0};
  if (!TIFFRGBAImageOK(tif, message)) return fail(std::string("cannot decode TIFF image: ") + message);
  TIFFRGBAImage reader{};
  if (!TIFFRGBAImageBegin(&reader, tif, /*stop_on_error=*/1, message)) {
    return fail(std::string("cannot decode TIFF image: ") + message);
  }
  // Asking for the file's own orientation keeps the rows in storage order:
  // orientation is not applied, as for every other format.
  reader.req_orientation = reader.orientation;
  const bool cmyk_alpha = tiff_cmyk_with_alpha(tif, reader);
  if (cmyk_alpha) {
    reader.put.contig = reader.alpha == EXTRASAMPLE_ASSOCALPHA ? tiff_put_cmyk_alpha<true> : tiff_put_cmyk_alpha<false>;
  }
  PixelSink sink;
  uint8_t* pixels = sink.allocate(width, height);
  if (pixels == nullptr) {
    TIFFRGBAImageEnd(&reader);
    return fail(sink.error);
  }
  // The reader packs each pixel into a uint32 (R in the low byte); the
  // output buffer holds exactly width * height of them.
  const int got = TIFFRGBAImageGet(&reader, reinterpret_cast<uint32_t*>(pixels), width, height);
  // libtiff's own routines hand out premultiplied colour; ours is straight.
  const bool premultiplied = reader.alpha != 0 && !cmyk_alpha;
  TIFFRGBAImageEnd(&reader);
  // Some codecs (CCITT fax among them) report damaged data and still
  // deliver the strip; the recorded error decides.
  if (!got || !state.error.empty()) return tiff_failure(state, "cannot read the image");
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + i * 4;
    uint32_t packed = 0;
    std::memcpy(&packed, p, 4);
    uint32_t r = TIFFGetR(packed), g = TIFFGetG(packed), b = TIFFGetB(packed), a = TIFFGetA(packed);
    if (premultiplied && a != 0 && a != 255) {
      r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
      g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
      b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
    }
    p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
  }
  return std::move(sink.image);
}

// ---------------------------------------------------------------------------
// WebP (libwebp; the first frame of an animation through the demuxer).

const char* webp_status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OK: return "no error";
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "damaged or invalid data";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
    case VP8_STATUS_SUSPENDED: return "decoding suspended";
    case VP8_STATUS_USER_ABORT: return "decoding aborted";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "unexpected end of data (the file is truncated)";
  }
  return "unknown error";
}

Result<RgbaImage> decode_webp(std::string_view data) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return fail("cannot decode WebP image: library version mismatch");
  const VP8StatusCode features = WebPGetFeatures(bytes_of(data), data.size(), &config.input);
  if (features != VP8_STATUS_OK) return fail(std::string("cannot decode WebP image: ") + webp_status_text(features));
  VELMORA_TRY(check_dimensions(static_cast<uint32_t>(config.input.width), static_cast<uint32_t>(config.input.height)));

  PixelSink sink;
  if (config.input.has_animation) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return fail("cannot decode WebP image: library version mismatch");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData whole{bytes_of(data), data.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&whole, &options);
    if (decoder == nullptr) return fail("cannot decode WebP image: damaged or invalid animation");
    struct Deleter {
      WebPAnimDecoder* decoder;
      ~Deleter() { WebPAnimDecoderDelete(decoder); }
    } deleter{decoder};
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder, &info)) return fail("cannot decode WebP image: damaged or invalid animation");
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &canvas, &timestamp) || canvas == nullptr) {
      return fail("cannot decode WebP image: the first frame cannot be decoded");
    }
    uint8_t* pixels = sink.allocate(info.canvas_width, info.canvas_height);
    if (pixels == nullptr) return fail(sink.error);
    std::memcpy(pixels, canvas, sink.image.pixels.size());
    return std::move(sink.image);
  }

  uint8_t* pixels = sink.allocate(static_cast<uint32_t>(config.input.width), static_cast<uint32_t>(config.input.height));
  if (pixels == nullptr) return fail(sink.error);
  config.options.use_threads = 0;
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels;
  config.output.u.RGBA.stride = static_cast<int>(sink.image.width * 4);
  config.output.u.RGBA.size = sink.image.pixels.size();
  const VP8StatusCode status = WebPDecode(bytes_of(data), data.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) return fail(std::string("cannot decode WebP image: ") + webp_status_text(status));
  return std::move(sink.image);
}

// ---------------------------------------------------------------------------
// BMP, decoded here: the Windows bitmap needs no library, and every length
// and offset of the file is checked against its size before it is used.

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                   kBiAlphaBitfields = 6;
constexpr uint32_t kOs2HeaderSize = 64, kOs2Huffman = 3, kOs2Rle24 = 4;

std::unexpected<Error> bmp_failure(std::string_view what) { return fail("cannot decode BMP image: " + std::string(what)); }

// One channel of a bit-field pixel: a contiguous run of bits.
struct BitField {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  uint8_t extract(uint32_t value) const {
    if (bits == 0) return 0;
    const uint32_t v = (value & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    const uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

bool make_field(uint32_t mask, int bpp, BitField* field) {
  *field = BitField{};
  if (mask == 0) return true;
  if (bpp < 32 && (mask >> bpp) != 0) return false;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  if ((uint64_t{mask} >> shift) != (uint64_t{1} << bits) - 1) return false;  // not contiguous
  *field = BitField{mask, shift, bits};
  return true;
}

// BI_RLE8 and BI_RLE4 data: runs of one palette index (two alternating
// indices for RLE4), literal runs padded to 16 bits, and escapes that end a
// row, end the bitmap or move the position right and up. Rows are stored
// bottom-up. Pixels the data never sets (moved over, a row or the bitmap
// ended early) stay transparent black, as browsers show them. A run longer
// than the rest of its row is cut at the row's end, as common decoders do;
// literal runs, moves and rows beyond the image are damage.
Status bmp_decode_rle(const uint8_t* data, uint64_t size, uint64_t pos, uint32_t width, uint32_t height,
                      uint32_t bpp, const std::vector<uint8_t>& palette, uint8_t* out) {
  uint32_t x = 0, y = 0;  // y counts stored rows, the bottom one first
  auto put = [&](uint32_t index) {
    uint8_t* p = out + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    if (index * 3 < palette.size()) {
      p[0] = palette[index * 3], p[1] = palette[index * 3 + 1], p[2] = palette[index * 3 + 2];
    }  // an index beyond the table stays black
    p[3] = 255;
    ++x;
  };
  for (;;) {
    if (size - pos < 2) {
      // Writers end with an end-of-bitmap escape; after the last row's
      // end-of-line nothing is missing without it.
      if (y >= height) return ok();
      return bmp_failure("the compressed pixel data ends before the end of the bitmap");
    }
    const uint32_t count = data[pos], code = data[pos + 1];
    pos += 2;
    if (code == 1 && count == 0) return ok();  // end of bitmap
    if (y >= height) return bmp_failure("the compressed pixel data goes on past the last row");
    if (count > 0) {
      const uint32_t n = std::min(count, width - x);
      for (uint32_t i = 0; i < n; ++i) put(bpp == 8 ? code : (i % 2 == 0 ? code >> 4 : code & 15));
      continue;
    }
    if (code == 0) {  // end of line
      x = 0;
      ++y;
      continue;
    }
    if (code == 2) {  // move right and up
      if (size - pos < 2) return bmp_failure("the compressed pixel data ends before the end of the bitmap");
      const uint32_t dx = data[pos], dy = data[pos + 1];
      pos += 2;
      if (dx > width - x || dy > height - y || (dy == height - y && dx > 0)) {
        return bmp_failure("a move in the compressed pixel data leaves the image");
      }
      x += dx;
      y += dy;
      continue;
    }
    // A literal run of `code` indices, padded to a 16-bit boundary.
    const uint64_t run_bytes = bpp == 8 ? code : (code + 1) / 2;
    if (size - pos < run_bytes) return bmp_failure("the compressed pixel data ends before the end of the bitmap");
    if (code > width - x) return bmp_failure("a run of pixels in the compressed data goes past the end of its row");
    const uint8_t* run = data + pos;
    for (uint32_t i = 0; i < code; ++i) put(bpp == 8 ? run[i] : (i % 2 == 0 ? run[i / 2] >> 4 : run[i / 2] & 15));
    pos += std::min<uint64_t>(size - pos, (run_bytes + 1) / 2 * 2);
  }
}

Result<RgbaImage> decode_bmp(std::string_view bytes) {
  const uint8_t* data = bytes_of(bytes);
  const uint64_t size = bytes.size();
  if (size < 18 || data[0] != 'B' || data[1] != 'M') return bmp_failure("not a BMP file or truncated header");
  const uint32_t pixel_offset = le32(data + 10);
  const uint32_t header_size = le32(data + 14);
  const bool core = header_size == 12;  // the old OS/2 and Windows 2 header
  if (!core && header_size < 40) return bmp_failure("unsupported header size " + std::to_string(header_size));
  if (14 + uint64_t{header_size} > size) return bmp_failure("the header is truncated");

  int64_t width = 0, height = 0;
  uint32_t planes = 0, bpp = 0, compression = kBiRgb, colours_used = 0;
  if (core) {
    width = le16(data + 18);
    height = le16(data + 20);
    planes = le16(data + 22);
    bpp = le16(data + 24);
  } else {
    width = static_cast<int32_t>(le32(data + 18));
    height = static_cast<int32_t>(le32(data + 22));
    planes = le16(data + 26);
    bpp = le16(data + 28);
    compression = le32(data + 30);
    colours_used = le32(data + 46);
  }
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (width < 0) return bmp_failure("negative width");
  VELMORA_TRY(check_dimensions(static_cast<uint64_t>(width), static_cast<uint64_t>(height)));
  if (planes != 1) return bmp_failure("invalid number of planes " + std::to_string(planes));

  // The 64-byte OS/2 2.x header gives two of the compression numbers other
  // meanings than Windows headers do; Huffman coding, for 1-bit bitmaps only,
  // also comes with shorter OS/2 headers, and a 1-bit bitmap never has bit
  // fields.
  if (compression == kOs2Huffman && (header_size == kOs2HeaderSize || bpp == 1)) {
    return bmp_failure("OS/2 bitmaps compressed with Huffman coding are not supported");
  }
  if (header_size == kOs2HeaderSize && compression == kOs2Rle24) {
    return bmp_failure("OS/2 bitmaps compressed with RLE24 are not supported");
  }
  switch (compression) {
    case kBiRgb: case kBiBitfields: case kBiAlphaBitfields: case kBiRle8: case kBiRle4: break;
    case kBiJpeg: case kBiPng: return bmp_failure("bitmaps holding JPEG or PNG data are not supported");
    default: return bmp_failure("unknown compression " + std::to_string(compression));
  }
  const bool rle = compression == kBiRle8 || compression == kBiRle4;
  if (rle) {
    const uint32_t rle_bpp = compression == kBiRle8 ? 8 : 4;
    if (bpp != rle_bpp) {
      return bmp_failure("RLE" + std::to_string(rle_bpp) + " compression needs " + std::to_string(rle_bpp) +
                         " bits per pixel, the file has " + std::to_string(bpp));
    }
    if (top_down) return bmp_failure("RLE-compressed bitmaps cannot be stored top-down (the height is negative)");
  }
  const bool palette_based = bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8;
  if (!palette_based && bpp != 16 && bpp != 24 && bpp != 32) {
    return bmp_failure(std::to_string(bpp) + " bits per pixel are not supported");
  }
  const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (bitfields && bpp != 16 && bpp != 32) return bmp_failure("bit fields need 16 or 32 bits per pixel");

  // Channel layout of 16- and 32-bit pixels.
  BitField red, green, blue, alpha;
  bool has_alpha = false;
  if (bitfields) {
    // The masks sit inside a V2+ header, or right after a 40-byte one.
    const uint64_t masks_at = 14 + 40;
    const int mask_count = compression == kBiAlphaBitfields || header_size >= 56 ? 4 : 3;
    if (masks_at + 4 * uint64_t(mask_count) > size) return bmp_failure("the bit masks are truncated");
    uint32_t masks[4] = {le32(data + masks_at), le32(data + masks_at + 4), le32(data + masks_at + 8),
                         mask_count == 4 ? le32(data + masks_at + 12) : 0};
    if (!make_field(masks[0], bpp, &red) || !make_field(masks[1], bpp, &green) || !make_field(masks[2], bpp, &blue) ||
        !make_field(masks[3], bpp, &alpha)) {
      return bmp_failure("invalid bit mask");
    }
    has_alpha = alpha.bits > 0;
  } else if (bpp == 16) {
    red = BitField{0x7C00, 10, 5};
    green = BitField{0x03E0, 5, 5};
    blue = BitField{0x001F, 0, 5};
  } else if (bpp == 32) {
    // The fourth byte is "reserved", yet many writers put alpha there; it is
    // used unless it is 0 everywhere (see below).
    red = BitField{0x00FF0000, 16, 8};
    green = BitField{0x0000FF00, 8, 8};
    blue = BitField{0x000000FF, 0, 8};
    alpha = BitField{0xFF000000, 24, 8};
    has_alpha = true;
  }

  // Palette: BGR0 entries after the header (BGR for the core header).
  std::vector<uint8_t> palette;  // RGB triples
  if (palette_based) {
    const uint64_t max_entries = uint64_t{1} << bpp;
    const uint64_t entries = colours_used == 0 ? max_entries : std::min<uint64_t>(colours_used, max_entries);
    const uint64_t entry_size = core ? 3 : 4;
    const uint64_t palette_at = 14 + uint64_t{header_size};
    if (palette_at + entries * entry_size > size) return bmp_failure("the colour table is truncated");
    palette.resize(entries * 3);
    for (uint64_t i = 0; i < entries; ++i) {
      const uint8_t* e = data + palette_at + i * entry_size;
      palette[i * 3] = e[2], palette[i * 3 + 1] = e[1], palette[i * 3 + 2] = e[0];
    }
  }

  const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
  if (rle) {
    if (pixel_offset > size) return bmp_failure("the pixel data is truncated");
    PixelSink sink;
    uint8_t* out = sink.allocate(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    if (out == nullptr) return fail(sink.error);
    VELMORA_TRY(bmp_decode_rle(data, size, pixel_offset, static_cast<uint32_t>(w), static_cast<uint32_t>(h), bpp,
                               palette, out));
    return std::move(sink.image);
  }
  const uint64_t stride = (w * bpp + 31) / 32 * 4;
  const uint64_t row_bytes = (w * bpp + 7) / 8;
  if (pixel_offset > size || (size - pixel_offset) < stride * (h - 1) + row_bytes) {
    return bmp_failure("the pixel data is truncated");
  }

  PixelSink sink;
  uint8_t* out = sink.allocate(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  if (out == nullptr) return fail(sink.error);
  bool any_alpha = false;
  for (uint64_t y = 0; y < h; ++y) {
    const uint64_t stored_row = top_down ? y : h - 1 - y;
    const uint8_t* row = data + pixel_offset + stored_row * stride;
    uint8_t* p = out + y * w * 4;
    for (uint64_t x = 0; x < w; ++x, p += 4) {
      if (palette_based) {
        const uint64_t bit = x * bpp;
        const uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        if (index * 3 < palette.size()) {
          p[0] = palette[index * 3], p[1] = palette[index * 3 + 1], p[2] = palette[index * 3 + 2];
        }  // an index beyond the table stays black
        p[3] = 255;
      } else if (bpp == 24) {
        const uint8_t* s = row + x * 3;
        p[0] = s[2], p[1] = s[1], p[2] = s[0], p[3] = 255;
      } else {
        const uint32_t v = bpp == 16 ? le16(row + x * 2) : le32(row + x * 4);
        p[0] = red.extract(v), p[1] = green.extract(v), p[2] = blue.extract(v);
        p[3] = has_alpha ? alpha.extract(v) : 255;
        any_alpha = any_alpha || p[3] != 0;
      }
    }
  }
  // An alpha channel that is 0 everywhere was never written (a fully
  // transparent screenshot is no image at all): such bitmaps are opaque.
  if (has_alpha && !any_alpha) {
    for (size_t i = 3; i < sink.image.pixels.size(); i += 4) sink.image.pixels[i] = 255;
  }
  return std::move(sink.image);
}

// ---------------------------------------------------------------------------
// File reading

Result<std::string> read_image_file(const std::string& path) { return read_regular_file(path, kMaxImageFileBytes); }

// ---------------------------------------------------------------------------
// Lanczos3

double lanczos3(double x) {
  if (x == 0.0) return 1.0;
  if (x <= -3.0 || x >= 3.0) return 0.0;
  const double px = std::numbers::pi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// For each output index, the run of source indices it reads and their
// normalised weights.
struct Contributions {
  std::vector<uint32_t> first;
  std::vector<uint32_t> count;
  std::vector<size_t> offset;
  std::vector<float> weights;
  uint32_t max_count = 0;
};

Contributions lanczos3_contributions(uint32_t src, uint32_t dst) {
  Contributions c;
  c.first.resize(dst), c.count.resize(dst), c.offset.resize(dst);
  const double scale = static_cast<double>(src) / dst;
  // Shrinking widens the kernel by the reduction factor, so that every
  // source pixel contributes (no aliasing); enlarging keeps radius 3.
  const double filter_scale = std::max(1.0, scale);
  const double support = 3.0 * filter_scale;
  std::vector<double> raw;
  for (uint32_t i = 0; i < dst; ++i) {
    // Pixel centres: output i at i + 0.5, source j at j + 0.5.
    const double center = (i + 0.5) * scale;
    const int64_t lo = static_cast<int64_t>(std::floor(center - support - 0.5));
    const int64_t hi = static_cast<int64_t>(std::ceil(center + support - 0.5));
    const int64_t first = std::max<int64_t>(lo, 0);
    const int64_t last = std::min<int64_t>(hi, int64_t{src} - 1);
    raw.assign(static_cast<size_t>(last - first + 1), 0.0);
    double sum = 0.0;
    for (int64_t j = lo; j <= hi; ++j) {
      const double w = lanczos3((j + 0.5 - center) / filter_scale);
      if (w == 0.0) continue;
      // Beyond the border the edge pixel repeats: its weight gathers there.
      const int64_t clamped = std::clamp<int64_t>(j, first, last);
      raw[static_cast<size_t>(clamped - first)] += w;
      sum += w;
    }
    c.first[i] = static_cast<uint32_t>(first);
    c.count[i] = static_cast<uint32_t>(raw.size());
    c.offset[i] = c.weights.size();
    // The taps near the centre always outweigh the negative lobes, so the
    // sum is positive; dividing by it keeps a flat area exactly flat.
    for (double w : raw) c.weights.push_back(static_cast<float>(w / sum));
    c.max_count = std::max(c.max_count, c.count[i]);
  }
  return c;
}

uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Public functions

ImageFormat sniff_image_format(std::string_view b) {
  auto starts = [&](std::string_view prefix) { return b.substr(0, prefix.size()) == prefix; };
  if (starts("\x89PNG\r\n\x1a\n")) return ImageFormat::kPng;
  if (starts("\xFF\xD8\xFF")) return ImageFormat::kJpeg;
  if (starts("GIF87a") || starts("GIF89a")) return ImageFormat::kGif;
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)) ||
      starts(std::string_view("II+\0", 4)) || starts(std::string_view("MM\0+", 4))) {
    return ImageFormat::kTiff;
  }
  if (b.size() >= 12 && starts("RIFF") && b.substr(8, 4) == "WEBP") return ImageFormat::kWebp;
  if (b.size() >= 18 && starts("BM")) return ImageFormat::kBmp;
  return ImageFormat::kUnknown;
}

ImageFormat image_format_from_extension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return ImageFormat::kUnknown;
  std::string ext(name.substr(dot + 1));
  for (char& ch : ext) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  if (ext == "png") return ImageFormat::kPng;
  if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif") return ImageFormat::kJpeg;
  if (ext == "bmp" || ext == "dib") return ImageFormat::kBmp;
  if (ext == "gif") return ImageFormat::kGif;
  if (ext == "tif" || ext == "tiff") return ImageFormat::kTiff;
  if (ext == "webp") return ImageFormat::kWebp;
  return ImageFormat::kUnknown;
}

Result<RgbaImage> decode_image(std::string_view bytes, std::string_view name) {
  if (bytes.empty()) return fail("not an image: the data is empty");
  ImageFormat format = sniff_image_format(bytes);
  if (format == ImageFormat::kUnknown) format = image_format_from_extension(name);
  try {
    switch (format) {
      case ImageFormat::kPng: return decode_png(bytes);
      case ImageFormat::kJpeg: return decode_jpeg(bytes);
      case ImageFormat::kBmp: return decode_bmp(bytes);
      case ImageFormat::kGif: return decode_gif(bytes);
      case ImageFormat::kTiff: return decode_tiff(bytes, name);
      case ImageFormat::kWebp: return decode_webp(bytes);
      case ImageFormat::kUnknown: break;
    }
  } catch (const std::bad_alloc&) {
    return fail("not enough memory to decode the image");
  }
  return fail("unrecognised image format: the data is not PNG, JPEG, BMP, GIF, TIFF or WebP");
}

Result<RgbaImage> decode_image_file(const std::string& path) {
  Result<std::string> data;
  try {
    data = read_image_file(path);
  } catch (const std::bad_alloc&) {
    return fail("not enough memory to read the image file");
  }
  if (!data) return fail(data.error());
  return decode_image(*data, path);
}

namespace {

// THE encoder settings of the library. The SHA-256 of the bytes they produce
// is every capture's identity: it names the capture's files and recognises a
// second capture of the same screen content. The same pixels must therefore
// give the same bytes on every run, on every thread and in both programs, so:
// lossless (nothing dropped), exact (the colour under alpha 0 is kept, not
// "cleaned"), one thread, fixed effort. Changing any value here — or moving to
// a libwebp whose lossless encoder emits other bytes — makes an unchanged
// screen hash differently from the captures already stored.
//
// Effort: method 1 with quality 20 (libwebp's lossless level 1) encodes a
// 4K screenshot in well under half the time of cwebp's default (method 4,
// quality 75) and a 480-pixel thumbnail six times faster, for files about a
// tenth larger; captures are saved while the user waits and thumbnails are
// made by the thousand, so speed wins (figures: bench/image_bench).
bool configure_identity_encoder(WebPConfig* config) {
  if (!WebPConfigInit(config)) return false;
  config->lossless = 1;
  config->exact = 1;
  config->method = 1;
  config->quality = 20.0f;
  config->thread_level = 0;
  config->near_lossless = 100;  // off
  config->use_sharp_yuv = 0;
  config->low_memory = 0;
  config->image_hint = WEBP_HINT_DEFAULT;
  return WebPValidateConfig(config) != 0;
}

const char* webp_encode_error_text(WebPEncodingError error) {
  switch (error) {
    case VP8_ENC_OK: return "no error";
    case VP8_ENC_ERROR_OUT_OF_MEMORY: return "out of memory";
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "out of memory while writing the bitstream";
    case VP8_ENC_ERROR_NULL_PARAMETER: return "missing parameter";
    case VP8_ENC_ERROR_INVALID_CONFIGURATION: return "invalid configuration";
    case VP8_ENC_ERROR_BAD_DIMENSION: return "invalid image size";
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW: return "partition 0 overflow";
    case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "partition overflow";
    case VP8_ENC_ERROR_BAD_WRITE: return "cannot write the output";
    case VP8_ENC_ERROR_FILE_TOO_BIG: return "the file would exceed 4 GB";
    case VP8_ENC_ERROR_USER_ABORT: return "encoding aborted";
    case VP8_ENC_ERROR_LAST: break;
  }
  return "unknown error";
}

Status check_encodable(const RgbaImage& image) {
  if (!well_formed(image)) {
    return fail("cannot encode image: " + std::to_string(image.pixels.size()) + " bytes of pixels for " +
                size_text(image.width, image.height));
  }
  return check_dimensions(image.width, image.height);
}

}  // namespace

Result<EncodedImage> encode_webp(const RgbaImage& image) {
  VELMORA_TRY(check_encodable(image));
  WebPConfig config;
  if (!configure_identity_encoder(&config)) return fail("cannot encode WebP image: invalid configuration");
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return fail("cannot encode WebP image: library version mismatch");
  picture.use_argb = 1;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  struct Cleanup {
    WebPPicture* picture;
    WebPMemoryWriter* writer;
    ~Cleanup() {
      WebPPictureFree(picture);
      WebPMemoryWriterClear(writer);
    }
  } cleanup{&picture, &writer};
  if (!WebPPictureImportRGBA(&picture, image.pixels.data(), static_cast<int>(image.width * 4))) {
    return fail(std::string("cannot encode WebP image: ") + webp_encode_error_text(picture.error_code));
  }
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  if (!WebPEncode(&config, &picture)) {
    return fail(std::string("cannot encode WebP image: ") + webp_encode_error_text(picture.error_code));
  }
  try {
    EncodedImage encoded;
    encoded.bytes.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
    encoded.sha256 = sha256_hex(encoded.bytes);
    encoded.width = image.width;
    encoded.height = image.height;
    return encoded;
  } catch (const std::bad_alloc&) {
    return fail("cannot encode WebP image: out of memory");
  }
}

Result<std::string> encode_png(const RgbaImage& image) {
  VELMORA_TRY(check_encodable(image));
  bool opaque = true;
  for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
  std::string out;
  PngWrite state{&out, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, png_on_write_error, png_on_warning);
  if (png == nullptr) return fail("cannot encode PNG image: out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return fail("cannot encode PNG image: out of memory");
  }
  const bool encoded = png_encode_into(png, info, &image, opaque, &state);
  png_destroy_write_struct(&png, &info);
  if (!encoded) return fail(std::string("cannot encode PNG image: ") + state.error);
  return out;
}

std::string sha256_hex(std::string_view bytes) {
  // The digest function itself rather than the generic digest interface:
  // that one brings OpenSSL's whole provider machinery into velmora-mcp,
  // most of its size and of the relocations its every start pays for.
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_CTX ctx;
  if (SHA256_Init(&ctx) != 1 || SHA256_Update(&ctx, bytes.data(), bytes.size()) != 1 ||
      SHA256_Final(digest, &ctx) != 1) {
    // Only a broken OpenSSL installation gets here; an empty text can never
    // match a stored hash.
    return std::string();
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(64, '0');
  for (unsigned i = 0; i < 32; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 15];
  }
  return hex;
}

// Lanczos3 on premultiplied alpha: a transparent pixel has no colour worth
// spreading (its RGB is often garbage or, with exact WebP, whatever was
// under it), so each colour is weighted by its alpha and the sum divided by
// the resulting alpha. For opaque images, like most screenshots, this equals
// filtering straight RGB.
//
// The horizontal pass runs row by row into a ring of as many rows as the
// vertical kernel needs, so memory stays a few output rows even for 4K
// sources.
RgbaImage resize_lanczos3(const RgbaImage& image, uint32_t width, uint32_t height) {
  if (!well_formed(image) || image.width == 0 || image.height == 0 || width == 0 || height == 0) return {};
  if (width == image.width && height == image.height) return image;
  const Contributions horizontal = lanczos3_contributions(image.width, width);
  const Contributions vertical = lanczos3_contributions(image.height, height);

  const size_t row_floats = static_cast<size_t>(width) * 4;
  const uint32_t ring_rows = std::min(vertical.max_count, image.height);
  std::vector<float> ring(row_floats * ring_rows);
  auto filter_row = [&](uint32_t y) {
    const uint8_t* src = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
    float* out = ring.data() + static_cast<size_t>(y % ring_rows) * row_floats;
    for (uint32_t x = 0; x < width; ++x) {
      const float* w = horizontal.weights.data() + horizontal.offset[x];
      const uint8_t* p = src + static_cast<size_t>(horizontal.first[x]) * 4;
      float r = 0, g = 0, b = 0, a = 0;
      for (uint32_t k = 0; k < horizontal.count[x]; ++k, p += 4) {
        const float wa = w[k] * p[3];
        r += wa * p[0], g += wa * p[1], b += wa * p[2], a += wa;
      }
      out[x * 4] = r, out[x * 4 + 1] = g, out[x * 4 + 2] = b, out[x * 4 + 3] = a;
    }
  };

  RgbaImage result;
  result.width = width;
  result.height = height;
  result.pixels.resize(static_cast<size_t>(width) * height * 4);
  std::vector<float> acc(row_floats);
  uint32_t next_row = 0;  // the first source row not yet filtered horizontally
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t first = vertical.first[y];
    const uint32_t end = first + vertical.count[y];
    // Runs only move forward, and none is longer than the ring, so the rows
    // still needed are never overwritten.
    next_row = std::max(next_row, first);
    for (; next_row < end; ++next_row) filter_row(next_row);
    std::fill(acc.begin(), acc.end(), 0.0f);
    const float* w = vertical.weights.data() + vertical.offset[y];
    for (uint32_t k = 0; k < vertical.count[y]; ++k) {
      const float* row = ring.data() + static_cast<size_t>((first + k) % ring_rows) * row_floats;
      const float wk = w[k];
      for (size_t i = 0; i < row_floats; ++i) acc[i] += wk * row[i];
    }
    uint8_t* out = result.pixels.data() + static_cast<size_t>(y) * row_floats;
    for (uint32_t x = 0; x < width; ++x) {
      const float a = acc[x * 4 + 3];  // 0..255
      const uint8_t alpha = to_byte(a);
      uint8_t* p = out + x * 4;
      if (alpha == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      p[0] = to_byte(acc[x * 4] / a);
      p[1] = to_byte(acc[x * 4 + 1] / a);
      p[2] = to_byte(acc[x * 4 + 2] / a);
      p[3] = alpha;
    }
  }
  return result;
}

RgbaImage resize_nearest(const RgbaImage& image, uint32_t width, uint32_t height) {
  if (!well_formed(image) || image.width == 0 || image.height == 0 || width == 0 || height == 0) return {};
  RgbaImage result;
  result.width = width;
  result.height = height;
  result.pixels.resize(static_cast<size_t>(width) * height * 4);
  // Source column of each output column: the one under the output pixel's
  // centre, floor((x + 0.5) * src / dst), in exact integer arithmetic.
  std::vector<uint32_t> columns(width);
  for (uint32_t x = 0; x < width; ++x) {
    columns[x] = static_cast<uint32_t>((uint64_t{2} * x + 1) * image.width / (uint64_t{2} * width));
  }
  for (uint32_t y = 0; y < height; ++y) {
    const uint64_t sy = (uint64_t{2} * y + 1) * image.height / (uint64_t{2} * height);
    const uint8_t* src = image.pixels.data() + sy * image.width * 4;
    uint8_t* out = result.pixels.data() + static_cast<size_t>(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x) std::memcpy(out + x * 4, src + static_cast<size_t>(columns[x]) * 4, 4);
  }
  return result;
}

RgbaImage crop(const RgbaImage& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  if (!well_formed(image) || x >= image.width || y >= image.height) return {};
  const uint32_t w = static_cast<uint32_t>(std::min<uint64_t>(width, image.width - x));
  const uint32_t h = static_cast<uint32_t>(std::min<uint64_t>(height, image.height - y));
  if (w == 0 || h == 0) return {};
  RgbaImage result;
  result.width = w;
  result.height = h;
  result.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (uint32_t row = 0; row < h; ++row) {
    std::memcpy(result.pixels.data() + static_cast<size_t>(row) * w * 4,
                image.pixels.data() + ((static_cast<size_t>(y) + row) * image.width + x) * 4, static_cast<size_t>(w) * 4);
  }
  return result;
}

ImageSize thumbnail_size(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || std::max(width, height) <= kThumbnailBox) return {width, height};
  const double ratio = std::min(static_cast<double>(kThumbnailBox) / width, static_cast<double>(kThumbnailBox) / height);
  auto side = [&](uint32_t v) { return static_cast<uint32_t>(std::max(1.0, std::round(v * ratio))); };
  return {side(width), side(height)};
}

RgbaImage make_thumbnail_pixels(const RgbaImage& image) {
  const ImageSize size = thumbnail_size(image.width, image.height);
  if (size.width == image.width && size.height == image.height) return image;
  return resize_lanczos3(image, size.width, size.height);
}

}  // namespace velmora

#include "intake/image_decoders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include <tiffio.h>

#include "intake/image_decode.h"

namespace velmora::image_decoders {
namespace {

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
  const bool unassociated_alpha =
      extra_count == 1 && extra_types != nullptr && extra_types[0] == EXTRASAMPLE_UNASSALPHA;
  const bool ok_rgb =
      photometric == PHOTOMETRIC_RGB && ((samples == 3 && extra_count == 0) || (samples == 4 && unassociated_alpha));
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
    return fail("cannot decode TIFF image: tiles of " + image_size_text(tile_w, tile_h) + " pixels are too large");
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
void tiff_put_cmyk_alpha(TIFFRGBAImage* img, uint32_t* cp, uint32_t, uint32_t, uint32_t w, uint32_t h, int32_t fromskew,
                         int32_t toskew, unsigned char* pp) {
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

}  // namespace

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
  if (sized) VELMORA_TRY(check_image_size(width, height));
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

}  // namespace velmora::image_decoders

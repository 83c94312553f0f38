/*
 * Tests the image pipeline: decoding each supported format into straight-alpha RGBA, refusing bad
 * or oversized input with specific messages, format sniffing, lossless WebP and PNG encoding,
 * thumbnail sizing, the Lanczos, nearest and area resizers, and crop. Fixtures are written by each
 * format's own library (libpng, libjpeg, giflib, libtiff) or byte by byte for BMP, animated WebP
 * and headers that lie about their size. Each decode case pairs bytes with the RGBA image they
 * must give, within a tolerance only for lossy sources, and runs from memory and from a file.
 * Huge-header cases also run in a child process with a capped address space.
 */
#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "intake/thumbnail.h"
#include "library/sha256.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <jpeglib.h>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"
#include "support/tiff_fixture.h"

namespace velmora {
namespace {

using testing::jpeg_of;
using testing::TempDir;
using testing::tiff_of;
using testing::tiff_with_damaged_first_strip;
using testing::tiff_with_tile_byte_count;

// ---------------------------------------------------------------------------
// Images

// Pixels given as 0xRRGGBBAA, row by row.
RgbaImage image_of(uint32_t width, uint32_t height, std::vector<uint32_t> rgba) {
  RgbaImage img;
  img.width = width;
  img.height = height;
  // Each 0xRRGGBBAA word becomes four bytes R, G, B, A, so 0x12345678 gives 12 34 56 78; callers
  // must pass width * height words, as the count is taken as given.
  for (uint32_t v : rgba) {
    img.pixels.push_back(static_cast<uint8_t>(v >> 24));
    img.pixels.push_back(static_cast<uint8_t>(v >> 16));
    img.pixels.push_back(static_cast<uint8_t>(v >> 8));
    img.pixels.push_back(static_cast<uint8_t>(v));
  }
  return img;
}

RgbaImage filled(uint32_t width, uint32_t height, uint32_t rgba) {
  // The pixel count is formed in size_t before the vector of words is made.
  return image_of(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, rgba));
}

// Noise in every channel; every third pixel fully transparent with a colour
// of its own underneath, which lossless storage must keep.
RgbaImage noise(uint32_t width, uint32_t height, uint32_t seed, bool opaque = false) {
  RgbaImage img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<size_t>(width) * height * 4);
  // The product is taken in 32-bit unsigned arithmetic and wraps before the + 1, so each seed
  // starts the generator at its own state; seed 0 starts at 1.
  uint64_t s = seed * 2654435761u + 1;
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    // A 64-bit linear congruential step that wraps modulo 2^64; the top byte of the state is the
    // sample, so the same seed always gives the same image.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    img.pixels[i] = static_cast<uint8_t>(s >> 56);
  }
  // Alpha is set afterwards: with `opaque` every alpha becomes 255; otherwise pixels 0, 3, 6, ...
  // get alpha 0 over their random colour and the others keep their random alpha.
  for (size_t p = 0; p < img.pixels.size() / 4; ++p) {
    if (opaque)
      img.pixels[p * 4 + 3] = 255;
    else if (p % 3 == 0)
      img.pixels[p * 4 + 3] = 0;
  }
  return img;
}

uint32_t pixel(const RgbaImage& img, uint32_t x, uint32_t y) {
  // The byte offset (y * width + x) * 4 is formed in size_t; x and y must lie inside the image.
  const uint8_t* p = img.pixels.data() + (static_cast<size_t>(y) * img.width + x) * 4;
  // Repacks the four bytes as 0xRRGGBBAA, the inverse of image_of, so tests can compare a pixel
  // with a literal.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Largest difference of any channel; -1 when the sizes differ.
int max_difference(const RgbaImage& a, const RgbaImage& b) {
  // The buffer sizes are compared too, so two images of equal dimensions but unequal buffers give
  // -1 instead of a read past the shorter one.
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return -1;
  int worst = 0;
  // The bytes are promoted to int before subtracting, so each difference lies in 0..255 after abs.
  for (size_t i = 0; i < a.pixels.size(); ++i) worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
  return worst;
}

// ---------------------------------------------------------------------------
// Fixture writers: each format written by its own library (or by hand).

void put_le16(std::string& s, uint32_t v) { s += char(v & 255), s += char((v >> 8) & 255); }
// Low 16 bits first, then the third byte: 0x123456 is written 56 34 12.
void put_le24(std::string& s, uint32_t v) { put_le16(s, v & 0xFFFF), s += char((v >> 16) & 255); }
void put_le32(std::string& s, uint32_t v) { put_le16(s, v & 0xFFFF), put_le16(s, v >> 16); }
// Overwrites four bytes big-endian at `at`; the string must already hold at + 4 bytes.
void put_be32_at(std::string& s, size_t at, uint32_t v) {
  s[at] = char(v >> 24), s[at + 1] = char((v >> 16) & 255), s[at + 2] = char((v >> 8) & 255), s[at + 3] = char(v & 255);
}

uint32_t crc32_of(std::string_view data) {
  // A reflected CRC started from all ones and inverted at the end, the checksum PNG stores after
  // each chunk, so a rewritten header still passes the decoder's check.
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : data) {
    crc ^= byte;
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// PNG through libpng's simplified writer (grey, palette, ...).
std::string png_simplified(uint32_t width, uint32_t height, uint32_t format, const std::vector<uint8_t>& pixels,
                           const std::vector<uint8_t>& colormap = {}) {
  png_image image{};
  // libpng's simplified API accepts the struct only when version is PNG_IMAGE_VERSION; the rest is
  // zero-initialised above.
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  // The colormap is given as RGBA quadruples, so the entry count is its byte count divided by 4.
  image.colormap_entries = static_cast<uint32_t>(colormap.size() / 4);
  png_alloc_size_t size = 0;
  const void* map = colormap.empty() ? nullptr : colormap.data();
  // Called first with no buffer, libpng only stores the size it needs in `size`; the second call
  // writes into a string of that size and resize trims it to what was written. A row stride of 0
  // means rows are packed at the format's minimum stride.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map));
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map)) << image.message;
  out.resize(size);
  return out;
}

void png_append(png_structp png, png_bytep data, size_t n) {
  // libpng hands the output in pieces; the io pointer is the string given to png_set_write_fn, so
  // each piece is appended in order.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// Nothing is buffered here, so a flush has nothing to do.
void png_no_flush(png_structp) {}

// PNG through libpng's full writer, for what the simplified one cannot do
// (16 bits per channel without gamma conversion, Adam7 interlacing).
bool png_write_rows(png_structp png, png_infop info, uint32_t w, uint32_t h, int color_type, int depth, bool interlaced,
                    png_bytepp rows) {
  // No error callbacks were given to png_create_write_struct, so libpng's default handler longjmps
  // back to this point on error and the function returns false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, w, h, depth, color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

std::string png_full(uint32_t w, uint32_t h, int color_type, int depth, bool interlaced, std::vector<uint8_t> raw) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, png_append, png_no_flush);
  // Every row is assumed to be the same length: a 2x1 RGB image of 16 bits per sample is 12 bytes,
  // one row of 12.
  const size_t stride = raw.size() / h;
  std::vector<png_bytep> rows(h);
  for (uint32_t y = 0; y < h; ++y) rows[y] = raw.data() + y * stride;
  EXPECT_TRUE(png_write_rows(png, info, w, h, color_type, depth, interlaced, rows.data()));
  // Frees both structs whether the write succeeded or not; `out` already holds whatever was
  // written.
  png_destroy_write_struct(&png, &info);
  return out;
}

// A PNG whose header declares width x height (checksum valid) followed by
// the data of a tiny image: only the header lies.
std::string png_declaring(uint32_t width, uint32_t height) {
  // The data stays that of a 2x2 image, so a decoder that trusted the rewritten header would run
  // out of pixel data.
  std::string png = *encode_png(filled(2, 2, 0x336699FF));
  // After the 8-byte signature comes IHDR: length at 8, type at 12, width at 16 and height at 20,
  // big-endian.
  put_be32_at(png, 16, width);
  put_be32_at(png, 20, height);
  // The IHDR checksum sits at 29 and covers the type and the 13 data bytes, which is substr(12,
  // 17).
  put_be32_at(png, 29, crc32_of(std::string_view(png).substr(12, 17)));
  return png;
}

std::string flat_jpeg(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> raw;
  // Three bytes per pixel, all the same colour.
  for (uint32_t i = 0; i < w * h; ++i) raw.insert(raw.end(), {r, g, b});
  return jpeg_of(w, h, 3, JCS_RGB, raw);
}

// A GIF of frames (left, top, width, height, interlaced, colour indices in
// the order they are written), one colour table, an optional transparent
// index.
struct GifFrame {
  int left, top, width, height;
  bool interlaced;
  // width * height indices, in the order they are written.
  std::vector<uint8_t> indices;
};

int gif_append(GifFileType* gif, const GifByteType* data, int n) {
  // giflib passes its output here; returning n reports every byte as taken, and UserData is the
  // string given to EGifOpen.
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
  return n;
}

std::string gif_of(int width, int height, const std::vector<uint32_t>& rgb_colours, int transparent,
                   const std::vector<GifFrame>& frames) {
  std::string out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, gif_append, &err);
  EXPECT_NE(gif, nullptr);
  // true selects GIF89a, the version that carries graphics control extensions.
  EGifSetGifVersion(gif, true);
  std::vector<GifColorType> colours;
  // Colours are given as 0xRRGGBB and split into the three table bytes.
  for (uint32_t c : rgb_colours) colours.push_back({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  // One global colour table for all frames; 8 is the colour resolution and 0 the background index.
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
  GifFreeMapObject(map);
  for (const GifFrame& f : frames) {
    // The control block's first byte flags transparency in its low bit, then 10 is the low byte of
    // the delay, then the transparent index; a negative `transparent` clears the flag and writes
    // index 0.
    const unsigned char control[4] = {static_cast<unsigned char>(transparent >= 0 ? 1 : 0), 10, 0,
                                      static_cast<unsigned char>(std::max(transparent, 0))};
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
    // No local colour table, so each frame uses the global one.
    EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr), GIF_OK);
    std::vector<GifPixelType> line(f.width);
    for (int y = 0; y < f.height; ++y) {
      // Rows are copied from y * width in list order, so an interlaced frame must list its rows in
      // pass order already.
      std::copy_n(f.indices.begin() + y * f.width, f.width, line.begin());
      EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
    }
  }
  // Closing writes the trailer; `out` is only complete after this call.
  EXPECT_EQ(EGifCloseFile(gif, &err), GIF_OK);
  return out;
}

std::vector<uint8_t> rgba_bytes(const RgbaImage& img) { return img.pixels; }

// The image's pixels as TIFF tiles of tile x tile pixels with `channels`
// samples (the first of R, G, B, A), in row-major tile order; the parts of
// edge tiles outside the image are zeros.
std::vector<uint8_t> tiles_of(const RgbaImage& img, uint32_t tile, uint32_t channels) {
  std::vector<uint8_t> out;
  // Tiles are walked across then down, and each tile row by row: a 20x18 image with 16-pixel tiles
  // gives four tiles of 16 x 16 x channels bytes, three of them mostly zeros.
  for (uint32_t ty = 0; ty < img.height; ty += tile) {
    for (uint32_t tx = 0; tx < img.width; tx += tile) {
      for (uint32_t y = ty; y < ty + tile; ++y) {
        for (uint32_t x = tx; x < tx + tile; ++x) {
          for (uint32_t c = 0; c < channels; ++c) {
            // The bounds test comes before the index, so padding never reads the image.
            const bool inside = x < img.width && y < img.height;
            out.push_back(inside ? img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + c] : 0);
          }
        }
      }
    }
  }
  return out;
}

RgbaImage grey_ramp(uint32_t width, uint32_t height) {
  std::vector<uint32_t> px;
  // (i & 255) is repeated into red, green and blue with alpha FF: i = 3 gives 0x030303FF, and i =
  // 256 starts over at black.
  for (uint32_t i = 0; i < width * height; ++i) px.push_back((i & 255) * 0x01010100u | 0xFF);
  return image_of(width, height, px);
}

std::vector<uint8_t> grey_bytes(const RgbaImage& img) {
  std::vector<uint8_t> out;
  // Keeps red only, which in a grey image equals green and blue, giving one byte per pixel.
  for (size_t i = 0; i < img.pixels.size(); i += 4) out.push_back(img.pixels[i]);
  return out;
}

// A hand-made TIFF directory declaring a grey image of width x height whose
// single strip is far larger than the file.
std::string tiff_declaring(uint32_t width, uint32_t height) {
  // "II" marks a little-endian TIFF, 42 is its magic number and 8 the offset of the first
  // directory.
  std::string t = "II";
  put_le16(t, 42);
  put_le32(t, 8);
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  } entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},      {259, 3, 1},          {262, 3, 1},
                 {273, 4, 200},   {277, 3, 1},      {278, 4, height}, {279, 4, 4000000000u}};
  put_le16(t, sizeof entries / sizeof entries[0]);
  for (const Entry& e : entries) {
    // Each entry has count 1, so its value fits the four value bytes.
    put_le16(t, e.tag), put_le16(t, e.type), put_le32(t, 1), put_le32(t, e.value);
  }
  // A next-directory offset of 0: the file has one directory.
  put_le32(t, 0);
  // Padded to 256 bytes, so the strip's offset 200 lies inside the file while its byte count
  // reaches far past it.
  t.resize(256, '\0');
  return t;
}

// A BMP file put together by hand: rows are given in stored order without
// padding; palette entries as 0xRRGGBB.
struct BmpLayout {
  // 12 selects the old core header; 40 and larger select the info headers, those above 40 holding
  // the masks inside.
  uint32_t header_size = 40;
  // A negative height stores the rows top-down.
  int32_t width = 0, height = 0;
  uint16_t bpp = 24;
  // 0 is no compression, 1 RLE8, 2 RLE4 and 3 bit fields, except in the 64-byte header where the
  // cases below use 3 and 4 for the OS/2 codings.
  uint32_t compression = 0;
  std::vector<uint32_t> masks;  // after a 40-byte header, or inside a larger one
  std::vector<uint32_t> palette;
  // Rows in stored order, without padding; bmp_of pads each to 4 bytes.
  std::vector<std::vector<uint8_t>> rows;
};

std::string bmp_of(const BmpLayout& s) {
  std::string header;
  const bool core = s.header_size == 12;
  put_le32(header, s.header_size);
  // The core header holds 16-bit width and height, one plane and the bit depth, and no compression
  // field.
  if (core) {
    put_le16(header, static_cast<uint32_t>(s.width)), put_le16(header, static_cast<uint32_t>(s.height));
    put_le16(header, 1), put_le16(header, s.bpp);
  } else {
    put_le32(header, static_cast<uint32_t>(s.width)), put_le32(header, static_cast<uint32_t>(s.height));
    put_le16(header, 1), put_le16(header, s.bpp);
    put_le32(header, s.compression);
    // Image size 0, then 2835 for both resolutions, then the number of colours used, which is the
    // palette's size, and 0 important colours.
    put_le32(header, 0), put_le32(header, 2835), put_le32(header, 2835);
    put_le32(header, static_cast<uint32_t>(s.palette.size())), put_le32(header, 0);
    // Headers above 40 bytes carry four masks (red, green, blue, alpha) right after the first 40,
    // missing ones as 0; resize then zero-fills up to header_size.
    if (s.header_size > 40) {
      for (size_t i = 0; i < 4; ++i) put_le32(header, i < s.masks.size() ? s.masks[i] : 0);
    }
    header.resize(s.header_size, '\0');
    // With the 40-byte header the masks follow it instead, before any palette.
    if (s.header_size == 40) {
      for (uint32_t m : s.masks) put_le32(header, m);
    }
  }
  for (uint32_t c : s.palette) {
    // Palette entries are stored blue, green, red, plus a zero byte except after a core header.
    header += char(c & 255), header += char((c >> 8) & 255), header += char((c >> 16) & 255);
    if (!core) header += '\0';
  }
  std::string pixels;
  for (const auto& r : s.rows) {
    pixels.append(r.begin(), r.end());
    while (pixels.size() % 4 != 0) pixels += '\0';
  }
  std::string file = "BM";
  // The 14-byte file header: "BM", the total size, four reserved zero bytes, and the offset of the
  // pixels after the headers, masks and palette.
  put_le32(file, static_cast<uint32_t>(14 + header.size() + pixels.size()));
  put_le32(file, 0);
  put_le32(file, static_cast<uint32_t>(14 + header.size()));
  return file + header + pixels;
}

// An RLE8 bitmap of one black palette entry holding `data`.
std::string rle8_of(int32_t width, int32_t height, std::vector<uint8_t> data) {
  // Compression 1 with a single black palette entry; the whole RLE stream is passed as one row,
  // which bmp_of pads to 4 bytes.
  return bmp_of({.width = width, .height = height, .bpp = 8, .compression = 1, .palette = {0}, .rows = {data}});
}

// An animated WebP (VP8X + ANIM + ANMF chunks) of lossless frames.
struct WebpFrame {
  // Must be even because the frame header stores each offset halved.
  uint32_t x, y;  // even
  RgbaImage image;
};

std::string animated_webp(uint32_t width, uint32_t height, const std::vector<WebpFrame>& frames) {
  std::string body = "VP8X";
  // A 10-byte VP8X payload: the flags byte, three reserved bytes, then canvas width - 1 and height
  // - 1 in 24 bits each.
  put_le32(body, 10);
  body += char(0x02 | 0x10);  // animation, alpha
  body.append(3, '\0');
  put_le24(body, width - 1), put_le24(body, height - 1);
  body += "ANIM";
  put_le32(body, 6);
  // Opaque white, while the expected image is transparent wherever no frame reaches, so a decoder
  // that painted this colour would fail the case.
  put_le32(body, 0xFFFFFFFF);  // background: must not show through
  // A loop count of 0.
  put_le16(body, 0);
  for (const WebpFrame& f : frames) {
    const std::string still = encode_webp(f.image)->bytes;
    // A still lossless file is a 12-byte RIFF header then one VP8L chunk; substr(12) keeps that
    // chunk with its own header.
    const std::string chunk = still.substr(12);  // the VP8L chunk of a simple file
    body += "ANMF";
    // The frame payload is 16 bytes of frame header followed by the chunk.
    put_le32(body, static_cast<uint32_t>(16 + chunk.size()));
    put_le24(body, f.x / 2), put_le24(body, f.y / 2);
    put_le24(body, f.image.width - 1), put_le24(body, f.image.height - 1);
    // A frame duration of 100 in 24 bits.
    put_le24(body, 100);
    body += char(0x02);  // do not blend: the frame replaces its rectangle
    body += chunk;
  }
  std::string file = "RIFF";
  // The RIFF size counts "WEBP" and the body, not the 8 bytes of "RIFF" and the size itself.
  put_le32(file, static_cast<uint32_t>(4 + body.size()));
  return file + "WEBP" + body;
}

std::string truncated(std::string bytes) {
  // Integer halving: 7 bytes keep 3.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// ---------------------------------------------------------------------------
// Decoding

struct DecodeCase {
  const char* name;
  std::string file_name;
  // Built lazily, so every case is encoded when the test runs it.
  std::function<std::string()> bytes;
  // The image the bytes must decode to, top row first.
  RgbaImage expected;
  int tolerance = 0;  // lossy formats only
};

std::vector<DecodeCase> decode_cases() {
  // 7x5 noise with colour under transparent pixels, reused by several formats that must keep it
  // exactly; the opaque 6x4 noise serves formats without alpha.
  const RgbaImage mixed = noise(7, 5, 1);
  const RgbaImage opaque = noise(6, 4, 2, /*opaque=*/true);
  std::vector<DecodeCase> cases;
  cases.push_back(
      {"PNG RGBA keeps the colour under transparent pixels", "a.png", [=] { return *encode_png(mixed); }, mixed});
  // Written without alpha per the case name, so the decoder must add alpha 255 back.
  cases.push_back({"PNG of an opaque image (written as RGB)", "b.png", [=] { return *encode_png(opaque); }, opaque});
  cases.push_back({"PNG grey 8-bit", "grey.png",
                   [] {
                     // Grey 0, 128 and 255 are copied into red, green and blue with alpha FF: 128
                     // gives 0x808080FF.
                     return png_simplified(3, 1, PNG_FORMAT_GRAY, {0, 128, 255});
                   },
                   image_of(3, 1, {0x000000FF, 0x808080FF, 0xFFFFFFFF})});
  cases.push_back({"PNG palette with transparent entries", "palette.png",
                   [] {
                     // Indices 2, 0, 1 into a three-entry RGBA colormap: entry 2 (70, 80, 90, 128)
                     // is 0x46505A80, entry 0 is 0x0A141EFF, and entry 1 with alpha 0 keeps its
                     // colour as 0x28323C00.
                     return png_simplified(3, 1, PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, {2, 0, 1},
                                           {10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 128});
                   },
                   image_of(3, 1, {0x46505A80, 0x0A141EFF, 0x28323C00})});
  cases.push_back({"PNG 16-bit RGB reduced to 8 bits", "deep.png",
                   [] {
                     // 16-bit samples are big-endian pairs: FFFF, 0000, 8080 reduce to FF, 00, 80,
                     // giving 0xFF0080FF; the second pixel 0000, FFFF, 8080 gives 0x00FF80FF.
                     return png_full(2, 1, PNG_COLOR_TYPE_RGB, 16, false,
                                     {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x80, 0x80});
                   },
                   image_of(2, 1, {0xFF0080FF, 0x00FF80FF})});
  {
    RgbaImage img = noise(9, 9, 3);
    cases.push_back({"PNG interlaced (Adam7)", "adam7.png",
                     [=] { return png_full(9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, rgba_bytes(img)); }, img});
  }
  // The content is PNG while the name says JPEG: the leading bytes win over the extension.
  cases.push_back({"PNG content named .jpg decodes as PNG", "photo.jpg", [=] { return *encode_png(mixed); }, mixed});
  cases.push_back(
      {"JPEG colour", "flat.jpg", [] { return flat_jpeg(16, 16, 200, 100, 50); }, filled(16, 16, 0xC86432FF), 3});
  cases.push_back({"JPEG progressive", "prog.jpg",
                   [] {
                     std::vector<uint8_t> raw;
                     for (int i = 0; i < 64; ++i) raw.insert(raw.end(), {20, 240, 130});
                     // The progressive flag makes libjpeg write the scans in several passes.
                     return jpeg_of(8, 8, 3, JCS_RGB, raw, /*progressive=*/true);
                   },
                   filled(8, 8, 0x14F082FF), 3});
  cases.push_back({"JPEG CMYK with Adobe marker (stored inverted)", "cmyk.jpg",
                   [] {
                     // Ink C=0 M=1 Y=1 K=0 (red), stored inverted as Adobe writers do.
                     std::vector<uint8_t> raw;
                     for (int i = 0; i < 64; ++i) raw.insert(raw.end(), {255, 0, 0, 255});
                     return jpeg_of(8, 8, 4, JCS_CMYK, raw);
                   },
                   filled(8, 8, 0xFF0000FF), 3});
  cases.push_back({"JPEG grey", "grey.jpeg",
                   [] { return jpeg_of(8, 8, 1, JCS_GRAYSCALE, std::vector<uint8_t>(64, 77)); },
                   filled(8, 8, 0x4D4D4DFF), 1});
  cases.push_back(
      {"GIF with a transparent index", "t.gif",
       [] {
         // Index 3 is transparent, so the pixel using it decodes to 0x00000000, not to its table
         // colour 0x123456; unlike PNG, the GIF decoder keeps no colour under transparency.
         return gif_of(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}, 3, {{0, 0, 3, 2, false, {0, 1, 2, 3, 2, 1}}});
       },
       image_of(3, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00000000, 0x0000FFFF, 0x00FF00FF})});
  cases.push_back({"GIF animation: first frame only, on a transparent canvas", "anim.gif",
                   [] {
                     // The first frame is 2x2 at (1, 1) of a 4x3 screen; the second, all white,
                     // must not appear, and pixels no frame covers stay transparent black.
                     return gif_of(
                         4, 3, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, -1,
                         {{1, 1, 2, 2, false, {0, 1, 2, 0}}, {0, 0, 4, 3, false, std::vector<uint8_t>(12, 3)}});
                   },
                   image_of(4, 3,
                            {0, 0, 0, 0,                    //
                             0, 0xFF0000FF, 0x00FF00FF, 0,  //
                             0, 0x0000FFFF, 0xFF0000FF, 0})});
  {
    // Rows of an interlaced GIF are written in pass order: 0, 8 | 4 | 2, 6 | 1, 3, 5, 7.
    std::vector<uint32_t> colours, expected;
    // Colour i is the grey i * 0x101010, and row y is expected in colour y.
    for (uint32_t i = 0; i < 16; ++i) colours.push_back(i * 0x101010);
    for (uint32_t y = 0; y < 9; ++y) expected.push_back((y * 0x101010) << 8 | 0xFF);
    cases.push_back({"GIF interlaced", "i.gif",
                     [=] {
                       // Each index is the row it lands on, listed in written order, so correct
                       // de-interlacing puts index y on row y.
                       return gif_of(1, 9, colours, -1, {{0, 0, 1, 9, true, {0, 8, 4, 2, 6, 1, 3, 5, 7}}});
                     },
                     image_of(1, 9, expected)});
  }
  cases.push_back({"TIFF RGBA with unassociated alpha, LZW, exact", "a.tiff",
                   [=] {
                     // LZW-compressed RGBA with unassociated alpha must give back the noise
                     // exactly, colour under alpha 0 included.
                     return tiff_of({7, 5, 4, PHOTOMETRIC_RGB, EXTRASAMPLE_UNASSALPHA, COMPRESSION_LZW, mixed.pixels});
                   },
                   mixed});
  cases.push_back({"TIFF RGB uncompressed", "b.tif",
                   [] {
                     return tiff_of({2, 1, 3, PHOTOMETRIC_RGB, 0xFFFF, COMPRESSION_NONE, {1, 2, 3, 250, 251, 252}});
                   },
                   image_of(2, 1, {0x010203FF, 0xFAFBFCFF})});
  {
    std::vector<uint16_t> map(768, 0);
    // The colormap holds 256 red, then 256 green, then 256 blue 16-bit entries; 0x8080 reduces to
    // 0x80.
    map[0] = 0xFFFF, map[256 + 1] = 0xFFFF, map[512 + 2] = 0x8080;  // red, green, half blue
    cases.push_back(
        {"TIFF palette, rows in stored order", "p.tif",
         [=] {
           // TIFF stores the top row first, so unlike BMP the expected rows follow the data: 0, 1,
           // 2 then 2, 2, 0.
           return tiff_of({3, 2, 1, PHOTOMETRIC_PALETTE, 0xFFFF, COMPRESSION_NONE, {0, 1, 2, 2, 2, 0}, map});
         },
         image_of(3, 2, {0xFF0000FF, 0x00FF00FF, 0x000080FF, 0x000080FF, 0x000080FF, 0xFF0000FF})});
  }
  cases.push_back(
      {"TIFF with associated (premultiplied) alpha becomes straight", "pm.tif",
       [] {
         // Dividing by alpha 128: 100 * 255 / 128 is about 199.2, 50 gives 99.6 and 25 gives 49.8;
         // the expected 200, 100, 50 with tolerance 1 admits either rounding.
         return tiff_of({1, 1, 4, PHOTOMETRIC_RGB, EXTRASAMPLE_ASSOCALPHA, COMPRESSION_NONE, {100, 50, 25, 128}});
       },
       image_of(1, 1, {0xC8643280}), 1});
  {
    const RgbaImage rgb = noise(20, 18, 6, /*opaque=*/true);
    cases.push_back(
        {"TIFF tiled RGB, edge tiles reaching past the image", "tiled.tif",
         [=] {
           // A 20x18 image in 16-pixel tiles needs 2x2 tiles; the decoder must drop the tiles'
           // parts past column 20 and row 18.
           return tiff_of({20, 18, 3, PHOTOMETRIC_RGB, 0xFFFF, COMPRESSION_NONE, tiles_of(rgb, 16, 3), {}, 8, 16});
         },
         rgb});
    const RgbaImage grey = grey_ramp(16, 16);
    cases.push_back(
        {"TIFF tiled uncompressed whose tile byte count exceeds the tile", "oversize.tif",
         [=] {
           // A 16x16 tile of one 8-bit sample is 256 bytes against the 1024 given here; the
           // decoder must still take the tile's own bytes only.
           return tiff_with_tile_byte_count(
               tiff_of({16, 16, 1, PHOTOMETRIC_MINISBLACK, 0xFFFF, COMPRESSION_NONE, grey_bytes(grey), {}, 8, 16}),
               1024);
         },
         grey});
  }
  // CMYK as libtiff converts it: R = (255 - K) * (255 - C) / 255, rounded down.
  cases.push_back({"TIFF CMYK with unassociated alpha keeps its alpha", "cmyka.tif",
                   [] {
                     // Fourth pixel, C 64, M 128, Y 192, K 32: R = 223 * 191 / 255 = 167 (0xA7), G
                     // = 223 * 127 / 255 = 111 (0x6F), B = 223 * 63 / 255 = 55 (0x37), alpha 200
                     // (0xC8). The second pixel, full black under alpha 0, decodes to 0x00000000.
                     return tiff_of({4,
                                     1,
                                     5,
                                     PHOTOMETRIC_SEPARATED,
                                     EXTRASAMPLE_UNASSALPHA,
                                     COMPRESSION_NONE,
                                     {0, 255, 255, 0, 128, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 64, 128, 192, 32, 200}});
                   },
                   image_of(4, 1, {0xFF000080, 0x00000000, 0xFFFFFFFF, 0xA76F37C8})});
  cases.push_back({"TIFF CMYK with associated alpha: inks divided by alpha, straight colour", "cmykpm.tif",
                   [] {
                     // Inks 0, 128, 128, 0 over alpha 128 become 0, 255, 255, 0 after division,
                     // that is red, kept at alpha 128; the second pixel has alpha 0 and comes out
                     // all zero.
                     return tiff_of({2,
                                     1,
                                     5,
                                     PHOTOMETRIC_SEPARATED,
                                     EXTRASAMPLE_ASSOCALPHA,
                                     COMPRESSION_NONE,
                                     {0, 128, 128, 0, 128, 0, 0, 0, 0, 0}});
                   },
                   image_of(2, 1, {0xFF000080, 0x00000000})});
  cases.push_back(
      {"TIFF CMYK without alpha is opaque", "cmyk.tif",
       [] {
         // C 0, M 255, Y 255, K 0 is red and K 255 is black; without an extra sample both are
         // opaque.
         return tiff_of({2, 1, 4, PHOTOMETRIC_SEPARATED, 0xFFFF, COMPRESSION_NONE, {0, 255, 255, 0, 0, 0, 0, 255}});
       },
       image_of(2, 1, {0xFF0000FF, 0x000000FF})});
  // Lossless WebP must round trip the noise exactly.
  cases.push_back({"WebP lossless", "a.webp", [=] { return encode_webp(mixed)->bytes; }, mixed});
  cases.push_back({"WebP animation: first frame only, on a transparent canvas", "anim.webp",
                   [] {
                     // The first frame, 2x2 at x 2, fills the right half of the top two rows; the
                     // opaque white second frame and the white background must not show.
                     return animated_webp(4, 3, {{2, 0, filled(2, 2, 0x10203040)}, {0, 0, filled(4, 3, 0xFFFFFFFF)}});
                   },
                   image_of(4, 3,
                            {0, 0, 0x10203040, 0x10203040,  //
                             0, 0, 0x10203040, 0x10203040,  //
                             0, 0, 0, 0})});
  cases.push_back({"bare WebP bitstream known only by its .webp extension", "bare.webp",
                   [=] { return encode_webp(opaque)->bytes.substr(20); }, opaque});

  // BMP: bottom-up unless the height is negative; rows padded to 4 bytes.
  cases.push_back({"BMP 24-bit bottom-up", "a.bmp",
                   [] {
                     // The first stored row is the bottom one: B G R 3, 2, 1 is 0x010203. The top
                     // row comes from the second stored row, whose last pixel 0, 0, FF is red.
                     return bmp_of({.width = 3,
                                    .height = 2,
                                    .bpp = 24,
                                    .rows = {{3, 2, 1, 6, 5, 4, 9, 8, 7}, {0xC, 0xB, 0xA, 0xF, 0xE, 0xD, 0, 0, 0xFF}}});
                   },
                   image_of(3, 2, {0x0A0B0CFF, 0x0D0E0FFF, 0xFF0000FF, 0x010203FF, 0x040506FF, 0x070809FF})});
  cases.push_back({"BMP 32-bit top-down with alpha in the fourth byte", "b.bmp",
                   [] {
                     // Height -1 is one row stored top-down; fourth bytes 0x80 and 0 are read as
                     // alpha because one of them is not zero.
                     return bmp_of({.width = 2, .height = -1, .bpp = 32, .rows = {{3, 2, 1, 0x80, 6, 5, 4, 0}}});
                   },
                   image_of(2, 1, {0x01020380, 0x04050600})});
  cases.push_back({"BMP 32-bit whose fourth byte is 0 everywhere is opaque", "c.bmp",
                   [] {
                     // With every fourth byte zero the bitmap is taken to have no alpha.
                     return bmp_of({.width = 2, .height = 1, .bpp = 32, .rows = {{3, 2, 1, 0, 6, 5, 4, 0}}});
                   },
                   image_of(2, 1, {0x010203FF, 0x040506FF})});
  cases.push_back({"BMP V5 header, 32-bit bit fields in RGBA byte order", "v5.bmp",
                   [] {
                     // The red mask selects the lowest byte, so bytes 11 22 33 44 read as red
                     // 0x11, green 0x22, blue 0x33 and alpha 0x44.
                     return bmp_of({.header_size = 124,
                                    .width = 1,
                                    .height = 1,
                                    .bpp = 32,
                                    .compression = 3,
                                    .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                                    .rows = {{0x11, 0x22, 0x33, 0x44}}});
                   },
                   image_of(1, 1, {0x11223344})});
  cases.push_back({"BMP 16-bit RGB565 bit fields after a 40-byte header", "565.bmp",
                   [] {
                     // 0xF800 = full red, 0x07E0 = full green, 0x0010 = blue 16 of 31.
                     return bmp_of({.width = 3,
                                    .height = 1,
                                    .bpp = 16,
                                    .compression = 3,
                                    .masks = {0xF800, 0x07E0, 0x001F},
                                    .rows = {{0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00}}});
                   },
                   image_of(3, 1, {0xFF0000FF, 0x00FF00FF, 0x000084FF})});
  cases.push_back({"BMP 16-bit default 5-5-5", "555.bmp",
                   [] {
                     // No masks and no compression select 5 bits per channel with the top bit
                     // unused: 0x7C00 is full red and 0x001F full blue.
                     return bmp_of({.width = 2, .height = 1, .bpp = 16, .rows = {{0x00, 0x7C, 0x1F, 0x00}}});
                   },
                   image_of(2, 1, {0xFF0000FF, 0x0000FFFF})});
  cases.push_back(
      {"BMP 8-bit palette", "p8.bmp",
       [] {
         // Indices 2, 0, 1 pick palette entries in that order.
         return bmp_of(
             {.width = 3, .height = 1, .bpp = 8, .palette = {0x102030, 0x405060, 0x708090}, .rows = {{2, 0, 1}}});
       },
       image_of(3, 1, {0x708090FF, 0x102030FF, 0x405060FF})});
  cases.push_back(
      {"BMP 4-bit palette", "p4.bmp",
       [] {
         // High nibble first: 0x12 gives indices 1 then 2, and the third pixel is the high nibble
         // of 0x00; the row is padded to 4 bytes.
         return bmp_of(
             {.width = 3, .height = 1, .bpp = 4, .palette = {0x000000, 0xFFFFFF, 0xFF0000}, .rows = {{0x12, 0x00}}});
       },
       image_of(3, 1, {0xFFFFFFFF, 0xFF0000FF, 0x000000FF})});
  cases.push_back({"BMP 1-bit palette, 10 pixels per padded row", "p1.bmp",
                   [] {
                     // Ten pixels in two bytes, most significant bit first, bottom row stored
                     // first: 0xFF 0xC0 is ten ones, all white; the top row 0xA0 0x40 reads
                     // 1010000001, white, black, white, six blacks, white.
                     return bmp_of({.width = 10,
                                    .height = 2,
                                    .bpp = 1,
                                    .palette = {0x000000, 0xFFFFFF},
                                    .rows = {{0xFF, 0xC0}, {0xA0, 0x40}}});
                   },
                   image_of(10, 2, {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF,
                                    0x000000FF, 0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF})});
  {
    // RLE: runs (count, index), escapes 0 0 end of line, 0 1 end of bitmap,
    // 0 2 dx dy move, 0 n literal run padded to 16 bits. Rows bottom-up;
    // pixels never set stay transparent black.
    const std::vector<uint32_t> palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    // `skipped` is transparent black, the value of a pixel the RLE stream never set.
    const uint32_t c0 = 0x102030FF, c1 = 0x405060FF, c2 = 0x708090FF, c3 = 0xA0B0C0FF, skipped = 0;
    struct Rle {
      const char* name;
      int32_t width, height;
      uint16_t bpp;
      std::vector<uint8_t> data;
      std::vector<uint32_t> expected;  // top row first
    };
    // First case: a literal run of 3 (2, 3, 1, padded by one 0) and a run of 1 of index 0 fill the
    // bottom row; after end of line a run of 4 of index 1 fills the top row. Second case: a run of
    // 2 of index 3, a move 2 right and 1 up to x 4 of the middle row, a run of 1 of index 2, end
    // of line, then index 1 at the top row's start.
    const std::vector<Rle> rle = {
        {"BMP RLE8: runs, a padded literal run, end of line, end of bitmap",
         4,
         2,
         8,
         {0, 3, 2, 3, 1, 0, /**/ 1, 0, /**/ 0, 0, /**/ 4, 1, /**/ 0, 1},
         {c1, c1, c1, c1, c2, c3, c1, c0}},
        {"BMP RLE8: a move and early ends of row and bitmap leave pixels unset",
         5,
         3,
         8,
         {2, 3, /**/ 0, 2, 2, 1, /**/ 1, 2, /**/ 0, 0, /**/ 1, 1, /**/ 0, 1},
         {c1, skipped, skipped, skipped, skipped,  //
          skipped, skipped, skipped, skipped, c2,  //
          c3, c3, skipped, skipped, skipped}},
        {"BMP RLE8: a run longer than its row is cut at the row's end", 3, 1, 8, {5, 2, 0, 1}, {c2, c2, c2}},
        {"BMP RLE8: the data may end with the last row's end of line", 2, 1, 8, {2, 3, 0, 0}, {c3, c3}},
        {"BMP RLE4: runs alternate two indices, literal nibbles padded",
         5,
         2,
         4,
         {5, 0x12, /**/ 0, 0, /**/ 0, 5, 0x30, 0x12, 0x30, 0, /**/ 0, 1},
         {c3, c0, c1, c2, c3, c1, c2, c1, c2, c1}},
        {"BMP RLE4: a move up to the last row",
         4,
         2,
         4,
         {0, 2, 3, 1, /**/ 1, 0x20, /**/ 0, 1},
         {skipped, skipped, skipped, c2, skipped, skipped, skipped, skipped}},
    };
    // All six cases share one palette and one file name; the decode test names each case by its
    // description.
    for (const Rle& r : rle) {
      cases.push_back({r.name, "rle.bmp",
                       [=] {
                         return bmp_of({.width = r.width,
                                        .height = r.height,
                                        .bpp = r.bpp,
                                        .compression = r.bpp == 8 ? 1u : 2u,
                                        .palette = palette,
                                        .rows = {r.data}});
                       },
                       image_of(static_cast<uint32_t>(r.width), static_cast<uint32_t>(r.height), r.expected)});
    }
  }
  cases.push_back({"BMP with the old 12-byte core header", "core.bmp",
                   [] {
                     // The old core header: 16-bit dimensions and no compression field; the pixel
                     // is B G R 3, 2, 1.
                     return bmp_of({.header_size = 12, .width = 1, .height = 1, .bpp = 24, .rows = {{3, 2, 1}}});
                   },
                   image_of(1, 1, {0x010203FF})});
  return cases;
}

TEST(DecodeImage, EveryFormatFromBytesAndFromFile) {
  TempDir dir;
  for (const DecodeCase& c : decode_cases()) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.bytes();
    // An empty buffer would mean the fixture writer itself failed, not the decoder.
    ASSERT_FALSE(bytes.empty());
    // The name is passed so formats without a signature can fall back on the extension.
    auto from_bytes = decode_image(bytes, c.file_name);
    ASSERT_TRUE(from_bytes.has_value()) << from_bytes.error().message;
    const int difference = max_difference(*from_bytes, c.expected);
    // -1 means the sizes differ, so the decoded size is printed.
    EXPECT_GE(difference, 0) << "decoded size " << from_bytes->width << "x" << from_bytes->height;
    EXPECT_LE(difference, c.tolerance);

    // The same bytes under the same name in a temporary folder; the file path must give exactly
    // the image the bytes gave.
    testing::write_text_file(dir.file(c.file_name), bytes);
    auto from_file = decode_image_file(dir.file(c.file_name));
    ASSERT_TRUE(from_file.has_value()) << from_file.error().message;
    EXPECT_EQ(*from_file, *from_bytes);
  }
}

TEST(DecodeImage, Rle4BytesWrittenByHandFromTheFormatsDefinition) {
  // Every byte of this file is written from the definition of BI_RLE4, none
  // by an encoder of ours. An encoded run (count, two indices) alternates the
  // high and the low nibble, starting with the high one, also for an odd
  // count; an absolute run (0, count >= 3) holds count nibbles, high first,
  // in whole bytes padded to an even number of bytes; 0 0 ends a row, 0 1
  // the bitmap, 0 2 dx dy moves right and up. Rows are stored bottom-up.
  const uint8_t file[] = {'B', 'M', 102, 0, 0, 0, 0, 0, 0, 0, 70, 0, 0, 0,  // file header: size 102, pixels at 70
                          40, 0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0,              // info header: 8 x 4
                          1, 0, 4, 0, 2, 0, 0, 0, 32, 0, 0, 0,  // one plane, 4 bits, BI_RLE4, 32 bytes of data
                          0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,  // resolution, 4 colours
                          0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0,  // black, red, green, blue (B G R 0)
                          // Bottom row: encoded 3 of 1 2 (1 2 1); absolute 3 (3 2 1) in two bytes,
                          // even already, so no pad; encoded 2 of 0 3; end of line.
                          3, 0x12, 0, 3, 0x32, 0x10, 2, 0x03, 0, 0,
                          // Absolute 5 (1 2 3 1 2) in three bytes and a pad byte; encoded 3 of 3 3;
                          // end of line.
                          0, 5, 0x12, 0x31, 0x20, 0x00, 3, 0x33, 0, 0,
                          // Absolute 4 (3 1 2 3), two bytes, no pad; move 1 right and 1 up: the
                          // rest of this row and the start of the next are never set.
                          0, 4, 0x31, 0x23, 0, 2, 1, 1,
                          // From x 5 of the top row: encoded 3 of 0 2 (0 2 0); end of bitmap.
                          3, 0x02, 0, 1};
  // Holds the hand-counted offsets in the header (pixels at 70, 102 bytes in all) to the array's
  // true size.
  static_assert(sizeof file == 102);
  // U is a pixel the stream never sets, transparent black; the others are the four palette colours
  // made opaque.
  const uint32_t U = 0, K = 0x000000FF, R = 0xFF0000FF, G = 0x00FF00FF, B = 0x0000FFFF;
  const RgbaImage expected = image_of(8, 4,
                                      {
                                          U, U, U, U, U, K, G, K,  // top row
                                          B, R, G, B, U, U, U, U,  //
                                          R, G, B, R, G, B, B, B,  //
                                          R, G, R, B, G, R, K, B,  // bottom row
                                      });
  auto decoded = decode_image(std::string(reinterpret_cast<const char*>(file), sizeof file), "hand.bmp");
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
  EXPECT_EQ(*decoded, expected);
}

struct RefuseCase {
  const char* name;
  std::string file_name;
  std::function<std::string()> bytes;
  // A text that must appear somewhere in the error message.
  const char* message_part;
};

// The full message for a 100000x100000 header, which also names the per-side limit of 16383.
constexpr const char* kTooLarge100k = "image is too large: 100000x100000 (limit 16383 per side)";

std::vector<RefuseCase> refuse_cases() {
  // 64x64 opaque noise is large enough that halving it cuts into the pixel data, not just the
  // headers.
  const RgbaImage big = noise(64, 64, 4, true);
  return {
      {"text file named .png", "note.png", [] { return std::string("just some text\n"); }, "not a PNG file"},
      {"text file with no image extension", "note.txt", [] { return std::string("just some text\n"); },
       "unrecognised image format"},
      {"empty data", "", [] { return std::string(); }, "the data is empty"},
      {"empty file named .png", "empty.png", [] { return std::string(); }, "the data is empty"},
      {"truncated PNG", "t.png", [=] { return truncated(*encode_png(big)); }, "truncated"},
      {"truncated JPEG", "t.jpg", [] { return truncated(flat_jpeg(64, 64, 1, 2, 3)); }, "Premature end of JPEG file"},
      {"first half of a JPEG closed with an end marker", "half.jpg",
       [] {
         const RgbaImage pattern = noise(64, 64, 5, true);
         std::vector<uint8_t> rgb;
         for (size_t i = 0; i < pattern.pixels.size(); i += 4)
           rgb.insert(rgb.end(), {pattern.pixels[i], pattern.pixels[i + 1], pattern.pixels[i + 2]});
         // The first half ends with an end-of-image marker, so the file is closed properly but its
         // data is cut; the expected message differs from the premature-end one of the plain
         // truncation.
         return truncated(jpeg_of(64, 64, 3, JCS_RGB, rgb)) + "\xFF\xD9";
       },
       "Corrupt JPEG data"},
      {"truncated GIF", "t.gif",
       [] {
         return truncated(gif_of(64, 64, {0, 0xFFFFFF}, -1, {{0, 0, 64, 64, false, std::vector<uint8_t>(4096, 1)}}));
       },
       "cannot decode GIF image"},
      {"truncated TIFF", "t.tif",
       [] {
         return truncated(
             tiff_of({64, 64, 3, PHOTOMETRIC_RGB, 0xFFFF, COMPRESSION_NONE, std::vector<uint8_t>(64 * 64 * 3, 9)}));
       },
       "cannot decode TIFF image"},
      {"truncated WebP", "t.webp", [=] { return truncated(encode_webp(big)->bytes); }, "truncated"},
      {"truncated BMP", "t.bmp",
       [] {
         return truncated(bmp_of({.width = 8,
                                  .height = 8,
                                  .bpp = 24,
                                  .rows = std::vector<std::vector<uint8_t>>(8, std::vector<uint8_t>(24, 1))}));
       },
       "truncated"},
      {"BMP RLE8 stored top-down", "rle.bmp",
       [] {
         // Height -1 asks for a top-down RLE bitmap.
         return rle8_of(2, -1, {2, 0, 0, 1});
       },
       "cannot decode BMP image: RLE-compressed bitmaps cannot be stored top-down (the height is negative)"},
      {"BMP RLE8 whose literal run goes past its row", "rle.bmp",
       [] {
         // A literal run of 3 in a row 2 pixels wide.
         return rle8_of(2, 1, {0, 3, 0, 0, 0, 0});
       },
       "cannot decode BMP image: a run of pixels in the compressed data goes past the end of its row"},
      {"BMP RLE8 whose move leaves the image", "rle.bmp",
       [] {
         // A move of 3 right and 0 up in a row 2 pixels wide.
         return rle8_of(2, 2, {0, 2, 3, 0});
       },
       "cannot decode BMP image: a move in the compressed pixel data leaves the image"},
      {"BMP RLE8 whose data goes on past the last row", "rle.bmp",
       [] {
         // A run of 2 fills the only row and end of line leaves it, yet another run follows.
         return rle8_of(2, 1, {2, 0, 0, 0, 2, 0, 0, 1});
       },
       "cannot decode BMP image: the compressed pixel data goes on past the last row"},
      {"BMP RLE8 whose data ends before the end of the bitmap", "rle.bmp",
       [] {
         // A run of 2 fills the bottom row and the data stops with a row still to go and no
         // end-of-bitmap.
         return rle8_of(2, 2, {2, 0});
       },
       "cannot decode BMP image: the compressed pixel data ends before the end of the bitmap"},
      {"BMP RLE4 declared with 8 bits per pixel", "rle.bmp",
       [] {
         // Compression 2 is RLE4, while the header says 8 bits per pixel.
         return bmp_of({.width = 2, .height = 1, .bpp = 8, .compression = 2, .palette = {0}, .rows = {{2, 0, 0, 1}}});
       },
       "cannot decode BMP image: RLE4 compression needs 4 bits per pixel, the file has 8"},
      {"OS/2 BMP compressed with RLE24", "rle24.bmp",
       [] {
         return bmp_of(
             {.header_size = 64, .width = 2, .height = 1, .bpp = 24, .compression = 4, .rows = {{2, 0, 0, 0, 0, 1}}});
       },
       "cannot decode BMP image: OS/2 bitmaps compressed with RLE24 are not supported"},
      {"OS/2 BMP compressed with Huffman coding", "huff.bmp",
       [] {
         // In the 64-byte header compression 3 is refused as Huffman coding, while in the 40-byte
         // header below the same value means bit fields.
         return bmp_of({.header_size = 64,
                        .width = 8,
                        .height = 1,
                        .bpp = 1,
                        .compression = 3,
                        .palette = {0, 0xFFFFFF},
                        .rows = {{0}}});
       },
       "cannot decode BMP image: OS/2 bitmaps compressed with Huffman coding are not supported"},
      {"BMP with bit fields of 24 bits per pixel", "bf24.bmp",
       [] {
         // Bit fields declared with 24 bits per pixel.
         return bmp_of({.width = 1,
                        .height = 1,
                        .bpp = 24,
                        .compression = 3,
                        .masks = {0xFF0000, 0xFF00, 0xFF},
                        .rows = {{0, 0, 0}}});
       },
       "cannot decode BMP image: bit fields need 16 or 32 bits per pixel"},
      {"ZIP-compressed TIFF with damaged data, read by rows", "zip.tif",
       [] {
         const RgbaImage img = noise(32, 32, 7, true);
         std::vector<uint8_t> rgb;
         for (size_t i = 0; i < img.pixels.size(); i += 4)
           rgb.insert(rgb.end(), {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]});
         // The 8 and 24 are passed to the fixture as given; the deflate error must surface rather
         // than a partly decoded image.
         return tiff_with_damaged_first_strip(
             tiff_of({32, 32, 3, PHOTOMETRIC_RGB, 0xFFFF, COMPRESSION_ADOBE_DEFLATE, rgb}), 8, 24);
       },
       "cannot decode TIFF image: ZIPDecode: Decoding error"},
      {"ZIP-compressed 16-bit TIFF with damaged data, read by libtiff's RGBA reader", "zip16.tif",
       [] {
         // A 48x32 RGBA noise image is 6144 bytes, exactly 32x32 pixels of three 16-bit samples.
         const RgbaImage bytes = noise(48, 32, 8);  // 32x32 pixels of 6 bytes
         return tiff_with_damaged_first_strip(
             tiff_of({32, 32, 3, PHOTOMETRIC_RGB, 0xFFFF, COMPRESSION_ADOBE_DEFLATE, bytes.pixels, {}, 16}), 8, 24);
       },
       "cannot decode TIFF image: ZIPDecode: Decoding error"},
      {"CCITT G4 TIFF with damaged data, which libtiff still delivers", "fax.tif",
       [] {
         // 512 bytes are 64 rows of 64 one-bit pixels.
         std::vector<uint8_t> bits(64 * 8);
         for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 37 % 251);
         return tiff_with_damaged_first_strip(
             tiff_of({64, 64, 1, PHOTOMETRIC_MINISWHITE, 0xFFFF, COMPRESSION_CCITTFAX4, bits, {}, 1, 0, 64}), 8, 4);
       },
       "cannot decode TIFF image: Fax4Decode: Bad code word"},
      {"TIFF texts name the file by its own name", "/some/folder/header.tif", [] { return std::string("II*\0", 4); },
       "cannot decode TIFF image: header.tif: Cannot read TIFF header"},
      {"TIFF data without a name", "", [] { return std::string("II*\0", 4); },
       "cannot decode TIFF image: unnamed image: Cannot read TIFF header"},
      {"BMP of width 0", "w0.bmp", [] { return bmp_of({.width = 0, .height = 1, .bpp = 24, .rows = {{0}}}); },
       "image is empty: 0x1"},
      {"PNG of height 0", "h0.png", [] { return png_declaring(5, 0); }, "image is empty: 5x0"},
      {"PNG declaring 16384 pixels per row", "wide.png", [] { return png_declaring(16384, 1); },
       "image is too large: 16384x1"},
      {"BMP declaring 16384 rows", "tall.bmp", [] { return bmp_of({.width = 1, .height = -16384, .bpp = 24}); },
       "image is too large: 1x16384"},
  };
}

// Headers that declare enormous images over a few bytes of data.
std::vector<RefuseCase> huge_cases() {
  return {
      {"PNG declaring 100000x100000", "huge.png", [] { return png_declaring(100000, 100000); }, kTooLarge100k},
      {"BMP declaring 100000x100000", "huge.bmp", [] { return bmp_of({.width = 100000, .height = 100000, .bpp = 32}); },
       kTooLarge100k},
      {"TIFF declaring 100000x100000", "huge.tif", [] { return tiff_declaring(100000, 100000); }, kTooLarge100k},
      {"JPEG declaring 20000x20000", "huge.jpg",
       [] {
         std::string jpeg = flat_jpeg(8, 8, 1, 2, 3);
         const size_t sof = jpeg.find("\xFF\xC0");
         // In SOF0 the marker is followed by two length bytes and one precision byte, then height
         // at +5 and width at +7, big-endian; both become 20000.
         jpeg[sof + 5] = jpeg[sof + 7] = char(20000 >> 8);
         jpeg[sof + 6] = jpeg[sof + 8] = char(20000 & 255);
         return jpeg;
       },
       "image is too large: 20000x20000"},
      {"JPEG declaring the most pixels allowed over a few hundred bytes", "sparse.jpg",
       [] {
         std::string jpeg = flat_jpeg(8, 8, 1, 2, 3);
         const size_t sof = jpeg.find("\xFF\xC0");
         // 8000 x 5000 is exactly 40000000, the pixel limit, so the size passes and only the
         // shortness of the data is left to refuse.
         jpeg[sof + 5] = char(5000 >> 8), jpeg[sof + 6] = char(5000 & 255);  // height
         jpeg[sof + 7] = char(8000 >> 8), jpeg[sof + 8] = char(8000 & 255);  // width
         return jpeg;
       },
       "the data is too short for an image of 8000x5000"},
      {"PNG declaring the most pixels allowed over a few bytes", "sparse.png", [] { return png_declaring(8000, 5000); },
       "the data is too short for an image of 8000x5000"},
      {"PNG of 16383x16383, every side allowed, too many pixels", "square.png",
       [] { return png_declaring(16383, 16383); }, "image is too large: 16383x16383 (limit 40000000 pixels)"},
      {"BMP one row over the pixel limit", "rows.bmp",
       [] { return bmp_of({.width = 8000, .height = 5001, .bpp = 32}); },
       "image is too large: 8000x5001 (limit 40000000 pixels)"},
      {"TIFF one row over the pixel limit", "rows.tif", [] { return tiff_declaring(8000, 5001); },
       "image is too large: 8000x5001 (limit 40000000 pixels)"},
      {"GIF declaring a 20000x20000 screen", "huge.gif",
       [] {
         std::string gif = gif_of(2, 2, {0, 0xFFFFFF}, -1, {{0, 0, 2, 2, false, {0, 1, 1, 0}}});
         // The GIF screen width sits at bytes 6 and 7 and its height at 8 and 9, little-endian,
         // after the six-byte signature.
         gif[6] = gif[8] = char(20000 & 255);
         gif[7] = gif[9] = char(20000 >> 8);
         return gif;
       },
       "image is too large: 20000x20000"},
  };
}

TEST(DecodeImage, RefusesWithAClearError) {
  auto cases = refuse_cases();
  // Both lists run here without a memory cap; the huge ones run again in the death test.
  for (auto& c : huge_cases()) cases.push_back(c);
  for (const RefuseCase& c : cases) {
    auto decoded = decode_image(c.bytes(), c.file_name);
    ASSERT_FALSE(decoded.has_value()) << c.name;
    // A substring match, so the decoder may add context around the expected text.
    EXPECT_NE(decoded.error().message.find(c.message_part), std::string::npos)
        << c.name << ": " << decoded.error().message;
  }
}

uint64_t address_space_in_use() {
  // The first field of /proc/self/statm is the total program size in pages; multiplied by the page
  // size it gives the address space in use.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (f != nullptr) {
    // A failed read counts as zero pages, and the cap is then 64 MiB alone.
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// Runs in a child process: caps the address space at 64 MiB more than is in
// use (a hundredth of what one such image needs), decodes, and exits 0 when
// the header was refused for its size rather than for lack of memory.
[[noreturn]] void decode_with_capped_memory(const std::string& bytes, const std::string& name, const char* part) {
  // 64 << 20 is 64 MiB above what the child already uses.
  const rlim_t cap = address_space_in_use() + (rlim_t{64} << 20);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = cap;
  // Under RLIMIT_AS any allocation past the cap fails, so a decoder that reserved pixel memory
  // from the header would not reach the expected refusal.
  setrlimit(RLIMIT_AS, &limit);
  auto decoded = decode_image(bytes, name);
  const bool refused_for_size = !decoded.has_value() && decoded.error().message.find(part) != std::string::npos;
  // _Exit ends the child at once, running no destructors or atexit handlers; exit code 0 only when
  // the message holds `part`.
  std::_Exit(refused_for_size ? 0 : 1);
}

TEST(DecodeImageDeathTest, HugeHeadersAreRefusedBeforeAnyPixelMemory) {
  // The threadsafe style re-executes the test binary for each death test instead of forking the
  // running process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const RefuseCase& c : huge_cases()) {
    const std::string bytes = c.bytes();
    // The empty pattern matches any error output, so only the exit code decides.
    EXPECT_EXIT(decode_with_capped_memory(bytes, c.file_name, c.message_part), ::testing::ExitedWithCode(0), "")
        << c.name;
  }
}

TEST(DecodeImage, GifFrameIsClippedToItsScreenBeforeItIsDecoded) {
  // A frame declared far taller than its 1x1 screen, whose data holds only its
  // first rows: the rows below the screen are never decoded, so neither the
  // missing data nor the declared size matters.
  std::vector<uint8_t> indices(300 * 4, 1);
  // Index 2, colour 0x336699, goes in the top-left corner, the only pixel left inside a 1x1
  // screen.
  indices[0] = 2;
  std::string gif = gif_of(300, 4, {0, 0xFFFFFF, 0x336699, 0x123456}, -1, {{0, 0, 300, 4, false, indices}});
  // Screen width and height, bytes 6 to 9, become 1.
  gif[6] = gif[8] = 1;  // screen 1x1
  gif[7] = gif[9] = 0;
  // The image descriptor begins with 0x2C; the search starts past the 13-byte header and the four
  // 3-byte colour entries.
  const size_t desc = gif.find('\x2C', 13 + 3 * 4);
  ASSERT_NE(desc, std::string::npos);
  // After the separator come left, top, width and height in two bytes each, so +7 and +8 hold the
  // height.
  gif[desc + 7] = gif[desc + 8] = char(0xFF);  // frame height 65535
  auto decoded = decode_image(gif, "tall.gif");
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
  EXPECT_EQ(decoded->width, 1u);
  EXPECT_EQ(decoded->height, 1u);
  // The one decoded pixel is colour 2, opaque.
  EXPECT_EQ(decoded->pixels, (std::vector<uint8_t>{0x33, 0x66, 0x99, 0xFF}));

  // Interlaced, the rows of a frame come in four passes over its height; one
  // that reaches far below its screen would cost more than any image stored.
  std::string interlaced = gif_of(300, 4, {0, 0xFFFFFF}, -1, {{0, 0, 300, 4, true, indices}});
  const size_t idesc = interlaced.find('\x2C', 13 + 3 * 4);
  // +5 and +6 hold the frame's width.
  interlaced[idesc + 5] = interlaced[idesc + 6] = char(0xFF);  // frame 65535 wide
  interlaced[idesc + 7] = interlaced[idesc + 8] = char(0xFF);  // and high
  auto refused = decode_image(interlaced, "wide.gif");
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().message.find("cannot decode GIF image: the frame 65535x65535 reaches far outside its "
                                         "300x4 screen"),
            std::string::npos)
      << refused.error().message;
}

TEST(DecodeImageFile, ReportsTheSystemError) {
  TempDir dir;
  // A missing file gives the system's own error text.
  auto missing = decode_image_file(dir.file("missing.png"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().message.find("No such file or directory"), std::string::npos) << missing.error().message;
  // Opening a folder as an image gives the system's directory error.
  auto folder = decode_image_file(dir.path());
  ASSERT_FALSE(folder.has_value());
  EXPECT_NE(folder.error().message.find("Is a directory"), std::string::npos) << folder.error().message;
}

TEST(ImageFormat, LeadingBytesThenExtension) {
  struct Case {
    std::string_view bytes;
    ImageFormat format;
  } sniffed[] = {
      {std::string_view("\x89PNG\r\n\x1a\n....", 12), ImageFormat::kPng},
      {"\xFF\xD8\xFF\xE0", ImageFormat::kJpeg},
      {"GIF87a....", ImageFormat::kGif},
      {"GIF89a....", ImageFormat::kGif},
      {std::string_view("II*\0....", 8), ImageFormat::kTiff},
      {std::string_view("MM\0*....", 8), ImageFormat::kTiff},
      {"RIFF....WEBPVP8L", ImageFormat::kWebp},
      {"RIFF....WAVEfmt ", ImageFormat::kUnknown},
      {"BM................", ImageFormat::kBmp},
      {"BM", ImageFormat::kUnknown},
      {"\x89PN", ImageFormat::kUnknown},
      {"", ImageFormat::kUnknown},
  };
  // Only whole signatures count: "BM" alone and three bytes of the PNG signature are unknown, and
  // RIFF needs WEBP at offset 8.
  for (const auto& c : sniffed) EXPECT_EQ(sniff_image_format(c.bytes), c.format) << c.bytes;

  struct Named {
    const char* path;
    ImageFormat format;
  } named[] = {
      {"a.png", ImageFormat::kPng},
      {"/x/y/PHOTO.JPG", ImageFormat::kJpeg},
      {"b.jpeg", ImageFormat::kJpeg},
      {"c.Bmp", ImageFormat::kBmp},
      {"d.gif", ImageFormat::kGif},
      {"e.tif", ImageFormat::kTiff},
      {"f.TIFF", ImageFormat::kTiff},
      {"g.webp", ImageFormat::kWebp},
      {".png", ImageFormat::kUnknown},
      {"png", ImageFormat::kUnknown},
      {"dir.png/file", ImageFormat::kUnknown},
      {"a.png.txt", ImageFormat::kUnknown},
      {"", ImageFormat::kUnknown},
  };
  // The extension is matched without regard to case and only in the last path component; ".png"
  // has no stem, "dir.png/file" has its extension on a folder, and "a.png.txt" ends in .txt, all
  // unknown.
  for (const auto& c : named) EXPECT_EQ(image_format_from_extension(c.path), c.format) << c.path;
}

// ---------------------------------------------------------------------------
// Encoding

std::vector<std::pair<const char*, RgbaImage>> round_trip_images() {
  return {
      {"noise with colour under transparent pixels", noise(37, 23, 5)},
      {"fully transparent, every colour different",
       [] {
         RgbaImage img = noise(16, 16, 6);
         // Every alpha becomes 0 while each colour stays different, so an encoder that cleared
         // colours under full transparency would fail here.
         for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 0;
         return img;
       }()},
      {"opaque noise", noise(61, 17, 7, true)},
      {"one pixel", image_of(1, 1, {0x12345678})},
      {"widest allowed", noise(kMaxImageSide, 1, 8)},
  };
}

TEST(EncodeWebp, DecodesBackToExactlyTheSamePixels) {
  for (const auto& [name, image] : round_trip_images()) {
    // The image is the widest the encoders accept, one row high.
    auto encoded = encode_webp(image);
    ASSERT_TRUE(encoded.has_value()) << name << ": " << encoded.error().message;
    EXPECT_EQ(encoded->width, image.width) << name;
    EXPECT_EQ(encoded->height, image.height) << name;
    auto decoded = decode_image(encoded->bytes);
    ASSERT_TRUE(decoded.has_value()) << name << ": " << decoded.error().message;
    // Exact equality of size and every byte; on failure the largest channel difference is printed.
    EXPECT_TRUE(*decoded == image) << name << ": largest difference " << max_difference(*decoded, image);
  }
}

TEST(EncodeWebp, SamePixelsGiveSameBytesAndHash) {
  const RgbaImage image = noise(50, 40, 9);
  const RgbaImage copy = image;
  auto first = encode_webp(image);
  auto second = encode_webp(copy);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->bytes, second->bytes);
  EXPECT_EQ(first->sha256, second->sha256);
  // The hash is the hex SHA-256 of the encoded bytes themselves.
  EXPECT_EQ(first->sha256, sha256_hex(first->bytes));
  EXPECT_EQ(first->bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(first->bytes.substr(8, 8), "WEBPVP8L");  // lossless bitstream

  RgbaImage changed = image;
  // Pixel 0 has alpha 0, so flipping the low bit makes it 1, which must change the hash.
  changed.pixels[3] ^= 1;  // one alpha value of one pixel
  EXPECT_NE(encode_webp(changed)->sha256, first->sha256);
}

TEST(EncodePng, DecodesBackToExactlyTheSamePixels) {
  for (const auto& [name, image] : round_trip_images()) {
    auto png = encode_png(image);
    ASSERT_TRUE(png.has_value()) << name << ": " << png.error().message;
    auto decoded = decode_image(*png);
    ASSERT_TRUE(decoded.has_value()) << name << ": " << decoded.error().message;
    EXPECT_TRUE(*decoded == image) << name;
  }
}

TEST(Encoders, RefuseImagesTheyCannotStore) {
  RgbaImage short_pixels = noise(4, 4, 1);
  // A 4x4 image needs 64 bytes; pop_back leaves 63.
  short_pixels.pixels.pop_back();
  struct Case {
    const char* name;
    RgbaImage image;
    const char* message_part;
  } cases[] = {
      {"empty", RgbaImage{}, "image is empty: 0x0"},
      {"wider than WebP allows", filled(kMaxImageSide + 1, 1, 0xFF), "image is too large: 16384x1"},
      {"pixel buffer of the wrong size", short_pixels, "63 bytes of pixels for 4x4"},
  };
  // Both encoders must refuse each case with the same text.
  for (const Case& c : cases) {
    auto webp = encode_webp(c.image);
    ASSERT_FALSE(webp.has_value()) << c.name;
    EXPECT_NE(webp.error().message.find(c.message_part), std::string::npos) << c.name << ": " << webp.error().message;
    auto png = encode_png(c.image);
    ASSERT_FALSE(png.has_value()) << c.name;
    EXPECT_NE(png.error().message.find(c.message_part), std::string::npos) << c.name << ": " << png.error().message;
  }
}

// ---------------------------------------------------------------------------
// Thumbnails and resizing

TEST(ThumbnailSize, FitsInBoxKeepingProportionsNeverEnlarging) {
  struct Case {
    uint32_t w, h, tw, th;
  } cases[] = {
      {1920, 1080, 480, 270},   {3840, 2160, 480, 270}, {300, 2000, 72, 480},  {480, 100, 480, 100},
      {481, 100, 480, 100},     {10000, 1, 480, 1},     {1, 10000, 1, 480},    {480, 480, 480, 480},
      {481, 481, 480, 480},     {100, 50, 100, 50},     {1000, 700, 480, 336}, {1, 1, 1, 1},
      {16383, 16383, 480, 480},
  };
  // The box is 480 per side and the scale the smaller of 480 / w and 480 / h, never above 1:
  // 1000x700 gives 480x336 (700 x 0.48), 300x2000 gives 72x480, and 10000x1 keeps a height of 1.
  for (const Case& c : cases) {
    EXPECT_EQ(thumbnail_size(c.w, c.h), (ImageSize{c.tw, c.th})) << c.w << "x" << c.h;
  }
}

TEST(MakeThumbnailPixels, ShrinksLargeImagesOnly) {
  const RgbaImage small = noise(480, 100, 3);
  // 480x100 already fits the box and comes back unchanged.
  EXPECT_EQ(make_thumbnail_pixels(small), small);
  const RgbaImage thumb = make_thumbnail_pixels(filled(1920, 1080, 0x3366CCFF));
  // A flat 1920x1080 image becomes a flat 480x270 one, exactly.
  EXPECT_EQ(thumb, filled(480, 270, 0x3366CCFF));
}

TEST(ResizeLanczos3, FlatImageStaysExactlyFlat) {
  struct Case {
    uint32_t w, h, tw, th;
  } cases[] = {
      {1920, 1080, 480, 270},                                // thumbnail
      {100, 70, 200, 140},                                   // text-recognition enlargement
      {7, 3, 1, 1},           {1, 1, 5, 5}, {9, 40, 30, 4},  // shrink one way, grow the other
      {13, 11, 13, 11},
  };
  // The colours include alpha 0x80 and alpha 1, so the colour must come back exact even when
  // almost transparent, for shrinking, enlarging, mixed directions and same size alike.
  for (uint32_t colour : {0xC8643280u, 0x102030FFu, 0xFFFFFF01u}) {
    for (const Case& c : cases) {
      EXPECT_EQ(resize_lanczos3(filled(c.w, c.h, colour), c.tw, c.th), filled(c.tw, c.th, colour))
          << std::hex << colour << std::dec << " " << c.w << "x" << c.h << " -> " << c.tw << "x" << c.th;
    }
  }
}

TEST(ResizeLanczos3, TransparentColourDoesNotBleed) {
  // Left half opaque red, right half fully transparent green.
  RgbaImage img = filled(40, 6, 0x00FF0000);
  for (uint32_t y = 0; y < 6; ++y) {
    for (uint32_t x = 0; x < 20; ++x) std::memcpy(img.pixels.data() + (y * 40 + x) * 4, "\xFF\x00\x00\xFF", 4);
  }
  // One shrink to 13x2 and one enlargement to 80x12.
  for (auto [tw, th] : {std::pair{13u, 2u}, std::pair{80u, 12u}}) {
    const RgbaImage out = resize_lanczos3(img, tw, th);
    for (uint32_t y = 0; y < th; ++y) {
      for (uint32_t x = 0; x < tw; ++x) {
        const uint32_t p = pixel(out, x, y);
        // Only pixels with some alpha are checked: whatever they show must be pure red, since the
        // green lies only under alpha 0.
        if ((p & 0xFF) != 0) {
          EXPECT_EQ(p & 0xFFFFFF00, 0xFF000000u) << x << "," << y << " of " << tw << "x" << th;
        }
      }
    }
  }
}

TEST(ResizeLanczos3, ShrinkingAveragesInsteadOfAliasing) {
  // One-pixel black and white columns shrunk by 3: each output pixel covers
  // both colours, so it must come out mid grey, not black or white.
  RgbaImage stripes = filled(60, 4, 0x000000FF);
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 1; x < 60; x += 2) std::memcpy(stripes.pixels.data() + (y * 60 + x) * 4, "\xFF\xFF\xFF\xFF", 4);
  }
  const RgbaImage out = resize_lanczos3(stripes, 20, 4);
  ASSERT_EQ(out.width, 20u);
  for (uint32_t x = 0; x < 20; ++x) {
    // Red of each output pixel; 100 to 155 brackets the mid grey 127.5.
    const int grey = out.pixels[x * 4];
    EXPECT_GE(grey, 100) << x;
    EXPECT_LE(grey, 155) << x;
  }
}

TEST(ResizeLanczos3, SameSizeIsACopyAndBadInputGivesEmpty) {
  const RgbaImage img = noise(17, 9, 11);
  // The same size gives an identical copy; a zero target side or an empty source gives an empty
  // image.
  EXPECT_EQ(resize_lanczos3(img, 17, 9), img);
  EXPECT_EQ(resize_lanczos3(img, 0, 9), RgbaImage{});
  EXPECT_EQ(resize_lanczos3(RgbaImage{}, 4, 4), RgbaImage{});
}

TEST(ResizeNearest, EachOutputPixelCopiesTheSourcePixelUnderItsCentre) {
  const RgbaImage row = image_of(4, 1, {0x01, 0x02, 0x03, 0x04});
  struct Case {
    uint32_t tw;
    std::vector<uint32_t> expected;
  } cases[] = {
      {2, {0x02, 0x04}},
      {1, {0x03}},
      {8, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04}},
      {4, {0x01, 0x02, 0x03, 0x04}},
      {3, {0x01, 0x03, 0x04}},
  };
  for (const Case& c : cases) {
    // Each source column is floor((x + 0.5) * 4 / tw): for 3 the centres map to 0.67, 2 and 3.33,
    // giving 0x01, 0x03, 0x04; for 1 the centre maps to 2, giving 0x03.
    EXPECT_EQ(resize_nearest(row, c.tw, 1), image_of(c.tw, 1, c.expected)) << c.tw;
  }
}

TEST(ResizeNearest, DownAndBackUpMakesUniformCells) {
  // The mosaic of masking: 24x24 down to 2x2 and back gives four 12x12
  // cells, each the colour of one source pixel.
  const RgbaImage img = noise(24, 24, 12, true);
  const RgbaImage mosaic = resize_nearest(resize_nearest(img, 2, 2), 24, 24);
  for (uint32_t y = 0; y < 24; ++y) {
    for (uint32_t x = 0; x < 24; ++x) {
      // Going down to 2x2 samples the source at 6 and 18; going back up repeats each sample over a
      // 12x12 cell.
      EXPECT_EQ(pixel(mosaic, x, y), pixel(img, x < 12 ? 6 : 18, y < 12 ? 6 : 18)) << x << "," << y;
    }
  }
}

TEST(ResizeArea, EachOutputPixelAveragesTheSourcePixelsOfItsBox) {
  // Colours as 0xRRGGBBAA; opaque unless the case says otherwise.
  const RgbaImage row = image_of(6, 1, {0x000000FF, 0x1E1E1EFF, 0x3C3C3CFF, 0x5A5A5AFF, 0x787878FF, 0x969696FF});
  struct Case {
    const char* name;
    RgbaImage image;
    uint32_t tw, th;
    RgbaImage expected;
  } cases[] = {
      {"halved: pairs averaged", row, 3, 1, image_of(3, 1, {0x0F0F0FFF, 0x4B4B4BFF, 0x878787FF})},
      {"by an uneven ratio: boxes of 1 and 2 pixels", row, 4, 1,
       image_of(4, 1, {0x000000FF, 0x2D2D2DFF, 0x5A5A5AFF, 0x878787FF})},
      {"to one pixel: the mean of all", row, 1, 1, image_of(1, 1, {0x4B4B4BFF})},
      {"same size: a copy", row, 6, 1, row},
      {"enlarged: source pixels repeated", image_of(2, 1, {0x102030FF, 0x405060FF}), 4, 2,
       image_of(4, 2,
                {0x102030FF, 0x102030FF, 0x405060FF, 0x405060FF, 0x102030FF, 0x102030FF, 0x405060FF, 0x405060FF})},
      {"a transparent pixel lends no colour, only its alpha", image_of(2, 1, {0xFF0000FF, 0x00FF0000}), 1, 1,
       image_of(1, 1, {0xFF000080})},
      {"all transparent: transparent black", image_of(2, 2, {0xFF000000, 0x00FF0000, 0x0000FF00, 0xFFFFFF00}), 1, 1,
       image_of(1, 1, {0x00000000})},
      {"rows and columns together", image_of(2, 2, {0x000000FF, 0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF}), 1, 1,
       image_of(1, 1, {0x808080FF})},
      {"no width asked: empty", row, 0, 1, RgbaImage{}},
      {"an empty image: empty", RgbaImage{}, 2, 2, RgbaImage{}},
  };
  // Six pixels to four give boxes {0}, {1, 2}, {3}, {4, 5}: 0x00, (0x1E + 0x3C) / 2 = 0x2D, 0x5A,
  // (0x78 + 0x96) / 2 = 0x87. With one transparent pixel, alpha (255 + 0) / 2 = 127.5 rounds to
  // 0x80 and the colour comes only from the opaque red; black and white rows likewise give 0x80.
  for (const Case& c : cases) EXPECT_EQ(resize_area(c.image, c.tw, c.th), c.expected) << c.name;
}

TEST(MakePreviewPixels, ShowsWhatTheThumbnailShowsAtItsSize) {
  // A screen-sized picture of bars and a gradient: the quick preview and the
  // stored thumbnail's filter see the same picture (they differ only where
  // the filters draw an edge a little differently).
  RgbaImage screen = filled(1920, 1080, 0x000000FF);
  for (uint32_t y = 0; y < 1080; ++y)
    for (uint32_t x = 0; x < 1920; ++x) {
      uint8_t* p = screen.pixels.data() + (size_t{y} * 1920 + x) * 4;
      // Vertical bars 37 pixels wide, a green gradient from top to bottom and blue bands in one of
      // every three groups of 23 rows.
      p[0] = (x / 37) % 2 ? 220 : 30;
      p[1] = static_cast<uint8_t>(y * 255 / 1079);
      p[2] = (y / 23) % 3 == 0 ? 250 : 10;
    }
  const RgbaImage preview = make_preview_pixels(screen);
  const RgbaImage thumb = make_thumbnail_pixels(screen);
  ASSERT_EQ((ImageSize{preview.width, preview.height}), (ImageSize{480, 270}));
  // A flat picture comes out exactly flat.
  EXPECT_LE(max_difference(make_preview_pixels(filled(1920, 1080, 0x3366CCFF)), filled(480, 270, 0x3366CCFF)), 0);
  double sum = 0;
  for (size_t i = 0; i < preview.pixels.size(); ++i) sum += std::abs(int{preview.pixels[i]} - int{thumb.pixels[i]});
  // The mean absolute difference per channel from the stored thumbnail stays under 8.
  EXPECT_LT(sum / static_cast<double>(preview.pixels.size()), 8.0);
  const RgbaImage small = noise(300, 100, 3);
  // 300x100 fits the box and is returned unchanged.
  EXPECT_EQ(make_preview_pixels(small), small);
}

TEST(EncodePreviewWebp, DecodesBackToThePixels) {
  RgbaImage picture = filled(480, 270, 0x3366CCFF);
  for (uint32_t y = 0; y < 270; ++y)
    for (uint32_t x = 0; x < 240; ++x) std::memcpy(picture.pixels.data() + (y * 480 + x) * 4, "\xF0\xF0\xF0\xFF", 4);
  auto bytes = encode_preview_webp(picture);
  ASSERT_TRUE(bytes);
  auto decoded = decode_image(*bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  ASSERT_EQ(decoded->width, 480u);
  ASSERT_EQ(decoded->height, 270u);
  // The flat colours of a screen come out exactly: a card shows them as they are.
  EXPECT_EQ(*decoded, picture);
  // A 2x2 image with no pixels: the preview encoder refuses with the same message as encode_webp.
  EXPECT_EQ(encode_preview_webp(RgbaImage{2, 2, {}}).error().message, encode_webp(RgbaImage{2, 2, {}}).error().message);
}

TEST(Crop, KeepsThePartInsideTheImage) {
  const RgbaImage img = image_of(3, 2, {1, 2, 3, 4, 5, 6});
  struct Case {
    const char* name;
    uint32_t x, y, w, h;
    RgbaImage expected;
  } cases[] = {
      {"inside", 1, 0, 2, 2, image_of(2, 2, {2, 3, 5, 6})},
      {"whole", 0, 0, 3, 2, img},
      {"cut at the right and bottom edges", 2, 1, 100, 100, image_of(1, 1, {6})},
      {"starting right of the image", 3, 0, 1, 1, RgbaImage{}},
      {"starting below the image", 0, 2, 1, 1, RgbaImage{}},
      {"zero width", 0, 0, 0, 2, RgbaImage{}},
      {"huge size does not overflow", 1, 1, UINT32_MAX, UINT32_MAX, image_of(2, 1, {5, 6})},
  };
  // The rectangle is clipped to the image: from (2, 1) in a 3x2 image only the pixel holding 6 is
  // left; a start outside or a zero side gives an empty image, and sizes of UINT32_MAX are clipped
  // without their sum with the start wrapping.
  for (const Case& c : cases) EXPECT_EQ(crop(img, c.x, c.y, c.w, c.h), c.expected) << c.name;
}

}  // namespace
}  // namespace velmora

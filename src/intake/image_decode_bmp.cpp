#include "intake/image_decoders.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace velmora::image_decoders {
namespace {

// ---------------------------------------------------------------------------
// BMP, decoded here: the Windows bitmap needs no library, and every length
// and offset of the file is checked against its size before it is used.

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                   kBiAlphaBitfields = 6;
constexpr uint32_t kOs2HeaderSize = 64, kOs2Huffman = 3, kOs2Rle24 = 4;

std::unexpected<Error> bmp_failure(std::string_view what) {
  return fail("cannot decode BMP image: " + std::string(what));
}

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
Status bmp_decode_rle(const uint8_t* data, uint64_t size, uint64_t pos, uint32_t width, uint32_t height, uint32_t bpp,
                      const std::vector<uint8_t>& palette, uint8_t* out) {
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

}  // namespace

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
  VELMORA_TRY(check_image_size(static_cast<uint64_t>(width), static_cast<uint64_t>(height)));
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
    case kBiRgb:
    case kBiBitfields:
    case kBiAlphaBitfields:
    case kBiRle8:
    case kBiRle4:
      break;
    case kBiJpeg:
    case kBiPng:
      return bmp_failure("bitmaps holding JPEG or PNG data are not supported");
    default:
      return bmp_failure("unknown compression " + std::to_string(compression));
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

}  // namespace velmora::image_decoders

// TIFF bytes made with libtiff itself, for tests that need real TIFF files:
// strips or tiles, any bit depth, and the damage that real files show.
#pragma once

#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace velmora::testing {

struct TiffLayout {
  uint32_t width, height;
  uint16_t samples;
  uint16_t photometric;
  uint16_t extra_sample;  // EXTRASAMPLE_* of the last sample, or 0xFFFF for none
  uint16_t compression;
  std::vector<uint8_t> raw;        // rows as stored (strips) or tiles one after another
  std::vector<uint16_t> colormap;  // 3 x 2^bits for PHOTOMETRIC_PALETTE
  uint16_t bits = 8;
  uint32_t tile = 0;            // tiles of tile x tile pixels; 0 for strips
  uint32_t rows_per_strip = 2;  // rows in each strip
};

// Writes the layout with libtiff; `raw` holds whole rows (strips) or whole
// tiles in row-major tile order.
inline std::string tiff_of(const TiffLayout& layout) {
  TempDir dir;
  const std::string path = dir.file("image.tif");
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  EXPECT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, layout.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, layout.height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
  if (layout.extra_sample != 0xFFFF) {
    uint16_t extra[1] = {layout.extra_sample};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (!layout.colormap.empty()) {
    const size_t n = layout.colormap.size() / 3;
    TIFFSetField(tif, TIFFTAG_COLORMAP, layout.colormap.data(), layout.colormap.data() + n,
                 layout.colormap.data() + 2 * n);
  }
  if (layout.tile != 0) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, layout.tile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, layout.tile);
    const size_t tile_bytes = static_cast<size_t>(TIFFTileSize(tif));
    uint32_t index = 0;
    for (uint32_t y = 0; y < layout.height; y += layout.tile) {
      for (uint32_t x = 0; x < layout.width; x += layout.tile, ++index) {
        std::vector<uint8_t> tile(layout.raw.begin() + index * tile_bytes,
                                  layout.raw.begin() + (index + 1) * tile_bytes);
        EXPECT_EQ(TIFFWriteTile(tif, tile.data(), x, y, 0, 0), static_cast<tmsize_t>(tile_bytes));
      }
    }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.rows_per_strip);
    const size_t stride = static_cast<size_t>(TIFFScanlineSize(tif));
    std::vector<uint8_t> row(stride);
    for (uint32_t y = 0; y < layout.height; ++y) {
      std::copy_n(layout.raw.begin() + y * stride, stride, row.begin());
      EXPECT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    }
  }
  TIFFClose(tif);
  return read_text_file(path);
}

// Where the first directory of a little-endian classic TIFF keeps the entry
// of `tag`; 0 when the tag is missing.
inline size_t tiff_entry_at(const std::string& tiff, uint16_t tag) {
  uint32_t ifd = 0;
  uint16_t count = 0;
  std::memcpy(&ifd, tiff.data() + 4, 4);
  std::memcpy(&count, tiff.data() + ifd, 2);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t entry = ifd + 2 + size_t{i} * 12;
    uint16_t t = 0;
    std::memcpy(&t, tiff.data() + entry, 2);
    if (t == tag) return entry;
  }
  return 0;
}

// The first value of a SHORT or LONG entry, in the entry or where it points.
inline uint32_t tiff_first_value(const std::string& tiff, uint16_t tag) {
  const size_t entry = tiff_entry_at(tiff, tag);
  EXPECT_NE(entry, 0u) << "tag " << tag;
  if (entry == 0) return 0;
  uint16_t type = 0;
  uint32_t count = 0, field = 0;
  std::memcpy(&type, tiff.data() + entry + 2, 2);
  std::memcpy(&count, tiff.data() + entry + 4, 4);
  std::memcpy(&field, tiff.data() + entry + 8, 4);
  const size_t size = type == TIFF_SHORT ? 2 : 4;
  const size_t at = count * size <= 4 ? entry + 8 : field;
  uint32_t value = 0;
  std::memcpy(&value, tiff.data() + at, size);
  return value;
}

// A one-tile file whose tile byte count claims `claimed` bytes, all present
// in the file (the bytes after the tile are zeros).
inline std::string tiff_with_tile_byte_count(std::string tiff, uint32_t claimed) {
  const size_t entry = tiff_entry_at(tiff, TIFFTAG_TILEBYTECOUNTS);
  EXPECT_NE(entry, 0u);
  if (entry == 0) return tiff;
  const uint16_t long_type = TIFF_LONG;
  const uint32_t one = 1;
  std::memcpy(tiff.data() + entry + 2, &long_type, 2);
  std::memcpy(tiff.data() + entry + 4, &one, 4);
  std::memcpy(tiff.data() + entry + 8, &claimed, 4);
  const uint32_t offset = tiff_first_value(tiff, TIFFTAG_TILEOFFSETS);
  if (tiff.size() < uint64_t{offset} + claimed) tiff.resize(uint64_t{offset} + claimed, '\0');
  return tiff;
}

// The file with `count` bytes of its first strip's data, from `from` bytes
// into it, inverted: the compressed data is damaged, the structure intact.
inline std::string tiff_with_damaged_first_strip(std::string tiff, size_t from, size_t count) {
  const uint32_t offset = tiff_first_value(tiff, TIFFTAG_STRIPOFFSETS);
  for (size_t i = offset + from; i < offset + from + count && i < tiff.size(); ++i)
    tiff[i] = static_cast<char>(~tiff[i]);
  return tiff;
}

}  // namespace velmora::testing

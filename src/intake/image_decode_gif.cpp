#include "intake/image_decoders.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <gif_lib.h>

namespace velmora::image_decoders {
namespace {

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

}  // namespace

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

  if (gif->SWidth > 0 && gif->SHeight > 0) VELMORA_TRY(check_image_size(gif->SWidth, gif->SHeight));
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
      const int64_t visible =
          visible_end > kStart[pass] ? (visible_end - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
      // The last pass holding a visible row ends the reading at that row.
      bool later_visible = false;
      for (int next = pass + 1; next < 4; ++next) later_visible = later_visible || visible_end > kStart[next];
      rows_to_read += static_cast<uint64_t>(later_visible ? in_pass : visible);
      if (!later_visible) break;
    }
  }
  if (rows_to_read * static_cast<uint64_t>(frame_w) > kMaxImagePixels) {
    return fail("cannot decode GIF image: the frame " +
                image_size_text(static_cast<uint64_t>(frame_w), static_cast<uint64_t>(frame_h)) +
                " reaches far outside its " + image_size_text(canvas_w, canvas_h) + " screen");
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

}  // namespace velmora::image_decoders

/*
 * Decodes WebP data into an RGBA image through libwebp. The header is read first for the size and
 * the animation flag, and the size is checked before any pixel buffer is allocated. A still image
 * is decoded straight into the buffer that PixelSink allocates. For an animation, the animation
 * decoder is used and only its first frame, composed on the full canvas, is copied out. libwebp
 * status codes become error text through webp_status_text.
 */
#include "intake/image_decoders.h"

#include <cstring>
#include <new>

#include <webp/decode.h>
#include <webp/demux.h>

namespace velmora::image_decoders {
namespace {

// ---------------------------------------------------------------------------
// WebP (libwebp; the first frame of an animation through the demuxer).

const char* webp_status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OK:
      return "no error";
    case VP8_STATUS_OUT_OF_MEMORY:
      return "out of memory";
    case VP8_STATUS_INVALID_PARAM:
      return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "damaged or invalid data";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "unsupported feature";
    case VP8_STATUS_SUSPENDED:
      return "decoding suspended";
    case VP8_STATUS_USER_ABORT:
      return "decoding aborted";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "unexpected end of data (the file is truncated)";
  }
  // Reached for any status code that the switch does not list.
  return "unknown error";
}

}  // namespace

Result<RgbaImage> decode_webp(std::string_view data) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return fail("cannot decode WebP image: library version mismatch");
  // This reads only the header, filling in width, height and has_animation without decoding any
  // pixels.
  const VP8StatusCode features = WebPGetFeatures(bytes_of(data), data.size(), &config.input);
  if (features != VP8_STATUS_OK) return fail(std::string("cannot decode WebP image: ") + webp_status_text(features));
  // The size is rejected here, before either path allocates anything.
  VELMORA_TRY(check_image_size(static_cast<uint32_t>(config.input.width), static_cast<uint32_t>(config.input.height)));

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
    // The canvas belongs to the decoder and is freed by Deleter on return, so it is copied out
    // below.
    if (!WebPAnimDecoderGetNext(decoder, &canvas, &timestamp) || canvas == nullptr) {
      return fail("cannot decode WebP image: the first frame cannot be decoded");
    }
    // The canvas size comes from the animation info, so the copy below matches the canvas's RGBA
    // byte count.
    uint8_t* pixels = sink.allocate(info.canvas_width, info.canvas_height);
    if (pixels == nullptr) return fail(sink.error);
    std::memcpy(pixels, canvas, sink.image.pixels.size());
    return std::move(sink.image);
  }

  uint8_t* pixels =
      sink.allocate(static_cast<uint32_t>(config.input.width), static_cast<uint32_t>(config.input.height));
  if (pixels == nullptr) return fail(sink.error);
  config.options.use_threads = 0;
  config.output.colorspace = MODE_RGBA;
  // With external memory, libwebp writes the rows into the sink's buffer using this stride and
  // size.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels;
  config.output.u.RGBA.stride = static_cast<int>(sink.image.width * 4);
  config.output.u.RGBA.size = sink.image.pixels.size();
  const VP8StatusCode status = WebPDecode(bytes_of(data), data.size(), &config);
  // Called on both success and failure. The pixels live in the sink, so only libwebp's own
  // allocations are released.
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) return fail(std::string("cannot decode WebP image: ") + webp_status_text(status));
  return std::move(sink.image);
}

}  // namespace velmora::image_decoders

#include "intake/image_decoders.h"

#include <csetjmp>
#include <cstdio>
#include <new>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace velmora::image_decoders {
namespace {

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
    case JWRN_JPEG_EOF:       // the data ended
    case JWRN_HIT_MARKER:     // a marker came before the scan's data ended
    case JWRN_HUFF_BAD_CODE:  // corrupt entropy-coded data
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:        // a restart marker is missing
    case JWRN_NOT_SEQUENTIAL:     // scans out of order
    case JWRN_BOGUS_PROGRESSION:  // a refinement before the data it refines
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
  if (auto dims = check_image_size(cinfo->image_width, cinfo->image_height); !dims) {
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
  if (width != cinfo->image_width || cinfo->output_height != cinfo->image_height || cinfo->output_components != 4) {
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

}  // namespace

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

}  // namespace velmora::image_decoders

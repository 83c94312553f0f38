#include "intake/masking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "intake/image_resize.h"
#include "intake/store_pipeline.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

namespace {

bool is_trimmed_punctuation(char c) {
  switch (c) {
    case '"':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '<':
    case '>':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The scalar value starting at `pos` and its length in bytes. A byte that
// does not start a well-formed sequence (overlong forms included) counts as
// one character of its own that is not white space: OCR text is valid UTF-8,
// but a damaged row must neither crash the scan nor make a space out of
// bytes that are none.
std::pair<char32_t, size_t> next_scalar(std::string_view text, size_t pos) {
  constexpr std::pair<char32_t, size_t> kInvalid{0xFFFD, 1};
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) return {b0, 1};
  size_t len;
  char32_t cp;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return kInvalid;
  }
  if (text.size() - pos < len) return kInvalid;
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return {cp, len};
}

// The line's tokens after trimming, empty ones kept so that "Bearer" is only
// paired with the token that really follows it. Each is a view into `text`.
std::vector<std::string_view> trimmed_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t start = std::string_view::npos;
  size_t pos = 0;
  while (pos < text.size()) {
    const auto [cp, len] = next_scalar(text, pos);
    if (is_unicode_whitespace(cp)) {
      if (start != std::string_view::npos) tokens.push_back(trim_token_punctuation(text.substr(start, pos - start)));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = pos;
    }
    pos += len;
  }
  if (start != std::string_view::npos) tokens.push_back(trim_token_punctuation(text.substr(start)));
  return tokens;
}

bool has_token_prefix(std::string_view token) {
  return std::any_of(kTokenPrefixes.begin(), kTokenPrefixes.end(),
                     [&](std::string_view prefix) { return token.starts_with(prefix); });
}

bool is_long_token(std::string_view token) {
  constexpr size_t kLongTokenMin = 32;
  if (token.size() < kLongTokenMin) return false;
  bool letter = false;
  bool digit = false;
  for (char c : token) {
    if (is_ascii_letter(c)) {
      letter = true;
    } else if (is_ascii_digit(c)) {
      digit = true;
    } else if (c != '_' && c != '-') {
      return false;
    }
  }
  return letter && digit;
}

// A stored box value as a whole pixel count: negative (and NaN) values are 0,
// halves round away from zero, and values beyond 32 bits saturate.
uint32_t box_pixels(double value) {
  constexpr double kMax = std::numeric_limits<uint32_t>::max();
  if (!(value > 0)) return 0;
  const double rounded = std::round(value);
  if (rounded >= kMax) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(rounded);
}

}  // namespace

std::string_view trim_token_punctuation(std::string_view token) {
  while (!token.empty() && is_trimmed_punctuation(token.front())) token.remove_prefix(1);
  while (!token.empty() && is_trimmed_punctuation(token.back())) token.remove_suffix(1);
  return token;
}

bool looks_like_email(std::string_view token) {
  const size_t at = token.find('@');
  if (at == std::string_view::npos || at == 0 || at == token.size() - 1) return false;
  const std::string_view domain = token.substr(at + 1);
  if (domain.find('@') != std::string_view::npos) return false;
  const size_t dot = domain.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ending = domain.substr(dot + 1);
  return ending.size() >= 2 && std::all_of(ending.begin(), ending.end(), is_ascii_letter);
}

namespace {

// The tokens of `tokens` that make a text sensitive, in their order.
std::vector<std::string_view> sensitive_tokens(const std::vector<std::string_view>& tokens) {
  constexpr size_t kBearerTokenMinBytes = 20;
  std::vector<std::string_view> found;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    const bool after_bearer = i > 0 && tokens[i - 1] == "Bearer" && token.size() >= kBearerTokenMinBytes;
    if (after_bearer || looks_like_email(token) || has_token_prefix(token) || is_long_token(token)) {
      found.push_back(token);
    }
  }
  return found;
}

}  // namespace

bool is_sensitive_text(std::string_view text) { return !sensitive_tokens(trimmed_tokens(text)).empty(); }

std::string hide_sensitive_values(std::string_view text) {
  const std::vector<std::string_view> hidden = sensitive_tokens(trimmed_tokens(text));
  std::string out;
  size_t copied = 0;
  for (std::string_view token : hidden) {
    const auto at = static_cast<size_t>(token.data() - text.data());
    out.append(text.substr(copied, at - copied));
    out.append(kHiddenValue);
    copied = at + token.size();
  }
  out.append(text.substr(copied));
  return out;
}

std::vector<TextLine> find_sensitive_lines(const std::vector<TextLine>& lines) {
  std::vector<TextLine> sensitive;
  for (const TextLine& line : lines) {
    if (is_sensitive_text(line.text)) sensitive.push_back(line);
  }
  return sensitive;
}

void paste_image(RgbaImage& dest, const RgbaImage& source, uint32_t x, uint32_t y) {
  if (x >= dest.width || y >= dest.height) return;
  const uint32_t w = std::min(source.width, dest.width - x);
  const uint32_t h = std::min(source.height, dest.height - y);
  for (uint32_t row = 0; row < h; ++row) {
    std::memcpy(dest.pixels.data() + ((static_cast<size_t>(y) + row) * dest.width + x) * 4,
                source.pixels.data() + static_cast<size_t>(row) * source.width * 4, static_cast<size_t>(w) * 4);
  }
}

void pixelate_region(RgbaImage& image, const TextLine& box) {
  const uint32_t x0 = box_pixels(box.x);
  const uint32_t y0 = box_pixels(box.y);
  // 64-bit sums cannot overflow, and taking the image's side bounds them.
  const uint64_t x1 = std::min<uint64_t>(image.width, uint64_t{x0} + box_pixels(box.w));
  const uint64_t y1 = std::min<uint64_t>(image.height, uint64_t{y0} + box_pixels(box.h));
  if (x1 <= x0 || y1 <= y0) return;
  const auto bw = static_cast<uint32_t>(x1 - x0);
  const auto bh = static_cast<uint32_t>(y1 - y0);
  const RgbaImage block = crop(image, x0, y0, bw, bh);
  const RgbaImage cells = resize_nearest(block, std::max<uint32_t>(1, bw / kMaskBlockDivisor),
                                         std::max<uint32_t>(1, bh / kMaskBlockDivisor));
  paste_image(image, resize_nearest(cells, bw, bh), x0, y0);
}

std::string masked_title(const std::optional<std::string>& source_title) {
  // A title made from the first recognised line shows what that line showed:
  // the values hidden in the pixels are hidden in it too, or a search would
  // find the masked copy by them.
  if (source_title && !source_title->empty()) {
    return hide_sensitive_values(*source_title) + intake::text::kMaskedTitleSuffix;
  }
  return intake::text::kMaskedTitle;
}

Result<CaptureRow> store_edited_capture(const ShellServices& shell, const AppState& state, const RgbaImage& image,
                                        const std::optional<std::string>& app_name, const std::string& window_title) {
  const int64_t created_at = now_secs();
  VELMORA_ASSIGN(EncodedImage encoded, encode_webp(image));
  const NewCaptureValues values{[created_at] { return created_at; }, app_name, window_title,
                                /*sidecar_required=*/true};
  VELMORA_ASSIGN(StoredCapture stored, store_image(state.library(), encoded, values));
  // The page opens the capture it is answered at once, so a missing
  // thumbnail is the command's failure here rather than a log line.
  VELMORA_TRY(make_thumbnail(state.data_dir, stored.row.sha256, image));
  // Also for a reused capture: masking again asks for its text again.
  enqueue_stored_ocr(state.ocr_queue, state.data_dir, stored.row);
  broadcast_captured(shell, stored.row.id);
  return std::move(stored.row);
}

Result<CaptureRow> mask_capture(const ShellServices& shell, const AppState& state, int64_t id) {
  struct Source {
    std::optional<CaptureRow> capture;
    std::vector<TextLine> lines;
  };
  VELMORA_ASSIGN(Source source, state.db->with([&](Database& db) -> Result<Source> {
    VELMORA_ASSIGN(auto capture, find_by_id(db, state.data_dir, id));
    if (!capture) return Source{};
    VELMORA_ASSIGN(auto lines, read_ocr_lines(db, id));
    return Source{std::move(capture), std::move(lines)};
  }));
  if (!source.capture) return fail(std::string(kMaskCaptureNotFound));
  const std::vector<TextLine> sensitive = find_sensitive_lines(source.lines);
  if (sensitive.empty()) return fail(std::string(kMaskNothingSensitive));

  const CaptureRow& capture = *source.capture;
  // The path comes from the database, which a restored backup or another
  // program may have written: it must not name a file outside the library.
  VELMORA_ASSIGN(const std::string path, resolve_stored_file(state.data_dir, capture.rel_path));
  VELMORA_ASSIGN(RgbaImage image, decode_image_file(path));
  for (const TextLine& line : sensitive) pixelate_region(image, line);
  std::optional<std::string> app_name = capture.app_name;
  if (app_name) app_name = hide_sensitive_values(*app_name);
  return store_edited_capture(shell, state, image, app_name, masked_title(capture.window_title));
}

}  // namespace velmora

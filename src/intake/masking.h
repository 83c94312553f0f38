// Masking of sensitive text: a copy of a capture in which every recognised
// line that holds an e-mail address or an access token is pixelated, stored
// as a capture of its own. The decision rests on the lines the OCR worker
// stored with their boxes, not on a new recognition: what the worker did not
// read cannot be masked, and a capture still waiting for recognition has
// nothing to mask. The source capture is never changed.
//
// Thread contract: the text rules and the pixel operations are pure and safe
// for concurrent use. mask_capture and store_edited_capture may run on any
// thread; they take the database lock of AppState only for the look-ups and
// the insert, never while decoding, pixelating, encoding, writing files,
// making the thumbnail or broadcasting.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intake/app_state.h"
#include "intake/image.h"
#include "intake/texts.h"
#include "library/captures.h"
#include "library/db.h"
#include "library/ocr_store.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// Beginnings of access tokens of outside services, compared byte for byte
// and case-sensitively. A token starting with one of them is a secret however
// short the rest is.
inline constexpr std::array<std::string_view, 16> kTokenPrefixes = {
    "sk-",                                          // AI services' secret keys
    "sk_live_",    "pk_live_", "rk_live_",          // payment: secret, publishable, restricted
    "ghp_",        "gho_",     "ghu_",     "ghs_",  // code hosting: personal, OAuth, user/server
    "github_pat_",                                  //   fine-grained personal access tokens
    "xoxb-",       "xoxp-",                         // team chat: bot and user tokens
    "AKIA",                                         // cloud provider access key ids
    "AIza",        "ya29.",                         // API keys and OAuth access tokens
    "hf_",                                          // model hub access tokens
    "glpat-",                                       // second code host: personal access tokens
};

// A mosaic cell is about this many pixels on each side.
inline constexpr uint32_t kMaskBlockDivisor = 12;

// Answers of mask_capture that are its own (all others are underlying texts).
using intake::text::kMaskCaptureNotFound;
using intake::text::kMaskNothingSensitive;

// The token without the ASCII punctuation " ' ( ) , . : ; < > [ ] at either
// end, removed any number of times; characters inside stay. May be empty.
std::string_view trim_token_punctuation(std::string_view token);

// True when the token has an at sign that is neither its first nor its last
// character, no second at sign after it, and a domain with a full stop (not
// its first character) followed by at least two ASCII letters and nothing
// else. The part before the at sign is not examined.
bool looks_like_email(std::string_view token);

// True when the text holds a token (a run of characters that are not Unicode
// white space, punctuation trimmed) that looks like an e-mail address, starts
// with one of kTokenPrefixes, or is a long token (at least 32 of [A-Za-z0-9_-]
// with at least one letter and one digit); or when "Bearer" (exactly) is
// followed directly by a token longer than 19 bytes. Runs in time linear in
// the text, whatever it holds. Invalid UTF-8 bytes count as characters that
// are not white space.
bool is_sensitive_text(std::string_view text);

// What stands in a text for a value that the masking hides.
inline constexpr std::string_view kHiddenValue = "***";

// The text with every token that makes it sensitive (see is_sensitive_text:
// an address, a prefixed or long token, the token after "Bearer") replaced
// by kHiddenValue; the punctuation trimmed off such a token, the other
// tokens and the white space stay as they were.
std::string hide_sensitive_values(std::string_view text);

// The lines whose text is sensitive, in their order.
std::vector<TextLine> find_sensitive_lines(const std::vector<TextLine>& lines);

// Copies every pixel of `source` into `dest` with its top left corner at
// (x, y), alpha included and without blending; pixels that would fall
// outside `dest` are dropped, and nothing happens when x or y lies beyond it.
// REQUIRES: both images are well formed.
void paste_image(RgbaImage& dest, const RgbaImage& source, uint32_t x, uint32_t y);

// Turns the part of the line's box that lies inside the image into a mosaic
// of cells of about kMaskBlockDivisor pixels, each of one colour taken from
// the cell. Box values are rounded to whole pixels (halves away from zero),
// negative ones count as 0; a box cut to nothing by the image's right or
// bottom edge, or of zero width or height, leaves the image unchanged.
// REQUIRES: `image` is well formed.
void pixelate_region(RgbaImage& image, const TextLine& box);

// The masked copy's title: the source's title, its sensitive values hidden
// (hide_sensitive_values), followed by text::kMaskedTitleSuffix ("masked"
// in parentheses), or text::kMaskedTitle when the source has no title or an
// empty one.
std::string masked_title(const std::optional<std::string>& source_title);

// Stores an edited image as a capture: a known hash reuses that capture (out
// of the trash when it was there), a new one writes the image file, the
// sidecar and the row with `app_name` and `window_title`. Then the thumbnail
// is made, an OCR job is queued for the capture (also a reused one) and
// "velmora://captured" is broadcast. No clipboard copy, no excluded-apps check.
// Returns the stored or reused row, or one error text: a sidecar or
// thumbnail that cannot be written fails the call (after a successful insert
// the capture stays, without OCR job or event).
Result<CaptureRow> store_edited_capture(const ShellServices& shell, const AppState& state, const RgbaImage& image,
                                        const std::optional<std::string>& app_name, const std::string& window_title);

// The page command: pixelates the sensitive lines of capture `id` (also one
// in the trash, which stays there) and stores the result with the source's
// app name (its sensitive values hidden) and masked_title. Returns the masked capture's row, or one error
// text: kMaskCaptureNotFound, kMaskNothingSensitive (also for a capture
// without lines), or the text of the database, file, image or store error.
Result<CaptureRow> mask_capture(const ShellServices& shell, const AppState& state, int64_t id);

}  // namespace velmora

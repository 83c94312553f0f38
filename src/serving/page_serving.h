// Serving the pages' own origin: one function from a request path to the
// whole response, used by the GTK shell's URI scheme and by the page test
// host alike, so both serve exactly the same bytes and headers.
//
//  - "/asset/<percent-encoded absolute path>" serves a stored image or
//    thumbnail through the file protocol's scope: 403 when the path is
//    refused (outside the scope, not absolute, a NUL byte, a bad escape),
//    404 when it is missing, 403 when the file is not a picture by its
//    content (see picture_type). Never the page fallback. A stored file is
//    only ever a picture, never a page: its type comes from its leading
//    bytes, not its name, and every such response, errors included,
//    carries kStoredFilePolicy and "X-Content-Type-Options: nosniff", so a
//    file left in the data folder (a restored backup, say) that holds HTML
//    or SVG neither runs as a page nor reaches a page's origin. A picture
//    whose name, asked for and resolved alike, is its content's hash
//    ("<64 lower-case hex digits>.webp", as the library names its images
//    and thumbnails, which it never overwrites) also carries
//    kStoredPictureCaching, so the web view keeps a picture it has shown
//    instead of asking for it again.
//  - Any other path is a page file out of the embedded assets: the
//    candidates of page_candidates in order, else "/index.html"; 404 when
//    even that is missing.
//  - An HTML file of the embedded assets carries a Content-Security-Policy
//    header (see content_security_policy); no other embedded file carries
//    any header.
//
// Thread contract: safe for concurrent use; page requests of several views
// may be served at once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serving/asset_provider.h"
#include "platform/asset_scope.h"
#include "platform/served_response.h"

namespace velmora {

// Commands travel over the view's script-message bridge and stored files
// under kStoredFilePrefix of the pages' own origin, so 'self' covers every
// request a page makes. The policy names no other scheme or origin: the
// local HTTP origins a shell of another kind carries its bridge on would be
// plain loopback servers here, open to whatever listens there.

// The policy of every stored-file response: nothing it holds may load,
// run or keep the pages' origin, even when it is opened as a document.
inline constexpr std::string_view kStoredFilePolicy = "default-src 'none'; sandbox";

// The caching of a stored picture named by its content: the same name
// always stands for the same bytes.
inline constexpr std::string_view kStoredPictureCaching = "max-age=31536000, immutable";

// True when the last component of `path` is "<64 lower-case hex>.webp".
bool is_content_named_picture(std::string_view path);

// Placeholders a page may carry where a fresh nonce is wanted (the pages of
// this build carry none).
inline constexpr std::string_view kScriptNoncePlaceholder = "__VELMORA_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__VELMORA_STYLE_NONCE__";

// The policy's directives in order, each with its sources.
using CspPolicy = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The built-in policy, before any hash or nonce source is added.
CspPolicy base_policy();

// "name src src; name src ...".
std::string csp_text(const CspPolicy& policy);

// The policy of one page: script-src gains the page's script sources, the
// script hashes and script nonces; style-src the page's style sources and
// style nonces; a directive that gains sources gains 'self' too when it
// lacks it.
std::string content_security_policy(const PageCspHashes& hashes, std::span<const std::string> script_nonces = {},
                                    std::span<const std::string> style_nonces = {});

// The strict content type of a file, by its extension ("text/javascript",
// "text/css", "text/html", "image/png", "image/webp", "application/json",
// ...; "application/octet-stream" when unknown).
std::string_view content_type_for(std::string_view path);

// The content type of a stored file by its leading bytes (`head`: the whole
// file, or at least its first 18 bytes): "image/webp" (RIFF, four bytes,
// WEBP), "image/png", "image/jpeg", "image/gif" (GIF87a or GIF89a),
// "image/bmp" ("BM" and at least 18 bytes, as the importer wants) or
// "image/tiff" (classic and big TIFF in either byte order): the formats the
// library stores and imports. nullopt for anything else: SVG, HTML, text,
// an empty or unknown file.
//
// Kept apart from the importer's own sniffing on purpose: which files may be
// served is a security decision, and it must not widen by itself when the
// importer learns a new format.
std::optional<std::string_view> picture_type(std::span<const uint8_t> head);

// The asset paths that stand for page path `path` (the path of a request,
// query and fragment cut, not under kStoredFilePrefix), in the order
// serve_request tries them: an empty path or "/" gives {"/index.html"};
// any other path, its trailing slashes dropped and a leading one added,
// gives {p, p + ".html", p + "/index.html"}. serve_request's last resort,
// "/index.html" for a path none of whose candidates is in the table, is not
// among them.
std::vector<std::string> page_candidates(std::string_view path);

// Decodes %XX escapes. Returns false for a malformed escape or a NUL byte.
bool percent_decode(std::string_view in, std::string& out);

// The response to a request for `target` (the request's path, a query or
// fragment is ignored) on the pages' own origin.
ServedResponse serve_request(const AssetProvider& assets, const AssetScope& scope, std::string_view target);

}  // namespace velmora

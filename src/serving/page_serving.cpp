/*
 * Builds each response of the pages' origin from a request target: paths under kStoredFilePrefix
 * go to serve_stored_file, and every other path goes through page_candidates into the embedded
 * assets. A stored file is percent-decoded, checked against the scope, read whole, and sent only
 * when picture_type recognises its leading bytes. An HTML page has its nonce placeholders filled
 * first. Those nonces then join the page's hash sources in the Content-Security-Policy that
 * content_security_policy derives from base_policy.
 */
#include "serving/page_serving.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "library/hex.h"
#include "library/text.h"

namespace velmora {

namespace {

// Every directive that gains sources keeps this source first, ahead of the hashes and nonces.
constexpr std::string_view kSelf = "'self'";

// An empty list leaves the policy untouched, so no directive is created just to hold 'self'.
void add_sources(CspPolicy& policy, std::string_view directive, const std::vector<std::string>& sources) {
  if (sources.empty()) return;
  auto it = std::find_if(policy.begin(), policy.end(), [&](const auto& d) { return d.first == directive; });
  // A directive missing from the policy is appended at the end, after the built-in ones.
  if (it == policy.end()) {
    policy.emplace_back(std::string(directive), std::vector<std::string>{});
    it = std::prev(policy.end());
  }
  auto& list = it->second;
  // Duplicates are dropped. For example, script-src {'self'} plus {'sha256-A', 'sha256-A'} becomes
  // 'self' 'sha256-A'.
  if (std::find(list.begin(), list.end(), kSelf) == list.end()) list.insert(list.begin(), std::string(kSelf));
  for (const std::string& s : sources)
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

// The nonce is the decimal text of 64 random bits, so it contains no character that would need
// escaping in HTML or in a header.
std::string random_nonce() {
  uint64_t value = 0;
  // A short or failed read counts as failure, and the whole value is then taken from
  // std::random_device.
  if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    std::random_device rd;  // only when the kernel call is unavailable
    value = (uint64_t{rd()} << 32) ^ rd();
  }
  return std::to_string(value);
}

// Replaces every occurrence of each placeholder with a fresh nonce (one per
// placeholder kind and response) and returns the nonces used.
std::vector<std::string> fill_nonces(std::string& html, std::string_view placeholder) {
  std::vector<std::string> nonces;
  size_t at = html.find(placeholder);
  // A page without the placeholder gets no nonce, so its policy gains no nonce source of that
  // kind.
  if (at == std::string::npos) return nonces;
  const std::string nonce = random_nonce();
  while (at != std::string::npos) {
    html.replace(at, placeholder.size(), nonce);
    // The search resumes after the inserted nonce, so the replacement text is never scanned again.
    at = html.find(placeholder, at + nonce.size());
  }
  nonces.push_back(nonce);
  return nonces;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The body is left empty; only the status and a plain-text type are set.
ServedResponse status_only(int status) {
  ServedResponse r;
  r.status = status;
  r.content_type = "text/plain";
  return r;
}

// Every stored-file response, a refusal too, carries the same two headers:
// an error page the web view shows in place of a picture must not run
// either.
ServedResponse stored_file_response(int status) {
  ServedResponse r = status_only(status);
  r.headers.emplace_back("Content-Security-Policy", std::string(kStoredFilePolicy));
  r.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return r;
}

std::string_view last_component(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The checks run in order: decoding, then the scope verdict, then reading, then sniffing. A
// failure at any step returns a header-bearing refusal and never falls back to a page.
ServedResponse serve_stored_file(const AssetScope& scope, std::string_view encoded) {
  std::string path;
  if (!percent_decode(encoded, path)) return stored_file_response(403);
  const ScopeCheck check = scope.check(path);
  if (check.verdict == ScopeVerdict::kRefused) return stored_file_response(403);
  if (check.verdict == ScopeVerdict::kMissing) return stored_file_response(404);
  std::ifstream in(check.resolved, std::ios::binary);
  if (!in) return stored_file_response(404);
  // The whole file is read, because picture_type needs up to 18 leading bytes and the body is sent
  // as read.
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return stored_file_response(404);
  const std::optional<std::string_view> type = picture_type(bytes);
  // Not a picture by its content, whatever its name says: refused without
  // a byte of it.
  if (!type) return stored_file_response(403);
  ServedResponse r = stored_file_response(200);
  // Long caching requires the requested and resolved names to be the same content-named file name.
  // A request that resolves to a differently named file is sent without Cache-Control.
  if (is_content_named_picture(path) && is_content_named_picture(check.resolved) &&
      last_component(path) == last_component(check.resolved))
    r.headers.emplace_back("Cache-Control", std::string(kStoredPictureCaching));
  r.content_type = std::string(*type);
  r.body = std::move(bytes);
  return r;
}

// Compares `prefix` with `bytes` starting at offset `at`; it is false when fewer than at +
// prefix.size() bytes exist.
bool starts_with_bytes(std::span<const uint8_t> bytes, std::string_view prefix, size_t at = 0) {
  if (bytes.size() < at + prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char p, uint8_t b) { return static_cast<uint8_t>(p) == b; });
}

}  // namespace

bool is_content_named_picture(std::string_view path) {
  constexpr std::string_view kExtension = ".webp";
  constexpr size_t kHexDigits = 64;
  const std::string_view name = last_component(path);
  // The name must be exactly 69 characters long: 64 hex digits followed by ".webp".
  if (name.size() != kHexDigits + kExtension.size() || !ends_with(name, kExtension)) return false;
  return std::all_of(name.begin(), name.begin() + kHexDigits,
                     [](char c) { return hex_value(c, HexLetters::kLowerOnly) >= 0; });
}

CspPolicy base_policy() {
  return {
      {"default-src", {std::string(kSelf)}},
      {"connect-src", {std::string(kSelf)}},
      {"img-src", {std::string(kSelf), "blob:", "data:"}},
      {"style-src", {std::string(kSelf), "'unsafe-inline'"}},
      {"script-src", {std::string(kSelf)}},
  };
}

// For example, the base policy prints as "default-src 'self'; connect-src 'self'; img-src 'self'
// blob: data:; ..." in the vector's order.
std::string csp_text(const CspPolicy& policy) {
  std::string out;
  for (const auto& [name, sources] : policy) {
    if (!out.empty()) out += "; ";
    out += name;
    for (const std::string& s : sources) {
      out += ' ';
      out += s;
    }
  }
  return out;
}

std::string content_security_policy(const PageCspHashes& hashes, std::span<const std::string> script_nonces,
                                    std::span<const std::string> style_nonces) {
  std::vector<std::string> scripts, styles;
  // Page hashes are split by kind. The table's script hashes and the script nonces go to
  // script-src only, and style nonces go to style-src only.
  for (const HashSource& h : hashes.page) (h.kind == HashKind::kScript ? scripts : styles).emplace_back(h.source);
  for (std::string_view h : hashes.script_hashes) scripts.emplace_back(h);
  for (const std::string& n : script_nonces) scripts.push_back("'nonce-" + n + "'");
  for (const std::string& n : style_nonces) styles.push_back("'nonce-" + n + "'");
  CspPolicy policy = base_policy();
  add_sources(policy, "script-src", scripts);
  add_sources(policy, "style-src", styles);
  return csp_text(policy);
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".png", "image/png"},
      {".webp", "image/webp"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
  }};
  // Only the last path component is examined, so in "/a.b/c" the dot in the directory is ignored
  // and the result is octet-stream.
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  // The extension is taken from the last dot and lower-cased. "B.JS" maps to text/javascript,
  // while "x.tar.gz" looks up ".gz", which is unknown.
  const std::string ext = ascii_lower(name.substr(dot));
  for (const auto& [suffix, type] : kTypes)
    if (ext == suffix) return type;
  return "application/octet-stream";
}

std::optional<std::string_view> picture_type(std::span<const uint8_t> head) {
  using namespace std::string_view_literals;
  // The WEBP mark sits at offset 8, after "RIFF" and its four-byte size field.
  if (starts_with_bytes(head, "RIFF"sv) && starts_with_bytes(head, "WEBP"sv, 8)) return "image/webp";
  if (starts_with_bytes(head, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (starts_with_bytes(head, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (starts_with_bytes(head, "GIF87a"sv) || starts_with_bytes(head, "GIF89a"sv)) return "image/gif";
  // Two letters alone are a weak mark; like the importer, a BMP needs at
  // least its file header and the size field of its bitmap header.
  if (head.size() >= 18 && starts_with_bytes(head, "BM"sv)) return "image/bmp";
  // The four marks are the little- and big-endian headers of classic TIFF (42) and BigTIFF (43).
  if (starts_with_bytes(head, "II*\0"sv) || starts_with_bytes(head, "MM\0*"sv) || starts_with_bytes(head, "II+\0"sv) ||
      starts_with_bytes(head, "MM\0+"sv))
    return "image/tiff";
  return std::nullopt;
}

std::vector<std::string> page_candidates(std::string_view path) {
  std::string base(path);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return {"/index.html"};
  if (base.front() != '/') base.insert(base.begin(), '/');
  return {base, base + ".html", base + "/index.html"};
}

bool percent_decode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      // Both hex digits must exist. "a%4" fails because i + 2 reaches the size, while "%41"
      // decodes to "A".
      if (i + 2 >= in.size()) return false;
      const int hi = hex_value(in[i + 1], HexLetters::kEitherCase);
      const int lo = hex_value(in[i + 2], HexLetters::kEitherCase);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // A NUL byte is rejected whether it is written literally or as "%00".
    if (c == '\0') return false;
    out.push_back(c);
  }
  return true;
}

ServedResponse serve_request(const AssetProvider& assets, const AssetScope& scope, std::string_view target) {
  std::string_view path = target;
  // Query and fragment are cut before the prefix test, so "/asset/x?y" still reaches the
  // stored-file branch with "x" alone.
  if (size_t cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  if (path.starts_with(kStoredFilePrefix)) return serve_stored_file(scope, path.substr(kStoredFilePrefix.size()));

  std::vector<std::string> candidates = page_candidates(path);
  // Because of this fallback, an unknown page path returns index.html with status 200; a 404
  // follows only when index.html itself is absent.
  candidates.emplace_back("/index.html");  // the last resort
  std::string served_path;
  std::optional<std::vector<uint8_t>> body;
  for (const std::string& candidate : candidates) {
    body = assets.get(candidate);
    if (body) {
      served_path = candidate;
      break;
    }
  }
  if (!body) return status_only(404);

  ServedResponse r;
  r.content_type = std::string(content_type_for(served_path));
  if (ends_with(served_path, ".html")) {
    // The body is copied into a string because filling nonces can change its length. The policy is
    // looked up by the path that was actually served, not the requested one.
    std::string html(body->begin(), body->end());
    const std::vector<std::string> script_nonces = fill_nonces(html, kScriptNoncePlaceholder);
    const std::vector<std::string> style_nonces = fill_nonces(html, kStyleNoncePlaceholder);
    r.headers.emplace_back("Content-Security-Policy",
                           content_security_policy(assets.hashes(served_path), script_nonces, style_nonces));
    r.body.assign(html.begin(), html.end());
  } else {
    r.body = std::move(*body);
  }
  return r;
}

}  // namespace velmora

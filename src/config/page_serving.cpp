/*
 * Answers page requests. A path under the asset prefix is decoded, checked against the asset scope
 * and read from disk. Any other path is tried against the built-in assets through a fixed list of
 * candidates. For an HTML page, the nonce placeholders are replaced with fresh values, and a
 * Content-Security-Policy header is built. That header combines the base policy, the page's hashes
 * and those same nonces, so the header and the body always agree.
 */
#include "config/page_serving.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

namespace velmora {

namespace {

// The source every directive that add_sources extends keeps first.
constexpr std::string_view kSelf = "'self'";

// Example: "script-src" holding 'self', extended with a hash and 'nonce-5', yields 'self', the
// hash, 'nonce-5'. Sources already present are not repeated. An empty source list leaves the
// policy untouched, and a missing directive is appended at the end.
void add_sources(CspPolicy& policy, std::string_view directive, const std::vector<std::string>& sources) {
  if (sources.empty()) return;
  auto it = std::find_if(policy.begin(), policy.end(), [&](const auto& d) { return d.first == directive; });
  if (it == policy.end()) {
    policy.emplace_back(std::string(directive), std::vector<std::string>{});
    it = std::prev(policy.end());
  }
  auto& list = it->second;
  if (std::find(list.begin(), list.end(), kSelf) == list.end()) list.insert(list.begin(), std::string(kSelf));
  for (const std::string& s : sources)
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

// Eight bytes from the kernel, written out as decimal text. If getrandom fails or returns fewer
// bytes, two 32-bit draws are combined instead.
std::string random_nonce() {
  uint64_t value = 0;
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
  if (at == std::string::npos) return nonces;
  const std::string nonce = random_nonce();
  while (at != std::string::npos) {
    html.replace(at, placeholder.size(), nonce);
    // The search resumes after the inserted nonce, so the nonce's own text is never rescanned.
    // When the placeholder is absent, no nonce is made and none is added to the policy.
    at = html.find(placeholder, at + nonce.size());
  }
  nonces.push_back(nonce);
  return nonces;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

ServedResponse status_only(int status) {
  ServedResponse r;
  r.status = status;
  r.content_type = "text/plain";
  return r;
}

// A path that does not decode, or that the scope refuses, gets 403. A path that is missing or
// cannot be opened or read gets 404. The content type comes from the resolved path, not from the
// requested one.
ServedResponse serve_stored_file(const AssetScope& scope, std::string_view encoded) {
  std::string path;
  if (!percent_decode(encoded, path)) return status_only(403);
  const ScopeCheck check = scope.check(path);
  if (check.verdict == ScopeVerdict::kRefused) return status_only(403);
  if (check.verdict == ScopeVerdict::kMissing) return status_only(404);
  std::ifstream in(check.resolved, std::ios::binary);
  if (!in) return status_only(404);
  ServedResponse r;
  r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return status_only(404);
  r.content_type = std::string(content_type_for(check.resolved));
  return r;
}

}  // namespace

CspPolicy base_policy() {
  return {
      {"default-src", {std::string(kSelf)}},
      {"connect-src",
       {std::string(kSelf), std::string(kIpcScheme), std::string(kIpcOrigin), std::string(kAssetScheme),
        std::string(kAssetOrigin)}},
      {"img-src", {std::string(kSelf), std::string(kAssetScheme), std::string(kAssetOrigin), "blob:", "data:"}},
      {"style-src", {std::string(kSelf), "'unsafe-inline'"}},
      {"script-src", {std::string(kSelf)}},
  };
}

// Example: directives default-src {'self'} and img-src {'self', data:} give "default-src 'self';
// img-src 'self' data:".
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
  // The page's own hashes are sorted into script or style sources by kind; the shared script
  // hashes always go to script-src.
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
  // Only the last path segment is examined, so a dot in a folder name such as "a.b/c" is no
  // extension and gives application/octet-stream.
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(name.substr(dot));
  // Matching ignores letter case: "LOGO.PNG" maps to image/png.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& [suffix, type] : kTypes)
    if (ext == suffix) return type;
  return "application/octet-stream";
}

bool percent_decode(std::string_view in, std::string& out) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      // A '%' needs two characters after it: "%4" at the end of the input fails, while "%41"
      // decodes to 'A'.
      if (i + 2 >= in.size()) return false;
      const int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // A NUL byte is refused whether it was written literally or as "%00". On any failure, `out`
    // keeps only the part decoded so far.
    if (c == '\0') return false;
    out.push_back(c);
  }
  return true;
}

ServedResponse serve_request(const AssetProvider& assets, const AssetScope& scope, std::string_view target) {
  std::string_view path = target;
  // The query and the fragment are cut before the asset prefix is checked, so neither is ever part
  // of a file path.
  if (size_t cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  if (path.starts_with(kAssetPathPrefix)) return serve_stored_file(scope, path.substr(kAssetPathPrefix.size()));

  std::string base(path);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Example: "docs/" becomes "/docs", and "/" or "" becomes empty, which is served as
  // "/index.html" alone.
  if (!base.empty() && base.front() != '/') base.insert(base.begin(), '/');

  std::string served_path;
  std::optional<std::vector<uint8_t>> body;
  std::vector<std::string> candidates;
  if (base.empty()) {
    candidates = {"/index.html"};
  } else {
    // The last candidate means an unknown path gets the main page rather than 404; 404 comes only
    // when "/index.html" itself is absent.
    candidates = {base, base + ".html", base + "/index.html", "/index.html"};
  }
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
    std::string html(body->begin(), body->end());
    // The nonces are filled in before the header is built, so the policy names exactly the nonces
    // this body carries.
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

#include "serving/page_admission.h"

#include <vector>

#include "serving/page_serving.h"

namespace velmora {

namespace {

// "scheme://authority" and what follows it up to the query or fragment.
struct UrlParts {
  std::string_view scheme;
  std::string_view authority;
  std::string_view path;
};

bool is_scheme_char(char c, bool first) {
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Printable ASCII only, and no backslash: a browser's parser reads a
// backslash as a slash in some schemes and drops tabs and line breaks, so a
// URL holding any of them could name another place than it seems to.
bool plainly_spelt(std::string_view s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '\\') return false;
  }
  return true;
}

// Splits a hierarchical URL ("scheme://authority/path?query#fragment"), the
// query and fragment dropped. nullopt when it has no scheme, no "//" after
// it, or a character that is not plainly spelt before the query.
std::optional<UrlParts> split_url(std::string_view url) {
  if (const size_t cut = url.find_first_of("?#"); cut != std::string_view::npos) url = url.substr(0, cut);
  if (!plainly_spelt(url)) return std::nullopt;
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (size_t i = 0; i < colon; ++i)
    if (!is_scheme_char(url[i], i == 0)) return std::nullopt;
  UrlParts parts;
  parts.scheme = url.substr(0, colon);
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  const size_t slash = rest.find('/');
  parts.authority = rest.substr(0, slash);
  parts.path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  return parts;
}

// The origin itself: a scheme and a bare authority, nothing after it.
std::optional<UrlParts> split_origin(std::string_view origin) {
  if (origin.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::optional<UrlParts> parts = split_url(origin);
  if (!parts || parts->authority.empty() || !parts->path.empty()) return std::nullopt;
  if (parts->authority.find('@') != std::string_view::npos) return std::nullopt;
  return parts;
}

// No escape, no "." or ".." segment, no empty segment but a last one (the
// one trailing slash of "/" or "/docs/"), and not under the stored files'
// prefix.
bool plain_page_path(std::string_view path) {
  if (path.empty()) return true;
  if (path.front() != '/') return false;
  if (path.find('%') != std::string_view::npos) return false;
  // "/asset" too: nothing that even looks like a stored file is a page.
  if (path.starts_with(kStoredFilePrefix) || path == kStoredFilePrefix.substr(0, kStoredFilePrefix.size() - 1))
    return false;
  std::string_view rest = path.substr(1);
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    if (segment.empty() && !last) return false;
    if (segment == "." || segment == "..") return false;
    if (last) return true;
    rest.remove_prefix(slash + 1);
  }
}

}  // namespace

std::optional<std::string> own_page_of_url(const AssetProvider& assets, std::string_view origin, std::string_view url) {
  const std::optional<UrlParts> own = split_origin(origin);
  const std::optional<UrlParts> parts = split_url(url);
  if (!own || !parts) return std::nullopt;
  // Whole-authority equality: "localhost.evil", "user@localhost",
  // "localhost:99" and "LOCALHOST" all differ from "localhost".
  if (parts->scheme != own->scheme || parts->authority != own->authority) return std::nullopt;
  if (!plain_page_path(parts->path)) return std::nullopt;
  // The first candidate the table has is what serve_request would send; it
  // decides, so a script found first is never passed over for a page.
  for (const std::string& candidate : page_candidates(parts->path)) {
    if (!assets.get(candidate)) continue;
    if (!candidate.ends_with(".html")) return std::nullopt;
    return candidate.substr(1);
  }
  return std::nullopt;
}

bool navigation_allowed(const AssetProvider& assets, std::string_view origin, std::string_view view_page,
                        std::string_view target_url) {
  const std::optional<std::string> page = own_page_of_url(assets, origin, target_url);
  return page && *page == view_page;
}

}  // namespace velmora

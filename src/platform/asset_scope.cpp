#include "platform/asset_scope.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace velmora {

namespace {

// realpath(3); nullopt with errno set when it fails.
std::optional<std::string> real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

// "/a/./b/../c" -> "/a/c", without touching the file system.
std::string lexical_normal(std::string_view path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace

bool path_within(std::string_view folder, std::string_view path) {
  const std::filesystem::path f(folder), p(path);
  auto fi = f.begin(), pi = p.begin();
  for (; fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the empty last element of a trailing "/"
    if (pi == p.end() || *fi != *pi) return false;
  }
  return true;
}

Status AssetScope::allow_folder(std::string_view folder) {
  if (folder.empty() || folder.find('\0') != std::string_view::npos) return fail("invalid folder");
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(std::filesystem::path(folder), ec).string();
  if (ec) return fail(ec.message());
  auto resolved = real_path(absolute);
  if (!resolved) return fail(std::string(folder) + ": " + std::strerror(errno));
  struct stat st {};
  if (::stat(resolved->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(std::string(folder) + ": not a folder");
  std::lock_guard lock(mu_);
  for (const Folder& known : folders_)
    if (known.resolved == *resolved) return ok();
  folders_.push_back(Folder{lexical_normal(absolute), *resolved});
  return ok();
}

std::vector<std::string> AssetScope::folders() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (const Folder& f : folders_) out.push_back(f.resolved);
  return out;
}

ScopeCheck AssetScope::check(std::string_view path) const {
  ScopeCheck out;
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) return out;
  std::vector<Folder> allowed;
  {
    std::lock_guard lock(mu_);
    allowed = folders_;
  }
  if (allowed.empty()) return out;

  // A path that is outside even before its links are resolved is refused
  // without asking the file system, so that a refused request tells nothing
  // about what exists outside.
  const std::string lexical = lexical_normal(path);
  bool lexically_inside = false;
  for (const Folder& folder : allowed)
    lexically_inside = lexically_inside || path_within(folder.given, lexical) || path_within(folder.resolved, lexical);
  if (!lexically_inside) return out;

  auto resolved = real_path(lexical);
  if (!resolved) {
    // Not there (or not reachable): missing, as long as the link-free path
    // stays inside.
    out.verdict = ScopeVerdict::kMissing;
    return out;
  }
  bool inside = false;
  for (const Folder& folder : allowed) inside = inside || path_within(folder.resolved, *resolved);
  if (!inside) return out;  // a link led out of the folder
  struct stat st {};
  if (::stat(resolved->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    out.verdict = ScopeVerdict::kMissing;
    return out;
  }
  out.verdict = ScopeVerdict::kAllowed;
  out.resolved = std::move(*resolved);
  return out;
}

}  // namespace velmora

// The file protocol's scope: the folders whose files the pages may load by
// absolute path (stored images and thumbnails). Every check resolves the
// requested path with its links before comparing, and compares whole path
// components, so neither "..", a link pointing out of an allowed folder,
// nor a sibling whose name merely starts with the folder's ("data-x" beside
// "data") gets out.
//
// Thread contract: safe for concurrent use; the set-up hook allows folders
// on the command thread while page requests check paths from other threads.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"
#include "platform/file_protocol.h"

namespace velmora {

// The path prefix under which the stored pictures (images and thumbnails)
// are served on the pages' own origin, apart from the embedded pages; the
// pages make such URLs with convertFileSrc.
inline constexpr std::string_view kStoredFilePrefix = "/asset/";

enum class ScopeVerdict {
  kAllowed,  // `resolved` is a regular file inside an allowed folder
  kRefused,  // outside every allowed folder, or not a plain absolute path
  kMissing,  // would be inside, but no such regular file exists
};

struct ScopeCheck {
  ScopeVerdict verdict = ScopeVerdict::kRefused;
  std::string resolved;  // the real path, when allowed
};

class AssetScope final : public FileProtocol {
 public:
  AssetScope() = default;

  // Adds `folder` (resolved with its links; relative to the working
  // directory when relative). Returns an error when it cannot be resolved
  // or is no directory; nothing is added then.
  Status allow_folder(std::string_view folder) override;

  // Decides a request for the file at absolute path `path` (already
  // percent-decoded). A path with a NUL byte, a relative path, or one that
  // resolves outside every allowed folder is refused; a path that stays
  // inside but names no regular file (or cannot be resolved) is missing.
  ScopeCheck check(std::string_view path) const;

  // The allowed folders as resolved, in the order they were allowed.
  std::vector<std::string> folders() const;

 private:
  struct Folder {
    std::string given;     // absolute, lexically normal, links kept
    std::string resolved;  // links resolved
  };
  mutable std::mutex mu_;
  std::vector<Folder> folders_;
};

// Whether `path` is `folder` or lies below it, compared component by
// component. Both must be absolute and normal (no ".", "..", or repeated
// separators).
bool path_within(std::string_view folder, std::string_view path);

}  // namespace velmora

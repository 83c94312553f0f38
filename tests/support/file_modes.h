// File modes in tests: the permission bits of one entry, every entry of a
// tree that is not private, and a umask set for the length of a test.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

// The permission bits of the entry itself (a link is not followed); -1 when
// it cannot be read.
inline int mode_of(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

inline std::string octal(int mode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

// "<path> <mode>" of every folder that is not 0700 and every regular file
// that is not 0600, the root included, links not followed; sorted.
inline std::vector<std::string> not_private(const std::string& root) {
  std::vector<std::string> out;
  const auto check = [&](const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    const int mode = static_cast<int>(st.st_mode & 07777);
    if ((S_ISDIR(st.st_mode) && mode != 0700) || (S_ISREG(st.st_mode) && mode != 0600))
      out.push_back(path + " " + octal(mode));
  };
  check(root);
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    check(it->path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Sets the process's umask until the object goes.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

}  // namespace velmora::testing

// What the harnesses share: the input as text, a reader that takes typed
// pieces off the front of an input, and a private folder per process for the
// readers that work on files.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::fuzzing {

inline std::string_view text_of(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Stops the process with a message: a finding the sanitizers cannot see (a
// fast path that disagrees with its reference, a value that does not read
// back). libFuzzer keeps the input that did it.
[[noreturn]] inline void finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

// Takes pieces off the front of the input; past its end every piece is
// zero or empty.
class Pieces {
 public:
  Pieces(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint64_t u64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | byte();
    return v;
  }
  int64_t i64() { return static_cast<int64_t>(u64()); }
  // Up to `most` bytes, ended early by a NUL (taken, not kept).
  std::string text(size_t most) {
    std::string out;
    while (pos_ < size_ && out.size() < most) {
      const char c = static_cast<char>(data_[pos_++]);
      if (c == '\0') break;
      out.push_back(c);
    }
    return out;
  }
  std::string rest() {
    std::string out(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
    pos_ = size_;
    return out;
  }
  bool done() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A folder of this process's own below TMPDIR (0700), made once and removed
// when the process exits normally (a crash leaves it, with the input that
// caused it, for whoever looks).
inline const std::string& private_folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    return pattern;
  }();
  static const bool removal = [] {
    return std::atexit([] {
             std::error_code ignored;
             std::filesystem::remove_all(folder, ignored);
           }) == 0;
  }();
  (void)removal;
  return folder;
}

}  // namespace velmora::fuzzing

// A temporary data directory removed when the test ends.
#pragma once

#include <string>

namespace velmora::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

// Writes a whole file, creating parent folders.
void write_text_file(const std::string& path, const std::string& bytes);
// Reads a whole file ("" when missing).
std::string read_text_file(const std::string& path);
bool file_exists(const std::string& path);

}  // namespace velmora::testing

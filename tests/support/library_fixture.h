// A real library in a temporary data directory, and helpers that write rows
// the way the storing paths do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/captures.h"
#include "library/db.h"
#include "support/temp_dir.h"

namespace velmora::testing {

class LibraryFixture {
 public:
  LibraryFixture();
  Database& db() { return *db_; }
  const std::string& data_dir() const { return dir_.path(); }
  std::string file(const std::string& rel) const { return dir_.file(rel); }

  // A 64-hex hash derived from n, so fixtures get distinct identities.
  static std::string sha_for(int n);
  // Inserts a live capture through insert_capture.
  CaptureRow add(int n, int64_t created_at, std::optional<std::string> app = std::nullopt,
                 std::optional<std::string> title = std::nullopt);
  // Replaces the capture's OCR lines with the texts as given (no
  // normalisation and no title taken from them, so a test can hand the
  // readers untrimmed lines) and indexes them through the OCR store's own
  // unindex_capture and index_capture, so the index is the program's.
  void set_ocr_lines(int64_t id, const std::vector<std::string>& lines);
  void trash(int64_t id, int64_t deleted_at);
  void tag(int64_t id, const std::string& name);
  void set_favorite(int64_t id);
  // Runs a query returning one integer.
  int64_t scalar(const std::string& sql);
  // Ids of captures whose full-text row matches the expression.
  std::vector<int64_t> fts_match(const std::string& expr);

 private:
  TempDir dir_;
  std::unique_ptr<Database> db_;
};

}  // namespace velmora::testing

// Walking a folder tree: the one walk behind the import of folders (both
// programs) and the rebuild from sidecar files. Links are never followed, a
// folder deeper than the limit is not entered, and every kind of entry is
// handed to the caller, who decides what to collect and what to report.
// Runs on the caller's thread; touches nothing but the file system.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class FolderVisitor {
 public:
  virtual ~FolderVisitor() = default;
  // A regular file.
  virtual void file(const std::string& path, std::string_view name) = 0;
  // An entry that is neither a folder, a link nor a regular file (a FIFO,
  // socket or device): never opened, since opening a FIFO can block for good.
  virtual void special_file(const std::string& path, std::string_view name) { (void)path, (void)name; }
  // A folder below the root, before it is entered: false passes over it.
  virtual bool enter(const std::string& folder) {
    (void)folder;
    return true;
  }
  // A link, to a file or a folder; never followed.
  virtual void link(const std::string& path) { (void)path; }
  // A folder below the depth limit, not entered.
  virtual void too_deep(const std::string& folder) { (void)folder; }
  // The folder could not be opened (errno value).
  virtual void unreadable_folder(const std::string& folder, int err) { (void)folder, (void)err; }
  // Reading the folder's listing broke off; what was read stays.
  virtual void broken_listing(const std::string& folder, int err) { (void)folder, (void)err; }
  // The entry's metadata could not be read.
  virtual void unreadable_entry(const std::string& path, int err) { (void)path, (void)err; }
};

// Visits the tree below `root` (the root is depth 0); folders down to
// `max_depth` levels below it are entered. Entries come in listing order.
void walk_folder(const std::string& root, int max_depth, FolderVisitor& visitor);

}  // namespace velmora

#include "library/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "library/paths.h"

namespace velmora {

namespace {

void walk(const std::string& folder, int depth, int max_depth, FolderVisitor& visitor) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    visitor.unreadable_folder(folder, errno);
    return;
  }
  struct Closer {
    DIR* dir;
    ~Closer() { ::closedir(dir); }
  } closer{dir};

  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      // A listing that breaks off cannot be resumed.
      if (errno != 0) visitor.broken_listing(folder, errno);
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = join_path(folder, name);

    // The listing's own type saves a metadata read per entry (a rebuild walks
    // every file of the library); a file system that does not report it gets
    // one.
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) {
        visitor.unreadable_entry(path, errno);
        continue;
      }
      type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
    }
    switch (type) {
      case DT_LNK:
        visitor.link(path);
        break;
      case DT_DIR:
        if (depth >= max_depth) {
          visitor.too_deep(path);
        } else if (visitor.enter(path)) {
          walk(path, depth + 1, max_depth, visitor);
        }
        break;
      case DT_REG:
        visitor.file(path, name);
        break;
      default:
        visitor.special_file(path, name);
        break;
    }
  }
}

}  // namespace

void walk_folder(const std::string& root, int max_depth, FolderVisitor& visitor) { walk(root, 0, max_depth, visitor); }

}  // namespace velmora

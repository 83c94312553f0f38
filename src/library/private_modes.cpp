#include "library/private_modes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "library/paths.h"

namespace velmora {

namespace {

constexpr mode_t kGroupAndOther = 077;

// Images lie three folders below data/, thumbnails two, export files one.
constexpr int kMaxDepth = 8;

// The folders of the data directory whose whole content is the program's:
// the library's files, the exports, and the staging folders of a restore.
constexpr std::string_view kTreeFolders[] = {"data", "exports", "data.restore-incoming", "data.restore-old"};

// Entries of the data directory that are the program's own, by name or by
// the start of their name: the database ("db.sqlite", its "-wal", "-shm" and
// "-journal", "db.sqlite.corrupt-<time>" with its own), the incoming
// database of a restore, the restore marker and its temporary name, and the
// sweep stamp.
constexpr std::string_view kOwnNamePrefixes[] = {"db.sqlite", "db.restore-incoming.sqlite", ".pending_restore",
                                                 ".temp-sweep"};

bool is_own_entry(std::string_view name) {
  for (std::string_view folder : kTreeFolders)
    if (name == folder) return true;
  for (std::string_view prefix : kOwnNamePrefixes)
    if (name.starts_with(prefix)) return true;
  return false;
}

// Takes the group and other bits of the entry `name` of the open folder
// away, never through a link. Returns true when its mode was changed.
bool tighten_entry(int folder, const char* name, const struct stat& st) {
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & kGroupAndOther) == 0) return false;
  return ::fchmodat(folder, name, st.st_mode & 07777 & ~kGroupAndOther, AT_SYMLINK_NOFOLLOW) == 0;
}

// The type of a listed entry, read from the listing where the file system
// gives it; the metadata itself is read for every entry anyway.
uint64_t tighten_folder_content(int folder, int depth) {
  DIR* dir = ::fdopendir(folder);
  if (!dir) {
    ::close(folder);
    return 0;
  }
  uint64_t changed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (tighten_entry(::dirfd(dir), entry->d_name, st)) ++changed;
    if (!S_ISDIR(st.st_mode) || depth >= kMaxDepth) continue;
    // Opened without following a link that took the folder's place since
    // it was looked at.
    const int sub = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub >= 0) changed += tighten_folder_content(sub, depth + 1);
  }
  ::closedir(dir);
  return changed;
}

int open_data_dir(const std::string& data_dir) {
  if (holds_nul(data_dir)) return -1;
  // The data directory is where the user said it is, a link included.
  return ::open(data_dir.empty() ? "." : data_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

uint64_t tighten_library_entries(const std::string& data_dir) {
  const int root = open_data_dir(data_dir);
  if (root < 0) return 0;
  uint64_t changed = 0;
  struct stat st {};
  if (::fstat(root, &st) == 0 && (st.st_mode & kGroupAndOther) != 0 &&
      ::fchmod(root, st.st_mode & 07777 & ~kGroupAndOther) == 0)
    ++changed;
  DIR* dir = ::fdopendir(root);
  if (!dir) {
    ::close(root);
    return changed;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!is_own_entry(entry->d_name)) continue;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (tighten_entry(::dirfd(dir), entry->d_name, st)) ++changed;
  }
  ::closedir(dir);
  return changed;
}

uint64_t tighten_library_tree(const std::string& data_dir) {
  const int root = open_data_dir(data_dir);
  if (root < 0) return 0;
  uint64_t changed = 0;
  for (std::string_view name : kTreeFolders) {
    const std::string folder(name);
    const int sub = ::openat(root, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub >= 0) changed += tighten_folder_content(sub, 1);
  }
  ::close(root);
  return changed;
}

}  // namespace velmora

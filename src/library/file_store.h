// The write primitive of the library: a file is put in place atomically and an
// existing file is never overwritten. Safe for concurrent use by any number of
// threads and processes writing into the same folders.
//
// Everything the programs write holds what was on the user's screen, so every
// file made here is readable by its owner only (0600) and every folder made
// here is the owner's only (0700), whatever the process's umask.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/result.h"

namespace velmora {

inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kPrivateFolderMode = 0700;

// An open descriptor owned by one scope: closed when the scope ends, or
// earlier by close(), which reports the failure a deferred write may show
// only there. Holds -1 when the open it was given failed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // REQUIRES: valid().
  Status close();

 private:
  int fd_;
};

// Opens `path` for writing with O_CREAT, O_CLOEXEC and `flags` (O_EXCL,
// O_TRUNC, O_NOFOLLOW, ...), creating it 0600, and sets exactly 0600 on the
// open file, so a file that existed, or an umask that took bits away, ends
// private too (a file system without modes, where that cannot be set, is
// left as it is). Returns the descriptor, which the caller closes, or the
// system's error.
Result<int> open_private_file(const std::string& path, int flags);

// Puts `bytes` at `target` through a temporary sibling file unless something
// already exists there (which counts as success; a link whose target is
// missing does not count and is replaced by the file). Does not create
// directories. On failure neither the target nor the temporary file is left.
Status write_file_if_absent(const std::string& target, std::string_view bytes);

// Where a stored file of the library (a rel path from a capture row or a
// sidecar) lies on disk, for reading or writing it: the data directory joined
// with the rel path, resolved through every link, and required to lie inside
// the resolved "data" folder of the data directory. The part that does not
// exist yet (a file or folders still to be written) is appended unresolved
// to the resolved rest, so a dangling link at the file itself stands for the
// link (which a store then replaces). Rows and sidecars may come from a
// restored backup or another program, and links may have been put inside the
// folder: a path that leaves the library is refused with
// "unsafe relative path: <rel>" (it could never stay inside) or
// "stored file lies outside the library: <rel>" (it leads out through a link).
Result<std::string> resolve_stored_file(const std::string& data_dir, std::string_view rel_path);

// As resolve_stored_file, except that a link at the file's own name is not
// followed: the entry to remove when the stored file is deleted.
Result<std::string> stored_file_entry(const std::string& data_dir, std::string_view rel_path);

// True when no process of that id runs any longer (the system answers that
// there is none). A process of another user, or one that replaced a dead
// one under its id, counts as running.
bool process_is_gone(int64_t pid);

// The process id in a temporary name that write_file_if_absent makes
// (".<name>.tmp-<pid>-<n>"), or nothing for any other name.
std::optional<int64_t> store_temporary_pid(std::string_view file_name);

// Removes the temporary files that write_file_if_absent left below
// data_dir/data when its process was killed: only names of that form whose
// process is gone, only regular files, links never followed. Returns how many
// were removed; a file that cannot be removed is passed over. A sweep that
// leaves no such file behind marks its start on data_dir/.temp-sweep, and the
// next sweep skips the folders without subfolders unchanged since then.
uint64_t remove_stale_store_temporaries(const std::string& data_dir);

// Writes every byte to an open descriptor, retrying interrupted and (for a
// non-blocking descriptor) would-block writes; a write that accepts nothing
// fails with "failed to write whole buffer".
Status write_all(int fd, std::string_view bytes);

// Creates the file (0600) or truncates an existing one, then writes every
// byte. For
// files the user asked for by name (exports, settings files), not for the
// library's own files, which go through write_file_if_absent.
Status write_file_replacing(const std::string& path, std::string_view bytes);

// Reads a whole regular file. It is opened without blocking and refused when
// it is not a regular file, so a FIFO put in its place cannot stall the
// caller; a file above max_bytes is refused before it is read.
Result<std::string> read_regular_file(const std::string& path, uint64_t max_bytes = UINT64_MAX);

// Creates the directory and its missing parents, each one made 0700; an
// existing one is success and keeps its mode.
Status create_dir_all(const std::string& dir);

// The parent folder of a path ("" when it has none).
std::string parent_path(const std::string& path);

// Every function here refuses a path holding a NUL, which the system would cut
// short, with the text of ENOENT before any file call.

// Text of an OS error number, as every I/O failure of the library reports it.
Error os_error(int err);

}  // namespace velmora

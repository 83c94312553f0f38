#include "library/file_store.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "library/folder_walk.h"
#include "library/paths.h"
#include "library/text.h"

namespace velmora {

namespace {

// Temporary names differ by process id and by this counter, so no two
// writers ever share a temporary file.
std::atomic<uint64_t> g_temp_counter{0};

// A target is there only when its metadata can be read, through a link if it
// is one: a dangling link stands for no file, so the store goes ahead and its
// rename replaces the link itself (nothing is ever written through a link).
bool target_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool exists_no_follow(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string file_name_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == ".." || sanitize_utf8(name) != name) return "sidecar";
  return name;
}

Status write_all_and_sync(int fd, std::string_view bytes) {
  VELMORA_TRY(write_all(fd, bytes));
  if (::fsync(fd) != 0) return fail(os_error(errno));
  return ok();
}

std::optional<std::string> real_path(const std::string& path, int& err) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    err = errno;
    return std::nullopt;
  }
  std::string out(resolved);
  std::free(resolved);
  return out;
}

bool lies_within(const std::string& path, const std::string& root) {
  if (path.size() < root.size() || path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || root == "/" || path[root.size()] == '/';
}

// The existing part of `path` resolved through its links, with the part that
// does not exist appended as it is. With follow_last false the last
// component is never resolved (only its folder is).
Result<std::string> resolve_existing_prefix(const std::string& path, bool follow_last) {
  std::string head = path;
  std::string tail;
  if (!follow_last) {
    const size_t slash = head.find_last_of('/');
    if (slash != std::string::npos && slash + 1 < head.size()) {
      tail = head.substr(slash);
      head.erase(slash == 0 ? 1 : slash);
    }
  }
  for (;;) {
    int err = 0;
    if (auto resolved = real_path(head, err)) return *resolved + tail;
    if (err != ENOENT) return fail(os_error(err));
    const size_t slash = head.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return fail(os_error(err));
    tail = head.substr(slash) + tail;
    head.erase(slash);
  }
}

Result<std::string> resolve_in_library(const std::string& data_dir, std::string_view rel_path, bool follow_last) {
  const std::string rel(rel_path);
  if (!is_safe_rel_path(rel) || holds_nul(rel)) return fail("unsafe relative path: " + rel);
  // A data folder not made yet resolves like any missing part.
  VELMORA_ASSIGN(const std::string root, resolve_existing_prefix(join_path(data_dir, "data"), true));
  VELMORA_ASSIGN(std::string resolved, resolve_existing_prefix(join_path(data_dir, rel), follow_last));
  if (!lies_within(resolved, root)) return fail("stored file lies outside the library: " + rel);
  return resolved;
}

}  // namespace

Result<std::string> resolve_stored_file(const std::string& data_dir, std::string_view rel_path) {
  return resolve_in_library(data_dir, rel_path, true);
}

Result<std::string> stored_file_entry(const std::string& data_dir, std::string_view rel_path) {
  return resolve_in_library(data_dir, rel_path, false);
}

bool process_is_gone(int64_t pid) {
  if (pid <= 0 || pid > INT32_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

namespace {

std::optional<int64_t> decimal(std::string_view digits) {
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<int64_t> store_temporary_pid(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  const size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  const std::string_view rest = name.substr(mark + 5);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !decimal(rest.substr(dash + 1))) return std::nullopt;
  return decimal(rest.substr(0, dash));
}

namespace {

// A sweep that met every temporary file it could remove leaves its start
// time on this file beside the database. The next one then lists only the
// folders changed since: making, renaming or removing a temporary file
// changes its folder's time, so a folder without subfolders whose time is
// older holds no temporary file, and a start does not read every name of a
// large library again.
constexpr const char* kSweepStampName = ".temp-sweep";

// Folder times come from the file system's coarse clock and may be a little
// behind the clock read at the start, or kept in whole seconds.
constexpr int64_t kSweepSlackNs = 2'000'000'000;

int64_t nanos_of(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

uint64_t remove_stale_store_temporaries(const std::string& data_dir) {
  if (holds_nul(data_dir)) return 0;
  struct Sweeper final : FolderVisitor {
    std::optional<int64_t> unchanged_before;  // folder times below this are passed over
    uint64_t removed = 0;
    bool complete = true;  // every temporary file met was removed, every folder read

    bool enter(const std::string& folder) override {
      struct stat st {};
      if (::lstat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT) complete = false;
        return false;
      }
      // Two links mean no subfolders (file systems that do not count them
      // report fewer, and are always read).
      return !(unchanged_before && st.st_nlink == 2 && nanos_of(st.st_mtim) < *unchanged_before);
    }
    void file(const std::string& path, std::string_view name) override {
      const std::optional<int64_t> pid = store_temporary_pid(name);
      if (!pid) return;
      if (*pid != ::getpid() && process_is_gone(*pid) && ::unlink(path.c_str()) == 0) {
        ++removed;
      } else {
        // A writer still at work, or a file that stays: its folder must be
        // read again next time.
        complete = false;
      }
    }
    void unreadable_folder(const std::string&, int err) override {
      if (err != ENOENT) complete = false;
    }
    void broken_listing(const std::string&, int) override { complete = false; }
    void unreadable_entry(const std::string&, int) override { complete = false; }
  } sweeper;

  const std::string stamp = join_path(data_dir, kSweepStampName);
  struct stat st {};
  if (::lstat(stamp.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    sweeper.unchanged_before = nanos_of(st.st_mtim) - kSweepSlackNs;
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  // Images lie three folders below data/ and thumbnails two.
  walk_folder(join_path(data_dir, "data"), 8, sweeper);
  if (sweeper.complete) {
    if (auto fd = open_private_file(stamp, O_NOFOLLOW)) {
      const timespec times[2] = {started, started};
      (void)::futimens(*fd, times);
      ::close(*fd);
    }
  }
  return sweeper.removed;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

Status FileDescriptor::close() {
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return fail(os_error(errno));
  return ok();
}

Status write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd p{fd, POLLOUT, 0};
        (void)::poll(&p, 1, -1);
        continue;
      }
      return fail(os_error(errno));
    }
    if (n == 0) return fail("failed to write whole buffer");
    done += static_cast<size_t>(n);
  }
  return ok();
}

Result<int> open_private_file(const std::string& path, int flags) {
  if (holds_nul(path)) return fail(os_error(ENOENT));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, kPrivateFileMode);
  if (fd < 0) return fail(os_error(errno));
  // The umask may have taken bits the owner needs, and a file that existed
  // keeps its old mode through open.
  (void)::fchmod(fd, kPrivateFileMode);
  return fd;
}

Status write_file_replacing(const std::string& path, std::string_view bytes) {
  VELMORA_ASSIGN(const int fd, open_private_file(path, O_TRUNC));
  Status written = write_all(fd, bytes);
  if (::close(fd) != 0 && written) return fail(os_error(errno));
  return written;
}

Result<std::string> read_regular_file(const std::string& path, uint64_t max_bytes) {
  if (holds_nul(path)) return fail(os_error(ENOENT));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(os_error(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(os_error(errno));
  if (S_ISDIR(st.st_mode)) return fail(os_error(EISDIR));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  auto too_large = [&](uint64_t bytes) {
    return fail("file is too large: " + std::to_string(bytes) + " bytes (limit " + std::to_string(max_bytes) + ")");
  };
  if (static_cast<uint64_t>(st.st_size) > max_bytes) return too_large(static_cast<uint64_t>(st.st_size));
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error(errno));
    }
    if (n == 0) break;
    if (data.size() + static_cast<size_t>(n) > max_bytes) return too_large(data.size() + static_cast<size_t>(n));
    data.append(buffer, static_cast<size_t>(n));
  }
  return data;
}

Error os_error(int err) { return Error(std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"); }

std::string parent_path(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

// The folder exists or is made, its missing parents first. An existing one
// is found with one call, which is the common case of every store.
Status make_folders(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? ok() : Status(fail(os_error(ENOTDIR)));
  if (errno != ENOENT) return fail(os_error(errno));
  const std::string parent = parent_path(dir);
  if (!parent.empty() && parent != dir) VELMORA_TRY(make_folders(parent));
  if (::mkdir(dir.c_str(), kPrivateFolderMode) != 0) {
    const int err = errno;
    // Made meanwhile by another writer.
    if (err == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ok();
    return fail(os_error(err));
  }
  // Exactly 0700 whatever the umask took; the folder is never followed if
  // something replaced it by a link meanwhile.
  (void)::fchmodat(AT_FDCWD, dir.c_str(), kPrivateFolderMode, AT_SYMLINK_NOFOLLOW);
  return ok();
}

}  // namespace

Status create_dir_all(const std::string& dir) {
  if (dir.empty()) return ok();
  if (holds_nul(dir)) return fail(os_error(ENOENT));
  return make_folders(dir);
}

Status write_file_if_absent(const std::string& target, std::string_view bytes) {
  if (holds_nul(target)) return fail(os_error(ENOENT));
  if (target_exists(target)) return ok();
  const uint64_t n = g_temp_counter.fetch_add(1);
  const std::string temp_name =
      "." + file_name_of(target) + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
  const std::string temp = sibling_path(target, temp_name);

  Status outcome = ok();
  const Result<int> opened = open_private_file(temp, O_EXCL);
  if (!opened) {
    outcome = fail(opened.error());
  } else {
    const int fd = *opened;
    outcome = write_all_and_sync(fd, bytes);
    if (::close(fd) != 0 && outcome) outcome = fail(os_error(errno));
    if (outcome && ::rename(temp.c_str(), target.c_str()) != 0) {
      const int err = errno;
      // Another writer installed the same file first: that is success.
      outcome = target_exists(target) ? ok() : Status(fail(os_error(err)));
    }
  }
  if (exists_no_follow(temp)) ::unlink(temp.c_str());
  return outcome;
}

}  // namespace velmora

#include "desktop/backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/texts.h"
#include "library/file_store.h"
#include "library/json.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/text.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

std::string join(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool exists_no_follow(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Copies one regular file, replacing the target's content. Neither end is
// followed through a link, so a link planted in the destination cannot send
// the bytes elsewhere.
Status copy_regular_file(const std::string& source, const std::string& target) {
  FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!in.valid()) return fail(os_error(errno));
  struct stat st;
  if (::fstat(in.get(), &st) != 0) return fail(os_error(errno));
  if (!S_ISREG(st.st_mode)) return fail(os_error(EINVAL));
  // The copy is private whatever mode the source had: a backup, and the
  // library restored from it, hold the same screens.
  VELMORA_ASSIGN(const int out_fd, open_private_file(target, O_TRUNC | O_NOFOLLOW));
  FileDescriptor out(out_fd);
  std::vector<char> buffer(1 << 18);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error(errno));
    }
    if (n == 0) break;
    VELMORA_TRY(write_all(out.get(), std::string_view(buffer.data(), static_cast<size_t>(n))));
  }
  return out.close();
}

// Removes a file or a folder with all its content; nothing there is success.
Status remove_tree(const std::string& path) {
  if (!exists_no_follow(path)) return ok();
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) return fail(os_error(ec.value()));
  return ok();
}

Status remove_file_if_present(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return ok();
  return fail(os_error(errno));
}

Status rename_path(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return fail(os_error(errno));
  return ok();
}

// Makes the marker stop naming a backup: removed, or, where it cannot be
// removed, emptied (a blank marker is ignored at the next start). Returns the
// removal's error when neither worked.
Status retire_marker(const std::string& marker) {
  if (::unlink(marker.c_str()) == 0 || errno == ENOENT) return ok();
  const Error removal = os_error(errno);
  FileDescriptor fd(::open(marker.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
  if (fd.valid()) return ok();
  return fail(removal);
}

Result<std::string> read_small_text_file(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return fail(os_error(errno));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return fail(os_error(errno));
  if (!S_ISREG(st.st_mode)) return fail(os_error(EINVAL));
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error(errno));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // A path is far shorter; anything larger is not a marker of ours.
    if (text.size() > (1u << 16)) return fail(os_error(EFBIG));
  }
  return text;
}

void sync_path(const std::string& path, bool whole_file_system) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return;
  if (whole_file_system) {
    ::syncfs(fd.get());
  } else {
    ::fsync(fd.get());
  }
}

// The backup's database opened read-only and checked. This connection is the
// one the incoming copy is made from, so what was checked is what is copied,
// write-ahead log included.
Result<std::unique_ptr<Database>> open_checked_backup_db(const std::string& path) {
  auto db = Database::open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  if (!db) return fail(kBackupDbInvalidMessage);
  harden_connection(**db);
  sqlite3_busy_timeout((*db)->handle(), 5000);
  {
    auto stmt = (*db)->prepare("PRAGMA quick_check");
    if (!stmt) return fail(kBackupDbInvalidMessage);
    auto row = stmt->step();
    if (!row || !*row || stmt->column_type(0) != SQLITE_TEXT || stmt->column_text(0) != "ok")
      return fail(kBackupDbInvalidMessage);
  }
  return std::move(*db);
}

// ---- The manifest ------------------------------------------------------------

constexpr const char* kManifestFormat = "velmora-backup";
constexpr int64_t kManifestVersion = 1;
constexpr std::string_view kManifestFields[] = {"format", "version", "created_at", "images", "absent"};
// Far above the manifest of any library (the list of absent images is the
// only part that grows), and a bound on what a foreign folder makes us read.
constexpr uint64_t kMaxManifestBytes = 64u << 20;

struct Manifest {
  int64_t images = 0;            // captures in the backup's database
  std::set<std::string> absent;  // images the library itself lacked
};

Result<Manifest> read_manifest(const std::string& folder) {
  const std::string path = join(folder, kBackupManifestFile);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return fail(kBackupNotCompleteMessage);
  auto text = read_regular_file(path, kMaxManifestBytes);
  if (!text) return fail(std::string(kBackupManifestInvalidMessage) + ": " + text.error().message);
  auto parsed = parse_json_record(*text, kManifestFields);
  if (!parsed) return fail(std::string(kBackupManifestInvalidMessage) + ": " + parsed.error().message);
  const Json& m = *parsed;
  auto invalid = [] { return fail(kBackupManifestInvalidMessage); };
  if (!m.is_object()) return invalid();
  auto format = m.find("format");
  auto version = m.find("version");
  auto images = m.find("images");
  auto absent = m.find("absent");
  if (format == m.end() || *format != kManifestFormat) return invalid();
  if (version == m.end() || !version->is_number_integer() || *version != kManifestVersion) return invalid();
  if (images == m.end() || !images->is_number_unsigned()) return invalid();
  if (absent == m.end() || !absent->is_array()) return invalid();
  Manifest manifest;
  manifest.images = images->get<int64_t>();
  for (const auto& rel : *absent) {
    if (!rel.is_string()) return invalid();
    manifest.absent.insert(rel.get<std::string>());
  }
  return manifest;
}

// The images a database names, in id order. A database without a capture
// table (an empty file is a valid empty database) names none.
Result<std::vector<std::string>> named_images(Database& db) {
  VELMORA_ASSIGN(Statement table,
                 db.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'captures'"));
  VELMORA_ASSIGN(bool row, table.step());
  if (!row || table.column_int(0) == 0) return std::vector<std::string>{};
  VELMORA_ASSIGN(Statement stmt, db.prepare("SELECT rel_path FROM captures ORDER BY id"));
  return stmt.collect_texts();
}

// The image is a regular file in the folder (a link would not be copied).
bool holds_image(const std::string& folder, const std::string& rel_path) {
  if (!is_safe_rel_path(rel_path)) return false;
  struct stat st;
  return ::lstat(join(folder, rel_path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Everything verify_backup checks once the database is open and checked.
Status check_backup_contents(const std::string& folder, Database& db, const Manifest& manifest) {
  auto audit = audit_schema(db);
  if (!audit) return fail(kBackupDbInvalidMessage);
  if (!audit->mismatched_table.empty()) return fail(desktop::text::backup_table_differs(audit->mismatched_table));
  auto mistyped = find_mistyped_row(db);
  if (!mistyped) return fail(desktop::text::backup_db_foreign_because(mistyped.error().message));
  if (*mistyped) return fail(desktop::text::backup_db_foreign_because(**mistyped));
  auto images = named_images(db);
  if (!images) return fail(desktop::text::backup_db_foreign_because(images.error().message));
  if (static_cast<int64_t>(images->size()) != manifest.images) return fail(desktop::text::backup_image_count_differs());
  size_t missing = 0;
  std::string first;
  for (const auto& rel : *images) {
    if (holds_image(folder, rel) || manifest.absent.count(rel)) continue;
    if (missing++ == 0) first = rel;
  }
  if (missing > 0) return fail(desktop::text::backup_images_missing(missing, first));
  return ok();
}

Result<std::unique_ptr<Database>> open_verified_backup(const std::string& folder) {
  VELMORA_ASSIGN(const Manifest manifest, read_manifest(folder));
  VELMORA_ASSIGN(auto db, open_checked_backup_db(join(folder, "db.sqlite")));
  VELMORA_TRY(check_backup_contents(folder, *db, manifest));
  return db;
}

bool lock_held(const std::string& path, off_t start, off_t length) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = start;
  probe.l_len = length;
  // An open-file-description probe also conflicts with this process's own
  // POSIX locks, so a connection left open here is seen as well.
  if (::fcntl(fd.get(), F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

bool descriptor_open_anywhere(const std::set<std::pair<dev_t, ino_t>>& files) {
  if (files.empty()) return false;
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(proc);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const std::string fd_dir = "/proc/" + std::string(name) + "/fd";
    DIR* fds = ::opendir(fd_dir.c_str());
    if (!fds) continue;  // another user's process, or gone meanwhile
    while (const dirent* fd_entry = ::readdir(fds)) {
      if (fd_entry->d_name[0] == '.') continue;
      struct stat st;
      if (::fstatat(::dirfd(fds), fd_entry->d_name, &st, 0) != 0) continue;
      if (files.count({st.st_dev, st.st_ino})) {
        found = true;
        break;
      }
    }
    ::closedir(fds);
  }
  ::closedir(proc);
  return found;
}

// Where SQLite's unix VFS takes its locks: the pending, reserved and shared
// bytes of the database file, and the eight WAL locks plus the dead-man
// switch of the shared-memory file.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kDbLockBytes = 2 + 510;
constexpr off_t kShmLockOffset = 120;
constexpr off_t kShmLockBytes = 9;

bool library_db_in_use_after_wait(const std::string& db_path, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (database_in_use(db_path)) {
    if (std::chrono::steady_clock::now() >= deadline) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Copies the backup's database beside the library and drops from the copy
// everything the schema script does not create, so that no trigger, view or
// index of the backup's making runs in the library. Returns the objects
// dropped; an error whose first member is true when the copy cannot be made
// clean (the backup is then not to be tried again).
struct StagingFailure {
  bool backup_unusable;
  Error error;
};

std::expected<std::vector<std::string>, StagingFailure> stage_database(Database& backup_db,
                                                                       const std::string& incoming_db) {
  // A journal left by an interrupted earlier attempt would be rolled into
  // the new file at its first open.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    if (auto removed = remove_file_if_present(incoming_db + suffix); !removed)
      return std::unexpected(StagingFailure{false, removed.error()});
  }
  if (auto copied = vacuum_into(backup_db, incoming_db); !copied)
    return std::unexpected(StagingFailure{false, copied.error()});
  auto staged = Database::open(incoming_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
  if (!staged) return std::unexpected(StagingFailure{false, staged.error()});
  harden_connection(**staged);
  auto dropped = drop_foreign_schema(**staged);
  // The ends of the captures' texts beside the full-text index, and the
  // state that vouches for them, are made again from the restored rows
  // after the next open: a backup's own copy
  // could name fewer captures than its texts hold, and the search would
  // then miss them.
  if (dropped) {
    if (auto ends = (*staged)->exec("DROP TABLE IF EXISTS capture_text_ends; "
                                    "DROP TABLE IF EXISTS capture_text_ends_state");
        !ends)
      dropped = std::unexpected(ends.error());
  }
  // The index passes its own check, or the library could store and find
  // nothing after the swap. It is checked, not rebuilt: a backup the
  // program made holds an index that passes, and rebuilding the index of
  // a large library would hold the start for minutes.
  Status indexed = ok();
  if (dropped) indexed = check_full_text_index(**staged);
  staged->reset();
  if (!dropped || !indexed) {
    (void)remove_file_if_present(incoming_db);
    return std::unexpected(StagingFailure{true, dropped ? indexed.error() : dropped.error()});
  }
  return std::move(*dropped);
}

// Moves the library's database and its log files to `to` (keeping their
// suffixes), or back; what does not exist is passed over.
Status move_database(const std::string& from, const std::string& to) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    if (!exists_no_follow(from + suffix)) continue;
    VELMORA_TRY(rename_path(from + suffix, to + suffix));
  }
  return ok();
}

Status remove_database_files(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) VELMORA_TRY(remove_file_if_present(path + suffix));
  return ok();
}

// Swaps the staged database and a copy of the backup's data folder in. The
// first failure is returned; what the library had is put back where a step
// of the swap fails, so it never lacks its files.
Status swap_in_backup(const std::string& data_dir, const std::string& backup, const RestoreOptions& options) {
  const std::string incoming_data = join(data_dir, kRestoreIncomingData);
  const std::string incoming_db = join(data_dir, kRestoreIncomingDb);
  const std::string old_data = join(data_dir, kRestoreOldData);
  const std::string old_db = join(data_dir, kRestoreOldDb);
  const std::string live_data = join(data_dir, "data");
  const std::string live_db = join(data_dir, "db.sqlite");

  VELMORA_TRY(remove_tree(incoming_data));
  const std::string backup_data = join(backup, "data");
  std::function<void(uint64_t)> copied;
  if (options.progress) {
    const uint64_t total = count_files_below(backup_data);
    copied = [&options, total](uint64_t done) { options.progress(std::min(done, total), total); };
  }
  VELMORA_TRY(copy_dir_recursive(backup_data, incoming_data, copied));
  sync_path(data_dir, /*whole_file_system=*/true);

  // Renaming the database away under another program's open connection
  // would leave that program writing into the replaced file.
  if (library_db_in_use_after_wait(live_db, options.in_use_wait)) return fail(kDatabaseInUseMessage);

  VELMORA_TRY(remove_tree(old_data));
  VELMORA_TRY(remove_database_files(old_db));
  const bool had_data = exists_no_follow(live_data);
  if (had_data) VELMORA_TRY(rename_path(live_data, old_data));
  auto put_data_back = [&] {
    if (had_data && exists_no_follow(old_data)) {
      if (exists_no_follow(live_data)) (void)rename_path(live_data, incoming_data);
      (void)rename_path(old_data, live_data);
    }
  };
  if (auto moved = rename_path(incoming_data, live_data); !moved) {
    put_data_back();
    return moved;
  }
  // The old database goes aside with its log and journal, which would be
  // replayed into the new file if they stayed under the library's name.
  if (auto moved = move_database(live_db, old_db); !moved) {
    (void)move_database(old_db, live_db);
    put_data_back();
    return moved;
  }
  if (auto moved = rename_path(incoming_db, live_db); !moved) {
    (void)move_database(old_db, live_db);
    put_data_back();
    return moved;
  }
  sync_path(data_dir, /*whole_file_system=*/false);
  return ok();
}

void report_skipped(const std::string& backup, const std::string& reason) {
  std::cerr << desktop::text::restore_skipped(backup) << std::endl;
  std::cerr << desktop::text::restore_skip_reason(reason) << std::endl;
}

}  // namespace

bool is_same_or_inside(const std::string& path, const std::string& root) {
  const fs::path p(path);
  const fs::path r(root);
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // a trailing separator of the root
    if (pi == p.end() || *pi != *ri) return false;
  }
  return true;
}

Result<std::string> canonical_path(const std::string& path) {
  std::error_code ec;
  const fs::path resolved = fs::canonical(path, ec);
  if (ec) return fail(os_error(ec.value()));
  return resolved.string();
}

bool is_valid_backup(const std::string& folder) {
  // A backup the program made holds a file and a folder, never links: a
  // linked data folder would bring whatever it points at into the library.
  struct stat st;
  if (::lstat(join(folder, "db.sqlite").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::lstat(join(folder, "data").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return true;
}

Status write_pending_restore(const std::string& data_dir, const std::string& backup_folder) {
  VELMORA_ASSIGN(const std::string canonical, canonical_path(backup_folder));
  const std::string marker = join(data_dir, kPendingRestoreFile);
  const std::string temp = marker + ".tmp-" + std::to_string(::getpid());
  {
    VELMORA_ASSIGN(const int raw_fd, open_private_file(temp, O_TRUNC | O_NOFOLLOW));
    FileDescriptor fd(raw_fd);
    if (auto written = write_all(fd.get(), canonical); !written) {
      ::unlink(temp.c_str());
      return written;
    }
    if (::fsync(fd.get()) != 0) {
      const int err = errno;
      ::unlink(temp.c_str());
      return fail(os_error(err));
    }
  }
  if (std::rename(temp.c_str(), marker.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail(os_error(err));
  }
  return ok();
}

Status vacuum_into(Database& db, const std::string& target) {
  // SQLite makes the copy readable by everyone; it writes into an empty file
  // that exists instead, keeping its mode. A target that exists already is
  // left alone, and refused by VACUUM INTO when it is not empty.
  const Result<int> made = open_private_file(target, O_EXCL | O_NOFOLLOW);
  if (made) ::close(*made);
  Status copied = [&]() -> Status {
    VELMORA_ASSIGN(auto stmt, db.prepare("VACUUM INTO ?1"));
    VELMORA_TRY(stmt.bind(1, target));
    VELMORA_TRY(stmt.run());
    return ok();
  }();
  if (!copied && made) ::unlink(target.c_str());
  return copied;
}

uint64_t count_files_below(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  uint64_t count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = join(folder, name);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      count += count_files_below(path);
    else if (S_ISREG(st.st_mode))
      ++count;
  }
  return count;
}

namespace {

Result<uint64_t> copy_dir_counted(const std::string& source, const std::string& destination, uint64_t before,
                                  const std::function<void(uint64_t)>& copied);

}  // namespace

Result<uint64_t> copy_dir_recursive(const std::string& source, const std::string& destination,
                                    const std::function<void(uint64_t)>& copied) {
  return copy_dir_counted(source, destination, 0, copied);
}

namespace {

Result<uint64_t> copy_dir_counted(const std::string& source, const std::string& destination, uint64_t before,
                                  const std::function<void(uint64_t)>& copied) {
  // The folder itself is not followed through a link either, as none of
  // its entries are.
  struct stat st;
  if (::lstat(source.c_str(), &st) != 0) return fail(os_error(errno));
  if (!S_ISDIR(st.st_mode)) return fail(os_error(S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR));
  VELMORA_ASSIGN(const std::string src, canonical_path(source));
  std::string dest;
  if (::stat(destination.c_str(), &st) == 0) {
    VELMORA_ASSIGN(dest, canonical_path(destination));
  } else {
    std::string trimmed = destination;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const fs::path target(trimmed);
    if (!target.has_parent_path() || trimmed == "/") return fail("destination has no parent");
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") return fail("destination has no name");
    VELMORA_ASSIGN(const std::string parent, canonical_path(target.parent_path().string()));
    dest = join(parent, name.string());
  }
  if (is_same_or_inside(dest, src)) return fail("copy destination is inside source");
  VELMORA_TRY(create_dir_all(destination));

  DIR* dir = ::opendir(src.c_str());
  if (!dir) return fail(os_error(errno));
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  uint64_t count = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) return fail(os_error(errno));
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string from = join(src, name);
    const std::string to = join(destination, name);
    if (::lstat(from.c_str(), &st) != 0) return fail(os_error(errno));
    if (S_ISDIR(st.st_mode)) {
      VELMORA_ASSIGN(const uint64_t inner, copy_dir_counted(from, to, before + count, copied));
      count += inner;
    } else if (S_ISREG(st.st_mode)) {
      VELMORA_TRY(copy_regular_file(from, to));
      ++count;
      if (copied) copied(before + count);
    }
    // Links, FIFOs, sockets and devices are not copied.
  }
  return count;
}

}  // namespace

bool database_in_use(const std::string& db_path) {
  if (lock_held(db_path, kPendingByte, kDbLockBytes)) return true;
  if (lock_held(db_path + "-shm", kShmLockOffset, kShmLockBytes)) return true;
  std::set<std::pair<dev_t, ino_t>> files;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat st;
    if (::stat((db_path + suffix).c_str(), &st) == 0) files.insert({st.st_dev, st.st_ino});
  }
  return descriptor_open_anywhere(files);
}

Status complete_backup(const std::string& backup_folder, const std::string& data_dir) {
  std::vector<std::string> images;
  {
    auto db = Database::open(join(backup_folder, "db.sqlite"), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!db) return fail(kBackupDbInvalidMessage);
    auto named = named_images(**db);
    if (!named) return fail(kBackupDbInvalidMessage);
    images = std::move(*named);
  }
  Json absent = Json::array();
  size_t missing = 0;
  std::string first;
  for (const auto& rel : images) {
    if (holds_image(backup_folder, rel)) continue;
    // An image the library has lost is no fault of the backup; one it has
    // and the copy lacks is.
    struct stat st;
    if (!is_safe_rel_path(rel) || ::lstat(join(data_dir, rel).c_str(), &st) != 0) {
      absent.push_back(rel);
      continue;
    }
    if (missing++ == 0) first = rel;
  }
  if (missing > 0) return fail(desktop::text::backup_copy_incomplete(missing, first));
  // Everything the manifest vouches for is on the disk before it is.
  sync_path(backup_folder, /*whole_file_system=*/true);
  Json manifest = Json::object();
  manifest["format"] = kManifestFormat;
  manifest["version"] = kManifestVersion;
  manifest["created_at"] = now_secs();
  manifest["images"] = images.size();
  manifest["absent"] = std::move(absent);
  VELMORA_TRY(write_file_if_absent(join(backup_folder, kBackupManifestFile), dump_pretty(manifest)));
  sync_path(backup_folder, /*whole_file_system=*/false);
  return ok();
}

Status verify_backup(const std::string& folder) {
  VELMORA_ASSIGN(auto db, open_verified_backup(folder));
  return ok();
}

Status verify_backup_staged(const std::string& folder, const std::string& scratch) {
  VELMORA_ASSIGN(auto db, open_verified_backup(folder));
  auto staged = stage_database(*db, scratch);
  db.reset();
  (void)remove_database_files(scratch);
  if (!staged) return fail(staged.error().error);
  return ok();
}

void apply_pending_restore(const std::string& data_dir, const RestoreOptions& options) {
  const std::string marker = join(data_dir, kPendingRestoreFile);
  auto text = read_small_text_file(marker);
  if (!text || sanitize_utf8(*text) != *text) return;
  const std::string backup = trim_unicode(*text);
  if (backup.empty()) return;
  // The count is not known until the backup has been checked and staged.
  if (options.progress) options.progress(0, 0);

  // A backup inside the library would be swapped away, and deleted with the
  // old data folder, by its own restore.
  bool inside_library = false;
  if (auto b = canonical_path(backup)) {
    if (auto d = canonical_path(data_dir)) inside_library = is_same_or_inside(*b, *d);
  }
  Result<std::unique_ptr<Database>> backup_db = fail(desktop::text::kRestoreSourceInsideLibrary);
  if (!inside_library) {
    backup_db = is_valid_backup(backup) ? open_verified_backup(backup) : fail(desktop::text::kRestoreSourceNotABackup);
  }
  if (!backup_db) {
    (void)retire_marker(marker);
    report_skipped(backup, backup_db.error().message);
    return;
  }

  auto staged = stage_database(**backup_db, join(data_dir, kRestoreIncomingDb));
  backup_db->reset();
  if (!staged) {
    if (staged.error().backup_unusable) {
      (void)retire_marker(marker);
      report_skipped(backup, staged.error().error.message);
    } else {
      std::cerr << desktop::text::restore_apply_failed(staged.error().error.message) << std::endl;
    }
    return;
  }
  for (const auto& object : *staged) std::cerr << desktop::text::restore_dropped_object(object) << std::endl;

  Status swapped = swap_in_backup(data_dir, backup, options);
  if (!swapped) {
    std::cerr << desktop::text::restore_apply_failed(swapped.error().message) << std::endl;
    return;
  }
  if (auto retired = retire_marker(marker); !retired) {
    // The marker still names the backup, so the previous data folder is kept
    // for the next attempt.
    std::cerr << desktop::text::restore_apply_failed(retired.error().message) << std::endl;
    return;
  }
  (void)remove_tree(join(data_dir, kRestoreOldData));
  (void)remove_database_files(join(data_dir, kRestoreOldDb));
  std::cerr << desktop::text::kRestoredFromBackup << std::endl;
}

}  // namespace velmora

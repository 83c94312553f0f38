// Backups of the whole library and their restore. A backup is a folder
// holding a self-contained copy of the database ("db.sqlite", made by
// VACUUM INTO), a copy of the "data" folder and, written last, the manifest
// "velmora-backup.json" that says the backup is complete: every image its
// database names is in it. A folder without one (a backup that stopped on
// a full disk) is never restored. A restore runs in two phases
// so that no connection is open while the library's files are swapped: the
// command only records the backup in the marker ".pending_restore" and
// restarts; the next start applies the marker before it opens the database.
//
// Thread contract: every function runs on the caller's thread and keeps no
// state. apply_pending_restore REQUIRES that this process has no connection
// on the library database (it runs at start-up, before the open).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "desktop/texts.h"
#include "library/db.h"
#include "library/result.h"

namespace velmora {

inline constexpr const char* kPendingRestoreFile = ".pending_restore";
inline constexpr const char* kRestoreIncomingData = "data.restore-incoming";
inline constexpr const char* kRestoreIncomingDb = "db.restore-incoming.sqlite";
inline constexpr const char* kRestoreOldData = "data.restore-old";
// The library's previous database (with its log) while a restore swaps.
inline constexpr const char* kRestoreOldDb = "db.restore-old.sqlite";
// The completion marker of a backup folder.
inline constexpr const char* kBackupManifestFile = "velmora-backup.json";

// Why a backup folder is not restored (each is followed by nothing, or by
// the detail the function names).
using desktop::text::kBackupDbForeignMessage;
using desktop::text::kBackupDbInvalidMessage;
using desktop::text::kBackupImagesMissingMessage;
using desktop::text::kBackupManifestInvalidMessage;
using desktop::text::kBackupNotCompleteMessage;
// Why a backup is not made complete.
using desktop::text::kBackupCopyIncompleteMessage;

// The error of a swap that found the library database open in another
// process: renaming a file away under an open connection would leave that
// program writing into the replaced database.
using desktop::text::kDatabaseInUseMessage;

// True when `path` is `root` or lies below it, comparing whole components.
// Both are compared as given: pass canonical paths.
bool is_same_or_inside(const std::string& path, const std::string& root);

// The canonical absolute path (links, "." and ".." resolved), or the
// system's error text.
Result<std::string> canonical_path(const std::string& path);

// True when F/db.sqlite is a regular file and F/data a folder (links followed).
bool is_valid_backup(const std::string& folder);

// Writes the canonical path of `backup_folder` as the whole content of the
// marker in `data_dir`, replacing an earlier marker atomically. Returns the
// system's error text when the folder cannot be resolved or the file cannot
// be written.
Status write_pending_restore(const std::string& data_dir, const std::string& backup_folder);

// Runs "VACUUM INTO ?1" with the target bound: a consistent, self-contained
// copy of the connection's database, made 0600. Fails with the database
// error, also when the target exists already (and is not empty). REQUIRES: the caller holds `db`
// exclusively and no transaction is open on it.
Status vacuum_into(Database& db, const std::string& target);

// Copies the folders and regular files below `source` into `destination`
// (created with its parents), replacing files of the same name; every copy
// is private (folders 0700, files 0600) whatever the source's modes. Symbolic
// links are skipped, and so are FIFOs, sockets and devices, whose reading
// could block or never end. Returns the number of files copied, or the
// first failure (what was copied until then stays): the system's error
// text, or "destination has no parent", "destination has no name" or
// "copy destination is inside source".
// `copied`, where given, is told the running count after each file.
Result<uint64_t> copy_dir_recursive(const std::string& source, const std::string& destination,
                                    const std::function<void(uint64_t)>& copied = {});

// The regular files below `folder` that copy_dir_recursive would copy (links
// not followed); 0 for a folder that cannot be read.
uint64_t count_files_below(const std::string& folder);

// Makes a backup folder complete once its database and data folder are
// written: every image the backup's database names must be in its data
// folder, unless the library itself lacks it too (such images are listed in
// the manifest as absent). Then the manifest is written, last and
// atomically. Fails with text::backup_copy_incomplete (the message with the
// count of images not copied and the first of them), kBackupDbInvalidMessage,
// or the system's error text; no manifest then.
Status complete_backup(const std::string& backup_folder, const std::string& data_dir);

// Checks a folder that is_valid_backup accepts before it is restored: the
// manifest is there and well-formed, db.sqlite is a SQLite database that
// passes "PRAGMA quick_check", holds the tables of this program's schema
// with their own definitions (anything else it holds is dropped by the
// restore) and as many captures as the manifest says, and every image it
// names is in the folder or listed as absent. Fails with the message of
// the first thing wrong: kBackupNotCompleteMessage,
// kBackupManifestInvalidMessage, kBackupDbInvalidMessage,
// kBackupDbForeignMessage with the reason after it (text::
// backup_db_foreign_because, text::backup_table_differs), or
// text::backup_images_missing (the count of missing images and the first of
// them). Opens the database
// read-only and changes nothing.
Status verify_backup(const std::string& folder);

// verify_backup, and then the database copied to `scratch` as a restore
// stages it, where the full-text index must pass its own check (which needs
// a copy it may write): what the restore at the next start would refuse is
// refused now. The copy is removed again.
Status verify_backup_staged(const std::string& folder, const std::string& scratch);

// True when some process has the SQLite database at `db_path` open: a lock
// that a SQLite connection holds on the file or on its shared-memory file
// (every connection to a WAL database keeps a shared lock for its whole
// life, also while idle), or an open descriptor of the file, its "-wal" or
// its "-shm" in any process this user may inspect. The probe opens and
// closes descriptors of those files, which would drop this process's own
// SQLite locks on them. REQUIRES: this process has no connection on the file.
bool database_in_use(const std::string& db_path);

struct RestoreOptions {
  // How long a database in use is waited for before the swap is given up:
  // a restart may start the new program while the old one is still ending.
  std::chrono::milliseconds in_use_wait{5000};
  // Told how far the restore has come: (0, 0) once a backup is recorded,
  // then the backup's files copied so far out of their total, on the thread
  // that applies it.
  std::function<void(uint64_t done, uint64_t total)> progress;
};

// Applies the backup that the marker of `data_dir` names, if any, reporting
// only on standard error. A missing, unreadable or blank marker changes
// nothing. A backup that is not valid, fails verify_backup, or lies inside
// the library is skipped and its marker removed (the line of the skip is
// followed by one with the reason). Otherwise the backup's database and
// data folder are staged beside the library, everything the staged database
// holds beyond the schema script is dropped (one line per object), and the
// two are swapped in; the library's previous database and data folder are
// only moved aside until the new ones are in place, and put back when a
// step of the swap fails. Then the marker is removed (emptied when it
// cannot be removed). A failure before the swap is complete, a database in
// use included, keeps the marker for the next start.
// REQUIRES: called before anything opens the library database or reads its
// data folder.
void apply_pending_restore(const std::string& data_dir, const RestoreOptions& options = {});

}  // namespace velmora

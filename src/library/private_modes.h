// Tightening the modes of a library that was written before its files were
// kept private: every folder of the library ends the owner's only and every
// file the owner's only (group and other bits removed; what the owner may do
// is left as it is). New files and folders are made private where they are
// written (file_store.h); these functions bring an existing library, or one
// that another program or an older version wrote into, in line.
//
// Links are never followed and never changed, so a link inside the library
// cannot make the program change a file elsewhere. Entries of other users,
// whose mode cannot be changed, are passed over. Nothing here fails: a
// folder that cannot be read is passed over as well.
//
// Thread contract: touches only the file system; safe for concurrent use
// with every writer of the library (a writer makes private entries, these
// functions only ever take bits away).
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The data directory itself and the program's own entries in it: the
// database with its log, shared-memory and journal files, a database set
// aside as corrupt, the restore marker and staging entries, the sweep stamp,
// and the folders "data" and "exports" themselves (not their content). Other
// entries of the data directory are the user's and stay as they are. One
// listing of the data directory; run before the database is opened, since
// SQLite gives its log files the mode of the database file.
// Returns how many entries were changed.
uint64_t tighten_library_entries(const std::string& data_dir);

// Every folder and file below "data", "exports" and the restore staging
// folders of the data directory, down to the depth the library uses. Reads
// the metadata of every entry of the library, so it runs off the start's
// path. Returns how many entries were changed.
uint64_t tighten_library_tree(const std::string& data_dir);

}  // namespace velmora

// A backup folder's manifest, read as the check before a restore reads it:
// the input is the manifest's text, in a folder that holds an empty library
// and an empty data folder, so the manifest is all that varies.
#include <fcntl.h>
#include <unistd.h>

#include "desktop/backup.h"
#include "fuzz_support.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/schema.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const std::string dir = join_path(fuzzing::private_folder(), "backup");
    (void)create_dir_all(join_path(dir, "data"));
    auto db = open_database(join_path(dir, "db.sqlite"));
    if (!db) fuzzing::finding("the library does not open: " + db.error().message);
    return dir;
  }();
  const std::string manifest = join_path(folder, kBackupManifestFile);
  const int fd = ::open(manifest.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) fuzzing::finding("the manifest cannot be written");
  (void)write_all(fd, std::string(fuzzing::text_of(data, size)));
  ::close(fd);
  (void)is_valid_backup(folder);
  (void)verify_backup(folder);
  return 0;
}

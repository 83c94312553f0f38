// The embedded front-end: every file of the pages' build output, stored as a
// Brotli stream, with the content-security hash sources the pages need. The
// table is generated when the program is built (serving/packer) and is
// constant data of the program.
//
// Thread contract: immutable; read from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// One file: its path ("/" + the path relative to the build output, "/"
// separated) and its bytes as a Brotli stream that decompresses to the file
// as served.
struct AssetFile {
  std::string_view path;
  std::span<const uint8_t> stored;
};

enum class HashKind { kScript, kStyle };

// One content-security source, "'sha256-<base64>'", for a script or a style.
struct HashSource {
  HashKind kind = HashKind::kScript;
  std::string_view source;
};

// The hash sources of one HTML page's inline scripts and styles.
struct PageHashes {
  std::string_view page;
  std::span<const HashSource> sources;
};

struct AssetTable {
  // In byte order of their paths.
  std::span<const AssetFile> files;
  // One per JavaScript file, in byte order of the files' paths.
  std::span<const std::string_view> script_hashes;
  // One per HTML page, in byte order of the pages' paths.
  std::span<const PageHashes> page_hashes;
};

// The pages built into the program (generated/asset_table.cpp).
const AssetTable& embedded_assets();

// The shell page script (web/shell/page-script.js), which the shell runs at
// document start in every view; it is not part of the pages' build output
// (generated/page_script.cpp).
std::string_view shell_page_script();

}  // namespace velmora

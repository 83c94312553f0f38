// The asset provider: how the shell reads the embedded front-end. Lookups are
// exact, case-sensitive matches of the path; every get answers a buffer of
// its own. A file's stream is decompressed the first time it is asked for and
// its bytes kept: the pages ask for the same few files at every load, and the
// shell answers them on the thread that paints.
//
// Thread contract: safe for concurrent use (the kept bytes are guarded).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "serving/asset_table.h"

namespace velmora {

// The hash sources of a page's content security policy.
struct PageCspHashes {
  std::vector<HashSource> page;                 // the page's own inline scripts and styles
  std::vector<std::string_view> script_hashes;  // every JavaScript file of the table
};

class AssetProvider {
 public:
  // REQUIRES: `table` outlives the provider.
  explicit AssetProvider(const AssetTable& table) : table_(table) {}
  AssetProvider(const AssetProvider&) = delete;
  AssetProvider& operator=(const AssetProvider&) = delete;

  // The served bytes of `path`, or nullopt when the table has no such path
  // or its stream does not decompress.
  std::optional<std::vector<uint8_t>> get(std::string_view path) const;

  // Every (path, stored bytes) pair of the table, in byte order of paths.
  // Stays for tests: they check through it that the table keeps every stored stream.
  std::vector<std::pair<std::string_view, std::span<const uint8_t>>> enumerate() const;

  // The page's own hash sources (none when `page_path` is not a page of the
  // table) together with every script hash.
  PageCspHashes hashes(std::string_view page_path) const;

  const AssetTable& table() const { return table_; }

 private:
  const AssetFile* find(std::string_view path) const;

  const AssetTable& table_;
  mutable std::mutex kept_mu_;
  mutable std::map<const AssetFile*, std::shared_ptr<const std::vector<uint8_t>>> kept_;
};

// Decompresses one whole Brotli stream; nullopt when it is not a complete,
// valid stream.
std::optional<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> stream);

}  // namespace velmora

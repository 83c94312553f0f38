/*
 * Serves the embedded front-end files from an AssetTable. find() locates a file by exact path,
 * get() decompresses its Brotli stream once and keeps the bytes per file under kept_mu_, and later
 * calls return copies of the kept bytes. enumerate() and hashes() read the table directly.
 */
#include "serving/asset_provider.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace velmora {

std::optional<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> stream) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  std::vector<uint8_t> out;
  // Page files are a few times their stored size; grow as needed.
  out.resize(std::max<size_t>(4096, stream.size() * 4));
  size_t in_left = stream.size();
  const uint8_t* in = stream.data();
  size_t produced = 0;
  for (;;) {
    size_t out_left = out.size() - produced;
    uint8_t* next_out = out.data() + produced;
    const BrotliDecoderResult r =
        BrotliDecoderDecompressStream(state.get(), &in_left, &in, &out_left, &next_out, nullptr);
    // produced is recomputed from what the decoder left unused, so it stays correct after each
    // resize.
    produced = out.size() - out_left;
    if (r == BROTLI_DECODER_RESULT_SUCCESS) {
      if (in_left != 0) return std::nullopt;  // bytes after the end of the stream
      out.resize(produced);
      return out;
    }
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      // Doubling keeps the number of passes logarithmic in the output size; the bytes decoded so
      // far stay in place.
      out.resize(out.size() * 2);
      continue;
    }
    return std::nullopt;  // an error, or a stream cut short
  }
}

const AssetFile* AssetProvider::find(std::string_view path) const {
  const auto files = table_.files;
  // The generator writes the files in byte order; a table built by hand in
  // another order still answers, by a linear search.
  auto it = std::lower_bound(files.begin(), files.end(), path,
                             [](const AssetFile& f, std::string_view p) { return f.path < p; });
  // lower_bound only answers for a sorted table; on a miss the linear scan checks every entry.
  if (it != files.end() && it->path == path) return &*it;
  for (const AssetFile& f : files)
    if (f.path == path) return &f;
  return nullptr;
}

std::optional<std::vector<uint8_t>> AssetProvider::get(std::string_view path) const {
  const AssetFile* file = find(path);
  if (!file) return std::nullopt;
  {
    std::lock_guard lock(kept_mu_);
    if (auto it = kept_.find(file); it != kept_.end()) return *it->second;
  }
  auto bytes = brotli_decompress(file->stored);
  if (!bytes) return std::nullopt;
  auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  std::lock_guard lock(kept_mu_);
  kept_.emplace(file, kept);
  return *kept;
}

std::vector<std::pair<std::string_view, std::span<const uint8_t>>> AssetProvider::enumerate() const {
  std::vector<std::pair<std::string_view, std::span<const uint8_t>>> all;
  all.reserve(table_.files.size());
  for (const AssetFile& f : table_.files) all.emplace_back(f.path, f.stored);
  return all;
}

PageCspHashes AssetProvider::hashes(std::string_view page_path) const {
  PageCspHashes out;
  for (const PageHashes& page : table_.page_hashes) {
    // Only the first entry with this page path is used.
    if (page.page != page_path) continue;
    out.page.assign(page.sources.begin(), page.sources.end());
    break;
  }
  out.script_hashes.assign(table_.script_hashes.begin(), table_.script_hashes.end());
  return out;
}

}  // namespace velmora

// The asset provider over small tables made here, and over the table built
// into the program from the real pages.
#include "serving/asset_provider.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<uint8_t> compress(const std::string& text) {
  size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

std::string text_of(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string sha256_source(const std::vector<uint8_t>& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(bytes.data(), bytes.size(), digest);
  unsigned char b64[64] = {};
  const int n = EVP_EncodeBlock(b64, digest, sizeof digest);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), n) + "'";
}

// A table of owned streams.
struct OwnedTable {
  std::vector<std::string> paths;
  std::vector<std::vector<uint8_t>> streams;
  std::vector<AssetFile> files;
  std::vector<std::string_view> script_hashes;
  std::vector<HashSource> index_sources;
  std::vector<PageHashes> pages;
  AssetTable table;

  OwnedTable(std::vector<std::pair<std::string, std::vector<uint8_t>>> entries) {
    for (auto& [path, stream] : entries) {
      paths.push_back(path);
      streams.push_back(std::move(stream));
    }
    for (size_t i = 0; i < paths.size(); ++i) files.push_back({paths[i], streams[i]});
    table = AssetTable{files, script_hashes, pages};
  }
};

TEST(AssetProviderTest, GetIsAnExactCaseSensitiveMatchAndMissesGiveNothing) {
  std::vector<uint8_t> truncated = compress(std::string(5000, 'x') + "tail");
  truncated.resize(truncated.size() / 2);
  std::vector<uint8_t> trailing = compress("body");
  trailing.push_back(0x42);
  OwnedTable t({{"/assets/app-abc.js", compress("console.log(1);")},
                {"/broken.bin", {0xff, 0xfe, 0x00, 0x13}},
                {"/index.html", compress("<!doctype html><p>main</p>")},
                {"/trailing.txt", trailing},
                {"/truncated.txt", truncated}});
  AssetProvider provider(t.table);

  ASSERT_TRUE(provider.get("/index.html"));
  EXPECT_EQ(text_of(*provider.get("/index.html")), "<!doctype html><p>main</p>");
  EXPECT_EQ(text_of(*provider.get("/assets/app-abc.js")), "console.log(1);");

  struct Case {
    const char* name;
    const char* path;
  } misses[] = {
      {"other letter case", "/Index.html"},
      {"without the leading slash", "index.html"},
      {"another content hash", "/assets/app-abd.js"},
      {"a prefix of a path", "/index"},
      {"the empty path", ""},
      {"not a Brotli stream", "/broken.bin"},
      {"a stream cut short", "/truncated.txt"},
      {"bytes after the stream's end", "/trailing.txt"},
  };
  for (const Case& c : misses) EXPECT_FALSE(provider.get(c.path)) << c.name;
}

TEST(AssetProviderTest, EveryGetDecompressesAFreshCopy) {
  const std::string big(300000, 'q');
  OwnedTable t({{"/big.txt", compress(big)}});
  AssetProvider provider(t.table);
  auto first = provider.get("/big.txt");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), big.size());
  (*first)[0] = 'Z';
  EXPECT_EQ(text_of(*provider.get("/big.txt")), big);
}

TEST(AssetProviderTest, EnumerateListsEveryStoredStream) {
  OwnedTable t({{"/a.js", compress("a")}, {"/b.css", compress("b")}});
  AssetProvider provider(t.table);
  auto all = provider.enumerate();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].first, "/a.js");
  EXPECT_EQ(all[1].first, "/b.css");
  EXPECT_EQ(all[1].second.size(), t.streams[1].size());
  EXPECT_EQ(all[1].second.data(), t.streams[1].data());
}

TEST(AssetProviderTest, HashesGiveThePagesOwnSourcesAndEveryScriptHash) {
  OwnedTable t({{"/index.html", compress("x")}, {"/other.html", compress("y")}});
  t.script_hashes = {"'sha256-one='", "'sha256-two='"};
  t.index_sources = {{HashKind::kScript, "'sha256-inline='"}, {HashKind::kStyle, "'sha256-style='"}};
  t.pages = {{"/index.html", t.index_sources}, {"/other.html", {}}};
  t.table = AssetTable{t.files, t.script_hashes, t.pages};
  AssetProvider provider(t.table);

  PageCspHashes index = provider.hashes("/index.html");
  ASSERT_EQ(index.page.size(), 2u);
  EXPECT_EQ(index.page[0].source, "'sha256-inline='");
  EXPECT_EQ(index.page[1].kind, HashKind::kStyle);
  EXPECT_EQ(index.script_hashes, (std::vector<std::string_view>{"'sha256-one='", "'sha256-two='"}));

  for (const char* path : {"/other.html", "/assets/a.js", "/missing.html"}) {
    PageCspHashes h = provider.hashes(path);
    EXPECT_TRUE(h.page.empty()) << path;
    EXPECT_EQ(h.script_hashes.size(), 2u) << path;
  }
}

// The table built from the real pages: four pages with their scripts and
// styles under /assets/, every script hashed over its served bytes, no
// inline script or style anywhere.
TEST(EmbeddedAssetsTest, HoldsThePagesTheirHashedFilesAndScriptHashes) {
  const AssetTable& table = embedded_assets();
  AssetProvider provider(table);
  std::set<std::string> pages;
  std::vector<std::string> scripts, expected_hashes;
  std::string previous;
  for (const AssetFile& f : table.files) {
    const std::string path(f.path);
    EXPECT_LT(previous, path) << "paths in byte order";
    previous = path;
    auto bytes = provider.get(path);
    ASSERT_TRUE(bytes) << path;
    if (path.ends_with(".html")) {
      pages.insert(path);
      const std::string html = text_of(*bytes);
      EXPECT_EQ(html.find("<script>"), std::string::npos) << path << " has an inline script";
      EXPECT_EQ(html.find("<style"), std::string::npos) << path << " has an inline style";
    } else {
      EXPECT_TRUE(path.starts_with("/assets/")) << path;
    }
    if (path.ends_with(".js")) expected_hashes.push_back(sha256_source(*bytes));
  }
  EXPECT_EQ(pages, (std::set<std::string>{"/help.html", "/index.html", "/overlay.html", "/settings.html"}));
  ASSERT_EQ(table.script_hashes.size(), expected_hashes.size());
  for (size_t i = 0; i < expected_hashes.size(); ++i) {
    EXPECT_EQ(table.script_hashes[i], expected_hashes[i]);
    EXPECT_EQ(table.script_hashes[i].size(), 8u + 44u + 1u);
  }
  ASSERT_EQ(table.page_hashes.size(), 4u);
  for (const PageHashes& p : table.page_hashes) EXPECT_TRUE(p.sources.empty()) << p.page;
}

TEST(EmbeddedAssetsTest, ShellPageScriptIsEmbeddedWhole) {
  const std::string_view script = shell_page_script();
  EXPECT_NE(script.find("__velmoraShell"), std::string_view::npos);
  EXPECT_NE(script.find("data-velmora-drag-region"), std::string_view::npos);
}

}  // namespace
}  // namespace velmora

// The packer over a small build output: every file stored, JavaScript files
// hashed in path order, inline scripts and styles of pages hashed as their
// kinds, and the generated source compiles to what the provider reads
// (the real table is checked in asset_provider_test.cpp).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::read_text_file;
using testing::TempDir;
using testing::write_text_file;

std::string hash_source(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  unsigned char b64[64] = {};
  const int n = EVP_EncodeBlock(b64, digest, sizeof digest);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), n) + "'";
}

int run_packer(const std::string& args) {
  return std::system((std::string(VELMORA_PACKER) + " " + args + " >/dev/null 2>&1").c_str());
}

TEST(PackerTest, WritesFilesScriptHashesAndInlineSourcesOfPages) {
  TempDir dir;
  const std::string out = dir.path() + "/dist";
  const std::string inline_script = "console.log('inline')";
  const std::string inline_style = "body{color:red}";
  write_text_file(out + "/index.html",
                  "<html><head><script type=\"module\" src=\"/assets/b-1.js\"></script>"
                  "<SCRIPT>" +
                      inline_script + "</SCRIPT><style>" + inline_style +
                      "</style><scripts>no</scripts></head></html>");
  write_text_file(out + "/plain.html", "<p>no scripts</p>");
  write_text_file(out + "/assets/b-1.js", "export const b = 1;");
  write_text_file(out + "/assets/a-2.js", "export const a = 2;");
  write_text_file(out + "/assets/a-2.css", "p{}");
  const std::string generated = dir.path() + "/asset_table.cpp";
  ASSERT_EQ(run_packer("tables " + out + " " + generated), 0);
  const std::string source = read_text_file(generated);

  // Files in byte order of their paths.
  const size_t css = source.find("{\"/assets/a-2.css\""), a = source.find("{\"/assets/a-2.js\""),
               b = source.find("{\"/assets/b-1.js\""), index = source.find("{\"/index.html\", {kFile"),
               plain = source.find("{\"/plain.html\", {kFile");
  ASSERT_NE(css, std::string::npos);
  EXPECT_LT(css, a);
  EXPECT_LT(a, b);
  EXPECT_LT(b, index);
  EXPECT_LT(index, plain);

  // Script hashes of the two JavaScript files, a before b.
  const size_t ha = source.find(hash_source("export const a = 2;")),
               hb = source.find(hash_source("export const b = 1;"));
  ASSERT_NE(ha, std::string::npos);
  ASSERT_NE(hb, std::string::npos);
  EXPECT_LT(ha, hb);
  EXPECT_EQ(source.find(hash_source("p{}")), std::string::npos) << "styles files are not script hashes";

  // The page's inline script and style, by kind; no entry for the external
  // script and the other element; the plain page has an empty list.
  EXPECT_NE(source.find("{HashKind::kScript, \"" + hash_source(inline_script) + "\"}"), std::string::npos);
  EXPECT_NE(source.find("{HashKind::kStyle, \"" + hash_source(inline_style) + "\"}"), std::string::npos);
  EXPECT_EQ(source.find(hash_source("no")), std::string::npos);
  EXPECT_NE(source.find("{\"/plain.html\", {}}"), std::string::npos);

  // Running again on the same output leaves the file as it was.
  const std::string before = read_text_file(generated);
  ASSERT_EQ(run_packer("tables " + out + " " + generated), 0);
  EXPECT_EQ(read_text_file(generated), before);
}

TEST(PackerTest, RefusesAnEmptyOrMissingOutputFolder) {
  TempDir dir;
  EXPECT_NE(run_packer("tables " + dir.path() + "/missing " + dir.path() + "/t.cpp"), 0);
  EXPECT_NE(run_packer("tables " + dir.path() + " " + dir.path() + "/t.cpp"), 0);
  EXPECT_NE(run_packer("nonsense"), 0);
}

}  // namespace
}  // namespace velmora

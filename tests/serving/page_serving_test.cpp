// Page serving: the fallbacks, the content security policy on pages, content
// types, and stored files through the file protocol's scope.
#include "serving/page_serving.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "intake/image_decode.h"
#include "intake/image_encode.h"
#include "support/jpeg_fixture.h"
#include "support/stored_image.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;
using testing::write_text_file;

std::vector<uint8_t> compress(const std::string& text) {
  size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<uint8_t> out(size);
  BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, text.size(), reinterpret_cast<const uint8_t*>(text.data()), &size,
                        out.data());
  out.resize(size);
  return out;
}

std::string body_of(const ServedResponse& r) { return std::string(r.body.begin(), r.body.end()); }

const std::string* header(const ServedResponse& r, std::string_view name) {
  for (const auto& [k, v] : r.headers)
    if (k == name) return &v;
  return nullptr;
}

// encodeURIComponent, as the pages' convertFileSrc writes a path.
std::string encode_component(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A small front-end: two pages, a folder page, a script, a style, a picture.
class PageServingTest : public ::testing::Test {
 protected:
  PageServingTest() {
    add("/assets/main-AbCd1234.js", "export const x = 1;\n");
    add("/assets/main-EfGh5678.css", "body{margin:0}");
    add("/assets/logo.png", "\x89PNG fake");
    add("/docs/index.html", "<!doctype html><title>docs</title>");
    add("/index.html", "<!doctype html><title>main</title>");
    add("/nonce.html", "<script nonce=\"__VELMORA_SCRIPT_NONCE__\">1</script>");
    add("/settings.html", "<!doctype html><title>settings</title>");
    for (size_t i = 0; i < paths_.size(); ++i) files_.push_back({paths_[i], streams_[i]});
    pages_ = {{"/docs/index.html", {}}, {"/index.html", {}}, {"/nonce.html", {}}, {"/settings.html", {}}};
    table_ = AssetTable{files_, hashes_, pages_};
  }

  void add(std::string path, std::string text) {
    paths_.push_back(std::move(path));
    streams_.push_back(compress(text));
  }

  ServedResponse get(std::string_view target) {
    AssetProvider provider(table_);
    return serve_request(provider, scope_, target);
  }

  std::vector<std::string> paths_;
  std::vector<std::vector<uint8_t>> streams_;
  std::vector<AssetFile> files_;
  std::vector<std::string_view> hashes_ = {"'sha256-AAAA='", "'sha256-BBBB='"};
  std::vector<PageHashes> pages_;
  AssetTable table_;
  AssetScope scope_;
};

TEST_F(PageServingTest, PathsFallBackToHtmlThenFolderIndexThenTheMainPage) {
  struct Case {
    const char* target;
    const char* served_title_or_body;
    const char* type;
  } cases[] = {
      {"", "<title>main</title>", "text/html"},
      {"/", "<title>main</title>", "text/html"},
      {"/index.html", "<title>main</title>", "text/html"},
      {"/settings", "<title>settings</title>", "text/html"},
      {"/settings.html", "<title>settings</title>", "text/html"},
      {"/settings.html?x=1#top", "<title>settings</title>", "text/html"},
      {"/docs", "<title>docs</title>", "text/html"},
      {"/docs/", "<title>docs</title>", "text/html"},
      {"/Settings.html", "<title>main</title>", "text/html"},
      {"/assets/main-XXXX9999.js", "<title>main</title>", "text/html"},  // another content hash
      {"/nowhere/at/all", "<title>main</title>", "text/html"},
      {"/assets/main-AbCd1234.js", "export const x = 1;\n", "text/javascript"},
      {"/assets/main-EfGh5678.css", "body{margin:0}", "text/css"},
      {"/assets/logo.png", "\x89PNG fake", "image/png"},
  };
  for (const Case& c : cases) {
    const ServedResponse r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target;
    EXPECT_NE(body_of(r).find(c.served_title_or_body), std::string::npos) << c.target << " got " << body_of(r);
    EXPECT_EQ(r.content_type, c.type) << c.target;
  }
}

TEST_F(PageServingTest, WithoutAMainPageAnUnknownPathIsNotFound) {
  files_.erase(files_.begin() + 4);  // "/index.html"
  table_ = AssetTable{files_, hashes_, pages_};
  EXPECT_EQ(get("/nowhere").status, 404);
  EXPECT_EQ(get("").status, 404);
  EXPECT_EQ(get("/settings").status, 200);
}

TEST_F(PageServingTest, PagesCarryThePolicyWithEveryScriptHashAndOtherFilesNoHeader) {
  const ServedResponse page = get("/index.html");
  ASSERT_NE(header(page, "Content-Security-Policy"), nullptr);
  EXPECT_EQ(page.headers.size(), 1u);
  EXPECT_EQ(*header(page, "Content-Security-Policy"),
            "default-src 'self'; "
            "connect-src 'self'; "
            "img-src 'self' blob: data:; "
            "style-src 'self' 'unsafe-inline'; "
            "script-src 'self' 'sha256-AAAA=' 'sha256-BBBB='");
  // A fallback page gets the policy too.
  EXPECT_NE(header(get("/assets/main-XXXX9999.js"), "Content-Security-Policy"), nullptr);
  for (const char* other : {"/assets/main-AbCd1234.js", "/assets/main-EfGh5678.css", "/assets/logo.png"})
    EXPECT_TRUE(get(other).headers.empty()) << other;
}

TEST_F(PageServingTest, InlineHashesAndNoncesExtendTheirDirectives) {
  PageCspHashes hashes;
  hashes.page = {{HashKind::kScript, "'sha256-inline='"}, {HashKind::kStyle, "'sha256-style='"}};
  hashes.script_hashes = {"'sha256-file='"};
  const std::vector<std::string> script_nonces = {"42"};
  EXPECT_EQ(content_security_policy(hashes, script_nonces),
            "default-src 'self'; "
            "connect-src 'self'; "
            "img-src 'self' blob: data:; "
            "style-src 'self' 'unsafe-inline' 'sha256-style='; "
            "script-src 'self' 'sha256-inline=' 'sha256-file=' 'nonce-42'");

  // A placeholder in a page becomes a fresh nonce, named in the policy.
  const ServedResponse first = get("/nonce.html");
  const ServedResponse second = get("/nonce.html");
  const std::string body = body_of(first);
  EXPECT_EQ(body.find("__VELMORA_SCRIPT_NONCE__"), std::string::npos);
  const size_t at = body.find("nonce=\"") + 7;
  const std::string nonce = body.substr(at, body.find('"', at) - at);
  EXPECT_FALSE(nonce.empty());
  EXPECT_NE(header(first, "Content-Security-Policy")->find("'nonce-" + nonce + "'"), std::string::npos);
  EXPECT_NE(body_of(first), body_of(second));
}

TEST(ContentTypeTest, StrictTypesByExtension) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html"},           {"/assets/i18n-x.js", "text/javascript"},
      {"/a.mjs", "text/javascript"},          {"/assets/main-x.css", "text/css"},
      {"/data/a.webp", "image/webp"},         {"/x/a.PNG", "image/png"},
      {"/m.json", "application/json"},        {"/a.jpeg", "image/jpeg"},
      {"/icon.svg", "image/svg+xml"},         {"/noextension", "application/octet-stream"},
      {"/a.exe", "application/octet-stream"}, {"/dir.v1/file", "application/octet-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}

// The leading bytes of a WebP file followed by `tag`, enough for a stored
// file to count as a picture by its content.
std::string webp_head(std::string_view tag) { return std::string("RIFF\x20\0\0\0WEBPVP8L", 16) + std::string(tag); }

// Stored files: a library folder with images, its database beside the data
// folder, a sibling folder whose name begins like it, and links.
class StoredFileTest : public PageServingTest {
 protected:
  StoredFileTest() {
    root_ = dir_.path();
    write_text_file(root_ + "/data/2026/01/a.webp", webp_head("webp-a"));
    write_text_file(root_ + "/data/thumbs/a.webp", webp_head("thumb"));
    write_text_file(root_ + "/data/name with space & ü.webp", webp_head("space"));
    write_text_file(root_ + "/db.sqlite", "SQLite format 3");
    write_text_file(root_ + "/data-x/secret.webp", webp_head("secret"));
    std::filesystem::create_symlink(root_ + "/db.sqlite", root_ + "/data/out-link.webp");
    std::filesystem::create_directory_symlink(root_, root_ + "/data/up");
    std::filesystem::create_symlink(root_ + "/data/2026/01/a.webp", root_ + "/data/in-link.webp");
    std::filesystem::create_directory_symlink(root_ + "/data", root_ + "/data-alias");
    EXPECT_TRUE(scope_.allow_folder(root_ + "/data"));
  }

  ServedResponse asset(const std::string& absolute) { return get("/asset/" + encode_component(absolute)); }

  TempDir dir_;
  std::string root_;
};

TEST_F(StoredFileTest, OnlyRegularFilesResolvedInsideTheDataFolderAreServed) {
  struct Case {
    const char* name;
    std::string target;  // request path
    int status;
    std::string body;
  };
  const std::string d = root_;
  const Case cases[] = {
      {"a stored image", "/asset/" + encode_component(d + "/data/2026/01/a.webp"), 200, webp_head("webp-a")},
      {"a thumbnail", "/asset/" + encode_component(d + "/data/thumbs/a.webp"), 200, webp_head("thumb")},
      {"blanks and non-ASCII letters", "/asset/" + encode_component(d + "/data/name with space & ü.webp"), 200,
       webp_head("space")},
      {"a link inside to a file inside", "/asset/" + encode_component(d + "/data/in-link.webp"), 200,
       webp_head("webp-a")},
      {"a link outside leading into the folder", "/asset/" + encode_component(d + "/data-alias/thumbs/a.webp"), 403,
       ""},
      {"unencoded slashes", "/asset/" + d + "/data/thumbs/a.webp", 200, webp_head("thumb")},
      {"dot-dot out to the database", "/asset/" + encode_component(d + "/data/../db.sqlite"), 403, ""},
      {"encoded dot-dot", "/asset/" + encode_component(d + "/data/") + "%2e%2e%2fdb.sqlite", 403, ""},
      {"raw dot-dot", "/asset/" + d + "/data/2026/../../db.sqlite", 403, ""},
      {"a link inside pointing out", "/asset/" + encode_component(d + "/data/out-link.webp"), 403, ""},
      {"a folder link inside pointing up", "/asset/" + encode_component(d + "/data/up/db.sqlite"), 403, ""},
      {"a sibling whose name starts alike", "/asset/" + encode_component(d + "/data-x/secret.webp"), 403, ""},
      {"the database", "/asset/" + encode_component(d + "/db.sqlite"), 403, ""},
      {"a NUL byte", "/asset/" + encode_component(d + "/data/thumbs/a.webp") + "%00.png", 403, ""},
      {"a malformed escape", "/asset/" + encode_component(d + "/data/") + "%zz", 403, ""},
      {"a relative path", "/asset/" + encode_component("data/thumbs/a.webp"), 403, ""},
      {"outside everything", "/asset/" + encode_component("/etc/passwd"), 403, ""},
      {"a missing file", "/asset/" + encode_component(d + "/data/2026/01/none.webp"), 404, ""},
      {"a folder", "/asset/" + encode_component(d + "/data/2026"), 404, ""},
      {"nothing after the prefix", "/asset/", 403, ""},
  };
  for (const Case& c : cases) {
    const ServedResponse r = get(c.target);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(body_of(r), c.body) << c.name;
    ASSERT_NE(header(r, "Content-Security-Policy"), nullptr) << c.name;
    EXPECT_EQ(*header(r, "Content-Security-Policy"), "default-src 'none'; sandbox") << c.name;
    if (c.status == 200) {
      EXPECT_EQ(r.content_type, "image/webp") << c.name;
    }
    // Never the page fallback.
    EXPECT_EQ(body_of(r).find("<title>"), std::string::npos) << c.name;
  }
}

// A picture named by its content's hash is the same bytes for good, and may be kept by
// the web view; any other name, or a link whose name differs from its target's, may
// change under the same address and is asked for again.
TEST_F(StoredFileTest, OnlyPicturesNamedByTheirHashAreKeptForGood) {
  const std::string hash(64, 'a');
  const std::string other(63, 'b');
  write_text_file(root_ + "/data/thumbs/aa/" + hash + ".webp", webp_head("thumb"));
  write_text_file(root_ + "/data/2026/01/aa/" + hash + ".webp", webp_head("image"));
  write_text_file(root_ + "/data/thumbs/" + std::string(64, 'A') + ".webp", webp_head("upper"));
  write_text_file(root_ + "/data/thumbs/" + other + "c.png", webp_head("png-name"));
  write_text_file(root_ + "/data/thumbs/" + other + "g.webp", webp_head("not-hex"));
  write_text_file(root_ + "/data/thumbs/" + other + ".webp", webp_head("short"));
  write_text_file(root_ + "/data/thumbs/changing.webp", webp_head("changing"));
  std::filesystem::create_symlink(root_ + "/data/thumbs/changing.webp",
                                  root_ + "/data/" + std::string(64, 'c') + ".webp");
  write_text_file(root_ + "/data/thumbs/aa/" + std::string(64, 'd') + ".webp", "not a picture");
  struct Case {
    const char* name;
    std::string path;
    int status;
    bool kept;
  };
  const Case cases[] = {
      {"a thumbnail", "/data/thumbs/aa/" + hash + ".webp", 200, true},
      {"a stored image", "/data/2026/01/aa/" + hash + ".webp", 200, true},
      {"upper-case digits", "/data/thumbs/" + std::string(64, 'A') + ".webp", 200, false},
      {"another extension", "/data/thumbs/" + other + "c.png", 200, false},
      {"a letter past f", "/data/thumbs/" + other + "g.webp", 200, false},
      {"63 digits", "/data/thumbs/" + other + ".webp", 200, false},
      {"a plain name", "/data/thumbs/changing.webp", 200, false},
      {"a hash-named link to a plain name", "/data/" + std::string(64, 'c') + ".webp", 200, false},
      {"a hash name that is no picture", "/data/thumbs/aa/" + std::string(64, 'd') + ".webp", 403, false},
      {"a missing hash name", "/data/thumbs/aa/" + std::string(64, 'e') + ".webp", 404, false},
  };
  for (const Case& c : cases) {
    const ServedResponse r = asset(root_ + c.path);
    EXPECT_EQ(r.status, c.status) << c.name;
    const std::string* caching = header(r, "Cache-Control");
    if (c.kept) {
      ASSERT_NE(caching, nullptr) << c.name;
      EXPECT_EQ(*caching, "max-age=31536000, immutable") << c.name;
    } else {
      EXPECT_EQ(caching, nullptr) << c.name;
    }
  }
}

// Tiny real files of every format the library stores and imports, each one
// the importer decodes.
std::string tiny_png() { return encode_png(testing::pattern_image(2, 2, 1)).value(); }
std::string tiny_webp() { return encode_webp(testing::pattern_image(2, 2, 2)).value().bytes; }
std::string tiny_jpeg() { return testing::jpeg_of(1, 1, 3, JCS_RGB, {200, 30, 40}); }

std::string tiny_gif() {
  static const unsigned char bytes[] = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,   0,
                                        0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,    0x3B};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void put_le(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One pixel, 24 bits, bottom-up rows padded to four bytes.
std::string tiny_bmp() {
  std::string b = "BM";
  put_le(b, 58, 4);
  put_le(b, 0, 4);
  put_le(b, 54, 4);
  for (uint32_t v : {40u, 1u, 1u}) put_le(b, v, 4);
  put_le(b, 1, 2);   // planes
  put_le(b, 24, 2);  // bits per pixel
  for (uint32_t v : {0u, 4u, 2835u, 2835u, 0u, 0u}) put_le(b, v, 4);
  b += std::string("\x10\x20\x30\0", 4);
  return b;
}

// One grey pixel, little-endian, one uncompressed strip.
std::string tiny_tiff() {
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  const Entry entries[] = {{256, 3, 1}, {257, 3, 1}, {258, 3, 8},
                           {259, 3, 1}, {262, 3, 1}, {273, 4, 8 + 2 + 9 * 12 + 4},
                           {277, 3, 1}, {278, 3, 1}, {279, 4, 1}};
  std::string t = std::string("II*\0", 4);
  put_le(t, 8, 4);
  put_le(t, std::size(entries), 2);
  for (const Entry& e : entries) {
    put_le(t, e.tag, 2);
    put_le(t, e.type, 2);
    put_le(t, 1, 4);
    put_le(t, e.value, 4);
  }
  put_le(t, 0, 4);
  t += '\x80';
  return t;
}

std::span<const uint8_t> bytes_of(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(PictureTypeTest, OnlyTheLeadingBytesOfStoredFormatsMakeAPicture) {
  using std::string_literals::operator""s;
  struct Case {
    const char* name;
    std::string head;
    std::optional<std::string_view> type;
  };
  const Case cases[] = {
      {"webp", tiny_webp(), "image/webp"},
      {"png", tiny_png(), "image/png"},
      {"jpeg", tiny_jpeg(), "image/jpeg"},
      {"gif89a", tiny_gif(), "image/gif"},
      {"gif87a", "GIF87a\x01\0\x01\0"s, "image/gif"},
      {"bmp", tiny_bmp(), "image/bmp"},
      {"little-endian tiff", tiny_tiff(), "image/tiff"},
      {"big-endian tiff", "MM\0*\0\0\0\x08"s, "image/tiff"},
      {"big tiff", "II+\0\x08\0\0\0"s, "image/tiff"},
      {"webp head alone", "RIFF\0\0\0\0WEBP"s, "image/webp"},
      {"another RIFF format", "RIFF\x24\0\0\0WAVEfmt "s, std::nullopt},
      {"RIFF cut before its form", "RIFF\0\0\0\0WEB"s, std::nullopt},
      {"png signature cut short", "\x89PNG\r\n\x1a"s, std::nullopt},
      {"jpeg marker cut short", "\xFF\xD8"s, std::nullopt},
      {"gif of no known version", "GIF88a\x01\0\x01\0"s, std::nullopt},
      {"BM and too little behind it", "BM" + std::string(15, '\0'), std::nullopt},
      {"tiff mark of mixed byte order", "II\0*\x08\0\0\0"s, std::nullopt},
      {"svg with a script", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>", std::nullopt},
      {"svg after an xml declaration", "<?xml version=\"1.0\"?><svg/>", std::nullopt},
      {"html", "<!doctype html><script>alert(1)</script>", std::nullopt},
      {"text", "just some words", std::nullopt},
      {"empty", "", std::nullopt},
      {"a blank before a png signature", " \x89PNG\r\n\x1a\n"s, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picture_type(bytes_of(c.head)), c.type);
  }
}

// The data folder as a restored backup may leave it: real pictures, and
// files that hold pages or nothing, under any name.
TEST_F(StoredFileTest, StoredFilesAreServedAsPicturesByContentOrRefusedAndAlwaysCarryThePolicy) {
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>parent.postMessage(1,'*')</script></svg>";
  const std::string html = "<!doctype html><script>fetch('/ipc',{method:'POST'})</script>";
  struct Case {
    const char* name;
    const char* file;  // below the data folder; nullptr: not written
    std::string bytes;
    int status;
    const char* type;
  };
  const Case cases[] = {
      {"png", "p/a.png", tiny_png(), 200, "image/png"},
      {"webp", "p/a.webp", tiny_webp(), 200, "image/webp"},
      {"jpeg", "p/a.jpg", tiny_jpeg(), 200, "image/jpeg"},
      {"gif", "p/a.gif", tiny_gif(), 200, "image/gif"},
      {"bmp", "p/a.bmp", tiny_bmp(), 200, "image/bmp"},
      {"tiff", "p/a.tif", tiny_tiff(), 200, "image/tiff"},
      {"a png named webp goes by its content", "p/really-png.webp", tiny_png(), 200, "image/png"},
      {"a picture without an extension", "p/noname", tiny_gif(), 200, "image/gif"},
      {"svg with a script", "p/x.svg", svg, 403, "text/plain"},
      {"html", "p/x.html", html, 403, "text/plain"},
      {"html named png", "p/html.png", html, 403, "text/plain"},
      {"svg named webp", "p/svg.webp", svg, 403, "text/plain"},
      {"empty file named png", "p/empty.png", "", 403, "text/plain"},
      {"text", "p/notes.txt", "remember the milk", 403, "text/plain"},
      {"missing", nullptr, "", 404, "text/plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = root_ + "/data/" + (c.file ? c.file : "p/none.png");
    if (c.file) {
      write_text_file(path, c.bytes);
      if (c.status == 200) ASSERT_TRUE(decode_image(c.bytes).has_value()) << "the fixture is no real picture";
    }
    const ServedResponse r = asset(path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.content_type, c.type);
    EXPECT_EQ(body_of(r), c.status == 200 ? c.bytes : "");
    ASSERT_EQ(r.headers.size(), 2u);
    EXPECT_EQ(*header(r, "Content-Security-Policy"), "default-src 'none'; sandbox");
    EXPECT_EQ(*header(r, "X-Content-Type-Options"), "nosniff");
  }
  // A refused path carries both headers too.
  const ServedResponse refused = asset(root_ + "/db.sqlite");
  EXPECT_EQ(refused.status, 403);
  ASSERT_NE(header(refused, "X-Content-Type-Options"), nullptr);
  EXPECT_EQ(*header(refused, "Content-Security-Policy"), "default-src 'none'; sandbox");
}

TEST(AssetScopeTest, NothingIsServedBeforeAFolderIsAllowedAndBadFoldersAreRefused) {
  TempDir dir;
  write_text_file(dir.path() + "/data/a.webp", "x");
  AssetScope scope;
  EXPECT_EQ(scope.check(dir.path() + "/data/a.webp").verdict, ScopeVerdict::kRefused);
  EXPECT_FALSE(scope.allow_folder(dir.path() + "/missing"));
  EXPECT_FALSE(scope.allow_folder(dir.path() + "/data/a.webp"));
  EXPECT_TRUE(scope.folders().empty());
  ASSERT_TRUE(scope.allow_folder(dir.path() + "/data/"));
  ASSERT_TRUE(scope.allow_folder(dir.path() + "/data"));
  EXPECT_EQ(scope.folders().size(), 1u);
  EXPECT_EQ(scope.check(dir.path() + "/data/a.webp").verdict, ScopeVerdict::kAllowed);
}

// A data directory reached through a link (a linked Pictures folder, say):
// its files are served under the path as allowed and as resolved.
TEST(AssetScopeTest, AFolderAllowedThroughALinkServesBothForms) {
  TempDir dir;
  write_text_file(dir.path() + "/real/data/a.webp", "x");
  std::filesystem::create_directory_symlink(dir.path() + "/real", dir.path() + "/linked");
  AssetScope scope;
  ASSERT_TRUE(scope.allow_folder(dir.path() + "/linked/data"));
  EXPECT_EQ(scope.check(dir.path() + "/linked/data/a.webp").verdict, ScopeVerdict::kAllowed);
  EXPECT_EQ(scope.check(dir.path() + "/real/data/a.webp").verdict, ScopeVerdict::kAllowed);
  EXPECT_EQ(scope.check(dir.path() + "/linked/data/b.webp").verdict, ScopeVerdict::kMissing);
  EXPECT_EQ(scope.check(dir.path() + "/linked/other.webp").verdict, ScopeVerdict::kRefused);
}

TEST(AssetScopeTest, PathWithinComparesWholeComponents) {
  struct Case {
    const char* folder;
    const char* path;
    bool within;
  } cases[] = {
      {"/d/data", "/d/data", true},         {"/d/data", "/d/data/a.webp", true},
      {"/d/data/", "/d/data/x/y", true},    {"/d/data", "/d/data-x/a.webp", false},
      {"/d/data", "/d/datab", false},       {"/d/data", "/d", false},
      {"/d/data", "/e/data/a.webp", false}, {"/", "/anything", true},
  };
  for (const Case& c : cases) EXPECT_EQ(path_within(c.folder, c.path), c.within) << c.folder << " " << c.path;
}

TEST(PercentDecodeTest, DecodesEscapesAndRefusesBadOnes) {
  std::string out;
  EXPECT_TRUE(percent_decode("%2Fhome%2Fa%20b%E3%81%82", out));
  EXPECT_EQ(out, "/home/a b\xE3\x81\x82");
  for (const char* bad : {"%", "%2", "%zz", "a%00b", "%0g"}) EXPECT_FALSE(percent_decode(bad, out)) << bad;
}

}  // namespace
}  // namespace velmora

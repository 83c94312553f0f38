// velmora-packer: turns the pages' build output into the C++ source of the
// embedded asset table, when the program is built.
//
//   velmora-packer tables OUTPUT_DIR GENERATED.cpp
//       every file below OUTPUT_DIR under "/" + its relative path, as a
//       Brotli stream (quality 11, window 22); one 'sha256-...' source per
//       .js file in byte order of paths; per .html page the hash sources of
//       its inline scripts and styles.
//   velmora-packer text SYMBOL INPUT GENERATED.cpp
//       one file as the body of `std::string_view SYMBOL()` (the shell page
//       script).
//
// The generated file is rewritten only when its content changes, so an
// unchanged front-end does not rebuild what links it.
#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kQuality = 11;
constexpr int kWindowBits = 22;

bool read_file(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool write_if_changed(const fs::path& path, const std::string& content) {
  std::string old;
  if (read_file(path, old) && old == content) return true;
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    if (!out.flush()) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

bool brotli(const std::string& in, std::string& out) {
  size_t size = BrotliEncoderMaxCompressedSize(in.size());
  if (size == 0) size = in.size() + 1024;
  out.resize(size);
  if (!BrotliEncoderCompress(kQuality, kWindowBits, BROTLI_MODE_GENERIC, in.size(),
                             reinterpret_cast<const uint8_t*>(in.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data())))
    return false;
  out.resize(size);
  return true;
}

// "'sha256-" + base64(SHA-256(bytes)) + "'".
std::string hash_source(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  unsigned char b64[64] = {};
  const int n = EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), static_cast<size_t>(n)) + "'";
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

struct InlineSource {
  bool script = true;
  std::string source;
};

// Whether the attributes of a start tag name `attr` (as a whole word).
bool has_attribute(const std::string& tag_lower, std::string_view attr) {
  size_t at = 0;
  while ((at = tag_lower.find(attr, at)) != std::string::npos) {
    const char before = at == 0 ? ' ' : tag_lower[at - 1];
    const size_t end = at + attr.size();
    const char after = end < tag_lower.size() ? tag_lower[end] : '>';
    if (std::isspace(static_cast<unsigned char>(before)) &&
        (after == '=' || after == '>' || after == '/' || std::isspace(static_cast<unsigned char>(after))))
      return true;
    at = end;
  }
  return false;
}

// The inline <script> (without src) and <style> elements of a page, each by
// the hash of its content as the browser sees it.
std::vector<InlineSource> inline_sources(const std::string& html) {
  std::vector<InlineSource> out;
  const std::string low = lower(html);
  for (const auto& [name, script] : {std::pair<std::string, bool>{"script", true}, {"style", false}}) {
    size_t at = 0;
    const std::string open = "<" + name, close = "</" + name;
    while ((at = low.find(open, at)) != std::string::npos) {
      const size_t after_name = at + open.size();
      if (after_name < low.size() && !std::isspace(static_cast<unsigned char>(low[after_name])) &&
          low[after_name] != '>') {
        at = after_name;
        continue;  // another element whose name starts so
      }
      const size_t tag_end = low.find('>', after_name);
      if (tag_end == std::string::npos) break;
      const size_t body_end = low.find(close, tag_end + 1);
      if (body_end == std::string::npos) break;
      const std::string tag = low.substr(at, tag_end - at);
      if (!(script && has_attribute(tag, "src"))) {
        const std::string body = html.substr(tag_end + 1, body_end - tag_end - 1);
        out.push_back({script, hash_source(body)});
      }
      at = body_end + close.size();
    }
  }
  return out;
}

std::string cpp_string(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

void byte_array(std::ostringstream& out, const std::string& name, const std::string& bytes) {
  out << "alignas(16) constexpr uint8_t " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  }
  out << "\n};\n";
}

int pack_tables(const fs::path& dir, const fs::path& output) {
  struct Entry {
    std::string path;  // "/" + relative
    fs::path file;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    entries.push_back({"/" + fs::relative(it->path(), dir).generic_string(), it->path()});
  }
  if (ec) {
    std::cerr << "velmora-packer: " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  if (entries.empty()) {
    std::cerr << "velmora-packer: " << dir << " holds no file\n";
    return 1;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });

  std::ostringstream out;
  out << "// Generated by velmora-packer from the pages' build output; do not edit.\n"
      << "#include \"serving/asset_table.h\"\n\nnamespace velmora {\nnamespace {\n\n";
  std::vector<std::string> script_hashes;
  struct Page {
    std::string path;
    std::vector<InlineSource> sources;
  };
  std::vector<Page> pages;
  size_t stored_total = 0, served_total = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string bytes, packed;
    if (!read_file(entries[i].file, bytes)) {
      std::cerr << "velmora-packer: cannot read " << entries[i].file << "\n";
      return 1;
    }
    if (!brotli(bytes, packed)) {
      std::cerr << "velmora-packer: cannot compress " << entries[i].file << "\n";
      return 1;
    }
    stored_total += packed.size();
    served_total += bytes.size();
    const std::string ext = lower(entries[i].file.extension().string());
    if (ext == ".js") script_hashes.push_back(hash_source(bytes));
    if (ext == ".html") pages.push_back({entries[i].path, inline_sources(bytes)});
    out << "// " << entries[i].path << ": " << packed.size() << " bytes stored, " << bytes.size() << " served\n";
    byte_array(out, "kFile" + std::to_string(i), packed);
  }
  out << "\nconstexpr AssetFile kFiles[] = {\n";
  for (size_t i = 0; i < entries.size(); ++i)
    out << "    {" << cpp_string(entries[i].path) << ", {kFile" << i << ", sizeof kFile" << i << "}},\n";
  out << "};\n\n";
  if (script_hashes.empty()) {
    out << "constexpr std::span<const std::string_view> kScriptHashes{};\n\n";
  } else {
    out << "constexpr std::string_view kScriptHashes[] = {\n";
    for (const std::string& h : script_hashes) out << "    " << cpp_string(h) << ",\n";
    out << "};\n\n";
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].sources.empty()) continue;
    out << "constexpr HashSource kPage" << i << "[] = {\n";
    for (const InlineSource& s : pages[i].sources)
      out << "    {" << (s.script ? "HashKind::kScript" : "HashKind::kStyle") << ", " << cpp_string(s.source) << "},\n";
    out << "};\n";
  }
  if (pages.empty()) {
    out << "constexpr std::span<const PageHashes> kPages{};\n";
  } else {
    out << "constexpr PageHashes kPages[] = {\n";
    for (size_t i = 0; i < pages.size(); ++i) {
      out << "    {" << cpp_string(pages[i].path) << ", ";
      if (pages[i].sources.empty())
        out << "{}";
      else
        out << "kPage" << i;
      out << "},\n";
    }
    out << "};\n";
  }
  out << "\nconstexpr AssetTable kTable{kFiles, kScriptHashes, kPages};\n\n}  // namespace\n\n"
      << "// " << entries.size() << " files, " << stored_total << " bytes stored for " << served_total
      << " served.\nconst AssetTable& embedded_assets() { return kTable; }\n\n}  // namespace velmora\n";
  if (!write_if_changed(output, out.str())) {
    std::cerr << "velmora-packer: cannot write " << output << "\n";
    return 1;
  }
  std::cout << "velmora-packer: " << entries.size() << " files, " << stored_total << " bytes stored for "
            << served_total << " served\n";
  return 0;
}

int pack_text(const std::string& symbol, const fs::path& input, const fs::path& output) {
  std::string text;
  if (!read_file(input, text)) {
    std::cerr << "velmora-packer: cannot read " << input << "\n";
    return 1;
  }
  std::ostringstream out;
  out << "// Generated by velmora-packer from " << input.filename().string() << "; do not edit.\n"
      << "#include \"serving/asset_table.h\"\n\nnamespace velmora {\n\nnamespace {\n"
      << "constexpr char kText[] =";
  size_t line_start = 0;
  while (line_start < text.size()) {
    size_t end = text.find('\n', line_start);
    end = end == std::string::npos ? text.size() : end + 1;
    out << "\n    " << cpp_string(text.substr(line_start, end - line_start));
    line_start = end;
  }
  if (text.empty()) out << " \"\"";
  out << ";\n}  // namespace\n\nstd::string_view " << symbol << "() { return {kText, sizeof kText - 1}; }\n\n"
      << "}  // namespace velmora\n";
  if (!write_if_changed(output, out.str())) {
    std::cerr << "velmora-packer: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "tables") return pack_tables(args[1], args[2]);
  if (args.size() == 4 && args[0] == "text") return pack_text(args[1], args[2], args[3]);
  std::cerr << "usage: velmora-packer tables OUTPUT_DIR GENERATED.cpp\n"
               "       velmora-packer text SYMBOL INPUT GENERATED.cpp\n";
  return 2;
}

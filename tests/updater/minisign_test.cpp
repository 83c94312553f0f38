/*
 * Checks the Minisign reader and verifier against key pairs and signatures made at test time by
 * the minisign tool. The fixture writes a package file to a fresh folder, and each test signs it
 * with the tool. The signature text is then edited line by line with with_line, line_of and
 * flip_decoded. Each test expects parse_minisign_signature, parse_minisign_public_key and
 * verify_minisign to accept or refuse the result, naming the reason in the error. The last tests
 * pin down decode_base64 and how minisign_key_id_text prints a key id.
 */
#include "platform/minisign.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "support/temp_dir.h"
#include "updater/update_fixture.h"

namespace velmora {
namespace {

using testing::read_text_file;
using testing::TempDir;
using testing::TestKeys;
using testing::write_text_file;

// Views the string's bytes in place, so the span is valid only while `s` lives unchanged.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Replaces line `index` (0-based) of a signature file.
std::string with_line(const std::string& text, std::size_t index, const std::string& line) {
  // A text that ends in a newline yields no empty last line, because `start` then reaches the end
  // and the loop stops. The rebuilt text always ends with a newline, and `at` throws when `index`
  // is past the last line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  lines.at(index) = line;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::string line_of(const std::string& text, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// Flips one bit of the byte at `offset` of a base64 line's decoded bytes.
std::string flip_decoded(const std::string& line, std::size_t offset) {
  // Dereferences without a check, so `line` must be valid base64. XOR with 0x01 changes only the
  // lowest bit, so the length and every other byte stay as they were.
  std::string bytes = *decode_base64(line);
  bytes.at(offset) ^= 0x01;
  return testing::base64(bytes);
}

// Members are built in declaration order, and `file` names a path in `dir`, so `dir` must come
// first. SetUp writes `message` there for the minisign tool to sign.
class MinisignTest : public ::testing::Test {
 protected:
  const TestKeys& pki = TestKeys::get();
  TempDir dir;
  std::string message = std::string("#!/bin/sh\necho new velmora\n") + std::string(70000, 'x');
  std::string file = dir.file("velmora");

  void SetUp() override { write_text_file(file, message); }

  // Reads the update public key file on every call and assumes it parses.
  MinisignPublicKey key() const { return *parse_minisign_public_key_file(read_text_file(pki.minisign_pub)); }
};

TEST_F(MinisignTest, KeyIdReadsAsTheToolPrintsIt) {
  const std::string pub = read_text_file(pki.minisign_pub);
  auto parsed = parse_minisign_public_key_file(pub);
  ASSERT_TRUE(parsed) << parsed.error().message;
  // The tool's first line names the key id, so matching it ties minisign_key_id_text to what the
  // tool prints.
  const std::string first_line = pub.substr(0, pub.find('\n'));
  EXPECT_EQ(first_line, "untrusted comment: minisign public key " + minisign_key_id_text(parsed->key_id));
  // The settings form (base64 of the whole file) reads to the same key.
  auto setting = parse_minisign_public_key(testing::public_key_setting(pki.minisign_pub));
  ASSERT_TRUE(setting) << setting.error().message;
  EXPECT_EQ(setting->key, parsed->key);
  EXPECT_EQ(setting->key_id, parsed->key_id);
}

TEST_F(MinisignTest, VerifiesPrehashedAndLegacySignatures) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy Ed" : "prehashed ED");
    // The tool's default "ED" form must parse as prehashed, and the legacy "Ed" form written with
    // `legacy` must not.
    auto sig = parse_minisign_signature(testing::minisign_sign(pki.minisign_key, file, legacy));
    ASSERT_TRUE(sig) << sig.error().message;
    EXPECT_EQ(sig->prehashed, !legacy);
    EXPECT_TRUE(verify_minisign(key(), *sig, bytes_of(message)));

    std::string changed = message;
    // The message is 27 header bytes plus 70000 'x', so the middle is byte 35013, an 'x'. XOR 0x20
    // turns it into 'X', and that one changed byte must fail in either form.
    changed[changed.size() / 2] ^= 0x20;
    auto bad = verify_minisign(key(), *sig, bytes_of(changed));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "the signature does not match the package");
    // Dropping only the last byte must fail too.
    auto truncated = verify_minisign(key(), *sig, bytes_of(message.substr(0, message.size() - 1)));
    EXPECT_FALSE(truncated);
  }
}

TEST_F(MinisignTest, RefusesSignaturesWhosePartsWereChanged) {
  const std::string good = testing::minisign_sign(pki.minisign_key, file);
  const std::string trusted = line_of(good, 2);
  // Offset 40 of the decoded signature line falls in the signature bytes and offset 3 in the key
  // id, so the two flips fail for different reasons. An edited comment and a flipped global
  // signature fail the same check, since the global signature covers the comment.
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"trusted comment edited", with_line(good, 2, trusted + " version:9.9.9"),
       "the trusted comment of the signature does not verify"},
      {"trusted comment emptied", with_line(good, 2, "trusted comment: "),
       "the trusted comment of the signature does not verify"},
      {"signature bit flipped", with_line(good, 1, flip_decoded(line_of(good, 1), 40)),
       "the signature does not match the package"},
      {"global signature bit flipped", with_line(good, 3, flip_decoded(line_of(good, 3), 5)),
       "the trusted comment of the signature does not verify"},
      {"key id changed", with_line(good, 1, flip_decoded(line_of(good, 1), 3)), "another key"},
      {"made with another key", testing::minisign_sign(pki.other_key, file), "another key"},
  };
  // Every edited text still parses, so each refusal comes from verify_minisign. The error is
  // matched as a substring, so "another key" may sit inside a longer message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sig = parse_minisign_signature(c.text);
    ASSERT_TRUE(sig) << sig.error().message;
    auto verified = verify_minisign(key(), *sig, bytes_of(message));
    ASSERT_FALSE(verified);
    EXPECT_NE(verified.error().message.find(c.error), std::string::npos) << verified.error().message;
  }
}

TEST_F(MinisignTest, ReadsWindowsLineEndsAndRefusesMalformedFiles) {
  const std::string good = testing::minisign_sign(pki.minisign_key, file);
  std::string crlf;
  // Every "\n" becomes "\r\n", and the result must parse and verify just like the original.
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  auto sig = parse_minisign_signature(crlf);
  ASSERT_TRUE(sig) << sig.error().message;
  EXPECT_TRUE(verify_minisign(key(), *sig, bytes_of(message)));

  const std::string sig_line = line_of(good, 1);
  // Changing byte 1 keeps the decoded length right but makes the first two bytes name no known
  // algorithm.
  std::string other_algorithm = *decode_base64(sig_line);
  other_algorithm[1] = 'x';
  const std::pair<const char*, std::string> malformed[] = {
      {"empty", ""},
      {"three lines", good.substr(0, good.rfind('\n', good.size() - 2) + 1)},
      {"extra line", good + "more\n"},
      {"no untrusted comment", with_line(good, 0, "comment: x")},
      {"no trusted comment", with_line(good, 2, "comment: x")},
      {"signature line not base64", with_line(good, 1, "!!!!")},
      {"signature line short", with_line(good, 1, sig_line.substr(0, 96))},
      {"other algorithm", with_line(good, 1, testing::base64(other_algorithm))},
      {"global signature short", with_line(good, 3, testing::base64(std::string(63, 'a')))},
  };
  for (const auto& [name, text] : malformed) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(parse_minisign_signature(text));
  }

  const std::string pub = read_text_file(pki.minisign_pub);
  std::string signature_key = *decode_base64(line_of(pub, 1));
  signature_key[1] = 'D';  // "ED" names a signature form, never a key
  // "no comment" has a first line without the untrusted comment prefix. "short key" keeps 52
  // base64 characters of the key line, which decode to 39 bytes.
  const std::pair<const char*, std::string> bad_keys[] = {
      {"one line", line_of(pub, 1) + "\n"},
      {"no comment", "comment\n" + line_of(pub, 1) + "\n"},
      {"short key", line_of(pub, 0) + "\n" + line_of(pub, 1).substr(0, 52) + "\n"},
      {"other algorithm", line_of(pub, 0) + "\n" + testing::base64(signature_key) + "\n"},
  };
  // Each bad key must fail in both accepted forms: the file text, and its base64 settings form.
  for (const auto& [name, text] : bad_keys) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(parse_minisign_public_key_file(text));
    EXPECT_FALSE(parse_minisign_public_key(testing::base64(text)));
  }
  EXPECT_FALSE(parse_minisign_public_key("not base64"));
}

TEST(Base64, DecodesStandardTextAndRefusesOtherText) {
  // Padding is required, and the newline inside "Zm9v\nYmFy" is skipped. "+/8=" checks the last
  // two letters of the standard alphabet.
  const std::pair<const char*, const char*> good[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYg==", "foob"},
      {"Zm9v\nYmFy", "foobar"},
      {"+/8=", "\xfb\xff"},
  };
  for (const auto& [text, bytes] : good) {
    auto decoded = decode_base64(text);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(*decoded, bytes) << text;
  }
  // These are refused: missing or partial padding, too much padding, padding before the end or at
  // the start, the URL-safe letters "-" and "_", and characters outside the alphabet.
  const char* bad[] = {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v-_", "Zm9v*", "=Zg="};
  for (const char* text : bad) EXPECT_FALSE(decode_base64(text)) << text;
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The eight bytes are read as a little-endian 64-bit number and printed in upper-case hex. {0x01,
// 0x02, 0, ..., 0x0a} is 0x0A00000000000201, printed without its leading zero, and all zeros print
// as "0".
TEST(MinisignKeyId, PrintsTheLittleEndianNumberWithoutLeadingZeros) {
  EXPECT_EQ(minisign_key_id_text({0x7f, 0x37, 0x01, 0xef, 0xfc, 0xdc, 0xac, 0x41}), "41ACDCFCEF01377F");
  EXPECT_EQ(minisign_key_id_text({0x01, 0x02, 0, 0, 0, 0, 0, 0x0a}), "A00000000000201");
  EXPECT_EQ(minisign_key_id_text({0, 0, 0, 0, 0, 0, 0, 0}), "0");
}

}  // namespace
}  // namespace velmora

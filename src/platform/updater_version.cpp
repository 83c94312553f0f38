/*
 * Reads version texts in a strict semantic-version form and ranks versions by precedence.
 * parse_semantic_version first removes build metadata after the first "+", then pre-release
 * identifiers after the first "-" of what remains, and finally requires exactly three numeric core
 * parts. operator<=> compares the core numbers, then the pre-release lists through
 * compare_identifier, and text() rebuilds the canonical form. The helpers keep no state.
 */
#include "platform/updater_version.h"

#include <algorithm>
#include <charconv>

namespace velmora {

namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool identifier_chars(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A numeric part: digits only, no leading zero (except "0" itself), fits 64 bits.
bool read_number(std::string_view s, std::uint64_t& out) {
  // "0" passes but "01" is refused. from_chars reports out of range above 2^64-1, so
  // "18446744073709551616" is refused rather than wrapped.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Empty parts are kept ("1..2" gives "1", "", "2"; "" gives one empty part), so the
// empty-identifier and digit checks downstream refuse doubled, leading or trailing dots.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  const bool an = all_digits(a), bn = all_digits(b);
  if (an && bn) {
    // Leading zeros are refused when reading, so the longer text is the
    // larger number; this also holds past 64 bits.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  // Numeric identifiers rank below alphanumeric ones, so "rc.1" < "rc.alpha".
  if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
  // Alphanumeric identifiers compare by bytes in ASCII order, so "Z" < "a".
  return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
  if (auto c = major <=> other.major; c != 0) return c;
  if (auto c = minor <=> other.minor; c != 0) return c;
  if (auto c = patch <=> other.patch; c != 0) return c;
  // A release outranks its own pre-releases.
  if (pre_release.empty() != other.pre_release.empty())
    return pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  const std::size_t n = std::min(pre_release.size(), other.pre_release.size());
  for (std::size_t i = 0; i < n; ++i)
    if (auto c = compare_identifier(pre_release[i], other.pre_release[i]); c != 0) return c;
  // When all shared identifiers tie, the longer list wins, so 1.0.0-rc < 1.0.0-rc.1.
  return pre_release.size() <=> other.pre_release.size();
}

std::string SemanticVersion::text() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  // The first identifier follows "-" and later ones follow ".", so {"rc","1"} gives "-rc.1".
  for (std::size_t i = 0; i < pre_release.size(); ++i) out += (i == 0 ? "-" : ".") + pre_release[i];
  if (!build.empty()) out += "+" + build;
  return out;
}

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  auto invalid = [&] { return fail("invalid version \"" + std::string(text) + "\": expected MAJOR.MINOR.PATCH"); };
  SemanticVersion v;
  std::string_view rest = text;
  // Build metadata is cut off first, so a hyphen inside it ("1.0.0+build-5") is not read as the
  // start of a pre-release.
  if (const std::size_t plus = rest.find('+'); plus != std::string_view::npos) {
    const std::string_view build = rest.substr(plus + 1);
    for (std::string_view id : split_dots(build))
      if (!identifier_chars(id)) return invalid();
    v.build = std::string(build);
    rest = rest.substr(0, plus);
  }
  if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    for (std::string_view id : split_dots(rest.substr(dash + 1))) {
      if (!identifier_chars(id)) return invalid();
      // Numeric pre-release identifiers such as "01" are refused, while build identifiers may keep
      // leading zeros.
      if (all_digits(id) && id.size() > 1 && id[0] == '0') return invalid();
      v.pre_release.emplace_back(id);
    }
    rest = rest.substr(0, dash);
  }
  const auto core = split_dots(rest);
  if (core.size() != 3 || !read_number(core[0], v.major) || !read_number(core[1], v.minor) ||
      !read_number(core[2], v.patch))
    return invalid();
  return v;
}

}  // namespace velmora

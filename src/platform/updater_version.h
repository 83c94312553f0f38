// Semantic versions (MAJOR.MINOR.PATCH, an optional pre-release after "-" and
// optional build metadata after "+") and their precedence, so that the
// self-update offers "0.10.0" over "0.9.9": version texts are never compared
// as text.
//
// Thread contract: plain values and pure functions, safe from any thread.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"

namespace velmora {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  // Dot-separated identifiers after "-"; empty for a release.
  std::vector<std::string> pre_release;
  // Text after "+"; kept for display, ignored by comparison.
  std::string build;

  // Precedence: numbers first, then a release ranks above any pre-release of
  // the same numbers; pre-release identifiers compare one by one, numeric
  // ones as numbers and below alphanumeric ones, a longer list above its
  // prefix. Build metadata plays no part, so 1.0.0+a == 1.0.0+b.
  std::strong_ordering operator<=>(const SemanticVersion& other) const;
  bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }

  // The canonical text ("1.2.3-rc.1+build.5").
  std::string text() const;
};

// Reads a version text in the strict form: three decimal numbers without
// leading zeros, identifiers of [0-9A-Za-z-] (numeric pre-release identifiers
// without leading zeros), nothing around it. Returns an error naming the
// text otherwise ("0.3", "v1.0.0", "1.0.0 ", "01.0.0" are all refused).
Result<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace velmora

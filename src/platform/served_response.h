// One answer of the pages' scheme: what the page serving makes of a request
// and what the shell hands to the web view, the same value on both sides.
//
// Thread contract: a plain value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

struct ServedResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> body;
};

}  // namespace velmora

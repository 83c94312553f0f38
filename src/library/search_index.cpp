/*
 * Decodes SQLite's big-endian varint of up to nine bytes and advances pos.
 */
#include "library/search_index.h"

namespace velmora::search_detail {

bool read_varint(std::string_view blob, size_t& pos, uint64_t& value) {
  value = 0;
  for (int i = 0; i < 9 && pos < blob.size(); ++i) {
    const auto byte = static_cast<unsigned char>(blob[pos++]);
    // A ninth byte adds all eight bits, giving 64.
    if (i == 8) {
      value = (value << 8) | byte;
      return true;
    }
    value = (value << 7) | (byte & 0x7f);
    if (!(byte & 0x80)) return true;
  }
  return false;
}

}  // namespace velmora::search_detail

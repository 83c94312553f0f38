// The sidecar file beside each stored image: enough of the capture to rebuild
// its database row. Written once, never overwritten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "library/json.h"
#include "library/result.h"

namespace velmora {

struct SidecarData {
  std::string sha256;
  std::string rel_path;
  int64_t width = 0;
  int64_t height = 0;
  int64_t bytes = 0;
  std::string format;
  std::optional<std::string> app_name;
  std::optional<std::string> window_title;
  std::optional<std::string> source_url;
  int64_t created_at = 0;
};

// The file's text: the ten keys in order, two-space indent, no final newline.
std::string serialize_sidecar(const SidecarData& record);

// Reads a sidecar file's text strictly (a field given twice, wrong types,
// missing keys and trailing characters are errors; unknown keys are ignored). An
// array of exactly the ten values in field order is read as well.
Result<SidecarData> parse_sidecar(std::string_view text);

// Creates the parent folders of data_dir joined with the sidecar rel path and
// writes the record there unless a file exists already (success as well).
Status write_sidecar(const std::string& data_dir, const std::string& sidecar_rel, const SidecarData& record);

}  // namespace velmora

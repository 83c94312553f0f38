#include "library/paths.h"

#include <vector>

namespace velmora {

namespace {

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::string two_digits(int value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

std::string_view fan_out(std::string_view sha256) { return sha256.size() < 2 ? sha256 : sha256.substr(0, 2); }

// The proleptic Gregorian date of a day count since 1970-01-01, in constant
// time (whole 400-year cycles first), so any 64-bit time answers at once.
void civil_from_days(int64_t days, int64_t& year, int& month) {
  const int64_t z = days + 719468;  // days since 0000-03-01
  const int64_t era = floor_div(z, 146097);
  const int64_t doe = z - era * 146097;                                       // [0, 146096]
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11], March first
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::string capture_rel_path(std::string_view sha256, int64_t created_at) {
  // The walk counts whole years from 1970, so a time before it (never given
  // by a storing path) falls into January 1970; a year the folder cannot
  // name in four digits is stored under the last month of 9999.
  int64_t year = 1970;
  int month = 1;
  if (created_at > 0) civil_from_days(floor_div(created_at, 86400), year, month);
  if (year > 9999) {
    year = 9999;
    month = 12;
  }
  std::string out = "data/";
  out += std::to_string(year);
  out += "/";
  out += two_digits(month);
  out += "/";
  out += fan_out(sha256);
  out += "/";
  out += sha256;
  out += ".webp";
  return out;
}

std::string thumb_rel_path(std::string_view sha256) {
  std::string out = "data/thumbs/";
  out += fan_out(sha256);
  out += "/";
  out += sha256;
  out += ".webp";
  return out;
}

std::string sidecar_rel_path(std::string_view rel_path) {
  const size_t dot = rel_path.rfind('.');
  std::string out(dot == std::string_view::npos ? rel_path : rel_path.substr(0, dot));
  out += ".json";
  return out;
}

bool is_safe_rel_path(std::string_view rel_path) {
  // Split the way a path parser that knows both separators does: repeated
  // separators and "." after the first component vanish; a root, a drive
  // prefix, a leading "." and ".." are components of their own kind.
  auto is_sep = [](char c) { return c == '/' || c == '\\'; };
  if (rel_path.empty()) return false;
  if (is_sep(rel_path.front())) return false;  // a root
  // A drive or UNC-like prefix ("C:...").
  if (rel_path.size() >= 2 && rel_path[1] == ':' &&
      ((rel_path[0] >= 'a' && rel_path[0] <= 'z') || (rel_path[0] >= 'A' && rel_path[0] <= 'Z')))
    return false;
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < rel_path.size()) {
    size_t j = i;
    while (j < rel_path.size() && !is_sep(rel_path[j])) ++j;
    if (j > i) parts.push_back(rel_path.substr(i, j - i));
    i = j + 1;
  }
  if (parts.empty() || parts.front() != "data") return false;
  for (size_t k = 1; k < parts.size(); ++k) {
    if (parts[k] == ".") continue;  // vanishes, like a repeated separator
    if (parts[k] == "..") return false;
  }
  return true;
}

std::string sibling_path(std::string_view path, std::string_view file_name) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return std::string(file_name);
  std::string out(path.substr(0, slash + 1));
  out += file_name;
  return out;
}

std::string join_path(std::string_view dir, std::string_view rel_path) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  out += rel_path;
  return out;
}

}  // namespace velmora

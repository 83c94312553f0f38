#include "library/paths.h"

#include <vector>

namespace velmora {

namespace {

bool is_leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::string two_digits(int value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

std::string_view fan_out(std::string_view sha256) {
  return sha256.size() < 2 ? sha256 : sha256.substr(0, 2);
}

}  // namespace

std::string capture_rel_path(std::string_view sha256, int64_t created_at) {
  int64_t days = floor_div(created_at, 86400);
  int64_t year = 1970;
  while (true) {
    const int64_t len = is_leap(year) ? 366 : 365;
    if (days < len) break;
    days -= len;
    ++year;
  }
  static constexpr int kMonths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  while (month < 11) {
    const int len = (month == 1 && is_leap(year)) ? 29 : kMonths[month];
    if (days < len) break;
    days -= len;
    ++month;
  }
  std::string out = "data/";
  out += std::to_string(year);
  out += "/";
  out += two_digits(month + 1);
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

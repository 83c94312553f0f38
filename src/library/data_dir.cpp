#include "library/data_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velmora {

namespace {

std::optional<std::string> non_empty(std::optional<std::string> v) {
  if (v && v->empty()) return std::nullopt;
  return v;
}

// The XDG base-directory rule: a relative value is invalid and ignored.
std::optional<std::string> absolute_only(std::optional<std::string> v) {
  if (v && (v->empty() || v->front() != '/')) return std::nullopt;
  return v;
}

std::string absolute_of(const std::string& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path.empty() ? "." : path, ec);
  if (ec) return path;
  // Only "." steps, repeated and trailing separators go. A ".." stays for the
  // file system to follow: "link/.." is the parent of the link's target, so
  // dropping it together with "link" by text would name another folder.
  std::string out;
  for (const auto& part : abs) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "/") {
      out = "/";
      continue;
    }
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
  }
  return out.empty() ? path : out;
}

// Reads XDG_PICTURES_DIR="$HOME/..." from a user-dirs file.
std::optional<std::string> xdg_user_dir(const std::string& file, const std::string& home) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (value.empty() || value.front() != '/') return std::nullopt;
    // A user-dirs entry equal to the home folder means "no Pictures folder".
    if (absolute_of(value) == absolute_of(home)) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> read_process_env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<std::string> pictures_dir(const EnvReader& env) {
  const auto home = non_empty(env("HOME"));
  if (!home) return std::nullopt;
  const auto config = absolute_only(env("XDG_CONFIG_HOME"));
  const std::string dirs_file = (config ? *config : *home + "/.config") + "/user-dirs.dirs";
  if (auto dir = xdg_user_dir(dirs_file, *home)) return dir;
  return *home + "/Pictures";
}

Result<std::string> resolve_data_dir(const EnvReader& env) {
  if (auto dir = env("VELMORA_DATA_DIR")) return absolute_of(*dir);
  if (auto pics = pictures_dir(env)) return absolute_of(*pics + "/velmora");
  if (auto data = absolute_only(env("XDG_DATA_HOME"))) return absolute_of(*data + "/" + kAppIdentifier);
  if (auto home = non_empty(env("HOME"))) return absolute_of(*home + "/.local/share/" + kAppIdentifier);
  return fail(kNoDataDirMessage);
}

std::string expand_home(const std::string& path, const EnvReader& env) {
  if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
  const auto home = non_empty(env("HOME"));
  if (!home) return path;
  // "~/" under a home of "/" must not become "//".
  std::string base = *home;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (path.size() == 1) return base;
  return (base == "/" ? "" : base) + path.substr(1);
}

}  // namespace velmora

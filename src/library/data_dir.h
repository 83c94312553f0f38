// Where the library lives: one resolver shared by both programs, so they
// always open the same data directory.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "library/result.h"
#include "library/texts.h"

namespace velmora {

// The application identifier; names the last fallback folder.
inline constexpr const char* kAppIdentifier = "com.velmora.app";

// The error when no candidate exists.
using library::text::kNoDataDirMessage;

using EnvReader = std::function<std::optional<std::string>(const char*)>;

// The process environment.
std::optional<std::string> read_process_env(const char* name);

// The user's Pictures folder: XDG_PICTURES_DIR from the XDG user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, default ~/.config; a relative
// $XDG_CONFIG_HOME is ignored), else $HOME/Pictures.
// Nothing when it cannot be determined or is empty.
std::optional<std::string> pictures_dir(const EnvReader& env);

// First match wins: VELMORA_DATA_DIR (whatever its value; empty means the
// working directory), the Pictures folder joined with "velmora", the per-user
// application data folder ($XDG_DATA_HOME unless relative, default
// ~/.local/share) joined with the application identifier. The path is made
// absolute once, without resolving links or ".." steps, so every derived path
// is absolute.
Result<std::string> resolve_data_dir(const EnvReader& env = read_process_env);

// A path the user typed, as a shell reads its start: "~" alone, or "~"
// followed by "/", stands for $HOME. Every other path ("~name", a "~"
// further on, a relative or absolute path) is returned unchanged, and so is
// every path while HOME is unset or empty.
std::string expand_home(const std::string& path, const EnvReader& env = read_process_env);

}  // namespace velmora

// The page grant: which of the shell's own commands ("plugin:MODULE|COMMAND")
// the pages may call, from which windows, and the decision the shell makes
// on every request a page sends.
//
// The grant is fixed when the program is built and never changes while it
// runs. The program's own commands (names without "plugin:") are outside
// the grant: any window of ours may call them. No command of any kind is
// taken from a page that is not the program's own (another origin), so a
// page that managed to navigate away gets nothing.
//
// Thread contract: the grant is immutable; decide_access is a pure
// function, safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/result.h"

namespace velmora {

inline constexpr std::string_view kShellCommandPrefix = "plugin:";

struct PageGrant {
  // Window label patterns; "*" matches any run of characters, everything
  // else matches itself exactly, letter case included.
  std::vector<std::string> windows;
  // Web view label patterns; empty: the window label alone decides.
  std::vector<std::string> webviews;
  // true: only requests from the pages served out of the program's own
  // assets are admitted.
  bool local_only = true;
  // Full command names, grouped by module in byte order of the module
  // names, and within a module in byte order of the full names.
  std::vector<std::string> commands;
  std::vector<std::string> denied;  // none
};

// The grant built into the program: windows "help", "main", "overlay-*",
// "settings"; local pages only; the 111 shell commands.
const PageGrant& page_grant();

// Whether a label matches a pattern of the grant.
bool label_matches(std::string_view pattern, std::string_view label);

enum class CommandKind {
  kProgram,  // one of the program's own commands: the dispatcher's
  kShell,    // a shell command the grant admits: the shell's
};

// The shell's decision on one request. Returns the kind of an admitted
// command, or the refusal text (the page's promise is rejected with it):
// - a request from a page that is not the program's own is refused,
//   whatever it asks;
// - a program command is admitted from any window label;
// - a shell command is admitted only when it is one of the grant's
//   commands, not denied, and the window label matches a pattern.
Result<CommandKind> decide_access(const PageGrant& grant, std::string_view command, std::string_view window_label,
                                  bool from_local_page);

}  // namespace velmora

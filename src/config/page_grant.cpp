/*
 * Builds the fixed page grant once and makes the shell's decision on each page request.
 * granted_modules lists command names by module. make_grant expands each into
 * "plugin:MODULE|COMMAND", sorts each module's group and appends the groups in table order.
 * page_grant caches the result in a function-local static. decide_access checks the request's
 * origin first, then the command prefix, then membership in the grant's lists, and finally matches
 * the window label against the grant's patterns through label_matches.
 */
#include "config/page_grant.h"

#include <algorithm>

namespace velmora {

namespace {

// One row of the grant table; `name` is the module part of the full command name.
struct Module {
  const char* name;
  std::vector<const char*> commands;
};

// By module; each module's commands in byte order of their full names.
// Nothing of clipboard-manager, autostart or global-shortcut is here: the
// clipboard, start at login and the hotkeys are driven by the back end alone.
const std::vector<Module>& granted_modules() {
  // Built on the first call only, and never changed afterwards.
  static const std::vector<Module> modules = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version",
        "supports_multiple_windows", "version"}},
      {"dialog", {"message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"process", {"exit", "restart"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview",
       {"create_webview_window", "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"activity_name",
        "available_monitors",
        "close",
        "current_monitor",
        "cursor_position",
        "get_all_windows",
        "hide",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_always_on_top",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "maximize",
        "minimize",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "scale_factor",
        "scene_identifier",
        "set_focus",
        "show",
        "start_dragging",
        "theme",
        "title",
        "toggle_maximize",
        "unmaximize"}},
  };
  return modules;
}

PageGrant make_grant() {
  PageGrant grant;
  // Exact labels plus one pattern, so a window labelled "overlay-" followed by anything, or by
  // nothing, is admitted.
  grant.windows = {"help", "main", "overlay-*", "settings"};
  grant.local_only = true;
  for (const Module& module : granted_modules()) {
    std::vector<std::string> names;
    for (const char* command : module.commands)
      names.push_back(std::string(kShellCommandPrefix) + module.name + "|" + command);
    // Within a module the prefix and module name are identical, so this orders a group by its
    // command part, giving the byte order the header promises.
    std::sort(names.begin(), names.end());
    grant.commands.insert(grant.commands.end(), names.begin(), names.end());
  }
  return grant;
}

}  // namespace

const PageGrant& page_grant() {
  // Initialised once even when several threads make the first call together; every caller shares
  // this one immutable object.
  static const PageGrant grant = make_grant();
  return grant;
}

// Example: pattern "overlay-*" and label "overlay-2". The eight literal characters match, then the
// star is recorded with star=8 and resume=8, and p moves past the end. '2' has no pattern
// character left to match, so the scan falls back to p=9 and l=9, and the loop ends with p equal
// to the pattern size: a match. With "main" against "mainx" there is no star to fall back to, so
// the result is false.
bool label_matches(std::string_view pattern, std::string_view label) {
  // Iterative glob with backtracking to the last star: linear in practice
  // and never recursive, whatever the label holds.
  size_t p = 0, l = 0;
  // `star` is the position of the last star seen, and `resume` is the label position that star
  // currently stops at; each fallback lets the star swallow one more label character.
  size_t star = std::string_view::npos, resume = 0;
  while (l < label.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p;
      ++l;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      l = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over at the pattern's end match the empty rest, so "overlay-*" matches "overlay-".
  return p == pattern.size();
}

Result<CommandKind> decide_access(const PageGrant& grant, std::string_view command, std::string_view window_label,
                                  bool from_local_page) {
  // Checked before anything else, so even the program's own commands are refused to a page of
  // another origin.
  if (grant.local_only && !from_local_page)
    return fail("command " + std::string(command) + " refused: the request does not come from a page of velmora");
  // Anything without the prefix goes to the program's dispatcher unchecked by the lists and the
  // window patterns.
  if (!command.starts_with(kShellCommandPrefix)) return CommandKind::kProgram;

  // A linear search over the full names; the match must be exact, prefix included.
  const auto listed = [&](const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), command) != names.end();
  };
  // A name on the denied list is refused even when it is granted.
  if (!listed(grant.commands) || listed(grant.denied))
    return fail(std::string(command) + " not allowed: the command is not granted to the pages");
  const bool window_ok = std::any_of(grant.windows.begin(), grant.windows.end(),
                                     [&](const std::string& pattern) { return label_matches(pattern, window_label); });
  if (!window_ok)
    return fail(std::string(command) + " not allowed on window \"" + std::string(window_label) +
                "\": the window is not granted shell commands");
  return CommandKind::kShell;
}

}  // namespace velmora

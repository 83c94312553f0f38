// The page grant: which shell commands the pages may call from which windows,
// and the shell's decision on every request.
#include "config/page_grant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace velmora {
namespace {

// One row of the table: the command name, the window label it comes from, and whether the calling
// page is the program's own (local).
struct AccessCase {
  const char* name;
  const char* command;
  const char* label;
  bool local;
  // nullopt: refused.
  std::optional<CommandKind> expected;
};

// Each row goes through decide_access with the shared page_grant record. The rows show three
// outcomes. A name of the form plugin:module|command comes back as kShell only when the label
// matches a granted window and the name is granted exactly, with case counted. Any other name
// comes back as kProgram from any label, even an unknown name, which is left for the dispatcher to
// refuse. A page that is not local is refused both kinds.
TEST(PageGrantTest, DecisionTableOfLabelsAndCommands) {
  const AccessCase cases[] = {
      {"overlay_0_may_call_a_granted_shell_command", "plugin:window|minimize", "overlay-0", true, CommandKind::kShell},
      {"overlay_7_may_call_every_granted_module", "plugin:updater|check", "overlay-7", true, CommandKind::kShell},
      {"overlay_with_two_digits", "plugin:event|listen", "overlay-10", true, CommandKind::kShell},
      {"main_may_minimize", "plugin:window|minimize", "main", true, CommandKind::kShell},
      {"main_may_not_set_the_title", "plugin:window|set_title", "main", true, std::nullopt},
      {"settings_may_ask_the_version", "plugin:app|version", "settings", true, CommandKind::kShell},
      {"help_may_listen", "plugin:event|listen", "help", true, CommandKind::kShell},
      {"about_gets_no_shell_command", "plugin:app|version", "about", true, std::nullopt},
      {"capitalised_main_gets_no_shell_command", "plugin:window|minimize", "Main", true, std::nullopt},
      {"overlay_prefix_alone_is_a_match_of_the_star", "plugin:window|close", "overlay-", true, CommandKind::kShell},
      {"overlay_without_hyphen_is_no_match", "plugin:window|close", "overlay", true, std::nullopt},
      {"clipboard_is_never_granted", "plugin:clipboard-manager|read_text", "main", true, std::nullopt},
      {"clipboard_write_is_never_granted", "plugin:clipboard-manager|write_image", "settings", true, std::nullopt},
      {"autostart_is_never_granted", "plugin:autostart|enable", "main", true, std::nullopt},
      {"autostart_query_is_never_granted", "plugin:autostart|is_enabled", "settings", true, std::nullopt},
      {"global_shortcut_is_never_granted", "plugin:global-shortcut|register", "main", true, std::nullopt},
      {"module_names_are_case_sensitive", "plugin:Window|minimize", "main", true, std::nullopt},
      {"command_names_are_case_sensitive", "plugin:window|Minimize", "main", true, std::nullopt},
      {"program_command_from_main", "search", "main", true, CommandKind::kProgram},
      {"program_command_from_about", "search", "about", true, CommandKind::kProgram},
      {"program_command_from_capitalised_main", "open_help", "Main", true, CommandKind::kProgram},
      {"unknown_program_command_is_the_dispatchers_to_refuse", "no_such_command", "overlay-3", true,
       CommandKind::kProgram},
      {"foreign_page_gets_no_program_command", "search", "main", false, std::nullopt},
      {"foreign_page_gets_no_shell_command", "plugin:window|minimize", "main", false, std::nullopt},
  };
  // SCOPED_TRACE puts the row's name into every failure message, so a failing row can be found by
  // name.
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto decision = decide_access(page_grant(), c.command, c.label, c.local);
    if (c.expected) {
      // gtest evaluates the streamed part only when the assertion fails, so error() is read only
      // when the decision holds no value.
      ASSERT_TRUE(decision.has_value()) << decision.error().message;
      EXPECT_EQ(*decision, *c.expected);
    } else {
      ASSERT_FALSE(decision.has_value());
      // A refusal must also say why, so that the shell has a non-empty message to report.
      EXPECT_FALSE(decision.error().message.empty());
    }
  }
}

// Each of the eleven names the pages send must be granted from "main" as a shell command; dropping
// one from the grant makes its trace fail here.
TEST(PageGrantTest, HoldsTheElevenCommandsThePagesUse) {
  for (const char* command : {"plugin:window|minimize", "plugin:window|toggle_maximize", "plugin:window|close",
                              "plugin:window|start_dragging", "plugin:window|internal_toggle_maximize",
                              "plugin:event|listen", "plugin:event|emit", "plugin:app|version", "plugin:updater|check",
                              "plugin:updater|download_and_install", "plugin:process|restart"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(decide_access(page_grant(), command, "main", true), CommandKind::kShell);
  }
}

// Pins the whole record: the four window patterns in sorted order, no webviews, local pages only,
// nothing denied, and exactly 111 command names.
TEST(PageGrantTest, RecordHasItsFixedShape) {
  const PageGrant& grant = page_grant();
  EXPECT_EQ(grant.windows, (std::vector<std::string>{"help", "main", "overlay-*", "settings"}));
  EXPECT_TRUE(grant.webviews.empty());
  EXPECT_TRUE(grant.local_only);
  EXPECT_TRUE(grant.denied.empty());
  ASSERT_EQ(grant.commands.size(), 111u);
  // Building a set drops repeats, so an equal size shows that no name appears twice.
  EXPECT_EQ(std::set<std::string>(grant.commands.begin(), grant.commands.end()).size(), 111u) << "no duplicates";

  // Per module, in the byte order of the full names; modules in name order.
  const std::map<std::string, size_t> expected_counts = {{"app", 8},   {"dialog", 3},  {"event", 4},   {"image", 5},
                                                         {"menu", 22}, {"path", 8},    {"process", 2}, {"resources", 1},
                                                         {"tray", 12}, {"updater", 4}, {"webview", 5}, {"window", 37}};
  // The walk below tallies names per module and checks that the list is sorted.
  std::map<std::string, size_t> counts;
  std::string previous_module;
  std::string previous;
  for (const std::string& name : grant.commands) {
    ASSERT_TRUE(name.starts_with("plugin:")) << name;
    const size_t bar = name.find('|');
    ASSERT_NE(bar, std::string::npos) << name;
    // The 7 is the length of "plugin:". For "plugin:window|close", bar is 13 and substr(7, 6)
    // gives "window".
    const std::string module = name.substr(7, bar - 7);
    ++counts[module];
    // Within a module each name must sort strictly after the one before it. At a change of module,
    // the new module must sort after the old one, so each module forms a single run. On the first
    // name previous_module is empty, and any non-empty module sorts after it.
    if (module == previous_module)
      EXPECT_LT(previous, name);
    else
      EXPECT_LT(previous_module, module);
    previous_module = module;
    previous = name;
  }
  EXPECT_EQ(counts, expected_counts);
}

// A '*' in the pattern matches any run of characters, including none. Everything else is literal,
// and the match covers the whole label from its first character. So "overlay-*" accepts "overlay-"
// but rejects "xoverlay-0", and an empty pattern matches only an empty label.
TEST(PageGrantTest, LabelPatterns) {
  struct Case {
    const char* pattern;
    const char* label;
    bool matches;
  } cases[] = {
      {"main", "main", true},
      {"main", "main2", false},
      {"main", "mai", false},
      {"overlay-*", "overlay-0", true},
      {"overlay-*", "overlay-", true},
      {"overlay-*", "xoverlay-0", false},
      {"*", "", true},
      {"*-*", "a-b-c", true},
      {"a*c", "abbbc", true},
      {"a*c", "abbbd", false},
      {"", "", true},
      {"", "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.label);
    EXPECT_EQ(label_matches(c.pattern, c.label), c.matches);
  }
}

}  // namespace
}  // namespace velmora

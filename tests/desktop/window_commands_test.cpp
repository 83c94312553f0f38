/*
 * Checks the window commands as the page calls them. open_settings and open_help build their
 * window when it is missing, then show and focus it. close_action answers "tray" or "quit" from
 * the close_to_tray setting and from whether a tray host shows the icon. notify_user hands its
 * text to the tray as a notice. Shell failures come back as the command's error text, unchanged.
 */
#include "desktop/commands/window_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_harness.h"
#include "desktop/windows_tray.h"
#include "library/settings.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::WindowOp;

struct Opened {
  const char* command;
  const char* label;
};
// Each command paired with the label of the window it opens.
const Opened kCommands[] = {{"open_settings", "settings"}, {"open_help", "help"}};

TEST(WindowCommands, ShowAndFocusTheirWindowBuildingItWhenMissing) {
  for (const auto& c : kCommands) {
    CommandHarness h(register_window_commands);
    EXPECT_EQ(h.ok(c.command), Json(nullptr)) << c.command;
    EXPECT_TRUE(h.app.fake.windows.visible(c.label)) << c.command;
    EXPECT_EQ(h.app.fake.windows.focused(), c.label);
    // Closed by the user, it is only hidden; the next open shows it again.
    EXPECT_FALSE(h.app.fake.windows.request_close(c.label).value_or(true));
    // An unexpected key in the payload is ignored.
    EXPECT_EQ(h.ok(c.command, R"({"ignored":1})"), Json(nullptr));
    EXPECT_TRUE(h.app.fake.windows.visible(c.label));
  }
}

TEST(WindowCommands, AnswerTheShellsErrorText) {
  for (const auto& c : kCommands) {
    for (WindowOp op : {WindowOp::kCreate, WindowOp::kShow, WindowOp::kFocus}) {
      CommandHarness h(register_window_commands);
      h.app.fake.windows.fail_op(op, c.label, "window system unavailable");
      EXPECT_EQ(h.error(c.command), "window system unavailable") << c.command;
    }
  }
}

TEST(WindowCommands, CloseActionFollowsTheSettingAndTheTray) {
  CommandHarness h(register_window_commands);
  TraySpec icon;
  icon.id = std::string(kTrayId);
  icon.icon_width = icon.icon_height = 1;
  icon.icon_rgba = {0, 0, 0, 255};
  ASSERT_TRUE(h.app.fake.tray.create(icon));
  h.app.fake.tray.set_tray_host(true);
  // With no stored setting and a tray host showing the icon, closing hides to the tray.
  EXPECT_EQ(h.ok("close_action"), Json("tray"));
  ASSERT_TRUE(set_setting(h.app.lib.db(), "close_to_tray", "false"));
  EXPECT_EQ(h.ok("close_action"), Json("quit"));
  ASSERT_TRUE(set_setting(h.app.lib.db(), "close_to_tray", "true"));
  // close_to_tray is back to "true" but no tray host shows the icon, so the answer is "quit": a
  // hidden window would have no control to bring it back.
  h.app.fake.tray.set_tray_host(false);
  EXPECT_EQ(h.ok("close_action"), Json("quit"));
}

TEST(WindowCommands, NotifyUserTellsTheTextOutsideTheWindowsOrSaysNothingCouldShowIt) {
  CommandHarness h(register_window_commands);
  EXPECT_EQ(h.ok("notify_user", R"({"text":"Nicht aufgenommen: ausgeschlossen."})"), Json(nullptr));
  EXPECT_EQ(h.app.fake.tray.notices(), std::vector<std::string>{"Nicht aufgenommen: ausgeschlossen."});
  struct Case {
    const char* name;
    std::string args;
  } refused[] = {
      {"empty", R"({"text":""})"},
      {"longer than a notice", Json{{"text", std::string(1001, 'a')}}.dump()},
  };
  for (const auto& c : refused)
    EXPECT_EQ(h.error("notify_user", c.args), "a notice is a text of 1 to 1000 bytes") << c.name;
  // No notification server and no icon in a tray: the page hears it, and
  // keeps its own notice.
  h.app.fake.tray.set_notification_server(false);
  h.app.fake.tray.set_tray_host(false);
  EXPECT_EQ(h.error("notify_user", R"({"text":"x"})"), "no notification server and no tray icon to show it");
  // The refused call records no notice; only the first one is kept.
  EXPECT_EQ(h.app.fake.tray.notices().size(), 1u);
}

TEST(WindowCommands, NeedNoApplicationState) {
  testing::AppFixture app;
  CommandTable table;
  register_window_commands(table);
  // An empty ManagedState: both open commands must answer without any state placed. page_form
  // turns the result into the ok/json form the page sees.
  const ManagedState nothing_placed;
  for (const auto& c : kCommands) {
    auto answer =
        testing::page_form(invoke_handler(table, app.shell(), nothing_placed, c.command, CommandPayload::json("{}")));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok) << answer->json;
    EXPECT_EQ(answer->json, "null");
  }
}

}  // namespace
}  // namespace velmora

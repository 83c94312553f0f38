#include "desktop/commands/start_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "command_harness.h"
#include "desktop/commands/registry.h"
#include "desktop/windows_tray.h"
#include "library/settings.h"

namespace velmora {
namespace {

using testing::CommandHarness;

void show_tray_icon(CommandHarness& h) {
  TraySpec icon;
  icon.id = std::string(kTrayId);
  icon.icon_width = icon.icon_height = 1;
  icon.icon_rgba = {0, 0, 0, 255};
  ASSERT_TRUE(h.app.fake.tray.create(icon));
  h.app.fake.tray.set_tray_host(true);
}

// The page takes each part of the one answer instead of the command that
// answers it alone: every part must be that command's answer, whatever the
// library holds.
TEST(StartCommands, EachPartIsWhatItsOwnCommandAnswers) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> rows;
    const char* pin;  // set before the start, nullptr for none
    bool unlocked;    // the right PIN given in this run
    bool tray;
  } cases[] = {
      {"a new library", {}, nullptr, false, false},
      {"stored theme, language and first-run mark",
       {{"theme", "light"}, {"language", "de"}, {"onboarded", "1"}, {"region_hotkey", "Alt+F9"}},
       nullptr,
       false,
       true},
      {"closing quits although a tray shows", {{"close_to_tray", "false"}}, nullptr, false, true},
      {"a PIN set and not yet given", {{"theme", "dark"}}, "4821", false, true},
      {"a PIN given in this run", {{"language", "ja"}}, "4821", true, false},
  };
  for (const auto& c : cases) {
    CommandHarness h(register_all_commands);
    for (const auto& [key, value] : c.rows) ASSERT_TRUE(set_setting(h.app.lib.db(), key, value)) << c.name;
    if (c.tray) show_tray_icon(h);
    if (c.pin) ASSERT_TRUE(h.ok("set_app_pin", Json{{"pin", c.pin}}.dump()).is_null()) << c.name;
    if (c.unlocked) ASSERT_EQ(h.ok("verify_app_pin", Json{{"pin", c.pin}}.dump()), Json(true)) << c.name;
    const Json answer = h.ok("start_state");
    ASSERT_TRUE(answer.is_object()) << c.name;
    EXPECT_EQ(answer.size(), 4u) << c.name;
    EXPECT_EQ(answer.at("theme"), h.ok("get_theme")) << c.name;
    EXPECT_EQ(answer.at("language"), h.ok("get_language")) << c.name;
    EXPECT_EQ(answer.at("locked"), h.ok("app_locked")) << c.name;
    EXPECT_EQ(answer.at("close_action"), h.ok("close_action")) << c.name;
    EXPECT_EQ(answer.at("locked"), Json(c.pin != nullptr && !c.unlocked)) << c.name;
  }
}

// A settings table that cannot be read fails get_theme, get_language and
// app_locked alone; in the one answer those parts are null,
// so the page falls back for each as it does for that command's failure,
// and what closing does keeps its safe reading.
TEST(StartCommands, AnUnreadablePartIsNullAndTheAnswerStands) {
  CommandHarness h(register_all_commands);
  show_tray_icon(h);
  ASSERT_TRUE(h.app.lib.db().exec("DROP TABLE settings"));
  for (const char* alone : {"get_theme", "get_language", "app_locked"}) EXPECT_FALSE(h.call(alone).ok) << alone;
  const Json answer = h.ok("start_state");
  EXPECT_EQ(
      answer,
      (Json{{"theme", nullptr}, {"language", nullptr}, {"locked", nullptr}, {"close_action", h.ok("close_action")}}));
}

}  // namespace
}  // namespace velmora

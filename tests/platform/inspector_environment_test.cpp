/*
 * Sets both inspector server variables and an unrelated compositing variable, then calls
 * clear_inspector_environment for a normal start and for an automation session. Both runs must
 * remove the HTTP server variable and leave the unrelated one. Only automation keeps the plain
 * server variable. A last call with nothing set must neither fail nor set anything.
 */
#include "platform/inspector_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velmora {
namespace {

bool is_set(std::string_view name) { return std::getenv(std::string(name).c_str()) != nullptr; }

TEST(InspectorEnvironment, ANormalStartClearsEveryInspectorVariableAndAutomationKeepsOnlyItsServer) {
  struct Case {
    const char* name;
    bool automation;
    bool server_kept;
  } cases[] = {
      {"normal start", false, false},
      {"WebDriver session", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("WEBKIT_INSPECTOR_SERVER", "127.0.0.1:18997", 1);
    ::setenv("WEBKIT_INSPECTOR_HTTP_SERVER", "127.0.0.1:18998", 1);
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    clear_inspector_environment(c.automation);
    EXPECT_EQ(is_set("WEBKIT_INSPECTOR_SERVER"), c.server_kept);
    EXPECT_FALSE(is_set("WEBKIT_INSPECTOR_HTTP_SERVER"));
    EXPECT_TRUE(is_set("WEBKIT_DISABLE_COMPOSITING_MODE")) << "other WebKit settings are the user's";
  }
  ::unsetenv("WEBKIT_INSPECTOR_SERVER");
  ::unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");
  // Nothing set: nothing to do, no failure.
  clear_inspector_environment(false);
  EXPECT_FALSE(is_set("WEBKIT_INSPECTOR_SERVER"));
}

}  // namespace
}  // namespace velmora

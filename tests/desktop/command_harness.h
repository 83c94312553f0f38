// Drives one group of page commands through the dispatcher over a real
// library in a temporary data directory, the way the shell's bridge does.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "desktop/dispatcher.h"
#include "support/app_fixture.h"

namespace velmora::testing {

// A command's answer in the form a page reads it out of the envelope: ok
// and the value as compact JSON, or not ok and the error text as a JSON
// string.
struct CommandAnswer {
  bool ok = true;
  std::string json;
};

inline CommandAnswer page_form(const Result<Json>& outcome) {
  return outcome ? CommandAnswer{true, dump_compact(*outcome)}
                 : CommandAnswer{false, dump_compact(Json(outcome.error().message))};
}
inline std::optional<CommandAnswer> page_form(const std::optional<Result<Json>>& outcome) {
  if (!outcome) return std::nullopt;
  return page_form(*outcome);
}

class CommandHarness {
 public:
  using Registration = void (*)(CommandTable&);

  explicit CommandHarness(Registration registration) {
    registration(table);
    managed.place(&app.state);
  }
  // For a registration that takes more than the table (a lambda binding it).
  explicit CommandHarness(const std::function<void(CommandTable&)>& registration) {
    registration(table);
    managed.place(&app.state);
  }

  // The answer, or a failed one saying the name was not found. `window`:
  // the label of the asking page's window.
  CommandAnswer call(std::string_view name, const std::string& payload = "{}", std::string_view window = {}) {
    auto answer = page_form(invoke_handler(table, app.shell(), managed, name, CommandPayload::json(payload), window));
    EXPECT_TRUE(answer) << "command " << name << " is not in the table";
    return answer.value_or(CommandAnswer{false, dump_compact(Json(command_not_found(name)))});
  }

  // The result of a call that must succeed.
  Json ok(std::string_view name, const std::string& payload = "{}") {
    const CommandAnswer answer = call(name, payload);
    EXPECT_TRUE(answer.ok) << name << " " << payload << " answered " << answer.json;
    return Json::parse(answer.json);
  }

  // The error text of a call that must fail.
  std::string error(std::string_view name, const std::string& payload = "{}") {
    const CommandAnswer answer = call(name, payload);
    EXPECT_FALSE(answer.ok) << name << " " << payload << " answered " << answer.json;
    const Json text = Json::parse(answer.json);
    EXPECT_TRUE(text.is_string()) << answer.json;
    return text.is_string() ? text.get<std::string>() : answer.json;
  }

  // Waits until every detached thread that holds a clone of the database
  // handle (imports) has let go of it, so that the fixture outlives them.
  void wait_for_threads_to_release_library() {
    const auto deadline = std::chrono::steady_clock::now() + kFakeWaitTimeout;
    while (app.state.db.use_count() > 1 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(app.state.db.use_count(), 1) << "a background thread still holds the library";
  }

  AppFixture app;
  CommandTable table;
  ManagedState managed;
};

// The invalid-args text of the dispatcher for a missing key.
inline std::string missing_key(std::string_view command, std::string_view key) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: command " +
         std::string(command) + " missing required key " + std::string(key);
}

}  // namespace velmora::testing

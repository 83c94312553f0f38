#include "desktop/commands/pin_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "command_harness.h"
#include "library/settings.h"

namespace velmora {
namespace {

using testing::CommandHarness;
using testing::missing_key;

// A cheap cost keeps the tests fast; the record format is the same.
constexpr uint32_t kTestIterations = 1000;

// SHA-256 of "tovrak-pin-guard-z2:1234": the record earlier versions wrote.
constexpr const char* kLegacy1234 = "ac294befbb4a89712842cb86293c6fcfd70f01205bff6cd1f7f5d3f7d6125c20";

class PinCommands : public ::testing::Test {
 protected:
  // The clock the lock's waits are measured on; only the test moves it.
  std::shared_ptr<int64_t> now = std::make_shared<int64_t>(1'800'000'000'000);
  CommandHarness h{std::function<void(CommandTable&)>([clock = now](CommandTable& t) {
    register_pin_commands(t, PinLockOptions{kTestIterations, [clock] { return *clock; }});
  })};

  void pass(std::chrono::milliseconds time) { *now += time.count(); }

  std::optional<std::string> stored() { return get_setting(h.app.lib.db(), "app_lock_hash").value(); }
  void store(const std::string& value) { ASSERT_TRUE(set_setting(h.app.lib.db(), "app_lock_hash", value)); }
  std::string pin(const std::string& p) { return Json{{"pin", p}}.dump(); }
  bool verify(const std::string& p) { return h.ok("verify_app_pin", pin(p)).get<bool>(); }
};

TEST_F(PinCommands, BeforeAnyPinTheLockIsOffAndClearingSucceeds) {
  EXPECT_EQ(h.ok("app_lock_enabled"), Json(false));
  EXPECT_FALSE(verify("1234"));
  EXPECT_FALSE(verify(""));
  EXPECT_EQ(h.ok("clear_app_pin", pin("anything")), Json(nullptr));
  EXPECT_EQ(stored(), "") << "the row stays, emptied";
  EXPECT_EQ(h.ok("app_lock_enabled"), Json(false));
}

TEST_F(PinCommands, APinSetIsCheckedTrimmedAndExactly) {
  ASSERT_EQ(h.ok("set_app_pin", pin("1234")), Json(nullptr));
  EXPECT_EQ(h.ok("app_lock_enabled"), Json(true));
  struct Case {
    const char* typed;
    bool right;
  } cases[] = {
      {"1234", true}, {" 1234\t", true}, {"\u30001234\u3000", true}, {"12345", false},
      {"123", false}, {"", false},       {"1234 5", false},          {"１２３４", false},
  };
  for (const auto& c : cases) EXPECT_EQ(verify(c.typed), c.right) << c.typed;
}

TEST_F(PinCommands, TheStoredRecordIsASaltedSlowHash) {
  ASSERT_TRUE(h.ok("set_app_pin", pin("1234")).is_null());
  const std::string first = stored().value();
  const std::regex form(R"(pbkdf2-sha256\$1000\$[0-9a-f]{32}\$[0-9a-f]{64})");
  EXPECT_TRUE(std::regex_match(first, form)) << first;
  EXPECT_EQ(first.find("1234"), std::string::npos);
  // The same PIN again gets another salt, so equal PINs are not visible as
  // equal records.
  ASSERT_TRUE(h.ok("set_app_pin", Json{{"pin", "1234"}, {"current_pin", "1234"}}.dump()).is_null());
  EXPECT_NE(stored().value(), first);
  EXPECT_TRUE(verify("1234"));
}

TEST_F(PinCommands, ClearingNeedsTheRightPin) {
  ASSERT_TRUE(h.ok("set_app_pin", pin("1234")).is_null());
  EXPECT_EQ(h.error("clear_app_pin", pin("9999")), "PINが違います");
  EXPECT_EQ(h.ok("app_lock_enabled"), Json(true));
  EXPECT_TRUE(verify("1234"));
  EXPECT_EQ(h.ok("clear_app_pin", pin(" 1234 ")), Json(nullptr));
  EXPECT_EQ(stored(), "");
  EXPECT_EQ(h.ok("app_lock_enabled"), Json(false));
}

// With PIN 4821 set, whoever reaches the settings cannot put a PIN of their
// own in its place: the change needs the current PIN.
TEST_F(PinCommands, ChangingThePinNeedsTheCurrentOne) {
  ASSERT_TRUE(h.ok("set_app_pin", pin("4821")).is_null());
  const std::string before = stored().value();
  struct Case {
    const char* name;
    std::string payload;
  } refused[] = {
      {"no current PIN", pin("0000")},
      {"a wrong current PIN", Json{{"pin", "0000"}, {"current_pin", "1111"}}.dump()},
      {"an empty current PIN", Json{{"pin", "0000"}, {"current_pin", ""}}.dump()},
      {"a null current PIN", Json{{"pin", "0000"}, {"current_pin", nullptr}}.dump()},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(h.error("set_app_pin", c.payload), "PINが違います") << c.name;
    EXPECT_EQ(stored(), before) << c.name;
  }
  EXPECT_TRUE(verify("4821"));
  EXPECT_FALSE(verify("0000"));
  // A current PIN that is not text is refused before anything runs.
  EXPECT_EQ(h.error("set_app_pin", R"({"pin":"0000","current_pin":4821})"),
            "invalid args `current_pin` for command `set_app_pin`: invalid type: integer `4821`, expected a string");

  ASSERT_TRUE(h.ok("set_app_pin", Json{{"pin", "0000"}, {"current_pin", " 4821 "}}.dump()).is_null());
  EXPECT_FALSE(verify("4821"));
  EXPECT_TRUE(verify("0000"));
  // Without a PIN set there is nothing to prove.
  ASSERT_TRUE(h.ok("clear_app_pin", pin("0000")).is_null());
  EXPECT_TRUE(h.ok("set_app_pin", Json{{"pin", "1234"}, {"current_pin", "whatever"}}.dump()).is_null());
  EXPECT_TRUE(verify("1234"));
}

// From the fifth wrong PIN in a row on, every check waits longer, measured
// from the last wrong PIN on the clock the test moves; during the wait a
// check is refused before the PIN is looked at (even the right PIN), and
// the right PIN once admitted clears the count.
TEST_F(PinCommands, WrongPinsInARowWaitLongerEachTime) {
  ASSERT_TRUE(h.ok("set_app_pin", pin("4821")).is_null());
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(verify("0000")) << i;
    EXPECT_EQ(h.ok("app_lock_wait"), Json(0)) << i;
  }
  EXPECT_FALSE(verify("0001"));  // the fifth
  struct Step {
    int64_t wait_s;  // the wait after this many wrong PINs
  } steps[] = {{30}, {60}, {120}, {240}, {480}, {960}, {1920}, {3600}, {3600}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.wait_s);
    EXPECT_EQ(h.ok("app_lock_wait"), Json(step.wait_s));
    const std::string refused = "PINの入力が続けて違いました。あと" + std::to_string(step.wait_s) + "秒待ってください";
    EXPECT_EQ(h.error("verify_app_pin", pin("4821")), refused) << "the right PIN is not looked at either";
    EXPECT_EQ(h.error("clear_app_pin", pin("4821")), refused);
    EXPECT_EQ(h.error("set_app_pin", Json{{"pin", "1"}, {"current_pin", "4821"}}.dump()), refused);
    pass(std::chrono::seconds(step.wait_s) - std::chrono::milliseconds(1500));
    EXPECT_EQ(h.ok("app_lock_wait"), Json(2)) << "whole seconds, rounded up";
    EXPECT_NE(h.error("verify_app_pin", pin("0000")), "") << "refusals do not move the wait";
    pass(std::chrono::milliseconds(1500));
    EXPECT_EQ(h.ok("app_lock_wait"), Json(0));
    EXPECT_FALSE(verify("0000"));
  }
  EXPECT_EQ(h.ok("app_lock_wait"), Json(3600)) << "at most an hour";
  pass(std::chrono::hours(1));
  EXPECT_TRUE(verify("4821"));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(verify("0000")) << "the count starts again";
  EXPECT_EQ(h.ok("app_lock_wait"), Json(0));
}

TEST_F(PinCommands, TheCountOfWrongPinsOutlivesARestartAndAClockSetBack) {
  ASSERT_TRUE(h.ok("set_app_pin", pin("4821")).is_null());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(verify("9999"));
  pass(std::chrono::seconds(30));
  EXPECT_FALSE(verify("9999"));
  EXPECT_EQ(h.ok("app_lock_wait"), Json(60));
  EXPECT_EQ(get_setting(h.app.lib.db(), "app_lock_failures").value(), "6");
  // Another run of the program (a new command table and a state that was
  // never unlocked) reads the same rows.
  h.app.state.app_unlocked.set(false);
  CommandTable again;
  register_pin_commands(again, PinLockOptions{kTestIterations, [clock = now] { return *clock; }});
  ManagedState managed;
  managed.place(&h.app.state);
  auto answer = testing::page_form(
      invoke_handler(again, h.app.shell(), managed, "verify_app_pin", CommandPayload::json(pin("4821"))));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok) << answer->json;
  // A clock set back an hour neither ends the wait nor adds the hour to it:
  // the wait runs in full from now.
  pass(std::chrono::seconds(20));
  pass(-std::chrono::hours(1));
  EXPECT_EQ(h.ok("app_lock_wait"), Json(60));
  pass(std::chrono::seconds(59));
  EXPECT_EQ(h.ok("app_lock_wait"), Json(1));
  pass(std::chrono::seconds(1));
  EXPECT_EQ(h.ok("app_lock_wait"), Json(0));
  EXPECT_TRUE(verify("4821"));
  EXPECT_EQ(get_setting(h.app.lib.db(), "app_lock_failures").value(), "0");
}

// One unlock opens the run: app_locked is what the windows ask at load.
TEST_F(PinCommands, TheRightPinOpensTheRunForEveryWindowAndTellsThem) {
  EXPECT_EQ(h.ok("app_locked"), Json(false)) << "no PIN, no lock";
  ASSERT_TRUE(h.ok("set_app_pin", pin("4821")).is_null());
  EXPECT_EQ(h.ok("app_locked"), Json(true));
  EXPECT_FALSE(verify("1111"));
  EXPECT_EQ(h.ok("app_locked"), Json(true));
  EXPECT_EQ(h.app.fake.broadcaster.count("velmora://app-unlocked"), 0u);
  EXPECT_TRUE(verify("4821"));
  EXPECT_EQ(h.ok("app_locked"), Json(false));
  EXPECT_EQ(h.ok("app_lock_enabled"), Json(true)) << "the lock stays set";
  EXPECT_EQ(h.app.fake.broadcaster.count("velmora://app-unlocked"), 1u);
  // Removing the lock ends the opened run: a PIN set later locks again.
  ASSERT_TRUE(h.ok("clear_app_pin", pin("4821")).is_null());
  ASSERT_TRUE(h.ok("set_app_pin", pin("2580")).is_null());
  EXPECT_EQ(h.ok("app_locked"), Json(true));
}

TEST_F(PinCommands, ABlankPinIsRefusedAndTheLockKept) {
  ASSERT_TRUE(h.ok("set_app_pin", pin("1234")).is_null());
  const std::string before = stored().value();
  for (const char* blank : {"", "   ", "\t\n", "\u3000"}) {
    EXPECT_EQ(h.error("set_app_pin", pin(blank)), "PINを入力してください") << blank;
  }
  EXPECT_EQ(stored(), before);
}

TEST_F(PinCommands, ARecordOfTheEarlierFormStillVerifiesAndIsUpgraded) {
  store(kLegacy1234);
  EXPECT_EQ(h.ok("app_lock_enabled"), Json(true));
  EXPECT_FALSE(verify("12345"));
  EXPECT_EQ(stored(), kLegacy1234) << "a wrong PIN changes nothing";
  EXPECT_TRUE(verify(" 1234 "));
  EXPECT_TRUE(stored()->starts_with("pbkdf2-sha256$1000$")) << *stored();
  EXPECT_TRUE(verify("1234"));
}

TEST_F(PinCommands, ARecordOfTheEarlierFormClearsWithItsPin) {
  store(kLegacy1234);
  EXPECT_EQ(h.error("clear_app_pin", pin("4321")), "PINが違います");
  EXPECT_EQ(h.ok("clear_app_pin", pin("1234")), Json(nullptr));
  EXPECT_EQ(stored(), "");
}

TEST_F(PinCommands, ARecordOfNeitherFormNeverMatches) {
  const std::string salt(32, 'a');
  const std::string key(64, 'b');
  for (const std::string& garbage : {
           std::string("AC294BEFBB4A89712842CB86293C6FCFD70F01205BFF6CD1F7F5D3F7D6125C20"),  // upper case
           std::string("1234"),
           "pbkdf2-sha256$0$" + salt + "$" + key,
           "pbkdf2-sha256$4000000000$" + salt + "$" + key,  // would hang the loop
           "pbkdf2-sha256$-5$" + salt + "$" + key,
           "pbkdf2-sha256$1000$$" + key,
           "pbkdf2-sha256$1000$" + salt + "$" + key.substr(2),
           "pbkdf2-sha256$1000$" + salt + "$" + key + "$",
           "scrypt$1000$" + salt + "$" + key,
       }) {
    store(garbage);
    // No wait from the earlier cases' wrong PINs.
    ASSERT_TRUE(h.app.lib.db().exec("DELETE FROM settings WHERE key LIKE 'app_lock_fail%'"));
    EXPECT_FALSE(verify("1234")) << garbage;
    EXPECT_EQ(h.ok("app_lock_enabled"), Json(true)) << garbage;
    EXPECT_EQ(h.error("clear_app_pin", pin("1234")), "PINが違います") << garbage;
  }
}

TEST_F(PinCommands, ThePinArgumentIsRequiredText) {
  for (const char* command : {"set_app_pin", "clear_app_pin", "verify_app_pin"}) {
    const std::string prefix = "invalid args `pin` for command `" + std::string(command) + "`: ";
    EXPECT_EQ(h.error(command, "{}"), missing_key(command, "pin"));
    EXPECT_EQ(h.error(command, R"({"pin":null})"), prefix + "invalid type: null, expected a string");
    EXPECT_EQ(h.error(command, R"({"pin":1234})"), prefix + "invalid type: integer `1234`, expected a string");
  }
  EXPECT_EQ(stored(), std::nullopt) << "nothing ran";
}

TEST_F(PinCommands, DatabaseErrorsAreAnsweredWithTheirText) {
  ASSERT_TRUE(h.app.lib.db().exec("DROP TABLE settings"));
  for (const auto& [command, payload] : std::vector<std::pair<const char*, std::string>>{
           {"set_app_pin", pin("1234")},
           {"clear_app_pin", pin("1234")},
           {"verify_app_pin", pin("1234")},
           {"app_lock_enabled", "{}"},
       }) {
    EXPECT_NE(h.error(command, payload).find("no such table: settings"), std::string::npos) << command;
  }
}

TEST(PinRecords, DeriveAndMatchDirectly) {
  const std::string record = derive_pin_record("s3cret", 2000).value();
  EXPECT_TRUE(pin_matches("s3cret", record));
  EXPECT_FALSE(pin_matches("s3cre", record));
  EXPECT_FALSE(pin_matches("s3cret ", record)) << "trimming is the commands' business";
  EXPECT_FALSE(is_legacy_pin_record(record));
  EXPECT_TRUE(is_legacy_pin_record(kLegacy1234));
  EXPECT_EQ(legacy_pin_hash("1234"), kLegacy1234);
  EXPECT_TRUE(pin_matches("1234", kLegacy1234));
  EXPECT_FALSE(derive_pin_record("x", 0));
}

}  // namespace
}  // namespace velmora

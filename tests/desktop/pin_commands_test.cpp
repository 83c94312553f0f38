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
  CommandHarness h{std::function<void(CommandTable&)>(
      [](CommandTable& t) { register_pin_commands(t, kTestIterations); })};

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
      {"1234", true},     {" 1234\t", true}, {"\u30001234\u3000", true}, {"12345", false},
      {"123", false},     {"", false},       {"1234 5", false},          {"１２３４", false},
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
  ASSERT_TRUE(h.ok("set_app_pin", pin("1234")).is_null());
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

TEST_F(PinCommands, SettingAgainReplacesWithoutTheOldPin) {
  ASSERT_TRUE(h.ok("set_app_pin", pin("1234")).is_null());
  ASSERT_TRUE(h.ok("set_app_pin", pin("0000")).is_null());
  EXPECT_FALSE(verify("1234"));
  EXPECT_TRUE(verify("0000"));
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

// The fake behaviour that other tests lean on: waiting for an event that a
// background thread broadcasts, and a global-shortcut service that never
// holds one combination twice.
#include "fakes/fake_shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace velmora::testing {
namespace {

using std::chrono::milliseconds;

TEST(FakeBroadcasterTest, WaitForReturnsThePayloadOfAnEventEmittedLaterOnAnotherThread) {
  FakeBroadcaster broadcaster;
  // The worker sleeps 20 ms, so wait_for is usually already blocked when the events arrive. The
  // progress event sent first has a different name and must be passed over.
  std::thread worker([&] {
    std::this_thread::sleep_for(milliseconds(20));
    ASSERT_TRUE(broadcaster.emit("velmora://import-progress", Json{{"done", 1}, {"total", 2}}));
    ASSERT_TRUE(broadcaster.emit("velmora://import-done", Json{{"imported", 2}}));
  });
  const std::optional<Json> done = broadcaster.wait_for("velmora://import-done");
  worker.join();
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(*done, (Json{{"imported", 2}}));
}

TEST(FakeBroadcasterTest, WaitForFindsAnEventRecordedBeforeTheCall) {
  FakeBroadcaster broadcaster;
  // Two events of the same name are recorded before the call. A zero timeout only looks at what is
  // already recorded, and the earliest payload, 7, is returned rather than the latest.
  ASSERT_TRUE(broadcaster.emit("velmora://captured", 7));
  ASSERT_TRUE(broadcaster.emit("velmora://captured", 8));
  EXPECT_EQ(broadcaster.wait_for("velmora://captured", milliseconds(0)), Json(7));
}

TEST(FakeBroadcasterTest, WaitForGivesUpWhenNoSuchEventArrives) {
  FakeBroadcaster broadcaster;
  ASSERT_TRUE(broadcaster.emit("velmora://captured", 1));
  // Neither an unrelated name nor a count above the one recorded (1 of 2) is satisfied, and both
  // calls give up after 10 ms instead of blocking.
  EXPECT_EQ(broadcaster.wait_for("velmora://ocr-done", milliseconds(10)), std::nullopt);
  EXPECT_FALSE(broadcaster.wait_for_count("velmora://captured", 2, milliseconds(10)));
}

TEST(FakeBroadcasterTest, WaitForCountSeesEveryEventOfConcurrentEmitters) {
  constexpr int kThreads = 8;
  constexpr int kEach = 50;
  FakeBroadcaster broadcaster;
  std::vector<std::thread> threads;
  // 8 threads × 50 events give 400 payloads. Each value t * 50 + i is distinct, so value / 50
  // recovers the emitting thread, e.g. 173 comes from thread 3.
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&broadcaster, t] {
      for (int i = 0; i < kEach; ++i) {
        ASSERT_TRUE(broadcaster.emit("velmora://ocr-done", t * kEach + i));
      }
    });
  }
  // Called before the joins, so the count has to be reached while emitters may still be running.
  EXPECT_TRUE(broadcaster.wait_for_count("velmora://ocr-done", kThreads * kEach));
  for (auto& thread : threads) thread.join();

  // Each emitter's events keep its own order.
  std::vector<int> last(kThreads, -1);
  for (const Json& payload : broadcaster.payloads("velmora://ocr-done")) {
    const int value = payload.get<int>();
    // Values from one thread must rise, while events from different threads may interleave in any
    // way.
    EXPECT_GT(value, last[value / kEach]);
    last[value / kEach] = value;
  }
}

// The others differ from kCtrlShift2 only by key, by one modifier fewer, or by one more. This
// shows that a combination is matched on its modifiers and key together.
const Hotkey kCtrlShift2{Hotkey::kControl | Hotkey::kShift, "Digit2"};
const Hotkey kCtrlShiftF{Hotkey::kControl | Hotkey::kShift, "KeyF"};
const Hotkey kShift2{Hotkey::kShift, "Digit2"};
const Hotkey kCtrlAltShift2{Hotkey::kControl | Hotkey::kAlt | Hotkey::kShift, "Digit2"};

struct SecondRegistrationCase {
  const char* name;
  Hotkey first;
  Hotkey second;
  bool second_succeeds;
};

TEST(FakeShortcutsTest, ASecondRegistrationSucceedsOnlyForADifferentCombination) {
  const SecondRegistrationCase cases[] = {
      {"same combination", kCtrlShift2, kCtrlShift2, false},
      {"other key", kCtrlShift2, kCtrlShiftF, true},
      {"fewer modifiers", kCtrlShift2, kShift2, true},
      {"more modifiers", kCtrlShift2, kCtrlAltShift2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeShortcuts shortcuts;
    ASSERT_TRUE(shortcuts.register_hotkey(c.first));
    const Status second = shortcuts.register_hotkey(c.second);
    EXPECT_EQ(second.has_value(), c.second_succeeds);
    if (c.second_succeeds) {
      EXPECT_EQ(shortcuts.registered(), (std::vector<Hotkey>{c.first, c.second}));
    } else {
      // The message names the modifiers and then the key, joined by '+', e.g. Control|Shift with
      // Digit2 gives Control+Shift+Digit2.
      EXPECT_EQ(second.error().message, "hotkey already registered: Control+Shift+Digit2");
      EXPECT_EQ(shortcuts.registered(), (std::vector<Hotkey>{c.first}));
    }
  }
}

TEST(FakeShortcutsTest, AnUnregisteredCombinationCanBeTakenAgain) {
  FakeShortcuts shortcuts;
  ASSERT_TRUE(shortcuts.register_hotkey(kCtrlShift2));
  ASSERT_TRUE(shortcuts.unregister_hotkey(kCtrlShift2));
  EXPECT_FALSE(shortcuts.is_registered(kCtrlShift2));
  // Removing a combination that is not held is reported as a failure rather than ignored.
  EXPECT_FALSE(shortcuts.unregister_hotkey(kCtrlShift2));
  EXPECT_TRUE(shortcuts.register_hotkey(kCtrlShift2));
}

}  // namespace
}  // namespace velmora::testing

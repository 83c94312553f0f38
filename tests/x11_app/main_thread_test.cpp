// Handing work to the thread that runs the main loop: the command worker's
// waits for a result, the order of posted tasks, and tasks that run a nested
// loop (a dialog) while others are queued behind them. No display needed:
// a plain GLib loop on the test's thread stands for the GTK one.
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/main_thread.h"
#include "platform/gtk/user_time.h"

namespace velmora::gtk {
namespace {

// Runs the loop on this thread until `done` holds (at most ~10 s).
template <typename Done>
void run_loop_until(Done done) {
  for (int i = 0; i < 100000 && !done(); ++i) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(100);
  }
}

TEST(MainThread, AWorkerGetsTheResultOfItsCallMadeOnTheMainThreadWithItsUserTime) {
  init_main_thread();
  const std::thread::id main_id = std::this_thread::get_id();
  std::atomic<bool> finished{false};
  std::thread::id ran_on;
  uint32_t time_seen = 0;
  std::string answer;
  std::thread worker([&] {
    ScopedUserTime scoped(4242);
    answer = call_on_main([&] {
      ran_on = std::this_thread::get_id();
      time_seen = current_user_time();
      return std::string("shown");
    });
    finished = true;
  });
  run_loop_until([&] { return finished.load(); });
  worker.join();
  EXPECT_EQ(answer, "shown");
  EXPECT_EQ(ran_on, main_id);
  EXPECT_EQ(time_seen, 4242u);
  EXPECT_EQ(current_user_time(), 0u) << "the time was the call's only";
  // On the main thread itself the call runs at once.
  EXPECT_EQ(call_on_main([] { return 7; }), 7);
}

TEST(MainThread, TasksBehindANestedLoopRunInsideItInTheirOrder) {
  init_main_thread();
  std::vector<std::string> order;
  bool nested_done = false;
  post_to_main([&] {
    order.push_back("dialog opens");
    // What a dialog does: a loop of its own until the user closes it, here
    // until the two tasks queued behind it have run.
    while (order.size() < 3) g_main_context_iteration(nullptr, TRUE);
    order.push_back("dialog closes");
    nested_done = true;
  });
  post_to_main([&] { order.push_back("first behind"); });
  post_to_main([&] { order.push_back("second behind"); });
  run_loop_until([&] { return nested_done; });
  EXPECT_EQ(order, (std::vector<std::string>{"dialog opens", "first behind", "second behind", "dialog closes"}));
}

TEST(MainThread, TasksFromSeveralThreadsRunOncePerPostAndInEachThreadsOrder) {
  init_main_thread();
  constexpr int kThreads = 4;
  constexpr int kTasks = 200;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTasks; ++i)
        post_to_main([&, t, i] {
          seen[t].push_back(i);
          ++ran;
        });
    });
  run_loop_until([&] { return ran.load() == kThreads * kTasks; });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

}  // namespace
}  // namespace velmora::gtk

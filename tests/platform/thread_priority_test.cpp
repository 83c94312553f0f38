#include "platform/thread_priority.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmora {
namespace {

TEST(ThreadPriority, LowersOnlyTheCallingThread) {
  const int before = thread_nice();
  int worker_nice = -100;
  int worker_after_second_call = -100;
  bool lowered = false;
  std::thread worker([&] {
    lowered = lower_thread_priority();
    worker_nice = thread_nice();
    // A second call keeps it where it is.
    lower_thread_priority();
    worker_after_second_call = thread_nice();
  });
  worker.join();
  EXPECT_TRUE(lowered);
  EXPECT_EQ(worker_nice, before > kBackgroundNice ? before : kBackgroundNice);
  EXPECT_EQ(worker_after_second_call, worker_nice);
  // The thread that started it keeps its own priority.
  EXPECT_EQ(thread_nice(), before);
}

}  // namespace
}  // namespace velmora

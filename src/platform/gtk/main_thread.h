// Work handed to the thread that runs the GTK main loop. GTK, GDK and
// WebKit may be touched only on that thread.
//
// Two ways in: post_to_main() queues a task and returns at once (a
// broadcast, a clipboard write, a page's answer); call_on_main() runs a
// task there and waits for its result (the program's commands, which run on
// the command worker, reach windows, dialogs and the tray this way).
//
// Waiting is one-way only: a worker may wait for the main thread, the main
// thread never waits for a worker (nor for a lock a worker may hold while it
// waits), so the two can never wait for each other.
//
// Thread contract: both are safe from any thread; the tasks run on the main
// thread, one at a time, in the order they were posted (across all posting
// threads, the order in which the queue's lock was taken). A task that
// iterates a nested main loop (a dialog) lets the tasks behind it run
// inside that loop, still in order.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/gtk/user_time.h"

namespace velmora::gtk {

// Records the calling thread as the main thread. REQUIRES: called once on
// the thread that runs the main loop, before the first post().
void init_main_thread();

// True on the main thread.
bool on_main_thread();

// Queues `task` to run on the main thread from the main loop. Never runs it
// inside the call, also when called on the main thread.
void post_to_main(std::function<void()> task);

// Runs `task` on the main thread and returns what it returns; on the main
// thread it runs at once. The caller's current user time (user_time.h) is
// the task's, so a focus asked for by a hotkey handler on the worker carries
// the hotkey's time. REQUIRES: the main loop runs (or will run) and the
// caller is not the main thread's own waiter.
template <typename Task>
auto call_on_main(Task&& task) -> std::invoke_result_t<Task&> {
  using Out = std::invoke_result_t<Task&>;
  if (on_main_thread()) return task();
  struct Slot {
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
    std::conditional_t<std::is_void_v<Out>, bool, std::optional<Out>> out{};
  } slot;
  const uint32_t time = current_user_time();
  post_to_main([&slot, &task, time] {
    ScopedUserTime scoped(time);
    if constexpr (std::is_void_v<Out>) {
      task();
    } else {
      slot.out.emplace(task());
    }
    std::lock_guard lock(slot.mu);
    slot.done = true;
    slot.cv.notify_one();
  });
  std::unique_lock lock(slot.mu);
  slot.cv.wait(lock, [&] { return slot.done; });
  if constexpr (!std::is_void_v<Out>) return std::move(*slot.out);
}

}  // namespace velmora::gtk

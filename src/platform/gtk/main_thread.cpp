#include "platform/gtk/main_thread.h"

#include <glib.h>

#include <deque>
#include <mutex>
#include <thread>

namespace velmora::gtk {

namespace {

std::thread::id g_main_id;

struct Queue {
  std::mutex mu;
  std::deque<std::function<void()>> tasks;
  bool scheduled = false;  // an idle source will drain the queue
};

Queue& queue() {
  static Queue* q = new Queue();  // never destroyed: workers may post until _exit
  return *q;
}

// One task per dispatch: a task that runs a nested main loop (a dialog, a
// clipboard wait) lets the next one run inside it from a source of its own,
// instead of holding the whole queue until it returns.
gboolean drain(gpointer) {
  Queue& q = queue();
  std::function<void()> task;
  {
    std::lock_guard<std::mutex> lock(q.mu);
    if (q.tasks.empty()) {
      q.scheduled = false;
      return G_SOURCE_REMOVE;
    }
    task = std::move(q.tasks.front());
    q.tasks.pop_front();
    if (q.tasks.empty())
      q.scheduled = false;
    else
      g_idle_add_full(G_PRIORITY_DEFAULT, drain, nullptr, nullptr);
  }
  task();
  return G_SOURCE_REMOVE;
}

}  // namespace

void init_main_thread() { g_main_id = std::this_thread::get_id(); }

bool on_main_thread() { return std::this_thread::get_id() == g_main_id; }

void post_to_main(std::function<void()> task) {
  Queue& q = queue();
  bool schedule = false;
  {
    std::lock_guard<std::mutex> lock(q.mu);
    q.tasks.push_back(std::move(task));
    if (!q.scheduled) {
      q.scheduled = true;
      schedule = true;
    }
  }
  // The default main context is the GTK loop's; g_idle_add_full is safe
  // from any thread and wakes the loop.
  if (schedule) g_idle_add_full(G_PRIORITY_DEFAULT, drain, nullptr, nullptr);
}

}  // namespace velmora::gtk

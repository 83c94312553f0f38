// Work handed to the thread that runs the GTK main loop. GTK, GDK and
// WebKit may be touched only on that thread; worker threads (OCR, imports,
// delayed captures) post what they need done (a broadcast, a clipboard
// write) and return at once, without waiting for the main thread, which may
// itself be waiting for a lock the worker holds.
//
// Thread contract: post() is safe from any thread; the tasks run on the main
// thread, one at a time, in the order they were posted (across all posting
// threads, the order in which post() took the queue's lock).
#pragma once

#include <functional>

namespace velmora::gtk {

// Records the calling thread as the main thread. REQUIRES: called once on
// the thread that runs the main loop, before the first post().
void init_main_thread();

// True on the main thread.
bool on_main_thread();

// Queues `task` to run on the main thread from the main loop. Never runs it
// inside the call, also when called on the main thread.
void post_to_main(std::function<void()> task);

}  // namespace velmora::gtk

// The CPU priority of background threads.
//
// OCR, imports, rebuilds and thumbnail making may keep every core busy for
// minutes; the windows, the web process and the command thread must still
// get the processor at once. On Linux a thread's nice value is its own
// (setpriority on its thread id), so each background thread lowers itself.
//
// Thread contract: each call acts on the calling thread only.
#pragma once

namespace velmora {

// The nice value of background work: well below the windows, still above
// whatever the user runs at idle priority.
inline constexpr int kBackgroundNice = 10;

// Lowers the calling thread to kBackgroundNice (never raises it: a thread
// already lower stays so). Returns false where the system refused.
bool lower_thread_priority();

// The calling thread's nice value.
int thread_nice();

}  // namespace velmora

// Scheduling of the calling thread, for work that may take every processor
// for minutes (recognising an imported folder) while the user's windows must
// stay quick.
//
// Thread contract: each call affects only the thread that makes it; safe to
// call from any number of threads at once.
#pragma once

namespace velmora {

// Lowers the calling thread's scheduling priority for good (a nice value of
// kBackgroundNice on Linux): a thread of normal priority that becomes ready
// runs before it, so it takes only the processor time that is left over.
// Does nothing when the system refuses; the thread then runs as before.
void lower_thread_priority();

inline constexpr int kBackgroundNice = 10;

}  // namespace velmora

#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmora {

void lower_thread_priority() {
  // On Linux a thread id names that one thread for setpriority: the
  // process's other threads keep their priority.
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  const int current = ::getpriority(PRIO_PROCESS, tid);
  if (current >= kBackgroundNice) return;
  (void)::setpriority(PRIO_PROCESS, tid, kBackgroundNice);
}

}  // namespace velmora

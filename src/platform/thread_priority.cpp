/*
 * Reads and lowers the calling thread's nice value through getpriority and setpriority on its
 * kernel thread id.
 */
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

namespace {

id_t own_thread_id() { return static_cast<id_t>(::syscall(SYS_gettid)); }

}  // namespace

int thread_nice() {
  // getpriority may legitimately return -1, so errno is cleared first.
  errno = 0;
  return ::getpriority(PRIO_PROCESS, own_thread_id());
}

bool lower_thread_priority() {
  if (thread_nice() >= kBackgroundNice) return true;
  return ::setpriority(PRIO_PROCESS, own_thread_id(), kBackgroundNice) == 0;
}

}  // namespace velmora

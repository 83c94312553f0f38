#include "mcp/clock.h"

#include <time.h>

namespace velmora::mcp {

Result<int64_t> mcp_now_secs() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  // tv_nsec is never negative, so a reading before the epoch has tv_sec < 0.
  if (ts.tv_sec < 0) return fail(kClockBeforeEpochMessage);
  return static_cast<int64_t>(ts.tv_sec);
}

}  // namespace velmora::mcp

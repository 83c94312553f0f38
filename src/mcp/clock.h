// velmora-mcp's reading of the wall clock, for the creation time of a new
// capture and the moment a capture is moved to the trash.
//
// Thread contract: safe for concurrent use.
#pragma once

#include <cstdint>

#include "library/result.h"

namespace velmora::mcp {

// The error of a clock set before 1970, with its cause after ": ".
inline constexpr const char* kClockBeforeEpochMessage =
    "system clock is before the Unix epoch: second time provided was later than self";

// Whole Unix seconds of the current time (the fraction dropped), or
// kClockBeforeEpochMessage when the clock reads before 1970-01-01 UTC.
Result<int64_t> mcp_now_secs();

}  // namespace velmora::mcp

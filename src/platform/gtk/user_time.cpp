/*
 * Keeps a per-thread user action time, which each ScopedUserTime sets and restores when it ends,
 * so scopes nest.
 */
#include "platform/gtk/user_time.h"

namespace velmora::gtk {

namespace {
thread_local uint32_t g_time = 0;
}

uint32_t current_user_time() { return g_time; }

ScopedUserTime::ScopedUserTime(uint32_t time) : previous_(g_time) { g_time = time; }
ScopedUserTime::~ScopedUserTime() { g_time = previous_; }

}  // namespace velmora::gtk

// The child processes of this process, found and ended.
//
// The desktop program restarts in place (exec of its own file): the process
// keeps its id, and so its children, which the new program image knows
// nothing of. WebKit's web and network processes of the old run would end
// (their connections close) and stay zombies forever. The restart ends and
// reaps them first; the start reaps whatever an earlier image left.
//
// Thread contract: safe from any thread. A child that another waiter (a
// GLib child watch) reaps meanwhile counts as ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace velmora {

// The direct children of this process, ended ones (zombies) included, as
// /proc lists them. Empty where /proc cannot be read.
std::vector<pid_t> child_processes();

// Records the children this process has now as handed over: a shell's
// `job & exec program` leaves its jobs to the program, and they are not the
// program's to end. Called once when the program image starts.
void note_inherited_children();

// child_processes() less those recorded by note_inherited_children().
std::vector<pid_t> own_child_processes();

// Asks each of `children` to end (SIGTERM), waits until each has ended or
// `grace` has passed, kills those still there (SIGKILL), and reaps them all.
// Returns how many were asked and are now gone.
size_t end_and_reap(const std::vector<pid_t>& children, std::chrono::milliseconds grace);

// Reaps the children that have ended, without waiting for any other.
// Returns how many were reaped.
size_t reap_ended_children();

}  // namespace velmora

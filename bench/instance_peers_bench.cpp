// How long the running program's main loop takes to run a waiting callback
// (what a page command needs first) while local peers hold connections to
// its single-instance socket: none, 8 that send nothing, one that sends a
// byte every 0.2 s; and how long a second start then waits for its answer.
//
//   instance_peers_bench
#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/single_instance.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int connect_to(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::perror("connect");
  return fd;
}

// Connects from another thread while the loop runs (the listen queue is short).
std::vector<int> connect_peers(const std::string& path, int count) {
  std::vector<int> fds;
  std::atomic<bool> done{false};
  std::thread other([&] {
    for (int i = 0; i < count; ++i) fds.push_back(connect_to(path));
    done = true;
  });
  while (!done) g_main_context_iteration(nullptr, FALSE);
  other.join();
  return fds;
}

double callback_latency_ms() {
  struct Slot {
    Clock::time_point start;
    double ms = -1;
  } slot{Clock::now()};
  g_timeout_add(
      0,
      [](gpointer data) {
        auto* s = static_cast<Slot*>(data);
        s->ms = ms_since(s->start);
        return G_SOURCE_REMOVE;
      },
      &slot);
  while (slot.ms < 0) g_main_context_iteration(nullptr, TRUE);
  return slot.ms;
}

double second_start_ms(const std::string& path) {
  const auto start = Clock::now();
  std::atomic<bool> done{false};
  std::thread other([&] {
    (void)velmora::gtk::claim_instance(path, [] {});
    done = true;
  });
  while (!done) g_main_context_iteration(nullptr, FALSE);
  other.join();
  return ms_since(start);
}

}  // namespace

int main() {
  char dir_template[] = "/tmp/velmora-peers-XXXXXX";
  const std::string dir = ::mkdtemp(dir_template);
  const std::string path = velmora::gtk::instance_socket_path(dir, "/bench-library");
  if (!velmora::gtk::claim_instance(path, [] {})) return 1;

  std::printf("no peer:                callback after %8.1f ms, second start answered in %8.1f ms\n",
              callback_latency_ms(), second_start_ms(path));
  std::vector<int> silent = connect_peers(path, 8);
  std::printf("8 silent peers:         callback after %8.1f ms, second start answered in %8.1f ms\n",
              callback_latency_ms(), second_start_ms(path));
  for (int fd : silent) ::close(fd);

  const int trickle = connect_peers(path, 1)[0];
  std::atomic<bool> stop{false};
  std::thread trickler([&] {
    while (!stop && ::send(trickle, "a", 1, MSG_NOSIGNAL) == 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  std::printf("1 peer, a byte / 0.2 s: callback after %8.1f ms, second start answered in %8.1f ms\n",
              callback_latency_ms(), second_start_ms(path));
  stop = true;
  trickler.join();
  ::close(trickle);
  ::unlink(path.c_str());
  ::rmdir(dir.c_str());
  return 0;
}

#include "platform/gtk/single_instance.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace velmora::gtk {

namespace {

constexpr std::string_view kRequest = "activate\n";
constexpr std::string_view kAnswer = "ok\n";
// A peer that connects and sends nothing holds the main loop no longer.
constexpr int kPeerTimeoutMs = 1000;

std::optional<sockaddr_un> address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

void set_timeout(int fd, int ms) {
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Reads up to `limit` bytes or until a newline.
std::string read_line(int fd, size_t limit) {
  std::string line;
  char c = 0;
  while (line.size() < limit) {
    const ssize_t n = ::recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line += c;
    if (c == '\n') break;
  }
  return line;
}

enum class Asked { kConfirmed, kNobody, kSilent, kFailed };

// Asks a running program to come forward; `error` takes the errno of a
// failure.
Asked ask_running(const sockaddr_un& address, int* error) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = errno;
    return Asked::kFailed;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    *error = errno;
    ::close(fd);
    // Nothing listens there: no socket, or one left by a run that ended.
    return *error == ECONNREFUSED || *error == ENOENT ? Asked::kNobody : Asked::kFailed;
  }
  // The running program answers from its main loop, which runs about a
  // second after it started.
  set_timeout(fd, 5000);
  const bool confirmed = write_all(fd, kRequest) && read_line(fd, kAnswer.size()) == kAnswer;
  ::close(fd);
  return confirmed ? Asked::kConfirmed : Asked::kSilent;
}

struct Listener {
  int fd = -1;
  std::function<void()> on_activate;
};

gboolean on_incoming(gint fd, GIOCondition, gpointer data) {
  auto* listener = static_cast<Listener*>(data);
  const int peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return G_SOURCE_CONTINUE;
  set_timeout(peer, kPeerTimeoutMs);
  const bool asked = read_line(peer, kRequest.size()) == kRequest;
  if (asked) (void)write_all(peer, kAnswer);
  ::close(peer);
  if (asked && listener->on_activate) listener->on_activate();
  return G_SOURCE_CONTINUE;
}

// -1 with errno set when the socket cannot be made.
int listen_at(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // Private from its first moment: no other user may ask us anything.
  const mode_t previous = ::umask(0177);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::umask(previous);
  if (bound != 0 || ::listen(fd, 8) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

std::string instance_socket_path(std::string_view runtime_dir, std::string_view data_dir) {
  gchar* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(data_dir.data()), data_dir.size());
  std::string name = "velmora-" + std::string(digest, 16) + ".sock";
  g_free(digest);
  std::string path(runtime_dir);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

Result<InstanceRole> claim_instance(const std::string& path, std::function<void()> on_activate) {
  const std::optional<sockaddr_un> address = address_of(path);
  if (!address) return fail("the instance socket's path is too long: " + path);
  // Two starts at the same moment: the one that loses the bind asks the
  // winner on the second round.
  for (int round = 0; round < 2; ++round) {
    int error = 0;
    switch (ask_running(*address, &error)) {
      case Asked::kConfirmed:
        return InstanceRole::kSecond;
      case Asked::kFailed:
        return fail("cannot reach " + path + ": " + std::strerror(error));
      case Asked::kSilent:
        // A process holds the socket but does not answer: it is not taken
        // away from it.
        return fail("the program listening at " + path + " does not answer");
      case Asked::kNobody:
        break;
    }
    ::unlink(path.c_str());
    const int fd = listen_at(*address);
    if (fd < 0) {
      if (errno == EADDRINUSE) continue;
      return fail("cannot listen at " + path + ": " + std::strerror(errno));
    }
    auto* listener = new Listener{fd, std::move(on_activate)};  // lives until the process ends
    g_unix_fd_add(fd, G_IO_IN, on_incoming, listener);
    return InstanceRole::kFirst;
  }
  return fail("cannot claim " + path);
}

}  // namespace velmora::gtk

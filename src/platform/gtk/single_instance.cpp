#include "platform/gtk/single_instance.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <set>
#include <string>

namespace velmora::gtk {

namespace {

constexpr std::string_view kRequest = "activate\n";
constexpr std::string_view kAnswer = "ok\n";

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

// What a peer may do before it is let go: send the request (nothing else
// is read), within this time from its connection, whatever pace it sends
// at. The main loop never waits for it: the socket is read when it has
// bytes.
constexpr int kPeerDeadlineMs = 2000;
// Peers served at once; further connections wait in the listen queue until
// one of these ends, so no number of peers makes the process run out of
// descriptors.
constexpr size_t kMaxPeers = 16;

struct Listener;

struct Peer {
  Listener* listener = nullptr;
  int fd = -1;
  std::string received;
  guint read_source = 0;
  guint deadline_source = 0;
};

struct Listener {
  int fd = -1;
  guint accept_source = 0;
  std::set<Peer*> peers;
  std::function<void()> on_activate;
};

constexpr guint kAcceptRetryMs = 100;

gboolean on_incoming(gint fd, GIOCondition, gpointer data);

void watch_accepts(Listener* listener) {
  if (listener->accept_source == 0 && listener->peers.size() < kMaxPeers)
    listener->accept_source = g_unix_fd_add(listener->fd, G_IO_IN, on_incoming, listener);
}

gboolean on_accept_retry(gpointer data) {
  watch_accepts(static_cast<Listener*>(data));
  return G_SOURCE_REMOVE;
}

void end_peer(Peer* peer) {
  Listener* listener = peer->listener;
  if (peer->read_source) g_source_remove(peer->read_source);
  if (peer->deadline_source) g_source_remove(peer->deadline_source);
  ::close(peer->fd);
  listener->peers.erase(peer);
  delete peer;
  watch_accepts(listener);
}

gboolean on_peer_deadline(gpointer data) {
  auto* peer = static_cast<Peer*>(data);
  peer->deadline_source = 0;
  end_peer(peer);
  return G_SOURCE_REMOVE;
}

gboolean on_peer_readable(gint fd, GIOCondition, gpointer data) {
  auto* peer = static_cast<Peer*>(data);
  char buffer[16];
  const size_t room = kRequest.size() - peer->received.size();
  const ssize_t n = ::recv(fd, buffer, std::min(room, sizeof buffer), MSG_DONTWAIT);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return G_SOURCE_CONTINUE;
  if (n <= 0) {
    peer->read_source = 0;
    end_peer(peer);
    return G_SOURCE_REMOVE;
  }
  peer->received.append(buffer, static_cast<size_t>(n));
  const bool complete = peer->received.size() == kRequest.size() || peer->received.back() == '\n';
  if (!complete) return G_SOURCE_CONTINUE;
  const bool asked = peer->received == kRequest;
  // The answer fits any socket's send buffer, which nothing has filled.
  if (asked) (void)::send(fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  Listener* listener = peer->listener;
  peer->read_source = 0;
  end_peer(peer);
  if (asked && listener->on_activate) listener->on_activate();
  return G_SOURCE_REMOVE;
}

gboolean on_incoming(gint fd, GIOCondition, gpointer data) {
  auto* listener = static_cast<Listener*>(data);
  while (listener->peers.size() < kMaxPeers) {
    const int peer_fd = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer_fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return G_SOURCE_CONTINUE;  // none waiting
      // No descriptor or memory to take it now: the queue is read again in
      // a moment instead of at every turn of the loop.
      listener->accept_source = 0;
      g_timeout_add(kAcceptRetryMs, on_accept_retry, listener);
      return G_SOURCE_REMOVE;
    }
    auto* peer = new Peer{listener, peer_fd, {}, 0, 0};
    listener->peers.insert(peer);
    peer->read_source =
        g_unix_fd_add(peer_fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_peer_readable, peer);
    peer->deadline_source = g_timeout_add(kPeerDeadlineMs, on_peer_deadline, peer);
  }
  // Full: the queue is read again once a peer ends.
  listener->accept_source = 0;
  return G_SOURCE_REMOVE;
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

namespace {

// A folder (not a link) owned by this user that no one else may enter or
// write: only the user can have put anything in it.
bool is_private_folder(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

Result<std::string> instance_socket_folder(const std::string& runtime_dir, const std::string& fallback) {
  struct stat st {};
  if (!runtime_dir.empty() && ::lstat(runtime_dir.c_str(), &st) == 0 && is_private_folder(st)) return runtime_dir;
  // A runtime folder others may write (a shared 1777 one) would let them
  // plant a socket or a folder at the name this library's socket takes.
  if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
    return fail("cannot make " + fallback + ": " + std::strerror(errno));
  if (::lstat(fallback.c_str(), &st) != 0) return fail("cannot read " + fallback + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return fail(fallback + " is not the user's own folder");
  if ((st.st_mode & 077) != 0 && ::chmod(fallback.c_str(), 0700) != 0)
    return fail("cannot make " + fallback + " private: " + std::strerror(errno));
  std::cerr << "velmora: "
            << (runtime_dir.empty() ? std::string("no runtime folder is set")
                                    : runtime_dir + " is not the user's own private folder")
            << "; the instance socket is made in " << fallback << std::endl;
  return fallback;
}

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
    auto* listener = new Listener{};  // lives until the process ends
    listener->fd = fd;
    listener->on_activate = std::move(on_activate);
    watch_accepts(listener);
    return InstanceRole::kFirst;
  }
  return fail("cannot claim " + path);
}

}  // namespace velmora::gtk

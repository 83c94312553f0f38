#include "mcp/server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "intake/ocr_worker.h"
#include "library/data_dir.h"
#include "library/file_store.h"
#include "library/paths.h"
#include "library/private_modes.h"
#include "library/schema.h"
#include "library/text_ends.h"
#include "mcp/protocol.h"

namespace velmora::mcp {

namespace {

constexpr size_t kReadChunk = 64 * 1024;

// Lines for standard error go out in one write each, unbuffered, so they
// never interleave with a tool's own lines.
void write_stderr_line(const std::string& text) { (void)write_all(STDERR_FILENO, "velmora-mcp: " + text + "\n"); }

}  // namespace

bool LineReader::fill() {
  char chunk[kReadChunk];
  if (first_wait_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) == 0) std::exchange(first_wait_, nullptr)();
  }
  // Never more than one byte beyond the longest line: that byte tells a
  // line of max_line_ bytes (an LF next) from a longer one.
  const size_t room = max_line_ + 1 - std::min(buffer_.size(), max_line_ + 1);
  if (room == 0) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, room));
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A client may hand over a non-blocking pipe: wait until it has data.
      pollfd p{fd_, POLLIN, 0};
      (void)::poll(&p, 1, -1);
      continue;
    }
    last_error_ = os_error(errno).message;
    return false;
  }
}

std::optional<LineReader::Line> LineReader::next() {
  for (;;) {
    const size_t lf = buffer_.find('\n', scanned_);
    if ((lf == std::string::npos ? buffer_.size() : lf) > max_line_) {
      ended_ = true;
      buffer_.clear();
      scanned_ = 0;
      Line line;
      line.too_long = true;
      return line;
    }
    if (lf != std::string::npos) {
      Line line;
      size_t end = lf;
      if (end > 0 && buffer_[end - 1] == '\r') --end;
      line.bytes.assign(buffer_, 0, end);
      buffer_.erase(0, lf + 1);
      scanned_ = 0;
      line.valid_utf8 = is_valid_utf8(line.bytes);
      return line;
    }
    scanned_ = buffer_.size();
    if (ended_ || !fill()) {
      ended_ = true;
      if (buffer_.empty()) return std::nullopt;
      // The last line without LF: nothing is removed from its end.
      Line line;
      line.bytes = std::move(buffer_);
      buffer_.clear();
      scanned_ = 0;
      line.valid_utf8 = is_valid_utf8(line.bytes);
      return line;
    }
  }
}

void ensure_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor, which is this one.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

int serve(ToolContext& ctx, int in_fd, int out_fd, std::function<void()> on_first_wait) {
  LineReader reader(in_fd);
  if (on_first_wait) reader.on_first_wait(std::move(on_first_wait));
  while (auto line = reader.next()) {
    if (!line->valid_utf8) {
      write_stderr_line("failed to read stdin: stream did not contain valid UTF-8");
      continue;
    }
    if (line->too_long) {
      const WireJson refusal = error_response(
          nullptr, kInvalidRequest, "Invalid Request: line longer than " + std::to_string(kMaxLineBytes) + " bytes");
      (void)write_all(out_fd, write_wire_json(refusal) + "\n");
      write_stderr_line("a request line is longer than " + std::to_string(kMaxLineBytes) +
                        " bytes; no more input is read");
      return 1;
    }
    const std::optional<WireJson> answer = handle_line(ctx, line->bytes);
    if (!answer) continue;
    if (auto written = write_all(out_fd, write_wire_json(*answer) + "\n"); !written) {
      write_stderr_line(written.error().message);
      return 1;
    }
  }
  if (reader.last_error()) write_stderr_line("failed to read stdin: " + *reader.last_error());
  return 0;
}

int mcp_main(const PlatformServices& services) {
  ::signal(SIGPIPE, SIG_IGN);
  ensure_standard_descriptors();

  auto dir = resolve_data_dir();
  if (!dir) {
    write_stderr_line(dir.error().message);
    return 1;
  }
  if (auto made = create_dir_all(join_path(*dir, "data")); !made) {
    write_stderr_line(made.error().message);
    return 1;
  }
  // Before the database opens: SQLite gives its log files the database
  // file's mode.
  (void)tighten_library_entries(*dir);
  auto db = open_database(join_path(*dir, "db.sqlite"));
  if (!db) {
    write_stderr_line(db.error().message);
    return 1;
  }

  ToolContext ctx;
  ctx.db = std::make_shared<SharedDatabase>(std::move(*db));
  ctx.data_dir = *dir;
  ctx.recognition = services.recognition;
  ctx.screen = services.screen;
  ctx.window_inspector = services.window_inspector;
  // Files a killed run of either program left behind, and modes an older
  // library still has, are looked for once the client first leaves the
  // server waiting: a run that answers a piped batch of requests and ends
  // does not pay for the look (the desktop program's start makes it too).
  // So is the fill of the search's table of text ends, where the library
  // needs one (the searches take the reference statement until it is done).
  const std::string data_dir = *dir;
  const bool fill_ends =
      ctx.db->with([](Database& conn) { return prepare_text_ends(conn); }).value_or(TextEndsOpen::kComplete) ==
      TextEndsOpen::kFilling;
  const int code = serve(ctx, STDIN_FILENO, STDOUT_FILENO, [data_dir, fill_ends, db = ctx.db] {
    spawn_startup_file_upkeep(data_dir);
    if (fill_ends) {
      std::thread([db] {
        if (auto filled = fill_text_ends(*db, std::chrono::milliseconds(5)); !filled)
          write_stderr_line("search index fill stopped: " + filled.error().message);
      }).detach();
    }
  });
  ctx.db.reset();  // closes the database before the process ends
  return code;
}

}  // namespace velmora::mcp

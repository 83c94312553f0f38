// velmora-mcp as a process: start-up (descriptors, data directory, database)
// and the loop that reads one message per line from standard input and
// writes one answer per line to standard output.
//
// Thread contract: everything runs on the process's one thread. The loop
// reads the next line only after the previous answer has been written and
// flushed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "library/file_store.h"
#include "library/result.h"
#include "mcp/tools.h"

namespace velmora::mcp {

// The most bytes a request line may hold before its LF: 1 MiB. The largest
// requests the protocol sends are a tools/call with a folder path (at most
// 4,096 bytes on Linux) or a search text, and an initialize with the
// client's capabilities, a few KiB; a line 250 times the longest path is no
// request, and holding it costs the server one MiB, not whatever a peer
// sends (a 100 MB line took 518 MB before the bound).
inline constexpr size_t kMaxLineBytes = size_t{1} << 20;

// Reads lines from a descriptor. A line ends with LF; a last line without LF
// counts as a line. The reader never holds more than max_line + 1 bytes: a
// line with more than max_line bytes before its LF is reported as too long
// and ends the input, nothing past it read.
class LineReader {
 public:
  explicit LineReader(int fd, size_t max_line = kMaxLineBytes) : fd_(fd), max_line_(max_line) {}

  struct Line {
    std::string bytes;  // without the LF, and without one CR before a removed LF
    bool valid_utf8 = true;
    bool too_long = false;  // bytes is then empty, and the input has ended
  };

  // The next line; nothing once the input has ended. A read error other
  // than an interruption also ends the input (it would repeat for ever), and
  // its text is kept in last_error().
  std::optional<Line> next();
  const std::optional<std::string>& last_error() const { return last_error_; }

  // Called once, the first time a read finds no input waiting: the client
  // is between requests, and work that can wait starts then.
  void on_first_wait(std::function<void()> work) { first_wait_ = std::move(work); }

 private:
  bool fill();
  int fd_;
  size_t max_line_;
  std::function<void()> first_wait_;
  std::string buffer_;
  size_t scanned_ = 0;  // bytes of buffer_ known to hold no LF
  bool ended_ = false;
  std::optional<std::string> last_error_;
};

// Answers are written with velmora::write_all (library/file_store.h).
using velmora::write_all;

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file the program opens later (the database) can take the place of
// standard output and receive answers; a closed standard input then reads
// as an empty input.
void ensure_standard_descriptors();

// Answers the lines of `in_fd` on `out_fd` until the input ends (0) or an
// answer cannot be written (1, after "velmora-mcp: {error}" on standard
// error). A line that is not valid UTF-8, or a read error, gives
// "velmora-mcp: failed to read stdin: {error}" and no answer. A line longer
// than kMaxLineBytes is answered with the JSON-RPC error -32600
// "Invalid Request: line longer than 1048576 bytes" (id null), and the
// server ends (1): where the next request would start is not known without
// reading the rest of that line.
// `on_first_wait`, when given, runs once when the input first has nothing
// waiting (see LineReader::on_first_wait).
int serve(ToolContext& ctx, int in_fd, int out_fd, std::function<void()> on_first_wait = {});

// The services the program's main hands over; they outlive the call.
struct PlatformServices {
  TextRecognitionService* recognition = nullptr;
  ScreenCapture* screen = nullptr;
  WindowInspector* window_inspector = nullptr;
};

// The program: ignores SIGPIPE (a closed client end is then a write error,
// not a signal), secures descriptors 0 to 2, resolves the data directory,
// creates its "data" folder, opens "db.sqlite", then serves standard input.
// Returns the exit code: 0 at the end of input, 1 after a fatal error, which
// is written to standard error as "velmora-mcp: {error}".
int mcp_main(const PlatformServices& services);

}  // namespace velmora::mcp

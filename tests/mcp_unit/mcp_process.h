// Runs the built velmora-mcp program as a client would: a child process
// with pipes on its standard input, output and error, started with
// posix_spawn and a chosen environment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::mcp::testing {

// The program under test (set by the build).
const char* mcp_binary();

struct McpRun {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when it ended by a signal
  int signal = 0;
  bool timed_out = false;
};

struct McpRunOptions {
  std::string data_dir;  // VELMORA_DATA_DIR; unset when nullopt below
  bool set_data_dir = true;
  std::vector<std::string> extra_env;  // "NAME=value"
  // What the child gets as descriptor 0, 1 or 2 instead of a pipe:
  // "closed", "dir:<path>" (a directory opened for reading), "write-only"
  // (the write end of a pipe as standard input), or "" for the pipe.
  std::string stdin_kind, stdout_kind, stderr_kind;
  // Closes our end of the output pipe before writing any input, so the
  // child's first answer meets a closed pipe.
  bool close_stdout_early = false;
  int timeout_seconds = 60;
};

// Starts the program, writes `input` to it, closes its input and collects
// its output until it ends. The child starts with SIGPIPE at its default
// action, whatever the test process does with it.
McpRun run_mcp(const std::string& input, const McpRunOptions& options);

}  // namespace velmora::mcp::testing

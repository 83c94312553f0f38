// The program's own process and the desktop's programs on Linux: exit with
// _exit after flushing the standard streams (detached threads never meet
// destroyed globals), restart by exec of the running program file with the
// arguments it was started with, folders and files handed to xdg-open, and
// "show in the file manager" through the FileManager1 D-Bus interface that
// file managers provide (the folder opened with xdg-open where none
// answers, watched for a moment so that its failure is reported).
//
// Thread contract: safe for concurrent use from any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

namespace velmora::gtk {

class LinuxProcessControl final : public ProcessControl {
 public:
  // `argv` as main received it; kept for restart().
  explicit LinuxProcessControl(std::vector<std::string> argv);

  void exit(int code) override;
  Status restart() override;
  Status open(std::string_view target) override;
  Status reveal(std::string_view path) override;

 private:
  std::vector<std::string> argv_;
};

// Flushes the standard streams and ends the process with `code` at once.
[[noreturn]] void exit_now(int code);

}  // namespace velmora::gtk

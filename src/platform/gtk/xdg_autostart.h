// Start at login on a Linux desktop: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/velmora.desktop (~/.config when the variable is
// unset or not absolute), which the session starts at login.
//
// Thread contract: safe for concurrent use (each call works on the file
// alone; the entry is replaced atomically).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/data_dir.h"
#include "platform/autostart.h"

namespace velmora::gtk {

class XdgAutostart final : public Autostart {
 public:
  // The whole entry that starts `executable` (the program decides what it
  // says; this service only puts it in place).
  using EntryText = std::function<std::string(std::string_view executable)>;

  // `env` reads XDG_CONFIG_HOME and HOME; `executable` is the program to
  // start (empty: the one running now, /proc/self/exe resolved).
  explicit XdgAutostart(EntryText entry, EnvReader env = read_process_env, std::string executable = "");

  Status set_enabled(bool enabled) override;

  // The entry's path, or an error when neither variable gives a folder.
  Result<std::string> entry_path() const;

 private:
  EntryText entry_;
  EnvReader env_;
  std::string executable_;
};

}  // namespace velmora::gtk

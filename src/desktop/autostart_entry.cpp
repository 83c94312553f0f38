#include "desktop/autostart_entry.h"

#include "library/texts.h"

namespace velmora {

std::string exec_argument(std::string_view path) {
  // Inside a quoted argument the entry format reserves " ` $ \ (each
  // escaped with a backslash); % starts a field code and is doubled.
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The key's value is itself a string in which a backslash is escaped.
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string autostart_entry(std::string_view executable) {
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=velmora\n"
      "Comment=" +
      std::string(library::text::kProgramDescription) +
      "\n"
      "Exec=" +
      exec_argument(executable) +
      "\n"
      "Icon=velmora\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  return entry;
}

}  // namespace velmora

/*
 * Unsets each inspector variable except the server one under automation; each name is copied to a
 * std::string for its terminating NUL.
 */
#include "platform/inspector_environment.h"

#include <cstdlib>
#include <string>

namespace velmora {

void clear_inspector_environment(bool automation) {
  for (std::string_view name : kInspectorVariables) {
    if (automation && name == kInspectorServerVariable) continue;
    ::unsetenv(std::string(name).c_str());
  }
}

}  // namespace velmora

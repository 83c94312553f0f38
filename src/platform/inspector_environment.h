// WebKit's remote inspector is switched on from the environment: when
// WEBKIT_INSPECTOR_SERVER or WEBKIT_INSPECTOR_HTTP_SERVER names an address
// as WebKit starts, it serves every page of the process (the library's
// titles, texts and the command bridge) to anyone who reaches that address.
// An environment is easily inherited from a shell profile or a desktop
// session, so the program clears these variables before WebKit starts.
//
// The one exception is a WebDriver session (the --automation switch):
// WebKitWebDriver reaches the program's views through the inspector server
// it names in WEBKIT_INSPECTOR_SERVER, so that variable is kept then. The
// HTTP inspector is no part of automation and is cleared always.
//
// Thread contract: call once at start, before any other thread exists
// (setenv and unsetenv are not safe against concurrent getenv).
#pragma once

#include <array>
#include <string_view>

namespace velmora {

// The variables WebKitGTK 4.1 (2.50) reads to start an inspector server.
inline constexpr std::string_view kInspectorServerVariable = "WEBKIT_INSPECTOR_SERVER";
inline constexpr std::string_view kInspectorHttpServerVariable = "WEBKIT_INSPECTOR_HTTP_SERVER";
inline constexpr std::array<std::string_view, 2> kInspectorVariables = {kInspectorServerVariable,
                                                                        kInspectorHttpServerVariable};

// Removes the inspector variables from the process environment; with
// `automation` WEBKIT_INSPECTOR_SERVER stays.
void clear_inspector_environment(bool automation);

}  // namespace velmora

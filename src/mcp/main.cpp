// velmora-mcp: the screenshot library as a Model Context Protocol server on
// standard input and output. It reads no command-line arguments.
#include "mcp/recognition_module.h"
#include "mcp/server.h"
#include "platform/x11_screen.h"
#include "platform/x11_window_inspector.h"

int main() {
  // The X services connect on first use, so a server without a display works
  // for every tool but the screen capture; the recognition engine is loaded
  // on first use too.
  velmora::X11ScreenCapture screen;
  velmora::X11WindowInspector window_inspector;
  velmora::mcp::LazyRecognitionService recognition(velmora::mcp::running_program_dir());
  velmora::mcp::PlatformServices services;
  services.recognition = &recognition;
  services.screen = &screen;
  services.window_inspector = &window_inspector;
  return velmora::mcp::mcp_main(services);
}

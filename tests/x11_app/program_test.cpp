// The real velmora program on an X display with a window manager, driven as a
// user would drive it. Each test starts its own program on a private data
// folder and ends it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "library/paths.h"
#include "platform/gtk/single_instance.h"
#include "intake/image_resize.h"
#include "support/temp_dir.h"
#include "x11_app/app_driver.h"
#include "x11_app/tray_host.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  }
  // Starts the program and waits until its library window shows the page.
  void start(AppDriver& app) {
    app.start();
    ASSERT_TRUE(app.wait_main_visible(true)) << app.output();
    ASSERT_TRUE(wait_until([&] { return page_ready(app); }, 30s)) << app.output();
  }
  // The page has painted its tool bar once the word "Capture" can be read.
  bool page_ready(AppDriver& app) {
    auto id = app.main_window();
    if (!id) return false;
    auto g = app.geometry(*id);
    return g && app.find_word("Capture", *g).has_value();
  }
  WindowGeometry main_geometry(AppDriver& app) {
    auto id = app.main_window();
    EXPECT_TRUE(id.has_value());
    auto g = id ? app.geometry(*id) : std::nullopt;
    EXPECT_TRUE(g.has_value());
    return g.value_or(WindowGeometry{});
  }
  void xdotool(const std::string& args) { ASSERT_EQ(run_command("xdotool " + args).status, 0) << args; }
};

TEST_F(ProgramTest, MainWindowMapsWithTheTitleAndSizeOfItsSpecAndShowsThePage) {
  AppDriver app;
  start(app);
  auto id = app.main_window();
  ASSERT_TRUE(id);
  const WindowGeometry g = main_geometry(app);
  EXPECT_EQ(g.width, 1100);
  EXPECT_EQ(g.height, 760);
  // No frame from the window manager: the page draws its own title bar.
  const std::string extents = run_command("xprop -id " + std::to_string(*id) + " _NET_FRAME_EXTENTS").out;
  EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;
  const std::string name = run_command("xprop -id " + std::to_string(*id) + " _NET_WM_NAME").out;
  EXPECT_NE(name.find("\"velmora\""), std::string::npos) << name;

  const RgbaImage shot = crop(capture_screen(), g.x, g.y, g.width, g.height);
  save_png(shot, std::filesystem::current_path().string() +
                     "/x11_app-main-window.png");  // kept beside the test program to look at
  EXPECT_GT(distinct_colours(shot), 50u) << "a blank window has a colour or two";
  bool search = false;
  for (const WordBox& w : read_words(shot)) search = search || w.text.rfind("Settings", 0) == 0;
  EXPECT_TRUE(search) << "the tool bar's Settings button is on screen";
  // The tray host is missing under Xvfb: said once, and the program runs.
  const std::string out = app.output();
  const std::string line = "no system tray is running";
  ASSERT_NE(out.find(line), std::string::npos) << out;
  EXPECT_EQ(out.find(line, out.find(line) + 1), std::string::npos) << out;
  EXPECT_TRUE(app.running());
}

TEST_F(ProgramTest, RegionHotkeyShowsTheOverlayAndADragStoresACaptureWithThumbnailAndText) {
  AppDriver app;
  start(app);
  // Another program's window with words on it, below the library window.
  const std::string png = app.root() + "/words.png";
  ASSERT_EQ(run_command("convert -size 700x120 xc:white -fill black -pointsize 52 -annotate +20+80 "
                        "'Quarterly invoice 2026' " +
                        png)
                .status,
            0);
  ASSERT_EQ(run_command("display -title words-window -geometry +40+940 " + png + " >/dev/null 2>&1 & echo $! > " +
                        app.root() + "/display.pid")
                .status,
            0);
  struct Cleanup {
    std::string pid_file;
    ~Cleanup() { run_command("kill $(cat " + pid_file + ") 2>/dev/null"); }
  } cleanup{app.root() + "/display.pid"};
  ASSERT_TRUE(
      wait_until([&] { return !run_command("xdotool search --onlyvisible --name words-window").out.empty(); }, 10s));
  usleep(500 * 1000);

  xdotool("key ctrl+shift+2");
  ASSERT_TRUE(wait_until([&] { return !app.windows("velmora — 範囲選択", true).empty(); }, 10s)) << app.output();
  auto overlay = app.geometry(app.windows("velmora — 範囲選択", true).front());
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->x, 0);
  EXPECT_EQ(overlay->y, 0);
  EXPECT_EQ(overlay->width, 1920);
  EXPECT_EQ(overlay->height, 1080);
  save_png(capture_screen(), std::filesystem::current_path().string() + "/x11_app-overlay.png");

  const int x0 = 40, y0 = 940, x1 = 740, y1 = 1060;
  xdotool("mousemove " + std::to_string(x0) + " " + std::to_string(y0) + " mousedown 1");
  xdotool("mousemove " + std::to_string((x0 + x1) / 2) + " " + std::to_string((y0 + y1) / 2));
  xdotool("mousemove " + std::to_string(x1) + " " + std::to_string(y1));
  usleep(200 * 1000);
  xdotool("mouseup 1");

  ASSERT_TRUE(wait_until([&] { return app.query("SELECT ocr_state FROM captures") == "1"; }, 60s))
      << app.query("SELECT ocr_state || ' ' || coalesce(ocr_error,'') FROM captures").value_or("no capture") << "\n"
      << app.output();
  EXPECT_TRUE(app.windows("velmora — 範囲選択", true).empty()) << "the overlay hides";
  EXPECT_EQ(app.query("SELECT width || 'x' || height FROM captures"),
            std::to_string(x1 - x0) + "x" + std::to_string(y1 - y0));
  const std::string sha = app.query("SELECT sha256 FROM captures").value_or("");
  ASSERT_FALSE(sha.empty());
  EXPECT_TRUE(file_exists(app.data_dir() + "/" + thumb_rel_path(sha))) << "thumbnail written";
  const std::string text = app.query("SELECT group_concat(text, ' ') FROM ocr_lines").value_or("");
  EXPECT_NE(text.find("invoice"), std::string::npos) << text;
}

TEST_F(ProgramTest, CloseWithCloseToTrayOnHidesAndTheSearchHotkeyBringsTheWindowBackFocused) {
  // Hidden to a tray icon that a tray shows.
  TrayHost host(1700, 0);
  ASSERT_TRUE(host.started());
  AppDriver app;
  start(app);
  ASSERT_TRUE(wait_until([&] { return host.icon() != 0; }, 15s)) << app.output();
  auto id = app.main_window();
  ASSERT_TRUE(id);
  xdotool("windowactivate --sync " + std::to_string(*id));
  xdotool("key alt+F4");  // the window manager's close: a close request
  ASSERT_TRUE(app.wait_main_visible(false, 10s)) << app.output();
  EXPECT_TRUE(app.running());

  xdotool("key ctrl+shift+f");
  ASSERT_TRUE(app.wait_main_visible(true, 10s)) << app.output();
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", *id);
  ASSERT_TRUE(wait_until(
      [&] {
        const std::string active = run_command("xprop -root _NET_ACTIVE_WINDOW").out;
        return active.size() >= std::strlen(hex) && active.ends_with(std::string(hex) + "\n");
      },
      10s))
      << "the library window is focused: " << run_command("xprop -root _NET_ACTIVE_WINDOW").out;
  // The search box has the keyboard focus: typed text lands in it. (The
  // page selects the box's text when the event arrives; on a busy machine
  // that may come after the first typed letter, hence the pause.)
  usleep(2000 * 1000);
  xdotool("type --delay 40 invoice");
  const WindowGeometry g = main_geometry(app);
  // The page selects the box's text when the event arrives; on a loaded
  // machine that can land after the first typed letter, which the next one
  // then replaces, so the word's tail is what shows the focus.
  const bool typed = wait_until([&] { return app.find_word("invoice", g) || app.find_word("nvoice", g); }, 10s);
  if (!typed) save_png(capture_screen(), std::filesystem::current_path().string() + "/x11_app-search-focus.png");
  EXPECT_TRUE(typed) << "the typed word shows in the search box";
}

// Closing the library window with the window manager's Alt+F4 ends the
// program with code 0 where it is not to stay hidden: close to tray off; or,
// close to tray on, no tray host shows the icon, so a hidden library window
// could be reached by no control.
TEST_F(ProgramTest, ClosingTheLibraryWindowEndsTheProgramWithCodeZeroUnlessItHidesToATray) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
  };
  const Case cases[] = {
      {"close to tray off", {{"onboarded", "1"}, {"close_to_tray", "false"}}},
      {"no tray host", {{"onboarded", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppDriver app(c.settings);
    start(app);
    if (HasFatalFailure()) return;
    auto id = app.main_window();
    ASSERT_TRUE(id);
    xdotool("windowactivate --sync " + std::to_string(*id));
    xdotool("key alt+F4");
    EXPECT_EQ(app.wait_exit(15s), std::optional<int>(0)) << app.output();
  }
}

// A second start on the same library brings the running program's window
// to the front (here from minimised) and ends; no second window appears.
TEST_F(ProgramTest, ASecondStartBringsTheRunningWindowToTheFrontAndEnds) {
  AppDriver app;
  start(app);
  auto id = app.main_window();
  ASSERT_TRUE(id);
  xdotool("windowminimize --sync " + std::to_string(*id));
  ASSERT_TRUE(app.wait_main_visible(false, 10s));
  std::string second;
  EXPECT_EQ(app.start_again(20s, &second), std::optional<int>(0)) << second;
  EXPECT_NE(second.find("already running"), std::string::npos) << second;
  ASSERT_TRUE(app.wait_main_visible(true, 10s)) << app.output();
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", *id);
  EXPECT_TRUE(wait_until(
      [&] {
        const std::string active = run_command("xprop -root _NET_ACTIVE_WINDOW").out;
        return active.ends_with(std::string(hex) + "\n");
      },
      10s))
      << "the library window is focused: " << run_command("xprop -root _NET_ACTIVE_WINDOW").out;
  EXPECT_TRUE(app.running());
  EXPECT_EQ(app.windows("velmora", true).size(), 1u) << "one library window";
}

// With the runtime folder shared with other users (mode 1777), a socket
// another user planted at the library's name answers as if the program ran:
// the program does not ask it, runs, and a second start still finds it.
TEST_F(ProgramTest, ASocketPlantedInASharedRuntimeFolderNeitherAnswersForTheProgramNorStopsIt) {
  AppDriver app;
  const std::string runtime = app.root() + "/run";
  ASSERT_EQ(::chmod(runtime.c_str(), 01777), 0);
  char* library = ::realpath(app.data_dir().c_str(), nullptr);
  ASSERT_NE(library, nullptr);
  const std::string planted = gtk::instance_socket_path(runtime, library);
  std::free(library);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, planted.data(), planted.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  std::atomic<int> asked{0};
  std::thread impostor([&] {
    for (;;) {
      const int peer = ::accept(listener, nullptr, nullptr);
      if (peer < 0) return;
      ++asked;
      (void)::send(peer, "ok\n", 3, MSG_NOSIGNAL);
      ::close(peer);
    }
  });

  start(app);
  EXPECT_TRUE(app.main_window()) << app.output();
  EXPECT_TRUE(app.running()) << app.output();
  std::string second;
  EXPECT_EQ(app.start_again(20s, &second), std::optional<int>(0)) << second;
  EXPECT_NE(second.find("already running"), std::string::npos) << second;
  EXPECT_TRUE(app.running());
  EXPECT_EQ(asked.load(), 0) << "the planted socket was asked";
  ::shutdown(listener, SHUT_RDWR);
  ::close(listener);
  impostor.join();
}

TEST_F(ProgramTest, AnImageOnTheClipboardIsImported) {
  AppDriver app;
  start(app);
  // A picture with words, put on the clipboard by another program.
  const std::string png = app.root() + "/clip.png";
  ASSERT_EQ(
      run_command("convert -size 420x90 xc:white -fill black -pointsize 40 -annotate +10+60 'Quarterly report' " + png)
          .status,
      0);
  ASSERT_EQ(run_command("xclip -selection clipboard -t image/png -i " + png + " >/dev/null 2>&1 &").status, 0);
  usleep(300 * 1000);
  const WindowGeometry g = main_geometry(app);
  auto button = app.find_word("Clipboard", g);
  ASSERT_TRUE(button) << "the Clipboard button is on screen";
  xdotool("mousemove " + std::to_string(button->cx()) + " " + std::to_string(button->cy()) + " click 1");
  ASSERT_TRUE(wait_until([&] { return app.query("SELECT app_name FROM captures") == "clipboard"; }, 20s))
      << app.output();
  EXPECT_EQ(app.query("SELECT width || 'x' || height FROM captures"), "420x90");
  ASSERT_TRUE(wait_until([&] { return app.query("SELECT ocr_state FROM captures") == "1"; }, 60s));
  EXPECT_NE(app.query("SELECT group_concat(text, ' ') FROM ocr_lines").value_or("").find("Quarterly"),
            std::string::npos);
  run_command("pkill -x xclip >/dev/null 2>&1");
}

TEST_F(ProgramTest, StartAtLoginWritesTheAutostartEntryInTheUsersConfigFolder) {
  AppDriver app({{"onboarded", "1"}, {"autostart", "true"}});
  app.start();
  const std::string entry = app.config_dir() + "/autostart/velmora.desktop";
  ASSERT_TRUE(wait_until([&] { return file_exists(entry); }, 30s)) << app.output();
  const std::string text = read_text_file(entry);
  EXPECT_NE(text.find("Exec=\"" + std::string(VELMORA_BINARY) + "\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Type=Application\n"), std::string::npos);
}

TEST_F(ProgramTest, StartAtLoginOffRemovesAnEntryLeftBefore) {
  AppDriver app;
  const std::string entry = app.config_dir() + "/autostart/velmora.desktop";
  ::mkdir((app.config_dir() + "/autostart").c_str(), 0700);
  write_text_file(entry, "[Desktop Entry]\nType=Application\nExec=velmora\n");
  start(app);
  ASSERT_TRUE(wait_until([&] { return !file_exists(entry); }, 20s));
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// With a system tray running, the icon docks; a left click shows the hidden
// library window, and the menu's last item quits with code 0.
TEST_F(ProgramTest, TrayIconShowsTheLibraryOnALeftClickAndItsMenuQuits) {
  TrayHost host(1700, 0);
  ASSERT_TRUE(host.started());
  AppDriver app;
  start(app);
  ASSERT_TRUE(wait_until([&] { return host.icon() != 0; }, 15s)) << app.output();
  EXPECT_EQ(app.output().find("no system tray is running"), std::string::npos) << app.output();

  auto id = app.main_window();
  ASSERT_TRUE(id);
  xdotool("windowminimize --sync " + std::to_string(*id));
  ASSERT_TRUE(app.wait_main_visible(false, 10s));
  usleep(300 * 1000);
  xdotool("mousemove 1716 16 click 1");
  ASSERT_TRUE(app.wait_main_visible(true, 10s)) << "a left click on the icon restores the library window";

  // The right button opens the menu; Up from no selection picks its last
  // item, "終了".
  xdotool("mousemove 1716 16 click 3");
  usleep(800 * 1000);
  save_png(capture_screen(), std::filesystem::current_path().string() + "/x11_app-tray-menu.png");
  xdotool("key Up");
  usleep(200 * 1000);
  xdotool("key Return");
  EXPECT_EQ(app.wait_exit(15s), std::optional<int>(0)) << app.output();
}

// A free TCP port on 127.0.0.1 (taken and let go at once).
int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t size = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool something_listens(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return connected;
}

// An inspector address inherited from the environment opens no inspector:
// a normal start serves its pages to no one on loopback.
TEST_F(ProgramTest, AnInheritedInspectorAddressServesNothing) {
  const int http_port = free_loopback_port();
  const int server_port = free_loopback_port();
  const std::string http = "127.0.0.1:" + std::to_string(http_port);
  const std::string server = "127.0.0.1:" + std::to_string(server_port);
  ::setenv("WEBKIT_INSPECTOR_HTTP_SERVER", http.c_str(), 1);
  ::setenv("WEBKIT_INSPECTOR_SERVER", server.c_str(), 1);
  AppDriver app;
  app.start();
  ::unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
  ::unsetenv("WEBKIT_INSPECTOR_SERVER");
  ASSERT_TRUE(app.wait_main_visible(true)) << app.output();
  ASSERT_TRUE(wait_until([&] { return page_ready(app); }, 30s)) << app.output();
  EXPECT_FALSE(something_listens(http_port)) << "the HTTP inspector is served at " << http;
  EXPECT_FALSE(something_listens(server_port)) << "the remote inspector is served at " << server;
  EXPECT_EQ(app.output().find("inspector"), std::string::npos) << app.output();
}

}  // namespace
}  // namespace velmora::testing

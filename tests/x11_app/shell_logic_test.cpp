// The parts of the GTK shell that need no display: hotkeys in X11 terms,
// clipboard pixels, the autostart entry, file-dialog globs, the buttons of
// the pages' dialogs, the resize edges and placement of windows, and the
// single-instance socket.
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "config/app_context.h"
#include "desktop/autostart_entry.h"
#include "desktop/windows_tray.h"
#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_tray.h"
#include "platform/gtk/hotkey_keys.h"
#include "platform/gtk/script_dialogs.h"
#include "platform/gtk/single_instance.h"
#include "platform/gtk/web_sandbox.h"
#include "platform/gtk/window_frame.h"
#include "platform/gtk/xdg_autostart.h"
#include "support/temp_dir.h"

namespace velmora::gtk {
namespace {

// The core protocol's modifier masks (X.h defines them as macros beside
// `None`, which clashes with the test framework).
constexpr unsigned ShiftMask = 1u << 0, LockMask = 1u << 1, ControlMask = 1u << 2, Mod1Mask = 1u << 3,
                   Mod2Mask = 1u << 4, Mod4Mask = 1u << 6;

TEST(HotkeyKeys, KeySymbolsModifiersAndLockVariants) {
  EXPECT_EQ(keysym_for_key("KeyF"), std::optional<unsigned long>(XK_f));
  EXPECT_EQ(keysym_for_key("Digit2"), std::optional<unsigned long>(XK_2));
  EXPECT_EQ(keysym_for_key("F12"), std::optional<unsigned long>(XK_F12));
  EXPECT_EQ(keysym_for_key("F24"), std::optional<unsigned long>(XK_F24));
  EXPECT_EQ(keysym_for_key("Numpad7"), std::optional<unsigned long>(XK_KP_7));
  EXPECT_EQ(keysym_for_key("ArrowLeft"), std::optional<unsigned long>(XK_Left));
  EXPECT_EQ(keysym_for_key("Backquote"), std::optional<unsigned long>(XK_grave));
  EXPECT_FALSE(keysym_for_key("F25").has_value());
  EXPECT_FALSE(keysym_for_key("Keyf").has_value());
  EXPECT_EQ(x_modifier_mask(Hotkey::kControl | Hotkey::kShift), unsigned(ControlMask | ShiftMask));
  EXPECT_EQ(x_modifier_mask(Hotkey::kAlt | Hotkey::kSuper), unsigned(Mod1Mask | Mod4Mask));

  const unsigned base = ControlMask | ShiftMask;
  EXPECT_EQ(lock_variants(base, Mod2Mask),
            (std::vector<unsigned>{base, base | LockMask, base | Mod2Mask, base | LockMask | Mod2Mask}));
  EXPECT_EQ(lock_variants(base, 0), (std::vector<unsigned>{base, base | LockMask}));
  // xdotool's ctrl+shift+2 arrives as 0x5, with Num Lock on as 0x15.
  EXPECT_EQ(significant_state(0x15), base);
  EXPECT_EQ(significant_state(0x5 | LockMask), base);
}

TEST(ClipboardPixels, RowstrideIsHonouredAndAlphaAdded) {
  // A 5x4 RGB image with rows padded to 16 bytes, as GTK hands it over.
  std::vector<uint8_t> rgb(16 * 4, 0xEE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) rgb[y * 16 + x * 3 + c] = static_cast<uint8_t>(y * 50 + x * 10 + c);
  auto image = rgba_from_pixels(rgb.data(), 5, 4, 16, 3, 8);
  ASSERT_TRUE(image.has_value()) << image.error().message;
  ASSERT_EQ(image->rgba.size(), 5u * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = &image->rgba[(y * 5 + x) * 4];
      EXPECT_EQ(p[0], y * 50 + x * 10);
      EXPECT_EQ(p[2], y * 50 + x * 10 + 2);
      EXPECT_EQ(p[3], 255);
    }
  std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0};  // 2x1 padded to 12
  auto with_alpha = rgba_from_pixels(rgba.data(), 2, 1, 12, 4, 8);
  ASSERT_TRUE(with_alpha.has_value());
  EXPECT_EQ(with_alpha->rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(rgba_from_pixels(rgb.data(), 5, 4, 16, 3, 16).has_value());
  EXPECT_FALSE(rgba_from_pixels(rgb.data(), 5, 4, 14, 3, 8).has_value());
  EXPECT_FALSE(rgba_from_pixels(rgb.data(), 0, 4, 16, 3, 8).has_value());
}

TEST(XdgAutostartTest, EntryIsWrittenReplacedAndRemoved) {
  testing::TempDir dir;
  const std::string config = dir.file("config");
  XdgAutostart autostart(
      autostart_entry,
      [&](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "XDG_CONFIG_HOME") return config;
        return std::nullopt;
      },
      "/opt/velmora $x/velmora");
  ASSERT_TRUE(autostart.set_enabled(true));
  const std::string entry = config + "/autostart/velmora.desktop";
  const std::string text = testing::read_text_file(entry);
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=velmora\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Exec=\"/opt/velmora \\\\$x/velmora\"\n"), std::string::npos) << text;
  ASSERT_TRUE(autostart.set_enabled(true));  // renewing an entry is fine
  ASSERT_TRUE(autostart.set_enabled(false));
  EXPECT_FALSE(testing::file_exists(entry));
  EXPECT_TRUE(autostart.set_enabled(false)) << "no entry to remove is success";
}

TEST(XdgAutostartTest, ConfigFolderFallsBackToHomeAndRefusesRelativeOnes) {
  XdgAutostart relative(autostart_entry, [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "XDG_CONFIG_HOME") return std::string("rel/config");
    if (std::string(name) == "HOME") return std::string("/home/u");
    return std::nullopt;
  });
  EXPECT_EQ(relative.entry_path(), std::string("/home/u/.config/autostart/velmora.desktop"));
  XdgAutostart none(autostart_entry, [](const char*) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_FALSE(none.entry_path().has_value());
  EXPECT_EQ(exec_argument("/a b/100%/v\"q`"), R"("/a b/100%%/v\\"q\\`")");
}

TEST(FileDialogs, FilterGlobsIgnoreLetterCase) {
  EXPECT_EQ(case_insensitive_glob("json"), "*.[jJ][sS][oO][nN]");
  EXPECT_EQ(case_insensitive_glob("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(case_insensitive_glob("a*"), "*.[aA][*]");
}

// The tray shows a hotkey's text as GTK's accelerator label: the modifier
// names are the settings' own, read without regard to ASCII letter case,
// and nothing else counts as a modifier.
TEST(TrayAccelerator, ModifierNamesInAnyAsciiCase) {
  struct Case {
    const char* text;
    std::optional<std::pair<unsigned, unsigned>> key;  // keyval, modifiers
  } cases[] = {
      {"CmdOrCtrl+Shift+2", std::pair{unsigned{GDK_KEY_2}, unsigned{GDK_CONTROL_MASK | GDK_SHIFT_MASK}}},
      {"COMMANDORCONTROL+shift+F", std::pair{unsigned{GDK_KEY_F}, unsigned{GDK_CONTROL_MASK | GDK_SHIFT_MASK}}},
      {"aLt+Super+F9", std::pair{unsigned{GDK_KEY_F9}, unsigned{GDK_MOD1_MASK | GDK_SUPER_MASK}}},
      {"Option+a", std::pair{unsigned{GDK_KEY_a}, unsigned{GDK_MOD1_MASK}}},
      {"\xEF\xBC\xA3trl+2", std::nullopt},  // a full-width C is no ASCII letter
      {"Hyper+2", std::nullopt},
      {"Ctrl+", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_accelerator(c.text);
    ASSERT_EQ(parsed.has_value(), c.key.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->keyval, c.key->first) << c.text;
    EXPECT_EQ(parsed->modifiers, c.key->second) << c.text;
  }
}

TEST(FileDialogs, StartInThePicturesFolderTheLibraryFallsBackTo) {
  velmora::testing::TempDir home;
  const auto env = [&](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "HOME") return home.path();
    return std::nullopt;
  };
  // No user-dirs file and no Pictures folder yet: the home folder.
  EXPECT_EQ(dialog_start_folder(env), home.path());
  std::filesystem::create_directories(home.file("Pictures"));
  EXPECT_EQ(dialog_start_folder(env), home.file("Pictures"));
  // A user-dirs file names another one.
  std::filesystem::create_directories(home.file("Bilder"));
  velmora::testing::write_text_file(home.file(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(dialog_start_folder(env), home.file("Bilder"));
}

TEST(MainWindowConfig, TheConfigurationAndTheBackEndDeclareTheSameWindow) {
  EXPECT_EQ(build_context(nullptr).main_window.label, main_window_spec().label);
  const WindowSpec a = build_context(nullptr).main_window;
  const WindowSpec b = main_window_spec();
  EXPECT_EQ(a.page, b.page);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.min_size, b.min_size);
  EXPECT_EQ(a.decorations, b.decorations);
  EXPECT_EQ(a.visible, b.visible);
  EXPECT_EQ(a.skip_taskbar, b.skip_taskbar);
}

TEST(ScriptDialogs, ButtonsSpeakThePagesLanguageAndEnglishOtherwise) {
  const struct {
    const char* language;
    const char* ok;
    const char* cancel;
  } cases[] = {
      {"en", "OK", "Cancel"},    {"de", "OK", "Abbrechen"},   {"ja", "OK", "キャンセル"}, {"ru", "ОК", "Отмена"},
      {"zh-TW", "確定", "取消"}, {"pt-BR", "OK", "Cancelar"}, {"tr", "Tamam", "İptal"},   {"", "OK", "Cancel"},
      {"xx", "OK", "Cancel"},    {"DE", "OK", "Cancel"},  // the pages' codes, exactly
  };
  for (const auto& c : cases) {
    const DialogButtons buttons = dialog_buttons(c.language);
    EXPECT_EQ(buttons.ok, c.ok) << c.language;
    EXPECT_EQ(buttons.cancel, c.cancel) << c.language;
  }
  // Every language of the pages has its own Cancel word.
  for (const char* code :
       {"en", "ja", "de", "es", "fr", "id", "it", "ko", "nl", "pl", "pt-BR", "ru", "tr", "uk", "vi", "zh-CN", "zh-TW"})
    EXPECT_TRUE(code == std::string("en") || dialog_buttons(code).cancel != "Cancel") << code;
}

TEST(ScriptDialogs, TitleIsTheQuestionsFirstLineCutOnACharacter) {
  const std::string long_japanese = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "削";  // 3 bytes each
    return s;
  }();
  const struct {
    std::string question;
    std::string title;
  } cases[] = {
      {"Delete this image?", "Delete this image?"},
      {"Empty the trash?\nThis cannot be undone.", "Empty the trash?"},
      {"Line with trailing blanks  \r\nsecond", "Line with trailing blanks"},
      {"", "velmora"},
      {"\nonly a second line", "velmora"},
      {std::string(130, 'a'), std::string(120, 'a') + "…"},
      // Forty characters fill the 120 bytes; one byte more and the cut falls inside one.
      {long_japanese, long_japanese.substr(0, 120) + "…"},
      {"x" + long_japanese, "x" + long_japanese.substr(0, 117) + "…"},
  };
  for (const auto& c : cases) EXPECT_EQ(dialog_title(c.question, "velmora"), c.title) << c.question;
}

TEST(WindowFrame, TheBandAlongEachSideResizesAndCornersResizeDiagonally) {
  const int w = 1100, h = 760;
  const struct {
    const char* name;
    double x, y;
    std::optional<GdkWindowEdge> edge;
  } cases[] = {
      {"inside", 550, 380, std::nullopt},
      {"just inside the band's end", kResizeBand, 380, std::nullopt},
      {"left", 0, 380, GDK_WINDOW_EDGE_WEST},
      {"right", w - 1, 380, GDK_WINDOW_EDGE_EAST},
      {"top", 550, 2, GDK_WINDOW_EDGE_NORTH},
      {"bottom", 550, h - 3, GDK_WINDOW_EDGE_SOUTH},
      {"top left corner", 1, 1, GDK_WINDOW_EDGE_NORTH_WEST},
      {"along the top near the left corner", kResizeCorner - 1, 0, GDK_WINDOW_EDGE_NORTH_WEST},
      {"along the left near the top corner", 0, kResizeCorner - 1, GDK_WINDOW_EDGE_NORTH_WEST},
      {"top right", w - 2, 3, GDK_WINDOW_EDGE_NORTH_EAST},
      {"bottom left", 2, h - 10, GDK_WINDOW_EDGE_SOUTH_WEST},
      {"bottom right", w - 1, h - 1, GDK_WINDOW_EDGE_SOUTH_EAST},
      {"near a corner but off the band", kResizeCorner - 1, kResizeCorner - 1, std::nullopt},
      {"outside", -1, 380, std::nullopt},
      {"outside below", 550, h, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(resize_edge_at(c.x, c.y, w, h), c.edge) << c.name;
  EXPECT_FALSE(resize_edge_at(0, 0, 0, 0).has_value()) << "a window of no size";
}

TEST(WindowFrame, AWindowPlacedBySystemOpensInsideTheWorkArea) {
  const Box screen{0, 0, 1920, 1080};
  const Box below_panel{0, 32, 1280, 768};
  const Box second_monitor{1920, 0, 1280, 1024};
  const struct {
    const char* name;
    int width, height;
    Box area;
    int frame;
    Box placed;
  } cases[] = {
      {"centred", 560, 580, screen, 40, {680, 230, 560, 580}},
      {"below a panel", 560, 580, below_panel, 40, {360, 106, 560, 580}},
      {"on the library window's monitor", 860, 640, second_monitor, 40, {2130, 172, 860, 640}},
      {"taller than the area: shrunk to fit with its title bar", 560, 900, {0, 0, 800, 600}, 40, {120, 0, 560, 560}},
      {"never below the minimum", 560, 580, {0, 0, 400, 300}, 40, {0, 0, 460, 460}},
      {"no frame", 500, 600, {0, 0, 1000, 1000}, 0, {250, 200, 500, 600}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(place_in_area(c.width, c.height, 460, 460, c.area, c.frame), c.placed) << c.name;
}

TEST(SingleInstance, TheSocketIsNamedAfterTheLibraryAndFitsAnAddress) {
  const std::string a = instance_socket_path("/run/user/1000", "/home/ann/Pictures/velmora");
  EXPECT_EQ(a, instance_socket_path("/run/user/1000/", "/home/ann/Pictures/velmora"));
  EXPECT_NE(a, instance_socket_path("/run/user/1000", "/home/ann/other-library"));
  EXPECT_EQ(a.rfind("/run/user/1000/velmora-", 0), 0u) << a;
  EXPECT_EQ(a.size(), std::string("/run/user/1000/velmora-").size() + 16 + std::string(".sock").size()) << a;
  EXPECT_LT(instance_socket_path("/run/user/1000", std::string(4000, 'x')).size(), sizeof(sockaddr_un{}.sun_path));
}

// The running program is the one whose main loop answers; the second start
// is confirmed, and the first's handler runs once per start.
TEST(SingleInstance, ASecondClaimIsAnsweredByTheFirstAndALeftSocketIsTakenOver) {
  testing::TempDir dir;
  const std::string path = instance_socket_path(dir.path(), "/library");
  // A socket left by a run that ended: bound, and nobody listens.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  int activations = 0;
  auto first = claim_instance(path, [&] { ++activations; });
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_EQ(*first, InstanceRole::kFirst);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the user may ask";

  for (int start = 1; start <= 2; ++start) {
    std::atomic<bool> done{false};
    Result<InstanceRole> second = fail("not run");
    std::thread other([&] {
      second = claim_instance(path, [] {});
      done = true;
    });
    while (!done) g_main_context_iteration(nullptr, FALSE);
    other.join();
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_EQ(*second, InstanceRole::kSecond) << "start " << start;
    EXPECT_EQ(activations, start);
  }
}

// The sandbox is asked for only where bubblewrap runs; otherwise the reason
// is given (and the pages run as before).
TEST(WebSandbox, TurnedOffWithItsReasonWhereBubblewrapCannotRun) {
  testing::TempDir dir;
  auto script = [&](const std::string& name, const std::string& body) {
    const std::string path = dir.file(name);
    testing::write_text_file(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0700);
    return path;
  };
  const std::string works = script("bwrap-works", "exit 0");
  const std::string refuses =
      script("bwrap-refuses", "echo 'bwrap: No permissions to creating new namespace' >&2\nexit 1");
  const std::string proxy = script("proxy", "exit 0");
  const struct {
    const char* name;
    std::string bwrap;
    std::string proxy;
    std::optional<std::string> reason;
  } cases[] = {
      {"runs", works, proxy, std::nullopt},
      {"no namespaces", refuses, proxy,
       "bubblewrap cannot make its namespaces here: bwrap: No permissions to creating new namespace"},
      {"not installed", dir.file("none"), proxy, "bubblewrap (" + dir.file("none") + ") is not installed"},
      {"no D-Bus proxy", works, dir.file("none"), "xdg-dbus-proxy (" + dir.file("none") + ") is not installed"},
  };
  for (const auto& c : cases) EXPECT_EQ(web_sandbox_unavailable(c.bwrap, c.proxy), c.reason) << c.name;
}

int connect_to(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  return fd;
}

// True once the listener has closed its end: the peer reads the end of
// the stream (or a reset), not just "nothing yet".
bool closed_by_listener(int fd) {
  char c;
  const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Runs the default main loop until `done` holds.
void iterate_until(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, FALSE);
}

// Connects `count` peers from another thread while the main loop serves
// the listener (the listen queue holds only a few unaccepted peers).
std::vector<int> connect_while_serving(const std::string& path, int count) {
  std::vector<int> fds;
  std::atomic<bool> finished{false};
  std::thread other([&] {
    for (int i = 0; i < count; ++i) fds.push_back(connect_to(path));
    finished = true;
  });
  iterate_until([&] { return finished.load(); });
  other.join();
  return fds;
}

Result<InstanceRole> claim_from_another_start(const std::string& path) {
  std::atomic<bool> finished{false};
  Result<InstanceRole> role = fail("not run");
  std::thread other([&] {
    role = claim_instance(path, [] {});
    finished = true;
  });
  iterate_until([&] { return finished.load(); });
  other.join();
  return role;
}

// Local peers of the same user that connect and send nothing, send a byte
// now and then, or send more than a request: the main loop runs its other
// work at once, and a real second start is still answered.
TEST(SingleInstance, PeersThatSendNothingOrTrickleNeitherStallTheLoopNorTakeTheProgramsPlace) {
  testing::TempDir dir;
  const std::string path = instance_socket_path(dir.path(), "/library");
  int activations = 0;
  auto first = claim_instance(path, [&] { ++activations; });
  ASSERT_TRUE(first) << first.error().message;

  std::vector<int> silent = connect_while_serving(path, 10);
  const int flood = silent.back();
  silent.pop_back();
  const std::string garbage(64 * 1024, 'x');
  ASSERT_GT(::send(flood, garbage.data(), garbage.size(), MSG_NOSIGNAL | MSG_DONTWAIT), 0);
  // A peer sending one byte of a request at a time at its own pace, until
  // the listener lets it go.
  const int trickle = silent.back();
  silent.pop_back();
  std::atomic<bool> trickle_dropped{false};
  std::thread trickler([&] {
    const std::string request = "activate\n";
    for (size_t i = 0; !trickle_dropped; i = (i + 1) % (request.size() - 1)) {
      if (::send(trickle, &request[i], 1, MSG_NOSIGNAL) != 1) break;
      pollfd p{trickle, POLLIN, 0};
      if (::poll(&p, 1, 200) > 0) break;  // closed by the listener
    }
    trickle_dropped = true;
  });

  // A page command's turn on the main loop comes while every peer is
  // connected; before, each silent peer held the loop for a second.
  const auto scheduled = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::duration> ran_after;
  g_timeout_add(
      0,
      [](gpointer data) {
        auto* pair = static_cast<
            std::pair<std::chrono::steady_clock::time_point, std::optional<std::chrono::steady_clock::duration>*>*>(
            data);
        *pair->second = std::chrono::steady_clock::now() - pair->first;
        delete pair;
        return G_SOURCE_REMOVE;
      },
      new std::pair<std::chrono::steady_clock::time_point, std::optional<std::chrono::steady_clock::duration>*>(
          scheduled, &ran_after));
  iterate_until([&] { return ran_after.has_value(); });
  EXPECT_LT(*ran_after, std::chrono::milliseconds(1000)) << "the main loop waited for a peer";

  // A second start is answered while those peers are still connected.
  auto second = claim_from_another_start(path);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_EQ(*second, InstanceRole::kSecond);
  EXPECT_EQ(activations, 1);
  // The flood is cut at the length of a request, the others at their
  // deadline: none keeps a descriptor of the program.
  iterate_until([&] { return closed_by_listener(flood); });
  iterate_until([&] { return trickle_dropped.load(); });
  for (int fd : silent) iterate_until([&] { return closed_by_listener(fd); });
  trickler.join();
  for (int fd : silent) ::close(fd);
  ::close(flood);
  ::close(trickle);
  EXPECT_EQ(activations, 1) << "no peer but the real start was taken for one";

  // More silent peers than are served at once: the start waits in the
  // queue until a place is free, and is answered.
  silent = connect_while_serving(path, 20);
  auto third = claim_from_another_start(path);
  ASSERT_TRUE(third) << third.error().message;
  EXPECT_EQ(*third, InstanceRole::kSecond);
  EXPECT_EQ(activations, 2);
  for (int fd : silent) ::close(fd);
}

// The socket's folder is the user's own and closed to others, or the
// program's own folder is taken: in a shared folder another user could
// plant a socket that answers for the program, or a folder at its name.
TEST(SingleInstance, ARuntimeFolderOthersMayWriteIsNotUsed) {
  testing::TempDir dir;
  const std::string fallback = dir.file("own");
  enum class Expect { kRuntime, kFallback };
  const struct {
    const char* name;
    std::function<std::string()> make;
    Expect expect;
  } cases[] = {
      {"private, the user's",
       [&] {
         const std::string d = dir.file("private");
         ::mkdir(d.c_str(), 0700);
         return d;
       },
       Expect::kRuntime},
      {"shared 1777 with a socket planted at the name",
       [&] {
         const std::string d = dir.file("shared-socket");
         ::mkdir(d.c_str(), 0777);
         ::chmod(d.c_str(), 01777);
         // Listens and never answers: a start asking it would wait, then fail.
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const std::string planted = instance_socket_path(d, "/library");
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::memcpy(address.sun_path, planted.data(), planted.size());
         EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         EXPECT_EQ(::listen(fd, 8), 0);
         return d;
       },
       Expect::kFallback},
      {"shared 1777 with a folder planted at the name",
       [&] {
         const std::string d = dir.file("shared-folder");
         ::mkdir(d.c_str(), 0777);
         ::chmod(d.c_str(), 01777);
         ::mkdir(instance_socket_path(d, "/library").c_str(), 0777);
         return d;
       },
       Expect::kFallback},
      {"readable by the group",
       [&] {
         const std::string d = dir.file("group");
         ::mkdir(d.c_str(), 0750);
         ::chmod(d.c_str(), 0750);
         return d;
       },
       Expect::kFallback},
      {"a link to a private folder",
       [&] {
         const std::string d = dir.file("link");
         ::mkdir(dir.file("target").c_str(), 0700);
         EXPECT_EQ(::symlink(dir.file("target").c_str(), d.c_str()), 0);
         return d;
       },
       Expect::kFallback},
      {"none", [] { return std::string(); }, Expect::kFallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string runtime = c.make();
    const Result<std::string> folder = instance_socket_folder(runtime, fallback);
    ASSERT_TRUE(folder) << folder.error().message;
    EXPECT_EQ(*folder, c.expect == Expect::kRuntime ? runtime : fallback);
    struct stat st {};
    ASSERT_EQ(::lstat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string path = instance_socket_path(*folder, "/library-" + std::string(c.name));
    // The program runs the library: it is not told that another one does.
    auto role = claim_instance(path, [] {});
    ASSERT_TRUE(role) << role.error().message;
    EXPECT_EQ(*role, InstanceRole::kFirst);
  }

  // The program's own folder made private when it was left open, and not
  // taken when it is a link or not a folder.
  ::chmod(fallback.c_str(), 0755);
  ASSERT_TRUE(instance_socket_folder(dir.file("shared-folder"), fallback));
  struct stat st {};
  ASSERT_EQ(::stat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::symlink(dir.file("target").c_str(), dir.file("own-link").c_str());
  EXPECT_FALSE(instance_socket_folder(dir.file("shared-folder"), dir.file("own-link")));
  testing::write_text_file(dir.file("own-file"), "x");
  EXPECT_FALSE(instance_socket_folder(dir.file("shared-folder"), dir.file("own-file")));
  if (::geteuid() == 0) {
    // Another user's folders, private or not, are not the user's own.
    const std::string foreign = dir.file("foreign");
    ::mkdir(foreign.c_str(), 0700);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_EQ(instance_socket_folder(foreign, fallback).value_or(""), fallback);
    EXPECT_FALSE(instance_socket_folder(dir.file("shared-folder"), foreign));
  }
}

}  // namespace
}  // namespace velmora::gtk

// The parts of the GTK shell that need no display: hotkeys in X11 terms,
// clipboard pixels, the autostart entry and file-dialog globs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/app_context.h"
#include "desktop/autostart_entry.h"
#include "desktop/windows_tray.h"
#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/hotkey_keys.h"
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

}  // namespace
}  // namespace velmora::gtk

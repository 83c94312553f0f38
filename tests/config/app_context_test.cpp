// The built-in configuration: identity, main window, plugin settings, icon,
// package description and grant, built on the named 8 MiB thread.
#include "config/app_context.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "config/default_icon.h"

namespace velmora {
namespace {

// Goes up from the fixtures folder to the source root. A file that cannot be opened gives an empty
// text, so the find checks below fail rather than throw.
std::string read_source_file(const std::string& relative) {
  // The fixtures folder is tests/fixtures of the source tree.
  std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/../../" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AppContextTest, IdentityAndPackage) {
  const AppContext context = build_context(nullptr);
  EXPECT_EQ(context.identity.product_name, "velmora");
  EXPECT_EQ(context.identity.version, "0.3.0");
  EXPECT_EQ(context.identity.identifier, "com.velmora.app");
  EXPECT_EQ(context.package.name, "velmora");
  // The package version is compared field by field as 0.3.0 with both string parts empty.
  EXPECT_EQ(context.package.version, (SemanticVersion{0, 3, 0, "", ""}));
  EXPECT_EQ(context.package.description, "撮ったスクリーンショットが、後から必ず見つかるツール");
  EXPECT_FALSE(context.package.authors.empty());
}

TEST(AppContextTest, MainWindowSpec) {
  const WindowSpec w = build_context(nullptr).main_window;
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(w.title, "velmora");
  EXPECT_EQ(w.size, (LogicalSize{1100, 760}));
  ASSERT_TRUE(w.min_size.has_value());
  EXPECT_EQ(*w.min_size, (LogicalSize{720, 480}));
  EXPECT_FALSE(w.position.has_value()) << "placed by the system, not centred";
  EXPECT_TRUE(w.visible);
  EXPECT_TRUE(w.resizable);
  EXPECT_FALSE(w.decorations);
  EXPECT_FALSE(w.transparent);
  EXPECT_FALSE(w.always_on_top);
  EXPECT_FALSE(w.skip_taskbar);
  EXPECT_TRUE(w.shadow);
}

// plugin_settings holds only the updater entry, and that entry has exactly two members. The single
// endpoint must be https with a fixed path and no query or {} placeholders. Only the key's length
// is checked.
TEST(AppContextTest, UpdaterSettingsHaveOneHttpsEndpointAndAMinisignKey) {
  const AppContext context = build_context(nullptr);
  ASSERT_TRUE(context.plugin_settings.is_object());
  ASSERT_EQ(context.plugin_settings.size(), 1u);
  const Json& updater = context.plugin_settings.at("updater");
  ASSERT_EQ(updater.size(), 2u);
  const UpdaterSettings settings = context.updater();
  ASSERT_EQ(settings.endpoints.size(), 1u);
  const std::string& url = settings.endpoints.front();
  EXPECT_TRUE(url.starts_with("https://")) << url;
  EXPECT_TRUE(url.ends_with("/updates/latest.json")) << url;
  EXPECT_EQ(url.find('?'), std::string::npos);
  EXPECT_EQ(url.find('{'), std::string::npos) << "no variable parts";
  EXPECT_EQ(settings.pubkey.size(), 152u);
}

TEST(AppContextTest, DefaultIconIs32By32Rgba) {
  const IconImage& icon = build_context(nullptr).default_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // 32 × 32 pixels × 4 bytes = 4096. Byte 3 is the top-left pixel's alpha, and (16·32+16)·4+3 =
  // 2115 is the alpha of the pixel at row 16, column 16.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Transparent corners (a rounded square), an opaque middle.
  EXPECT_EQ(icon.rgba[3], 0);
  EXPECT_EQ(icon.rgba[(16 * 32 + 16) * 4 + 3], 255);
}

TEST(AppContextTest, BuildSettingsAndGrant) {
  const AppContext context = build_context(nullptr);
  EXPECT_EQ(context.build.dev_url, "http://localhost:5180/");
  EXPECT_EQ(context.build.frontend_dist, "../dist");
  // The grant's command count is pinned, so adding or removing a granted command must update it.
  EXPECT_EQ(context.grant.commands.size(), 111u);
}

TEST(AppContextTest, BuilderThreadGivesTheSameContext) {
  // The result holds either a context or an error. On failure, the error's message is printed.
  auto built = run_context_builder(nullptr);
  ASSERT_TRUE(built.has_value()) << built.error().message;
  const AppContext direct = build_context(nullptr);
  EXPECT_EQ(built->identity.version, direct.identity.version);
  EXPECT_EQ(built->main_window.label, direct.main_window.label);
  EXPECT_EQ(built->default_icon.rgba, direct.default_icon.rgba);
  EXPECT_EQ(built->plugin_settings, direct.plugin_settings);
}

// The version must be 0.3.0 in CMakeLists.txt, in the desktop entry (followed by a newline) and in
// kAppVersion, so bumping one without the others fails.
TEST(AppContextTest, VersionIsTheSameWhereverItIsWritten) {
  EXPECT_NE(read_source_file("CMakeLists.txt").find("project(velmora VERSION 0.3.0 "), std::string::npos);
  EXPECT_NE(read_source_file("data/velmora.desktop").find("X-Velmora-Version=0.3.0\n"), std::string::npos);
  EXPECT_EQ(std::string(kAppVersion), "0.3.0");
}

}  // namespace
}  // namespace velmora

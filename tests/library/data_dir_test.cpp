/*
 * Tests how the data directory is chosen from environment variables and how a leading tilde is
 * expanded. Each test builds its environment with env_of, so resolve_data_dir and expand_home see
 * only the map they are given and never the process's real variables. Some tests also create real
 * folders, links and user-dirs files in temporary directories, because the resolver consults the
 * file system for those.
 */
#include "library/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "support/temp_dir.h"

namespace velmora {
namespace {

// The map is captured by value, so the returned reader stays valid after the caller's map is gone.
// A name missing from the map reads as unset (nullopt), which is not the same as a present empty
// string; the empty-override and "HOME empty" cases rely on that difference.
EnvReader env_of(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// The override wins even when HOME is also set, and its trailing slash is dropped. A relative or
// empty override is taken against the working directory.
TEST(ResolveDataDir, FirstCandidateWins) {
  testing::TempDir home;
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string expected;
  } cases[] = {
      {"override taken as it is", {{"VELMORA_DATA_DIR", "/srv/lib/"}, {"HOME", home.path()}}, "/srv/lib"},
      {"relative override made absolute", {{"VELMORA_DATA_DIR", "rel/lib"}}, cwd + "/rel/lib"},
      {"empty override is the working directory", {{"VELMORA_DATA_DIR", ""}}, cwd},
      {"pictures folder", {{"HOME", home.path()}}, home.path() + "/Pictures/velmora"},
      {"application data folder without a home", {{"XDG_DATA_HOME", "/xdg/data"}}, "/xdg/data/com.velmora.app"},
      // A relative XDG variable is invalid and ignored, as if it were unset.
      {"relative XDG_DATA_HOME is ignored", {{"XDG_DATA_HOME", "xdg/data"}}, ""},
  };
  for (const auto& c : cases) {
    auto dir = resolve_data_dir(env_of(c.env));
    // An empty expected value marks a case where no directory may be found. The message prints
    // whatever came back, so a wrong answer shows its path.
    if (c.expected.empty()) {
      EXPECT_FALSE(dir) << c.name << ": " << dir.value_or("");
      continue;
    }
    ASSERT_TRUE(dir) << c.name;
    EXPECT_EQ(*dir, c.expected) << c.name;
  }
  // With no variables at all no candidate applies, and the failure carries a fixed message text.
  auto none = resolve_data_dir(env_of({}));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message, "保存先ディレクトリを解決できません");
}

TEST(ResolveDataDir, ParentStepsAreLeftToTheFileSystem) {
  // "link/.." is the parent of the link's target, not the folder holding the
  // link: collapsing it by text would open another library.
  testing::TempDir root;
  // This builds root/a/b and a link root/link to it. On disk, root/link/../lib is root/a/lib,
  // while collapsing it as text would give root/lib.
  std::filesystem::create_directories(root.file("a/b"));
  std::filesystem::create_directory_symlink(root.file("a/b"), root.file("link"));
  const std::string given = root.file("link/../lib");
  EXPECT_EQ(resolve_data_dir(env_of({{"VELMORA_DATA_DIR", given}})).value(), given);
  // The redundant "./", the "//" and the trailing slash are tidied, but the ".." after the link
  // stays, so both spellings equal the given string.
  EXPECT_EQ(resolve_data_dir(env_of({{"VELMORA_DATA_DIR", root.file("./link//../lib/")}})).value(), given);
}

TEST(ResolveDataDir, RelativeXdgConfigHomeIsIgnored) {
  testing::TempDir home, work;
  // The file under work/conf names another Pictures folder. The result would point there if the
  // relative XDG_CONFIG_HOME were taken against the working directory.
  testing::write_text_file(work.file("conf/user-dirs.dirs"), "XDG_PICTURES_DIR=\"/elsewhere/Pics\"\n");
  const auto cwd = std::filesystem::current_path();
  // The working directory is switched so that "conf" would reach that file. It is restored before
  // any assertion, so a failure cannot leave later tests in the wrong directory.
  std::filesystem::current_path(work.path());
  auto dir = resolve_data_dir(env_of({{"HOME", home.path()}, {"XDG_CONFIG_HOME", "conf"}}));
  std::filesystem::current_path(cwd);
  EXPECT_EQ(dir.value(), home.path() + "/Pictures/velmora");
}

TEST(ResolveDataDir, XdgUserDirsPicturesFolder) {
  testing::TempDir home;
  testing::write_text_file(home.file(".config/user-dirs.dirs"),
                           "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  // $HOME in the file is replaced by the HOME value, so "$HOME/Bilder" gives home/Bilder and the
  // application's folder name is appended.
  EXPECT_EQ(resolve_data_dir(env_of({{"HOME", home.path()}})).value(), home.path() + "/Bilder/velmora");
  // A Pictures entry that names the home folder itself means "none".
  testing::write_text_file(home.file(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/\"\n");
  EXPECT_EQ(resolve_data_dir(env_of({{"HOME", home.path()}})).value(), home.path() + "/Pictures/velmora");
}

TEST(ExpandHome, OnlyALeadingTildeOfTheUsersOwnHomeIsExpanded) {
  const struct {
    const char* name;
    std::string path;
    std::optional<std::string> home;
    std::string expanded;
  } cases[] = {
      {"tilde alone", "~", "/home/ann", "/home/ann"},
      {"tilde slash", "~/", "/home/ann", "/home/ann/"},
      {"a folder below home", "~/Pictures/shots", "/home/ann", "/home/ann/Pictures/shots"},
      {"home with a trailing slash", "~/Pictures", "/home/ann/", "/home/ann/Pictures"},
      {"home is the root", "~/Pictures", "/", "/Pictures"},
      {"another user's home is not looked up", "~bob/Pictures", "/home/ann", "~bob/Pictures"},
      {"a tilde further on", "/data/~/x", "/home/ann", "/data/~/x"},
      {"a relative path", "Pictures/~", "/home/ann", "Pictures/~"},
      {"an absolute path", "/srv/pictures", "/home/ann", "/srv/pictures"},
      {"empty", "", "/home/ann", ""},
      {"HOME unset", "~/Pictures", std::nullopt, "~/Pictures"},
      {"HOME empty", "~/Pictures", "", "~/Pictures"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> vars;
    if (c.home) vars["HOME"] = *c.home;
    // HOME goes into the map only when the case has one. "HOME unset" and "HOME empty" therefore
    // reach expand_home differently, yet both leave the path unchanged.
    EXPECT_EQ(expand_home(c.path, env_of(vars)), c.expanded) << c.name;
  }
}

}  // namespace
}  // namespace velmora

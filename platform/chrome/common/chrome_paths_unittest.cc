/*
 * Exercises the user-data lookup through PathService and the default-path function directly. The
 * fixture gives each test a fresh temporary folder, a HOME inside it, no XDG_CONFIG_HOME and a
 * command line it may change. That HOME folder is never created by the fixture, so its absence at
 * the end of a test proves that the default location was not touched.
 */
#include "chrome/common/chrome_paths.h"

#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_environment_variable_override.h"
#include "base/test/scoped_path_override.h"
#include "chrome/common/chrome_switches.h"
#include "gtest/gtest.h"

namespace chrome {
namespace {

// Points $HOME and $XDG_CONFIG_HOME into a temporary directory so that
// nothing here reaches the real home folder.
class ChromePathsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come first, as home_ is built from this path; ASSERT stops the setup if there is no
    // folder.
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    home_ = temp_dir_.GetPath().Append("home");
    home_variable_.emplace("HOME", home_.value().c_str());
    // A null value unsets the variable, so tests start from the ~/.config default even when the
    // machine running them has it set.
    xdg_variable_.emplace("XDG_CONFIG_HOME", nullptr);
    RegisterPathProvider();
  }

  // Members are destroyed in reverse order, so the environment and the command line are restored
  // before this folder is deleted.
  base::ScopedTempDir temp_dir_;
  base::FilePath home_;
  std::optional<base::ScopedEnvironmentVariableOverride> home_variable_;
  std::optional<base::ScopedEnvironmentVariableOverride> xdg_variable_;
  // Restores the process's command line after each test, so a switch appended in one does not
  // reach the next.
  base::test::ScopedCommandLine command_line_;
};

TEST_F(ChromePathsTest, DefaultUserDataDirectory) {
  struct Case {
    const char* xdg_config_home;
    std::string expected;
  } cases[] = {
      {nullptr, home_.value() + "/.config/halvex"},
      {"", home_.value() + "/.config/halvex"},
      {"relative/config", home_.value() + "/.config/halvex"},
      {"/xdg/config", "/xdg/config/halvex"},
  };
  for (const Case& c : cases) {
    // Lives for one round of the loop, so each case starts from the fixture's unset variable.
    base::ScopedEnvironmentVariableOverride xdg("XDG_CONFIG_HOME",
                                                c.xdg_config_home);
    base::FilePath path;
    // Succeeds for /xdg/config although nothing creates that folder, because the function just
    // composes a path.
    ASSERT_TRUE(GetDefaultUserDataDirectory(&path));
    EXPECT_EQ(path.value(), c.expected)
        << (c.xdg_config_home ? c.xdg_config_home : "(unset)");
  }
  EXPECT_FALSE(base::PathExists(home_));  // Nothing was created.
}

TEST_F(ChromePathsTest, UserDataFromTheDefaultIsCreated) {
  const base::FilePath xdg = temp_dir_.GetPath().Append("config");
  base::ScopedEnvironmentVariableOverride variable("XDG_CONFIG_HOME",
                                                   xdg.value().c_str());
  base::FilePath user_data;
  ASSERT_TRUE(base::PathService::Get(DIR_USER_DATA, &user_data));
  EXPECT_EQ(user_data, xdg.Append("halvex"));
  EXPECT_TRUE(base::DirectoryExists(user_data));
}

TEST_F(ChromePathsTest, UserDataDirSwitchWins) {
  // The space checks that the value is carried as one path and not split.
  const base::FilePath chosen = temp_dir_.GetPath().Append("profile one");
  command_line_.GetProcessCommandLine()->AppendSwitchPath(
      switches::kUserDataDir, chosen);
  EXPECT_EQ(base::PathService::CheckedGet(DIR_USER_DATA), chosen);
  EXPECT_TRUE(base::DirectoryExists(chosen));
  EXPECT_FALSE(base::PathExists(home_));

  // A relative value is taken from the current directory.
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
  ASSERT_EQ(::chdir(temp_dir_.GetPath().value().c_str()), 0);
  // The new value replaces the earlier one, and the next lookup must follow it, so the first
  // answer may not be reused.
  command_line_.GetProcessCommandLine()->AppendSwitchASCII(
      switches::kUserDataDir, "relative");
  base::FilePath relative;
  const bool got = base::PathService::Get(DIR_USER_DATA, &relative);
  // Done before the assertions below: a failed ASSERT leaves the test at once and would strand
  // later tests in the temporary folder.
  ASSERT_EQ(::chdir(cwd), 0);
  ASSERT_TRUE(got);
  EXPECT_TRUE(relative.IsAbsolute());
  // The current directory may be spelled differently from the temporary path when a symbolic link
  // is involved, so the last component and the created folder are checked instead of the whole
  // path.
  EXPECT_EQ(relative.BaseName().value(), "relative");
  EXPECT_TRUE(base::DirectoryExists(temp_dir_.GetPath().Append("relative")));

  // An empty value is refused, not taken for the default.
  command_line_.GetProcessCommandLine()->AppendSwitchASCII(
      switches::kUserDataDir, "");
  EXPECT_TRUE(IsUserDataDirSwitchEmpty());
  base::FilePath empty;
  EXPECT_FALSE(base::PathService::Get(DIR_USER_DATA, &empty));
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(base::PathExists(home_));
}

TEST_F(ChromePathsTest, OverrideWinsOverTheSwitch) {
  command_line_.GetProcessCommandLine()->AppendSwitchPath(
      switches::kUserDataDir, temp_dir_.GetPath().Append("switch"));
  // While this object lives, the key has a temporary directory of its own and the switch's value
  // is not used.
  base::ScopedPathOverride user_data(DIR_USER_DATA);
  const base::FilePath path = base::PathService::CheckedGet(DIR_USER_DATA);
  EXPECT_NE(path, temp_dir_.GetPath().Append("switch"));
  EXPECT_TRUE(base::DirectoryExists(path));
}

TEST_F(ChromePathsTest, UnusableUserDataDirFails) {
  const base::FilePath file = temp_dir_.GetPath().Append("file");
  // A regular file stands where the directory should be; the lookup must fail and leave the path
  // empty rather than fall back to the default.
  ASSERT_TRUE(base::WriteFile(file, ""));
  command_line_.GetProcessCommandLine()->AppendSwitchPath(
      switches::kUserDataDir, file);
  base::FilePath path;
  EXPECT_FALSE(base::PathService::Get(DIR_USER_DATA, &path));
  EXPECT_TRUE(path.empty());
}

}  // namespace
}  // namespace chrome

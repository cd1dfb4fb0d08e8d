/*
 * Exercises PathService against live process state: the executable, the current directory,
 * environment variables and a temporary directory made anew for each test. Overrides sit behind
 * static calls and outlast the test that sets them, so a test that overrides a key drops the
 * override again, by hand or by leaving a scope. The expected answers are mostly captured before
 * the override and compared again after it is gone.
 */
#include "base/path_service.h"

#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_environment_variable_override.h"
#include "base/test/scoped_path_override.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Keys of a pretend higher layer.
enum {
  // The range is half-open: 5000 and 5001 are keys, while TEST_PATH_END, 5002, is the exclusive
  // end passed to RegisterProvider.
  TEST_PATH_START = 5000,
  DIR_TEST_ANSWERED = TEST_PATH_START,
  DIR_TEST_DECLINED,
  TEST_PATH_END
};

// Counts each entry into TestProvider, declined keys included, so a test can tell whether a lookup
// reached it. It is process-wide, so the test zeroes it before counting.
int g_provider_calls = 0;

bool TestProvider(int key, FilePath* result) {
  ++g_provider_calls;
  if (key == DIR_TEST_ANSWERED) {
    *result = FilePath("/answered");
    return true;
  }
  // Declining leaves |*result| alone; the provider test relies on this when it checks that |path|
  // kept its earlier value.
  return false;
}

class PathServiceTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  // Directories that overrides create below this one are deleted along with it when the fixture is
  // destroyed.
  ScopedTempDir temp_dir_;
};

TEST_F(PathServiceTest, BaseKeys) {
  FilePath path;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &path));
  EXPECT_TRUE(path.IsAbsolute());
  EXPECT_TRUE(PathExists(path));
  EXPECT_FALSE(DirectoryExists(path));
  EXPECT_EQ(PathService::CheckedGet(DIR_EXE), path.DirName());

  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
  EXPECT_EQ(PathService::CheckedGet(DIR_CURRENT), FilePath(cwd));

  const FilePath fake_home = temp_dir_.GetPath().Append("home");
  const FilePath fake_tmp = temp_dir_.GetPath().Append("tmp");
  // Neither directory has been created, so these lookups must pass on the variable's value without
  // asking that it exists. Both variables are restored at the end of the test.
  base::ScopedEnvironmentVariableOverride home("HOME",
                                               fake_home.value().c_str());
  base::ScopedEnvironmentVariableOverride tmp("TMPDIR",
                                              fake_tmp.value().c_str());
  EXPECT_EQ(PathService::CheckedGet(DIR_HOME), fake_home);
  EXPECT_EQ(PathService::CheckedGet(DIR_TEMP), fake_tmp);

  // The two markers that bound base's range are expected to have no path themselves, and 123456
  // lies in no registered range.
  EXPECT_FALSE(PathService::Get(PATH_START, &path));
  EXPECT_FALSE(PathService::Get(PATH_END, &path));
  EXPECT_FALSE(PathService::Get(123456, &path));
}

TEST_F(PathServiceTest, OverridesComeFirstAndCanBeRemoved) {
  const FilePath original = PathService::CheckedGet(DIR_TEMP);
  const FilePath dir = temp_dir_.GetPath().Append("made/by/override");
  ASSERT_TRUE(PathService::Override(DIR_TEMP, dir));
  EXPECT_TRUE(DirectoryExists(dir));  // Created.
  // The expected value goes through MakeAbsoluteFilePath as well, so the check holds even if
  // making |dir| absolute changes its spelling.
  EXPECT_EQ(PathService::CheckedGet(DIR_TEMP), MakeAbsoluteFilePath(dir));
  EXPECT_TRUE(PathService::IsOverriddenForTesting(DIR_TEMP));
  EXPECT_TRUE(PathService::RemoveOverrideForTests(DIR_TEMP));
  EXPECT_FALSE(PathService::RemoveOverrideForTests(DIR_TEMP));
  EXPECT_EQ(PathService::CheckedGet(DIR_TEMP), original);

  // A file in the way of the directory: nothing changes.
  const FilePath file = temp_dir_.GetPath().Append("file");
  ASSERT_TRUE(WriteFile(file, ""));
  // "file" is a regular file, so no directory can be created below it and the override must be
  // refused as a whole.
  EXPECT_FALSE(PathService::Override(DIR_TEMP, file.Append("sub")));
  EXPECT_FALSE(PathService::IsOverriddenForTesting(DIR_TEMP));
  // Without creating, a missing relative path cannot be made absolute.
  EXPECT_FALSE(PathService::OverrideAndCreateIfNeeded(
      DIR_TEMP, FilePath("surely/missing/relative"), false, false));
  // Given as absolute it is taken as it is.
  ASSERT_TRUE(PathService::OverrideAndCreateIfNeeded(
      DIR_TEMP, FilePath("/not/there"), true, false));
  EXPECT_EQ(PathService::CheckedGet(DIR_TEMP), FilePath("/not/there"));
  EXPECT_FALSE(DirectoryExists(FilePath("/not/there")));
  // Without this the nonexistent path would stay the answer for DIR_TEMP in later tests.
  PathService::RemoveOverrideForTests(DIR_TEMP);

  EXPECT_FALSE(PathService::Override(DIR_CURRENT, temp_dir_.GetPath()));
}

TEST_F(PathServiceTest, RelativeOverridesBecomeAbsolute) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
  ASSERT_EQ(::chdir(temp_dir_.GetPath().value().c_str()), 0);
  // From here until the directory is restored, results are only stored. A failing ASSERT returns
  // from the test at once, which would leave the process in the temporary directory and the
  // override in place.
  const bool overridden = PathService::Override(DIR_HOME, FilePath("rel"));
  const FilePath home = PathService::CheckedGet(DIR_HOME);
  PathService::RemoveOverrideForTests(DIR_HOME);
  ASSERT_EQ(::chdir(cwd), 0);
  ASSERT_TRUE(overridden);
  EXPECT_EQ(home, MakeAbsoluteFilePath(temp_dir_.GetPath()).Append("rel"));
}

TEST_F(PathServiceTest, ScopedOverridesRestoreWhatWasThere) {
  const FilePath original = PathService::CheckedGet(DIR_HOME);
  FilePath scoped_dir;
  {
    // Given only a key, the scope supplies a temporary directory of its own; the inner scope below
    // names its path instead.
    ScopedPathOverride first(DIR_HOME);
    scoped_dir = PathService::CheckedGet(DIR_HOME);
    EXPECT_TRUE(DirectoryExists(scoped_dir));
    EXPECT_NE(scoped_dir, original);
    {
      test::ScopedPathOverride second(DIR_HOME,
                                      temp_dir_.GetPath().Append("second"));
      EXPECT_EQ(PathService::CheckedGet(DIR_HOME),
                MakeAbsoluteFilePath(temp_dir_.GetPath().Append("second")));
    }
    // The inner scope has to put back the outer override, not merely remove its own, or this would
    // answer |original|.
    EXPECT_EQ(PathService::CheckedGet(DIR_HOME), scoped_dir);
  }
  EXPECT_FALSE(PathExists(scoped_dir));  // Its temporary directory is gone.
  EXPECT_EQ(PathService::CheckedGet(DIR_HOME), original);
  EXPECT_FALSE(PathService::IsOverriddenForTesting(DIR_HOME));
}

TEST_F(PathServiceTest, RegisteredProvidersAnswerTheirRange) {
  PathService::RegisterProvider(&TestProvider, TEST_PATH_START, TEST_PATH_END);
  // A deliberate repeat, whose effect the call count below would reveal.
  PathService::RegisterProvider(&TestProvider, TEST_PATH_START, TEST_PATH_END);
  g_provider_calls = 0;
  FilePath path;
  ASSERT_TRUE(PathService::Get(DIR_TEST_ANSWERED, &path));
  EXPECT_EQ(path, FilePath("/answered"));
  EXPECT_FALSE(PathService::Get(DIR_TEST_DECLINED, &path));
  EXPECT_EQ(path, FilePath("/answered"));  // Untouched on failure.
  // Keys outside the range never reach it; registered twice, asked once.
  EXPECT_TRUE(PathService::Get(DIR_TEMP, &path));
  // One call for the answered key and one for the declined key. Had the repeat been stored as a
  // second entry, the declined key would have been asked twice, giving 3.
  EXPECT_EQ(g_provider_calls, 2);

  {
    // An override also works for a key whose provider declines it; once the scope ends, the key
    // has no answer again.
    ScopedPathOverride scoped(DIR_TEST_DECLINED);
    EXPECT_TRUE(PathService::Get(DIR_TEST_DECLINED, &path));
  }
  EXPECT_FALSE(PathService::Get(DIR_TEST_DECLINED, &path));
}

TEST_F(PathServiceTest, UnknownKeysAndOverlappingRangesAreFatal) {
  // EXPECT_DEATH runs its statement in a child process, so the fatal check ends that child and not
  // the test run.
  EXPECT_DEATH(PathService::CheckedGet(123456), "no path for key 123456");
  EXPECT_DEATH(PathService::RegisterProvider(&TestProvider, PATH_START + 1,
                                             PATH_START + 2),
               "overlaps");
}

}  // namespace
}  // namespace base

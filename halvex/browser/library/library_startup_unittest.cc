// Runs the built launcher over a prepared user-data folder and checks what
// the library did at start-up.
#include <signal.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/launcher_process.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/scoped_path_override.h"
#include "base/test/spawned_process.h"
#include "base/test/task_environment.h"
#include "chrome/common/chrome_paths.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/library_startup.h"

namespace halvex {
namespace {

// One space whose "profile_ref" and "profile" give the single pair expected in profile_map.json.
// The text is also compared after the run, so its line breaks and spacing count.
constexpr char kLibrary[] = R"({"active_space":"sp_1","spaces":[
    {"id":"sp_1","name":"Home","profile":"Default","profile_ref":"pf_1",
     "nodes":[]}]})";

// Gives each test a fresh folder that is deleted with the fixture. The log lies beside the
// user-data folder, not in it, so it does not count among the files the tests look at.
class LibraryStartupTest : public testing::Test {
 protected:
  // The Halvex folder is made before the launch, so that a test can put its library.json there
  // first.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
    folder_ = user_data_.Append("Halvex");
    log_ = temp_dir_.GetPath().Append("stderr.txt");
    ASSERT_TRUE(base::CreateDirectory(folder_));
  }

  // Starts halvex, waits until `ready` holds, stops it with
  // SIGTERM and returns whether it exited cleanly.
  bool RunUntil(std::function<bool()> ready,
                std::vector<std::string> extra_args = {}) {
    std::unique_ptr<base::test::SpawnedProcess> process =
        base::test::SpawnLauncher(user_data_, log_, std::move(extra_args));
    if (!process->started()) {
      ADD_FAILURE() << "cannot start halvex";
      return false;
    }
    process->WaitUntil(ready, base::test::kLauncherTimeout);
    // A zero wait only asks whether the process has already ended. An exit before the signal is a
    // failure even with code 0, since the browser should run until it is stopped.
    if (process->WaitForExit(base::TimeDelta())) {
      ADD_FAILURE() << "halvex exited early: " << Log();
      return false;
    }
    // No status means that the process was still running when the timeout ended; otherwise the
    // exit code is taken from the status.
    const std::optional<int> status =
        process->Stop(SIGTERM, base::test::kLauncherTimeout);
    if (!status) {
      ADD_FAILURE() << "halvex did not quit";
      return false;
    }
    return base::test::ExitCodeOf(*status) == 0;
  }

  // A file that cannot be read gives a marker instead of an empty text, so that a failed
  // comparison tells a missing file from an empty one.
  std::string Read(const std::string& name) const {
    std::string text;
    if (!base::ReadFileToString(folder_.Append(name), &text)) {
      return "<missing>";
    }
    return text;
  }

  // Takes the profile's folder on disk as the sign that the browser has got as far as its profile.
  bool ProfileStarted() const {
    return base::PathExists(user_data_.Append("Default"));
  }

  // Used for failure messages only, so a log that cannot be read is not an error of its own.
  std::string Log() const {
    std::string log;
    base::ReadFileToString(log_, &log);
    return log;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath folder_;
  base::FilePath log_;
};

// The load's normalisation records the space's profile in profile_map.json,
// which shows that the library was read at start-up.
TEST_F(LibraryStartupTest, StartUpLoadsTheLibrary) {
  ASSERT_TRUE(base::WriteFile(folder_.Append("library.json"), kLibrary));
  EXPECT_TRUE(RunUntil([&] {
    return base::PathExists(folder_.Append("profile_map.json"));
  })) << Log();
  // The launcher has exited by now, so the files are no longer being written while they are
  // compared.
  EXPECT_EQ(R"({"pf_1":"Default"})", Read("profile_map.json"));
  EXPECT_EQ(kLibrary, Read("library.json"));
}

TEST_F(LibraryStartupTest, DamagedLibraryIsMovedAsideAtStartUp) {
  ASSERT_TRUE(base::WriteFile(folder_.Append("library.json"), "[damaged"));
  // Lists the folder anew on each call, since it is polled while the browser runs. The pattern
  // leaves the middle of the name open and subfolders are not searched.
  auto backups = [&] {
    std::vector<base::FilePath> found;
    base::FileEnumerator files(folder_, false, base::FileEnumerator::FILES,
                               "library.corrupt-*.json");
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      found.push_back(path);
    }
    return found;
  };
  EXPECT_TRUE(RunUntil([&] { return !backups().empty(); })) << Log();
  // Exactly one backup: a second would mean that the file was moved aside more than once. Its text
  // must still be the damaged one, byte for byte.
  ASSERT_EQ(1u, backups().size());
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(backups()[0], &text));
  EXPECT_EQ("[damaged", text);
}

// With the feature off the platform runs without Halvex's library.
TEST_F(LibraryStartupTest, FeatureOffLeavesTheLibraryAlone) {
  ASSERT_TRUE(base::WriteFile(folder_.Append("library.json"), "[damaged"));
  // There is no event to wait for when nothing should happen. Polls are counted only once the
  // profile's folder exists, and the 21st such poll ends the wait, which leaves the library time
  // in which it could have touched its files.
  auto started_a_while_ago = [&, polls = 0]() mutable {
    return ProfileStarted() && ++polls > 20;
  };
  EXPECT_TRUE(
      RunUntil(started_a_while_ago, {"--disable-features=HalvexOneWindow"}))
      << Log();
  EXPECT_EQ("[damaged", Read("library.json"));
  // Any file besides library.json, such as a backup or a profile map, would raise the count above
  // 1.
  base::FileEnumerator files(folder_, false, base::FileEnumerator::FILES);
  int count = 0;
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    ++count;
  }
  EXPECT_EQ(1, count);
}

// The process-wide model lives until the process ends, so these run in a
// child process each.
class LibraryStartupInProcessTest : public testing::Test {
 protected:
  // The "threadsafe" style runs the test binary anew for the child instead of only forking, which
  // matters because the task environment has threads.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LibraryStartupInProcessTest, ShutdownWritesAChangeMadeJustBefore) {
  EXPECT_EXIT(
      {
        base::test::TaskEnvironment env(
            base::test::TaskEnvironment::TimeSource::MOCK_TIME);
        base::ScopedTempDir dir;
        CHECK(dir.CreateUniqueTempDir());
        base::ScopedPathOverride user_data(chrome::DIR_USER_DATA,
                                           dir.GetPath());
        StartLibraryAtStartup();
        env.RunUntilIdle();
        LibraryModel* model = LibraryModel::Get();
        CHECK(model->loaded());
        const std::string id = model->CreateSpace(u"Home", "Default", "", "");
        env.FastForwardBy(base::Milliseconds(100));
        SaveLibraryAtShutdown();
        env.RunUntilIdle();
        std::string text;
        const bool written = base::ReadFileToString(
            dir.GetPath().Append("Halvex").Append("library.json"), &text);
        std::_Exit(written && text.find(id) != std::string::npos ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Calls both start-up and shutdown, since either could create the model. The child exits with 1 if
// a Halvex folder has appeared in the empty user-data folder.
TEST_F(LibraryStartupInProcessTest, FeatureOffCreatesNoModel) {
  EXPECT_EXIT(
      {
        base::test::TaskEnvironment env;
        base::test::ScopedFeatureList features;
        features.InitAndDisableFeature(kHalvexOneWindow);
        base::ScopedTempDir dir;
        CHECK(dir.CreateUniqueTempDir());
        base::ScopedPathOverride user_data(chrome::DIR_USER_DATA,
                                           dir.GetPath());
        StartLibraryAtStartup();
        SaveLibraryAtShutdown();
        env.RunUntilIdle();
        std::_Exit(base::PathExists(dir.GetPath().Append("Halvex")) ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace halvex

/*
 * Checks when a profile counts as new, using preference and local state files in a temporary
 * folder. The files are set up first, because the answer depends on what exists when the local
 * state is read and the ProfileImpl is built. The browser process only borrows the local state, so
 * its pointer is cleared before the owner goes.
 */
#include "chrome/browser/profiles/profile.h"

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/memory/scoped_refptr.h"
#include "base/test/task_environment.h"
#include "chrome/browser/first_run/first_run.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/common/chrome_constants.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

class ProfileNewnessTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.CreateUniqueTempDir()); }
  void TearDown() override { browser_process_->SetLocalState(nullptr); }

  // Local state over its file in the test folder, read now.
  std::unique_ptr<PrefService> ReadLocalState() {
    // The file has to be in place, or deliberately absent, before this call; its absence is what
    // makes a first run.
    return std::make_unique<PrefService>(
        base::MakeRefCounted<PrefRegistrySimple>(),
        base::MakeRefCounted<JsonPrefStore>(
            temp_.GetPath().Append(chrome::kLocalStateFilename)));
  }
  base::FilePath profile_dir() const {
    return temp_.GetPath().AppendASCII("Default");
  }
  // The profile's preference file is written when the profile goes.
  void RunProfileOnce() { ProfileImpl(profile_dir(), "en-US"); }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  ScopedTestingBrowserProcess browser_process_;
};

TEST_F(ProfileNewnessTest, NewOnTheFirstRunOrWhenThePreferencesAreMadeNow) {
  // Either reason is enough: without local state the profile is new even over older preferences,
  // and with it the profile is new only if its own preference file is missing. Just the last row
  // has both files.
  const struct {
    const char* name;
    bool local_state_existed;  // Else this start makes it: the first run.
    bool profile_ran_before;
    bool expected;
  } cases[] = {
      {"fresh install", false, false, true},
      {"first run over an older profile folder", false, true, true},
      {"a profile made in a later run", true, false, true},
      {"a later start of a known profile", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Files left by the row before would turn a first run into a later one.
    ASSERT_TRUE(base::DeletePathRecursively(temp_.GetPath()));
    ASSERT_TRUE(base::CreateDirectory(temp_.GetPath()));
    if (c.local_state_existed) {
      ASSERT_TRUE(base::WriteFile(
          temp_.GetPath().Append(chrome::kLocalStateFilename), "{}"));
    }
    if (c.profile_ran_before) {
      RunProfileOnce();
    }
    std::unique_ptr<PrefService> local_state = ReadLocalState();
    browser_process_->SetLocalState(local_state.get());
    EXPECT_EQ(first_run::IsChromeFirstRun(), !c.local_state_existed);
    {
      ProfileImpl profile(profile_dir(), "en-US");
      EXPECT_EQ(profile.IsNewProfile(), c.expected);
      // The off-the-record profile answers as its original.
      EXPECT_EQ(profile.GetPrimaryOTRProfile(true)->IsNewProfile(), c.expected);
    }
    // local_state is destroyed at the end of this round, so the browser process must let go of it
    // first.
    browser_process_->SetLocalState(nullptr);
  }
}

TEST_F(ProfileNewnessTest, WithoutLocalStateOnlyThePreferenceFileDecides) {
  EXPECT_FALSE(first_run::IsChromeFirstRun());
  {
    // This profile ends with the block, which writes the preference file that the second profile
    // finds.
    ProfileImpl profile(profile_dir(), "en-US");
    EXPECT_TRUE(profile.IsNewProfile());
  }
  ProfileImpl profile(profile_dir(), "en-US");
  EXPECT_FALSE(profile.IsNewProfile());
}

TEST_F(ProfileNewnessTest, ADamagedPreferenceFileIsNoNewProfile) {
  ASSERT_TRUE(base::CreateDirectory(profile_dir()));
  ASSERT_TRUE(base::WriteFile(
      profile_dir().Append(chrome::kPreferencesFilename), "{not json"));
  // The file exists but cannot be parsed. Newness asks whether preferences were there, not whether
  // they could be read, so the parse error does not make the profile new.
  ProfileImpl profile(profile_dir(), "en-US");
  EXPECT_EQ(profile.GetPrefs()->GetReadError(),
            PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE);
  EXPECT_FALSE(profile.IsNewProfile());
}

}  // namespace

#include "chrome/browser/profiles/profile_manager.h"

#include <memory>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

class ProfileManagerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_dir_;
  ScopedTestingBrowserProcess browser_process_;
};

TEST_F(ProfileManagerTest, DefaultProfileLivesInDefault) {
  EXPECT_EQ(nullptr, ProfileManager::GetLastUsedProfile());
  browser_process_->SetProfileManager(
      std::make_unique<ProfileManager>(temp_dir_.GetPath()));
  Profile* profile = ProfileManager::GetLastUsedProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(temp_dir_.GetPath().AppendASCII("Default"), profile->GetPath());
  EXPECT_TRUE(base::DirectoryExists(profile->GetPath()));
  EXPECT_FALSE(profile->IsOffTheRecord());
  EXPECT_EQ(profile, ProfileManager::GetLastUsedProfile());
  EXPECT_EQ(1u,
            browser_process_->profile_manager()->GetLoadedProfiles().size());
  browser_process_->SetProfileManager(nullptr);
}

TEST_F(ProfileManagerTest, OffTheRecordProfileBelongsToItsProfile) {
  ProfileManager manager(temp_dir_.GetPath());
  Profile* profile = manager.GetProfile(temp_dir_.GetPath().AppendASCII("P"));
  EXPECT_EQ(nullptr, profile->GetPrimaryOTRProfile(false));
  Profile* otr = profile->GetPrimaryOTRProfile(true);
  ASSERT_TRUE(otr);
  EXPECT_TRUE(otr->IsOffTheRecord());
  EXPECT_EQ(profile, otr->GetOriginalProfile());
  EXPECT_EQ(otr, otr->GetPrimaryOTRProfile(false));
  EXPECT_EQ(profile->GetPrefs(), otr->GetPrefs());
  // The manager lists regular profiles only.
  EXPECT_EQ(1u, manager.GetLoadedProfiles().size());
  profile->DestroyOffTheRecordProfile(otr);
  EXPECT_FALSE(profile->HasPrimaryOTRProfile());
}

TEST_F(ProfileManagerTest, PreferencesPersistAcrossManagers) {
  const base::FilePath dir =
      ProfileManager::GetDefaultProfileDir(temp_dir_.GetPath());
  {
    ProfileManager manager(temp_dir_.GetPath());
    manager.GetProfile(dir)->GetPrefs()->SetInteger(
        "session.restore_on_startup", 4);
  }
  task_environment_.RunUntilIdle();
  ProfileManager manager(temp_dir_.GetPath());
  EXPECT_EQ(4, manager.GetProfile(dir)->GetPrefs()->GetInteger(
                   "session.restore_on_startup"));
}

}  // namespace

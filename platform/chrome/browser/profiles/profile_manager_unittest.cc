#include "chrome/browser/profiles/profile_manager.h"

#include <memory>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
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

TEST_F(ProfileManagerTest, NewProfilesTakeTheNextFreeFolder) {
  Profile* made = nullptr;
  ProfileManager::CreateMultiProfileAsync(
      u"Nobody", 0, false,
      base::BindOnce([](Profile** out, Profile* p) { *out = p; }, &made));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(nullptr, made);  // No manager.

  browser_process_->SetProfileManager(
      std::make_unique<ProfileManager>(temp_dir_.GetPath()));
  ProfileManager* manager = browser_process_->profile_manager();
  ASSERT_TRUE(base::CreateDirectory(temp_dir_.GetPath().Append("Profile 1")));
  for (const char16_t* name : {u"Ada", u"../Grace"}) {
    made = nullptr;
    ProfileManager::CreateMultiProfileAsync(
        name, 0, false,
        base::BindOnce([](Profile** out, Profile* p) { *out = p; }, &made));
    EXPECT_EQ(nullptr, made);
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(made);
  }
  // The name never makes the folder: "Profile 1" existed already.
  EXPECT_EQ(temp_dir_.GetPath().Append("Profile 3"), made->GetPath());
  ProfileAttributesStorage& storage = manager->GetProfileAttributesStorage();
  std::vector<std::u16string> names;
  for (ProfileAttributesEntry* entry :
       storage.GetAllProfilesAttributesSortedByName()) {
    names.push_back(entry->GetName());
  }
  EXPECT_EQ((std::vector<std::u16string>{u"../Grace", u"Ada"}), names);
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

/*
 * Exercises the profile manager and its deletion helper on a temporary folder made anew for each
 * test. Asynchronous work reports through a callback that writes to a local of the test, and
 * RunUntilIdle lets it finish before the local is checked. Tests that use the static calls which
 * look up the current manager first install one in the testing browser process; others build a
 * manager on the stack. A null profile alone does not show that a callback ran, so where that
 * matters a flag, an optional or a list records the answer.
 */
#include "chrome/browser/profiles/profile_manager.h"

#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/delete_profile_helper.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

class ProfileManagerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  // Members are destroyed in reverse order: the browser process goes while the folder and the task
  // environment still exist, and the task environment goes last.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_dir_;
  ScopedTestingBrowserProcess browser_process_;
};

TEST_F(ProfileManagerTest, DefaultProfileLivesInDefault) {
  EXPECT_EQ(nullptr, ProfileManager::GetLastUsedProfile());
  browser_process_->SetProfileManager(
      std::make_unique<ProfileManager>(temp_dir_.GetPath()));
  // The first call with a manager installed makes the folder and loads the profile. The repeated
  // call below must give the same object, which the count of 1 confirms.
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
  // A bare folder counts as taken even though no profile was made in it, so Ada gets "Profile 2"
  // and ../Grace gets "Profile 3".
  ASSERT_TRUE(base::CreateDirectory(temp_dir_.GetPath().Append("Profile 1")));
  for (const char16_t* name : {u"Ada", u"../Grace"}) {
    // Cleared so that the pointer from the round before cannot pass for this one's. The null check
    // straight after the call holds the rule that the callback runs later, not inside
    // CreateMultiProfileAsync.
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
  // Sorted by name, not by creation: '.' comes before 'A', so the profile made last is listed
  // first. The name is stored as given although it looks like a path.
  EXPECT_EQ((std::vector<std::u16string>{u"../Grace", u"Ada"}), names);
  browser_process_->SetProfileManager(nullptr);
}

TEST_F(ProfileManagerTest, OffTheRecordProfileBelongsToItsProfile) {
  ProfileManager manager(temp_dir_.GetPath());
  Profile* profile = manager.GetProfile(temp_dir_.GetPath().AppendASCII("P"));
  // False only asks for an existing off-the-record profile; true makes one when there is none.
  EXPECT_EQ(nullptr, profile->GetPrimaryOTRProfile(false));
  Profile* otr = profile->GetPrimaryOTRProfile(true);
  ASSERT_TRUE(otr);
  EXPECT_TRUE(otr->IsOffTheRecord());
  EXPECT_EQ(profile, otr->GetOriginalProfile());
  EXPECT_EQ(otr, otr->GetPrimaryOTRProfile(false));
  // The very same object, so a preference set through one profile is seen through the other.
  EXPECT_EQ(profile->GetPrefs(), otr->GetPrefs());
  // The manager lists regular profiles only.
  EXPECT_EQ(1u, manager.GetLoadedProfiles().size());
  // otr dangles after this call, so only the original profile is asked from here on.
  profile->DestroyOffTheRecordProfile(otr);
  EXPECT_FALSE(profile->HasPrimaryOTRProfile());
}

TEST_F(ProfileManagerTest, PreferencesPersistAcrossManagers) {
  const base::FilePath dir =
      ProfileManager::GetDefaultProfileDir(temp_dir_.GetPath());
  {
    // The inner scope ends the first manager before the second one reads the folder, and
    // RunUntilIdle lets posted work finish, so the value has to come from disk and not from a
    // profile still in memory.
    ProfileManager manager(temp_dir_.GetPath());
    manager.GetProfile(dir)->GetPrefs()->SetInteger(
        "session.restore_on_startup", 4);
  }
  task_environment_.RunUntilIdle();
  ProfileManager manager(temp_dir_.GetPath());
  EXPECT_EQ(4, manager.GetProfile(dir)->GetPrefs()->GetInteger(
                   "session.restore_on_startup"));
}

// Only a folder directly inside the user-data folder is a profile folder.
TEST_F(ProfileManagerTest, LoadsOnlyProfileFoldersOfItsUserData) {
  ProfileManager manager(temp_dir_.GetPath());
  const base::FilePath user_data = temp_dir_.GetPath();
  // Appending "." or ".." gives a path that looks like a direct child but names the user-data
  // folder or its parent, so comparing parent paths as text is not enough. The last two rows show
  // that a fitting last part is not enough either.
  const struct {
    base::FilePath dir;
    bool loads;
  } kCases[] = {
      {user_data.Append("Profile 1"), true},
      {user_data.Append("."), false},
      {user_data.Append(".."), false},
      {user_data.Append("a").Append("b"), false},
      {user_data, false},
      {base::FilePath("/elsewhere/Profile 1"), false},
      {base::FilePath("Profile 1"), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dir.value());
    // Tells a refusal, where the callback gets null, from a callback that never ran.
    bool answered = false;
    Profile* loaded = nullptr;
    manager.CreateProfileAsync(
        c.dir, base::BindOnce(
                   [](bool* answered, Profile** out, Profile* profile) {
                     *answered = true;
                     *out = profile;
                   },
                   &answered, &loaded));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(c.loads, loaded != nullptr);
  }
  // Refusing a/b must leave nothing behind, not even the folder in between.
  EXPECT_FALSE(base::PathExists(user_data.Append("a")));
}

class DeleteProfileHelperTest : public ProfileManagerTest {
 protected:
  base::FilePath user_data() const { return temp_dir_.GetPath(); }

  // Deletes |dir| and waits; what the done callback said, or nullopt when
  // it did not run.
  std::optional<bool> Delete(ProfileManager& manager,
                             const base::FilePath& dir) {
    // The callback holds a pointer to this local, so it must have run before the method returns; a
    // deletion that outlasted RunUntilIdle would write to a dead local.
    std::optional<bool> result;
    manager.GetDeleteProfileHelper().MaybeScheduleProfileForDeletion(
        dir,
        base::BindOnce([](std::optional<bool>* out, bool ok) { *out = ok; },
                       &result),
        ProfileDeletionSource::kSettingsPage);
    task_environment_.RunUntilIdle();
    return result;
  }
};

TEST_F(DeleteProfileHelperTest, RemovesTheLoadedProfileItsEntryAndFolder) {
  browser_process_->SetProfileManager(
      std::make_unique<ProfileManager>(user_data()));
  ProfileManager& manager = *browser_process_->profile_manager();
  const base::FilePath dir = user_data().Append("Profile 1");
  ASSERT_TRUE(manager.GetProfile(dir));
  ASSERT_TRUE(base::WriteFile(dir.Append("Bookmarks"), "x"));
  ASSERT_TRUE(
      manager.GetProfileAttributesStorage().GetProfileAttributesWithPath(dir));
  // The done callback may be unset. Tasks have not run yet, so the checks that follow see what the
  // call does by itself, before the folder is removed.
  manager.GetDeleteProfileHelper().MaybeScheduleProfileForDeletion(
      dir, DeleteProfileHelper::DoneCallback(),
      ProfileDeletionSource::kSettingsPage);
  // At once: the profile is no longer the manager's, nor in the storage.
  EXPECT_EQ(nullptr, manager.GetProfileByPath(dir));
  EXPECT_FALSE(
      manager.GetProfileAttributesStorage().GetProfileAttributesWithPath(dir));
  EXPECT_TRUE(manager.GetDeleteProfileHelper().IsMarkedForDeletion(dir));
  // A new profile never takes the folder being deleted.
  Profile* made = nullptr;
  // Requested while "Profile 1" is still marked, so that number is passed over, even though the
  // folder is gone by the time both tasks are done.
  ProfileManager::CreateMultiProfileAsync(
      u"New", 0, false,
      base::BindOnce([](Profile** out, Profile* p) { *out = p; }, &made));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(dir));
  EXPECT_FALSE(manager.GetDeleteProfileHelper().IsMarkedForDeletion(dir));
  ASSERT_TRUE(made);
  EXPECT_EQ(user_data().Append("Profile 2"), made->GetPath());
  // Removes the second profile too, so that the entry count at the end can be 0.
  manager.GetDeleteProfileHelper().MaybeScheduleProfileForDeletion(
      made->GetPath(), DeleteProfileHelper::DoneCallback(),
      ProfileDeletionSource::kSettingsPage);
  task_environment_.RunUntilIdle();
  // The unloaded profile "Default" with a folder of its own.
  const base::FilePath other = user_data().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(other.Append("Cache")));
  // Adds the entry without loading the profile, so the deletion has to work from the path alone.
  manager.GetProfileAttributesStorage().AddProfile(other, u"Me", false);
  EXPECT_EQ(std::optional<bool>(true), Delete(manager, other));
  EXPECT_FALSE(base::PathExists(other));
  EXPECT_EQ(0u, manager.GetProfileAttributesStorage().GetNumberOfProfiles());
  browser_process_->SetProfileManager(nullptr);
}

// Nothing outside the user-data folder, and not the folder itself, is
// ever removed; a link in the folder goes as a link.
TEST_F(DeleteProfileHelperTest, RefusesWhatIsNoProfileFolder) {
  base::ScopedTempDir outside;
  ASSERT_TRUE(outside.CreateUniqueTempDir());
  const base::FilePath precious = outside.GetPath().Append("precious");
  ASSERT_TRUE(base::WriteFile(precious, "keep"));
  ASSERT_TRUE(base::WriteFile(user_data().Append("Local State"), "{}"));
  ProfileManager manager(user_data());
  // The dotted paths resolve to the user-data folder or its parent; x/.. is user data again. Each
  // refusal, the empty path's included, must still reach the callback as false.
  for (const base::FilePath& dir :
       {outside.GetPath(), user_data(), user_data().Append(".."),
        user_data().Append("."), user_data().Append("x").Append(".."),
        base::FilePath("relative"), base::FilePath()}) {
    SCOPED_TRACE(dir.value());
    EXPECT_EQ(std::optional<bool>(false), Delete(manager, dir));
  }
  EXPECT_TRUE(base::PathExists(precious));
  EXPECT_TRUE(base::PathExists(user_data().Append("Local State")));

  // The link is itself a direct child of user data, so the request is accepted. Following it would
  // delete the outside folder.
  const base::FilePath link = user_data().Append("Profile 9");
  ASSERT_EQ(0,
            symlink(outside.GetPath().value().c_str(), link.value().c_str()));
  EXPECT_EQ(std::optional<bool>(true), Delete(manager, link));
  EXPECT_FALSE(base::IsLink(link));
  EXPECT_TRUE(base::PathExists(precious));
}

TEST_F(DeleteProfileHelperTest, ASecondRequestWhileOneRunsIsRefused) {
  ProfileManager manager(user_data());
  const base::FilePath dir = user_data().Append("Profile 1");
  ASSERT_TRUE(manager.GetProfile(dir));
  std::vector<bool> answers;
  for (int i = 0; i < 2; ++i) {
    // Answers are kept in order of arrival. The second request (i = 1) is refused while the first
    // is pending, so its false comes before the first one's true.
    manager.GetDeleteProfileHelper().MaybeScheduleProfileForDeletion(
        dir,
        base::BindOnce(
            [](std::vector<bool>* out, bool ok) { out->push_back(ok); },
            &answers),
        ProfileDeletionSource::kSettingsPage);
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<bool>{false, true}), answers);
  EXPECT_FALSE(base::PathExists(dir));
}

}  // namespace

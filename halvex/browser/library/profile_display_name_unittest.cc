/*
 * Runs ListProfiles and MakeProfileInfo on a LibraryModel in a temporary directory and a storage
 * filled by hand, so neither the process-wide library nor the profile manager is involved. Each
 * test starts from a new fixture, adds its entries and spaces, then compares whole ProfileInfo
 * values.
 */
#include "halvex/browser/library/profile_display_name.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/test/base/testing_profile.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"

namespace halvex {
namespace {

class ProfileListTest : public testing::Test {
 protected:
  ProfileListTest() {
    CHECK(temp_.CreateUniqueTempDir());
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    // Lets tasks already posted to the environment run before a test adds spaces.
    env_.RunUntilIdle();
  }

  base::FilePath Dir(const std::string& name) const {
    return temp_.GetPath().Append(name);
  }

  // Members are destroyed in reverse order: the model goes before its directory, and the task
  // environment outlives both.
  base::test::TaskEnvironment env_;
  base::ScopedTempDir temp_;
  std::unique_ptr<LibraryModel> library_;
  ProfileAttributesStorage storage_;
};

TEST_F(ProfileListTest, CurrentAndTheProfilesWithSpaces) {
  storage_.AddProfile(Dir("Default"), u"Person 1", true);
  storage_.AddProfile(Dir("Profile 1"), u"Alice", false);
  storage_.AddProfile(Dir("Profile 2"), u"Bob", false);
  storage_.AddProfile(Dir("Profile 3"), u"Carol", false);
  library_->CreateSpace(u"Work", "Profile 1", "", "");
  library_->CreateSpace(u"Home", "Profile 2", "", "");
  // A second "Work" on the same folder, expected twice in the "Profile 1" case.
  library_->CreateSpace(u"Work", "Profile 1", "", "");
  // The lower-case key matches no folder here, so "Old" must not appear beside "Home" for "Profile
  // 2".
  library_->CreateSpace(u"Old", "profile 2", "", "");
  library_->EnsureProfileForLocalProfile("Profile 2", u"Family");
  // "Mine" is expected nowhere: the Default entry shows the localized default name instead.
  library_->EnsureProfileForLocalProfile("Default", u"Mine");
  struct Case {
    const char* locale;
    const char* page_profile;
    ProfileInfo current;
    std::vector<std::string> others;
  } cases[] = {
      {"en-US",
       "Profile 3",
       {"Profile 3", "Carol", {}},
       {"Profile 1", "Profile 2"}},
      {"en-US",
       "Default",
       {"Default", "Default profile", {}},
       {"Profile 1", "Profile 2"}},
      {"zh-CN",
       "Default",
       {"Default", "默认 Profile", {}},
       {"Profile 1", "Profile 2"}},
      {"en-US",
       "Profile 1",
       {"Profile 1", "Alice", {"Work", "Work"}},
       {"Profile 2"}},
      // A folder the storage does not know: no name, its spaces all the
      // same.
      {"en-US", "Profile 9", {"Profile 9", "", {}}, {"Profile 1", "Profile 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.page_profile);
    // Set before ListProfiles, which picks the localized text as it builds the names.
    test::ScopedUiLocale locale(c.locale);
    TestingProfile profile(Dir(c.page_profile));
    const ProfileList list = ListProfiles(*library_, storage_, profile);
    EXPECT_EQ(c.current, list.current);
    std::vector<std::string> others;
    for (const ProfileInfo& info : list.others) {
      others.push_back(info.key);
      // Default and "Profile 3" have no spaces, so they can appear only as the current profile.
      EXPECT_FALSE(info.spaces.empty());
    }
    EXPECT_EQ(c.others, others);
  }
  // The loop compares only the keys of the others; this checks one in full, with "Family" winning
  // over the entry's "Bob".
  TestingProfile profile(Dir("Profile 1"));
  const ProfileList list = ListProfiles(*library_, storage_, profile);
  ASSERT_EQ(1u, list.others.size());
  // The bound library profile names it.
  EXPECT_EQ((ProfileInfo{"Profile 2", "Family", {"Home"}}), list.others[0]);
}

TEST_F(ProfileListTest, MakeProfileInfoConvertsTheName) {
  // "P" has no storage entry; MakeProfileInfo reads only the library.
  library_->CreateSpace(u"空间", "P", "", "");
  struct Case {
    std::u16string name;
    ProfileInfo info;
  } cases[] = {
      {u"Bob", {"P", "Bob", {"空间"}}},
      {u"", {"P", "", {"空间"}}},
      {std::u16string(u"a\xD800z"), {"P", "a\xEF\xBF\xBDz", {"空间"}}},
  };
  // The lone surrogate D800 becomes the three bytes EF BF BD, with the letters around it kept.
  for (const Case& c : cases) {
    EXPECT_EQ(c.info, MakeProfileInfo(*library_, "P", c.name));
  }
  // Keys are case-sensitive, so "p" finds none of the spaces of "P".
  EXPECT_TRUE(MakeProfileInfo(*library_, "p", u"x").spaces.empty());
}

}  // namespace
}  // namespace halvex

/*
 * Checks the attributes storage from outside: which events observers receive, what survives from
 * one storage to the next through local state, and which malformed kept entries are passed over.
 * Results are turned into lists of strings, so that one comparison covers content, order and the
 * absence of extra items. The paths are plain text and need no folder on disk.
 */
#include "chrome/browser/profiles/profile_attributes_storage.h"

#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

// Writes each event as one line of text in order of arrival, using just the folder's base name.
class RecordingObserver : public ProfileAttributesStorage::Observer {
 public:
  void OnProfileAdded(const base::FilePath& path) override {
    events.push_back("added " + path.BaseName().value());
  }
  void OnProfileWasRemoved(const base::FilePath& path,
                           const std::u16string& name) override {
    events.push_back("removed " + path.BaseName().value() + " " +
                     base::UTF16ToUTF8(name));
  }
  void OnProfileNameChanged(const base::FilePath& path,
                            const std::u16string& old_name) override {
    events.push_back("renamed " + path.BaseName().value() + " from " +
                     base::UTF16ToUTF8(old_name));
  }
  std::vector<std::string> events;
};

TEST(ProfileAttributesStorageTest, ObserversHearAddsRemovalsAndRenames) {
  ProfileAttributesStorage storage;
  RecordingObserver observer;
  storage.AddObserver(&observer);
  const base::FilePath work("/u/Profile 1");
  // The second add below returns the same entry and leaves its name alone, which is why the later
  // rename reports "Person 1" and not "Other" as the old name.
  ProfileAttributesEntry* entry = storage.AddProfile(work, u"Person 1", true);
  // Adding a known folder again is no new profile.
  EXPECT_EQ(entry, storage.AddProfile(work, u"Other", false));
  entry->SetLocalProfileName(u"Work");
  // The same name again changes nothing.
  entry->SetLocalProfileName(u"Work");
  // An unknown path must produce no event; the exact list compared below would show one.
  storage.RemoveProfile(base::FilePath("/u/Unknown"));
  // This destroys the entry, so the pointer must not be used from here on.
  storage.RemoveProfile(work);
  EXPECT_EQ(nullptr, storage.GetProfileAttributesWithPath(work));
  EXPECT_EQ((std::vector<std::string>{"added Profile 1",
                                      "renamed Profile 1 from Person 1",
                                      "removed Profile 1 Work"}),
            observer.events);
  // The observer is declared after the storage and so is destroyed before it; it has to leave the
  // list while it still exists.
  storage.RemoveObserver(&observer);
}

// Gives one "path=name" line per entry in the storage's sorted order, with " (default)" added
// while the default flag is set.
std::vector<std::string> Describe(const ProfileAttributesStorage& storage) {
  std::vector<std::string> out;
  for (const ProfileAttributesEntry* entry :
       storage.GetAllProfilesAttributesSortedByName()) {
    out.push_back(entry->GetPath().value() + "=" +
                  base::UTF16ToUTF8(entry->GetName()) +
                  (entry->IsUsingDefaultName() ? " (default)" : ""));
  }
  return out;
}

// Entries kept in local state come back in a new storage; a rename is kept
// at once.
TEST(ProfileAttributesStorageTest, KeptInLocalState) {
  TestingPrefServiceSimple local_state;
  // Must come before the storage is made, because the constructor looks for the preference once
  // and keeps nothing if it is absent.
  ProfileAttributesStorage::RegisterPrefs(local_state.registry());
  const base::FilePath user_data("/u");
  {
    // The inner block ends this storage, so the next one can learn of the profiles from local
    // state alone.
    ProfileAttributesStorage storage(&local_state, user_data);
    storage.AddProfile(user_data.Append("Default"), u"Person 1", true);
    storage.AddProfile(user_data.Append("Profile 1"), u"Work", false)
        ->SetLocalProfileName(u"Büro");
    // Added and removed again, to show that a removal also reaches local state.
    storage.AddProfile(user_data.Append("Profile 2"), u"Gone", false);
    storage.RemoveProfile(user_data.Append("Profile 2"));
  }
  ProfileAttributesStorage again(&local_state, user_data);
  // "Büro" sorts before "Person 1", although by path "Default" would come before "Profile 1". The
  // rename has also left "Profile 1" without the default mark.
  EXPECT_EQ((std::vector<std::string>{"/u/Profile 1=Büro",
                                      "/u/Default=Person 1 (default)"}),
            Describe(again));
  // A storage without local state, or over one without the preference,
  // keeps nothing.
  TestingPrefServiceSimple bare;
  ProfileAttributesStorage unkept(&bare, user_data);
  // The entry is held in memory, but Save returns early and leaves the preference service
  // untouched.
  unkept.AddProfile(user_data.Append("Default"), u"x", true);
  EXPECT_FALSE(bare.FindPreference(ProfileAttributesStorage::kInfoCachePref));
}

// Kept entries that cannot be a profile of the folder are skipped; the
// good ones next to them load.
TEST(ProfileAttributesStorageTest, BadKeptEntriesAreSkipped) {
  TestingPrefServiceSimple local_state;
  ProfileAttributesStorage::RegisterPrefs(local_state.registry());
  // The first four bad keys have a proper name and fail on the folder check alone. "Profile 1" is
  // not a dictionary, "Profile 2" has a number as its name and "Profile 3" has none. "Profile 4"
  // is good apart from its flag, which is text and so reads as false.
  std::optional<base::Value> cache = base::JSONReader::Read(R"({
      "Default": {"name": "Me"},
      "..": {"name": "Up"},
      ".": {"name": "Here"},
      "": {"name": "Empty"},
      "a/../../etc": {"name": "Path"},
      "Profile 1": "Work",
      "Profile 2": {"name": 7},
      "Profile 3": {},
      "Profile 4": {"name": "Four", "is_using_default_name": "yes"}
  })");
  ASSERT_TRUE(cache && cache->is_dict());
  local_state.SetDict(ProfileAttributesStorage::kInfoCachePref,
                      std::move(cache->GetDict()));
  ProfileAttributesStorage storage(&local_state, base::FilePath("/u"));
  // Two of the nine entries remain, sorted by name: "Four" before "Me", neither marked as default.
  EXPECT_EQ((std::vector<std::string>{"/u/Profile 4=Four", "/u/Default=Me"}),
            Describe(storage));
}

}  // namespace

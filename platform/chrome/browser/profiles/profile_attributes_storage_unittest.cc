#include "chrome/browser/profiles/profile_attributes_storage.h"

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace {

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
  ProfileAttributesEntry* entry = storage.AddProfile(work, u"Person 1", true);
  // Adding a known folder again is no new profile.
  EXPECT_EQ(entry, storage.AddProfile(work, u"Other", false));
  entry->SetLocalProfileName(u"Work");
  // The same name again changes nothing.
  entry->SetLocalProfileName(u"Work");
  storage.RemoveProfile(base::FilePath("/u/Unknown"));
  storage.RemoveProfile(work);
  EXPECT_EQ(nullptr, storage.GetProfileAttributesWithPath(work));
  EXPECT_EQ((std::vector<std::string>{"added Profile 1",
                                      "renamed Profile 1 from Person 1",
                                      "removed Profile 1 Work"}),
            observer.events);
  storage.RemoveObserver(&observer);
}

}  // namespace

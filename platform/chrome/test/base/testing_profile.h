// A profile for tests: every profile preference registered, over a memory
// store; the path is the test's to choose. Services that keep files (the
// session service) exist only for a profile with a path, and write there.
#ifndef CHROME_TEST_BASE_TESTING_PROFILE_H_
#define CHROME_TEST_BASE_TESTING_PROFILE_H_

#include <memory>

#include "base/files/file_path.h"
#include "chrome/browser/profiles/profile.h"
#include "components/sync_preferences/test/testing_pref_service_syncable.h"

class TestingProfile : public Profile {
 public:
  TestingProfile();
  explicit TestingProfile(const base::FilePath& path);
  ~TestingProfile() override;

  base::FilePath GetPath() const override;
  bool IsOffTheRecord() const override;
  PrefService* GetPrefs() override;
  const PrefService* GetPrefs() const override;
  Profile* GetOriginalProfile() override;
  // The off-the-record profile shares this profile's preferences.
  Profile* GetPrimaryOTRProfile(bool create_if_needed) override;
  bool HasPrimaryOTRProfile() override;
  void DestroyOffTheRecordProfile(Profile* otr_profile) override;

  sync_preferences::TestingPrefServiceSyncable* GetTestingPrefService();
  void set_off_the_record(bool off_the_record) {
    off_the_record_ = off_the_record;
  }

 private:
  const base::FilePath path_;
  bool off_the_record_ = false;
  std::unique_ptr<sync_preferences::TestingPrefServiceSyncable> prefs_;
  std::unique_ptr<Profile> off_the_record_profile_;
};

#endif  // CHROME_TEST_BASE_TESTING_PROFILE_H_

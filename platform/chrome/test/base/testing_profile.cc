#include "chrome/test/base/testing_profile.h"

#include "chrome/browser/prefs/browser_prefs.h"

TestingProfile::TestingProfile() : TestingProfile(base::FilePath()) {}

TestingProfile::TestingProfile(const base::FilePath& path)
    : path_(path),
      prefs_(std::make_unique<sync_preferences::TestingPrefServiceSyncable>()) {
  RegisterProfilePrefs(prefs_->registry(), "en-US");
}

TestingProfile::~TestingProfile() = default;

base::FilePath TestingProfile::GetPath() const {
  return path_;
}

bool TestingProfile::IsOffTheRecord() const {
  return off_the_record_;
}

PrefService* TestingProfile::GetPrefs() {
  return prefs_.get();
}

const PrefService* TestingProfile::GetPrefs() const {
  return prefs_.get();
}

sync_preferences::TestingPrefServiceSyncable*
TestingProfile::GetTestingPrefService() {
  return prefs_.get();
}

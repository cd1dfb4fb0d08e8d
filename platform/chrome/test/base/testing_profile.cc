/*
 * Provides a profile whose preferences live in a test store and whose off-the-record profile is
 * made on demand. Preferences are set up in the constructor, and destruction takes the dependent
 * parts down before the store.
 */
#include "chrome/test/base/testing_profile.h"

#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/off_the_record_profile_impl.h"
#include "components/user_prefs/user_prefs.h"

TestingProfile::TestingProfile() : TestingProfile(base::FilePath()) {}

TestingProfile::TestingProfile(const base::FilePath& path)
    : path_(path),
      prefs_(std::make_unique<sync_preferences::TestingPrefServiceSyncable>()) {
  // Registered before the store is attached to the profile, so whoever finds it there can already
  // read the defaults.
  RegisterProfilePrefs(prefs_->registry(), "en-US");
  user_prefs::UserPrefs::Set(this, prefs_.get());
}

TestingProfile::~TestingProfile() {
  // The off-the-record profile was built over this one, so it goes first. Services shut down in
  // this body while prefs_ is still alive, as members are destroyed only afterwards.
  off_the_record_profile_.reset();
  ShutdownServices();
}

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

Profile* TestingProfile::GetOriginalProfile() {
  return this;
}

// Without create_if_needed this is a plain lookup that may return null.
Profile* TestingProfile::GetPrimaryOTRProfile(bool create_if_needed) {
  if (!off_the_record_profile_ && create_if_needed) {
    off_the_record_profile_ = std::make_unique<OffTheRecordProfileImpl>(this);
  }
  return off_the_record_profile_.get();
}

bool TestingProfile::HasPrimaryOTRProfile() {
  return off_the_record_profile_ != nullptr;
}

void TestingProfile::DestroyOffTheRecordProfile(Profile* otr_profile) {
  // Null, or a profile this one does not hold, is ignored.
  if (otr_profile && otr_profile == off_the_record_profile_.get()) {
    off_the_record_profile_.reset();
  }
}

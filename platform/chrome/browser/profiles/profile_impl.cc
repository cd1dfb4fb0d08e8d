/*
 * Builds a profile around its folder and preferences file, and owns at most one off-the-record
 * profile, made on request. Construction loads the preferences before attaching them to the
 * profile; destruction runs in the opposite direction and writes them last.
 */
#include "chrome/browser/profiles/profile_impl.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/off_the_record_profile_impl.h"
#include "chrome/common/chrome_constants.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_service.h"
#include "components/user_prefs/user_prefs.h"

ProfileImpl::ProfileImpl(const base::FilePath& path, const std::string& locale)
    : path_(path) {
  // A failure is just logged; construction goes on and the preferences are still set up.
  if (!base::CreateDirectory(path_)) {
    LOG(ERROR) << "Cannot create the profile folder " << path_;
  }
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  RegisterProfilePrefs(registry.get(), locale);
  prefs_ = std::make_unique<PrefService>(
      registry, base::MakeRefCounted<JsonPrefStore>(
                    path_.Append(chrome::kPreferencesFilename)));
  // Runs before the preferences are attached below, so whoever gets them through UserPrefs sees
  // migrated values.
  MigrateObsoleteProfilePrefs(prefs_.get(), path_);
  user_prefs::UserPrefs::Set(this, prefs_.get());
}

ProfileImpl::~ProfileImpl() {
  // The off-the-record profile was built on this one, so it goes first. Services then shut down
  // while the preferences still exist, and the final write includes what they changed.
  off_the_record_profile_.reset();
  ShutdownServices();
  prefs_->CommitPendingWrite();
}

base::FilePath ProfileImpl::GetPath() const {
  return path_;
}

bool ProfileImpl::IsOffTheRecord() const {
  return false;
}

PrefService* ProfileImpl::GetPrefs() {
  return prefs_.get();
}

const PrefService* ProfileImpl::GetPrefs() const {
  return prefs_.get();
}

Profile* ProfileImpl::GetOriginalProfile() {
  return this;
}

Profile* ProfileImpl::GetPrimaryOTRProfile(bool create_if_needed) {
  if (!off_the_record_profile_ && create_if_needed) {
    off_the_record_profile_ = std::make_unique<OffTheRecordProfileImpl>(this);
  }
  return off_the_record_profile_.get();
}

bool ProfileImpl::HasPrimaryOTRProfile() {
  return off_the_record_profile_ != nullptr;
}

void ProfileImpl::DestroyOffTheRecordProfile(Profile* otr_profile) {
  // A pointer to any other profile is ignored, so a regular profile can destroy just its own.
  if (otr_profile && otr_profile == off_the_record_profile_.get()) {
    off_the_record_profile_.reset();
  }
}

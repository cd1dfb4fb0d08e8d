#include "chrome/browser/profiles/profile_impl.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/common/chrome_constants.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_service.h"

ProfileImpl::ProfileImpl(const base::FilePath& path, const std::string& locale)
    : path_(path) {
  if (!base::CreateDirectory(path_)) {
    LOG(ERROR) << "Cannot create the profile folder " << path_;
  }
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  RegisterProfilePrefs(registry.get(), locale);
  prefs_ = std::make_unique<PrefService>(
      registry, base::MakeRefCounted<JsonPrefStore>(
                    path_.Append(chrome::kPreferencesFilename)));
  MigrateObsoleteProfilePrefs(prefs_.get(), path_);
}

ProfileImpl::~ProfileImpl() {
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

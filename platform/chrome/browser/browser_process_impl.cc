/*
 * Owns the process-wide services and publishes itself as the global object from construction to
 * destruction. The local state exists once Init() has run, while the profile manager, encryption
 * service and component updater are made when first asked for. At shutdown StartTearDown() drops
 * the profiles early, and the destructor then writes and frees the local state.
 */
#include "chrome/browser/browser_process_impl.h"

#include "base/logging.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/common/chrome_constants.h"
#include "components/component_updater/component_updater_service.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

BrowserProcessImpl::BrowserProcessImpl(const base::FilePath& user_data_dir,
                                       const std::string& locale)
    : user_data_dir_(user_data_dir), locale_(locale) {
  CHECK(!g_browser_process) << "a browser process already exists";
  g_browser_process = this;
}

BrowserProcessImpl::~BrowserProcessImpl() {
  // Profiles go before the local state.
  profile_manager_.reset();
  // Null if Init() never ran. The pending write is committed before the store is released.
  if (local_state_) {
    local_state_->CommitPendingWrite();
    local_state_.reset();
  }
  // Cleared last in this body, so code run by the destruction above can still reach the global
  // object.
  g_browser_process = nullptr;
}

void BrowserProcessImpl::Init() {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  // Preferences have to be registered before the service is built over the registry; the migration
  // then works on the values read from the file.
  RegisterLocalState(registry.get());
  local_state_ = std::make_unique<PrefService>(
      registry, base::MakeRefCounted<JsonPrefStore>(
                    user_data_dir_.Append(chrome::kLocalStateFilename)));
  MigrateObsoleteLocalStatePrefs(local_state_.get());
}

void BrowserProcessImpl::StartTearDown() {
  // The destructor's own reset then finds nothing to do, unless profile_manager() was called in
  // between, which makes a new manager.
  profile_manager_.reset();
}

PrefService* BrowserProcessImpl::local_state() {
  return local_state_.get();
}

ProfileManager* BrowserProcessImpl::profile_manager() {
  if (!profile_manager_) {
    profile_manager_ = std::make_unique<ProfileManager>(user_data_dir_);
  }
  return profile_manager_.get();
}

const std::string& BrowserProcessImpl::GetApplicationLocale() {
  return locale_;
}

void BrowserProcessImpl::SetApplicationLocale(const std::string& locale) {
  locale_ = locale;
}

os_crypt_async::OSCryptAsync* BrowserProcessImpl::os_crypt_async() {
  if (!os_crypt_async_) {
    os_crypt_async_ = std::make_unique<os_crypt_async::OSCryptAsync>(
        user_data_dir_.Append(os_crypt_async::OSCryptAsync::kKeyFileName));
  }
  return os_crypt_async_.get();
}

component_updater::ComponentUpdateService*
BrowserProcessImpl::component_updater() {
  if (!component_updater_) {
    component_updater_ =
        std::make_unique<component_updater::ComponentUpdateService>(nullptr);
  }
  return component_updater_.get();
}

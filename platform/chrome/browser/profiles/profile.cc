/*
 * Implements what regular and off-the-record profiles share, building its answers on the virtual
 * methods that subclasses supply, and runs the shutdown they both go through.
 */
#include "chrome/browser/profiles/profile.h"

#include "chrome/browser/download/download_prefs.h"
#include "chrome/browser/first_run/first_run.h"
#include "chrome/browser/profiles/profile_observer.h"
#include "chrome/browser/ui/zoom/chrome_zoom_level_prefs.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/host_zoom_map.h"

// static
Profile* Profile::FromBrowserContext(content::BrowserContext* context) {
  // The cast is unchecked: a context that is not a Profile gives undefined behaviour, while null
  // stays null.
  return static_cast<Profile*>(context);
}

Profile::Profile() = default;
Profile::~Profile() = default;

bool Profile::IsNewProfile() {
  if (first_run::IsChromeFirstRun()) {
    return true;
  }
  // Asks the original, so an off-the-record profile gives the same answer as its regular one;
  // without an original or preferences the answer is false.
  Profile* original = GetOriginalProfile();
  const PrefService* prefs = original ? original->GetPrefs() : nullptr;
  return prefs &&
         prefs->GetReadError() == PersistentPrefStore::PREF_READ_ERROR_NO_FILE;
}

ChromeZoomLevelPrefs* Profile::GetZoomLevelPrefs() {
  return static_cast<ChromeZoomLevelPrefs*>(
      content::HostZoomMap::GetDefaultForBrowserContext(this)
          ->zoom_level_delegate());
}

content::DownloadManagerDelegate* Profile::GetDownloadManagerDelegate() {
  return DownloadPrefs::FromBrowserContext(this);
}

std::unique_ptr<content::ZoomLevelDelegate> Profile::CreateZoomLevelDelegate() {
  PrefService* prefs = GetPrefs();
  // The preference must already be registered when the delegate is requested, or the profile gets
  // none.
  if (IsOffTheRecord() || !prefs ||
      !prefs->FindPreference(prefs::kPartitionDefaultZoomLevel)) {
    return nullptr;
  }
  return std::make_unique<ChromeZoomLevelPrefs>(prefs);
}

void Profile::AddObserver(ProfileObserver* observer) {
  observers_.AddObserver(observer);
}

void Profile::RemoveObserver(ProfileObserver* observer) {
  observers_.RemoveObserver(observer);
}

void Profile::ShutdownServices() {
  // The flag keeps a repeated call from notifying observers twice. They are told before
  // ClearAllUserData(), while the data attached to the profile can still be reached.
  if (!shut_down_) {
    shut_down_ = true;
    for (ProfileObserver& observer : observers_) {
      observer.OnProfileWillBeDestroyed(this);
    }
  }
  ClearAllUserData();
}

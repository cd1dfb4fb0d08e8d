// A browser profile: a browser context with its own preferences. A regular
// profile may have one off-the-record profile, which it owns; that one
// keeps nothing on disk.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_H_

#include <memory>

#include "base/observer_list.h"
#include "content/public/browser/browser_context.h"

class ChromeZoomLevelPrefs;
class PrefService;
class ProfileObserver;

class Profile : public content::BrowserContext {
 public:
  // Every browser context of the browser layer is a profile.
  static Profile* FromBrowserContext(content::BrowserContext* context);

  Profile();
  ~Profile() override;

  virtual PrefService* GetPrefs() = 0;
  virtual const PrefService* GetPrefs() const = 0;

  // The regular profile: this one, or the one this off-the-record
  // profile belongs to.
  virtual Profile* GetOriginalProfile() = 0;
  // The off-the-record profile of the original profile; made when missing
  // and |create_if_needed|, else null when there is none.
  virtual Profile* GetPrimaryOTRProfile(bool create_if_needed) = 0;
  virtual bool HasPrimaryOTRProfile() = 0;
  // Destroys |otr_profile|, the off-the-record profile of this one.
  virtual void DestroyOffTheRecordProfile(Profile* otr_profile) = 0;

  bool IsRegularProfile() const { return !IsOffTheRecord(); }

  // Whether the profile is new: this is the browser's first run, or the
  // original profile's preference file was made by this start.
  bool IsNewProfile();

  // The zoom levels kept in the preferences; null for an off-the-record
  // profile or preferences without zoom levels.
  ChromeZoomLevelPrefs* GetZoomLevelPrefs();
  std::unique_ptr<content::ZoomLevelDelegate> CreateZoomLevelDelegate()
      override;
  // The profile's download preferences (DownloadPrefs); null when its
  // preferences keep no download folder.
  content::DownloadManagerDelegate* GetDownloadManagerDelegate() override;

  void AddObserver(ProfileObserver* observer);
  void RemoveObserver(ProfileObserver* observer);

 protected:
  // Tells observers the profile goes, then destroys the services attached
  // to it. Subclasses call it first in their destructor, while the
  // preferences the services use still live.
  void ShutdownServices();

 private:
  base::ObserverList<ProfileObserver> observers_;
  bool shut_down_ = false;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_H_

// The private space: the off-the-record side of the window's profiles. Its
// browsers carry the space id "halvex-private"; clearing it closes every
// private browser at once and waits (at most 5 s) for the platform to
// destroy the off-the-record profile before the windows go on.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PRIVATE_SPACE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PRIVATE_SPACE_H_

#include <memory>
#include <vector>

#include "base/no_destructor.h"
#include "base/scoped_multi_source_observation.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_observer.h"
#include "components/download/content/public/all_download_item_notifier.h"

class Browser;

namespace halvex {

// The browser's profile is the private space's off-the-record profile;
// false for null.
bool IsPrivateBrowser(const Browser* browser);

// The process-wide clearing of the private space; made on first use and
// never destroyed.
class ShellPrivateSpace : public ProfileObserver {
 public:
  // How long a clearing waits for the profile to go.
  static constexpr base::TimeDelta kResetLimit = base::Seconds(5);

  // The off-the-record profile the private space's browser is made on: of
  // the first library space's profile when it is loaded, else of the
  // last-used profile when loaded. Copies the regular profile's default
  // picture-in-picture setting into it on every call. Null while a
  // clearing runs or when no profile can be had.
  static Profile* GetPrivateProfile();

  // Clears the private space: closes every private browser of the main
  // windows (and the popups of their profiles) without asking their pages,
  // tells every main window BeginPrivateReset, and EndPrivateReset once
  // every one of those profiles is being destroyed or kResetLimit passed. Does
  // nothing while a clearing runs or when no main window has a private browser.
  static void Start();

  // The last browser of `profile` (off the record) went: true keeps the
  // profile while it has downloads in progress, destroying it once they
  // are over; false lets the platform destroy it now.
  static bool KeepProfileAlive(Profile* profile);

  // Whether a clearing runs.
  static bool IsResetting();

  ShellPrivateSpace(const ShellPrivateSpace&) = delete;
  ShellPrivateSpace& operator=(const ShellPrivateSpace&) = delete;

 private:
  friend class base::NoDestructor<ShellPrivateSpace>;

  static ShellPrivateSpace* Get();

  ShellPrivateSpace();
  ~ShellPrivateSpace() override;

  void StartReset();
  void FinishReset();

  // ProfileObserver:
  void OnProfileWillBeDestroyed(Profile* profile) override;

  bool resetting_ = false;
  base::OneShotTimer reset_timer_;
  // The private profiles being cleared, until each is being destroyed.
  base::ScopedMultiSourceObservation<Profile, ProfileObserver>
      profile_observations_{this};
};

// Keeps off-the-record profiles alive after their last browser went while
// their downloads run, and destroys each once its downloads are over; made
// the first time a profile is kept, never destroyed.
class ShellProfileKeeper : public download::AllDownloadItemNotifier::Observer,
                           public ProfileObserver {
 public:
  static ShellProfileKeeper* Get();

  ShellProfileKeeper(const ShellProfileKeeper&) = delete;
  ShellProfileKeeper& operator=(const ShellProfileKeeper&) = delete;

  // Keeps `profile` until its downloads end or it is destroyed.
  void Keep(Profile* profile);
  bool IsKept(const Profile* profile) const;

 private:
  friend class base::NoDestructor<ShellProfileKeeper>;

  struct Kept {
    Profile* profile = nullptr;
    std::unique_ptr<download::AllDownloadItemNotifier> notifier;
  };

  ShellProfileKeeper();
  ~ShellProfileKeeper() override;

  void ScheduleCheck();
  void Check();
  void Release(const Profile* profile);

  // download::AllDownloadItemNotifier::Observer:
  void OnDownloadUpdated(content::DownloadManager* manager,
                         download::DownloadItem* item) override;
  void OnDownloadRemoved(content::DownloadManager* manager,
                         download::DownloadItem* item) override;
  // ProfileObserver:
  void OnProfileWillBeDestroyed(Profile* profile) override;

  std::vector<Kept> kept_;
  bool check_pending_ = false;
  base::ScopedMultiSourceObservation<Profile, ProfileObserver>
      profile_observations_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PRIVATE_SPACE_H_

/*
 * Clears the private space and decides how long an off-the-record profile outlives its last
 * browser. A clearing gathers the private browsers, marks itself as running, watches their
 * profiles, starts a timer and then closes the browsers; the last profile to go or the timer ends
 * it. While it runs, no private profile is handed out and none is kept for its downloads. Outside
 * a clearing, a profile with running downloads goes to the keeper, which counts them again after
 * each burst of download events and has the profile destroyed at zero.
 */
#include "halvex/browser/window/shell_private_space.h"

#include <algorithm>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/profiles/profile_destroyer.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/common/content_settings_pattern.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace halvex {

namespace {

// The loaded profile the private space is based on.
Profile* ChoosePrivateBaseProfile() {
  // Tries the profile directory named by the first library space, then the default profile
  // directory. GetProfileByPath finds loaded profiles only, so nothing is loaded from disk here
  // and the answer may be null.
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (!manager) {
    return nullptr;
  }
  Profile* base = nullptr;
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (library && !library->spaces().empty() &&
      !library->spaces().front().profile.empty()) {
    base = manager->GetProfileByPath(manager->user_data_dir().AppendASCII(
        library->spaces().front().profile));
  }
  if (!base) {
    base = manager->GetProfileByPath(
        ProfileManager::GetDefaultProfileDir(manager->user_data_dir()));
  }
  return base;
}

// Private pages may enter picture-in-picture on their own as the regular
// profile's pages may.
void CopyPictureInPictureDefault(Profile* regular, Profile* private_profile) {
  HostContentSettingsMap* from =
      HostContentSettingsMapFactory::GetForProfile(regular);
  HostContentSettingsMap* to =
      HostContentSettingsMapFactory::GetForProfile(private_profile);
  if (!from || !to) {
    return;
  }
  const ContentSetting setting = from->GetDefaultContentSetting(
      ContentSettingsType::AUTO_PICTURE_IN_PICTURE);
  // The regular default is written as a site exception for two patterns, not as the private
  // profile's default. An http page matches neither pattern and gets no exception here.
  for (const char* text : {"https://*", "file:///*"}) {
    const ContentSettingsPattern pattern =
        ContentSettingsPattern::FromString(text);
    if (!pattern.IsValid()) {
      LOG(WARNING) << "halvex: site pattern " << text << " skipped";
      continue;
    }
    to->SetContentSettingCustomScope(
        pattern, ContentSettingsPattern::Wildcard(),
        ContentSettingsType::AUTO_PICTURE_IN_PICTURE, setting);
  }
}

int BlockingDownloads(Profile* profile) {
  // Asks only for an existing download manager, so that counting does not create one; a profile
  // without one has nothing to wait for.
  content::DownloadManager* downloads =
      content::DownloadManager::GetForBrowserContextIfExists(profile);
  return downloads ? downloads->BlockingShutdownCount() : 0;
}

bool HasBrowserOf(Profile* profile) {
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->profile() == profile) {
      return true;
    }
  }
  return false;
}

bool Contains(const std::vector<Profile*>& profiles, Profile* profile) {
  return std::find(profiles.begin(), profiles.end(), profile) != profiles.end();
}

// Compares pointers without following `browser`, so it may be asked about a browser that is
// already deleted.
bool IsOpenBrowser(Browser* browser) {
  const BrowserList* list = BrowserList::GetInstance();
  return std::find(list->begin(), list->end(), browser) != list->end();
}

}  // namespace

bool IsPrivateBrowser(const Browser* browser) {
  return browser && browser->profile() && browser->profile()->IsOffTheRecord();
}

// static
ShellPrivateSpace* ShellPrivateSpace::Get() {
  static base::NoDestructor<ShellPrivateSpace> space;
  return space.get();
}

ShellPrivateSpace::ShellPrivateSpace() = default;
ShellPrivateSpace::~ShellPrivateSpace() = default;

// static
bool ShellPrivateSpace::IsResetting() {
  return Get()->resetting_;
}

// static
Profile* ShellPrivateSpace::GetPrivateProfile() {
  // Creating or handing out a private profile now would bring back what the clearing is trying to
  // get rid of.
  if (Get()->resetting_) {
    return nullptr;
  }
  Profile* base = ChoosePrivateBaseProfile();
  if (!base) {
    return nullptr;
  }
  Profile* regular = base->GetOriginalProfile();
  // This may create the off-the-record profile, so a call is more than a lookup.
  Profile* private_profile =
      regular ? regular->GetPrimaryOTRProfile(/*create_if_needed=*/true)
              : nullptr;
  if (!private_profile) {
    return nullptr;
  }
  CopyPictureInPictureDefault(regular, private_profile);
  return private_profile;
}

// static
void ShellPrivateSpace::Start() {
  Get()->StartReset();
}

void ShellPrivateSpace::StartReset() {
  if (resetting_) {
    return;
  }
  // The private profiles shown: one, unless the profile behind the first
  // space changed while private browsers were open.
  std::vector<Browser*> browsers;
  std::vector<Profile*> profiles;
  // This list also serves BeginPrivateReset below; FinishReset asks for the main windows afresh.
  const std::vector<ShellWindow*> main_windows = ShellWindow::GetMainWindows();
  for (ShellWindow* window : main_windows) {
    if (ShellBrowserWindow* adapter = window->FindPrivateBrowser()) {
      browsers.push_back(adapter->browser());
      if (!Contains(profiles, adapter->browser()->profile())) {
        profiles.push_back(adapter->browser()->profile());
      }
    }
  }
  if (profiles.empty()) {
    return;
  }
  // Popups are closed only when their profile is among those collected from the main windows. A
  // private popup alone does not start a clearing, because the empty check above has already
  // returned.
  for (ShellWindow* popup : ShellWindow::GetPopupWindows()) {
    for (ShellBrowserWindow* adapter : popup->browser_windows()) {
      if (Contains(profiles, adapter->browser()->profile())) {
        browsers.push_back(adapter->browser());
      }
    }
  }
  // Set before anything closes: KeepProfileAlive reads this flag when a profile's last browser
  // goes, and would otherwise keep a profile with running downloads alive through the clearing.
  resetting_ = true;
  PictureInPictureWindowManager* pip =
      PictureInPictureWindowManager::GetInstance();
  // Picture-in-picture is ended only when the contents it shows belong to a profile being cleared;
  // a regular page's video plays on.
  if (content::WebContents* shown = pip->GetWebContents();
      shown && Contains(profiles, Profile::FromBrowserContext(
                                      shown->GetBrowserContext()))) {
    pip->ExitPictureInPicture();
  }
  for (ShellWindow* window : main_windows) {
    window->BeginPrivateReset();
  }
  // Observers and timer are in place before the first browser closes, so a profile that goes
  // during the closing loop is still noticed.
  profile_observations_.RemoveAllObservations();
  for (Profile* profile : profiles) {
    profile_observations_.AddObservation(profile);
  }
  reset_timer_.Start(
      FROM_HERE, kResetLimit,
      base::BindOnce(&ShellPrivateSpace::FinishReset, base::Unretained(this)));
  // Closing one browser may take others with it: each is looked up again.
  for (Browser* browser : browsers) {
    if (!IsOpenBrowser(browser)) {
      continue;
    }
    ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
    if (adapter && adapter->GetShellWindow()) {
      adapter->GetShellWindow()->ClosePrivateBrowserForReset(adapter);
    }
  }
}

void ShellPrivateSpace::OnProfileWillBeDestroyed(Profile* profile) {
  // With two profiles being cleared, the first to go leaves one source and returns here; the
  // second leaves none and posts the finish.
  profile_observations_.RemoveObservation(profile);
  if (profile_observations_.GetSourcesCount() > 0) {
    return;
  }
  // The clearing ends one task after the last profile started to go.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ShellPrivateSpace::FinishReset, base::Unretained(this)));
}

void ShellPrivateSpace::FinishReset() {
  // The timer and the posted task can both lead here; the one that finds the flag already down
  // does nothing.
  if (!resetting_) {
    return;
  }
  // Lowered before the windows are told, so that a window may ask for a private profile from
  // within EndPrivateReset and get one.
  resetting_ = false;
  // After a timeout some profiles may still exist; they are no longer watched, and the windows go
  // on without them.
  profile_observations_.RemoveAllObservations();
  reset_timer_.Stop();
  // Looked up again because windows may have closed or opened during the wait. One opened
  // meanwhile gets EndPrivateReset without having had BeginPrivateReset.
  for (ShellWindow* window : ShellWindow::GetMainWindows()) {
    window->EndPrivateReset();
  }
}

// static
bool ShellPrivateSpace::KeepProfileAlive(Profile* profile) {
  if (!IsOneWindowEnabled() || !profile || !profile->IsOffTheRecord()) {
    return false;
  }
  // A cleared profile must go, and so must every profile at quit.
  if (Get()->resetting_ || browser_shutdown::IsTryingToQuit()) {
    return false;
  }
  // With no blocking download the platform may destroy the profile at once; with one or more, the
  // keeper takes it over.
  if (BlockingDownloads(profile) == 0) {
    return false;
  }
  ShellProfileKeeper::Get()->Keep(profile);
  return true;
}

// static
ShellProfileKeeper* ShellProfileKeeper::Get() {
  static base::NoDestructor<ShellProfileKeeper> keeper;
  return keeper.get();
}

ShellProfileKeeper::ShellProfileKeeper() = default;
ShellProfileKeeper::~ShellProfileKeeper() = default;

void ShellProfileKeeper::Keep(Profile* profile) {
  // A profile can come here again when a private browser was reopened and closed during the same
  // download. A second entry would observe the profile twice.
  if (IsKept(profile)) {
    return;
  }
  // Every kept profile is watched until its own downloads end, so that none
  // is left alive for the rest of the run.
  profile_observations_.AddObservation(profile);
  // The entry owns its notifier, so erasing the entry also ends the download notices for that
  // profile.
  kept_.push_back(
      {profile,
       std::make_unique<download::AllDownloadItemNotifier>(
           content::DownloadManager::GetForBrowserContext(profile), this)});
}

bool ShellProfileKeeper::IsKept(const Profile* profile) const {
  return std::any_of(kept_.begin(), kept_.end(),
                     [&](const Kept& kept) { return kept.profile == profile; });
}

void ShellProfileKeeper::ScheduleCheck() {
  // Progress updates come in bursts, and one pending check answers for all of them. Posting also
  // keeps Release, which destroys a notifier, out of that notifier's own callback.
  if (check_pending_) {
    return;
  }
  check_pending_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ShellProfileKeeper::Check, base::Unretained(this)));
}

void ShellProfileKeeper::Check() {
  // Lowered first, so that an update arriving during the check can schedule another.
  check_pending_ = false;
  // Finished profiles are collected first because Release erases from kept_, which would upset a
  // loop running over it.
  std::vector<Profile*> done;
  for (const Kept& kept : kept_) {
    if (BlockingDownloads(kept.profile) == 0) {
      done.push_back(kept.profile);
    }
  }
  for (Profile* profile : done) {
    // Released before it is destroyed, so the entry, its notifier and the observation are gone by
    // the time the profile starts to go.
    Release(profile);
    // A private browser opened again meanwhile: the platform destroys the
    // profile when that one goes.
    if (!HasBrowserOf(profile)) {
      ProfileDestroyer::DestroyOTRProfileWhenAppropriate(profile);
    }
  }
}

void ShellProfileKeeper::Release(const Profile* profile) {
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) {
    return kept.profile == profile;
  });
  // Not an error: the profile may have been released already.
  if (it == kept_.end()) {
    return;
  }
  // Must come before the erase, which invalidates `it`. The entry's pointer is used because the
  // parameter is const.
  profile_observations_.RemoveObservation(it->profile);
  kept_.erase(it);
}

void ShellProfileKeeper::OnDownloadUpdated(content::DownloadManager*,
                                           download::DownloadItem*) {
  ScheduleCheck();
}

void ShellProfileKeeper::OnDownloadRemoved(content::DownloadManager*,
                                           download::DownloadItem*) {
  ScheduleCheck();
}

void ShellProfileKeeper::OnProfileWillBeDestroyed(Profile* profile) {
  // The profile can also go by another route, such as a clearing. Dropping its entry here keeps a
  // later Check from counting downloads on a deleted profile.
  Release(profile);
}

}  // namespace halvex
